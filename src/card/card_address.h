#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvan::card {

// The name a Wi-Fi SD card answers to out of the box.
inline constexpr std::string_view kDefaultCardAddress = "flashair";

// The card's address as the user writes it, made into the form every exchange puts after
// "http://": a host name or a dotted IPv4 address, either with ":port" (1-65535). Blanks
// around it, a leading "http://" and one trailing "/" are dropped. Nothing for anything else:
// a path, a user name, an IPv4 address with a part out of range or with leading zeros (which
// the HTTP library would read as octal), or a host name whose last label is all digits (read
// as a short form of an IPv4 address).
std::optional<std::string> NormalizeCardAddress(std::string_view text);

// The address an exchange uses: a non-empty fixed one (the environment's, a test's) wins;
// otherwise the stored setting when it is well formed; otherwise the default. A setting the
// user mistyped by hand in the file reaches no unexpected place: the default is used.
std::string EffectiveCardAddress(std::string_view fixed, std::string_view stored);

}  // namespace zelvan::card
