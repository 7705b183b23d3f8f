// Logical-to-device mapping with the platform's integer rules, as the layout view, the print
// mapping and the zoom checks use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/gdi/dc.h"

namespace plat {
namespace {

// Checks how a device context and the bare scaling helpers turn logical coordinates into device
// pixels and back. The rule under test subtracts the window origin, multiplies by the viewport
// extent over the window extent, rounds to the nearest integer with halves away from zero, then
// adds the viewport origin. A table drives the forward direction through one parameterised test;
// the plain tests cover the inverse, range limits, mapping modes, saved state, clipping and device
// capabilities. Contexts are built afresh inside each test, and the scalable mode is set before
// the extents because the text mode ignores them.
struct MapCase {
  const char* name;
  Size windowExt;
  Size viewportExt;
  Point windowOrg;
  Point viewportOrg;
  Point logical;
  Point device;
};

class MappingTable : public testing::TestWithParam<MapCase> {};

// The viewport origin is added after rounding, so it shifts results by whole pixels. At zoom 200
// %, 1000 * 192 / 254 = 755.9 rounds to 756, and the origin of 50 makes it 806.
TEST_P(MappingTable, ConvertsLikeThePlatform) {
  const MapCase& c = GetParam();
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(1000, 1000));
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(c.windowExt);
  dc.SetViewportExt(c.viewportExt);
  dc.SetWindowOrg(c.windowOrg);
  dc.SetViewportOrg(c.viewportOrg);
  EXPECT_EQ(dc.LPtoDP(c.logical), c.device) << c.name;
}

// With y up, 100 * -500 / 1000 = -50 and the origin of 400 gives 350. In the second print strip
// 400 * 2362 / 500 = 1889.6 rounds to 1890, which the origin of -1890 brings to 0. Test names may
// hold only letters, digits and underscores, so the generator uses the index and the readable name
// goes into the failure message.
INSTANTIATE_TEST_SUITE_P(
    Cases, MappingTable,
    testing::Values(
        // The view at 100 % and 96 pixels per inch: one document unit is a tenth of a millimetre.
        MapCase{"254 units are 96 pixels", {254, 254}, {96, 96}, {}, {}, {254, 254}, {96, 96}},
        MapCase{"page origin 50 pixels in", {254, 254}, {96, 96}, {}, {50, 50}, {0, 0}, {50, 50}},
        MapCase{"document (254,254) with margin", {254, 254}, {96, 96}, {}, {50, 50}, {254, 254}, {146, 146}},
        MapCase{"scrolled by 30", {254, 254}, {96, 96}, {}, {20, 50}, {254, 0}, {116, 50}},
        MapCase{"1 unit rounds to 0", {254, 254}, {96, 96}, {}, {}, {1, 1}, {0, 0}},
        MapCase{"2 units round to 1", {254, 254}, {96, 96}, {}, {}, {2, 2}, {1, 1}},
        MapCase{"-2 units round away from zero", {254, 254}, {96, 96}, {}, {}, {-2, -2}, {-1, -1}},
        MapCase{"exact half rounds up", {2, 2}, {1, 1}, {}, {}, {1, 3}, {1, 2}},
        MapCase{"negative half rounds down", {2, 2}, {1, 1}, {}, {}, {-1, -3}, {-1, -2}},
        MapCase{"zoom 200 %", {254, 254}, {192, 192}, {}, {50, 50}, {1000, 500}, {806, 428}},
        MapCase{"zoom 10 %", {254, 254}, {9, 9}, {}, {50, 50}, {30000, 30000}, {1113, 1113}},
        MapCase{"window origin", {254, 254}, {96, 96}, {100, 200}, {}, {354, 454}, {96, 96}},
        // Negative extents flip an axis.
        MapCase{"y up", {1000, 1000}, {500, -500}, {}, {0, 400}, {100, 100}, {50, 350}},
        MapCase{"y up, top of page", {1000, 1000}, {500, -500}, {}, {0, 400}, {0, 800}, {0, 0}},
        MapCase{"x mirrored", {-100, 100}, {100, 100}, {}, {100, 0}, {30, 7}, {70, 7}},
        MapCase{"both negative window", {-254, -254}, {96, 96}, {}, {}, {254, -254}, {-96, 96}},
        // The print mapping: the whole label page onto the printable page.
        MapCase{"print page", {1000, 500}, {4724, 2362}, {}, {}, {999, 499}, {4719, 2357}},
        MapCase{"print strip two", {1000, 500}, {4724, 2362}, {}, {0, -1890}, {0, 400}, {0, 0}}),
    [](const testing::TestParamInfo<MapCase>& info) { return "Case" + std::to_string(info.index); });

// The inverse takes the viewport origin off first and then scales by 254 / 96, so device 146
// becomes 96 and then 254.
TEST(Mapping, DeviceToLogicalInvertsWithTheSameRounding) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(1000, 1000));
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(254, 254);
  dc.SetViewportExt(96, 96);
  dc.SetViewportOrg(50, 50);
  EXPECT_EQ(dc.DPtoLP(Point{146, 146}), (Point{254, 254}));
  EXPECT_EQ(dc.DPtoLP(Point{50, 50}), (Point{0, 0}));
  EXPECT_EQ(dc.DPtoLP(Point{51, 50}), (Point{3, 0}));  // 2.6458 rounds to 3
  // A Size is a distance, so the origin of 50 plays no part: 508 * 96 / 254 = 192. The Rect below
  // is a pair of positions and does move by 50.
  EXPECT_EQ(dc.LPtoDP(Size{254, 508}), (Size{96, 192}));
  EXPECT_EQ(dc.DPtoLP(Size{15, 15}), (Size{40, 40}));  // the page shadow of 15 pixels
  const Rect r = dc.LPtoDP(Rect{0, 0, 254, 127});
  EXPECT_EQ(r, (Rect{50, 50, 146, 98}));
}

// The zoom check: the page must stay within -32767 .. 32766 device units.
// Equal extents give the value back, held to the 32-bit range, for every sign and size of the
// extent, as the exact product over the extent would.
TEST(Mapping, EqualExtentsScaleOneToOne) {
  // The limits are held as long long so that kMax + 1 and kMin - 1 below are real out-of-range
  // inputs and not int overflow.
  constexpr long long kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const long long values[] = {0, 5, -5, 7, kMax, kMin, kMax + 1, kMin - 1, (1LL << 32) - 1, -((1LL << 32) - 1)};
  const long long extents[] = {1, -1, 7, -7, kMax, kMin};
  for (const long long v : values)
    for (const long long e : extents) EXPECT_EQ(ScaleRound(v, e, e), std::clamp(v, kMin, kMax)) << v << " by " << e;
}

// InDeviceRange accepts the full signed 16-bit range, both ends included. The zoom cases use a
// narrower bound, so a coordinate of 32767 passes the first and fails the second.
TEST(Mapping, SixteenBitRange) {
  EXPECT_TRUE(InDeviceRange({32767, -32768}));
  EXPECT_FALSE(InDeviceRange({32768, 0}));
  EXPECT_FALSE(InDeviceRange({0, -32769}));

  // The pair 10836 and 10837 pins the limit at 800 %, where the extent is 768: 10836 * 768 / 254
  // rounds to 32764 and fits, while 10837 rounds to 32767, one past the bound.
  struct ZoomCase { int zoom; int pageLength; bool fits; };
  const ZoomCase cases[] = {{100, 30000, true}, {200, 30000, true}, {400, 30000, false}, {800, 11000, false}, {800, 10836, true}, {800, 10837, false},
                            {800, 8000, true}, {150, 30000, true}};
  for (const ZoomCase& c : cases) {
    Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(1920, 1080));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(254, 254);
    dc.SetViewportExt(96 * c.zoom / 100, 96 * c.zoom / 100);
    const Point d = dc.LPtoDP(Point{c.pageLength, 1000});
    const bool fits = d.x >= -32767 && d.x <= 32766 && d.y >= -32767 && d.y <= 32766;
    EXPECT_EQ(fits, c.fits) << "zoom " << c.zoom << " length " << c.pageLength << " -> " << d.x;
  }
}

TEST(Mapping, ExtentsOnlyInScalableModes) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(1000, 1000));
  dc.SetWindowExt(10, 10);  // ignored in the text mode
  EXPECT_EQ(dc.LPtoDP(Point{5, 5}), (Point{5, 5}));
  dc.SetMapMode(MM_ANISOTROPIC);
  // A refused call returns an empty size and leaves the old extent in place. That is still 1 by 1,
  // which also shows that the earlier call in the text mode stored nothing.
  EXPECT_EQ(dc.SetWindowExt(0, 5), (Size{0, 0}));  // a zero extent is refused
  EXPECT_EQ(dc.GetWindowExt(), (Size{1, 1}));
  // SetMapMode returns the mode it replaces, and 0 when it doesn't know the requested one.
  EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
  EXPECT_EQ(dc.SetMapMode(42), 0);
}

// At 96 pixels per inch 960 pixels are ten inches, or 254 mm. A low metric unit is 0.1 mm, so 254
// units make one inch and 96 pixels; a high metric unit is 0.01 mm, so it takes 2540.
TEST(Mapping, MetricAndIsotropicModes) {
  DeviceCaps caps = DeviceCaps::ForPixels(960, 480);  // 254 x 127 mm
  EXPECT_EQ(caps.horzSize, 254);
  EXPECT_EQ(caps.vertSize, 127);
  Dc dc = Dc::CreateRecording(caps);
  dc.SetMapMode(MM_LOMETRIC);  // y grows upwards
  EXPECT_EQ(dc.LPtoDP(Point{254, -254}), (Point{96, 96}));
  dc.SetMapMode(MM_HIMETRIC);
  EXPECT_EQ(dc.LPtoDP(Point{2540, 0}), (Point{96, 0}));
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowExt(100, 100);
  // The window extent is already set, so the viewport is fitted to it: 200 / 100 across against
  // 100 / 100 down leaves a scale of 1 on both axes, and the width shrinks to 100.
  dc.SetViewportExt(200, 100);  // the larger scale gives way
  EXPECT_EQ(dc.GetViewportExt(), (Size{100, 100}));
  EXPECT_EQ(dc.LPtoDP(Point{50, 50}), (Point{50, 50}));
}

TEST(Mapping, SavedStateRestoresMappingAndObjects) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(1000, 1000));
  const Pen red = Pen::Create(PS_DOT, 0, Rgb(255, 0, 0));
  {
    // The guard saves the state here and restores it at the closing brace, so the changes inside
    // the block need no undoing by hand.
    SavedDc saved(dc);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(10, 10);
    dc.SelectObject(red);
    dc.SetROP2(R2_NOTXORPEN);
    dc.IntersectClipRect({0, 0, 5, 5});
    EXPECT_EQ(dc.LPtoDP(Point{0, 0}), (Point{10, 10}));
  }
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  EXPECT_EQ(dc.LPtoDP(Point{0, 0}), (Point{0, 0}));
  EXPECT_EQ(dc.GetCurrentPen(), StockPen(BLACK_PEN));
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  EXPECT_FALSE(dc.GetClipRgn().has_value());

  // SaveDC returns a level that RestoreDC takes back, dropping the levels saved after it. A
  // negative argument counts from the newest level; its failure below also proves that the guard
  // above left no level behind.
  const int one = dc.SaveDC();
  dc.SetBkMode(TRANSPARENT);
  dc.SaveDC();
  dc.SetBkColor(0);
  EXPECT_TRUE(dc.RestoreDC(one));  // back past both levels
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetBkColor(), Rgb(255, 255, 255));
  EXPECT_FALSE(dc.RestoreDC(-1));  // nothing left to restore
  {
    SelectedObject<Pen> selected(dc, red);
    EXPECT_EQ(dc.GetCurrentPen(), red);
  }
  EXPECT_EQ(dc.GetCurrentPen(), StockPen(BLACK_PEN));
}

TEST(Mapping, ClipBoxIsLogical) {
  Dc dc = Dc::CreateRecording(DeviceCaps::ForPixels(960, 480));
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(254, 254);
  dc.SetViewportExt(96, 96);
  dc.SetViewportOrg(50, 50);
  Rect box;
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  // The bounds are the whole 960 by 480 surface seen in logical units: (0 - 50) * 254 / 96 =
  // -132.3 gives -132, and (960 - 50) * 254 / 96 = 2407.7 gives 2408.
  EXPECT_EQ(box, (Rect{-132, -132, 2408, 1138}));
  dc.IntersectClipRect({0, 0, 254, 254});
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, (Rect{0, 0, 254, 254}));
  // Cutting out one quarter leaves an L shape, which a single rectangle can't describe, hence the
  // complex answer. (200, 10) lies in the part that remains and (10, 10) in the hole.
  dc.ExcludeClipRect({0, 0, 127, 127});
  EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
  EXPECT_TRUE(dc.PtVisible({200, 10}));
  EXPECT_FALSE(dc.PtVisible({10, 10}));
  EXPECT_FALSE(dc.RectVisible({300, 300, 400, 400}));
}

TEST(DeviceCaps, ComeFromTheBackendAndCanBeSet) {
  Dc screen = Dc::CreateRaster(800, 600);
  EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 800);
  EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);
  // The size in millimetres is derived from the resolution: 800 * 25.4 / 96 = 211.7 rounds to 212.
  EXPECT_EQ(screen.GetDeviceCaps(HORZSIZE), 212);
  EXPECT_FALSE(screen.IsPrinting());
  // Pixels per centimetre as the view measures them.
  EXPECT_EQ(screen.GetDeviceCaps(HORZRES) * 10 / screen.GetDeviceCaps(HORZSIZE), 37);

  DeviceCaps caps = DeviceCaps::ForPixels(4724, 2362, 600, 600);
  caps.technology = DT_RASPRINTER;
  caps.physicalOffsetX = 12;
  Dc printer = Dc::CreateRecording(caps);
  EXPECT_TRUE(printer.IsPrinting());
  EXPECT_EQ(printer.GetDeviceCaps(VERTRES), 2362);
  EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETX), 12);
  caps.logPixelsY = 300;
  printer.SetDeviceCaps(caps);
  EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 300);
}

}  // namespace
}  // namespace plat

namespace {

TEST(Mapping, FixedPointsToLogicalWithEqualExtentsRoundHalfAwayFromZero) {
  // Equal extents scale 28.4 points by exactly 1/16; halves go away from zero on both sides of
  // the viewport origin, whatever the extents' sign.
  for (int ext : {1, 7, -3}) {
    plat::Mapping m;
    m.windowOrg = {100, -50};
    m.viewportOrg = {3, 5};
    m.windowExt = m.viewportExt = {ext, ext};
    struct Case {
      std::int32_t fix;
      int logical;
    };
    // The viewport origin 3 is 48 sixteenths, so 48 maps to the window origin 100. Fixed value 56
    // is half a pixel further and gives 101, 40 is half a pixel back and gives 99, and -24 lies
    // 4.5 pixels back, which rounds to 5 and gives 95.
    for (const Case c : {Case{48, 100}, Case{48 + 8, 101}, Case{48 + 7, 100}, Case{48 - 8, 99}, Case{48 - 9, 99},
                         Case{48 - 7, 100}, Case{0, 97}, Case{-24, 95}, Case{-23, 96}})
      EXPECT_EQ(m.FixToLogical({c.fix, 80 + c.fix}).x, c.logical) << ext << " " << c.fix;
    EXPECT_EQ(m.FixToLogical({0, 80 + 8}).y, -50 + 1) << ext;
  }
}

}  // namespace
