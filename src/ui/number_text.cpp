/*
 * Maps full-width digits and two minus signs to ASCII. At each position the text is tested against
 * the table, and the longest parts are the three-byte sequences.
 */
#include "ui/number_text.h"

#include <algorithm>
#include <array>

namespace zelvan::ui {
namespace {

struct WideForm {
  std::string_view utf8;
  char ascii;
};

// "０"–"９" are EF BC 90 to EF BC 99; "－" is EF BC 8D; "−" is E2 88 92.
constexpr std::array<WideForm, 12> kWideForms = {{
    {"\xEF\xBC\x90", '0'},
    {"\xEF\xBC\x91", '1'},
    {"\xEF\xBC\x92", '2'},
    {"\xEF\xBC\x93", '3'},
    {"\xEF\xBC\x94", '4'},
    {"\xEF\xBC\x95", '5'},
    {"\xEF\xBC\x96", '6'},
    {"\xEF\xBC\x97", '7'},
    {"\xEF\xBC\x98", '8'},
    {"\xEF\xBC\x99", '9'},
    {"\xEF\xBC\x8D", '-'},
    {"\xE2\x88\x92", '-'},
}};

}  // namespace

std::string HalfWidthNumber(std::string_view utf8) {
  std::string narrow;
  narrow.reserve(utf8.size());
  while (!utf8.empty()) {
    // Each position is tried against all 12 forms in turn. The first form whose bytes the
    // remaining text starts with wins.
    const auto* form = std::find_if(kWideForms.begin(), kWideForms.end(),
                                    [&](const WideForm& f) { return utf8.starts_with(f.utf8); });
    if (form != kWideForms.end()) {
      narrow += form->ascii;
      utf8.remove_prefix(form->utf8.size());
    } else {
      // An unmatched byte is copied alone. A multi-byte character outside the table therefore
      // passes through unchanged, one byte per loop.
      narrow += utf8.front();
      utf8.remove_prefix(1);
    }
  }
  return narrow;
}

std::optional<char> DigitOf(char32_t ch) {
  if (ch >= U'0' && ch <= U'9') return static_cast<char>(ch);
  // The offset from the full-width zero gives the digit, so U+FF13 becomes '0' + 3.
  if (ch >= U'０' && ch <= U'９') return static_cast<char>('0' + (ch - U'０'));
  return std::nullopt;
}

}  // namespace zelvan::ui
