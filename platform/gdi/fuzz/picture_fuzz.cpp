// Picture files come from the user's labels and folders: any bytes must either give a picture
// whose pixels fill its size or nothing, and wherever the shorter PNG road gives a picture, the
// image readers give the same one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<plat::Picture> png = plat::DecodeTrueColourPng(bytes);
  if (!png) return 0;
  if (png->argb.size() != std::size_t(png->width) * std::size_t(png->height)) __builtin_trap();
  const std::optional<plat::Picture> readers = plat::DecodePictureByReaders(bytes);
  if (!readers || readers->width != png->width || readers->height != png->height || readers->opaque != png->opaque ||
      readers->argb != png->argb)
    __builtin_trap();
  return 0;
}
