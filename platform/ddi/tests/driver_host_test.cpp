// The call protocol and the page player, against a small driver that records what it is given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ddi/driver_host.h"
#include "platform/ddi/engine_objects.h"
#include "platform/ddi/engine_services.h"
#include "platform/gdi/dc.h"
#include "platform/spool/last_error.h"

namespace plat {
namespace {

// The recording driver. One device at a time; its settings are set by each test.
struct FakeDriver {
  // Surface: a bitmap of this size the engine can draw on, hooked with `hooks`; banded with
  // these band origins when any are given.
  Size size{100, 300};
  // HOOK_ bits given to EngAssociateSurface; with 0 the engine draws and the drawing functions
  // below are not called.
  std::uint32_t hooks = 0;
  // Origins on the page, in playing order. Empty means one pass over a surface of the full page
  // size; otherwise the surface is 100 rows high, so origins 100 apart cover the page without
  // gaps.
  std::vector<Point> bands;
  // Makes NextBand answer {0, 0} for ever instead of the {-1, -1} that ends the bands.
  bool endless = false;

  // Names of the driver functions in call order. Tests clear it after enabling, so that the list
  // holds the playing of the page alone.
  std::vector<std::string> calls;
  std::vector<Rect> targets;
  std::vector<Rect> clipBounds;
  std::vector<Point> brushOrigins;
  std::vector<std::array<int, 4>> lines;
  std::vector<Point> textOrigins;
  // With `keepBands`, each band's pixels go into `page` (0x00BBGGRR) as the band ends.
  bool keepBands = false;
  // Row by row, size.cx pixels to a row, with each band copied to its origin on the page.
  std::vector<ColorRef> page;
  Hsurf surface = nullptr;
  Hpalette palette = nullptr;
  Hdev hdev = nullptr;
  // Index of the band to hand out next, so the band just drawn is nextBand - 1.
  std::size_t nextBand = 0;
  // Its value is unused; its address serves as the device handle.
  int device = 0;
};
// The driver functions are plain function pointers and look up their state here, so it must be set
// before a device is enabled and stay set until that device is gone.
FakeDriver* g_fake = nullptr;

// Reports the fake's size as the page size and creates the palette, which DisablePdev deletes
// again.
Dhpdev EnablePdev(const std::uint8_t*, const char16_t*, std::uint32_t, Hsurf*, std::uint32_t cjCaps, GdiInfo* caps,
                  std::uint32_t, DevInfo* info, Hdev, const char16_t*, Printer*) {
  g_fake->calls.push_back("EnablePDEV");
  EXPECT_EQ(cjCaps, sizeof(GdiInfo));
  caps->ulHorzRes = static_cast<std::uint32_t>(g_fake->size.cx);
  caps->ulVertRes = static_cast<std::uint32_t>(g_fake->size.cy);
  g_fake->palette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  info->hpalDefault = g_fake->palette;
  return &g_fake->device;
}
void CompletePdev(Dhpdev, Hdev hdev) {
  g_fake->calls.push_back("CompletePDEV");
  g_fake->hdev = hdev;
}
void DisablePdev(Dhpdev) {
  g_fake->calls.push_back("DisablePDEV");
  EngDeletePalette(g_fake->palette);
}
// Needs the hdev that CompletePdev stored. Stride 0 asks for the natural one: 100 pixels of 3
// bytes make 300 bytes a row, already a multiple of 4.
Hsurf EnableSurface(Dhpdev) {
  g_fake->calls.push_back("EnableSurface");
  const Size band = g_fake->bands.empty() ? g_fake->size : Size{g_fake->size.cx, 100};
  Hsurf s = EngCreateBitmap(band, 0, BMF_24BPP, BMF_TOPDOWN, nullptr);
  EngAssociateSurface(s, g_fake->hdev, g_fake->hooks);
  if (!g_fake->bands.empty()) EngMarkBandingSurface(s);
  g_fake->surface = s;
  return s;
}
void DisableSurface(Dhpdev) {
  g_fake->calls.push_back("DisableSurface");
  EngDeleteSurface(g_fake->surface);
}
DdiBool StartPage(SurfObj*) {
  g_fake->calls.push_back("StartPage");
  return true;
}
DdiBool SendPage(SurfObj*) {
  g_fake->calls.push_back("SendPage");
  return true;
}
// Hands out band 0 itself, which is why nextBand starts at 1.
DdiBool StartBanding(SurfObj*, Point* p) {
  g_fake->calls.push_back("StartBanding");
  g_fake->nextBand = 1;
  *p = g_fake->bands[0];
  return true;
}
// Called when a band has been drawn, so its pixels are saved before the next origin is given. With
// origins at 0, 100 and 200, the first call saves band 0 and returns {0, 100}; the third saves the
// last band and returns {-1, -1}.
DdiBool NextBand(SurfObj* so, Point* p) {
  g_fake->calls.push_back("NextBand");
  if (g_fake->keepBands) {
    g_fake->page.resize(static_cast<std::size_t>(g_fake->size.cx) * g_fake->size.cy);
    const Point at = g_fake->bands[g_fake->nextBand - 1];
    // The second condition stops at the page's bottom, for a band that reaches past it.
    for (int y = 0; y < so->sizlBitmap.cy && at.y + y < g_fake->size.cy; ++y)
      for (int x = 0; x < so->sizlBitmap.cx; ++x) {
        const auto* px = static_cast<const std::uint8_t*>(so->pvScan0) + y * so->lDelta + x * 3;
        g_fake->page[static_cast<std::size_t>(at.y + y) * g_fake->size.cx + at.x + x] = Rgb(px[0], px[1], px[2]);  // an RGB palette: red first
      }
  }
  if (g_fake->endless) {
    *p = Point{0, 0};
    return true;
  }
  *p = g_fake->nextBand < g_fake->bands.size() ? g_fake->bands[g_fake->nextBand++] : Point{-1, -1};
  return true;
}
// Records the arguments, then passes them on to the engine's routine, so hooked drawing still
// lands in the bitmap. A null clip is noted as an empty rectangle, which keeps clipBounds in step
// with the calls.
DdiBool BitBlt(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate, Rect* target, Point* from,
               Point* maskAt, BrushObj* brush, Point* brushOrg, std::uint32_t rop4) {
  g_fake->calls.push_back("BitBlt");
  g_fake->targets.push_back(*target);
  g_fake->clipBounds.push_back(clip ? clip->rclBounds : Rect{});
  g_fake->brushOrigins.push_back(brushOrg ? *brushOrg : Point{});
  return EngBitBlt(dst, src, mask, clip, xlate, target, from, maskAt, brush, brushOrg, rop4);
}
DdiBool LineTo(SurfObj* pso, ClipObj* clip, BrushObj* brush, std::int32_t x1, std::int32_t y1, std::int32_t x2,
               std::int32_t y2, Rect* bounds, std::uint32_t mix) {
  g_fake->calls.push_back("LineTo");
  g_fake->lines.push_back({x1, y1, x2, y2});
  return EngLineTo(pso, clip, brush, x1, y1, x2, y2, bounds, mix);
}

DdiBool TextOut(SurfObj* pso, StrObj* str, FontObj* font, ClipObj* clip, Rect* extra, Rect* opaqueBox,
                BrushObj* fore, BrushObj* opaque, Point* brushOrg, std::uint32_t mix) {
  g_fake->calls.push_back("TextOut");
  g_fake->textOrigins.push_back(str->ptlOrigin);
  g_fake->clipBounds.push_back(clip ? clip->rclBounds : Rect{});
  return EngTextOut(pso, str, font, clip, extra, opaqueBox, fore, opaque, brushOrg, mix);
}

// The casts drop the signatures, so the compiler cannot check that a function's parameters fit its
// index; a change to one must be matched by hand.
DrvFn g_table[] = {
    {INDEX_DrvEnablePDEV, reinterpret_cast<void*>(&EnablePdev)},
    {INDEX_DrvCompletePDEV, reinterpret_cast<void*>(&CompletePdev)},
    {INDEX_DrvDisablePDEV, reinterpret_cast<void*>(&DisablePdev)},
    {INDEX_DrvEnableSurface, reinterpret_cast<void*>(&EnableSurface)},
    {INDEX_DrvDisableSurface, reinterpret_cast<void*>(&DisableSurface)},
    {INDEX_DrvStartPage, reinterpret_cast<void*>(&StartPage)},
    {INDEX_DrvSendPage, reinterpret_cast<void*>(&SendPage)},
    {INDEX_DrvStartBanding, reinterpret_cast<void*>(&StartBanding)},
    {INDEX_DrvNextBand, reinterpret_cast<void*>(&NextBand)},
    {INDEX_DrvBitBlt, reinterpret_cast<void*>(&BitBlt)},
    {INDEX_DrvLineTo, reinterpret_cast<void*>(&LineTo)},
    {INDEX_DrvTextOut, reinterpret_cast<void*>(&TextOut)},
};

// Refuses a host with an older interface version or a smaller structure, before anything is
// written to `data`.
DdiBool EnableFake(std::uint32_t version, std::uint32_t size, DrvEnableData* data) {
  if (version < kDdiDriverVersion || size < sizeof(DrvEnableData)) return false;
  data->iDriverVersion = kDdiDriverVersion;
  data->c = sizeof g_table / sizeof g_table[0];
  data->pdrvfn = g_table;
  return true;
}

// Gives each test a fresh fake. Devices are locals of the test body, so they are disabled before
// TearDown clears g_fake.
class PlayerTest : public testing::Test {
 protected:
  void SetUp() override { g_fake = &fake_; }
  void TearDown() override { g_fake = nullptr; }

  // Enables the device and sets the surface's hooks and banding as the fake asks.
  std::unique_ptr<DriverDevice> Enable() {
    // Kept in the fixture so that the driver outlives the device returned to the test.
    driver_ = GraphicsDriver::FromEntry(&EnableFake);
    EXPECT_TRUE(driver_);
    auto device = DriverDevice::Enable(*driver_, {}, u"fake", nullptr);
    EXPECT_TRUE(device);
    return device;
  }
  // Returns the three bytes in memory order, which is red, green, blue with the fake's palette.
  // The coordinates are the surface's, so they equal page coordinates only without banding.
  std::vector<int> Pixel(const DriverDevice& d, int x, int y) {
    const SurfObj* so = d.surface();
    const auto* p = static_cast<const std::uint8_t*>(so->pvScan0) + y * so->lDelta + x * 3;
    return {p[0], p[1], p[2]};
  }

  FakeDriver fake_;
  std::unique_ptr<GraphicsDriver> driver_;
};

// The fill covers rows 150 to 159 and so reaches the middle band alone; the line from 90 to 120
// reaches the first two bands. The last band gets no drawing call but is still asked for, and the
// third NextBand ends the list.
TEST_F(PlayerTest, BandsGetTheCallsThatReachThemInBandCoordinates) {
  fake_.hooks = HOOK_BITBLT | HOOK_LINETO;
  fake_.bands = {{0, 0}, {0, 100}, {0, 200}};
  auto device = Enable();
  Dc dc = Dc::CreateRecording(device->Caps());
  dc.SetBrushOrg(7, 9);
  dc.FillSolidRect(Rect{10, 150, 20, 160}, Rgb(0, 0, 0));
  dc.MoveTo(5, 90);
  dc.LineTo(5, 120);  // crosses from band 0 into band 1
  auto& recording = static_cast<RecordingBackend&>(dc.Backend());
  fake_.calls.clear();
  ASSERT_TRUE(device->PlayPage(recording.Items()));
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"StartPage", "StartBanding", "LineTo", "NextBand", "BitBlt",
                                                   "LineTo", "NextBand", "NextBand", "SendPage"}));
  ASSERT_EQ(fake_.targets.size(), 1u);
  // The band's origin is subtracted: 150 - 100 = 50 and 160 - 100 = 60.
  EXPECT_EQ(fake_.targets[0], (Rect{10, 50, 20, 60}));
  EXPECT_EQ(fake_.clipBounds[0], (Rect{0, 0, 100, 100}));  // the band limits the clip
  EXPECT_EQ(fake_.brushOrigins[0], (Point{7, 9}));         // brush origins stay on the page
  ASSERT_EQ(fake_.lines.size(), 2u);
  EXPECT_EQ(fake_.lines[0], (std::array<int, 4>{5, 90, 5, 120}));
  // The line is moved, not cut: 90 - 100 = -10 lies above the band, and the clip keeps the drawing
  // inside it.
  EXPECT_EQ(fake_.lines[1], (std::array<int, 4>{5, -10, 5, 20}));
}

TEST_F(PlayerTest, UnhookedCallsAreDrawnByTheEngine) {
  fake_.hooks = 0;  // nothing hooked, one pass
  auto device = Enable();
  Dc dc = Dc::CreateRecording(device->Caps());
  dc.FillSolidRect(Rect{0, 0, 100, 300}, Rgb(255, 255, 255));
  dc.FillSolidRect(Rect{10, 20, 30, 40}, Rgb(0, 128, 255));
  dc.SelectObject(Pen::Create(PS_SOLID, 0, Rgb(255, 0, 0)));
  dc.MoveTo(50, 5);
  dc.LineTo(50, 100);
  auto& recording = static_cast<RecordingBackend&>(dc.Backend());
  fake_.calls.clear();
  ASSERT_TRUE(device->PlayPage(recording.Items()));
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"StartPage", "SendPage"}));
  // Three samples: inside the coloured rectangle, on the line at x = 50, and on the white
  // background beside it.
  EXPECT_EQ(Pixel(*device, 15, 25), (std::vector<int>{0, 128, 255}));
  EXPECT_EQ(Pixel(*device, 50, 60), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(Pixel(*device, 60, 60), (std::vector<int>{255, 255, 255}));
}

// Text reaches the driver as text in each band it touches, in band coordinates, and the engine's
// text routine leaves in the bands exactly the pixels a raster device draws for it (glyphs
// hinted at the device's size, turned ones too); unhooked, the engine draws it all the same.
TEST_F(PlayerTest, TextReachesTheDriverAndTheEngineDrawsItAsTheRasterDoes) {
  auto font = Font::Create(-22, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_LH_ANGLES,
                           PROOF_QUALITY, 0, u"Liberation Sans");
  // The angles are in tenths of a degree, so 900 is a quarter turn and the text runs up the page.
  auto turned = Font::Create(-18, 0, 900, 900, 0, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS,
                             CLIP_LH_ANGLES, PROOF_QUALITY, 0, u"Liberation Serif");
  // One function draws on both contexts, so any difference in pixels comes from the playing and
  // not from the calls.
  auto draw = [&](Dc& dc) {
    dc.FillSolidRect(Rect{0, 0, 100, 300}, Rgb(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(0, 0, 160));
    dc.SetTextAlign(TA_BASELINE);
    dc.SelectObject(font);
    dc.TextOut(4, 106, u"Bag");  // across the first band's end
    dc.SelectObject(turned);
    dc.TextOut(60, 230, u"Lot 42");  // turned, from the last band up into the middle one
  };
  Dc shown = Dc::CreateRaster(100, 300);
  draw(shown);
  int inked = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 100; ++x) inked += shown.GetPixel(x, y) == Rgb(0, 0, 160);
  // Guards the comparison below: if no text were drawn at all, two blank pages would match as
  // well.
  ASSERT_GT(inked, 150);
  for (const std::uint32_t hooks : {HOOK_TEXTOUT, 0u}) {
    SCOPED_TRACE(hooks);
    // Assigned in place, so g_fake still points at it. The device of the previous round is gone by
    // then, as it was local to the loop body.
    fake_ = FakeDriver{};
    fake_.hooks = hooks;
    fake_.bands = {{0, 0}, {0, 100}, {0, 200}};
    // The surface holds one band at a time, so the whole page has to be gathered as the bands end.
    fake_.keepBands = true;
    auto device = Enable();
    Dc dc = Dc::CreateRecording(device->Caps());
    draw(dc);
    fake_.calls.clear();
    ASSERT_TRUE(device->PlayPage(static_cast<RecordingBackend&>(dc.Backend()).Items()));
    ASSERT_EQ(fake_.page.size(), 300u * 100u);
    int differ = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 100; ++x) differ += fake_.page[y * 100 + x] != shown.GetPixel(x, y);
    EXPECT_EQ(differ, 0);
    if (hooks) {
      // 106 becomes 106 - 100 = 6 in the middle band. The turned run starts at 230, which is 130
      // in the middle band, below its last row, because the text reaches up into it; in the last
      // band it is 30.
      EXPECT_EQ(fake_.textOrigins,
                (std::vector<Point>{{4, 106}, {4, 6}, {60, 130}, {60, 30}})) << "each run in the two bands it reaches";
    } else {
      EXPECT_TRUE(fake_.textOrigins.empty());
    }
  }
}

// Even a page without drawing goes through the bands, so an empty list is enough to show that
// PlayPage gives up.
TEST_F(PlayerTest, ADriverThatNeverEndsItsBandsIsStopped) {
  fake_.bands = {{0, 0}};
  fake_.endless = true;
  auto device = Enable();
  EXPECT_FALSE(device->PlayPage({}));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

TEST_F(PlayerTest, DisablesWhatItEnabled) {
  {
    // The inner block destroys the device before the checks that follow it.
    auto device = Enable();
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"EnablePDEV", "CompletePDEV", "EnableSurface"}));
  }
  // The surface must go before the device, the reverse of the order in which they were enabled.
  EXPECT_EQ(fake_.calls.back(), "DisablePDEV");
  EXPECT_EQ(fake_.calls[fake_.calls.size() - 2], "DisableSurface");
}

}  // namespace
}  // namespace plat
