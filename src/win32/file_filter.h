#pragma once

#include <string>
#include <string_view>

namespace zelvan::win32 {

// A classic filter, "label|pattern|label|pattern||" (UTF-8), as the common file dialog takes
// it: each "|" a NUL and the list closed by two NULs, whether or not the text ended in "||".
// The list ends at the first empty label, as the dialog reads it. Empty when no entry is left,
// which lists every file.
std::wstring FileDialogFilter(std::string_view classic);

}  // namespace zelvan::win32
