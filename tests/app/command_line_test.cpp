/*
 * Checks that ReadCommandLine takes the configuration path from --ini or a default, hands every
 * other argument to the front end in order, and stops at --help or --version. It also checks that
 * ChooseConfigPath picks between the program's folder and the user's configuration folder. Each
 * test walks a table of cases and labels every failed expectation with its input.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace zelvan::app {
namespace {

namespace fs = std::filesystem;

TEST(ReadCommandLine, FindsTheConfigurationOrSaysWhatIsWrong) {
  const fs::path exeFolder = platform::PathFromUtf8("/opt/ゼルヴァン");
  // These facts name no user folder, so with no --ini the path falls to the executable's folder,
  // as the first case shows; relative --ini paths are joined to the current directory instead.
  const ConfigPlaceFacts portable{.executableFolder = exeFolder, .configBesideExecutable = true};
  const fs::path here = fs::current_path();
  struct Case {
    std::vector<std::string> arguments;
    std::optional<fs::path> configPath;  // nothing: the command line is refused
    std::vector<std::string> frontEnd;
  };
  // In the last case a second --ini is refused, and the front end keeps only "x", which came
  // between the two; "y" after the fault is not handed over.
  const Case cases[] = {
      {{}, exeFolder / "Zelvan.ini", {}},
      {{"--ini", "conf/z.ini"}, here / "conf" / "z.ini", {}},
      {{"--ini", platform::Utf8OfPath(here / "abs.ini")}, here / "abs.ini", {}},
      // Arguments are UTF-8 on every system.
      {{"--ini", "設定ソ/Zelvan.ini"}, here / platform::PathFromUtf8("設定ソ") / "Zelvan.ini", {}},
      // The word after --ini is its path, whatever it looks like.
      {{"--ini", "--help"}, here / "--help", {}},
      // The rest is the front end's, in order, wherever --ini stands.
      {{"a.drive", "--ini", "z.ini", "-platform", "offscreen"},
       here / "z.ini",
       {"a.drive", "-platform", "offscreen"}},
      {{"-"}, exeFolder / "Zelvan.ini", {"-"}},
      // Refused; what came before the fault is still handed over.
      {{"--ini"}, std::nullopt, {}},
      {{"x", "--ini"}, std::nullopt, {"x"}},
      {{"--ini", "a.ini", "x", "--ini", "b.ini", "y"}, std::nullopt, {"x"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.arguments, portable);
    // Even a refused line asks to run: the fault shows in error, never in request.
    EXPECT_EQ(line.request, Request::Run);
    const std::string label = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.error.has_value(), !c.configPath.has_value()) << label;
    if (c.configPath) {
      // Both sides are normalised, so a path that differs only by dot segments or redundant
      // separators still matches.
      EXPECT_EQ(line.configPath.lexically_normal(), c.configPath->lexically_normal()) << label;
    }
    EXPECT_EQ(line.frontEndArguments, c.frontEnd) << label;
  }
}

// --help and --version end the reading where they stand: a fault after them does not matter.
TEST(ReadCommandLine, HelpAndVersionComeBeforeEverythingElse) {
  struct Case {
    std::vector<std::string> arguments;
    Request request;
  };
  // -h counts as --help, and whichever of the two comes first wins: {"--version", "--help"} gives
  // Version. In the last case --ini swallows "--version" as its path, so the line asks to run.
  const Case cases[] = {
      {{"--help"}, Request::Help},
      {{"-h", "--version"}, Request::Help},
      {{"--version", "--help"}, Request::Version},
      {{"--ini", "a.ini", "--version"}, Request::Version},
      {{"--help", "--ini"}, Request::Help},
      {{"script.drive", "--version", "--ini"}, Request::Version},
      {{"--ini", "--version"}, Request::Run},  // the path after --ini
  };
  for (const Case& c : cases) {
    // No facts are given, since these cases check only the request and that no error is set.
    const CommandLine line = ReadCommandLine(c.arguments, {});
    EXPECT_EQ(line.request, c.request) << ::testing::PrintToString(c.arguments);
    EXPECT_FALSE(line.error) << ::testing::PrintToString(c.arguments);
  }
}

// A Zelvan.ini beside the program wins only when the second positional fact is false. With no user
// folder known, the executable's folder serves, except for the copy with the second fact set,
// which gets an empty path.
TEST(ChooseConfigPath, PortableBesideTheProgramElseTheUsersFolderNeverAnInstalledOnes) {
  const fs::path exe = "/home/u/zelvan/build";
  const fs::path user = "/home/u/.config/zelvan";
  const fs::path installed = "/usr/bin";
  struct Case {
    const char* what;
    ConfigPlaceFacts facts;
    fs::path expected;
  };
  const Case cases[] = {
      {"a fresh build or unpacked copy",
       {.executableFolder = exe, .userConfigFolder = user},
       user / "Zelvan.ini"},
      {"a portable copy with its own settings",
       {.executableFolder = exe, .configBesideExecutable = true, .userConfigFolder = user},
       exe / "Zelvan.ini"},
      {"installed", {installed, true, false, user}, user / "Zelvan.ini"},
      {"installed, with a Zelvan.ini left in its folder",
       {installed, true, true, user},
       user / "Zelvan.ini"},
      {"no user folder known", {.executableFolder = exe}, exe / "Zelvan.ini"},
      {"installed, no user folder known", {installed, true, true, {}}, fs::path()},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseConfigPath(c.facts), c.expected) << c.what;
}

}  // namespace
}  // namespace zelvan::app
