#pragma once

#include <cstdint>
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

// The files posted under name, in order: the bytes between the blank line and the closing
// delimiter line (CR LF, "--", 24 "=", "--", CR LF).
inline std::vector<std::vector<std::uint8_t>> PostedFiles(
    const card::testing::FakeCardProcess& card, std::string_view name, std::size_t size) {
  constexpr std::size_t kClosing = 32;
  std::vector<std::vector<std::uint8_t>> files;
  const std::string tag = "filename=\"" + std::string(name) + "\"";
  for (const auto& request : card.Requests()) {
    if (request.body.find(tag) == std::string::npos) continue;
    if (request.body.size() < kClosing + size) continue;
    const auto start = request.body.end() - static_cast<std::ptrdiff_t>(kClosing + size);
    files.emplace_back(start, start + static_cast<std::ptrdiff_t>(size));
  }
  return files;
}

// The request lines the card received, in order.
inline std::vector<std::string> RequestLines(const card::testing::FakeCardProcess& card) {
  std::vector<std::string> lines;
  for (const auto& request : card.Requests()) lines.push_back(request.RequestLine());
  return lines;
}

}  // namespace zelvan::testing
