// A backup's record, any bytes: the reader never crashes, and whatever it accepts is written
// back as a record that reads as the same origin; an origin built from the input, when it can
// be written at all, reads back as itself.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/backup_record.h"

namespace {

using namespace zelvan::platform;
namespace fuzz = zelvan::fuzz;

void CheckWrittenReadsBack(const BackupOrigin& origin) {
  const auto text = EncodeBackupRecord(origin);
  if (!text) return;
  FUZZ_REQUIRE(text->size() <= kLargestBackupRecord);
  const fuzz::ExactBuffer exact(fuzz::AsBytes(*text));
  const RecordDecoded back = DecodeBackupRecord(exact.span());
  FUZZ_REQUIRE(back.ok());
  FUZZ_REQUIRE(EncodeBackupRecord(*back.origin) == text);
}

BackupOrigin OriginFrom(fuzz::ByteReader& in) {
  BackupOrigin origin;
  const std::uint8_t bits = in.Byte();
  origin.place.road = (bits & 1) ? BackupRoad::Card : BackupRoad::Folder;
  origin.content.kind = static_cast<BackupKind>((bits >> 1) % 3);
  origin.content.edition = static_cast<std::int8_t>(in.Byte());
  origin.time = {in.U16() % 10050, in.Byte() % 14, in.Byte() % 33,
                 in.Byte() % 26,   in.Byte() % 62, in.Byte() % 62};
  origin.size = static_cast<std::uint64_t>(in.U32()) << (in.Byte() % 33);
  origin.place.localPath = in.Text(in.Byte());
  origin.place.cardFolder = in.Text(in.Byte());
  origin.place.cardName = in.Text(in.Byte());
  return origin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const fuzz::ExactBuffer exact(input);
  const RecordDecoded decoded = DecodeBackupRecord(exact.span());
  if (decoded.ok()) {
    const auto origin = *decoded.origin;
    FUZZ_REQUIRE(origin.content.edition >= 0 && origin.content.edition < kBackupEditionCount);
    FUZZ_REQUIRE(origin.place.road == BackupRoad::Folder ? !origin.place.localPath.empty()
                                                         : !origin.place.cardName.empty());
    const auto text = EncodeBackupRecord(origin);
    FUZZ_REQUIRE(text.has_value());
    const RecordDecoded again = DecodeBackupRecord(fuzz::AsBytes(*text));
    FUZZ_REQUIRE(again.ok() && *again.origin == origin);
  }

  fuzz::ByteReader in(input);
  CheckWrittenReadsBack(OriginFrom(in));
  return 0;
}
