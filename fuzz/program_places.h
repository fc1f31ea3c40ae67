#pragma once

// The places a main program fuzz input overwrites, shared by the target and the seed writer so
// a seed's place number means the same to both.

#include <cstddef>
#include <vector>

#include "support/main_program.h"

namespace zelvan::fuzz {

// Every place an option of some edition is read from, with the generator's own offsets.
// (Edition 2's torque place is the second torque place of editions 0, 1 and 6.)
inline const std::vector<std::size_t>& ProgramOptionPlaces() {
  static const std::vector<std::size_t> places = [] {
    std::vector<std::size_t> all;
    for (const testing::ProgramPlaces& at : testing::kProgramPlaces) {
      for (const std::size_t place : {at.torque, at.voltage, at.warningBlock, at.warningBlock + 49,
                                      at.timeoutJump, at.timeoutValue, at.voiceJump, at.sensorJump,
                                      at.sensorJump + 416, at.sensorJump + 454, at.eyeColour}) {
        all.push_back(place);
      }
      if (at.idleBlock) all.push_back(*at.idleBlock);
    }
    return all;
  }();
  return places;
}

// The number of place in ProgramOptionPlaces.
inline unsigned ProgramPlaceNumber(std::size_t place) {
  const auto& places = ProgramOptionPlaces();
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i] == place) return static_cast<unsigned>(i);
  }
  return 0;
}

}  // namespace zelvan::fuzz
