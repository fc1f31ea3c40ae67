#include <windows.h>

#include <climits>

#include "platform/codepage.h"

namespace zelvan::platform {
namespace {

constexpr UINT kCp932 = 932;

// The system's tables give every byte a character, the bytes no CP932 text holds on their own
// included (80, A0, FD..FF map to private characters). Such bytes mean the text is not CP932,
// as the iconv build finds, so they are refused here too.
bool HoldsStrayByte(std::string_view cp932) {
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp932[i]);
    if (IsCp932LeadByte(byte)) {
      ++i;
    } else if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD) {
      return true;
    }
  }
  return false;
}

std::optional<std::wstring> ToWide(UINT codePage, std::string_view text) {
  if (text.empty()) return std::wstring();
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int wide =
      ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (wide <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), wide) !=
      wide) {
    return std::nullopt;
  }
  return out;
}

// Nothing where a character has no bytes of its own in the code page: the system would put
// its default character (or a look-alike) in its place.
std::optional<std::string> FromWide(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return std::string();
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  // UTF-8 takes neither the best-fit flag nor the default-character check, but refuses a lone
  // surrogate with WC_ERR_INVALID_CHARS.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int bytes = ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                          usedDefaultOut);
  if (bytes <= 0 || usedDefault) return std::nullopt;
  std::string out(static_cast<std::size_t>(bytes), '\0');
  if (::WideCharToMultiByte(codePage, flags, wide.data(), size, out.data(), bytes, nullptr,
                            usedDefaultOut) != bytes ||
      usedDefault) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> Convert(UINT from, UINT to, std::string_view text) {
  const std::optional<std::wstring> wide = ToWide(from, text);
  if (!wide) return std::nullopt;
  return FromWide(to, *wide);
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  if (HoldsStrayByte(cp932)) return std::nullopt;
  return Convert(kCp932, CP_UTF8, cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  std::optional<std::string> cp932 = Convert(CP_UTF8, kCp932, utf8);
  // A character the table gives the bytes of another ("−" comes back as "－") would name
  // another file or folder, so such text has no counterpart here.
  if (!cp932 || Convert(kCp932, CP_UTF8, *cp932) != utf8) return std::nullopt;
  return cp932;
}

std::string ProgramTextOfStored(std::string stored) {
  if (IsUtf8(stored)) return stored;
  return Cp932ToUtf8(stored).value_or(std::move(stored));
}

}  // namespace zelvan::platform
