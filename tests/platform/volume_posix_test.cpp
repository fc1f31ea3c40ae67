// The root of the file system that holds a file: what a drive's root is on Windows.
#include "platform/volume.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;

dev_t Device(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_dev;
}

class VolumeRootTest : public testing::TempFolderTest {};

TEST_F(VolumeRootTest, IsTheTopFolderOnTheFilesDevice) {
  const fs::path file = folder() / "sub" / "main.KPX";
  fs::create_directories(file.parent_path());
  WriteText(file, "x");
  const fs::path real = fs::canonical(file);
  const fs::path root = VolumeRootOf(file);

  EXPECT_FALSE(real.lexically_relative(root).empty()) << root;
  EXPECT_NE(*real.lexically_relative(root).begin(), "..") << root;
  EXPECT_EQ(Device(root), Device(real));
  if (root != root.root_path()) {
    EXPECT_NE(Device(root.parent_path()), Device(root)) << root;
  }
  // A name that does not exist yet belongs to the file system of its folder.
  EXPECT_EQ(VolumeRootOf(folder() / "sub" / "not-yet.KPX"), root);
}

// /proc is a file system of its own on every Linux system.
TEST(VolumeRoot, FindsFileSystemsMountedInsideOthers) {
  const struct {
    const char* path;
    const char* root;
  } cases[] = {
      {"/proc/self/status", "/proc"},  // a file, through a symbolic link
      {"/proc/self", "/proc"},
      {"/proc", "/proc"},
      {"/", "/"},
      // A file that is gone is taken at its nearest folder that exists.
      {"/proc/no-such-folder/main.KPX", "/proc"},
  };
  for (const auto& c : cases) EXPECT_EQ(VolumeRootOf(c.path), fs::path(c.root)) << c.path;
}

}  // namespace
}  // namespace zelvan::platform
