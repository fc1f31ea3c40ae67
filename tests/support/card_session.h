#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "card/fake_card_process.h"
#include "support/editor_session.h"

namespace zelvan::testing {

// The editor pointed at a fake card on 127.0.0.1, with a configuration that sends every file
// to it unless told otherwise.
class CardSession {
 public:
  explicit CardSession(std::vector<std::string> misbehaviours = {},
                       std::string_view ini = "[REMOTE]\nFLASH_AIR=1\n")
      : card(std::move(misbehaviours)) {
    EXPECT_TRUE(card.running());
    session.SetCardHost(card.HostAndPort());
    session.WriteIni(ini);
  }
  card::testing::FakeCardProcess card;
  EditorSession session;
};

// The request lines the card received, in order.
inline std::vector<std::string> RequestLines(const card::testing::FakeCardProcess& card) {
  std::vector<std::string> lines;
  for (const auto& request : card.Requests()) lines.push_back(request.RequestLine());
  return lines;
}

inline std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace zelvan::testing
