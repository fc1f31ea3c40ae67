// The sample card served by the fake card on 127.0.0.1: every window opens on it without a
// single complaint.
#include <gtest/gtest.h>

#include <string>

#include "sample_card.h"
#include "sample_card_tour.h"
#include "support/card_session.h"

namespace zelvan {
namespace {

using testing::ExpectTourWent;
using testing::Text;
using testing::Tour;

TEST(SampleCard, EveryWindowOpensOnTheCardRoad) {
  for (const int edition : {1, 3, 4}) {
    SCOPED_TRACE(edition);
    testing::CardSession road(
        {}, "[FILE]\nVERSION=" + std::to_string(edition) + "\n[REMOTE]\nFLASH_AIR=1\n");
    for (const auto& file : samplecard::SampleCardFiles({})) {
      road.card.PutFile(file.path, Text(file.bytes));
    }
    ExpectTourWent(road.session.Run(Tour()), edition);
  }
}

}  // namespace
}  // namespace zelvan
