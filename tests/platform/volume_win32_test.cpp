// The root of the volume that holds a file: its drive's root, or the folder a volume is
// mounted in.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/volume.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;

class VolumeRootTest : public testing::TempFolderTest {};

TEST_F(VolumeRootTest, HoldsTheFileAndEndsInASeparator) {
  const fs::path file = folder() / "sub" / "main.KPX";
  fs::create_directories(file.parent_path());
  WriteText(file, "x");
  const fs::path real = fs::canonical(file);
  const fs::path root = VolumeRootOf(file);

  EXPECT_TRUE(root.is_absolute()) << root;
  EXPECT_TRUE(root.native().ends_with(L'\\')) << root;
  EXPECT_FALSE(real.lexically_relative(root).empty()) << root;
  EXPECT_NE(*real.lexically_relative(root).begin(), "..") << root;
  // A name that does not exist yet belongs to the volume of its folder.
  EXPECT_EQ(VolumeRootOf(folder() / "sub" / "not-yet.KPX"), root);
  EXPECT_EQ(VolumeRootOf(folder() / "not-yet" / "main.KPX"), root);
}

TEST(VolumeRoot, IsTheDriveRootForTheSystemDrive) {
  for (const char* path : {"C:\\", "C:\\windows\\system32", "C:\\no-such-folder\\main.KPX"}) {
    EXPECT_EQ(VolumeRootOf(path), fs::path("C:\\")) << path;
  }
}

}  // namespace
}  // namespace zelvan::platform
