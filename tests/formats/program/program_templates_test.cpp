// The fixed blocks the option patches write: their bytes, CP932 included, and their lengths.
#include <gtest/gtest.h>

#include <string>

#include "formats/program/option_patches.h"
#include "formats/program/warning_block.h"
#include "support/program_templates.h"

namespace zelvan {
namespace {

TEST(ProgramTemplates, BytesAndLengths) {
  const struct {
    const char* name;
    std::string_view bytes;
    std::string expected;
    std::size_t length;
  } cases[] = {
      {"idle-off block", IdleOffBlock(), testing::kIdleOffBlockText, 184},
      {"idle-off tail", IdleOffTail(), testing::kIdleOffTailText, 209},
      // Two ideographic spaces of two bytes each make the block as long as the idle-off one.
      {"restore block", RestoreBlock(), testing::RestoreBlockText(), 184},
      {"restore tail", RestoreTail(), testing::kRestoreTailText, 209},
      {"warning block", WarningBlockTemplate(), testing::kWarningBlockText, 271},
      {"warning restore A", WarningRestoreBlockOf(EditionCompanion),
       testing::WarningRestoreText("970", "1270"), 274},
      {"warning restore B", WarningRestoreBlockOf(EditionAddOn2),
       testing::WarningRestoreText("890", "1110"), 274},
      {"warning restore C", WarningRestoreBlockOf(EditionAddOn2DX),
       testing::WarningRestoreText("1115", "1094"), 275},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(c.bytes), c.expected) << c.name;
    EXPECT_EQ(c.bytes.size(), c.length) << c.name;
  }
}

}  // namespace
}  // namespace zelvan
