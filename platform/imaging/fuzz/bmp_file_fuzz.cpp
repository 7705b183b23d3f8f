// Hostile BMP files: decoding gives a picture whose rows are all there, or none.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/imaging/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto picture = plat::DecodeBmpFile(std::span(data, size));
  if (picture && picture->dib.bits.size() != std::size_t(picture->dib.Stride()) * std::size_t(picture->dib.AbsHeight()))
    __builtin_trap();
  return 0;
}
