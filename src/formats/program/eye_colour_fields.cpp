/*
 * Reads and rewrites the eye-colour and blink fields of a program image. Each field is ASCII text
 * of six comma-separated "0x" values, repeated at every position its edition lists. The writers
 * format one field text and stamp it over all listed positions through PutEverywhere, and the
 * readers parse only the first triple of the first eye field. A compile-time check ties each
 * edition's first eye position to its layout row and keeps every listed position plus the copy
 * width inside ProgramImage::kCapacity.
 */
#include "formats/program/eye_colour_fields.h"

#include <algorithm>
#include <string_view>

#include "formats/program/edition_layout.h"

namespace zelvan {

namespace {

constexpr std::string_view kStandardEyes = "0x00af,0x0046,0x0000,0x00af,0x0046,0x0000";
constexpr std::string_view kStandardBlinks = "0x0032,0x0014,0x0000,0x0032,0x0014,0x0000";
constexpr std::string_view kEnergySavingEyes = "0x005f,0x0023,0x0000,0x005f,0x0023,0x0000";
// The program's own template spells one digit in upper case; it is copied as it is.
constexpr std::string_view kEnergySavingBlinks = "0x0019,0x000A,0x0000,0x0019,0x000A,0x0000";

// The no-blinking copy takes one byte more than the field.
constexpr std::size_t kNoBlinkCopyWidth = kEyeColourWidth + 1;

// The distance from one value to the next inside a field: green starts at first + 7 and blue at
// first + 14.
constexpr std::size_t kFieldValueStride = 7;  // "0x" + four digits + ","
constexpr int kMaxFieldValue = 0xffff;
// Doubling applies only when all three values lie below this. For example, (100, 50, 0) opens as
// (200, 100, 0), while (130, 50, 0) opens unchanged.
constexpr int kHalfBrightnessLimit = 128;

// Runs over every edition index, blink lists included, and measures against the copy width, the
// widest span written at any listed position here.
constexpr bool EveryFieldFits() {
  for (ProgramEdition edition = 0; edition < kEditionCount; ++edition) {
    if (EyeColourPositionsOf(edition).front() != LayoutOf(edition).eyeColour) return false;
    for (const auto positions : {EyeColourPositionsOf(edition), BlinkPositionsOf(edition)}) {
      for (const std::size_t position : positions) {
        if (position + kNoBlinkCopyWidth > ProgramImage::kCapacity) return false;
      }
    }
  }
  return true;
}
static_assert(EveryFieldFits(), "colour lists must agree with the layout and fit the image");

using FieldText = std::array<char, kEyeColourWidth>;

// "0x%04hx" six times, comma separated.
FieldText FormatField(const std::array<int, 6>& values) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  // Six values of six characters plus five commas fill the 41 bytes exactly, with no terminator.
  FieldText text{};
  auto out = text.begin();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) *out++ = ',';
    *out++ = '0';
    *out++ = 'x';
    // Four nibbles, most significant first: 175 gives "00af". Bits above 0xffff are dropped, which
    // is why WriteDisplayPattern checks its range before formatting.
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = kDigits[(values[i] >> shift) & 0xf];
  }
  return text;
}

std::string_view AsView(const FieldText& text) { return {text.data(), text.size()}; }

void PutEverywhere(ProgramBytes image, std::span<const std::size_t> positions,
                   std::string_view text) {
  for (const std::size_t position : positions) PutText(image, position, text);
}

// Only lower-case digits count, as FormatField writes them; an upper-case digit gives -1, and the
// whole value then reads as 0.
int HexDigit(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

int ReadFieldValue(ConstProgramBytes image, std::size_t position) {
  if (image[position] != '0' || image[position + 1] != 'x') return 0;
  int value = 0;
  for (std::size_t i = 2; i < 6; ++i) {
    const int digit = HexDigit(image[position + i]);
    if (digit < 0) return 0;
    // For example, "0x00af" builds 0, 0, 10, then 175.
    value = value * 16 + digit;
  }
  return value;
}

// Caps from above only; a stored 0x0190 (400) shows as 255.
std::uint8_t AsColourByte(int value) { return static_cast<std::uint8_t>(std::min(value, 255)); }

}  // namespace

StoredEyeColour ReadEyeColour(ConstProgramBytes image, ProgramEdition edition) {
  const std::size_t first = EyeColourPositionsOf(edition).front();
  return {ReadFieldValue(image, first), ReadFieldValue(image, first + kFieldValueStride),
          ReadFieldValue(image, first + 2 * kFieldValueStride)};
}

EyeColour ColourDialogPreset(StoredEyeColour stored) {
  if (stored.red < kHalfBrightnessLimit && stored.green < kHalfBrightnessLimit &&
      stored.blue < kHalfBrightnessLimit) {
    // This undoes the halving of an energy-saving write. A picked 200 stored as 100 reopens as
    // 200, and a picked 201 also reopens as 200.
    stored = {stored.red * 2, stored.green * 2, stored.blue * 2};
  }
  return {AsColourByte(stored.red), AsColourByte(stored.green), AsColourByte(stored.blue)};
}

void WriteEyeColourTemplates(ProgramBytes image, ProgramEdition edition, bool energySaving) {
  PutEverywhere(image, EyeColourPositionsOf(edition),
                energySaving ? kEnergySavingEyes : kStandardEyes);
  PutEverywhere(image, BlinkPositionsOf(edition),
                energySaving ? kEnergySavingBlinks : kStandardBlinks);
}

void WritePickedEyeColour(ProgramBytes image, ProgramEdition edition, EyeColour colour,
                          bool energySaving) {
  // Blinks always use twice the eye divisor. A picked (200, 100, 0) writes eyes (200, 100, 0) and
  // blinks (100, 50, 0); with energy saving it writes eyes (100, 50, 0) and blinks (50, 25, 0).
  const int eyeDivisor = energySaving ? 2 : 1;
  const auto field = [&](int divisor) {
    const int red = colour.red / divisor;
    const int green = colour.green / divisor;
    const int blue = colour.blue / divisor;
    return FormatField({red, green, blue, red, green, blue});
  };
  PutEverywhere(image, EyeColourPositionsOf(edition), AsView(field(eyeDivisor)));
  PutEverywhere(image, BlinkPositionsOf(edition), AsView(field(2 * eyeDivisor)));
}

bool WriteDisplayPattern(ProgramBytes image, ProgramEdition edition, int pattern, bool symmetric) {
  const int second = pattern + (symmetric ? 1 : 0);
  // The limit applies to the second number, so 0xffff is refused when symmetric and accepted when
  // not.
  if (pattern < 0 || second > kMaxFieldValue) return false;
  const FieldText text = FormatField({0, 0, pattern, 0, 0, second});
  PutEverywhere(image, EyeColourPositionsOf(edition), AsView(text));
  PutEverywhere(image, BlinkPositionsOf(edition), AsView(text));
  return true;
}

void CopyEyeColourToBlinks(ProgramBytes image, ProgramEdition edition) {
  // The layout's eyeColour offset, which EveryFieldFits proves equal to the first eye position.
  // The copy takes one byte past the field.
  const auto source = image.begin() + static_cast<std::ptrdiff_t>(LayoutOf(edition).eyeColour);
  for (const std::size_t position : BlinkPositionsOf(edition)) {
    std::copy(source, source + kNoBlinkCopyWidth,
              image.begin() + static_cast<std::ptrdiff_t>(position));
  }
}

bool BlinksCopyEyeColour(std::span<const std::uint8_t> file, ProgramEdition edition) {
  const std::size_t source = EyeColourPositionsOf(edition).front();
  // The file is raw bytes of any length, not a full image, so each span is bounds-checked before
  // it is compared.
  if (source + kNoBlinkCopyWidth > file.size()) return false;
  const auto copy = file.subspan(source, kNoBlinkCopyWidth);
  return std::ranges::all_of(BlinkPositionsOf(edition), [&](std::size_t position) {
    return position + kNoBlinkCopyWidth <= file.size() &&
           std::ranges::equal(file.subspan(position, kNoBlinkCopyWidth), copy);
  });
}

std::string EyeColourFieldText(std::span<const std::uint8_t> file, ProgramEdition edition) {
  const std::size_t position = EyeColourPositionsOf(edition).front();
  if (position + kEyeColourWidth > file.size()) return {};
  const auto field = file.subspan(position, kEyeColourWidth);
  return {field.begin(), field.end()};
}

}  // namespace zelvan
