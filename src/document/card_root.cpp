#include "document/card_root.h"

#include "platform/volume.h"

namespace zelvan {

namespace fs = std::filesystem;

namespace {

fs::path RealPath(const fs::path& path) {
  std::error_code error;
  fs::path real = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : real;
}

}  // namespace

fs::path CardRootOf(const fs::path& file, const fs::path& startupPath) {
  const fs::path real = RealPath(file);
  if (!startupPath.parent_path().empty()) {
    const fs::path folder = RealPath(startupPath.parent_path());
    const fs::path relative = real.lexically_relative(folder);
    if (!relative.empty() && *relative.begin() != "..") return folder;
  }
  return platform::VolumeRootOf(real);
}

}  // namespace zelvan
