#pragma once
// Test-side readers of printed symbols: a grey image decoded by zxing-cpp (the library) and by
// zbarimg (the program), neither of which shares code with the generator.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
struct CodePicture;
}

namespace barcode_test {

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // 0 black .. 255 white, top row first
};

// The picture drawn dot for dot on a white raster of its resolution, with `border` white dots
// around it: a colour raster, or with `bitsPerPixel` 1 a monochrome one.
GrayImage RenderDots(const plat::CodePicture& picture, int border, int bitsPerPixel = 32);
// The part of `image` from (x, y), `width` by `height`, white where it lies outside the image. The
// readers find a small symbol best in an image cut around it.
GrayImage Crop(const GrayImage& image, int x, int y, int width, int height);
// Every symbol zxing-cpp finds (texts as UTF-8); `pure` for an image holding only the symbol.
std::vector<std::string> ReadWithZxing(const GrayImage& image, bool pure = false);
// What `zbarimg --raw` reports, one text a symbol.
std::vector<std::string> ReadWithZbar(const GrayImage& image);

}  // namespace barcode_test
