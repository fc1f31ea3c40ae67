/*
 * Checks the parser for a single headless script line. Each verb's arguments land in the verb, id,
 * text, count, answer, colour or cancel field of the result. A malformed line gives an empty
 * result. IsCommandLine separates blank and comment lines from commands.
 */
#include "headless/script_line.h"

#include <gtest/gtest.h>

namespace zelvan::headless {
namespace {

TEST(ScriptLine, ParsesEveryCommand) {
  // The text of a type command is everything after the id and one space, so a leading minus sign
  // and the inner spaces stay part of it.
  auto type = ParseScriptLine("type 1004 -5 and more");
  ASSERT_TRUE(type);
  EXPECT_EQ(type->verb, Verb::Type);
  EXPECT_EQ(type->id, 1004);
  EXPECT_EQ(type->text, "-5 and more");

  // A trailing space gives empty text, and with no space at all the line still parses.
  auto empty = ParseScriptLine("type 1004 ");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->text, "");
  EXPECT_TRUE(ParseScriptLine("type 1004"));

  // The direction word sets the sign of count: down 3 gives -3, and up without a number gives 1.
  auto spin = ParseScriptLine("spin 1005 down 3");
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->count, -3);
  EXPECT_EQ(ParseScriptLine("spin 1005 up")->count, 1);

  EXPECT_EQ(ParseScriptLine("select 1070 4")->count, 4);
  auto pick = ParseScriptLine("pick 1300 12");
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->verb, Verb::Pick);
  EXPECT_EQ(pick->id, 1300);
  EXPECT_EQ(pick->count, 12);
  EXPECT_EQ(ParseScriptLine("answer cancel")->answer, ui::Answer::Cancel);
  // The path is the rest of the line, spaces included, while the single word cancel sets the
  // cancel flag instead.
  EXPECT_EQ(ParseScriptLine("file /tmp/a b/STARTUP.XML")->text, "/tmp/a b/STARTUP.XML");
  EXPECT_TRUE(ParseScriptLine("file cancel")->cancel);
  EXPECT_EQ(ParseScriptLine("colour 255 128 0")->colour, (ui::Rgb{255, 128, 0}));
  EXPECT_TRUE(ParseScriptLine("colour cancel")->cancel);
  EXPECT_EQ(ParseScriptLine("close")->verb, Verb::Close);
  // The word about stands for a menu command with its own id, just as menu 32 gives id 32.
  EXPECT_EQ(ParseScriptLine("about")->verb, Verb::Menu);
  EXPECT_EQ(ParseScriptLine("about")->id, 16);
  EXPECT_EQ(ParseScriptLine("menu 32")->verb, Verb::Menu);
  EXPECT_EQ(ParseScriptLine("menu 32")->id, 32);
  EXPECT_EQ(ParseScriptLine("doc")->verb, Verb::Doc);
  EXPECT_EQ(ParseScriptLine("show 2")->id, 2);
  EXPECT_EQ(ParseScriptLine("wait 250")->verb, Verb::Wait);
  EXPECT_EQ(ParseScriptLine("wait 250")->count, 250);
  // Wait counts are accepted from 0 to 600000 inclusive; the refused list holds -1 and 600001 just
  // outside that range.
  EXPECT_EQ(ParseScriptLine("wait 0")->count, 0);
  EXPECT_EQ(ParseScriptLine("wait 600000")->count, 600000);
}

TEST(ScriptLine, RefusesWhatIsNotACommand) {
  for (const char* line :
       {"clik 4",         "click",       "click x",      "click 4 5", "spin 1005 sideways",
        "spin 1005 up 0", "select 1070", "answer maybe", "file",      "colour 1 2",
        "colour 1 2 256", "close now",   "show",         "doc 1",     "menu",
        "menu x",         "menu 16 1",   "wait",         "wait -1",   "wait 600001",
        "wait 1.5",       "wait 5 6",    "wait x",       "pick 1300", "pick 1300 x"}) {
    // Each line fails for one reason: an unknown verb or word, a missing, extra or non-numeric
    // argument, a zero spin count, a colour part above 255, or a wait out of range.
    EXPECT_FALSE(ParseScriptLine(line)) << line;
  }
}

TEST(ScriptLine, SkipsBlanksAndComments) {
  EXPECT_FALSE(IsCommandLine(""));
  EXPECT_FALSE(IsCommandLine("   "));
  EXPECT_FALSE(IsCommandLine("# click 4"));
  // Leading whitespace is skipped before the check, so an indented # still marks a comment.
  EXPECT_FALSE(IsCommandLine("  # indented comment"));
  EXPECT_TRUE(IsCommandLine("click 4"));
}

}  // namespace
}  // namespace zelvan::headless
