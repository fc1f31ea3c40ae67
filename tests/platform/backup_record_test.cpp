/*
 * Tests the text record that says where a backup came from. EncodeBackupRecord turns a
 * BackupOrigin into key=value lines under a versioned header. The origin holds a place on the
 * folder or card road, the content kind with its edition, a local time and a size.
 * DecodeBackupRecord reads bytes back into a RecordDecoded, which holds either the origin or a
 * RecordFault. The tests check round trips for each road and kind, tolerance of CRLF line ends and
 * any key order, one fault per kind of malformed text, and that the encoder returns nothing for an
 * origin that would not decode to itself.
 */
#include "platform/backup_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "temp_folder.h"

namespace zelvan::platform {
namespace {

using testing::Bytes;

// Written in every record as time=YYYY-MM-DD hh:mm:ss; every expected text below relies on this
// one value.
constexpr LocalDateTime kNoon{2024, 3, 9, 12, 0, 5};

// Only localPath is set for the folder road. The default BackupContent encodes as
// kind=startup-settings with no edition line, and the size is always 7722.
BackupOrigin Folder(std::string path, BackupContent content = {}) {
  return {{.road = BackupRoad::Folder, .localPath = std::move(path)}, content, kNoon, 7722};
}

// An empty card folder is the card's root and is written as card-folder= with nothing after it.
BackupOrigin Card(std::string folder, std::string name, BackupContent content = {}) {
  return {{.road = BackupRoad::Card, .cardFolder = std::move(folder), .cardName = std::move(name)},
          content,
          kNoon,
          7722};
}

// Each road and kind, as a person opening the file reads it.
TEST(BackupRecord, EachRoadAndKindReadsBackAsItself) {
  // Each case gives both directions: the exact text the origin encodes to, and the origin that
  // text must decode to. The escaping case shows a line end becoming %0A, a tab %09 and a percent
  // sign %25, while = inside a value stays raw, because the key ends at the first =.
  const struct {
    const char* what;
    BackupOrigin origin;
    std::string text;
  } cases[] = {
      {"start-up settings in a folder", Folder("/home/u/ロボ/STARTUP.XML"),
       "zelvan-backup-origin 1\nroad=folder\npath=/home/u/ロボ/STARTUP.XML\n"
       "kind=startup-settings\ntime=2024-03-09 12:00:05\nsize=7722\n"},
      {"start-up settings on the card's root", Card("", "STARTUP.XML"),
       "zelvan-backup-origin 1\nroad=card\ncard-folder=\ncard-name=STARTUP.XML\n"
       "kind=startup-settings\ntime=2024-03-09 12:00:05\nsize=7722\n"},
      {"a main program in a card folder",
       Card("ソラン/base", "ソランmain0716.KPX", {BackupKind::MainProgram, 5}),
       "zelvan-backup-origin 1\nroad=card\ncard-folder=ソラン/base\ncard-name=ソランmain0716.KPX\n"
       "kind=main-program\nedition=5\ntime=2024-03-09 12:00:05\nsize=7722\n"},
      {"a main program of edition 0 in a Windows folder",
       Folder("C:\\Robot\\main.KPX", {BackupKind::MainProgram, 0}),
       "zelvan-backup-origin 1\nroad=folder\npath=C:\\Robot\\main.KPX\n"
       "kind=main-program\nedition=0\ntime=2024-03-09 12:00:05\nsize=7722\n"},
      {"a character record", Card("", "性格.LOG", {BackupKind::CharacterRecord}),
       "zelvan-backup-origin 1\nroad=card\ncard-folder=\ncard-name=性格.LOG\n"
       "kind=character-record\ntime=2024-03-09 12:00:05\nsize=7722\n"},
      // A POSIX path may hold a line end or a percent sign; neither may break the record.
      {"a path with a line end, a tab and a percent sign", Folder("/r/a\nb\t100%=x.LOG"),
       "zelvan-backup-origin 1\nroad=folder\npath=/r/a%0Ab%09100%25=x.LOG\n"
       "kind=startup-settings\ntime=2024-03-09 12:00:05\nsize=7722\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EncodeBackupRecord(c.origin), c.text);
    const RecordDecoded decoded = DecodeBackupRecord(Bytes(c.text));
    // The fault is printed as an int to show which check refused the text.
    ASSERT_TRUE(decoded.ok()) << static_cast<int>(decoded.fault);
    EXPECT_EQ(*decoded.origin, c.origin);
  }
}

// Lines a person may have saved with another editor, and keys in another order, still read.
TEST(BackupRecord, ReadsWindowsLineEndsAndAnyKeyOrder) {
  // One text uses CRLF line ends. The other reverses the key order and has no final line end; both
  // must give the same card origin.
  const std::string_view texts[] = {
      "zelvan-backup-origin 1\r\nroad=card\r\ncard-folder=\r\ncard-name=STARTUP.XML\r\n"
      "kind=startup-settings\r\ntime=2024-03-09 12:00:05\r\nsize=7722\r\n",
      "zelvan-backup-origin 1\nsize=7722\ntime=2024-03-09 12:00:05\nkind=startup-settings\n"
      "card-name=STARTUP.XML\ncard-folder=\nroad=card",
  };
  for (const std::string_view text : texts) {
    const RecordDecoded decoded = DecodeBackupRecord(Bytes(text));
    ASSERT_TRUE(decoded.ok()) << text;
    EXPECT_EQ(*decoded.origin, Card("", "STARTUP.XML"));
  }
}

// A record that does not read exactly is no record: its backup's place stays unknown rather
// than taken from a guess.
TEST(BackupRecord, RefusesWhatIsNotAWholeRecord) {
  // Records are assembled from pieces: card is a card-road place, tail is kind, time and size,
  // program is a folder-road main program lacking its edition, and when is time and size. withTime
  // and withSize vary only one value.
  const std::string head = "zelvan-backup-origin 1\n";
  const std::string card = "road=card\ncard-folder=\ncard-name=STARTUP.XML\n";
  const std::string tail = "kind=startup-settings\ntime=2024-03-09 12:00:05\nsize=7722\n";
  const std::string program = "road=folder\npath=/r/main.KPX\nkind=main-program\n";
  const std::string when = "time=2024-03-09 12:00:05\nsize=1\n";
  const auto withTime = [&](std::string_view time) {
    return head + card + "kind=startup-settings\ntime=" + std::string(time) + "\nsize=1\n";
  };
  const auto withSize = [&](std::string_view size) {
    return head + card +
           "kind=startup-settings\ntime=2024-03-09 12:00:05\nsize=" + std::string(size) + "\n";
  };
  // Where a text breaks several rules, the expected fault shows which check comes first. The
  // oversize text also ends in a line with no =, yet TooLarge is expected, and a raw NUL gives
  // NulByte before any line is parsed. The NUL case passes an explicit length of 23 so the
  // std::string keeps the NUL.
  const struct {
    const char* what;
    std::string text;
    RecordFault fault;
  } cases[] = {
      {"empty", "", RecordFault::NotARecord},
      {"a backup's bytes", "<?xml version=\"1.0\"?>\n", RecordFault::NotARecord},
      {"another format's header", "zelvan-backup 1\n" + card + tail, RecordFault::NotARecord},
      {"a newer version", "zelvan-backup-origin 2\n" + card + tail, RecordFault::UnknownVersion},
      {"a version with a leading zero", "zelvan-backup-origin 01\n" + card + tail,
       RecordFault::UnknownVersion},
      {"a NUL in a value", head + card + std::string("kind=startup-settings\0\n", 23) + when,
       RecordFault::NulByte},
      {"too large", head + card + tail + std::string(kLargestBackupRecord, '#'),
       RecordFault::TooLarge},
      {"an empty line", head + card + "\n" + tail, RecordFault::BadLine},
      {"a line without =", head + card + "kind\n" + when, RecordFault::BadLine},
      {"an unknown key", head + card + "host=127.0.0.1\n" + tail, RecordFault::UnknownKey},
      {"a key twice", head + card + "card-name=X.XML\n" + tail, RecordFault::RepeatedKey},
      {"no size", head + card + "kind=startup-settings\ntime=2024-03-09 12:00:05\n",
       RecordFault::MissingKey},
      {"no road", head + "card-folder=\ncard-name=STARTUP.XML\n" + tail, RecordFault::MissingKey},
      {"a card without its folder", head + "road=card\ncard-name=STARTUP.XML\n" + tail,
       RecordFault::MissingKey},
      {"a folder road without a path", head + "road=folder\n" + tail, RecordFault::MissingKey},
      {"a program without its edition", head + program + when, RecordFault::MissingKey},
      {"an unknown road", head + "road=usb\npath=/r/STARTUP.XML\n" + tail, RecordFault::BadValue},
      {"an unknown kind", head + card + "kind=servo-log\n" + when, RecordFault::BadValue},
      {"a card key on the folder road",
       head + "road=folder\npath=/r/S.XML\ncard-name=S.XML\n" + tail, RecordFault::BadValue},
      {"a path on the card road", head + card + "path=/r/STARTUP.XML\n" + tail,
       RecordFault::BadValue},
      {"an empty path", head + "road=folder\npath=\n" + tail, RecordFault::BadValue},
      {"an empty card name", head + "road=card\ncard-folder=\ncard-name=\n" + tail,
       RecordFault::BadValue},
      {"a card name with a folder", head + "road=card\ncard-folder=\ncard-name=a/S.XML\n" + tail,
       RecordFault::BadValue},
      {"an edition past the last", head + program + "edition=8\n" + when, RecordFault::BadValue},
      {"a negative edition", head + program + "edition=-1\n" + when, RecordFault::BadValue},
      {"an edition with a leading zero", head + program + "edition=05\n" + when,
       RecordFault::BadValue},
      {"an edition far out of range", head + program + "edition=99999999999999999999\n" + when,
       RecordFault::BadValue},
      {"an edition on a start-up file", head + card + "edition=1\n" + tail, RecordFault::BadValue},
      {"a size with a sign", withSize("+1"), RecordFault::BadValue},
      {"a size with a space", withSize(" 1"), RecordFault::BadValue},
      {"a size past 64 bits", withSize("18446744073709551616"), RecordFault::BadValue},
      {"a size in hex", withSize("0x10"), RecordFault::BadValue},
      {"an empty size", withSize(""), RecordFault::BadValue},
      {"month 13", withTime("2024-13-09 12:00:05"), RecordFault::BadValue},
      {"day 0", withTime("2024-03-00 12:00:05"), RecordFault::BadValue},
      {"hour 24", withTime("2024-03-09 24:00:05"), RecordFault::BadValue},
      {"the backup name's stamp", withTime("20240309-120005"), RecordFault::BadValue},
      {"a time cut short", withTime("2024-03-09 12:00"), RecordFault::BadValue},
      {"an escaped NUL", head + "road=folder\npath=/r/a%00b\n" + tail, RecordFault::BadValue},
      {"an escape cut short", head + "road=folder\npath=/r/a%4\n" + tail, RecordFault::BadValue},
      {"an escape of no hex", head + "road=folder\npath=/r/a%zz\n" + tail, RecordFault::BadValue},
      {"a raw control byte", head + "road=folder\npath=/r/a\tb\n" + tail, RecordFault::BadValue},
      {"a carriage return inside a line", head + "road=folder\npath=/r/a\rb\n" + tail,
       RecordFault::BadValue},
  };
  // Every case must fail and name exactly its own fault.
  for (const auto& c : cases) {
    const RecordDecoded decoded = DecodeBackupRecord(Bytes(c.text));
    EXPECT_FALSE(decoded.ok()) << c.what;
    EXPECT_EQ(decoded.fault, c.fault) << c.what;
  }
}

// What could not be read back as itself is never written, so no record names a wrong place.
TEST(BackupRecord, WritesNothingThatWouldNotReadBack) {
  // Hour 25 and year 10000 cannot be written in the fixed-width time form or would not read back,
  // so encoding must refuse them.
  BackupOrigin lateClock = Card("", "STARTUP.XML");
  lateClock.time.hour = 25;
  BackupOrigin farFuture = Card("", "STARTUP.XML");
  farFuture.time.year = 10000;
  const struct {
    const char* what;
    BackupOrigin origin;
  } cases[] = {
      {"no path", Folder("")},
      {"no card name", Card("", "")},
      {"a card name with a folder", Card("", "a/STARTUP.XML")},
      {"a NUL in a path", Folder(std::string("/r/a\0b", 6))},
      {"an edition past the last", Folder("/r/m.KPX", {BackupKind::MainProgram, 8})},
      {"a negative edition", Folder("/r/m.KPX", {BackupKind::MainProgram, -1})},
      {"an hour out of range", lateClock},
      {"a five-digit year", farFuture},
      {"a record too large", Folder("/" + std::string(kLargestBackupRecord, 'a'))},
  };
  for (const auto& c : cases) EXPECT_FALSE(EncodeBackupRecord(c.origin)) << c.what;

  // Only the fields that count are written: the other road's, and a start-up file's edition,
  // are left out.
  BackupOrigin mixed = Card("", "STARTUP.XML", {BackupKind::StartupSettings, 3});
  // A card origin given a start-up edition of 3 and a stray localPath encodes without either, so
  // it decodes to the plain Card origin.
  mixed.place.localPath = "/r/STARTUP.XML";
  const auto text = EncodeBackupRecord(mixed);
  ASSERT_TRUE(text);
  EXPECT_EQ(*DecodeBackupRecord(Bytes(*text)).origin, Card("", "STARTUP.XML"));
}

}  // namespace
}  // namespace zelvan::platform
