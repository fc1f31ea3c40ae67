// Every way the card can fail, against every operation that talks to it: one cell per pair.
// Each cell runs the editor (zelvan-drive's script runner) against two fake cards on
// 127.0.0.1: a healthy one, and one that misbehaves. Exchanges go to the healthy card until the
// operation under test begins; from its first exchange on, the card "goes bad" and every
// exchange goes to the misbehaving one. Each cell then checks the messages shown, what the
// window holds, what the misbehaving card holds and that the stored settings path survived.
// Short time-outs keep the hanging and dripping cells to a few seconds each.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "card/fake_card_process.h"
#include "headless/drive.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "support/editor_session.h"
#include "support/environment.h"
#include "support/main_program.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"
#include "support/temp_dir.h"

namespace zelvan {
namespace {

using card::testing::FakeCardProcess;
using namespace testing::drive;
using testing::DriveOutput;
using testing::ShownLine;
using testing::ShownText;

// What a misbehaviour does to the exchange an operation starts with.
enum class Effect {
  Works,      // the card does its part
  Broken,     // the line fails (refused, silent, cut, too slow): kCardFailed
  Missing,    // the card answers, but not with the file (a non-2xx status)
  Refused,    // the parameter request is answered with something else than "SUCCESS"
  PostFails,  // the parameters went through, the POST did not: kCardFailed always
  // The card stored the upload, but reading it back failed: kCardFailed, and a failed write.
  ReadBackFails,
};

struct Misbehaviour {
  const char* name;
  const char* mode;  // fake-card's --misbehave
  Effect onDownload;
  Effect onUpload;
};

// An upload that is read back meets the card's downloads too: where they break, the read-back
// fails although the file went out.
// drip: one byte every 500 ms keeps the line from stalling (1 s), yet even the smallest file
// downloaded here (8 bytes) takes longer than the 3-second deadline.
constexpr Misbehaviour kMisbehaviours[] = {
    {"refuse", "refuse", Effect::Broken, Effect::Broken},
    {"hang", "hang", Effect::Broken, Effect::Broken},
    {"hang_post", "hang-post", Effect::Works, Effect::PostFails},
    {"drop_body", "drop-body", Effect::Broken, Effect::Works},
    {"drop_post", "drop-post", Effect::Works, Effect::PostFails},
    {"reply_ERROR", "reply=ERROR", Effect::Works, Effect::Refused},
    {"reply_SUCCES", "reply=SUCCES", Effect::Works, Effect::Refused},
    {"get_404", "get-status=404", Effect::Missing, Effect::Works},
    {"get_500", "get-status=500", Effect::Missing, Effect::Works},
    {"post_500", "post-status=500", Effect::Works, Effect::PostFails},
    {"post_307", "post-status=307", Effect::Works, Effect::PostFails},
    {"drip", "drip=500", Effect::Broken, Effect::Works},
};

const platform::HttpTimeouts kShortTimeouts{std::chrono::milliseconds(1000),
                                            std::chrono::seconds(1), std::chrono::seconds(3)};

// The exchange an operation begins with: the occurrence'th GET whose URL holds fragment.
struct Trigger {
  std::string_view fragment;
  int occurrence = 1;
};

constexpr std::string_view kStartupGet = "/STARTUP.XML";
constexpr std::string_view kCharaGet = "/%E6%80%A7%E6%A0%BC%2E%4C%4F%47";  // 性格.LOG
constexpr std::string_view kProgramGet = "/%6D%61%69%6E%35";               // main5...
constexpr std::string_view kServoLogGet = "/ADDON/%E3%82%B5";              // サーボ01.LOG
constexpr std::string_view kCaptureGet = "/ADDON/CAPTURE.LOG";
constexpr std::string_view kParameterGet = "/upload.cgi?";

// Sends each exchange to the healthy card until the trigger, and every one from it on to the
// misbehaving card, through the system's own HTTP client with short time-outs.
class CardGoesBad final : public platform::HttpClient {
 public:
  CardGoesBad(std::string healthy, std::string bad, Trigger trigger)
      : healthy_("http://" + std::move(healthy) + "/"),
        bad_("http://" + std::move(bad) + "/"),
        trigger_(trigger),
        http_(kShortTimeouts) {}

  platform::HttpResult Get(std::string_view url, const platform::HttpSink& sink,
                           const platform::HttpWatch& watch) override {
    if (!bad() && url.find(trigger_.fragment) != std::string_view::npos &&
        ++seen_ == trigger_.occurrence) {
      switched_ = true;
    }
    return http_.Get(Route("GET", url), sink, watch);
  }
  platform::HttpResult Post(std::string_view url, std::string_view headerLine,
                            std::span<const std::uint8_t> body, const platform::HttpSink& sink,
                            const platform::HttpWatch& watch) override {
    return http_.Post(Route("POST", url), headerLine, body, sink, watch);
  }

  bool bad() const { return switched_; }
  const std::string& log() const { return log_; }

 private:
  std::string Route(std::string_view method, std::string_view url) {
    std::string routed(url);
    if (switched_ && routed.starts_with(healthy_)) routed.replace(0, healthy_.size(), bad_);
    log_ += std::string(method) + (switched_ ? " bad " : " healthy ") + routed + "\n";
    return routed;
  }

  std::string healthy_;
  std::string bad_;
  Trigger trigger_;
  platform::SystemHttpClient http_;
  int seen_ = 0;
  bool switched_ = false;
  std::string log_;
};

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The files both cards hold. The misbehaving card's own copies differ from the healthy ones,
// so the window shows which card a value came from.
struct CardFiles {
  std::vector<std::uint8_t> startup;
  bool hasChara = true;  // without 性格.LOG the dialog reads the flag record
  std::string chara;
  std::string flag;
  std::vector<std::uint8_t> program;
  std::vector<std::uint8_t> servoLog;
  std::vector<std::uint8_t> capture;
};

CardFiles HealthyFiles() {
  return {.startup = testing::MakeStartupXml(),
          .chara = std::string("\x01\x01\0\0\0\0\0\0", 8),  // normal
          .flag = std::string(1, '\0'),                     // not initialised
          .program = testing::MakeMainProgram({.torque = '1'}),
          .servoLog = testing::MakeServoLog({.servoById = {{3, -77}}}),
          .capture = testing::MakeServoLog({.servoById = {{3, -66}}})};
}

CardFiles BadCardsOwnFiles() {
  testing::StartupXml startup;
  startup.values[0][0] = 111;
  startup.values[1][0] = -900;
  return {.startup = testing::MakeStartupXml(startup),
          .chara = std::string("\x01\x02\0\0\0\0\0\0", 8),  // carefree
          .flag = std::string(1, '\x01'),                   // initialised
          .program = testing::MakeMainProgram({.torque = '0'}),
          .servoLog = testing::MakeServoLog({.servoById = {{3, -88}}}),
          .capture = testing::MakeServoLog({.servoById = {{3, -99}}})};
}

void PutFiles(const FakeCardProcess& card, const CardFiles& files) {
  card.PutFile("STARTUP.XML", Text(files.startup));
  if (files.hasChara) card.PutFile("性格.LOG", files.chara);
  card.PutFile("flag.log", files.flag);
  card.PutFile("main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX", Text(files.program));
  card.PutFile("ADDON/サーボ01.LOG", Text(files.servoLog));
  card.PutFile("ADDON/CAPTURE.LOG", Text(files.capture));
}

// What one cell ran and what it left.
struct Cell {
  Effect effect;
  DriveOutput run;
  const FakeCardProcess& bad;
  std::vector<int> messages;  // the numbers of the messages shown, in order
};

std::vector<int> MessageNumbers(const std::string& out) {
  std::vector<int> numbers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("message ")) numbers.push_back(std::stoi(line.substr(8)));
  }
  return numbers;
}

bool Checked(const DriveOutput& run, int id) {
  return ShownLine(run, id).find(" checked=1 ") != std::string::npos;
}
bool Enabled(const DriveOutput& run, int id) {
  return ShownLine(run, id).find(" enabled=1 ") != std::string::npos;
}

// Per outcome, the messages an operation shows: nothing means the outcome cannot occur.
struct Messages {
  std::vector<int> works;
  std::vector<int> broken;
  std::vector<int> missing;
  std::vector<int> refused;
  std::vector<int> postFails;
  std::vector<int> readBackFails;

  const std::vector<int>& Of(Effect effect) const {
    switch (effect) {
      case Effect::Works:
        return works;
      case Effect::Broken:
        return broken;
      case Effect::Missing:
        return missing;
      case Effect::Refused:
        return refused;
      case Effect::PostFails:
        return postFails;
      case Effect::ReadBackFails:
        return readBackFails;
    }
    return works;
  }
};

struct Operation {
  const char* name;
  bool upload;    // the operation starts with an upload; otherwise with a download
  bool readBack;  // the upload is of a settings file, and read back once the card took it
  Trigger trigger;
  std::string script;
  Messages messages;
  std::function<void(const Cell&)> check;
  bool flagOnly = false;  // the cards hold the flag record and no character record
  // The file is so small (one byte) that even the slow drip delivers it before the deadline.
  bool dripDelivers = false;
};

constexpr int kCardFailed = message::kCardFailed;

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"StartupReadAtOpening",
       false,
       false,
       {kStartupGet, 1},
       Show(main_window::ServoBox(2)) + Show(main_window::kWriteStartup),
       {.works = {}, .broken = {kCardFailed}, .missing = {}},
       [](const Cell& cell) {
         // A file the card does not have is passed over silently at opening.
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(ShownText(cell.run, main_window::ServoBox(2)), works ? "111" : "");
         EXPECT_EQ(Enabled(cell.run, main_window::kWriteStartup), works);
       }},
      {"StartupReadAsked",
       false,
       false,
       {kStartupGet, 2},
       Click(main_window::kReadStartup) + Show(main_window::ServoBox(2)) +
           Show(main_window::kWriteStartup),
       {.works = {}, .broken = {kCardFailed}, .missing = {message::kStartupReadFailed}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(ShownText(cell.run, main_window::ServoBox(2)), works ? "111" : "");
         EXPECT_EQ(Enabled(cell.run, main_window::kWriteStartup), works);
       }},
      // The value set's switch reads the file again.
      {"StartupReread",
       false,
       false,
       {kStartupGet, 2},
       Click(main_window::kValueSetLower) + Show(main_window::ServoBox(2)) +
           Show(main_window::kWriteStartup),
       {.works = {}, .broken = {kCardFailed}, .missing = {message::kStartupReadFailed}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(ShownText(cell.run, main_window::ServoBox(2)), works ? "-900" : "");
         EXPECT_EQ(Enabled(cell.run, main_window::kWriteStartup), works);
       }},
      {"StartupWrite",
       true,
       true,
       {kParameterGet, 1},
       Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) +
           Show(main_window::ServoBox(2)) + "doc\n",
       {.works = {message::kStartupWritten},
        .broken = {kCardFailed, message::kStartupWriteFailed},
        .refused = {message::kStartupWriteFailed},
        .postFails = {kCardFailed, message::kStartupWriteFailed},
        .readBackFails = {kCardFailed, message::kStartupWriteFailed}},
       [](const Cell& cell) {
         // The value typed stays in the window, and unsaved, until a write succeeds.
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(ShownText(cell.run, main_window::ServoBox(2)), "40");
         EXPECT_TRUE(cell.run.Has(works ? "doc modified=0 " : "doc modified=1 "));
         const bool stored = works || cell.effect == Effect::ReadBackFails;
         auto expected = stored ? HealthyFiles().startup : BadCardsOwnFiles().startup;
         if (stored) {
           const std::string field = testing::HexField(40);
           std::copy(field.begin(), field.end(), expected.begin() + 1227);
         }
         EXPECT_EQ(cell.bad.StoredFile("STARTUP.XML"), Text(expected));
       }},
      {"CharaReadAtOpening",
       false,
       false,
       {kCharaGet, 1},
       Click(main_window::kCharaSettings) + Show(chara::kNormal) + Show(chara::kCarefree) +
           Show(chara::kWrite),
       {.works = {}, .broken = {kCardFailed}, .missing = {}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_TRUE(cell.run.Has(Opened(dialog::kChara)));
         EXPECT_EQ(Checked(cell.run, chara::kCarefree), works);
         EXPECT_FALSE(Checked(cell.run, chara::kNormal));
         EXPECT_EQ(Enabled(cell.run, chara::kWrite), works);
       }},
      // Without a character record the dialog reads the flag record.
      {"CharaFlagReadAtOpening",
       false,
       false,
       {"/flag.log", 1},
       Click(main_window::kCharaSettings) + Show(chara::kNotInitialised) +
           Show(chara::kInitialised) + Show(chara::kWrite),
       {.works = {}, .broken = {kCardFailed}, .missing = {}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(Checked(cell.run, chara::kInitialised), works);
         EXPECT_FALSE(Checked(cell.run, chara::kNotInitialised));
         EXPECT_EQ(Enabled(cell.run, chara::kWrite), works);
       },
       true,
       true},
      {"CharaReadAsked",
       false,
       false,
       {kCharaGet, 2},
       Click(main_window::kCharaSettings) + Click(chara::kRead) + Show(chara::kNormal) +
           Show(chara::kCarefree) + Show(chara::kWrite),
       {.works = {}, .broken = {kCardFailed}, .missing = {message::kCharaReadFailed}},
       [](const Cell& cell) {
         // A failed read leaves what the opening showed, but nothing to write.
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(Checked(cell.run, chara::kCarefree), works);
         EXPECT_EQ(Checked(cell.run, chara::kNormal), !works);
         EXPECT_EQ(Enabled(cell.run, chara::kWrite), works);
       }},
      {"CharaWrite",
       true,
       true,
       {kParameterGet, 1},
       Click(main_window::kCharaSettings) + Click(chara::kCarefree) + Click(chara::kWrite),
       {.works = {message::kCharaWritten},
        .broken = {kCardFailed, message::kCharaWriteFailed},
        .refused = {message::kCharaWriteFailed},
        .postFails = {kCardFailed, message::kCharaWriteFailed},
        .readBackFails = {kCardFailed, message::kCharaWriteFailed}},
       [](const Cell& cell) {
         const bool stored = cell.effect == Effect::Works || cell.effect == Effect::ReadBackFails;
         EXPECT_TRUE(cell.run.Has(Ended(dialog::kChara) + "ok"));
         EXPECT_EQ(cell.bad.StoredFile("性格.LOG"),
                   stored ? std::string("\x01\x02\0\0\0\0\0\0", 8) : BadCardsOwnFiles().chara);
       }},
      {"ProgramLoadAtOpening",
       false,
       false,
       {kProgramGet, 1},
       Click(main_window::kMainProgram) + Show(program_window::kTorqueOn) +
           Show(program_window::kTorqueOff) + Show(program_window::kWrite),
       {.works = {}, .broken = {kCardFailed}, .missing = {}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_TRUE(cell.run.Has(Opened(dialog::kProgram)));
         // The misbehaving card's torque is off.
         EXPECT_EQ(Checked(cell.run, program_window::kTorqueOff), works);
         EXPECT_FALSE(Checked(cell.run, program_window::kTorqueOn));
         EXPECT_EQ(Enabled(cell.run, program_window::kWrite), works);
       }},
      {"ProgramLoadAsked",
       false,
       false,
       {kProgramGet, 2},
       Click(main_window::kMainProgram) + Click(program_window::kLoad) +
           Show(program_window::kTorqueOn) + Show(program_window::kTorqueOff) +
           Show(program_window::kWrite),
       {.works = {}, .broken = {kCardFailed}, .missing = {message::kProgramReadFailed}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(Checked(cell.run, program_window::kTorqueOff), works);
         EXPECT_EQ(Enabled(cell.run, program_window::kWrite), works);
       }},
      {"ProgramWrite",
       true,
       true,
       {kParameterGet, 1},
       Click(main_window::kMainProgram) + Click(program_window::kTorqueOff) +
           Click(program_window::kWrite),
       {.works = {message::kProgramWritten},
        .broken = {kCardFailed, message::kProgramWriteFailed},
        .refused = {message::kProgramWriteFailed},
        .postFails = {kCardFailed, message::kProgramWriteFailed},
        .readBackFails = {kCardFailed, message::kProgramWriteFailed}},
       [](const Cell& cell) {
         // The healthy card's program with its torque switched off, or the card's own untouched.
         const bool stored = cell.effect == Effect::Works || cell.effect == Effect::ReadBackFails;
         EXPECT_TRUE(cell.run.Has(Ended(dialog::kProgram) + "ok"));
         EXPECT_EQ(
             cell.bad.StoredFile("main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX"),
             Text(stored ? testing::MakeMainProgram({.torque = '0'}) : BadCardsOwnFiles().program));
       }},
      {"ServoLogImport",
       false,
       false,
       {kServoLogGet, 1},
       Click(main_window::kReadServoLog) + Click(servo_select::ServoCheck(3)) +
           Click(servo_select::kOk) + Show(main_window::ServoBox(3)),
       {.works = {}, .broken = {kCardFailed}, .missing = {message::kServoLogReadFailed}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(cell.run.Has(Opened(dialog::kServoSelect)), works);
         EXPECT_EQ(ShownText(cell.run, main_window::ServoBox(3)), works ? "-88" : "130");
       }},
      {"CaptureImport",
       false,
       false,
       {kCaptureGet, 1},
       Click(main_window::kRemote) + Click(main_window::kCapture) +
           Click(servo_select::ServoCheck(3)) + Click(servo_select::kOk) +
           Show(main_window::ServoBox(3)),
       {.works = {}, .broken = {kCardFailed}, .missing = {message::kCaptureReadFailed}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(cell.run.Has(Opened(dialog::kServoSelect)), works);
         EXPECT_EQ(ShownText(cell.run, main_window::ServoBox(3)), works ? "-99" : "130");
       }},
      {"RemoteConnect",
       true,
       false,
       {kParameterGet, 1},
       Click(main_window::kRemote) + Show(main_window::kRemote) + Show(main_window::kRemoteSend),
       {.works = {},
        .broken = {kCardFailed},
        .refused = {message::kRemoteFileRefused},
        .postFails = {kCardFailed}},
       [](const Cell& cell) {
         // A connection that could not start is off again.
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(Checked(cell.run, main_window::kRemote), works);
         EXPECT_EQ(Enabled(cell.run, main_window::kRemoteSend), works);
         const auto stored = cell.bad.StoredFile("ADDON/REMOTE.LOG");
         if (works) {
           EXPECT_EQ(stored, std::string("\xFE\xFF\x85\x03", 4) + std::string(12, '\0'));
         } else {
           EXPECT_EQ(stored, std::nullopt);
         }
       }},
      {"RemoteSend",
       true,
       false,
       {kParameterGet, 2},
       Click(main_window::kRemote) + Click(main_window::kRemoteSend) + Show(main_window::kRemote) +
           Show(main_window::kRemoteSend) + Show(main_window::kCapture),
       {.works = {},
        .broken = {kCardFailed},
        .refused = {message::kRemoteFileRefused},
        .postFails = {kCardFailed}},
       [](const Cell& cell) {
         // A failed send ends the connection.
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(Checked(cell.run, main_window::kRemote), works);
         EXPECT_EQ(Enabled(cell.run, main_window::kRemoteSend), works);
         EXPECT_EQ(Enabled(cell.run, main_window::kCapture), works);
         const auto stored = cell.bad.StoredFile("ADDON/SERVO.LOG");
         if (cell.effect != Effect::Works) {
           EXPECT_EQ(stored, std::nullopt);
           return;
         }
         ASSERT_TRUE(stored.has_value());
         ASSERT_EQ(stored->size(), 128u);
         // Word 0 the robot's own pace (nothing was changed), word 1 servo ID 2 from its box.
         const std::vector<std::uint8_t> bytes(stored->begin(), stored->end());
         EXPECT_EQ(testing::WordAt(bytes, 0), 100);
         EXPECT_EQ(testing::WordAt(bytes, 1), testing::kStandardValues[0] + 10);
       }},
      // Closing with unsaved values, asked to write them: a write that failed keeps the window
      // open, so the values are not lost.
      {"WriteAtClosing",
       true,
       true,
       {kParameterGet, 1},
       Type(main_window::ServoBox(2), "40") + "answer yes\nclose\ndoc\n",
       {.works = {message::kAskSaveChanges, message::kStartupWritten},
        .broken = {message::kAskSaveChanges, kCardFailed, message::kStartupWriteFailed},
        .refused = {message::kAskSaveChanges, message::kStartupWriteFailed},
        .postFails = {message::kAskSaveChanges, kCardFailed, message::kStartupWriteFailed},
        .readBackFails = {message::kAskSaveChanges, kCardFailed, message::kStartupWriteFailed}},
       [](const Cell& cell) {
         const bool works = cell.effect == Effect::Works;
         EXPECT_EQ(cell.run.out.ends_with("exit\n"), works);
         EXPECT_EQ(cell.run.Has("doc modified=1 "), !works);
       }},
      {"ResetAtClosing",
       true,
       false,
       {kParameterGet, 1},
       "close\n",
       // Nobody waits on the reset: only a POST that failed after accepted parameters speaks.
       {.works = {}, .broken = {}, .refused = {}, .postFails = {kCardFailed}},
       [](const Cell& cell) {
         EXPECT_TRUE(cell.run.out.ends_with(Ended(dialog::kMainWindow) + "cancel\nexit\n"))
             << cell.run.out;
         const auto stored = cell.bad.StoredFile("ADDON/SERVO.LOG");
         if (cell.effect == Effect::Works) {
           EXPECT_EQ(stored, std::string(128, '\0'));
         } else {
           EXPECT_EQ(stored, std::nullopt);
         }
       }},
  };
  return operations;
}

class CardFailureMatrix : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(CardFailureMatrix, FollowsTheDecidedRules) {
  const Operation& operation = Operations()[std::get<0>(GetParam())];
  const Misbehaviour& misbehaviour = kMisbehaviours[std::get<1>(GetParam())];
  Effect effect = operation.upload ? misbehaviour.onUpload : misbehaviour.onDownload;
  if (operation.readBack && effect == Effect::Works && misbehaviour.onDownload != Effect::Works) {
    effect = Effect::ReadBackFails;
  }
  if (operation.dripDelivers && std::string_view(misbehaviour.mode).starts_with("drip")) {
    effect = Effect::Works;
  }

  FakeCardProcess healthy;
  FakeCardProcess bad({misbehaviour.mode});
  ASSERT_TRUE(healthy.running() && bad.running());
  CardFiles healthyFiles = HealthyFiles();
  CardFiles badFiles = BadCardsOwnFiles();
  if (operation.flagOnly) healthyFiles.hasChara = badFiles.hasChara = false;
  PutFiles(healthy, healthyFiles);
  PutFiles(bad, badFiles);

  testing::TempDir folder;
  // Backups stay in the cell.
  testing::SetEnvironment(testing::kBackupRootVariable, platform::Utf8OfPath(folder / "state"));
  const auto ini = folder / "Zelvan.ini";
  const std::string storedPath = "PATH=/somewhere/STARTUP.XML";
  testing::WriteText(ini, "[FILE]\n" + storedPath + "\n[REMOTE]\nFLASH_AIR=1\n");

  CardGoesBad http(healthy.HostAndPort(), bad.HostAndPort(), operation.trigger);
  std::istringstream script(operation.script);
  std::ostringstream out;
  std::ostringstream err;
  const auto start = std::chrono::steady_clock::now();
  const int status = headless::Drive(
      script, out, err, {.configPath = ini, .http = &http, .cardHost = healthy.HostAndPort()});
  const auto took = std::chrono::steady_clock::now() - start;
  const Cell cell{effect, {status, out.str(), err.str()}, bad, MessageNumbers(out.str())};
  SCOPED_TRACE("output:\n" + cell.run.out + "exchanges:\n" + http.log());

  ASSERT_EQ(status, 0) << cell.run.err;
  ASSERT_TRUE(http.bad()) << "the operation never reached the card";
  const std::vector<int>& expected = operation.messages.Of(effect);
  EXPECT_EQ(cell.messages, expected);
  if (std::find(expected.begin(), expected.end(), kCardFailed) != expected.end()) {
    // The failure's own description stands between the brackets.
    EXPECT_TRUE(cell.run.Has("FlashAirとの通信に失敗しました[") &&
                !cell.run.Has("FlashAirとの通信に失敗しました[]"));
  }
  operation.check(cell);
  // The card road never touches the folder road's stored path.
  EXPECT_NE(testing::ReadText(ini).find(storedPath), std::string::npos);
  // Each wait ends with its own time-out: a few in a row, never the 60-second default.
  EXPECT_LT(took, std::chrono::seconds(20));
}

std::string CellName(const ::testing::TestParamInfo<CardFailureMatrix::ParamType>& info) {
  return std::string(Operations()[std::get<0>(info.param)].name) + "_" +
         kMisbehaviours[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CardFailureMatrix,
    ::testing::Combine(::testing::Range<std::size_t>(0, Operations().size()),
                       ::testing::Range<std::size_t>(0, std::size(kMisbehaviours))),
    CellName);

}  // namespace
}  // namespace zelvan
