#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::platform {

// How a settings file holds its text. A file that begins with a UTF-16 byte-order mark (as
// Notepad's "Unicode" saves it, and as the Windows profile functions read and write it) is
// UTF-16 in that byte order; any other file is taken as the bytes it holds, whatever their
// encoding. A file is written back in the encoding it was read in, so it never holds two.
enum class ProfileEncoding { Bytes, Utf16Le, Utf16Be };

struct ProfileText {
  std::string text;  // UTF-16 as UTF-8, the mark as U+FEFF first; lone surrogates kept
  ProfileEncoding encoding = ProfileEncoding::Bytes;
};

// Nothing for UTF-16 that ends in half a unit: such a file is torn, and a rewrite would lose
// the half.
std::optional<ProfileText> DecodeProfile(std::span<const std::uint8_t> bytes);
// The file's bytes. Nothing where UTF-16 cannot hold the text: bytes that are neither UTF-8
// nor a lone surrogate kept from the file.
std::optional<std::vector<std::uint8_t>> EncodeProfile(const ProfileText& profile);
// Whether names and values can be written into a file of the encoding: UTF-16 holds only
// UTF-8 text, a byte file any bytes.
bool CanHoldText(ProfileEncoding encoding, std::string_view text);
// A value as the program reads it: a lone surrogate of a UTF-16 file becomes U+FFFD, as the
// program holds only UTF-8 from such a file.
std::string ValueText(ProfileEncoding encoding, std::string_view value);

}  // namespace zelvan::platform
