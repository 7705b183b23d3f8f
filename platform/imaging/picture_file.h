#pragma once
// Picture files for the scan application: what a file holds (format, depth, size, resolution),
// loading it as a bottom-up DIB that keeps its depth where a DIB can (1, 4 and 8 bits with their
// colour tables, grey as 8 bits, everything else as 24 bits) and writing a DIB as a BMP file.
// BMP files are read by their bytes, TIFF files through libtiff, the others through Qt's image
// readers.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"

namespace plat {

enum class PictureFormat { Unknown = 0, Bmp = 1, Tiff = 2, Jpeg = 3, Png = 4, Gif = 5, Other = 8 };

struct PictureFileInfo {
  PictureFormat format = PictureFormat::Unknown;
  int bitCount = 0;  // of the file's pixels: 1, 4, 8, 24 or 32
  int width = 0;
  int height = 0;
  int xDpi = 0;      // 0 when the file gives no resolution
  int yDpi = 0;
};

struct LoadedPicture {
  Dib dib;  // bottom-up
  int xDpi = 0;
  int yDpi = 0;
};

// Picture files are read only when they are regular files of at most this size: a folder, a
// pipe, a device or a larger file is refused before any reader opens it.
inline constexpr std::uint64_t kMaxPictureFileBytes = 1ull << 30;

// What the file holds; none when it is refused (why in `error`) or no reader knows it.
std::optional<PictureFileInfo> ProbePictureFile(const std::filesystem::path& path, std::string* error = nullptr);
// The picture of the file; none with `error` saying why.
std::optional<LoadedPicture> LoadPictureFile(const std::filesystem::path& path, std::string* error = nullptr);
// The picture of the file as the packed DIB that Dib::ToPacked writes of LoadPictureFile's
// picture (40-byte header, rows bottom first), with its resolution. A BMP file whose rows follow
// its 40-byte header and table bottom row first is read straight into it, with no DIB between.
struct LoadedPackedPicture {
  std::vector<std::uint8_t> packed;
  int xDpi = 0;
  int yDpi = 0;
};
std::optional<LoadedPackedPicture> LoadPackedPictureFile(const std::filesystem::path& path,
                                                         std::string* error = nullptr);
// The picture of a BMP file's bytes (uncompressed; none otherwise), bottom-up.
std::optional<LoadedPicture> DecodeBmpFile(std::span<const std::uint8_t> file);
// Writes a packed DIB (40-byte header) as a BMP file; false when it cannot be written.
bool WriteBmpFile(const std::filesystem::path& path, std::span<const std::uint8_t> packed);

// Resolution in dots an inch from pixels a metre and back, rounded to the nearest.
int DpiFromPelsPerMeter(std::int32_t pelsPerMeter);
std::int32_t PelsPerMeterFromDpi(int dpi);

}  // namespace plat
