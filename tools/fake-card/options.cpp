/*
 * Turns the command line into an Options value or an error message, and holds the usage text.
 * ParseOptions walks the arguments in pairs, each option taking the next argument as its value.
 * Numbers go through ParseNumber with a range per option, and each --misbehave value goes through
 * ApplyMisbehaviour, which sets one field of Misbehaviour. A repeated option overwrites its field,
 * while different misbehaviours add up, so several failure modes can run at once.
 */
#include "options.h"

#include <charconv>
#include <vector>

namespace fakecard {
namespace {

// The whole text must be one decimal number: "1800" gives 1800, but "1800s", " 5" and "" fail,
// because from_chars must consume every character. A leading '-' parses, so the bounds, which are
// inclusive, are what keep negatives out.
std::optional<long> ParseNumber(std::string_view text, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// True when mode names a known misbehaviour and any value it carries is in range; false leaves the
// caller to report the whole mode as unknown.
bool ApplyMisbehaviour(std::string_view mode, Misbehaviour& misbehave) {
  // Yields the text after prefix only when mode starts with it, so "reply=" yields an empty but
  // present value and an empty reply is accepted.
  const auto valueAfter = [&](std::string_view prefix) -> std::optional<std::string_view> {
    if (!mode.starts_with(prefix)) return std::nullopt;
    return mode.substr(prefix.size());
  };
  // Each assignment evaluates to true, so a plain flag mode both sets its field and reports
  // success in one step.
  if (mode == "refuse") return misbehave.refuse = true;
  if (mode == "hang") return misbehave.hang = true;
  if (mode == "hang-post") return misbehave.hangPost = true;
  if (mode == "drop-body") return misbehave.dropBody = true;
  if (mode == "drop-post") return misbehave.dropPost = true;
  if (mode == "store-short") return misbehave.storeShort = true;
  // The reply text is kept verbatim, with no range or character check.
  if (const auto reply = valueAfter("reply=")) {
    misbehave.parameterReply = std::string(*reply);
    return true;
  }
  // "drip-head=50" does not match here, because its fifth character is '-' rather than '=', so the
  // two drip modes cannot shadow each other whichever is tested first.
  if (const auto pause = valueAfter("drip=")) {
    // Pauses run from 1 to 600000 ms; zero is rejected, so a present dripMs always means a real
    // pause.
    const auto ms = ParseNumber(*pause, 1, 600000);
    if (ms) misbehave.dripMs = static_cast<int>(*ms);
    return ms.has_value();
  }
  if (const auto pause = valueAfter("post-delay=")) {
    const auto ms = ParseNumber(*pause, 1, 600000);
    if (ms) misbehave.postDelayMs = static_cast<int>(*ms);
    return ms.has_value();
  }
  if (const auto pause = valueAfter("drip-head=")) {
    const auto ms = ParseNumber(*pause, 1, 600000);
    if (ms) misbehave.dripHeadMs = static_cast<int>(*ms);
    return ms.has_value();
  }
  if (const auto status = valueAfter("get-status=")) {
    // Any code from 100 to 599 is taken, including ones ReasonPhrase has no phrase for.
    const auto code = ParseNumber(*status, 100, 599);
    if (code) misbehave.getStatus = static_cast<int>(*code);
    return code.has_value();
  }
  if (const auto status = valueAfter("post-status=")) {
    const auto code = ParseNumber(*status, 100, 599);
    if (code) misbehave.postStatus = static_cast<int>(*code);
    return code.has_value();
  }
  return false;
}

}  // namespace

// The literal has static storage, so the returned view stays valid for the whole run.
std::string_view UsageText() {
  return R"(Usage: fake-card --root FOLDER [options]

A stand-in for the Wi-Fi SD card. It serves FOLDER over plain HTTP on 127.0.0.1, the way the
card does: GET /PATH returns a file (percent-decoded, UTF-8 names; 404 when missing),
GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/FOLDER&FTIME=0xDDDDTTTT sets the folder and time of
the next upload and answers "SUCCESS", and a multipart POST to /upload.cgi stores the file.
UPDIR arrives as CP932 bytes and is stored as a UTF-8 folder name.

The port is printed on the first line of standard output. Point the editor at the fake card
with ZELVAN_CARD_HOST=127.0.0.1:PORT.

Options:
  --root FOLDER          the card's root folder (required)
  --port N               port to listen on; 0 (the default) picks a free one
  --log FILE             append every request's raw bytes to FILE, each preceded by a line
                         "#request N" giving its length in bytes; a line "#closed" each time
                         a client hangs up on a request held unanswered (hang, hang-post);
                         lines "#connection C opened MS" and "#connection C closed MS" when
                         connection C (1, 2, ...) is accepted and when it ends, whichever
                         side ends it, MS being milliseconds since 1970 on the system clock
  --misbehave MODE       fail on purpose; may be given more than once:
                           refuse            connections are refused
                           hang              requests are read and never answered
                           hang-post         only the file POST is never answered
                           drop-body         downloads are cut off half-way
                           drop-post         the POST connection is closed half-way
                           store-short       the POST stores the file without its last byte
                                             and answers as if it stored it whole
                           drip=MS           downloads send their head at once, then one body
                                             byte every MS milliseconds (1 to 600000): the
                                             line keeps moving, yet the file takes ages
                           drip-head=MS      every reply opens with an interim "100 Continue",
                                             and that and its own head go out one byte every
                                             MS milliseconds (1 to 600000); the body follows
                                             at once
                           post-delay=MS     the POST stores the file, then holds its answer for
                                             MS milliseconds (1 to 600000): a slow card
                           reply=TEXT        upload.cgi GET answers TEXT (may be empty)
                           get-status=CODE   downloads answer CODE with an error page
                           post-status=CODE  the POST answers CODE (stores nothing but for 2xx and 303)
  --port-file FILE       also write the port line into FILE (whole, by renaming), and remove
                         FILE when the card stops: for a parent that cannot read the card's
                         standard output, such as a Windows program under Wine
  --stop-file FILE       stop within a fraction of a second once FILE exists
  --time-limit SECONDS   stop after this long (default 1800)
  --help                 show this text
)";
}

// Stops at the first bad argument, and its message names that argument.
ParsedOptions ParseOptions(int argc, char** argv) {
  Options options;
  bool haveRoot = false;
  // argv[0] is the program name and is skipped.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Help returns at once, so the arguments after it are never read and --root is not needed.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return {options, {}};
    }
    // A lone last argument is reported here whether it is a known option missing its value or an
    // unknown word.
    if (i + 1 >= args.size())
      return {std::nullopt, "unknown option or missing value: " + std::string(arg)};
    // The value is taken verbatim, even if it looks like an option: "--root --help" makes "--help"
    // the root.
    const std::string_view value = args[++i];
    if (arg == "--root") {
      options.root = std::filesystem::path(value);
      haveRoot = true;
    } else if (arg == "--port") {
      // Zero is allowed and left to the system to choose a free port.
      const auto port = ParseNumber(value, 0, 65535);
      if (!port) return {std::nullopt, "bad port: " + std::string(value)};
      options.port = static_cast<std::uint16_t>(*port);
    } else if (arg == "--log") {
      options.log = std::filesystem::path(value);
    } else if (arg == "--port-file") {
      options.portFile = std::filesystem::path(value);
    } else if (arg == "--stop-file") {
      options.stopFile = std::filesystem::path(value);
    } else if (arg == "--misbehave") {
      if (!ApplyMisbehaviour(value, options.misbehave)) {
        return {std::nullopt, "unknown misbehaviour: " + std::string(value)};
      }
    } else if (arg == "--time-limit") {
      // From one second up to seven days, 604800 seconds.
      const auto seconds = ParseNumber(value, 1, 7 * 24 * 3600);
      if (!seconds) return {std::nullopt, "bad time limit: " + std::string(value)};
      options.timeLimitSeconds = static_cast<int>(*seconds);
    } else {
      return {std::nullopt, "unknown option: " + std::string(arg)};
    }
  }
  // Only checked after every argument is read, so --root may come anywhere.
  if (!haveRoot) return {std::nullopt, "--root is required"};
  return {options, {}};
}

}  // namespace fakecard
