// Windows metafiles (WMF) as pictures, played by libwmf onto a page it hands back as a PNG file:
// the reader of the one picture format the image readers do not know.
#include "platform/gdi/metafile_picture.h"

#include <QImage>

// After Qt: the library's headers define words Qt's headers use.
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <stdio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

constexpr std::uint8_t kPlaceableKey[4] = {0xD7, 0xCD, 0xC6, 0x9A};
// A metafile larger than this many pixels is refused, as the image readers refuse one.
constexpr unsigned kMaxPixels = 64u * 1024u * 1024u;

// The library's state, destroyed with everything it allocated (the image included).
struct Player {
  wmfAPI* api = nullptr;
  ~Player() {
    if (api != nullptr) wmf_api_destroy(api);
  }
};

// The library's PNG file, written into memory.
struct PngStream {
  char* data = nullptr;
  std::size_t size = 0;
  FILE* file = open_memstream(&data, &size);
  ~PngStream() {
    if (file != nullptr) std::fclose(file);
    std::free(data);
  }
  // The bytes written so far (the stream closed).
  std::span<const std::uint8_t> Close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    return {reinterpret_cast<const std::uint8_t*>(data), size};
  }
};

}  // namespace

bool IsMetafile(std::span<const std::uint8_t> bytes) {
  const std::size_t start = bytes.size() >= 22 && std::memcmp(bytes.data(), kPlaceableKey, 4) == 0 ? 22 : 0;
  // The metafile header: type 1 (memory) or 2 (disk), a header of 9 words.
  return bytes.size() >= start + 18 && (bytes[start] == 1 || bytes[start] == 2) && bytes[start + 1] == 0 &&
         bytes[start + 2] == 9 && bytes[start + 3] == 0;
}

namespace {

// The header's promises checked against the bytes there are, before the library allocates by
// them: the largest record (which it reads into one buffer) must fit in the file.
bool HeaderFits(std::span<const std::uint8_t> bytes) {
  const std::size_t start = std::memcmp(bytes.data(), kPlaceableKey, 4) == 0 ? 22 : 0;
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
  };
  const std::uint64_t maxRecordBytes = 2ull * u32(start + 12);
  return maxRecordBytes >= 6 && maxRecordBytes <= bytes.size() - start - 18;
}

}  // namespace

std::optional<Picture> DecodeMetafile(std::span<const std::uint8_t> bytes, int dpi) {
  if (!IsMetafile(bytes) || !HeaderFits(bytes)) return std::nullopt;
  Player player;
  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  if (wmf_api_create(&player.api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG, &options) != wmf_E_None) {
    if (player.api != nullptr) wmf_api_destroy(player.api);
    player.api = nullptr;
    return std::nullopt;
  }
  // The page comes back as a PNG file: an image the library kept for the caller would never be
  // freed.
  PngStream png;
  if (png.file == nullptr) return std::nullopt;
  wmf_gd_t* device = WMF_GD_GetData(player.api);
  device->type = wmf_gd_png;
  device->flags |= WMF_GD_OUTPUT_FILE;
  device->file = png.file;
  // The library reads its input in place without changing it.
  std::vector<unsigned char> input(bytes.begin(), bytes.end());
  if (wmf_mem_open(player.api, input.data(), long(input.size())) != wmf_E_None) return std::nullopt;
  wmfD_Rect bbox{};
  if (wmf_scan(player.api, 0, &bbox) != wmf_E_None) return std::nullopt;
  unsigned width = 0, height = 0;
  if (wmf_display_size(player.api, &width, &height, dpi, dpi) != wmf_E_None) return std::nullopt;
  if (width == 0 || height == 0 || width > kMaxPixels / height) return std::nullopt;
  device->width = width;
  device->height = height;
  device->bbox = bbox;
  if (wmf_play(player.api, 0, &bbox) != wmf_E_None) return std::nullopt;
  const std::span<const std::uint8_t> written = png.Close();
  QImage image;
  if (written.empty() || !image.loadFromData(written.data(), int(written.size()), "PNG")) return std::nullopt;
  image.convertTo(QImage::Format_ARGB32);
  Picture picture;
  picture.width = image.width();
  picture.height = image.height();
  picture.argb.resize(std::size_t(picture.width) * std::size_t(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::copy(row, row + picture.width, picture.argb.begin() + std::ptrdiff_t(y) * picture.width);
  }
  return picture;
}

}  // namespace plat
