/*
 * Turns a settings file's bytes into the text the parser works on, and back again. DecodeProfile
 * chooses the encoding from a leading byte-order mark and keeps that mark in the text, so
 * EncodeProfile writes the same ProfileText back in the same byte order. A file without a mark
 * passes through as the bytes it holds. CanHoldText and ValueText govern what may go into a UTF-16
 * file and what is read out of one.
 */
#include "platform/profile_encoding.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/utf16.h"

namespace zelvan::platform {
namespace {

constexpr std::uint8_t kBomLe[] = {0xFF, 0xFE};
constexpr std::uint8_t kBomBe[] = {0xFE, 0xFF};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

std::optional<ProfileText> DecodeProfile(std::span<const std::uint8_t> bytes) {
  ProfileText profile;
  if (StartsWith(bytes, kBomLe)) {
    profile.encoding = ProfileEncoding::Utf16Le;
  } else if (StartsWith(bytes, kBomBe)) {
    profile.encoding = ProfileEncoding::Utf16Be;
  } else {
    profile.text.assign(bytes.begin(), bytes.end());
    return profile;
  }
  // An odd byte count leaves half a unit, so nothing is returned: FF FE 41 gives nothing rather
  // than text missing its last byte.
  if (bytes.size() % 2 != 0) return std::nullopt;
  const bool little = profile.encoding == ProfileEncoding::Utf16Le;
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint8_t first = bytes[2 * i];
    const std::uint8_t second = bytes[2 * i + 1];
    // The mark is decoded along with the rest: FF FE 41 00 gives the units FEFF 0041, so the text
    // starts with U+FEFF.
    units[i] = static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
  }
  profile.text = Utf8OfUtf16(units, LoneSurrogates::Keep);
  return profile;
}

std::optional<std::vector<std::uint8_t>> EncodeProfile(const ProfileText& profile) {
  if (profile.encoding == ProfileEncoding::Bytes) {
    return std::vector<std::uint8_t>(profile.text.begin(), profile.text.end());
  }
  const std::optional<std::u16string> units = Utf16OfUtf8(profile.text, LoneSurrogates::Keep);
  if (!units) return std::nullopt;
  const bool little = profile.encoding == ProfileEncoding::Utf16Le;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(units->size() * 2);
  for (const char16_t unit : *units) {
    // Unit 0x20AC goes out as AC 20 in little-endian order and as 20 AC in big-endian order.
    const auto low = static_cast<std::uint8_t>(unit & 0xFF);
    const auto high = static_cast<std::uint8_t>(unit >> 8);
    bytes.push_back(little ? low : high);
    bytes.push_back(little ? high : low);
  }
  return bytes;
}

bool CanHoldText(ProfileEncoding encoding, std::string_view text) {
  return encoding == ProfileEncoding::Bytes || IsUtf8(text);
}

std::string ValueText(ProfileEncoding encoding, std::string_view value) {
  if (encoding == ProfileEncoding::Bytes || IsUtf8(value)) return std::string(value);
  // A kept lone surrogate in its three-byte form is no UTF-8, but Keep turns it into its unit, and
  // Replace then writes U+FFFD for it.
  return Utf8OfUtf16(Utf16OfUtf8(value, LoneSurrogates::Keep).value_or(u""),
                     LoneSurrogates::Replace);
}

}  // namespace zelvan::platform
