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
  const fs::path here = fs::current_path();
  struct Case {
    std::vector<std::string> arguments;
    std::optional<fs::path> configPath;  // nothing: the command line is refused
    std::vector<std::string> frontEnd;
  };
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
      {{"--help", "--ini"}, std::nullopt, {"--help"}},
      {{"--ini", "a.ini", "x", "--ini", "b.ini", "y"}, std::nullopt, {"x"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.arguments, exeFolder);
    const std::string label = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.error.has_value(), !c.configPath.has_value()) << label;
    if (c.configPath) {
      EXPECT_EQ(line.configPath.lexically_normal(), c.configPath->lexically_normal()) << label;
    }
    EXPECT_EQ(line.frontEndArguments, c.frontEnd) << label;
  }
}

}  // namespace
}  // namespace zelvan::app
