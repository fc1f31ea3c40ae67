/*
 * Writes the low-voltage warning region of a main program image. When the warning is on, the calc
 * block text is written with each edition's jump addresses laid over it; when it is off, one of
 * three comment-block variants is written. WriteLowVoltageWarning always writes from the edition's
 * warningBlock start for WarningLengthOf bytes. The static_asserts tie the template to
 * kWarningTemplateLength and keep every edition's region inside the image capacity.
 */
#include "formats/program/warning_block.h"

#include <array>
#include <optional>

#include "formats/program/edition_layout.h"
#include "formats/program/fixed_text.h"

namespace zelvan {

namespace {

constexpr std::string_view kWarningBlock =
    "<calc>\r"
    "<mem_r size=\"2\" adr=\"144\"/>\r"
    "<const data=\"2200\"/>\r"
    "<sub/><gt/>\r"
    "<jump adr=\"0x2b04\"/>\r"
    "<mem_r size=\"2\" adr=\"0xf6e\"/>\r"
    "<const data=\"99\"/>\r"
    "<sub/>\r"
    "<eq/>\r"
    "<jump adr=\"0x2b04\"/>\r"
    "</calc>\r"
    "<mem_w size=\"2\" adr=\"0xf6e\">99</>\r"
    "<mem_w size=\"2\" adr=\"0xe5c\">199</>\r"
    "<jump adr=\"0xc6cf\"/>\r\n";
// The jump offsets below and the region length are counted in this text, so a change to it must
// keep its length.
static_assert(kWarningBlock.size() == kWarningTemplateLength);

// Positions of the four digits after "0x": the first jump line starts at 68, and its digits start
// 13 bytes on, at 81; the last line starts at 249, so its digits are at 262.
constexpr std::size_t kConditionalJump1 = 81;
constexpr std::size_t kConditionalJump2 = 164;
constexpr std::size_t kFinalJump = 262;

// The block name "電圧が一定以下？~" in CP932.
constexpr char kBlockName[] = "\x93\x64\x88\xB3\x82\xAA\x88\xEA\x92\xE8\x88\xC8\x89\xBA\x81\x48~";

// The three variants differ only in where the program editor draws the block.
template <std::size_t X, std::size_t Y>
constexpr auto RestoreVariant(const char (&xpos)[X], const char (&ypos)[Y]) {
  return JoinText("<medit>\r\n\t<block name=\"", kBlockName, "\" type=\"1\" xpos=\"", xpos,
                  "\" ypos=\"", ypos,
                  "\" bluearrow=\"29\" redarrow=\"27\"/>\r\n"
                  "\t<varcalc size=\"2\" data=\"131072004\" adr=\"0x0090\">\r\n"
                  "\t\t<vconst data=\"67536\"/>\r\n"
                  "\t\t<vaddress size=\"2\" adr=\"0x0fa6\"/>\r\n"
                  "\t\t<flagconst data=\"1\"/>\r\n"
                  "\r\n"
                  "\t</varcalc>\r\n"
                  "</medit>\r\n"
                  "\r\n"
                  "\r\n");
}
constexpr auto kRestoreA = RestoreVariant("970", "1270");
constexpr auto kRestoreB = RestoreVariant("890", "1110");
constexpr auto kRestoreC = RestoreVariant("1115", "1094");

struct WarningJumps {
  std::optional<std::string_view> final;        // at +262; nothing keeps "c6cf"
  std::optional<std::string_view> conditional;  // at +81 and +164; nothing keeps "2b04"
};

// Indexed by edition: 0 and 1 keep all of the template's jumps, 2, 6 and 7 change only the last,
// and 3, 4 and 5 change all three.
constexpr std::array<WarningJumps, kEditionCount> kWarningJumps = {{
    {std::nullopt, std::nullopt},
    {std::nullopt, std::nullopt},
    {"c462", std::nullopt},
    {"4483", "21af"},
    {"c6cb", "2b00"},
    {"c6ca", "2b00"},
    {"c461", std::nullopt},
    {"c460", std::nullopt},
}};

constexpr bool HasShortRegion(ProgramEdition edition) {
  return edition == EditionCompanion || edition == EditionAddOn2 || edition == EditionAddOn2DX;
}

constexpr bool EveryRegionFits() {
  for (const EditionRow& row : EditionLayout) {
    if (row.warningBlock + kWarningTemplateLength > ProgramImage::kCapacity) return false;
  }
  return true;
}
static_assert(EveryRegionFits());

}  // namespace

std::size_t WarningLengthOf(ProgramEdition edition) {
  // Editions 3, 4 and 5 get 270 bytes, which drops the template's final LF.
  return HasShortRegion(edition) ? kWarningTemplateLength - 1 : kWarningTemplateLength;
}

std::string_view WarningBlockTemplate() { return kWarningBlock; }

// Edition 5 and unknown numbers share variant C with the other editions.
std::string_view WarningRestoreBlockOf(ProgramEdition edition) {
  switch (edition) {
    case EditionCompanion:
      return AsText(kRestoreA);
    case EditionAddOn2:
      return AsText(kRestoreB);
    default:
      return AsText(kRestoreC);
  }
}

void WriteLowVoltageWarning(ProgramBytes image, ProgramEdition edition, WarningSetting setting) {
  const std::size_t start = LayoutOf(edition).warningBlock;
  const std::size_t length = WarningLengthOf(edition);
  if (!setting.on) {
    // Truncated to the same region length as the calc block.
    PutText(image, start, WarningRestoreBlockOf(edition).substr(0, length));
    return;
  }
  PutText(image, start, kWarningBlock.substr(0, length));
  // The decoder reads this same byte to tell 2100 from 2200.
  if (setting.threshold2100) PutText(image, start + kWarningThresholdOffset, "1");
  const WarningJumps& jumps =
      kWarningJumps[static_cast<std::size_t>(IsKnownEdition(edition) ? edition : EditionStandard)];
  if (jumps.final) PutText(image, start + kFinalJump, *jumps.final);
  if (jumps.conditional) {
    // Both conditional jumps get the same address.
    PutText(image, start + kConditionalJump2, *jumps.conditional);
    PutText(image, start + kConditionalJump1, *jumps.conditional);
  }
}

}  // namespace zelvan
