#pragma once
// The picture of one generated symbol, as the code generator hands it out in place of a metafile:
// dark shapes in printer dots of the resolution the symbol was made for, its extent in dots and in
// 1/100 mm. It plays scaled into any rectangle (the screen), or draws dot for dot at a device point
// on a device of that resolution (the printer), so bars and modules stay whole printer dots.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_types.h"

namespace plat {

class Dc;

struct CodePicture {
  // A closed polygon in 1/16 dot (the hexagons of MaxiCode).
  struct Polygon {
    std::vector<Point> points;
  };
  // A disc in 1/16 dot, dark or light, drawn in order (MaxiCode's finder rings).
  struct Disc {
    Point center;
    int radius = 0;
    bool light = false;
  };
  // A line of human-readable text centred in its box (dots); `escapement` in tenths of a degree.
  struct Label {
    std::u16string text;
    Rect box;
    int escapement = 0;
  };

  static constexpr int kMetafile = 2;  // the only picture type the generator makes
  int type = kMetafile;
  int dpi = 600;
  Size dots;  // extent in printer dots
  std::vector<Rect> bars;
  std::vector<Polygon> polygons;
  std::vector<Disc> discs;
  std::vector<Label> labels;

  // Extent in 1/100 mm (dots x 2540 / dpi, rounded to nearest).
  int Width() const;
  int Height() const;

  // Scaled into `target` (logical units of `dc`), dark shapes in `color`.
  void Play(Dc& dc, const Rect& target, ColorRef color = 0) const;
  // Top-left corner at device point `origin`, one dot per device pixel when the device has the
  // picture's resolution (else scaled by the two resolutions). Device units are counted from the
  // viewport origin, as for any drawing in device units; the DC's mapping is left as it was.
  void DrawAtDevice(Dc& dc, Point origin, ColorRef color = 0) const;
  // Played on white into a bitmap of width x height pixels compatible with `dc`. The last small
  // one is kept with the picture and handed out again for the same size, colour and device kind:
  // the screen shows each symbol at one size paint after paint. The bitmap is for reading only.
  Bitmap PlayedBitmap(Dc& dc, int width, int height, ColorRef color) const;

  CodePicture() = default;
  CodePicture(const CodePicture& other);
  CodePicture& operator=(const CodePicture& other);
  ~CodePicture();

 private:
  // Dots to target coordinates: target origin + value x num / den, per axis.
  struct Scale {
    Point origin;
    int numX, denX, numY, denY;
    int X(std::int64_t dots16) const;
    int Y(std::int64_t dots16) const;
  };
  void Render(Dc& dc, const Scale& s, ColorRef color) const;

  struct Played {
    int width = 0, height = 0, bitsPerPixel = 0, dpiX = 0, dpiY = 0;
    ColorRef color = 0;
    Bitmap bitmap;
  };
  mutable std::mutex playedMutex_;
  mutable Played played_;
};

}  // namespace plat
