#pragma once

// What every fuzz target shares: a check that turns a broken property into a finding, a reader
// for inputs that carry more than one part, and buffers of exactly the input's size.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A property that does not hold ends the run like a crash, so libFuzzer keeps the input.
#define FUZZ_REQUIRE(condition)                                                               \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "property broken at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (false)

namespace zelvan::fuzz {

// Takes an input apart from its front. Past the end every read gives zeros or nothing, so any
// input is a valid one.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint8_t Byte() { return at_ < data_.size() ? data_[at_++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(U16() | (U16() << 16)); }

  std::span<const std::uint8_t> Bytes(std::size_t count) {
    const std::size_t take = std::min(count, data_.size() - at_);
    const auto part = data_.subspan(at_, take);
    at_ += take;
    return part;
  }
  std::string Text(std::size_t count) {
    const auto part = Bytes(count);
    return {part.begin(), part.end()};
  }
  std::span<const std::uint8_t> Rest() { return Bytes(data_.size() - at_); }
  bool AtEnd() const { return at_ >= data_.size(); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

// A heap copy with no slack after the last byte, so AddressSanitizer sees a read one byte past
// the end. (A vector may hold more than its size, and libstdc++ does not mark the spare room.)
class ExactBuffer {
 public:
  explicit ExactBuffer(std::span<const std::uint8_t> bytes)
      : size_(bytes.size()), bytes_(new std::uint8_t[bytes.size()]) {
    if (size_ > 0) std::memcpy(bytes_.get(), bytes.data(), size_);
  }
  std::span<std::uint8_t> span() { return {bytes_.get(), size_}; }
  std::span<const std::uint8_t> span() const { return {bytes_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> bytes_;
};

// A small deterministic generator for values the input does not spell out.
class Mixer {
 public:
  explicit Mixer(std::span<const std::uint8_t> seedBytes) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const std::uint8_t byte : seedBytes) hash = (hash ^ byte) * 1099511628211ull;
    state_ = hash;
  }
  std::uint64_t Next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Well-formed UTF-8 as Unicode's table of byte sequences has it: no overlong forms, no
// surrogates, nothing past U+10FFFF.
inline bool IsWellFormedUtf8(std::string_view text) {
  const auto in = [](unsigned char b, unsigned char low, unsigned char high) {
    return b >= low && b <= high;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 <= 0x7F) {
      length = 1;
    } else if (in(b0, 0xC2, 0xDF)) {
      length = 2;
    } else if (in(b0, 0xE0, 0xEF)) {
      length = 3;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (in(b0, 0xF0, 0xF4)) {
      length = 4;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if (!(k == 1 ? in(b, low, high) : in(b, 0x80, 0xBF))) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace zelvan::fuzz
