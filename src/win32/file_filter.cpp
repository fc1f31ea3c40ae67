#include "win32/file_filter.h"

#include <vector>

#include "win32/wide_text.h"

namespace zelvan::win32 {

std::wstring FileDialogFilter(std::string_view classic) {
  std::vector<std::wstring> parts(1);
  for (const wchar_t ch : Wide(classic)) {
    if (ch == L'|') {
      parts.emplace_back();
    } else {
      parts.back().push_back(ch);
    }
  }
  std::wstring filter;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const std::wstring& label = parts[i];
    std::wstring pattern = i + 1 < parts.size() ? parts[i + 1] : std::wstring();
    // An empty label is where the dialog stops reading: the closing "||".
    if (label.empty()) break;
    // An entry must name its files; one that names none lists them all.
    if (pattern.empty()) pattern = L"*";
    filter += label + L'\0' + pattern + L'\0';
  }
  if (!filter.empty()) filter.push_back(L'\0');
  return filter;
}

}  // namespace zelvan::win32
