#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "headless/drive.h"
#include "headless/quote.h"
#include "platform/paths.h"
#include "support/environment.h"
#include "support/script.h"
#include "support/temp_dir.h"

namespace zelvan::testing {

struct DriveOutput {
  int status = 0;
  std::string out;
  std::string err;

  bool Has(std::string_view text) const { return out.find(text) != std::string::npos; }
};

// The editor run by zelvan-drive's script runner in a folder of its own: Zelvan.ini, the
// robot's files, and optionally a card host.
class EditorSession {
 public:
  std::filesystem::path ini() const { return dir_ / "Zelvan.ini"; }
  // A name with "/" between folders, as the system writes it ("\" on Windows).
  std::filesystem::path file(std::string_view name) const {
    return (dir_.path() / platform::PathFromUtf8(name)).make_preferred();
  }
  // That path as text (UTF-8), as a script or Zelvan.ini holds it.
  std::string PathText(std::string_view name) const { return platform::Utf8OfPath(file(name)); }

  void WriteIni(std::string_view text) const { WriteText(ini(), text); }
  void WriteBytes(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    WriteText(file(name), std::string(bytes.begin(), bytes.end()));
  }
  std::vector<std::uint8_t> ReadBytes(std::string_view name) const {
    const std::string text = ReadText(file(name));
    return {text.begin(), text.end()};
  }
  // The script line that picks name in the next file dialog, which takes only a file that is
  // there: the file is made (empty, its folders too) unless it exists.
  std::string Choose(std::string_view name) const {
    const std::filesystem::path path = file(name);
    std::filesystem::create_directories(path.parent_path());
    if (!std::filesystem::exists(path)) WriteText(path, "");
    return "file " + PathText(name) + "\n";
  }
  // A configuration that opens the given file at start-up.
  void UseStartupFile(std::string_view name) const {
    WriteIni("[FILE]\nPATH=" + PathText(name) + "\n");
  }

  // Nothing: the run takes the card's address as the program does (the environment, else
  // the configuration).
  void SetCardHost(std::optional<std::string> host) { cardHost_ = std::move(host); }

  // Where the run keeps copies of the robot files it overwrites: a folder of the session's own,
  // never the user's.
  std::filesystem::path backups() const { return state_.path() / kBackupProgramFolder / "backups"; }

  // Points the backups of the next run at the session's own folder; Run does this itself.
  void KeepBackupsInside() const {
    SetEnvironment(kBackupRootVariable, platform::Utf8OfPath(state_.path()));
  }

  DriveOutput Run(const std::string& script) const {
    KeepBackupsInside();
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    headless::DriveSetup setup{.configPath = ini(), .cardHost = cardHost_};
    const int status = headless::Drive(in, out, err, setup);
    return {status, out.str(), err.str()};
  }

 private:
  TempDir dir_;
  TempDir state_;
  std::optional<std::string> cardHost_ = "127.0.0.1:9";  // never a real card
};

}  // namespace zelvan::testing

namespace zelvan::testing {

// The separator between folders in a path's text, as the system writes it.
#ifdef _WIN32
inline constexpr char kSeparator[] = "\\";
#else
inline constexpr char kSeparator[] = "/";
#endif

// Text as zelvan-drive prints it between quotes: a backslash (the separator of Windows paths)
// doubled, a quote escaped.
inline std::string Shown(std::string_view text) {
  const std::string quoted = headless::Quote(text);
  return quoted.substr(1, quoted.size() - 2);
}

// How many times part occurs in text.
inline std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The text of the last `show` line printed for control id, or "" when none.
inline std::string ShownText(const DriveOutput& output, int id) {
  const std::string prefix = Control(id) + "text=\"";
  const auto at = output.out.rfind(prefix);
  if (at == std::string::npos) return {};
  const auto start = at + prefix.size();
  return output.out.substr(start, output.out.find('"', start) - start);
}

// The last `show` line printed for control id, or "" when none.
inline std::string ShownLine(const DriveOutput& output, int id) {
  const auto at = output.out.rfind(Control(id));
  if (at == std::string::npos) return {};
  return output.out.substr(at, output.out.find('\n', at) - at);
}

inline std::string ShowAllServoBoxes() {
  std::string script;
  for (int servo = main_window::kFirstServo; servo <= main_window::kLastServo; ++servo) {
    script += Show(main_window::ServoBox(servo));
  }
  return script;
}

}  // namespace zelvan::testing
