#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>

namespace zelvan::platform {
namespace {

// An iconv descriptor carries conversion state, so each call opens its own; the calls are
// rare and short, and this keeps the functions safe to use from any thread.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> Convert(std::string_view input) {
    if (!valid()) return std::nullopt;
    std::string output(input.size() * 2 + 16, '\0');
    // iconv's interface is not const-correct; it never writes through the input pointer.
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t written = 0;
    // The last pass (null input) flushes any shift state; CP932 has none, but this keeps
    // the loop correct for any pairing.
    bool flushing = false;
    while (true) {
      char* out = output.data() + written;
      std::size_t outLeft = output.size() - written;
      const std::size_t result = flushing ? iconv(cd_, nullptr, nullptr, &out, &outLeft)
                                          : iconv(cd_, &in, &inLeft, &out, &outLeft);
      written = output.size() - outLeft;
      if (result != static_cast<std::size_t>(-1)) {
        if (flushing) break;
        flushing = true;
        continue;
      }
      if (errno != E2BIG) return std::nullopt;  // EILSEQ or a sequence cut short (EINVAL)
      output.resize(output.size() * 2);
    }
    output.resize(written);
    return output;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  return Converter("UTF-8", "CP932").Convert(cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  std::optional<std::string> cp932 = Converter("CP932", "UTF-8").Convert(utf8);
  // iconv gives a few characters the bytes of another one: "¥" becomes 5C, the byte of "",
  // "‾" becomes "~", "〜" comes back as "～". A name so changed names another file, or
  // another folder, so such text has no counterpart here.
  if (!cp932 || Converter("UTF-8", "CP932").Convert(*cp932) != utf8) return std::nullopt;
  return cp932;
}

std::string ProgramTextOfStored(std::string stored) { return stored; }

}  // namespace zelvan::platform
