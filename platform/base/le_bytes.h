#pragma once
// Little-endian fields in byte buffers. Fixed layouts (DEVMODE, printer data, records on disk)
// are read and written field by field through these, never by casting structs over bytes.
// Every access is bounds-checked: a field that does not lie inside the buffer throws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

using ByteSpan = std::span<std::uint8_t>;
using ConstByteSpan = std::span<const std::uint8_t>;

// True when `width` bytes at `offset` lie inside a buffer of `size` bytes (no overflow).
constexpr bool FieldFits(std::size_t size, std::size_t offset, std::size_t width) {
  return offset <= size && width <= size - offset;
}

namespace detail {
inline void CheckField(std::size_t size, std::size_t offset, std::size_t width) {
  if (!FieldFits(size, offset, width)) throw std::out_of_range("byte field outside its buffer");
}
}  // namespace detail

inline std::uint64_t GetLe(ConstByteSpan b, std::size_t offset, std::size_t width) {
  detail::CheckField(b.size(), offset, width);
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v |= std::uint64_t{b[offset + i]} << (8 * i);
  return v;
}

inline void PutLe(ByteSpan b, std::size_t offset, std::size_t width, std::uint64_t v) {
  detail::CheckField(b.size(), offset, width);
  for (std::size_t i = 0; i < width; ++i) b[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint8_t GetU8(ConstByteSpan b, std::size_t o) { return static_cast<std::uint8_t>(GetLe(b, o, 1)); }
inline std::uint16_t GetU16(ConstByteSpan b, std::size_t o) { return static_cast<std::uint16_t>(GetLe(b, o, 2)); }
inline std::int16_t GetI16(ConstByteSpan b, std::size_t o) { return static_cast<std::int16_t>(GetLe(b, o, 2)); }
inline std::uint32_t GetU32(ConstByteSpan b, std::size_t o) { return static_cast<std::uint32_t>(GetLe(b, o, 4)); }
inline std::int32_t GetI32(ConstByteSpan b, std::size_t o) { return static_cast<std::int32_t>(GetLe(b, o, 4)); }

inline void PutU8(ByteSpan b, std::size_t o, std::uint8_t v) { PutLe(b, o, 1, v); }
inline void PutU16(ByteSpan b, std::size_t o, std::uint16_t v) { PutLe(b, o, 2, v); }
inline void PutI16(ByteSpan b, std::size_t o, std::int16_t v) { PutLe(b, o, 2, static_cast<std::uint16_t>(v)); }
inline void PutU32(ByteSpan b, std::size_t o, std::uint32_t v) { PutLe(b, o, 4, v); }
inline void PutI32(ByteSpan b, std::size_t o, std::int32_t v) { PutLe(b, o, 4, static_cast<std::uint32_t>(v)); }

// Fixed-size UTF-16 text field of `chars` characters: read up to the first NUL.
inline std::u16string GetWideText(ConstByteSpan b, std::size_t o, std::size_t chars) {
  detail::CheckField(b.size(), o, chars * 2);
  std::u16string s;
  for (std::size_t i = 0; i < chars; ++i) {
    char16_t c = static_cast<char16_t>(GetU16(b, o + 2 * i));
    if (c == 0) break;
    s.push_back(c);
  }
  return s;
}

// Writes at most chars - 1 characters and zero-fills the rest, so the field always ends in NUL.
inline void PutWideText(ByteSpan b, std::size_t o, std::size_t chars, std::u16string_view s) {
  detail::CheckField(b.size(), o, chars * 2);
  for (std::size_t i = 0; i < chars; ++i) {
    char16_t c = (chars > 0 && i + 1 < chars && i < s.size()) ? s[i] : u'\0';
    PutU16(b, o + 2 * i, c);
  }
}

// Fixed-size 8-bit text field of `size` bytes, read up to the first NUL.
inline std::string GetNarrowText(ConstByteSpan b, std::size_t o, std::size_t size) {
  detail::CheckField(b.size(), o, size);
  std::string s;
  for (std::size_t i = 0; i < size && b[o + i] != 0; ++i) s.push_back(static_cast<char>(b[o + i]));
  return s;
}

// Writes at most size - 1 bytes and zero-fills the rest.
inline void PutNarrowText(ByteSpan b, std::size_t o, std::size_t size, std::string_view s) {
  detail::CheckField(b.size(), o, size);
  for (std::size_t i = 0; i < size; ++i)
    b[o + i] = (i + 1 < size && i < s.size()) ? static_cast<std::uint8_t>(s[i]) : 0;
}

// Sequential access for layouts read or written field after field; each step is bounds-checked
// like the functions above.
class LeWriter {
 public:
  explicit LeWriter(ByteSpan out) : out_(out) {}
  void U32(std::uint32_t v) { Put(4, v); }
  void U64(std::uint64_t v) { Put(8, v); }
  template <std::size_t N>
  void Chars(const std::array<char16_t, N>& text) {
    for (char16_t c : text) Put(2, c);
  }
  template <std::size_t N>
  void Bytes(const std::array<std::uint8_t, N>& bytes) {
    for (std::uint8_t b : bytes) Put(1, b);
  }
  std::size_t position() const { return pos_; }

 private:
  void Put(std::size_t width, std::uint64_t v) {
    PutLe(out_, pos_, width, v);
    pos_ += width;
  }
  ByteSpan out_;
  std::size_t pos_ = 0;
};

class LeReader {
 public:
  explicit LeReader(ConstByteSpan in) : in_(in) {}
  std::uint32_t U32() { return static_cast<std::uint32_t>(Get(4)); }
  std::uint64_t U64() { return Get(8); }
  template <std::size_t N>
  void Chars(std::array<char16_t, N>& text) {
    for (char16_t& c : text) c = static_cast<char16_t>(Get(2));
  }
  template <std::size_t N>
  void Bytes(std::array<std::uint8_t, N>& bytes) {
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(Get(1));
  }
  std::size_t position() const { return pos_; }

 private:
  std::uint64_t Get(std::size_t width) {
    const std::uint64_t v = GetLe(in_, pos_, width);
    pos_ += width;
    return v;
  }
  ConstByteSpan in_;
  std::size_t pos_ = 0;
};

}  // namespace plat
