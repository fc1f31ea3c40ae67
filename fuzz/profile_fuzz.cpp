// Zelvan.ini's reader and writer on any file and any section, key and value: a write the file
// cannot hold is refused with the file untouched, a value written reads back exactly, and the
// write changes at most the one line of its key: every other line stays byte for byte, or in a
// file saved as UTF-16 unit for unit, and the file keeps its encoding.
//
// Input: [flags][section length][key length][value length][section][key][value][file].
// Flag bit 0: there is no file yet. Bit 1: the file is a UTF-16 byte-order mark (big-endian with
// bit 2) and then the file's bytes, which need not be whole or well-formed UTF-16.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

using namespace zelvan;
namespace fs = std::filesystem;

// A folder of this process's own, in memory where the system has /dev/shm.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path made = base / ("zelvan-profile-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(made);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Folder(), ignored);
    });
    return made;
  }();
  return folder;
}

void PutFile(const fs::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_REQUIRE(fd >= 0);
  FUZZ_REQUIRE(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

std::optional<std::string> FileText(const fs::path& file) {
  const platform::ReadResult read = platform::ReadWholeFile(file, 1 << 20);
  if (read.status == platform::ReadStatus::NotFound) return std::nullopt;
  FUZZ_REQUIRE(read.ok());
  return std::string(read.bytes.begin(), read.bytes.end());
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// What a private-profile file can hold and give back: one line per key, "[name]" sections.
bool CanHold(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view breaks("\r\n\0", 3);
  section = Trimmed(section);
  key = Trimmed(key);
  if (section.find_first_of(breaks) != std::string_view::npos ||
      key.find_first_of(breaks) != std::string_view::npos ||
      value.find_first_of(breaks) != std::string_view::npos) {
    return false;
  }
  return section.find(']') == std::string_view::npos && !key.empty() &&
         key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

// True when after differs from before in the characters of at most one line of before.
template <typename Char>
bool ChangesAtMostOneLine(std::basic_string_view<Char> before, std::basic_string_view<Char> after) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  return before.substr(prefix, before.size() - prefix - suffix).find(Char('\n')) ==
         std::basic_string_view<Char>::npos;
}

enum class Encoding { Bytes, Utf16Le, Utf16Be };

Encoding EncodingOf(std::string_view file) {
  if (file.starts_with("\xFF\xFE")) return Encoding::Utf16Le;
  if (file.starts_with("\xFE\xFF")) return Encoding::Utf16Be;
  return Encoding::Bytes;
}

std::u16string Units(std::string_view file, Encoding encoding) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < file.size(); i += 2) {
    const auto first = static_cast<unsigned char>(file[i]);
    const auto second = static_cast<unsigned char>(file[i + 1]);
    units += static_cast<char16_t>(encoding == Encoding::Utf16Le ? first | (second << 8)
                                                                 : (first << 8) | second);
  }
  return units;
}

std::optional<int> PlainNumber(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(std::string(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(std::span<const std::uint8_t>(data, size));
  const std::uint8_t flags = input.Byte();
  const std::size_t sectionLength = input.Byte() % 32;
  const std::size_t keyLength = input.Byte() % 32;
  const std::size_t valueLength = input.Byte() % 64;
  const std::string section = input.Text(sectionLength);
  const std::string key = input.Text(keyLength);
  const std::string value = input.Text(valueLength);
  std::string content = std::string(fuzz::AsText(input.Rest()));
  if ((flags & 2) != 0) content.insert(0, (flags & 4) != 0 ? "\xFE\xFF" : "\xFF\xFE");

  const fs::path file = Folder() / "Zelvan.ini";
  std::error_code ignored;
  fs::remove(file, ignored);
  if ((flags & 1) == 0) PutFile(file, content);
  const std::optional<std::string> before = FileText(file);

  const Encoding encoding = before ? EncodingOf(*before) : Encoding::Bytes;
  const bool utf16 = encoding != Encoding::Bytes;
  // A UTF-16 file cut in the middle of a unit is torn, and is neither read nor rewritten.
  const bool torn = utf16 && before->size() % 2 != 0;

  // Reads of anything never fail or misbehave, and give only text from a UTF-16 file.
  const std::string read = platform::ReadProfileText(file, section, key, "default");
  (void)platform::ReadProfileInt(file, section, key, 7);
  if (utf16) FUZZ_REQUIRE(fuzz::IsWellFormedUtf8(read));
  if (torn) FUZZ_REQUIRE(read == "default");

  const platform::WriteResult written = platform::WriteProfileText(file, section, key, value);
  const std::optional<std::string> after = FileText(file);
  const bool holdsText = fuzz::IsWellFormedUtf8(section) && fuzz::IsWellFormedUtf8(key) &&
                         fuzz::IsWellFormedUtf8(value);
  if (!CanHold(section, key, value) || torn || (utf16 && !holdsText)) {
    FUZZ_REQUIRE(!written.ok());
    FUZZ_REQUIRE(after == before);
    return 0;
  }
  FUZZ_REQUIRE(written.ok());
  FUZZ_REQUIRE(after.has_value());
  FUZZ_REQUIRE(platform::ReadProfileText(file, section, key, "\x01never") == value);
  if (before && utf16) {
    // Written back whole in the file's own encoding: no byte line joins it.
    FUZZ_REQUIRE(EncodingOf(*after) == encoding && after->size() % 2 == 0);
    FUZZ_REQUIRE(ChangesAtMostOneLine<char16_t>(Units(*before, encoding), Units(*after, encoding)));
  } else if (before) {
    FUZZ_REQUIRE(ChangesAtMostOneLine<char>(*before, *after));
  }
  if (const auto number = PlainNumber(value)) {
    FUZZ_REQUIRE(platform::ReadProfileInt(file, section, key, 7) == *number);
  }
  return 0;
}
