// STARTUP.XML of any length and content, in both layouts and all three value sets: a decode
// reads only the file's bytes, writing back what was read changes nothing, and values written
// read back the same while every byte outside their fields stays as it was.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "formats/startup/hex_field.h"
#include "formats/startup/startup_codec.h"
#include "formats/startup/startup_layout.h"
#include "fuzz_support.h"

namespace {

using namespace zelvan;
using fuzz::ExactBuffer;
using fuzz::Mixer;

// Mostly values a field can hold, now and then any int: only the low 16 bits are written.
int AnyValue(Mixer& mix) {
  const std::uint64_t bits = mix.Next();
  if ((bits & 7) == 0) return static_cast<int>(static_cast<std::uint32_t>(bits >> 32));
  return static_cast<std::int16_t>(bits >> 16);
}

bool Fits(std::size_t size, std::size_t position) {
  return position <= size && size - position >= kHexFieldWidth;
}

void CheckDecode(std::span<const std::uint8_t> file, StartupLayout layout, int valueSet) {
  const StartupDecoded decoded = DecodeStartup(file, layout, valueSet);
  if (!decoded.error) {
    FUZZ_REQUIRE(decoded.servosDecoded == kServoCount);
  } else if (decoded.error->field == StartupFieldError::Field::Attenuator) {
    FUZZ_REQUIRE(decoded.servosDecoded == 0);
  } else {
    FUZZ_REQUIRE(decoded.servosDecoded == decoded.error->servoIndex);
  }
  if (!decoded.ok()) return;
  // What was read, written back, is the file as it was: a write without a change leaves the
  // robot's file byte-identical.
  std::vector<std::uint8_t> again(file.begin(), file.end());
  FUZZ_REQUIRE(EncodeStartup(decoded.values, layout, valueSet, again));
  FUZZ_REQUIRE(std::equal(again.begin(), again.end(), file.begin(), file.end()));
}

void CheckEncode(std::span<const std::uint8_t> file, StartupLayout layout, int valueSet,
                 Mixer& mix) {
  StartupValues values;
  values.attenuator = AnyValue(mix);
  for (int& servo : values.servos) servo = AnyValue(mix);

  const bool marker = HasAttenuatorMarker(file);
  std::vector<bool> inField(file.size(), false);
  bool fits = true;
  const auto mark = [&](std::size_t position) {
    if (!Fits(file.size(), position)) {
      fits = false;
      return;
    }
    std::fill_n(inField.begin() + static_cast<std::ptrdiff_t>(position), kHexFieldWidth, true);
  };
  if (!marker) mark(LayoutInfo(layout).attenuatorOffset);
  for (const ServoField& servo : kServoFields) mark(FieldPosition(servo, valueSet, layout));

  ExactBuffer image(file);
  const bool encoded = EncodeStartup(values, layout, valueSet, image.span());
  FUZZ_REQUIRE(encoded == fits);
  const auto bytes = image.span();
  if (!encoded) {
    // A refused write leaves every byte alone.
    FUZZ_REQUIRE(std::equal(bytes.begin(), bytes.end(), file.begin(), file.end()));
    return;
  }
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (!inField[i]) FUZZ_REQUIRE(bytes[i] == file[i]);
  }
  const StartupDecoded back = DecodeStartup(bytes, layout, valueSet);
  FUZZ_REQUIRE(back.ok());
  StartupValues expected;
  if (!marker) expected.attenuator = static_cast<std::int16_t>(*values.attenuator);
  for (std::size_t i = 0; i < kServoCount; ++i) {
    expected.servos[i] = static_cast<std::int16_t>(values.servos[i]);
  }
  FUZZ_REQUIRE(back.values == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ExactBuffer file(std::span<const std::uint8_t>(data, size));
  Mixer mix(file.span());
  // Both layouts at every length: the layout a caller picks must never lead a read astray.
  for (const StartupLayout layout : {StartupLayout::A, StartupLayout::B}) {
    for (int valueSet = 0; valueSet < 3; ++valueSet) {
      CheckDecode(file.span(), layout, valueSet);
      CheckEncode(file.span(), layout, valueSet, mix);
    }
  }
  return 0;
}
