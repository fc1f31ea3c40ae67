#pragma once

// The Win32 API for the front end. <windows.h> maps names such as FormatMessage and
// LoadString to their wide versions by macro, which would rename the string table's own
// functions of those names wherever both are used.
#include <windows.h>

#undef FormatMessage
#undef LoadString
