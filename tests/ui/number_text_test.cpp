#include "ui/number_text.h"

#include <gtest/gtest.h>

namespace zelvan::ui {
namespace {

TEST(HalfWidthNumber, ReadsFullWidthDigitsAndMinusSignsAsAscii) {
  const struct {
    const char* typed;
    const char* read;
  } cases[] = {
      {"１３０", "130"},
      {"－４５", "-45"},         // U+FF0D
      {"−４５", "-45"},          // U+2212
      {"1２3", "123"},           // mixed widths
      {"-0", "-0"},              // ASCII stays as it is
      {"１３ａ", "13ａ"},        // other full-width letters are no digits: refused later
      {"\xEF\xBC", "\xEF\xBC"},  // a cut sequence is left for the check to refuse
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HalfWidthNumber(c.typed), c.read) << c.typed;
}

TEST(DigitOf, TakesBothWidthsOfDigitsAndNothingElse) {
  EXPECT_EQ(DigitOf(U'7'), '7');
  EXPECT_EQ(DigitOf(U'０'), '0');
  EXPECT_EQ(DigitOf(U'９'), '9');
  for (const char32_t other : {U'/', U':', U'-', U'－', U'ａ', U'〇', U'\uFF0F', U'\uFF1A'}) {
    EXPECT_EQ(DigitOf(other), std::nullopt) << static_cast<unsigned>(other);
  }
}

}  // namespace
}  // namespace zelvan::ui
