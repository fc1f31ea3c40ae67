#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelvan {

// The bytes of a main program file as read; its length is kept beside it in the document.
struct ProgramImage {
  static constexpr std::size_t kCapacity = 154398;
  std::array<std::uint8_t, kCapacity> bytes{};
};

// Edition 0 to 7 of the loaded main program. The configuration file may hold any number, so
// this stays a plain integer; the known ones have names.
using ProgramEdition = int;

// The standard edition with the idle-off block found; its torque byte was not examined.
inline constexpr ProgramEdition EditionStandardIdle = 0;
inline constexpr ProgramEdition EditionStandard = 1;
// The standard edition whose torque byte lies where the ride edition has its second place.
inline constexpr ProgramEdition EditionStandardAlt = 2;
inline constexpr ProgramEdition EditionCompanion = 3;
inline constexpr ProgramEdition EditionAddOn2 = 4;
inline constexpr ProgramEdition EditionAddOn2DX = 5;
inline constexpr ProgramEdition EditionRide = 6;
inline constexpr ProgramEdition EditionAddOnLink = 7;
inline constexpr int kEditionCount = 8;

constexpr bool IsKnownEdition(ProgramEdition edition) {
  return edition >= 0 && edition < kEditionCount;
}

}  // namespace zelvan
