// Windows metafiles come from picture files the user chooses: any bytes must either give a
// picture whose pixels fill its size or nothing, without promising the player more memory than
// the file holds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/metafile_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto picture = plat::DecodeMetafile(std::span<const std::uint8_t>(data, size), 96);
  if (picture && picture->argb.size() != std::size_t(picture->width) * std::size_t(picture->height)) __builtin_trap();
  return 0;
}
