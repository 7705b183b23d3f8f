#pragma once
// Little-endian field-by-field access to fixed byte layouts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qlport {

class ByteWriter {
 public:
  explicit ByteWriter(std::span<std::uint8_t> out) : out_(out) {}
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[pos_++] = std::uint8_t(v >> (8 * i));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_[pos_++] = std::uint8_t(v >> (8 * i));
  }
  template <std::size_t N>
  void Chars(const std::array<char16_t, N>& text) {
    for (char16_t c : text) {
      out_[pos_++] = std::uint8_t(c);
      out_[pos_++] = std::uint8_t(c >> 8);
    }
  }
  template <std::size_t N>
  void Bytes(const std::array<std::uint8_t, N>& bytes) {
    for (std::uint8_t b : bytes) out_[pos_++] = b;
  }
  std::size_t position() const { return pos_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t pos_ = 0;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(in_[pos_++]) << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(in_[pos_++]) << (8 * i);
    return v;
  }
  template <std::size_t N>
  void Chars(std::array<char16_t, N>& text) {
    for (char16_t& c : text) {
      c = char16_t(in_[pos_] | (in_[pos_ + 1] << 8));
      pos_ += 2;
    }
  }
  template <std::size_t N>
  void Bytes(std::array<std::uint8_t, N>& bytes) {
    for (std::uint8_t& b : bytes) b = in_[pos_++];
  }
  std::size_t position() const { return pos_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
};

}  // namespace qlport
