// The editor's own local writes, each made by the operation behind its button: the child runs
// the editor headless on a script that never ends, so it keeps writing until it is killed.

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "formats/remote/remote_records.h"
#include "headless/drive.h"
#include "platform/files.h"
#include "scenario.h"
#include "support/main_program.h"
#include "support/startup_xml.h"

namespace killwrites {

namespace fs = std::filesystem;

namespace {

// A script that repeats its lines, `rounds` times or, with no count, for ever.
class RepeatingScript : public std::streambuf {
 public:
  RepeatingScript(std::string lines, std::optional<int> rounds)
      : lines_(std::move(lines)), rounds_(rounds) {}

 protected:
  int_type underflow() override {
    if (rounds_ && done_ >= *rounds_) return traits_type::eof();
    ++done_;
    setg(lines_.data(), lines_.data(), lines_.data() + lines_.size());
    return traits_type::to_int_type(lines_.front());
  }

 private:
  std::string lines_;
  std::optional<int> rounds_;
  int done_ = 0;
};

class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void RunEditor(const fs::path& ini, const std::string& script, std::optional<int> rounds) {
  RepeatingScript lines(script, rounds);
  std::istream in(&lines);
  Discard nowhere;
  std::ostream out(&nowhere);
  std::ostream err(&nowhere);
  // The card is never asked, and if it were, nothing listens on the discard port.
  (void)zelvan::headless::Drive(in, out, err, {.configPath = ini, .cardHost = "127.0.0.1:9"});
}

Bytes Of(std::string_view text) { return {text.begin(), text.end()}; }

void Put(const fs::path& file, const Bytes& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A scenario from its files' starting contents, the contents its writes may leave (by file
// written), and the script lines of one round of writes.
Scenario EditorScenario(std::string name, const fs::path& folder, const std::string& ini,
                        std::map<fs::path, Bytes> start,
                        std::map<fs::path, std::vector<Bytes>> written, std::string script) {
  const fs::path iniPath = folder / "Zelvan.ini";
  auto allowed = std::make_shared<std::map<fs::path, std::vector<Bytes>>>();
  for (const auto& [file, bytes] : start) (*allowed)[file].push_back(bytes);
  for (auto& [file, contents] : written) {
    auto& list = (*allowed)[file];
    list.insert(list.end(), contents.begin(), contents.end());
  }
  Scenario scenario;
  scenario.name = std::move(name);
  scenario.folder = folder;
  // The files written; the others only stand where the editor reads them.
  for (const auto& [file, contents] : written) scenario.files.push_back(file);
  scenario.prepare = [folder, iniPath, ini, start] {
    fs::create_directories(folder);
    if (!start.contains(iniPath)) Put(iniPath, Of(ini));
    for (const auto& [file, bytes] : start) Put(file, bytes);
  };
  scenario.writeForever = [iniPath, script] {
    RunEditor(iniPath, script, std::nullopt);
    ::_exit(3);  // the editor stopped although its script never ends
  };
  scenario.writeRounds = [iniPath, script](int rounds) { RunEditor(iniPath, script, rounds); };
  scenario.whole = [allowed](const fs::path& file, const Bytes& content) {
    const auto& list = allowed->at(file);
    return std::find(list.begin(), list.end(), content) != list.end();
  };
  scenario.writeOnceMore = [allowed, files = scenario.files] {
    for (const fs::path& file : files) {
      const auto& list = allowed->at(file);
      const auto held = zelvan::platform::ReadWholeFile(file, 1 << 20);
      const auto other = std::find_if(list.begin(), list.end(),
                                      [&](const Bytes& content) { return content != held.bytes; });
      if (other == list.end() || !zelvan::platform::WriteWholeFile(file, *other).ok()) {
        return false;
      }
    }
    return true;
  };
  return scenario;
}

Bytes StartupWith(int origin2) {
  zelvan::testing::StartupXml recipe;
  recipe.values[0][0] = origin2;
  return zelvan::testing::MakeStartupXml(recipe);
}

Scenario StartupScenario(const fs::path& root) {
  const fs::path folder = root / "editor-startup";
  const fs::path startup = folder / "card" / "STARTUP.XML";
  return EditorScenario("STARTUP.XML (write button)", folder,
                        "[FILE]\nPATH=" + startup.string() + "\n",
                        {{startup, zelvan::testing::MakeStartupXml()}},
                        {{startup, {StartupWith(40), StartupWith(41)}}},
                        "type 1004 40\nclick 5\ntype 1004 41\nclick 5\n");
}

Scenario CharaScenario(const fs::path& root) {
  const fs::path folder = root / "editor-chara";
  const fs::path chara = folder / "card" / "性格.LOG";
  const Bytes normal{1, 1, 0, 0, 0, 0, 0, 0};
  const Bytes carefree{1, 2, 0, 0, 0, 0, 0, 0};
  const Bytes mischievous{1, 0, 0, 0, 0, 0, 0, 0};
  // The dialog reads the record as it opens and closes after each write.
  return EditorScenario("character record (dialog's write)", folder,
                        "[FILE]\nCHARA=" + chara.string() + "\n", {{chara, normal}},
                        {{chara, {carefree, mischievous}}},
                        "click 7\nclick 1005\nclick 5\nclick 7\nclick 1003\nclick 5\n");
}

Scenario ProgramScenario(const fs::path& root) {
  const fs::path folder = root / "editor-program";
  const fs::path program = folder / "card" / "main.KPX";
  // The options window loads the program as it opens and closes after each write.
  return EditorScenario("main program (options window's write)", folder,
                        "[FILE]\nTORUQUE=" + program.string() + "\nVERSION=1\n",
                        {{program, zelvan::testing::MakeMainProgram()}},
                        {{program, {zelvan::testing::MakeMainProgram({.torque = '0'})}}},
                        "click 8\nclick 1046\nclick 5\nclick 8\nclick 1045\nclick 5\n");
}

Scenario RemoteScenario(const fs::path& root) {
  const fs::path folder = root / "editor-remote";
  const fs::path card = folder / "card";
  const fs::path remoteLog = card / "ADDON" / "REMOTE.LOG";
  const fs::path servoLog = card / "ADDON" / "SERVO.LOG";
  // Connect (REMOTE.LOG), two sends with changed values (SERVO.LOG, speed 10 and the next
  // colour each time), and off again (SERVO.LOG cleared).
  std::vector<Bytes> commands{Bytes(128, 0)};
  for (const int servo2 : {40, 41}) {
    for (std::uint32_t count = 0; count < zelvan::RemoteColourTable.size(); ++count) {
      zelvan::ServoCommand command{.speed = 10, .colour = zelvan::RemoteColourFor(count)};
      for (std::size_t row = 0; row < command.servos.size(); ++row) {
        command.servos[row] = zelvan::testing::kStandardValues[row] + 10;
      }
      command.servos[0] = servo2;
      const auto record = zelvan::EncodeServoCommand(command);
      commands.emplace_back(record.begin(), record.end());
    }
  }
  const auto connect = zelvan::kRemoteConnectRecord;
  return EditorScenario(
      "REMOTE.LOG and SERVO.LOG (remote connection)", folder,
      "[FILE]\nPATH=" + (card / "STARTUP.XML").string() +
          "\n[REMOTE]\nFOLDER_DIRECTORY=" + card.string() + "/\n",
      {{card / "STARTUP.XML", zelvan::testing::MakeStartupXml()},
       {remoteLog, Bytes(16, 0x11)},
       {servoLog, Bytes(128, 0x22)}},
      {{remoteLog, {Bytes(connect.begin(), connect.end())}}, {servoLog, commands}},
      "click 1047\ntype 1004 40\nclick 10\ntype 1004 41\nclick 10\nclick 1047\n");
}

Scenario IniScenario(const fs::path& root) {
  const fs::path folder = root / "editor-ini";
  const fs::path ini = folder / "Zelvan.ini";
  // A settings file of some size with a user's own comments and keys, all of which stay.
  std::string head = "; Zelvan settings\r\n[FILE]\r\nPATH=\r\nVERSION=3\r\n";
  for (int i = 0; i < 200; ++i) head += "; note " + std::to_string(i) + " kept as written\r\n";
  head += "[RANGE]\r\nCHECK_RANGE=1\r\n[REMOTE]\r\nSERVO_SPEED=10\r\n";
  const std::string tail = "\r\nFOLDER_DIRECTORY=\r\n[OWN]\r\nKEY=value\r\n";
  return EditorScenario("Zelvan.ini (FlashAir check box)", folder, "",
                        {{ini, Of(head + "FLASH_AIR=0" + tail)}},
                        {{ini, {Of(head + "FLASH_AIR=1" + tail)}}}, "click 1048\n");
}

}  // namespace

std::vector<Scenario> EditorScenarios(const fs::path& root) {
  return {StartupScenario(root), ProgramScenario(root), CharaScenario(root), RemoteScenario(root),
          IniScenario(root)};
}

}  // namespace killwrites
