#pragma once
// What the outline text objects (text box, line text) share to turn a run of characters into
// glyphs and draw them: the recording font at the face's em square, the run of glyphs itself,
// the sharing out of spare width over the gaps, the device-text font, and one glyph's replay.

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "design/document/object_traits.h"
#include "design/text/moji.h"
#include "platform/base/geometry.h"
#include "platform/gdi/text_metrics.h"

namespace plat {
class Dc;
class Font;
}  // namespace plat
class CFrame;

// The outline font of a glyph run: `height` the cell height, weight 700 when bold.
std::shared_ptr<const plat::Font> GlyphFont(int height, bool bold, std::u16string_view face);

// The em square of the font selected into `dc`: 500 without outline metrics or beyond 16000.
int EmSquareOf(const plat::Dc& dc);

// The em square of `face` (weight 700 when bold) as glyphs are recorded at: EmSquareOf a font of
// that face. Known per face and weight once asked, as it does not change while the program runs.
int FaceEmSquare(const std::u16string& face, bool bold = false);

// The text width of a run of fitted glyphs: the advances, but the last glyph's extent (its italic
// overhang included) in horizontal writing.
int GlyphRunWidth(const std::vector<CMoji>& glyphs, bool vertical);

// The width percent at which a run of glyphs fits `room`, searched from `percent`, at which the
// run measured `width` (more than `room`): horizontal writing starts from the proportional
// estimate (the last glyph's italic `overhang` kept out of it) and goes down by whole percents;
// vertical writing grows the percent (narrower columns) by percent² / (100 × `reference`) a step.
// `measure` lays the run out at a percent and answers its width. False when the percent leaves
// 1..2^31-1, or after a bounded number of steps (sizes a damaged file may hold would loop for
// ever); `percent` and `width` then hold the last try.
bool ShrinkWidthPercent(double& percent, long long& width, long long room, bool vertical, long long overhang,
                        double reference, const std::function<long long(double)>& measure);

// tan 15 degrees: the slant of italic glyphs.
inline constexpr double kItalicSlant = 0.2679491924311227;

// The italic overhang of glyphs `height` high: across a row, the slant over that height; down a
// column, that slant at `widthPercent` (which the caller keeps from 0 as it needs).
double ItalicOverhang(double height, double widthPercent, bool vertical);

// The width percent `percent` of a text laid out in a frame `laidWidth` x `laidHeight`, carried
// to the frame `width` x `height` it fills now: a row keeps its glyphs' width on the page when only
// the height changed and widens them with the width; a column the other way round.
double CarriedWidthPercent(double percent, bool vertical, double width, double height, double laidWidth,
                           double laidHeight);

// Fits a run into `room`: `measure` lays the run out in `glyphs` at a width percent and answers its
// width, first at `percent`, then at narrower percents while it is too wide (ShrinkWidthPercent,
// `reference` the character height). False when it does not fit; else the percent reached and
// the room the run leaves.
bool FitRunToRoom(double percent, long long room, bool vertical, double reference, const std::vector<CMoji>& glyphs,
                  const std::function<long long(double)>& measure, int* widthPercent, int* slack);

// The right edge of a frame from `left` around a run `run` wide with `gaps` gaps of `pitch`.
int RunRightEdge(int left, int run, int gaps, double pitch);

// How a row of glyphs takes the width its frame has to spare.
enum class RowAlign { Spread, Left, Center, Right };

// Places fitted glyphs along the top of `frame`, the run leaving `slack` of its width. Spread
// shares the slack out over the gaps (a lone glyph stands in the middle), stepping by the glyphs'
// extents when `byExtent`; left, centre and right keep gaps of `pitch` (no wider than the slack
// allows) from the frame's left, middle or right edge, which the last glyph's extent (its advance
// in a column) meets.
void PlaceGlyphRow(std::vector<CMoji>& glyphs, const plat::Rect& frame, long long slack, double pitch, RowAlign align,
                   bool vertical, bool byExtent = false);

// Mirrors placed glyphs about the middle of `frame` when `mirror`, then turns them by `angle`
// degrees about `center`.
void TurnGlyphs(std::vector<CMoji>& glyphs, const plat::Rect& frame, bool mirror, int angle, plat::Point center);

// The East Asian character sets: their faces have vertical forms ("@" in front of the face).
bool HasVerticalForms(int charSet);

// What a run keeps of each glyph: its whole outline, or only its cell (the first
// kGlyphCellPoints points), which is all that measuring a run reads. Fitting a glyph to its cell
// moves every point by itself, with amounts taken from the cell, so a cell comes out as the
// whole glyph's would.
enum class GlyphParts { Outline, Cell };

// Records the first `count` characters of `text` as glyphs at the face's em height, in a memory
// context compatible with `reference` (the screen when null). A character the face cannot draw is
// laid out as a space; vertical writing takes the face's vertical forms where it has them, and
// `verticalCells` records the glyphs' cells for a column; a first glyph reaching left of its
// origin is moved right to it. Answers the metrics of the font the glyphs were recorded in.
plat::TextMetrics BuildGlyphRun(std::vector<CMoji>& glyphs, std::u16string_view text, std::size_t count,
                                const plat::Dc* reference, const std::u16string& face, bool bold, bool vertical,
                                bool verticalCells, GlyphParts parts = GlyphParts::Outline);

// The font of device text: `height` and `width` in logical units, turned by `angle` degrees.
std::shared_ptr<const plat::Font> DeviceFont(int height, int width, int angle, bool bold, std::u16string_view face);
// The device font of text whose glyphs were laid out at `percent` of their natural width (a
// column's, `vertical`, at 100 / percent): as wide as the face's average character at that
// percent, in the face's vertical forms where it has them. The average is read on a screen
// context, or for a one-bit raster (`onRaster`: a mask, a silhouette, a bordering) on `dc`
// itself. Null when the width is narrower than one of `dc`'s device pixels (never on a raster):
// the outlines draw such text better.
std::shared_ptr<const plat::Font> FittedDeviceFont(plat::Dc& dc, bool onRaster, int height, int angle, bool bold,
                                                   const std::u16string& face, bool vertical, int percent);

// Where a text object may draw on screen: its position widened by the larger of 10 and its
// character size (height times width percent), which can reach past the box.
plat::Rect TextDrawArea(const plat::Rect& position, int widthPercent, int charHeight);
// Whether `area` meets the context's clip box (widened by 2): text drawn elsewhere is skipped,
// as every draw lays all glyphs out again.
bool MeetsClipBox(plat::Dc& dc, const plat::Rect& area);

// Replays a glyph's outline, after its cell points, through the frame's path drawing.
void DrawGlyph(const CFrame& frame, plat::Dc& dc, const CMoji& g);
// Strokes a glyph's outline with the selected pen as one path, so that a cutter receives each of
// its contours as one closed figure, curves and all.
void StrokeGlyph(const CFrame& frame, plat::Dc& dc, const CMoji& g);
// Fills one glyph in `color` through one path (its outline stroked with the selected pen, or with
// a 0-wide pen of that colour too when `ownPen`); the context's state is kept.
void FillGlyph(const CFrame& frame, plat::Dc& dc, const CMoji& g, std::uint32_t color, bool ownPen);
// The outline picture or the bordering or cut line (`kind`) holding the outlines of placed glyphs,
// made from `source`: on its position rectangle, or for a cut line (`cut`) on its base rectangle
// with the points relative to it, carrying `mirror` and the source's placement (the glyphs are
// then neither mirrored nor turned). A picture may be empty; a line without points is none.
std::unique_ptr<CFrame> MakeGlyphShape(const CFrame& source, ObjectKind kind, bool cut, const std::vector<CMoji>& glyphs,
                                       int mirror);

// The underline strip of a line of glyphs: the first glyph's left corners, the last one's right.
std::array<plat::Point, 4> UnderlineFigure(const CMoji& first, const CMoji& last);
// Adds the underline strip of `line` (not empty) to the current path as one closed figure.
void AddUnderlineFigure(const CFrame& frame, plat::Dc& dc, const std::vector<CMoji>& line);

// Fills what `addFigures` adds to a path in `color` and strokes it with the selected pen, or with
// a 0-wide pen of `color` when `ownPen` (the one-bit rasters), inside a saved state of `dc`.
void FillFigures(plat::Dc& dc, std::uint32_t color, bool ownPen, const std::function<void()>& addFigures);

// The fine text route: one character of `characters` per glyph, written with the selected font at
// the glyph's first path point (its cell's turned top-left corner); a character the font cannot
// draw is written as a space, as glyph building records it.
void TextOutGlyphs(plat::Dc& dc, const std::vector<const std::vector<CMoji>*>& lines,
                   const std::vector<std::u16string>& characters);

// Gaps that share out `total` over `gaps` gaps in whole units, the remainders to the later gaps.
class SharedGaps {
 public:
  SharedGaps(double total, int gaps) : remaining_(total), left_(gaps) {}
  int Next() {
    const double gap = left_ > 1 ? std::trunc(remaining_ / left_) : std::floor(remaining_);
    remaining_ -= gap;
    --left_;
    return TruncToInt(gap);
  }
  double Remaining() const { return remaining_; }

 private:
  double remaining_;
  int left_;
};
