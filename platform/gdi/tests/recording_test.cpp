// Recording backend: the display list in device units with each call's state, and playing it
// back onto a raster.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/raster_backend.h"
#include "platform/gdi/recording_backend.h"
#include "platform/gdi/text_metrics.h"

namespace plat {
namespace {

// Draws through device contexts whose backend keeps a display list, then checks the items left in
// that list. Calls on a context go in as document units and come out as device-unit geometry plus
// a copy of the drawing state at that moment; two tests call the backend's text output directly
// and so pass device units themselves. One scene is also replayed onto a raster and compared with
// the same scene drawn directly. The accessor's cast is unchecked, so it may be given only a
// context made with CreateRecording.
const std::vector<DisplayItem>& Items(Dc& dc) { return static_cast<RecordingBackend&>(dc.Backend()).Items(); }

// A page drawn the way the label objects draw: document units mapped onto the device.
void DrawScene(Dc& dc) {
  // From here a unit is 96/254 of a pixel, so 200 units become 75.59 and round to 76.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(254, 254);
  dc.SetViewportExt(96, 96);
  dc.FillRect({0, 0, 500, 400}, Brush::Solid(Rgb(255, 255, 255)));
  dc.SelectObject(Pen::Create(PS_SOLID, 0, Rgb(0, 0, 255)));
  dc.SelectObject(Brush::Solid(Rgb(255, 255, 0)));
  dc.Rectangle(20, 20, 200, 120);
  dc.SetROP2(R2_NOTXORPEN);
  dc.MoveTo(0, 300);
  dc.LineTo(480, 10);
  dc.SetROP2(R2_COPYPEN);
  dc.SelectObject(Brush::Hatched(HS_DIAGCROSS, Rgb(0, 0, 255)));
  dc.Ellipse(220, 30, 470, 250);
  const Point pts[] = {{50, 150}, {150, 150}, {180, 260}, {40, 300}, {50, 150}};
  // The curve's last point is also the figure's start, (50, 150), and carries the close flag, so
  // the outline joins there instead of ending in two caps.
  const std::uint8_t types[] = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE};
  dc.BeginPath();
  dc.PolyDraw(pts, types);
  dc.EndPath();
  // Selected after EndPath on purpose: the path is stroked with the pen current at
  // StrokeAndFillPath, not the one current while it was built.
  dc.SelectObject(Pen::Create(PS_SOLID, 10, Rgb(200, 0, 0)));
  dc.StrokeAndFillPath();
  dc.IntersectClipRect({250, 250, 450, 390});
  dc.SelectObject(Brush::Solid(Rgb(0, 160, 0)));
  // Reaches outside the clip on the left and top, so playing it back without the recorded clip
  // would change pixels.
  dc.PatBlt(200, 200, 300, 300, PATCOPY);
}

TEST(Recording, KeepsCallsInDeviceUnitsWithTheirState) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(200, 160));
  DrawScene(dc);
  const std::vector<DisplayItem>& items = Items(dc);
  // The six are the fill, rectangle, line, ellipse, path and PatBlt. Selections, mapping, MoveTo,
  // path building and clipping add no item; their effect shows up in the items that follow.
  ASSERT_EQ(items.size(), 6u);

  EXPECT_EQ(items[0].kind, DisplayItem::Kind::PatBlt);  // fill-rect is a pattern copy
  EXPECT_EQ(items[0].rop, static_cast<std::uint32_t>(PATCOPY));
  // 500 * 96 / 254 is 188.98 and 400 * 96 / 254 is 151.18, each rounded to the nearest pixel.
  EXPECT_EQ(items[0].rect, (Rect{0, 0, 189, 151}));

  const DisplayItem& rect = items[1];
  EXPECT_EQ(rect.kind, DisplayItem::Kind::StrokeAndFillPath);
  ASSERT_EQ(rect.path.Size(), 4u);
  // Path points count sixteenths of a pixel: 20 units are 7.56 pixels, rounded to 8 before scaling
  // to 128.
  EXPECT_EQ(rect.path.points[0], (FixPoint{8 * 16, 8 * 16}));
  EXPECT_EQ(rect.path.points[2], (FixPoint{75 * 16, 44 * 16}));  // (76, 45) less the excluded edges
  // Closing is a flag on the last corner, which is why the rectangle has four points and not a
  // fifth repeating the first.
  EXPECT_EQ(rect.path.types[3], PT_LINETO | PT_CLOSEFIGURE);
  EXPECT_EQ(rect.attrs.pen.color, Rgb(0, 0, 255));
  EXPECT_EQ(rect.attrs.brush, Brush::Solid(Rgb(255, 255, 0)));
  EXPECT_TRUE(rect.attrs.cosmeticPen);

  EXPECT_EQ(items[2].kind, DisplayItem::Kind::LineTo);
  // The start comes from the earlier MoveTo, mapped like the end: 300 units are 113.39 pixels,
  // giving 113.
  EXPECT_EQ(items[2].from, (Point{0, 113}));
  EXPECT_EQ(items[2].to, (Point{181, 4}));
  EXPECT_EQ(items[2].attrs.rop2, R2_NOTXORPEN);

  EXPECT_EQ(items[3].kind, DisplayItem::Kind::StrokeAndFillPath);
  // One starting point plus three for each curve.
  EXPECT_EQ(items[3].path.Size(), 13u);  // an ellipse is four Beziers
  EXPECT_TRUE(items[3].path.HasCurves());

  EXPECT_EQ(items[4].kind, DisplayItem::Kind::StrokeAndFillPath);
  // The types arrive as they were given to PolyDraw, so the curve is still a curve in the list and
  // not a chain of short lines.
  EXPECT_EQ(items[4].path.types, (std::vector<std::uint8_t>{PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE}));
  EXPECT_FALSE(items[4].attrs.cosmeticPen);
  EXPECT_DOUBLE_EQ(items[4].attrs.penWidth, 4.0);  // 10 units: 3.78 pixels, rounded

  EXPECT_EQ(items[5].kind, DisplayItem::Kind::PatBlt);
  ASSERT_TRUE(items[5].attrs.clip);
  EXPECT_EQ(items[5].attrs.clip->Box(), (Rect{94, 94, 170, 147}));
  // The clip was set after this item was recorded. Its absence here shows that items hold their
  // own state and do not look at the context's current one.
  EXPECT_FALSE(items[4].attrs.clip);
}

TEST(Recording, PlayingTheListDrawsTheSamePixels) {
  Dc direct = Dc::CreateRaster(200, 160);
  DrawScene(direct);
  Dc recorded = Dc::CreateRecording(DeviceCaps::ForPixels(200, 160));
  DrawScene(recorded);
  Bitmap target = Bitmap::Create(200, 160, 32);
  RasterBackend raster(target);
  RecordingBackend::Play(Items(recorded), raster);
  // The comparison is exact and covers the whole bitmap. The white fill stops at 189 by 151, so
  // the strip beyond it also compares how the two bitmaps start out.
  EXPECT_EQ(target.GetBits(), direct.GetCurrentBitmap().GetBits());
}

TEST(Recording, BlitsKeepACopyOfTheirSource) {
  Dc page = Dc::CreateRecording(RecordingBackend::DefaultCaps());
  EXPECT_TRUE(page.IsPrinting());
  EXPECT_EQ(page.GetDeviceCaps(LOGPIXELSX), 600);
  Dc memory = Dc::CreateCompatibleDc(&page);
  memory.SelectObject(Bitmap::Create(4, 4, 32));
  memory.FillSolidRect({0, 0, 4, 4}, Rgb(255, 0, 0));
  ASSERT_TRUE(page.BitBlt(10, 10, 4, 4, &memory, 0, 0, SRCCOPY));
  memory.FillSolidRect({0, 0, 4, 4}, Rgb(0, 255, 0));  // later changes stay off the page
  const DisplayItem& item = Items(page).back();
  EXPECT_EQ(item.kind, DisplayItem::Kind::StretchBlt);
  // A BltRect is a position and a size; written as corners, the same area would be 10, 10, 14, 14.
  EXPECT_EQ(item.dest, (BltRect{10, 10, 4, 4}));
  // Still red although the memory bitmap is green by now, so the item does not share the pixels
  // that were overwritten.
  EXPECT_EQ(item.source.GetPixel(1, 1), Rgb(255, 0, 0));
  // A recording device has no pixels to copy from.
  Dc other = Dc::CreateRaster(4, 4);
  EXPECT_FALSE(other.BitBlt(0, 0, 4, 4, &page, 0, 0, SRCCOPY));
}

// A picture its owner keeps (a picture object holds its decoded photograph for the screen) is
// kept by the page as it is when its pixels are frozen; one that may still change is copied.
TEST(Recording, AFrozenPictureIsKeptWithoutACopy) {
  Dc page = Dc::CreateRecording(RecordingBackend::DefaultCaps());
  std::vector<std::uint32_t> red(16, 0xFFFF0000u);
  Bitmap kept = Bitmap::FromPixels(4, 4, std::move(red));
  // Cloned before the freeze, while the check after it clones a frozen bitmap; both copies must
  // come out unfrozen.
  Bitmap open = kept.Clone();
  kept.Freeze();
  EXPECT_FALSE(open.IsFrozen()) << "a copy is its holder's to draw on";
  EXPECT_FALSE(kept.Clone().IsFrozen());
  ASSERT_TRUE(page.StretchBlt(0, 0, 4, 4, Bitmap(kept), 0, 0, 4, 4, SRCCOPY));
  // Passing Bitmap(kept) copies the handle, and the item still counts as the same picture, so no
  // second set of pixels is held.
  EXPECT_TRUE(Items(page).back().source.SameAs(kept));
  ASSERT_TRUE(page.StretchBlt(0, 0, 4, 4, Bitmap(open), 0, 0, 4, 4, SRCCOPY));
  // This one is not frozen, so the item must hold a different bitmap with equal pixels, which the
  // next check reads back as red.
  EXPECT_FALSE(Items(page).back().source.SameAs(open));
  EXPECT_EQ(Items(page).back().source.GetPixel(1, 1), Rgb(255, 0, 0));
}

TEST(Recording, SolidRectangleWithoutOutlineIsAPatternCopy) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(100, 100));
  dc.SelectStockObject(NULL_PEN);
  dc.SelectObject(Brush::Solid(Rgb(0, 0, 0)));
  dc.Rectangle(10, 10, 20, 30);
  dc.SelectObject(Brush::Hatched(HS_CROSS, 0));
  dc.Rectangle(10, 10, 20, 30);  // a pattern fill stays a path
  ASSERT_EQ(Items(dc).size(), 2u);
  EXPECT_EQ(Items(dc)[0].kind, DisplayItem::Kind::PatBlt);
  // With no outline the excluded right and bottom edges move in by one more pixel, so the 10 by 20
  // request fills 9 by 19.
  EXPECT_EQ(Items(dc)[0].rect, (Rect{10, 10, 19, 29}));  // the platform's null-pen size
  EXPECT_EQ(Items(dc)[1].kind, DisplayItem::Kind::StrokeAndFillPath);

  // Both forms cover the same pixels.
  Dc a = Dc::CreateRaster(40, 40), b = Dc::CreateRaster(40, 40);
  a.SelectStockObject(NULL_PEN);
  a.SelectObject(Brush::Solid(Rgb(255, 0, 0)));
  a.Rectangle(10, 10, 20, 30);
  b.SelectStockObject(NULL_PEN);
  b.SelectObject(Brush::Solid(Rgb(255, 0, 0)));
  // An open path collects the rectangle instead of drawing it, which sends b through FillPath
  // while a takes the direct route. The two must agree, or the pattern-copy shortcut would change
  // the picture.
  b.BeginPath();
  b.Rectangle(10, 10, 20, 30);
  b.EndPath();
  b.FillPath();
  EXPECT_EQ(a.GetCurrentBitmap().GetBits(), b.GetCurrentBitmap().GetBits());
}

TEST(Recording, PaletteIndexColoursResolveThroughTheSelectedPalette) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(100, 100));
  Palette palette = Palette::FromColors({RgbQuad::FromColor(Rgb(1, 2, 3)), RgbQuad::FromColor(Rgb(9, 8, 7))});
  EXPECT_TRUE(dc.SelectPalette(palette, true).IsNull());
  EXPECT_EQ(dc.RealizePalette(), 0);
  // The high byte marks a palette index and the low part is the index, 1, so the recorded brush
  // holds the second entry, Rgb(9, 8, 7), already resolved.
  dc.SelectObject(Brush::Solid(0x01000001u));
  dc.SelectObject(Pen::Create(PS_SOLID, 0, PaletteRgb(4, 5, 6)));
  dc.Ellipse(0, 0, 10, 10);
  EXPECT_EQ(Items(dc)[0].attrs.brush.color, Rgb(9, 8, 7));
  EXPECT_EQ(Items(dc)[0].attrs.pen.color, Rgb(4, 5, 6));  // palette-relative: its RGB
}

TEST(Recording, SelectedFontTravelsWithTheStateForTheTextLayer) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(100, 100));
  const std::shared_ptr<const Font> font = Font::Create(-20, 0, 0, 0, 0, false, false, false, DEFAULT_CHARSET,
                                                        OUT_TT_PRECIS, CLIP_LH_ANGLES, PROOF_QUALITY, 0, u"Liberation Sans");
  EXPECT_EQ(dc.SelectObject(font), nullptr);
  dc.SetTextAlign(24);
  const int level = dc.SaveDC();
  // The typed null pointer says which kind of object is being deselected. With the alignment also
  // cleared, the checks after RestoreDC pass only if both were saved.
  dc.SelectObject(std::shared_ptr<const Font>());
  dc.SetTextAlign(0);
  dc.RestoreDC(level);
  EXPECT_EQ(dc.GetCurrentFont().get(), font.get());
  EXPECT_EQ(dc.GetTextAlign(), 24u);
  EXPECT_EQ(dc.CurrentAttributes().font, font);
  // Text output reaches the backend in device units; glyph outlines can join an open path.
  EXPECT_TRUE(dc.Backend().TextOut({5, 6}, u"AB", {7, 7}, dc.CurrentAttributes()));
  EXPECT_EQ(Items(dc).back().kind, DisplayItem::Kind::TextOut);
  EXPECT_EQ(Items(dc).back().attrs.font.get(), font.get());
  // The run keeps the box it can touch, from above the ascent at its start to past its end.
  const Rect reach = Items(dc).back().rect;
  // The run starts at x = 5 and its two advances of 7 end at 19. These are loose limits, as the
  // exact box depends on the font.
  EXPECT_LE(reach.left, 5);
  EXPECT_GE(reach.right, 5 + 14);
  EXPECT_LT(reach.top, 6 - 14);
  EXPECT_GT(reach.bottom, 6 + 3);
  DevicePath glyph;
  glyph.MoveTo({0, 0});
  glyph.LineTo({160, 0});
  glyph.LineTo({0, 160});
  glyph.CloseFigure();
  // With no path open there is nothing to join, so the call reports false; the same glyph is
  // accepted after BeginPath.
  EXPECT_FALSE(dc.AppendToPath(glyph));
  dc.BeginPath();
  EXPECT_TRUE(dc.IsPathOpen());
  EXPECT_TRUE(dc.AppendToPath(glyph));
  dc.EndPath();
  std::vector<Point> pts;
  std::vector<std::uint8_t> types;
  // Three, not four, because CloseFigure marks the last point and adds none. GetPath also converts
  // back to whole units, so 160 sixteenths read as 10.
  EXPECT_EQ(dc.GetPath(pts, types), 3);
  EXPECT_EQ(pts[1], (Point{10, 0}));
  Dc raster = Dc::CreateRaster(10, 10);
  EXPECT_FALSE(raster.Backend().TextOut({0, 0}, u"A", {}, raster.CurrentAttributes()));
}

// A recorded run keeps the bounds of the run laid out with its font, whether its advances are
// given for every unit (the length read from them) or not (laid out).
TEST(Recording, TextKeepsTheBoundsOfItsLaidOutRun) {
  // An empty dx means no advances are supplied. The cases vary sign of height, stretch, rotation
  // in tenths of a degree, and advances, including a negative one.
  struct Case {
    const char16_t* text;
    std::vector<int> dx;
    int height, width, escapement, weight;
    bool italic, underline;
    const char16_t* face;
  } cases[] = {
      {u"AB", {7, 7}, -20, 0, 0, 0, false, false, u"Liberation Sans"},
      {u"AB", {}, -20, 0, 0, 0, false, false, u"Liberation Sans"},
      {u"W", {30}, -64, 11, 450, 700, true, false, u"DejaVu Sans"},
      {u"jjj", {5}, 40, 0, 900, 0, false, true, u"Liberation Serif"},  // too few advances: laid out
      {u"\u65E5a", {-12, 40}, -33, 0, 2700, 700, true, false, u"@MS Gothic"},
      {u"x", {3}, -300, 0, 1800, 0, false, false, u"Liberation Mono"},
  };
  for (const Case& c : cases) {
    // The reference points into the array, so the subtraction gives the case's index for failure
    // messages.
    SCOPED_TRACE(&c - cases);
    Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(400, 400));
    DrawAttributes attrs = dc.CurrentAttributes();
    attrs.font = Font::Create(c.height, c.width, c.escapement, c.escapement, c.weight, c.italic, c.underline, false,
                              DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_LH_ANGLES, PROOF_QUALITY, 0, c.face);
    const Point origin{120, 200};
    ASSERT_TRUE(dc.Backend().TextOut(origin, c.text, c.dx, attrs));
    const std::optional<DeviceRun> run = LayoutDeviceRun(origin, c.text, c.dx, attrs);
    ASSERT_TRUE(run);
    long long length = 0;
    // Summed from the laid-out run and not from c.dx, which may be empty or too short. For the
    // case with -12 and 40 the supplied advances total 28.
    for (int a : run->advances) length += a;
    EXPECT_EQ(Items(dc).back().rect, RunBounds(*run->font, length, run->frame));
  }
}

TEST(Recording, CurrentPositionFollowsTheToCalls) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(100, 100));
  dc.MoveTo(1, 2);
  const Point line[] = {{10, 2}, {10, 20}};
  dc.PolylineTo(line);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{10, 20}));
  const Point curve[] = {{20, 20}, {30, 30}, {40, 20}};
  dc.PolyBezierTo(curve);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{40, 20}));
  const Point two[] = {{1, 1}, {2, 2}};
  // Each Bezier needs three points after its start, so two are refused; nothing is recorded and
  // the position stays at (40, 20).
  EXPECT_FALSE(dc.PolyBezierTo(two));
  EXPECT_FALSE(dc.PolyBezier(two));
  // The box excludes its right and bottom edges, so 41 gives an ellipse spanning 0 to 40 with its
  // centre at (20, 20) and a radius of 20.
  dc.ArcTo(0, 0, 41, 41, 40, 20, 20, 0);  // a quarter from 3 o'clock to 12 o'clock
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{20, 0}));
  ASSERT_EQ(Items(dc).size(), 3u);
  EXPECT_EQ(Items(dc)[2].path.points[0], (FixPoint{40 * 16, 20 * 16}));  // from the old position
  // The joining line is recorded even though the old position and the arc's start are both (40,
  // 20), so the curve's points begin at index 2.
  EXPECT_EQ(Items(dc)[2].path.types[1], PT_LINETO);
  EXPECT_EQ(Items(dc)[2].path.types[2], PT_BEZIERTO);
}

}  // namespace
}  // namespace plat
