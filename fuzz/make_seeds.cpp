// Writes the starting corpus of every fuzz target from our own generators (tests/support):
// fuzz-seeds FOLDER makes FOLDER/<target>/<seed> for each target.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backup_record.h"
#include "program_places.h"
#include "support/main_program.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"
#include "support/utf16_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace zelvan::testing;
namespace fuzz = zelvan::fuzz;

// "ソラン\base\" in CP932: the trail byte of ソ is the byte of "\".
const std::string kSolanBase = "\x83\x5C\x83\x89\x83\x93\\base\\";

// Holds the corpus root, and each Add call writes one seed file under root/target/name, creating
// the target folder the first time it is needed.
class Corpus {
 public:
  explicit Corpus(fs::path root) : root_(std::move(root)) {}

  // The ofstream truncates an existing file, so running the program again over the same folder
  // replaces seeds of the same name rather than appending to them.
  void Add(std::string_view target, std::string_view name, const Bytes& bytes) const {
    const fs::path folder = root_ / target;
    // The overload without an error_code throws std::filesystem::filesystem_error when the folder
    // cannot be made, which ends the program.
    fs::create_directories(folder);
    // Binary mode keeps every byte as given, so "\n" is not turned into "\r\n" on platforms that
    // translate text, and seeds whose line endings matter stay exact; the temporary stream is
    // flushed and closed at the end of this statement.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path root_;
};

// Gives the bytes of the text without any terminator: Of("ab") is {0x61, 0x62}.
Bytes Of(std::string_view text) { return {text.begin(), text.end()}; }

// Concatenates the parts in order: Join({Byte(3), U16(2)}) gives {3, 2, 0}.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Keeps only the low eight bits, so Byte(300) is 44; each length written through it must stay
// under 256 to be read back as given.
Bytes Byte(unsigned value) { return {static_cast<std::uint8_t>(value)}; }
// Little-endian, low byte first, and bits above 16 are dropped: U16(0x1234) is {0x34, 0x12}.
Bytes U16(unsigned value) {
  return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
}

void StartupSeeds(const Corpus& corpus) {
  corpus.Add("startup_codec_fuzz", "layout-a", MakeStartupXml());
  corpus.Add("startup_codec_fuzz", "layout-b", MakeStartupXml({.length = kLayoutBLength}));
  corpus.Add("startup_codec_fuzz", "no-attenuator", MakeStartupXml({.attenuator = std::nullopt}));
  corpus.Add("startup_codec_fuzz", "fields-of-the-other-layout",
             MakeStartupXml({.length = 9000, .fieldsAsLength = kLayoutBLength}));
  corpus.Add("startup_codec_fuzz", "cut-in-the-last-field", MakeStartupXml({.length = 7730}));

  // Lays the bytes out as jump_element_fuzz reads them: the name length, the room that the rewrite
  // gets after the file, the name, then the file.
  const auto jumpSeed = [&](std::string_view seed, std::string_view name, unsigned room,
                            const Bytes& file) {
    corpus.Add("jump_element_fuzz", seed,
               Join({Byte(static_cast<unsigned>(name.size())), Byte(room), Of(name), file}));
  };
  const Bytes withJump = MakeStartupXml({.ending = JumpLine("main0716.KPX")});
  // "mainP.KPX" has 9 bytes against the 12 of "main0716.KPX", so the rewrite shrinks the element;
  // 16 bytes of room still leave space to grow.
  jumpSeed("plain", "mainP.KPX", 16, withJump);
  // The name is 12 bytes of kSolanBase plus 8 of "main.KPX", 20 in all; with no room, the
  // rewritten element must fit in the file's own length.
  jumpSeed("double-byte", kSolanBase + "main.KPX", 0, withJump);
  // Both long names get 200 bytes of room, so the rewrite is not held back by the end of the
  // buffer and only the finder's and the writer's own limits decide.
  jumpSeed("longest-findable", std::string(107, 'n'), 200, withJump);
  jumpSeed("longest-allowed", std::string(122, 'n'), 200, withJump);
  // Text follows the jump line here, so the element is not the last thing in the file.
  jumpSeed("bytes-after", "a.KPX", 0,
           MakeStartupXml({.ending = JumpLine("m.KPX") + "<!-- end -->\r\n"}));
  jumpSeed("layout-b", "ab.KPX", 0,
           MakeStartupXml({.length = kLayoutBLength, .ending = JumpLine("abc.KPX")}));
  // A small made-up file rather than a generated STARTUP.XML, with 40 bytes of room.
  jumpSeed("short-file", "x.KPX", 40, Of("<a/>" + JumpLine("y.KPX")));
}

void ProgramSeeds(const Corpus& corpus) {
  // Each candidate 0 to 7 has its top bit clear, so program_load_fuzz builds the file from the
  // generator instead of taking the input raw. Recipe 0x7C sets bits 2 to 6, and its torque (bits
  // 0-1 = 0) picks '1'; 124 % 3 = 1 picks the second eye colour.
  for (unsigned candidate = 0; candidate < 8; ++candidate) {
    const std::string stem = "edition-" + std::to_string(candidate);
    corpus.Add("program_load_fuzz", stem, Join({Byte(candidate), Byte(0x7C), U16(0)}));
    corpus.Add("program_load_fuzz", stem + "-changed", Join({Byte(candidate), Byte(0x01), U16(0)}));
    // U16(0xFFFF) is read as the int16 -1, so this file is the generated one less its last byte.
    corpus.Add("program_load_fuzz", stem + "-one-short",
               Join({Byte(candidate), Byte(0x7C), U16(0xFFFF)}));
    // A custom voltage and time-out written over the generator's values.
    const auto& at = kProgramPlaces[candidate];
    corpus.Add("program_load_fuzz", stem + "-custom",
               Join({Byte(candidate), Byte(0x7C), U16(0),
                     Byte(fuzz::ProgramPlaceNumber(at.voltage)), Byte(5), Of(" 0310"),
                     Byte(fuzz::ProgramPlaceNumber(at.timeoutValue)), Byte(6), Of(" 00750")}));
  }
  // The first 2DX program, told by its length alone.
  corpus.Add("program_load_fuzz", "first-2dx", Join({Byte(5), Byte(0x7C), U16(78054 - 77199)}));
  // 0x80 sets the raw bit and leaves candidate 0, so "<medit>\r\n" itself is the whole file.
  corpus.Add("program_load_fuzz", "raw-short", Join({Byte(0x80), Of("<medit>\r\n")}));
}

// [candidate][recipe][length change][choices a, b][voltage][time-out][colour][pattern]: a bits
// 0 idle-off offered, 1-2 torque, 3 voice on, 4 sensor on, 5 no blinking, 6-7 colour action;
// b bits 0-1 voltage, 2-3 time-out, 4-5 warning, 6 energy saving, 7 symmetric.
void PatchSeeds(const Corpus& corpus) {
  // Voltage and time-out each go in as two 16-bit halves, low half first: 2 * 310 + 1 = 621
  // becomes U16(621) then U16(0). The colour and pattern bytes at the end are the same for every
  // seed.
  const auto seed = [&](std::string_view name, unsigned candidate, unsigned a, unsigned b,
                        unsigned voltage, unsigned timeout) {
    corpus.Add("program_patch_fuzz", name,
               Join({Byte(candidate), Byte(0), U16(0), Byte(a), Byte(b), U16(voltage & 0xFFFF),
                     U16(voltage >> 16), U16(timeout & 0xFFFF), U16(timeout >> 16), Byte(0x80),
                     Byte(0x40), Byte(0x20), U16(16 + 5)}));
  };
  // Three seeds per candidate edition, plus one out-of-range seed after the loop.
  for (unsigned candidate = 0; candidate < 8; ++candidate) {
    const std::string stem = "edition-" + std::to_string(candidate);
    // Standard values, voice and sensor on, the standard eyes.
    seed(stem + "-standard", candidate, 0x1B | (1u << 6), 0x05, 0, 0);
    // Idle-off, custom voltage 310 and time-out 750 (odd: taken as the number), the warning at
    // 2100, no blinking, a picked colour.
    seed(stem + "-changed", candidate, 0x27 | (2u << 6), 0x0F | 0x30, 2 * 310 + 1, 2 * 750 + 1);
    // Torque off, both monitors off, the warning off, a display pattern.
    seed(stem + "-off", candidate, 0x04 | (3u << 6), 0x0A | 0x10 | 0x80, 0, 0);
  }
  // Out of range: the voltage 10000 stops the patching.
  seed("voltage-out-of-range", 1, 0x03, 0x03, 2 * 10000, 0);
}

// Character records are one flag byte, or eight bytes of which the second is the character value.
void RecordSeeds(const Corpus& corpus) {
  corpus.Add("chara_records_fuzz", "flag-0", Bytes{0});
  corpus.Add("chara_records_fuzz", "flag-1", Bytes{1});
  corpus.Add("chara_records_fuzz", "character-normal", Bytes{1, 1, 0, 0, 0, 0, 0, 0});
  corpus.Add("chara_records_fuzz", "character-undecided", Bytes{0, 2, 0, 0, 0, 0, 0, 0});
  corpus.Add("chara_records_fuzz", "character-unknown", Bytes{1, 3, 0, 0, 0, 0, 0, 0});

  corpus.Add("servo_log_record_fuzz", "log",
             MakeServoLog({.servoById = {{2, 25}, {9, -300}, {21, -415}}}));
  corpus.Add("servo_log_record_fuzz", "capture-not-taken", MakeServoLog({.header = 1}));
  corpus.Add("servo_log_record_fuzz", "one-byte-short", MakeServoLog({.length = 127}));

  // Starts with a pair of 10 and 0, then one pair for each id from 2 to 21, 20 pairs in all (id 2
  // gives 14, id 21 gives 147), so the command is 84 bytes.
  Bytes command = Join({U16(10), U16(0)});
  for (int id = 2; id <= 21; ++id)
    command = Join({command, U16(static_cast<unsigned>(id * 7)), U16(0)});
  // The byte after the command picks how a colour follows: none, a table entry, or two values of
  // its own.
  corpus.Add("remote_records_fuzz", "no-colour", Join({command, Byte(0)}));
  corpus.Add("remote_records_fuzz", "table-colour", Join({command, Byte(3), U16(2), U16(0)}));
  corpus.Add("remote_records_fuzz", "own-colour",
             Join({command, Byte(1), U16(0xFFFF), U16(0x00FF)}));
}

void ProfileSeeds(const Corpus& corpus) {
  // Matches profile_fuzz's input: flags, three length bytes, then section, key, value and the
  // file. That fuzzer keeps the section and key lengths modulo 32 and the value length modulo 64,
  // so every seed here is read as written.
  const auto seed = [&](std::string_view name, unsigned flags, std::string_view section,
                        std::string_view key, std::string_view value, std::string_view file) {
    corpus.Add(
        "profile_fuzz", name,
        Join({Byte(flags), Byte(static_cast<unsigned>(section.size())),
              Byte(static_cast<unsigned>(key.size())), Byte(static_cast<unsigned>(value.size())),
              Of(section), Of(key), Of(value), Of(file)}));
  };
  const std::string_view ini =
      "[FILE]\r\nPATH=/media/card/STARTUP.XML\r\nVERSION=3\r\n\r\n[REMOTE]\r\nFLASH_AIR=1\r\n";
  seed("replace", 0, "FILE", "PATH", "/tmp/STARTUP.XML", ini);
  seed("new-key", 0, "REMOTE", "FOLDER_DIRECTORY", "/media/card/", ini);
  seed("new-section", 0, "RANGE", "CHECK_RANGE", "0", ini);
  // Flag bit 0 means the file is never created, so the write must make it.
  seed("no-file", 1, "FILE", "CHARA", "/media/card/flag.log", "");
  // Starts with the UTF-8 byte-order mark, and pads the section and key with blanks that
  // profile_fuzz trims before judging what the file can hold.
  seed("bom-and-blanks", 0, " file ", " path ", "  quoted  ", "\xEF\xBB\xBF[File]\npath = x\n");
  seed("unended-last-line", 0, "REMOTE", "SERVO_SPEED", "-12", "[REMOTE]\nFLASH_AIR=0");
  seed("comment-and-duplicate", 0, "FILE", "PATH", "\"x\"",
       "; note\n[FILE]\nPATH=a\n[FILE]\nPATH=b\n");
  // A lone 0xB1 is not well-formed UTF-8; in a byte file the write still goes ahead.
  seed("path-of-no-encoding", 0, "FILE", "PATH", "/media/\xB1/STARTUP.XML", ini);

  // Files saved as UTF-16: flag bit 1 puts the byte-order mark before them, bit 2 makes it
  // big-endian; the units follow without it.
  const auto utf16 = [](std::u16string_view text, std::endian order = std::endian::little) {
    // profile_fuzz puts the byte-order mark in front from the flags, so a mark kept here would
    // appear twice.
    return Utf16File(text, order).substr(2);
  };
  const std::u16string_view unicodeIni =
      u"; ロボット\r\n[FILE]\r\nPATH=/media/ソラン/STARTUP.XML\r\nVERSION=3\r\n\r\n"
      u"[REMOTE]\r\nFLASH_AIR=1\r\n";
  seed("utf16-replace", 2, "FILE", "PATH", "/media/性格/STARTUP.XML", utf16(unicodeIni));
  seed("utf16-new-section", 2, "RANGE", "CHECK_RANGE", "0", utf16(unicodeIni));
  // Flags 6 set bits 1 and 2: a big-endian mark, with the units encoded to match.
  seed("utf16-be-new-key", 6, "REMOTE", "FOLDER_DIRECTORY", "/media/ソラン/",
       utf16(unicodeIni, std::endian::big));
  seed("utf16-lone-surrogates", 2, "FILE", "PATH", "x",
       utf16(u"[FILE]\r\nN=\xDC00\xD800\r\nE=\U0001F600\r\nPATH=\xD800"));
  // The same lone 0xB1 against a UTF-16 file: profile_fuzz expects the write to be refused and the
  // file to stay as it was.
  seed("utf16-bytes-that-are-no-text", 2, "FILE", "PATH", "/media/\xB1", utf16(unicodeIni));
  // "[FILE]\r\nPATH=0" is 14 units, or 28 bytes; dropping one byte and adding the 2-byte mark
  // gives 29, an odd size that profile_fuzz treats as torn.
  seed("utf16-torn", 2, "FILE", "PATH", "1", utf16(u"[FILE]\r\nPATH=0").substr(1));
}

void TextSeeds(const Corpus& corpus) {
  corpus.Add("codepage_fuzz", "solan-base", Of(kSolanBase + "main0716.KPX"));
  corpus.Add("codepage_fuzz", "hyou-5c", Of("\x95\x5C\\\""));
  corpus.Add("codepage_fuzz", "utf8-chara", Of("性格.LOG"));
  corpus.Add("codepage_fuzz", "utf8-servo-log", Of("サーボ01.LOG"));
  corpus.Add("codepage_fuzz", "half-width", Of("\xC8\xD9\xB6\x90\xDD\x92\xE8"));
  // 0x83 is the same lead byte that starts kSolanBase, left here with no trail byte after it.
  corpus.Add("codepage_fuzz", "lead-at-end", Of("abc\x83"));
  // Read as UTF-16 units too: a pair, and surrogates without their partners.
  corpus.Add("codepage_fuzz", "utf16-surrogates",
             Of(Utf16File(u"ソ\U0001F600\xDC00\xD800"
                          u"a\xD800")
                    .substr(2)));

  // Each card-name seed is a 16-bit room, low byte first, then the name's UTF-8 bytes.
  corpus.Add("card_names_fuzz", "chara", Join({U16(32), Of("性格.LOG")}));
  corpus.Add("card_names_fuzz", "servo-log", Join({U16(58), Of("サーボ01.LOG")}));
  corpus.Add("card_names_fuzz", "exact-room", Join({U16(31), Of("性格.LOG")}));
  corpus.Add("card_names_fuzz", "program", Join({U16(256), Of("ソラン/base/ソランmain0716.KPX")}));
  corpus.Add("card_names_fuzz", "not-utf8", Join({U16(64), Of("\x83\x5C.KPX")}));
}

// A reply: status choice (0 is 200), body, one split, and whether the line then fails.
Bytes Reply(unsigned statusChoice, std::string_view body, bool fails = false,
            std::string_view failure = "") {
  // Reply(0, "0123456789") gives {0, 10, "0123456789", 1, 5, 0}: the body is split once at half
  // its length, and a trailing 0 means the line does not fail.
  Bytes reply = Join({Byte(statusChoice), Byte(static_cast<unsigned>(body.size())), Of(body),
                      Byte(1), Byte(static_cast<unsigned>(body.size() / 2))});
  if (!fails) return Join({reply, Byte(0)});
  return Join({reply, Byte(1), Byte(static_cast<unsigned>(failure.size())), Of(failure)});
}

void CardSeeds(const Corpus& corpus) {
  const auto download = [&](std::string_view name, unsigned capacity, const Bytes& reply) {
    // The operation byte 0 chooses a download, followed by the capacity and a single reply.
    corpus.Add("card_replies_fuzz", name, Join({Byte(0), Byte(capacity), reply}));
  };
  download("download", 128, Reply(0, std::string(128, 'r')));
  // A 10-byte body against a capacity of 8.
  download("download-longer", 8, Reply(0, "0123456789"));
  download("download-404", 128, Reply(8, "<html>404</html>"));
  download("download-cut", 128, Reply(0, "half", true, "transfer closed\r\n"));
  download("download-refused", 8, Reply(10, "", true, "Couldn't connect to server\n"));

  const auto upload = [&](std::string_view name, std::string_view folder, std::string_view file,
                          const Bytes& parameters, const Bytes& post) {
    // An upload gives folder and file with length bytes and 16 bytes of data, then two replies:
    // the first for the parameter request and the second for the POST.
    corpus.Add("card_replies_fuzz", name,
               Join({Byte(1), Byte(1), Byte(static_cast<unsigned>(folder.size())), Of(folder),
                     Byte(static_cast<unsigned>(file.size())), Of(file), Byte(16),
                     Of("0123456789abcdef"), parameters, post}));
  };
  upload("upload", "ADDON", "REMOTE.LOG", Reply(0, "SUCCESS"), Reply(0, "<html>SUCCESS</html>"));
  upload("upload-root", "", "STARTUP.XML", Reply(0, "SUCCESS\r\n"), Reply(5, ""));
  upload("upload-refused", "ADDON", "SERVO.LOG", Reply(0, "SUCCES"), Reply(0, ""));
  upload("upload-error", "ADDON", "SERVO.LOG", Reply(0, "ERROR"), Reply(0, ""));
  upload("upload-post-500", "", "flag.log", Reply(0, "SUCCESS"), Reply(9, "<html>500</html>"));
  upload("upload-post-cut", "", "flag.log", Reply(0, "SUCCESS"),
         Reply(0, "", true, "Send failure: Connection reset by peer"));
  upload("upload-folder-cp932", "ソラン/base", "ソランmain0716.KPX", Reply(0, "SUCCESS"),
         Reply(0, ""));

  // The user stops a transfer: at the first poll of a download (operation byte 0x90), in the
  // parameter request (0xA3: second poll) and during the POST (0xB2: third poll).
  corpus.Add("card_replies_fuzz", "download-stopped",
             Join({Byte(0x90), Byte(128), Reply(0, std::string(128, 'r'))}));
  // Everything after the operation byte, in the upload seeds' layout, with 4 bytes of data.
  const Bytes uploadParts =
      Join({Byte(1), Byte(5), Of("ADDON"), Byte(9), Of("SERVO.LOG"), Byte(4), Of("data")});
  corpus.Add("card_replies_fuzz", "upload-stopped-in-parameters",
             Join({Byte(0xA3), uploadParts, Reply(0, "SUCCESS"), Reply(0, "ok")}));
  corpus.Add(
      "card_replies_fuzz", "upload-stopped-in-post",
      Join({Byte(0xB2), uploadParts, Reply(0, "SUCCESS"), Reply(0, "<html>SUCCESS</html>")}));
  corpus.Add("card_replies_fuzz", "timestamp",
             Join({Byte(2), U16(121), Byte(10), Byte(23), Byte(17), Byte(45), Byte(30)}));
}

// Records as a backup writes them, of each road and kind; and the same read on another system.
void BackupRecordSeeds(const Corpus& corpus) {
  using namespace zelvan::platform;
  const LocalDateTime noon{2024, 3, 9, 12, 0, 5};
  const BackupPlace root{.road = BackupRoad::Card, .cardName = "STARTUP.XML"};
  const BackupPlace folder{.road = BackupRoad::Folder, .localPath = "/home/u/ロボ/STARTUP.XML"};
  const struct {
    const char* name;
    BackupOrigin origin;
  } seeds[] = {
      {"startup-card", {root, {BackupKind::StartupSettings}, noon, 7722}},
      {"startup-folder", {folder, {BackupKind::StartupSettings}, noon, 9000}},
      {"program-card",
       {{.road = BackupRoad::Card, .cardFolder = "ソラン/base", .cardName = "ソランmain0716.KPX"},
        {BackupKind::MainProgram, 5},
        noon,
        154398}},
      {"program-windows-path",
       {{.road = BackupRoad::Folder, .localPath = "C:\\Robot\\main.KPX"},
        {BackupKind::MainProgram, 0},
        noon,
        77199}},
      {"chara-escaped-path",
       {{.road = BackupRoad::Folder, .localPath = "/r/a\nb%.LOG"},
        {BackupKind::CharacterRecord},
        noon,
        8}},
  };
  // EncodeBackupRecord returns an optional; an origin it refuses is skipped and leaves no seed of
  // either form.
  for (const auto& seed : seeds) {
    const auto text = EncodeBackupRecord(seed.origin);
    if (!text) continue;
    corpus.Add("backup_record_fuzz", seed.name, Of(*text));
    std::string crlf;
    // Each '\n' becomes "\r\n" while other bytes are kept, so "a\nb" turns into "a\r\nb".
    for (const char c : *text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    corpus.Add("backup_record_fuzz", std::string(seed.name) + "-crlf", Of(crlf));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the folder, is expected; anything else prints the usage line and exits
  // with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-seeds FOLDER\n");
    return 2;
  }
  // The folder and any missing parents are created by Corpus::Add as seeds are written, so it need
  // not exist beforehand.
  const Corpus corpus{fs::path(argv[1])};
  StartupSeeds(corpus);
  ProgramSeeds(corpus);
  PatchSeeds(corpus);
  RecordSeeds(corpus);
  ProfileSeeds(corpus);
  TextSeeds(corpus);
  CardSeeds(corpus);
  BackupRecordSeeds(corpus);
  return 0;
}
