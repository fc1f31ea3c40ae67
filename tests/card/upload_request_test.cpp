#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "card/upload_request.h"

namespace zelvan::card {
namespace {

struct TimestampCase {
  platform::LocalDateTime time;
  const char* hex;
};

// Date word first, then the time word with seconds halved; times FAT cannot hold become the
// nearest one it can, rather than a year that spills into the month bits.
TEST(UploadRequestTest, FatTimestampWords) {
  for (const TimestampCase& c : {
           TimestampCase{{2021, 10, 23, 17, 45, 30}, "53578DAF"},
           TimestampCase{{2021, 10, 23, 17, 45, 31}, "53578DAF"},
           TimestampCase{{1980, 1, 1, 0, 0, 0}, "00210000"},
           TimestampCase{{2107, 12, 31, 23, 59, 59}, "FF9FBF7D"},
           TimestampCase{{1979, 12, 31, 23, 59, 59}, "00210000"},
           TimestampCase{{2108, 1, 1, 0, 0, 0}, "FF9FBF7D"},
       }) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(FatTimestampHex(c.time), c.hex);
  }
}

// The progress window counts from where the file starts in the form, whatever the name.
TEST(UploadRequestTest, DataOffsetIsWhereTheFileStartsInTheBody) {
  const std::vector<std::uint8_t> data = {0xDE, 0xAD, 0xBE, 0xEF};
  for (const std::string_view name : {"A", "REMOTE.LOG", "ソランmain0716.KPX"}) {
    const std::vector<std::uint8_t> body = UploadBody(name, data);
    const std::size_t at = UploadBodyDataOffset(name);
    ASSERT_LE(at + data.size(), body.size()) << name;
    EXPECT_TRUE(std::equal(data.begin(), data.end(), body.begin() + static_cast<long>(at))) << name;
    EXPECT_EQ(body.size() - at - data.size(), 32u) << name << ": the form's end";
  }
}

}  // namespace
}  // namespace zelvan::card
