// The main program load for every candidate edition, on programs of any length built from our
// generator with their option bytes overwritten: the load reads nothing outside the file, a
// short file is refused, an accepted one has every option, a custom number is one the window
// can show, and bytes added after the end change nothing that was read.
//
// Input: [candidate][recipe][length change, 2 bytes][patches: place, count, bytes ...].
// A candidate with the top bit set takes the rest of the input as the file itself.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "formats/program/edition_layout.h"
#include "formats/program/program_codec.h"
#include "fuzz_support.h"
#include "program_places.h"
#include "support/main_program.h"

namespace {

using namespace zelvan;

testing::MainProgram Recipe(ProgramEdition candidate, std::uint8_t bits) {
  static constexpr std::array<char, 4> kTorque = {'1', '0', '1', 'x'};
  static constexpr std::array<std::string_view, 3> kEyes = {
      testing::kOrangeEyes, testing::kDimOrangeEyes, testing::kPatternEyes};
  // The generator's editions 1 and 2 are the standard program as candidate 0 finds it.
  const int edition = IsKnownEdition(candidate) ? candidate : 1;
  return {.edition = edition,
          .torque = kTorque[bits & 3],
          .idleBlock = (bits & 4) != 0,
          .warningOn = (bits & 8) != 0,
          .warning2100 = (bits & 16) != 0,
          .timeoutOn = (bits & 32) != 0,
          .voiceOn = (bits & 64) != 0,
          .sensorOn = (bits & 128) != 0,
          .eyeColour = kEyes[bits % 3]};
}

// The generator's programs, made once each: building 77 kB anew for every input would leave
// little time for the load itself.
const std::vector<std::uint8_t>& Generated(ProgramEdition candidate, std::uint8_t recipe) {
  static std::map<std::pair<ProgramEdition, std::uint8_t>, std::vector<std::uint8_t>> made;
  constexpr std::size_t kKept = 512;
  const auto key = std::make_pair(candidate, recipe);
  if (const auto found = made.find(key); found != made.end()) return found->second;
  if (made.size() >= kKept) made.clear();
  return made.emplace(key, testing::MakeMainProgram(Recipe(candidate, recipe))).first->second;
}

std::vector<std::uint8_t> BuildFile(fuzz::ByteReader& input, ProgramEdition candidate) {
  const std::uint8_t recipe = input.Byte();
  const auto change = static_cast<std::int16_t>(input.U16());
  std::vector<std::uint8_t> file = Generated(candidate, recipe);
  const long length = std::clamp<long>(static_cast<long>(file.size()) + change, 0,
                                       static_cast<long>(ProgramImage::kCapacity));
  file.resize(static_cast<std::size_t>(length), '\n');

  const std::vector<std::size_t>& places = fuzz::ProgramOptionPlaces();
  while (!input.AtEnd()) {
    // From one byte before a place, so the byte in front of a field is tried too.
    const std::size_t start = places[input.Byte() % places.size()] - 1;
    const auto bytes = input.Bytes(input.Byte() % 48);
    for (std::size_t i = 0; i < bytes.size() && start + i < file.size(); ++i) {
      file[start + i] = bytes[i];
    }
  }
  return file;
}

ProgramEdition Normalised(ProgramEdition candidate) {
  return IsKnownEdition(candidate) && candidate != EditionStandard &&
                 candidate != EditionStandardAlt
             ? candidate
             : EditionStandardIdle;
}

void CheckDecoded(const ProgramDecoded& decoded, std::size_t size, ProgramEdition asked) {
  const ProgramEdition candidate = Normalised(asked);
  const bool first2DX = candidate == EditionAddOn2DX && size == kFirst2DXLength;
  FUZZ_REQUIRE((decoded.fault == ProgramFault::First2DX) == first2DX);
  if (first2DX) return;
  const bool longEnough = size >= RequiredLength(candidate);
  FUZZ_REQUIRE((decoded.fault == ProgramFault::TooShort) == !longEnough);
  FUZZ_REQUIRE(decoded.lengthAccepted == longEnough);
  FUZZ_REQUIRE(decoded.edition.has_value());
  // The final edition is the candidate, or the standard edition the torque byte tells apart.
  const ProgramEdition edition = *decoded.edition;
  FUZZ_REQUIRE(edition == candidate ||
               (candidate == EditionStandardIdle && edition == EditionStandard) ||
               (LayoutOf(candidate).torqueAlt && edition == EditionStandardAlt));
  if (!decoded.ok()) return;

  const ProgramOptions& options = decoded.options;
  FUZZ_REQUIRE(options.torque && options.voltage && options.warning && options.timeout &&
               options.voiceOn && options.sensorOn && options.eyeColour);
  // A custom number is what the window's box shows; the texts of the standard value and of
  // "off" never come out as a custom number.
  if (options.voltage->mode == MonitorMode::Custom) {
    const int custom = options.voltage->custom;
    FUZZ_REQUIRE(custom >= 0 && custom <= 9999 && custom != 2000 && custom != 0);
  }
  if (options.timeout->mode == MonitorMode::Custom) {
    const int custom = options.timeout->custom;
    FUZZ_REQUIRE(custom >= 0 && custom <= 99999 && !(custom >= 10800 && custom <= 10899));
  }
  if (*options.torque == TorqueFound::IdleOff) {
    FUZZ_REQUIRE(candidate != EditionCompanion && LayoutOf(candidate).idleBlock);
  }
}

void CheckEdition(std::span<const std::uint8_t> bytes, ProgramEdition candidate) {
  const fuzz::ExactBuffer file(bytes);
  const ProgramDecoded decoded = DecodeProgram(file.span(), candidate);
  CheckDecoded(decoded, bytes.size(), candidate);
  if (!decoded.lengthAccepted) return;

  // The options are read at fixed places: bytes after the end change none of them (unless the
  // longer file happens to be the first 2DX program, which is told by its length).
  std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
  longer.resize(longer.size() + 7, 'c');
  if (Normalised(candidate) == EditionAddOn2DX && longer.size() == kFirst2DXLength) return;
  const fuzz::ExactBuffer longerFile(longer);
  const ProgramDecoded again = DecodeProgram(longerFile.span(), candidate);
  FUZZ_REQUIRE(again.edition == decoded.edition && again.fault == decoded.fault &&
               again.options == decoded.options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(std::span<const std::uint8_t>(data, size));
  const std::uint8_t choice = input.Byte();
  // Numbers that name no edition count as the standard one; try a few of those too.
  const ProgramEdition candidate = (choice & 0x0F) < 10 ? (choice & 0x0F) : -(choice & 0x0F);
  if ((choice & 0x80) != 0) {
    const auto raw = input.Rest();
    CheckEdition(raw, candidate);
    return 0;
  }
  const std::vector<std::uint8_t> file = BuildFile(input, candidate);
  CheckEdition(file, candidate);
  return 0;
}
