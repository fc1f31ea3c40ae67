/*
 * Turns a card address as the user writes it into host or host:port, or into nothing.
 * NormalizeCardAddress trims it, drops the scheme and one trailing slash, splits off the port at
 * the first colon and checks the host with IsHost. IsHost splits the host at dots: labels made
 * only of digits must form a four-part IPv4 address; otherwise each must be a host label, with a
 * last one that is not all digits.
 */
#include "card/card_address.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace zelvan::card {
namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::size_t kMaxHostName = 253;
constexpr std::size_t kMaxLabel = 63;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // Only the text side is lowered, so the prefix must be written in lower case, as kScheme is.
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
    return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
  });
}

// Every dot yields a label, so "a..b" gives an empty middle label and "a." an empty last one,
// which IsHostLabel then rejects.
std::vector<std::string_view> Labels(std::string_view host) {
  std::vector<std::string_view> labels;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = host.find('.', start);
    labels.push_back(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return labels;
    start = dot + 1;
  }
}

// A number of at most max without leading zeros ("0" itself is fine).
std::optional<unsigned> Decimal(std::string_view digits, unsigned max) {
  // At most five digits keeps from_chars inside unsigned range, so its result needs no check; "08"
  // and "00" fail for their leading zero.
  if (!AllDigits(digits) || digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) {
    return std::nullopt;
  }
  unsigned value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (value > max) return std::nullopt;
  return value;
}

bool IsIpv4(const std::vector<std::string_view>& labels) {
  return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), [](std::string_view part) {
           return Decimal(part, 255).has_value();
         });
}

bool IsHostLabel(std::string_view label) {
  if (label.empty() || label.size() > kMaxLabel) return false;
  if (label.front() == '-' || label.back() == '-') return false;
  return std::all_of(label.begin(), label.end(),
                     [](char c) { return IsAlpha(c) || IsDigit(c) || c == '-'; });
}

bool IsHost(std::string_view host) {
  if (host.empty() || host.size() > kMaxHostName) return false;
  const std::vector<std::string_view> labels = Labels(host);
  // Labels made only of digits, such as "10.0.1", are judged only as IPv4, so three parts fail.
  if (std::all_of(labels.begin(), labels.end(), AllDigits)) return IsIpv4(labels);
  return std::all_of(labels.begin(), labels.end(), IsHostLabel) && !AllDigits(labels.back());
}

}  // namespace

std::optional<std::string> NormalizeCardAddress(std::string_view text) {
  text = Trim(text);
  if (StartsWithNoCase(text, kScheme)) text.remove_prefix(kScheme.size());
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);

  std::string_view host = text;
  std::optional<unsigned> port;
  // Only the first colon splits: "h:1:2" leaves "1:2" as port text, which Decimal refuses, as it
  // does an empty port.
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    port = Decimal(text.substr(colon + 1), 65535);
    if (!port || *port == 0) return std::nullopt;
  }
  if (!IsHost(host)) return std::nullopt;
  std::string address(host);
  if (port) address += ":" + std::to_string(*port);
  return address;
}

std::string EffectiveCardAddress(std::string_view fixed, std::string_view stored) {
  if (!fixed.empty()) return std::string(fixed);
  if (auto address = NormalizeCardAddress(stored)) return *address;
  return std::string(kDefaultCardAddress);
}

}  // namespace zelvan::card
