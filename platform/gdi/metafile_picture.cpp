// Windows metafiles (WMF) as pictures, played by libwmf onto a page it hands back as a PNG file:
// the reader of the one picture format the image readers do not know.
#include "platform/gdi/metafile_picture.h"

#include <QImage>

// After Qt: the library's headers define words Qt's headers use.
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>
#include <libwmf/macro.h>

#include <stdio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

constexpr std::uint8_t kPlaceableKey[4] = {0xD7, 0xCD, 0xC6, 0x9A};
// A metafile larger than this many pixels is refused, as the image readers refuse one.
constexpr unsigned kMaxPixels = 64u * 1024u * 1024u;

// The library's page stamps a wide pen's whole square at every pixel of an outline, so a stroke
// costs its length times the pen's area: a one-unit pen in a picture a few units wide makes one
// rectangle of a tiny file take minutes. Each stroke's cost is counted before it is drawn, and a
// picture whose strokes would cost more than a few times its pixels is refused there.
constexpr double kStrokeWorkPerPixel = 2;
constexpr double kStrokeWorkFloor = 16.0 * 1024 * 1024;

struct StrokeBudget {
  wmfFunctionReference drawing{};  // the page's own drawing functions
  double xScale = 1, yScale = 1;   // picture pixels per unit
  double left = 0;
  bool exceeded = false;
};

StrokeBudget& BudgetOf(wmfAPI* api) { return *static_cast<StrokeBudget*>(api->user_data); }

// Counts a stroke `length` units long (in the pen's direction mix) drawn with the context's pen;
// false (and the playback stopped) when the picture's budget does not hold it.
bool Afford(wmfAPI* api, wmfDC* dc, double xLength, double yLength) {
  StrokeBudget& budget = BudgetOf(api);
  if (budget.exceeded) return false;
  const wmfPen* pen = WMF_DC_PEN(dc);
  if (WMF_PEN_STYLE(pen) == PS_NULL) return true;
  const double penArea = std::max(1.0, WMF_PEN_WIDTH(pen) * budget.xScale) * std::max(1.0, WMF_PEN_HEIGHT(pen) * budget.yScale);
  const double cost = (std::fabs(xLength) * budget.xScale + std::fabs(yLength) * budget.yScale + 1) * penArea;
  // Not a number (a pen or point the library left undefined) is refused too.
  if (!(cost <= budget.left)) {
    budget.exceeded = true;
    api->err = wmf_E_UserExit;
    return false;
  }
  budget.left -= cost;
  return true;
}

// An outline through `count` points, closed back to the first when `closed`.
bool AffordPath(wmfAPI* api, wmfDC* dc, const wmfD_Coord* pt, unsigned count, bool closed) {
  double x = 0, y = 0;
  for (unsigned i = 1; i < count; ++i) {
    x += std::fabs(pt[i].x - pt[i - 1].x);
    y += std::fabs(pt[i].y - pt[i - 1].y);
  }
  if (closed && count > 1) {
    x += std::fabs(pt[count - 1].x - pt[0].x);
    y += std::fabs(pt[count - 1].y - pt[0].y);
  }
  return Afford(api, dc, x, y);
}

// Arcs, pies, chords and ellipses: less than one and a half times their box's outline.
void DrawArc(wmfAPI* api, wmfDrawArc_t* arc, void (*draw)(wmfAPI*, wmfDrawArc_t*)) {
  if (Afford(api, arc->dc, 3 * (arc->BR.x - arc->TL.x), 3 * (arc->BR.y - arc->TL.y))) draw(api, arc);
}

void CountStrokes(wmfAPI* player, StrokeBudget& budget) {
  auto* drawing = static_cast<wmfFunctionReference*>(player->function_reference);
  budget.drawing = *drawing;
  player->user_data = &budget;
  drawing->draw_line = [](wmfAPI* api, wmfDrawLine_t* line) {
    if (Afford(api, line->dc, line->to.x - line->from.x, line->to.y - line->from.y)) BudgetOf(api).drawing.draw_line(api, line);
  };
  drawing->draw_rectangle = [](wmfAPI* api, wmfDrawRectangle_t* rect) {
    if (Afford(api, rect->dc, 2 * (rect->BR.x - rect->TL.x), 2 * (rect->BR.y - rect->TL.y))) BudgetOf(api).drawing.draw_rectangle(api, rect);
  };
  drawing->poly_line = [](wmfAPI* api, wmfPolyLine_t* line) {
    if (AffordPath(api, line->dc, line->pt, line->count, false)) BudgetOf(api).drawing.poly_line(api, line);
  };
  drawing->draw_polygon = [](wmfAPI* api, wmfPolyLine_t* polygon) {
    if (AffordPath(api, polygon->dc, polygon->pt, polygon->count, true)) BudgetOf(api).drawing.draw_polygon(api, polygon);
  };
  drawing->draw_polypolygon = [](wmfAPI* api, wmfPolyPoly_t* polygons) {
    for (unsigned i = 0; i < polygons->npoly; ++i)
      if (!AffordPath(api, polygons->dc, polygons->pt[i], polygons->count[i], true)) return;
    BudgetOf(api).drawing.draw_polypolygon(api, polygons);
  };
  drawing->draw_arc = [](wmfAPI* api, wmfDrawArc_t* arc) { DrawArc(api, arc, BudgetOf(api).drawing.draw_arc); };
  drawing->draw_pie = [](wmfAPI* api, wmfDrawArc_t* arc) { DrawArc(api, arc, BudgetOf(api).drawing.draw_pie); };
  drawing->draw_chord = [](wmfAPI* api, wmfDrawArc_t* arc) { DrawArc(api, arc, BudgetOf(api).drawing.draw_chord); };
  drawing->draw_ellipse = [](wmfAPI* api, wmfDrawArc_t* arc) { DrawArc(api, arc, BudgetOf(api).drawing.draw_ellipse); };
}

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
  StrokeBudget budget;
  budget.xScale = bbox.BR.x > bbox.TL.x ? width / (bbox.BR.x - bbox.TL.x) : 1;
  budget.yScale = bbox.BR.y > bbox.TL.y ? height / (bbox.BR.y - bbox.TL.y) : 1;
  budget.left = kStrokeWorkFloor + kStrokeWorkPerPixel * double(width) * double(height);
  CountStrokes(player.api, budget);
  if (wmf_play(player.api, 0, &bbox) != wmf_E_None || budget.exceeded) return std::nullopt;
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
