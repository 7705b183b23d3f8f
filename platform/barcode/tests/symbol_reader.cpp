// Test-side symbol readers over zxing-cpp and zbarimg.
#define ZX_USE_UTF8 1
#include "platform/barcode/tests/symbol_reader.h"

#include <ZXing/ReadBarcode.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/barcode/code_picture.h"
#include "platform/gdi/dc.h"

namespace barcode_test {

// The picture is drawn on a white raster, then flattened to one byte per pixel, row by row, the
// layout Crop and both readers index by.
GrayImage RenderDots(const plat::CodePicture& picture, int border, int bitsPerPixel) {
  GrayImage img;
  img.width = picture.dots.cx + 2 * border;
  img.height = picture.dots.cy + 2 * border;
  plat::Dc dc = plat::Dc::CreateOnBitmap(plat::Bitmap::Create(img.width, img.height, bitsPerPixel), picture.dpi);
  // The fill must come before the drawing: it supplies the white margin and the light parts
  // between the dots.
  dc.FillSolidRect(plat::Rect{0, 0, img.width, img.height}, plat::Rgb(255, 255, 255));
  picture.DrawAtDevice(dc, plat::Point{border, border});
  const plat::Bitmap bitmap = dc.GetCurrentBitmap();
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
  // The blue channel alone serves as the grey value, which is exact for black and white, where all
  // three channels are equal.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.pixels[static_cast<std::size_t>(y) * img.width + x] = static_cast<std::uint8_t>(plat::GetBValue(bitmap.GetPixel(x, y)));
  return img;
}

GrayImage Crop(const GrayImage& image, int x, int y, int width, int height) {
  // Starting from 255 makes anything outside the source white. With x = -2, columns 0 and 1 fail
  // the bounds test below and stay 255, and column 2 takes source column 0.
  GrayImage out{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height), 255)};
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const int sx = x + col, sy = y + row;
      if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height)
        out.pixels[std::size_t(row) * std::size_t(width) + std::size_t(col)] =
            image.pixels[std::size_t(sy) * std::size_t(image.width) + std::size_t(sx)];
    }
  return out;
}

std::vector<std::string> ReadWithZxing(const GrayImage& image, bool pure) {
  // The view only points into image.pixels, so the image has to outlive the decoding; rows are
  // taken as tightly packed.
  ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  // With the symbol limit at 1, the result holds one text at most. Codabar texts keep their start
  // and stop characters.
  hints.setTryHarder(true).setIsPure(pure).setTryRotate(true).setReturnCodabarStartEnd(true).setMaxNumberOfSymbols(1);
  std::vector<std::string> texts;
  for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
    if (r.isValid()) texts.push_back(r.text());
  return texts;
}

std::vector<std::string> ReadWithZbar(const GrayImage& image) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/zbar_XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable, NUL-terminated copy of
  // the pattern.
  std::vector<char> dir(pattern.begin(), pattern.end());
  dir.push_back('\0');
  // Failing to get a directory looks the same to the caller as finding no symbol: an empty list.
  if (mkdtemp(dir.data()) == nullptr) return {};
  const std::string file = std::string(dir.data()) + "/symbol.pgm";
  {
    // The inner scope closes the stream, flushing the whole image to disk before zbarimg opens it.
    std::ofstream out(file, std::ios::binary);
    // Binary PGM header: width, height and the maximum value 255. The raster that follows is one
    // byte per pixel, top row first, so pixels goes out unchanged.
    out << "P5\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
  }
  std::vector<std::string> texts;
  const std::string command = "zbarimg -q --raw '" + file + "' 2>/dev/null";
  if (FILE* p = popen(command.c_str(), "r")) {
    std::string all;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) all.append(buf.data(), n);
    pclose(p);
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) texts.push_back(line);
  }
  // The file goes first, because rmdir removes only an empty directory.
  std::remove(file.c_str());
  rmdir(dir.data());
  return texts;
}

}  // namespace barcode_test
