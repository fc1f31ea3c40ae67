#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/program/program_bytes.h"
#include "formats/program/program_image.h"

namespace zelvan {

// Where each edition keeps its eye-colour fields (the colour while idling) and its blink fields
// (the darker colour of a blink). Editions 0 and 1 share theirs.
namespace colour_positions {
inline constexpr std::size_t kStandardEyes[] = {40585, 41756, 42927, 47586, 48751, 49917, 52564,
                                                53925, 55162, 56521, 57756, 59114, 68062, 69415,
                                                70768, 72121, 73344, 74566, 75787, 77295};
inline constexpr std::size_t kStandardBlinks[] = {44092, 45257, 46422, 60336, 61559,
                                                  62782, 64004, 65357, 66710};
inline constexpr std::size_t kStandardAltEyes[] = {40368, 41539, 42710, 47369, 48534, 49700, 51097,
                                                   52458, 53638, 54997, 56175, 57533, 66799, 68152,
                                                   69505, 70858, 72206, 73553, 74899, 76407};
inline constexpr std::size_t kStandardAltBlinks[] = {43875, 45040, 46205, 58698, 60046,
                                                     61394, 62741, 64094, 65447};
inline constexpr std::size_t kCompanionEyes[] = {34166, 35683, 37199, 43241, 44751, 46263};
inline constexpr std::size_t kCompanionBlinks[] = {38710, 40220, 41731};
inline constexpr std::size_t kAddOn2Eyes[] = {40581, 41752, 42923, 47582, 48747, 49913, 52562,
                                              53923, 55160, 56519, 57754, 59112, 68060, 69413,
                                              70766, 72119, 73342, 74564, 75785, 77293};
inline constexpr std::size_t kAddOn2Blinks[] = {44088, 45253, 46418, 60334, 61557,
                                                62780, 64002, 65355, 66708};
inline constexpr std::size_t kAddOn2DXEyes[] = {40580, 41751, 42922, 47581, 48746, 49912, 52557,
                                                53918, 55155, 56514, 57749, 59107, 68055, 69408,
                                                70761, 72114, 73337, 74559, 75780, 77288};
inline constexpr std::size_t kAddOn2DXBlinks[] = {44087, 45252, 46417, 60329, 61552,
                                                  62775, 63997, 65350, 66703};
inline constexpr std::size_t kRideEyes[] = {40367, 41538, 42709, 47368, 48533, 49699, 51313,
                                            52674, 53911, 55270, 56505, 57863, 66811, 68164,
                                            69517, 70870, 72093, 73315, 74536, 76044};
inline constexpr std::size_t kRideBlinks[] = {43874, 45039, 46204, 59085, 60308,
                                              61531, 62753, 64106, 65459};
inline constexpr std::size_t kAddOnLinkEyes[] = {40366, 41537, 42708, 47367, 48532, 49698, 51311,
                                                 52672, 53909, 55268, 56503, 57861, 66809, 68162,
                                                 69515, 70868, 72091, 73313, 74534, 76042};
inline constexpr std::size_t kAddOnLinkBlinks[] = {43873, 45038, 46203, 59083, 60306,
                                                   61529, 62751, 64104, 65457};
}  // namespace colour_positions

// Indexed by ProgramEdition.
inline constexpr std::array<std::span<const std::size_t>, kEditionCount> EyeColourPositions = {
    colour_positions::kStandardEyes,    colour_positions::kStandardEyes,
    colour_positions::kStandardAltEyes, colour_positions::kCompanionEyes,
    colour_positions::kAddOn2Eyes,      colour_positions::kAddOn2DXEyes,
    colour_positions::kRideEyes,        colour_positions::kAddOnLinkEyes,
};
inline constexpr std::array<std::span<const std::size_t>, kEditionCount> BlinkPositions = {
    colour_positions::kStandardBlinks,    colour_positions::kStandardBlinks,
    colour_positions::kStandardAltBlinks, colour_positions::kCompanionBlinks,
    colour_positions::kAddOn2Blinks,      colour_positions::kAddOn2DXBlinks,
    colour_positions::kRideBlinks,        colour_positions::kAddOnLinkBlinks,
};

// The lists of edition; the standard lists for a number that names no edition.
constexpr std::span<const std::size_t> EyeColourPositionsOf(ProgramEdition edition) {
  return EyeColourPositions[static_cast<std::size_t>(IsKnownEdition(edition) ? edition
                                                                             : EditionStandard)];
}
constexpr std::span<const std::size_t> BlinkPositionsOf(ProgramEdition edition) {
  return BlinkPositions[static_cast<std::size_t>(IsKnownEdition(edition) ? edition
                                                                         : EditionStandard)];
}

// A colour field's three values as stored: four hexadecimal digits each, so up to 0xffff.
struct StoredEyeColour {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const StoredEyeColour&, const StoredEyeColour&) = default;
};

struct EyeColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const EyeColour&, const EyeColour&) = default;
};

// The first triple of the edition's first eye-colour field. A value that is not "0x" and four
// lower-case hexadecimal digits reads as 0.
[[nodiscard]] StoredEyeColour ReadEyeColour(ConstProgramBytes image, ProgramEdition edition);

// The colour a colour dialog opens with. A colour stored at half brightness (all three values
// below 128) is shown at full brightness; values beyond a colour's range show as 255.
[[nodiscard]] EyeColour ColourDialogPreset(StoredEyeColour stored);

// The standard orange, or the dimmer energy-saving one, into every eye-colour and blink field.
void WriteEyeColourTemplates(ProgramBytes image, ProgramEdition edition, bool energySaving);

// A picked colour into every eye-colour field, halved for energy saving; half of that into
// every blink field.
void WritePickedEyeColour(ProgramBytes image, ProgramEdition edition, EyeColour colour,
                          bool energySaving);

// Display pattern number pattern, and the next one for a symmetric pattern, into every
// eye-colour and blink field. False, with nothing written, for a number outside the four
// hexadecimal digits of a field.
[[nodiscard]] bool WriteDisplayPattern(ProgramBytes image, ProgramEdition edition, int pattern,
                                       bool symmetric);

// No blinking: the first eye-colour field and the byte after it over every blink field.
void CopyEyeColourToBlinks(ProgramBytes image, ProgramEdition edition);

// Whether file holds the no-blinking copy: every blink field, and the byte after it, equal to
// the first eye-colour field and its next byte. A field the file does not hold whole is no
// copy.
[[nodiscard]] bool BlinksCopyEyeColour(std::span<const std::uint8_t> file, ProgramEdition edition);

// The edition's first eye-colour field as the file stores it, six values long: the colour
// while idling, or the display pattern written over it. Empty when the file is too short to
// hold the field whole.
[[nodiscard]] std::string EyeColourFieldText(std::span<const std::uint8_t> file,
                                             ProgramEdition edition);

}  // namespace zelvan
