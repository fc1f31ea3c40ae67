#include "platform/paths.h"

namespace zelvan::platform {

// A POSIX path is bytes, and the program's bytes are UTF-8: nothing to convert.
std::filesystem::path PathFromUtf8(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string Utf8OfPath(const std::filesystem::path& path) { return path.native(); }

}  // namespace zelvan::platform
