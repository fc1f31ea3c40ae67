/*
 * Tests how a card address is read. NormalizeCardAddress takes a host name or dotted IPv4 address
 * with an optional decimal port, and strips surrounding spaces, an http scheme and a trailing
 * slash. EffectiveCardAddress chooses between a fixed address, the setting and the default.
 * CardHostFromEnvironment reads ZELVAN_CARD_HOST, and a fixture restores that variable after each
 * test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "card/card_address.h"
#include "platform/environment.h"
#include "support/environment.h"

namespace zelvan::card {
namespace {

// What the user may write in the address window or Zelvan.ini, and what exchanges use.
TEST(NormalizeCardAddress, TakesHostsAndIpv4AddressesWithAPortAndNothingElse) {
  // One label of 64 letters, one more than a DNS label may hold.
  const std::string longLabel(64, 'a');
  struct Case {
    std::string_view text;
    std::optional<std::string_view> address;  // nothing: refused
  };
  // The scheme matches in any case, and a port must be 1 to 65535 without leading zeros. Refused
  // are: labels that start or end with a hyphen, empty labels, non-ASCII text, an embedded NUL, an
  // all-digit last label and bracketed IPv6.
  const Case cases[] = {
      {"flashair", "flashair"},
      {"192.168.0.10", "192.168.0.10"},
      {"flashair:8080", "flashair:8080"},
      {"my-card.local:1", "my-card.local:1"},
      {"127.0.0.1:65535", "127.0.0.1:65535"},
      {" http://flashair/ ", "flashair"},
      {"HTTP://192.168.0.10:80/", "192.168.0.10:80"},
      {"a1.b2-c", "a1.b2-c"},
      {"", std::nullopt},
      {"http://", std::nullopt},
      {"flashair:", std::nullopt},
      {"flashair:0", std::nullopt},
      {"flashair:65536", std::nullopt},
      {"flashair:08080", std::nullopt},
      {"flashair:80:81", std::nullopt},
      {"flashair/STARTUP.XML", std::nullopt},
      {"flashair//", std::nullopt},
      {"user@flashair", std::nullopt},
      {"https://flashair", std::nullopt},
      {"flash air", std::nullopt},
      {"-card", std::nullopt},
      {"card-.local", std::nullopt},
      {"card..local", std::nullopt},
      {".card", std::nullopt},
      {"フラッシュエアー", std::nullopt},
      // Numbers the HTTP library would read otherwise: a short IPv4 form, octal parts.
      {"192.168.0.256", std::nullopt},
      {"192.168.0", std::nullopt},
      {"10", std::nullopt},
      {"192.168.000.010", std::nullopt},
      {"card.123", std::nullopt},
      {"[::1]:80", std::nullopt},
      {std::string_view("card\0x", 6), std::nullopt},
      {longLabel, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto address = NormalizeCardAddress(c.text);
    EXPECT_EQ(address.has_value(), c.address.has_value()) << c.text;
    // Values are compared only when both exist; a mismatch in presence was already reported above.
    if (address && c.address) {
      EXPECT_EQ(*address, *c.address) << c.text;
    }
  }
}

TEST(EffectiveCardAddress, AFixedAddressWinsThenAWellFormedSettingThenTheDefault) {
  // The first argument wins even over a well-formed setting. A setting is normalised before use,
  // and an ill-formed one falls back to the default rather than failing.
  EXPECT_EQ(EffectiveCardAddress("127.0.0.1:9", "192.168.0.10"), "127.0.0.1:9");
  EXPECT_EQ(EffectiveCardAddress("", "http://192.168.0.10/"), "192.168.0.10");
  EXPECT_EQ(EffectiveCardAddress("", ""), kDefaultCardAddress);
  // A hand-edited file must not send the exchange somewhere odd.
  EXPECT_EQ(EffectiveCardAddress("", "evil/path?x="), kDefaultCardAddress);
}

class CardHostFromEnvironmentTest : public ::testing::Test {
 protected:
  // Saves the variable's current value, or its absence, so the tests leave the environment as they
  // found it.
  void SetUp() override { saved_ = testing::Environment("ZELVAN_CARD_HOST"); }
  void TearDown() override {
    if (saved_) {
      testing::SetEnvironment("ZELVAN_CARD_HOST", *saved_);
    } else {
      testing::UnsetEnvironment("ZELVAN_CARD_HOST");
    }
  }

 private:
  std::optional<std::string> saved_;
};

// An empty variable counts as unset: "http:///STARTUP.XML" would reach no card at all.
TEST_F(CardHostFromEnvironmentTest, AnEmptyVariableCountsAsUnset) {
  // Unset, empty and set are checked in turn; only a non-empty value comes back.
  testing::UnsetEnvironment("ZELVAN_CARD_HOST");
  EXPECT_EQ(platform::CardHostFromEnvironment(), "");
  testing::SetEnvironment("ZELVAN_CARD_HOST", "");
  EXPECT_EQ(platform::CardHostFromEnvironment(), "");
  testing::SetEnvironment("ZELVAN_CARD_HOST", "127.0.0.1:8080");
  EXPECT_EQ(platform::CardHostFromEnvironment(), "127.0.0.1:8080");
}

}  // namespace
}  // namespace zelvan::card
