#include "headless/quote.h"

#include <gtest/gtest.h>

namespace zelvan::headless {
namespace {

TEST(Quote, KeepsEveryValueOnOneLineAndReadableBack) {
  const struct {
    const char* text;
    const char* quoted;
  } cases[] = {
      {"", R"("")"},
      {"ネルカ 1.0", R"("ネルカ 1.0")"},  // UTF-8 and spaces as they are
      {"a\nb", R"("a\nb")"},
      {"a\rb", R"("a\rb")"},
      {"line\r\n", R"("line\r\n")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\new", R"("C:\\new")"},  // a backslash before n stays two characters
  };
  for (const auto& c : cases) EXPECT_EQ(Quote(c.text), c.quoted) << c.text;
}

}  // namespace
}  // namespace zelvan::headless
