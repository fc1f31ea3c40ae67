#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "formats/startup/servo_fields.h"
#include "formats/startup/startup_layout.h"

namespace zelvan {

// One value set of STARTUP.XML, servos in the order of kServoFields.
struct StartupValues {
  std::optional<int> attenuator;  // nothing: the file carries the no-attenuator marker
  std::array<int, kServoCount> servos{};

  friend bool operator==(const StartupValues&, const StartupValues&) = default;
};

// The field a decode stopped at.
struct StartupFieldError {
  enum class Field { Attenuator, Servo };
  Field field = Field::Attenuator;
  std::size_t servoIndex = 0;  // for Field::Servo: the servo's row in kServoFields

  friend bool operator==(const StartupFieldError&, const StartupFieldError&) = default;
};

struct StartupDecoded {
  // On failure, what was decoded before the bad field: nothing when the attenuator failed,
  // otherwise the attenuator and servos[0 .. servosDecoded).
  StartupValues values;
  std::size_t servosDecoded = 0;
  std::optional<StartupFieldError> error;

  bool ok() const { return !error; }
};

// Decodes value set valueSet (0 origin, 1 lower limit, 2 upper limit) from the file's bytes.
// Only the file's own bytes are read: a field that would reach past its end is bad like a
// malformed one.
[[nodiscard]] StartupDecoded DecodeStartup(std::span<const std::uint8_t> file, StartupLayout layout,
                                           int valueSet);

// Writes values into the fields of valueSet: the attenuator only when values has one and the
// image has an attenuator field (the marker's bytes belong to the file), every servo always.
// No other byte changes. False, with nothing written, when a field would not fit in image.
[[nodiscard]] bool EncodeStartup(const StartupValues& values, StartupLayout layout, int valueSet,
                                 std::span<std::uint8_t> image);

}  // namespace zelvan
