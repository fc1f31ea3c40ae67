/*
 * Checks the layout lookups: only an exact file length selects the second layout, field positions
 * and attenuator offsets agree with the test helpers' file model, and the attenuator marker is
 * recognized only when it is whole.
 */
#include "formats/startup/startup_layout.h"

#include <gtest/gtest.h>

#include "support/startup_xml.h"

namespace zelvan {
namespace {

TEST(StartupLayout, LengthChoosesTheLayout) {
  EXPECT_EQ(LayoutForLength(23375), StartupLayout::B);
  // Lengths next to 23375 and lengths far from it all fall back to the first layout.
  for (std::size_t length : {0u, 7921u, 23374u, 23376u, 24576u}) {
    EXPECT_EQ(LayoutForLength(length), StartupLayout::A) << length;
  }
}

TEST(StartupLayout, FieldPositionsMatchTheFileFormat) {
  for (std::size_t length : {std::size_t{8000}, testing::kLayoutBLength}) {
    for (int set = 0; set < 3; ++set) {
      for (std::size_t i = 0; i < kServoFields.size(); ++i) {
        EXPECT_EQ(FieldPosition(kServoFields[i], set, LayoutForLength(length)),
                  testing::ServoFieldPosition(length, static_cast<int>(i), set))
            << "servo " << kServoFields[i].servoId << " set " << set;
      }
    }
  }
  EXPECT_EQ(LayoutInfo(StartupLayout::A).attenuatorOffset, 202u);
  EXPECT_EQ(LayoutInfo(StartupLayout::B).attenuatorOffset, 220u);
}

TEST(StartupLayout, MarkerNeedsAllTwelveBytes) {
  auto file = testing::MakeStartupXml({.attenuator = std::nullopt});
  EXPECT_TRUE(HasAttenuatorMarker(file));
  // The marker spans 202 to 214, so cutting the file to 213 bytes drops its last byte.
  file.resize(213);
  EXPECT_FALSE(HasAttenuatorMarker(file));
  EXPECT_FALSE(HasAttenuatorMarker(testing::MakeStartupXml()));
}

}  // namespace
}  // namespace zelvan
