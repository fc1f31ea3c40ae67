/*
 * Writes the text to the parent console, or shows it in a message box when that write fails.
 */
#include "win32/command_line_text.h"

#include "platform/console.h"
#include "win32/system.h"
#include "win32/wide_text.h"

namespace zelvan::win32 {

void ShowCommandLineText(std::string_view utf8) {
  // The box needs UTF-16, so the text is widened only on this fallback path.
  if (platform::WriteToParentConsole(utf8)) return;
  ::MessageBoxW(nullptr, Wide(utf8).c_str(), L"Zelvan", MB_OK | MB_ICONINFORMATION);
}

}  // namespace zelvan::win32
