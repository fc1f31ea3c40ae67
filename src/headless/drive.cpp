/*
 * Runs the settings editor without windows, driven by a text script. ScriptRunner hands the host a
 * callback that reads and carries out one script line per call. Each line either acts on the
 * topmost dialog or queues an answer, file or colour in the host. Drive builds the app's services
 * from the runner's host, a clock, an HTTP client and a card address source, then turns the end of
 * the script or a ScriptError into an exit status. DriveMain reads the command line and picks
 * standard input or a script file.
 */
#include "headless/drive.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/zelvan_app.h"
#include "document/card_address_setting.h"
#include "headless/doc_line.h"
#include "headless/headless_host.h"
#include "headless/output_line.h"
#include "headless/script_line.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "version/zelvan_version.h"

namespace zelvan::headless {

namespace {

// Reads the script line by line and carries each command out on the editor.
class ScriptRunner {
 public:
  ScriptRunner(std::istream& script, std::ostream& out) : script_(script), out_(out) {}

  // SetApp must come before app.Run. Until then, Doc lines are ignored and the host's settle step
  // has no app to finish work on.
  void SetApp(CZelvanApp* app) {
    app_ = app;
    host_.SetSettle([app] { app->FinishBackgroundWork(); });
  }
  HeadlessHost& Host() { return host_; }

  void RunNextLine() {
    // What was posted while the last line ran runs before the next one.
    host_.RunPostedTasks();
    std::string line;
    // Lines that IsCommandLine rejects are skipped. A trailing CR is dropped first, so CR LF
    // scripts read like LF ones.
    do {
      // Running out of script throws ScriptEnded, which unwinds out of app.Run to Drive instead of
      // yielding an empty command.
      if (!std::getline(script_, line)) throw ScriptEnded{};
      if (!line.empty() && line.back() == '\r') line.pop_back();
    } while (!IsCommandLine(line));
    const auto command = ParseScriptLine(line);
    if (!command) throw ScriptError("not a command: " + line);
    // An action with no effect is reported as an "ignored" line rather than an error, so the
    // script goes on.
    if (!Execute(*command)) PrintLine(out_, "ignored " + line);
  }

 private:
  // False when the user's action has no effect (a disabled, hidden or absent control).
  bool Execute(const ScriptLine& command) {
    // Every control action goes to the topmost dialog; with none open, each counts as ignored.
    HeadlessDialog* top = host_.Top();
    switch (command.verb) {
      case Verb::Click:
        return top && top->Click(command.id);
      case Verb::Type:
        return top && top->Type(command.id, command.text);
      case Verb::Enter:
        return top && top->PressEnter(command.id);
      case Verb::Spin:
        return top && PressSpin(*top, command.id, command.count);
      case Verb::Select:
        return top && top->Select(command.id, command.count);
      case Verb::Pick:
        return top && top->Pick(command.id, command.count);
      case Verb::Close:
        return top && top->Close();
      case Verb::Menu:
        // The menu belongs to the main window; a dialog over it has none to offer.
        return top && top->ChooseMenuItem(command.id);
      case Verb::Answer:
        // Answer, File and Colour only queue a value in the host and always succeed. Drive fails
        // the run when queued answers are left unused.
        host_.QueueAnswer(command.answer);
        return true;
      case Verb::File:
        // A relative path is made absolute against the current directory at the moment this line
        // runs.
        host_.QueueFile(command.cancel ? std::nullopt : std::optional(AbsolutePath(command.text)));
        return true;
      case Verb::Colour:
        host_.QueueColour(command.cancel ? std::nullopt : command.colour);
        return true;
      case Verb::Show: {
        // An empty description, as for an unknown id, counts as ignored.
        const std::string line = top ? top->Describe(command.id) : std::string{};
        if (line.empty()) return false;
        PrintLine(out_, line);
        return true;
      }
      case Verb::Wait:
        host_.Wait(std::chrono::milliseconds(command.count));
        return true;
      case Verb::Doc:
        // Ignored when there is no app yet or it has no document open.
        if (!app_ || !app_->Document()) return false;
        PrintLine(out_, DocLine(*app_->Document()));
        return true;
    }
    // Reached only for a Verb value outside the listed cases.
    return false;
  }

  static bool PressSpin(HeadlessDialog& dialog, int id, int count) {
    // Each press moves by one in the count's direction; for example, -3 presses with delta -1
    // three times. It stops at the first refused press. A count of 0 presses nothing and succeeds.
    const int delta = count > 0 ? 1 : -1;
    for (int press = 0; press < std::abs(count); ++press) {
      if (!dialog.PressSpin(id, delta)) return false;
    }
    return true;
  }

  static std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    // On failure the path is passed on exactly as written.
    const auto absolute = std::filesystem::absolute(platform::PathFromUtf8(path), error);
    return error ? path : platform::Utf8OfPath(absolute);
  }

  std::istream& script_;
  std::ostream& out_;
  // This is declared after out_ because its initialiser uses out_, and members are initialised in
  // declaration order.
  HeadlessHost host_{out_, [this] { RunNextLine(); }};
  CZelvanApp* app_ = nullptr;
};

}  // namespace

int Drive(std::istream& script, std::ostream& out, std::ostream& err, const DriveSetup& setup) {
  // Both fallbacks are declared before app, so they are destroyed after it while the services may
  // still refer to them.
  platform::SystemClock systemClock;
  platform::SystemHttpClient systemHttp;
  ScriptRunner runner(script, out);
  AppServices services{
      .host = runner.Host(),
      .clock = setup.clock ? *setup.clock : systemClock,
      .http = setup.http ? *setup.http : systemHttp,
      .cardHost = CardAddressSource(setup.configPath,
                                    setup.cardHost.value_or(platform::CardHostFromEnvironment())),
      .autoSendWatch = [&out](bool sent) {
        // The outcome of each automatic send is printed as it happens, among the script's other
        // output lines.
        PrintLine(out, sent ? "send auto ok" : "send auto failed");
      }};
  CZelvanApp app(services, setup.configPath);
  runner.SetApp(&app);
  try {
    // The inner try lets a script that ends with windows still open reach the check for unused
    // answers below.
    try {
      app.Run();
      // Printed only when Run returns by itself, not when the script ran out.
      PrintLine(out, "exit");
    } catch (const ScriptEnded&) {
      // The script is over with windows still open: stop without the close procedure.
    }
    // Leftover answers make the run a script error even after a normal exit.
    if (runner.Host().HasUnusedAnswers()) {
      throw ScriptError("the script ended with queued answers that were never used");
    }
  } catch (const ScriptError& error) {
    // A ScriptError thrown anywhere, including inside app.Run from a script line, ends the run
    // with status kDriveScriptError.
    PrintLine(err, std::string("error: ") + error.what());
    return kDriveScriptError;
  }
  return kDriveOk;
}

int DriveMain(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string usage =
      "usage: zelvan-drive [--ini PATH] [SCRIPT]\n"
      "Runs the settings editor headless: reads a script (from SCRIPT, or standard input when\n"
      "it is missing or \"-\") and prints what the windows show.\n"
      "\n"
      "  --ini PATH   keep the settings in PATH\n"
      "  --help       show this text and exit\n"
      "  --version    show the version and exit\n";
  // argv[0], the program name, is skipped; with argc 0 the list is empty.
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  const app::CommandLine line = app::ReadCommandLine(arguments, app::ConfigPlaceFactsOfThisRun());
  switch (line.request) {
    case app::Request::Help:
      out << usage;
      return kDriveOk;
    case app::Request::Version:
      out << "zelvan-drive " << kVersion << '\n';
      return kDriveOk;
    case app::Request::Run:
      break;
  }
  std::optional<std::filesystem::path> scriptPath;
  // Anything the command line reader leaves over must be the script path. A lone "-" counts as a
  // path, and any other word starting with "-" is an unknown option.
  for (const std::string& argument : line.frontEndArguments) {
    if (argument.starts_with("-") && argument != "-") {
      err << "zelvan-drive: unknown option " << argument << '\n' << usage;
      return kDriveBadArguments;
    }
    // A second path is refused; for example, "a.txt b.txt" prints the usage and returns
    // kDriveBadArguments.
    if (scriptPath) {
      err << usage;
      return kDriveBadArguments;
    }
    scriptPath = platform::PathFromUtf8(argument);
  }
  // This is checked after the loop, so an unknown option gets its own message first.
  if (line.error) {
    err << usage;
    return kDriveBadArguments;
  }

  const DriveSetup setup{.configPath = line.configPath};
  // No path, or "-", reads the script from in.
  if (!scriptPath || *scriptPath == "-") return Drive(in, out, err, setup);
  // The file is opened in binary mode, so CR LF ends reach RunNextLine as they are and are trimmed
  // there.
  std::ifstream script(*scriptPath, std::ios::binary);
  if (!script) {
    err << "zelvan-drive: cannot read " << platform::Utf8OfPath(*scriptPath) << '\n';
    return kDriveBadArguments;
  }
  return Drive(script, out, err, setup);
}

}  // namespace zelvan::headless
