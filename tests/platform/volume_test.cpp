// The mount point of a file: where a card's root lies when the card is seen as a drive.
#include "platform/volume.h"

#include <gtest/gtest.h>

namespace zelvan::platform {
namespace {

TEST(MountPointOf, ClimbsToTheFolderWhereTheFileSystemBegins) {
  const struct {
    const char* path;
    const char* mountPoint;
  } cases[] = {
      {"/proc/self/status", "/proc"},  // a file, through a symbolic link
      {"/proc/self", "/proc"},
      {"/proc", "/proc"},
      {"/", "/"},
      // A file that is gone is taken at its nearest folder that exists.
      {"/proc/no-such-folder/main.KPX", "/proc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MountPointOf(c.path), std::filesystem::path(c.mountPoint)) << c.path;
  }
}

}  // namespace
}  // namespace zelvan::platform
