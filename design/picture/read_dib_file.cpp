// Reading a BMP file's packed bitmap.
#include "design/picture/read_dib_file.h"

#include <new>
#include <stdexcept>

namespace {
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint16_t kBitmapType = 0x4D42;  // "BM" in file order
}  // namespace

std::optional<std::vector<std::uint8_t>> ReadDibFile(plat::Stream& file) {
  const std::uint64_t length = file.Length();
  std::uint8_t header[kFileHeaderSize];
  if (file.Read(header, kFileHeaderSize) != kFileHeaderSize) return std::nullopt;
  if (std::uint16_t(header[0] | header[1] << 8) != kBitmapType) return std::nullopt;
  // A file that grew after its length was taken has no bytes to spare for the header.
  if (length < kFileHeaderSize) return std::nullopt;
  std::vector<std::uint8_t> block;
  try {
    block.assign(std::size_t(length), 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  } catch (const std::length_error&) {
    return std::nullopt;
  }
  const std::size_t wanted = std::size_t(length) - kFileHeaderSize;
  if (wanted != 0 && file.Read(block.data(), wanted) != wanted) return std::nullopt;
  return block;
}
