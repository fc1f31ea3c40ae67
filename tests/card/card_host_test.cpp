#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/environment.h"
#include "support/environment.h"

namespace zelvan::platform {
namespace {

class CardHostNameTest : public ::testing::Test {
 protected:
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
TEST_F(CardHostNameTest, EnvironmentReplacesTheBuiltInHost) {
  testing::UnsetEnvironment("ZELVAN_CARD_HOST");
  EXPECT_EQ(CardHostName(), "flashair");
  testing::SetEnvironment("ZELVAN_CARD_HOST", "");
  EXPECT_EQ(CardHostName(), "flashair");
  testing::SetEnvironment("ZELVAN_CARD_HOST", "127.0.0.1:8080");
  EXPECT_EQ(CardHostName(), "127.0.0.1:8080");
}

}  // namespace
}  // namespace zelvan::platform
