/*
 * Converts between UTF-16 units and UTF-8 bytes. A LoneSurrogates choice decides what happens to
 * an unpaired surrogate. With Keep, it crosses in its three-byte form both ways, so a file's odd
 * unit survives a round trip; with Replace, it becomes U+FFFD. Utf16OfUtf8 also applies the choice
 * to bytes that are no UTF-8: it fails on them under Keep and replaces them under Replace.
 */
#include "platform/utf16.h"

#include <cstdint>

namespace zelvan::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t point) { return point >= 0xD800 && point <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t point) {
  // The shortest form is chosen by range: U+20AC, for instance, needs three bytes, E2 82 AC.
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The code point starting at text[i] and how many bytes it takes, or nothing (and one byte)
// for a sequence that is no UTF-8: overlong, past U+10FFFF, cut short. A surrogate's
// three-byte form is decoded; the caller decides whether it stands.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t size = 0;
  char32_t point = 0;
  char32_t least = 0;
  // C0 and C1 could lead only overlong two-byte forms, and F5 and up only points past U+10FFFF, so
  // they fall to the failure below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    point = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    point = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    point = lead & 0x07;
    least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (size > text.size() - i) return std::nullopt;
  for (std::size_t k = 1; k < size; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (byte & 0x3F);
  }
  // This check catches overlong three- and four-byte forms, such as E0 80 80 decoding to 0. Length
  // stays 1 on every failure, so the caller moves on by a single byte.
  if (point < least || point > 0x10FFFF) return std::nullopt;
  length = size;
  return point;
}

}  // namespace

std::string Utf8OfUtf16(std::u16string_view units, LoneSurrogates lone) {
  std::string utf8;
  utf8.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    // A lead surrogate at the end, or one before anything but a trail surrogate, falls through and
    // is treated as lone.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
      const char32_t next = units[i + 1];
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
        AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(utf8, IsSurrogate(unit) && lone == LoneSurrogates::Replace ? kReplacement : unit);
  }
  return utf8;
}

std::optional<std::u16string> Utf16OfUtf8(std::string_view text, LoneSurrogates lone) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    std::optional<char32_t> point = DecodeUtf8(text, i, length);
    i += length;
    // Under Keep a decoded surrogate stands, but any bytes that are no UTF-8 fail the whole text.
    if (!point || (IsSurrogate(*point) && lone == LoneSurrogates::Replace)) {
      if (lone == LoneSurrogates::Keep) return std::nullopt;
      point = kReplacement;
    }
    if (*point < 0x10000) {
      units += static_cast<char16_t>(*point);
    } else {
      // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D, and its low ten, 0x200,
      // give DE00.
      units += static_cast<char16_t>(0xD800 + ((*point - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((*point - 0x10000) & 0x3FF));
    }
  }
  return units;
}

}  // namespace zelvan::platform
