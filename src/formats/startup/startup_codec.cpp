/*
 * Decodes and encodes one value set of STARTUP.XML as fixed-width hex fields. The attenuator field
 * is handled first, and only when the file lacks the no-attenuator marker; the servos follow in
 * kServoFields order, each at FieldPosition. For example, servo 2, lower limit (set 1), in layout
 * B lies at 1227 + 7 + 5 = 1239.
 */
#include "formats/startup/startup_codec.h"

#include "formats/startup/hex_field.h"

namespace zelvan {

StartupDecoded DecodeStartup(std::span<const std::uint8_t> file, StartupLayout layout,
                             int valueSet) {
  StartupDecoded decoded;
  // With the marker present, values.attenuator stays empty, and that is how callers see that the
  // file has no such field.
  if (!HasAttenuatorMarker(file)) {
    decoded.values.attenuator = ParseHexField(file, LayoutInfo(layout).attenuatorOffset);
    if (!decoded.values.attenuator) {
      decoded.error = StartupFieldError{.field = StartupFieldError::Field::Attenuator};
      return decoded;
    }
  }
  for (std::size_t i = 0; i < kServoFields.size(); ++i) {
    const auto value = ParseHexField(file, FieldPosition(kServoFields[i], valueSet, layout));
    if (!value) {
      decoded.error = StartupFieldError{.field = StartupFieldError::Field::Servo, .servoIndex = i};
      return decoded;
    }
    decoded.values.servos[i] = *value;
    // This is counted after each success, so a failure at row i leaves servosDecoded at i. For
    // example, it is 3 when the fourth servo is bad.
    decoded.servosDecoded = i + 1;
  }
  return decoded;
}

bool EncodeStartup(const StartupValues& values, StartupLayout layout, int valueSet,
                   std::span<std::uint8_t> image) {
  const bool withAttenuator = values.attenuator && !HasAttenuatorMarker(image);
  const auto fits = [&](std::size_t position) {
    // The first test keeps the subtraction from wrapping around when position lies past the end.
    return position <= image.size() && image.size() - position >= kHexFieldWidth;
  };
  // Every position is checked before any byte is written, so a false return leaves image
  // untouched.
  if (withAttenuator && !fits(LayoutInfo(layout).attenuatorOffset)) return false;
  for (const ServoField& servo : kServoFields) {
    if (!fits(FieldPosition(servo, valueSet, layout))) return false;
  }
  if (withAttenuator) {
    FormatHexField(*values.attenuator, image, LayoutInfo(layout).attenuatorOffset);
  }
  for (std::size_t i = 0; i < kServoFields.size(); ++i) {
    FormatHexField(values.servos[i], image, FieldPosition(kServoFields[i], valueSet, layout));
  }
  return true;
}

}  // namespace zelvan
