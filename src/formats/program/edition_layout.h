#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "formats/program/program_image.h"

namespace zelvan {

// Where one edition keeps its options: byte offsets into the main program. An edition without
// such a place has no value, which is not the same as offset 0.
struct EditionRow {
  std::size_t torque;
  std::optional<std::size_t> torqueAlt;  // a second place for the torque byte
  std::optional<std::size_t> idleBlock;
  std::optional<std::size_t> idleTail;
  std::size_t voltage;
  std::size_t warningBlock;
  std::size_t timeoutJump;
  std::size_t timeoutValue;
  std::size_t timeoutValue2;
  std::size_t voiceJump;
  std::size_t sensorJump;
  std::size_t eyeColour;
  std::optional<std::size_t> minimumLength;
};

// One row per edition, indexed by ProgramEdition. Editions 0 and 1 share every position.
inline constexpr std::array<EditionRow, kEditionCount> EditionLayout = {{
    {34026, 33809, 15968, 50538, 11067, 10741, 11535, 28380, 28805, 15136, 6993, 40585, 77199},
    {34026, 33809, 15968, 50538, 11067, 10741, 11535, 28380, 28805, 15136, 6993, 40585, 77199},
    {33809, std::nullopt, std::nullopt, std::nullopt, 11067, 10741, 11535, 28163, 28588, 15136,
     6993, 40368, 77199},
    {28233, std::nullopt, std::nullopt, std::nullopt, 8678, 8353, 9146, 23408, 23833, 12133, 4605,
     34166, 47214},
    {34022, std::nullopt, 15964, 50534, 11063, 10738, 11531, 28376, 28801, 15132, 6990, 40581,
     77199},
    {34021, std::nullopt, 15964, 50533, 11063, 10738, 11531, 28375, 28800, 15132, 6990, 40580,
     77199},
    {33808, 33809, 15969, 79866, 11067, 10741, 11535, 28162, 28587, 15137, 6993, 40367, 77199},
    {33807, std::nullopt, 15968, 50321, 11067, 10741, 11535, 28161, 28586, 15136, 6993, 40366,
     std::nullopt},
}};

// Widths of the fields and places inside the regions, relative to their row's offset.
inline constexpr std::size_t kIdleBlockLength = 184;
inline constexpr std::size_t kIdleTailLength = 209;
inline constexpr std::size_t kIdleMarkOffset = 1;  // "c" of "<calc>" once the block is in
inline constexpr std::size_t kVoltageWidth = 4;
inline constexpr std::size_t kWarningMarkOffset = 1;  // "c" of "<calc>" while the warning is on
inline constexpr std::size_t kWarningThresholdOffset = 49;
inline constexpr std::size_t kJumpWidth = 4;
inline constexpr std::size_t kTimeoutWidth = 5;
inline constexpr std::size_t kSensorJump2Offset = 416;
inline constexpr std::size_t kSensorReferenceOffset = 454;
inline constexpr std::size_t kEyeColourWidth = 41;

// A file of exactly this length is the first 2DX program, which the editor does not patch.
inline constexpr std::size_t kFirst2DXLength = 78054;

// The row of edition; the standard row for a number that names no edition.
constexpr const EditionRow& LayoutOf(ProgramEdition edition) {
  return EditionLayout[static_cast<std::size_t>(IsKnownEdition(edition) ? edition
                                                                        : EditionStandard)];
}

// One past the last byte that reading the options of edition's row looks at.
constexpr std::size_t OptionsEnd(ProgramEdition edition) {
  const EditionRow& row = LayoutOf(edition);
  const std::size_t timeoutJumpBytes = edition == EditionCompanion ? 2 : 1;
  return std::max(
      {row.torque + 1, row.voltage + kVoltageWidth, row.warningBlock + kWarningThresholdOffset + 1,
       row.timeoutJump + timeoutJumpBytes, row.timeoutValue + kTimeoutWidth, row.voiceJump + 1,
       row.sensorJump + kSensorReferenceOffset + 1, row.eyeColour + kEyeColourWidth,
       row.idleBlock ? *row.idleBlock + kIdleMarkOffset + 1 : 0});
}

// The shortest file a load of candidate accepts: its minimum length, and room for every byte
// the load may look at, also in the row a second torque place leads to.
constexpr std::size_t RequiredLength(ProgramEdition candidate) {
  const EditionRow& row = LayoutOf(candidate);
  std::size_t length = std::max(row.minimumLength.value_or(0), OptionsEnd(candidate));
  if (row.torqueAlt) {
    length = std::max({length, *row.torqueAlt + 1, OptionsEnd(EditionStandardAlt)});
  }
  return length;
}

}  // namespace zelvan
