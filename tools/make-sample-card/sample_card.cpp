/*
 * Parses make-sample-card's options and turns them into the files of a synthetic card root, each
 * built by the project's test generators. ParseOptions yields either Options or an error, and no
 * options with an empty error means help. SampleCardFiles maps Options to card-relative UTF-8
 * paths with "/" separators plus their bytes, which main joins to the root. The edition picks
 * which main program carries it, and STARTUP.XML's closing jump line names the main5-named
 * program.
 */
#include "sample_card.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/chara_record.h"
#include "support/main_program.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"

namespace zelvan::samplecard {

namespace {

constexpr std::string_view kStandardProgram =
    "main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";
constexpr std::string_view kAddOnProgram = "mainP.KPX";
constexpr std::string_view kCompanionProgram = "ソラン/base/ソランmain0716.KPX";
// Editions the main5-named program may take; 5 is absent because it is given to mainP.KPX instead.
constexpr std::array kStandardEditions = {0, 1, 2, 6, 7};

bool IsStandardEdition(int edition) {
  return std::find(kStandardEditions.begin(), kStandardEditions.end(), edition) !=
         kStandardEditions.end();
}

// Servo values a little off their standards, as a robot that has been calibrated holds them.
std::map<int, int> CalibratedServos(int offset) {
  std::map<int, int> servos;
  // Servo ids run from 2 to 21, and the offset cycles as -1, 0, +1 times offset; with offset 30,
  // ids 2, 3 and 4 get their standard values -30, +0 and +30.
  for (int i = 0; i < 20; ++i) {
    servos[i + 2] = testing::kStandardValues[i] + ((i % 3) - 1) * offset;
  }
  return servos;
}

// The jump element names the program the robot starts, as the card root's relative path in
// CP932 with "\" between folders.
std::string JumpTo(std::string_view cardPath) {
  // When the name cannot be converted, its UTF-8 bytes are used unchanged.
  std::string name = platform::Utf8ToCp932(cardPath).value_or(std::string(cardPath));
  // Only the converted bytes are searched for "/", which never occurs inside a CP932 pair.
  std::replace(name.begin(), name.end(), '/', '\\');
  return testing::JumpLine(name);
}

// The main programs, one per place the editor looks: the main5-named one in the root, mainP.KPX
// beside it, and the companion program in its own folder.
void AddMainPrograms(std::vector<CardFile>& files, int standardEdition, int addOnEdition) {
  files.push_back(
      {std::string(kStandardProgram), testing::MakeMainProgram({.edition = standardEdition})});
  files.push_back(
      {std::string(kAddOnProgram), testing::MakeMainProgram({.edition = addOnEdition})});
  files.push_back({std::string(kCompanionProgram), testing::MakeMainProgram({.edition = 3})});
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
  Options options;
  bool haveRoot = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An empty ParsedOptions, with no options and no error, is what main reads as a help request.
    if (arg == "--help" || arg == "-h") return {};
    if (arg == "--layout" || arg == "--edition") {
      if (i + 1 >= argc) return {std::nullopt, arg + " needs a value"};
      const std::string value = argv[++i];
      if (arg == "--layout") {
        if (value != "A" && value != "B") return {std::nullopt, "--layout is A or B"};
        options.layoutB = value == "B";
      } else {
        // Anything other than one digit from 0 to 7 fails here; digits 3 and 4 pass this check and
        // are refused by the next one.
        if (value.size() != 1 || value[0] < '0' || value[0] > '7') {
          return {std::nullopt, "--edition is 0, 1, 2, 5, 6 or 7"};
        }
        options.edition = value[0] - '0';
        if (options.edition != 5 && !IsStandardEdition(options.edition)) {
          return {std::nullopt, "--edition is 0, 1, 2, 5, 6 or 7"};
        }
      }
    } else if (!arg.starts_with("-") && !haveRoot) {
      options.root = zelvan::platform::PathFromUtf8(arg);
      haveRoot = true;
    } else {
      return {std::nullopt, "unknown argument " + arg};
    }
  }
  if (!haveRoot) return {std::nullopt, "the card folder is missing"};
  return {options, {}};
}

std::string UsageText() {
  return "usage: make-sample-card DIR [--layout A|B] [--edition N]\n"
         "\n"
         "Writes a complete synthetic card root into DIR: every file the editor reads, made by\n"
         "the project's own test generators (no file from a real robot).\n"
         "\n"
         "  --layout A|B   the STARTUP.XML layout (default A)\n"
         "  --edition N    the main5-named program's edition: 0, 1, 2, 6 or 7 (default 1);\n"
         "                 5 makes mainP.KPX edition 5 instead of 4\n"
         "\n"
         "Try it on the folder road (読込み, choose DIR/STARTUP.XML) or on the card road:\n"
         "  fake-card --root DIR & ZELVAN_CARD_HOST=127.0.0.1:PORT zelvan\n";
}

std::vector<CardFile> SampleCardFiles(const Options& options) {
  // Edition 5 is not standard, so the main5-named program falls back to edition 1.
  const int standardEdition = IsStandardEdition(options.edition) ? options.edition : 1;
  // For example, --edition 5 gives main5 edition 1 and mainP.KPX edition 5, while --edition 7
  // gives 7 and 4.
  const int addOnEdition = options.edition == 5 ? 5 : 4;

  testing::StartupXml startup;
  if (options.layoutB) startup.length = testing::kLayoutBLength;
  startup.ending = JumpTo(kStandardProgram);

  // The servo logs lie in ADDON, and main creates that folder before writing them.
  std::vector<CardFile> files = {
      {"STARTUP.XML", testing::MakeStartupXml(startup)},
      {"性格.LOG", testing::MakeCharacterRecord({.decided = true, .character = 1})},
      {"flag.log", testing::MakeFlagRecord(true)},
      {"ADDON/サーボ01.LOG", testing::MakeServoLog({.servoById = CalibratedServos(30)})},
      {"ADDON/CAPTURE.LOG",
       testing::MakeServoLog({.header = 2, .servoById = CalibratedServos(60)})},
  };
  // The main programs come last, and the companion program's subfolders are created by main like
  // any other parent folder.
  AddMainPrograms(files, standardEdition, addOnEdition);
  return files;
}

}  // namespace zelvan::samplecard
