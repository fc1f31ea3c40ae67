#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::testing {

// Synthetic main programs of every edition. The positions are written out here again, on
// purpose: a wrong offset in the editor's own table then shows up as a failing test.
struct ProgramPlaces {
  std::size_t torque;
  std::optional<std::size_t> idleBlock;
  std::size_t voltage;
  std::size_t warningBlock;
  std::size_t timeoutJump;
  std::size_t timeoutValue;
  std::size_t timeoutValue2;
  std::size_t voiceJump;
  std::size_t sensorJump;
  std::size_t eyeColour;
  std::size_t minimumLength;  // 0: any length will do
  std::optional<std::size_t> idleTail;
};

inline constexpr std::array<ProgramPlaces, 8> kProgramPlaces = {{
    {34026, 15968, 11067, 10741, 11535, 28380, 28805, 15136, 6993, 40585, 77199, 50538},
    {34026, 15968, 11067, 10741, 11535, 28380, 28805, 15136, 6993, 40585, 77199, 50538},
    {33809, std::nullopt, 11067, 10741, 11535, 28163, 28588, 15136, 6993, 40368, 77199,
     std::nullopt},
    {28233, std::nullopt, 8678, 8353, 9146, 23408, 23833, 12133, 4605, 34166, 47214, std::nullopt},
    {34022, 15964, 11063, 10738, 11531, 28376, 28801, 15132, 6990, 40581, 77199, 50534},
    {34021, 15964, 11063, 10738, 11531, 28375, 28800, 15132, 6990, 40580, 77199, 50533},
    {33808, 15969, 11067, 10741, 11535, 28162, 28587, 15137, 6993, 40367, 77199, 79866},
    {33807, 15968, 11067, 10741, 11535, 28161, 28586, 15136, 6993, 40366, 0, 50321},
}};

// The jump addresses each edition's program holds for its switches.
struct ProgramJumps {
  std::string_view timeoutOn, timeoutOff, voiceOn, voiceOff, sensorOn, sensorOn2, sensorOff;
};

inline constexpr std::array<ProgramJumps, 8> kProgramJumps = {{
    {"2f91", "3225", "94ca", "6a76", "2315", "24b0", "2823"},
    {"2f91", "3225", "94ca", "6a76", "2315", "24b0", "2823"},
    {"2f91", "3225", "93f1", "699d", "2315", "24b0", "2823"},
    {"2487", "266b", "7bb4", "570a", "19c1", "1b5c", "1ecf"},
    {"2f8d", "3221", "94c6", "6a72", "2312", "24ad", "2820"},
    {"2f8d", "3221", "94c5", "6a71", "2312", "24ad", "2820"},
    {"2f91", "3225", "93f0", "699c", "2315", "24b0", "2823"},
    {"2f91", "3225", "93ef", "699b", "2315", "24b0", "2823"},
}};

// Every eye-colour field (the first is eyeColour above) and every blink field of each edition.
struct ColourPlaces {
  std::vector<std::size_t> eyes;
  std::vector<std::size_t> blinks;
};

inline const ColourPlaces& ColourPlacesOf(int edition) {
  static const std::array<ColourPlaces, 8> places = [] {
    const ColourPlaces standard{
        {40585, 41756, 42927, 47586, 48751, 49917, 52564, 53925, 55162, 56521,
         57756, 59114, 68062, 69415, 70768, 72121, 73344, 74566, 75787, 77295},
        {44092, 45257, 46422, 60336, 61559, 62782, 64004, 65357, 66710}};
    return std::array<ColourPlaces, 8>{{
        standard,
        standard,
        {{40368, 41539, 42710, 47369, 48534, 49700, 51097, 52458, 53638, 54997,
          56175, 57533, 66799, 68152, 69505, 70858, 72206, 73553, 74899, 76407},
         {43875, 45040, 46205, 58698, 60046, 61394, 62741, 64094, 65447}},
        {{34166, 35683, 37199, 43241, 44751, 46263}, {38710, 40220, 41731}},
        {{40581, 41752, 42923, 47582, 48747, 49913, 52562, 53923, 55160, 56519,
          57754, 59112, 68060, 69413, 70766, 72119, 73342, 74564, 75785, 77293},
         {44088, 45253, 46418, 60334, 61557, 62780, 64002, 65355, 66708}},
        {{40580, 41751, 42922, 47581, 48746, 49912, 52557, 53918, 55155, 56514,
          57749, 59107, 68055, 69408, 70761, 72114, 73337, 74559, 75780, 77288},
         {44087, 45252, 46417, 60329, 61552, 62775, 63997, 65350, 66703}},
        {{40367, 41538, 42709, 47368, 48533, 49699, 51313, 52674, 53911, 55270,
          56505, 57863, 66811, 68164, 69517, 70870, 72093, 73315, 74536, 76044},
         {43874, 45039, 46204, 59085, 60308, 61531, 62753, 64106, 65459}},
        {{40366, 41537, 42708, 47367, 48532, 49698, 51311, 52672, 53909, 55268,
          56503, 57861, 66809, 68162, 69515, 70868, 72091, 73313, 74534, 76042},
         {43873, 45038, 46203, 59083, 60306, 61529, 62751, 64104, 65457}},
    }};
  }();
  return places[static_cast<std::size_t>(edition)];
}

inline constexpr std::string_view kOrangeEyes = "0x00af,0x0046,0x0000,0x00af,0x0046,0x0000";
inline constexpr std::string_view kDimOrangeEyes = "0x005f,0x0023,0x0000,0x005f,0x0023,0x0000";
inline constexpr std::string_view kPatternEyes = "0x0000,0x0000,0x0005,0x0000,0x0000,0x0005";

struct MainProgram {
  int edition = 1;  // whose places hold the options; 0 installs the idle-off block in 1's
  std::optional<std::size_t> length;  // the edition's minimum length, or 77199, when not given
  char torque = '1';                  // any other byte is neither on nor off
  bool idleBlock = false;             // installed also when edition is 0
  std::string_view voltage = "2000";
  bool warningOn = false;
  bool warning2100 = false;
  bool timeoutOn = true;
  std::string_view timeoutValue = "10800";
  bool voiceOn = true;
  bool sensorOn = true;
  std::string_view eyeColour = kOrangeEyes;
  bool noBlink = false;  // the first eye-colour field and its next byte over every blink field
  // The jump address the file holds just behind its idle-off region (idleBlock + 197), which
  // an installed idle-off block jumps to.
  std::string_view idleJump = "0x00005a3c";
  // Markup around the options, free of every byte the options are recognised by.
  std::string_view filler =
      "<medit>\r\n\t<item name=\"filler\" type=\"9\" xpos=\"42\"/>\r\n</medit>\r\n";
};

// Whatever would lie past the end is left out.
inline void PutAt(std::vector<std::uint8_t>& bytes, std::size_t position, std::string_view text) {
  for (std::size_t i = 0; i < text.size() && position + i < bytes.size(); ++i) {
    bytes[position + i] = static_cast<std::uint8_t>(text[i]);
  }
}

inline std::size_t ProgramLength(const MainProgram& recipe) {
  if (recipe.length) return *recipe.length;
  const std::size_t minimum =
      kProgramPlaces[static_cast<std::size_t>(recipe.edition)].minimumLength;
  return minimum == 0 ? 77199 : minimum;
}

// A program of edition with every option changed from its standard, so a load has something
// to show for each of them.
inline MainProgram ChangedProgram(int edition, std::optional<std::size_t> length = std::nullopt) {
  return {.edition = edition,
          .length = length,
          .torque = '0',
          .voltage = "0310",
          .warningOn = true,
          .warning2100 = true,
          .timeoutValue = "00750",
          .voiceOn = false,
          .sensorOn = false,
          .eyeColour = kDimOrangeEyes};
}

inline std::vector<std::uint8_t> MakeMainProgram(const MainProgram& recipe = {}) {
  const ProgramPlaces& at = kProgramPlaces[static_cast<std::size_t>(recipe.edition)];
  const ProgramJumps& jumps = kProgramJumps[static_cast<std::size_t>(recipe.edition)];
  std::vector<std::uint8_t> bytes(ProgramLength(recipe));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(recipe.filler[i % recipe.filler.size()]);
  }
  auto put = [&](std::size_t position, std::string_view text) { PutAt(bytes, position, text); };
  if (at.idleBlock) {
    put(*at.idleBlock, recipe.idleBlock || recipe.edition == 0 ? "<calc>\r\n" : "<medit>\r\n");
    put(*at.idleBlock + 197, recipe.idleJump);
  }
  put(at.torque, std::string(1, recipe.torque));
  put(at.voltage, recipe.voltage);
  put(at.warningBlock, recipe.warningOn ? "<calc>\r" : "<medit>\r\n");
  put(at.warningBlock + 49, recipe.warning2100 ? "1" : "2");
  put(at.timeoutJump, recipe.timeoutOn ? jumps.timeoutOn : jumps.timeoutOff);
  put(at.timeoutValue, recipe.timeoutValue);
  put(at.timeoutValue2, recipe.timeoutValue);
  put(at.voiceJump, recipe.voiceOn ? jumps.voiceOn : jumps.voiceOff);
  put(at.sensorJump, recipe.sensorOn ? jumps.sensorOn : jumps.sensorOff);
  put(at.sensorJump + 416, recipe.sensorOn ? jumps.sensorOn2 : jumps.sensorOff);
  // The byte the program compares the address with: the second digit of the off address.
  put(at.sensorJump + 454, jumps.sensorOff.substr(1, 1));
  put(at.eyeColour, recipe.eyeColour);
  if (recipe.noBlink && at.eyeColour + 42 <= bytes.size()) {
    const std::string copy(bytes.begin() + static_cast<std::ptrdiff_t>(at.eyeColour),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at.eyeColour + 42));
    for (const std::size_t blink : ColourPlacesOf(recipe.edition).blinks) put(blink, copy);
  }
  return bytes;
}

}  // namespace zelvan::testing
