// Engine services: surfaces, erasing, the drawing fallbacks on 24-bit band bitmaps, path and clip
// objects, and the spooler write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ddi/engine_objects.h"
#include "platform/ddi/engine_services.h"
#include "platform/gdi/font.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer.h"

namespace plat {
namespace {

// A 24-bit top-down band bitmap on an RGB-palette device, as the printer driver makes it.
class BandBitmap : public testing::Test {
 protected:
  // A fatal failure in here skips the test body, but GoogleTest still runs TearDown. The palette
  // is made first because the device must already carry it when the bitmap is associated with that
  // device.
  void SetUp() override {
    palette_ = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    device_.palette = palette_;
    // Ten pixels of three bytes take 30 bytes, so the stride of 32 leaves two padding bytes at the
    // end of each row; rows have to be stepped by lDelta, not by width times three.
    bitmap_ = EngCreateBitmap(Size{10, 6}, 32, BMF_24BPP, BMF_TOPDOWN, nullptr);
    ASSERT_TRUE(bitmap_);
    ASSERT_TRUE(EngAssociateSurface(bitmap_, &device_, 0));
    so_ = EngLockSurface(bitmap_);
    Rect all{0, 0, 10, 6};
    // The whole bitmap starts white, and the tests below rely on it: a pixel that reads 255, 255,
    // 255 is one that no later call has drawn on.
    ASSERT_TRUE(EngEraseSurface(so_, &all, 0xFFFFFFFF));
  }
  // Teardown runs in reverse order of setup: the lock is given back before the surface is deleted,
  // and the palette goes last. Deletion is expected to succeed, so a test must not delete the
  // bitmap itself.
  void TearDown() override {
    EngUnlockSurface(so_);
    EXPECT_TRUE(EngDeleteSurface(bitmap_));
    EngDeletePalette(palette_);
  }
  // Red, green, blue bytes of a pixel.
  std::vector<int> Pixel(int x, int y) const {
    // Coordinates are not checked, so x must lie in 0 to 9 and y in 0 to 5. The byte order read
    // here is red first because the fixture's palette is PAL_RGB.
    const auto* p = static_cast<const std::uint8_t*>(so_->pvScan0) + y * so_->lDelta + x * 3;
    return {p[0], p[1], p[2]};
  }

  EngDevice device_;
  Hpalette palette_ = nullptr;
  Hsurf bitmap_ = nullptr;
  SurfObj* so_ = nullptr;
};

// A bitmap surface of a device with an RGB- or BGR-ordered palette, locked while it lives.
class PaletteSurface {
 public:
  // A constructor cannot use the ASSERT macros, which return from the function, so a failed step
  // just leaves so_ null and the test checks get() before using the surface.
  PaletteSurface(std::uint32_t paletteMode, Size size, std::uint32_t format) {
    palette_ = EngCreatePalette(paletteMode, 0, nullptr, 0, 0, 0);
    device_.palette = palette_;
    // A stride of 0 leaves the row length to the engine, which pads rows to four bytes.
    bitmap_ = EngCreateBitmap(size, 0, format, BMF_TOPDOWN, nullptr);
    if (bitmap_ && EngAssociateSurface(bitmap_, &device_, 0)) so_ = EngLockSurface(bitmap_);
  }
  // Copes with a constructor that stopped half way: only what was really locked or made is
  // unlocked or deleted. The end of the object's scope is also what hands the bitmap back to the
  // engine, which the memory reuse test depends on.
  ~PaletteSurface() {
    if (so_) EngUnlockSurface(so_);
    if (bitmap_) {
      EXPECT_TRUE(EngDeleteSurface(bitmap_));
    }
    EngDeletePalette(palette_);
  }
  // Copying is ruled out because two objects holding the same handles would each unlock and delete
  // them.
  PaletteSurface(const PaletteSurface&) = delete;
  PaletteSurface& operator=(const PaletteSurface&) = delete;
  // Null when the bitmap could not be made or associated. The pointer belongs to this object and
  // must not be unlocked or used after it is gone.
  SurfObj* get() const { return so_; }

 private:
  EngDevice device_;
  Hpalette palette_ = nullptr;
  Hsurf bitmap_ = nullptr;
  SurfObj* so_ = nullptr;
};

TEST(EngSurfaces, BitmapLayoutFollowsFormatStrideAndDirection) {
  Hsurf top = EngCreateBitmap(Size{5, 3}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr);
  // Without BMF_TOPDOWN the rows are stored bottom row first. The stride of 20 is wider than the
  // 16 that five pixels need, which shows that the caller's value is kept.
  Hsurf bottom = EngCreateBitmap(Size{5, 3}, 20, BMF_24BPP, 0, nullptr);
  ASSERT_TRUE(top && bottom);
  EXPECT_EQ(top->obj.lDelta, 16);  // 15 bytes padded to 4
  EXPECT_EQ(top->obj.pvScan0, top->obj.pvBits);
  EXPECT_EQ(bottom->obj.lDelta, -20);
  // The first scan line is the top row of the picture, which lies last in memory: two rows of 20
  // bytes past the start, so 40. The negative lDelta then walks back towards pvBits.
  EXPECT_EQ(static_cast<std::uint8_t*>(bottom->obj.pvScan0), static_cast<std::uint8_t*>(bottom->obj.pvBits) + 40);
  // The size counts whole strides, 3 rows of 20 bytes, and not just the 45 bytes of pixels.
  EXPECT_EQ(bottom->obj.cjBits, 60u);
  EXPECT_TRUE(EngDeleteSurface(top));
  EXPECT_TRUE(EngDeleteSurface(bottom));
  // A deleted handle is refused, not followed.
  EXPECT_FALSE(EngDeleteSurface(top));
  EXPECT_EQ(EngLockSurface(top), nullptr);
}

TEST(EngSurfaces, RefusesImpossibleBitmaps) {
  using Case = std::tuple<Size, int, std::uint32_t>;
  // The cases are a zero width, a stride of 14 where five pixels need 15 bytes, a format that does
  // not exist, and a size whose bytes (70000 rows of 210000, about 14.7 thousand million) do not
  // fit in 32 bits.
  for (auto [size, stride, format] : {Case{Size{0, 5}, 0, BMF_24BPP}, Case{Size{5, 5}, 14, BMF_24BPP},
                                      Case{Size{5, 5}, 0, 99u}, Case{Size{70000, 70000}, 0, BMF_24BPP}}) {
    // Cleared on each round, so that the code left by the previous case cannot satisfy the check
    // below.
    SetLastError(0);
    EXPECT_EQ(EngCreateBitmap(size, stride, format, BMF_TOPDOWN, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

TEST(EngSurfaces, DeviceSurfaceTakesHooksAndBanding) {
  EngDevice device;
  // The device's own address serves as a handle value that is easy to recognise when the surface
  // is checked for it further down.
  device.dhpdev = &device;
  Hsurf s = EngCreateDeviceSurface(&device, Size{100, 50}, BMF_24BPP);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->obj.iType, STYPE_DEVICE);
  EXPECT_TRUE(EngAssociateSurface(s, &device, 0x3A5FF));
  EXPECT_TRUE(EngMarkBandingSurface(s));
  // The hook flags must be kept exactly as they were passed, with no bits added or dropped.
  EXPECT_EQ(s->hooks, 0x3A5FFu);
  EXPECT_TRUE(s->banding);
  EXPECT_EQ(s->obj.dhpdev, &device);
  // Nothing to draw on: the engine says so instead of drawing nowhere.
  Rect r{0, 0, 10, 10};
  // Locking a device surface works although it has no pixel memory; it is the drawing call that
  // has to report failure.
  SurfObj* so = EngLockSurface(s);
  EXPECT_FALSE(EngEraseSurface(so, &r, 0));
  EngUnlockSurface(so);
  EngDeleteSurface(s);
}

TEST_F(BandBitmap, FallbackFillsWriteRedGreenBlueBytes) {
  const Brush brush = Brush::Solid(Rgb(10, 20, 30));
  BrushObj bo;
  bo.iSolidColor = ColorToIndex(brush.color, true);
  // The index holds red in its lowest byte: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E, giving
  // 0x1E140A. Written low byte first, that puts red, green, blue in memory.
  EXPECT_EQ(bo.iSolidColor, 0x1E140Au);
  // The right and bottom edges are exclusive, so this covers columns 2 to 4 and rows 1 to 2. The
  // checks below take two opposite corners inside and one pixel just past each of those edges.
  Rect target{2, 1, 5, 3};
  Point origin{0, 0};
  // 0xF0 is the code that copies the pattern, so the call needs a brush but no source surface. It
  // stands in both bytes because there is no mask to choose between foreground and background.
  ASSERT_TRUE(EngBitBlt(so_, nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, &bo, &origin, 0xF0F0));
  EXPECT_EQ(Pixel(2, 1), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(Pixel(4, 2), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(Pixel(5, 2), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(Pixel(2, 3), (std::vector<int>{255, 255, 255}));
}

TEST_F(BandBitmap, FallbacksKeepToTheClip) {
  BrushObj black;
  black.iSolidColor = 0;
  // Two separate strips, columns 0 to 1 and 8 to 9, cannot be described by one rectangle, which is
  // what makes the clip complex.
  Region clipRegion = Region::Combine(Region::FromRect({0, 0, 2, 6}), Region::FromRect({8, 0, 10, 6}), RGN_OR);
  ClipObjHolder clip(clipRegion);
  EXPECT_EQ(clip.get()->iDComplexity, DC_COMPLEX);
  Rect all{0, 0, 10, 6};
  ASSERT_TRUE(EngBitBlt(so_, nullptr, nullptr, clip.get(), nullptr, &all, nullptr, nullptr, &black, nullptr, 0xF0F0));
  // One pixel is probed in each strip and one in the gap between them, since a fill that used only
  // the bounding box of the clip would blacken column 5 too.
  EXPECT_EQ(Pixel(1, 3)[0], 0);
  EXPECT_EQ(Pixel(9, 3)[0], 0);
  EXPECT_EQ(Pixel(5, 3)[0], 255);
  EXPECT_EQ(ClipObjRects(clip.get()).size(), 2u);
}

TEST_F(BandBitmap, FallbackLinesPathsAndSourceBlits) {
  BrushObj black;
  black.iSolidColor = 0;
  ASSERT_TRUE(EngLineTo(so_, nullptr, &black, 0, 0, 9, 0, nullptr, R2_COPYPEN));
  EXPECT_EQ(Pixel(8, 0)[0], 0);
  EXPECT_EQ(Pixel(9, 0)[0], 255);  // the end pixel is left out

  // The corners enclose columns 1 to 3 and rows 2 to 4, clear of the line drawn in row 0, so pixel
  // (2, 3) must be filled and (6, 3) must stay white.
  DevicePath square;
  square.MoveTo(FixPoint::FromPoint({1, 2}));
  square.LineTo(FixPoint::FromPoint({4, 2}));
  square.LineTo(FixPoint::FromPoint({4, 5}));
  square.LineTo(FixPoint::FromPoint({1, 5}));
  square.CloseFigure();
  PathObjHolder path(square);
  ASSERT_TRUE(EngFillPath(so_, path.get(), nullptr, &black, nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  EXPECT_EQ(Pixel(2, 3)[0], 0);
  EXPECT_EQ(Pixel(6, 3)[0], 255);

  // A monochrome source: its black bits take the text colour, white bits the background.
  Bitmap mono = Bitmap::Create(2, 1, 1);
  mono.SetPixel(0, 0, 0);
  mono.SetPixel(1, 0, Rgb(255, 255, 255));
  Hsurf src = CreateSourceSurface(mono);
  SurfObj* srcSo = EngLockSurface(src);
  // Entry 0 is the colour for a clear source bit and entry 1 the colour for a set bit, both
  // already in the surface's own byte order. The XlateObj only points at this array, so the array
  // must live until the copy is done.
  const std::uint32_t table[2] = {ColorToIndex(Rgb(200, 0, 0), true), ColorToIndex(Rgb(0, 0, 200), true)};
  XlateObj xlate;
  xlate.cEntries = 2;
  xlate.pulXlate = table;
  Rect dest{7, 4, 9, 5};
  Point from{0, 0};
  ASSERT_TRUE(EngCopyBits(so_, srcSo, nullptr, &xlate, &dest, &from));
  EXPECT_EQ(Pixel(7, 4), (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(Pixel(8, 4), (std::vector<int>{0, 0, 200}));
  EngUnlockSurface(srcSo);
  EngDeleteSurface(src);
}

TEST(EngSurfaces, ABitmapMadeAfterOneOfItsSizeStartsBlankOnTheSameMemory) {
  // Each print job makes its band bitmap anew; the engine reuses the last one's memory, which
  // must come back zero-filled, and drawing on it must read its own pixels, not what the last
  // bitmap left in the engine's copy.
  const Size size{8, 4};
  // Declared outside the block so that the address survives the first surface. It is only compared
  // afterwards, not read through.
  std::uint8_t* firstBits = nullptr;
  {
    // This surface has to be destroyed at the end of the block, before the second one is made;
    // while it lives its memory cannot be handed out again.
    PaletteSurface first(PAL_RGB, size, BMF_24BPP);
    ASSERT_TRUE(first.get());
    firstBits = static_cast<std::uint8_t*>(first.get()->pvBits);
    BrushObj grey;
    grey.iSolidColor = 0x404040;
    Rect all{0, 0, size.cx, size.cy};
    // The fill leaves grey both in the bitmap's memory and in anything the engine keeps about it,
    // so either kind of leftover would show in the second surface.
    ASSERT_TRUE(EngBitBlt(first.get(), nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr, &grey, nullptr, 0xF0F0));
  }
  PaletteSurface second(PAL_RGB, size, BMF_24BPP);
  SurfObj* so = second.get();
  ASSERT_TRUE(so);
  EXPECT_EQ(so->pvBits, firstBits) << "the memory is reused";
  const auto* bits = static_cast<const std::uint8_t*>(so->pvBits);
  EXPECT_TRUE(std::all_of(bits, bits + so->cjBits, [](std::uint8_t b) { return b == 0; }));
  Rect all{0, 0, size.cx, size.cy};
  // 0x55 inverts the destination and uses neither source nor brush, so the result depends only on
  // what the engine believes the pixels are. Blank pixels give 0xFF, while the old grey 0x40 would
  // give 0xBF.
  ASSERT_TRUE(EngBitBlt(so, nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr, nullptr, nullptr, 0x5555));
  for (int y = 0; y < size.cy; ++y) {
    const std::uint8_t* row = bits + y * so->lDelta;
    EXPECT_TRUE(std::all_of(row, row + size.cx * 3, [](std::uint8_t b) { return b == 0xFF; })) << "row " << y;
  }
}

TEST(EngSurfaces, ABitmapAskedNotToBeZeroedKeepsWhatTheLastOneOfItsSizeLeft) {
  // A driver that erases its band bitmap before each use asks for no zero fill: kept memory then
  // comes as the last bitmap left it, and the next bitmap that asks for none is blank again.
  const Size size{8, 4};
  // Only the extra flag differs between the three bitmaps; size, format and direction stay the
  // same so that each can take over the memory of the one before.
  auto make = [&](std::uint32_t flags) { return EngCreateBitmap(size, 0, BMF_24BPP, BMF_TOPDOWN | flags, nullptr); };
  Hsurf first = make(0);
  ASSERT_TRUE(first);
  SurfObj* so = EngLockSurface(first);
  auto* firstBits = static_cast<std::uint8_t*>(so->pvBits);
  // Fills the full cjBits through the locked pointer, without a drawing call, so that the later
  // comparison can cover the whole block.
  std::fill(firstBits, firstBits + so->cjBits, std::uint8_t{0x5A});
  EngUnlockSurface(so);
  ASSERT_TRUE(EngDeleteSurface(first));
  Hsurf kept = make(BMF_NOZEROINIT);
  ASSERT_TRUE(kept);
  so = EngLockSurface(kept);
  // Fatal rather than a mere expectation, because looking for the old bytes means nothing if the
  // bitmap sits on other memory.
  ASSERT_EQ(so->pvBits, firstBits) << "the memory is reused";
  const auto* bits = static_cast<const std::uint8_t*>(so->pvBits);
  EXPECT_TRUE(std::all_of(bits, bits + so->cjBits, [](std::uint8_t b) { return b == 0x5A; }));
  EngUnlockSurface(so);
  ASSERT_TRUE(EngDeleteSurface(kept));
  // The memory still holds 0x5A here, since nothing was drawn on the second bitmap. Zeroes now
  // prove that skipping the fill applied to that one request and did not stick to the memory.
  Hsurf zeroed = make(0);
  ASSERT_TRUE(zeroed);
  so = EngLockSurface(zeroed);
  ASSERT_EQ(so->pvBits, firstBits);
  bits = static_cast<const std::uint8_t*>(so->pvBits);
  EXPECT_TRUE(std::all_of(bits, bits + so->cjBits, [](std::uint8_t b) { return b == 0; }));
  EngUnlockSurface(so);
  EngDeleteSurface(zeroed);
}

TEST(EngSurfaces, DrawingAfterAnEraseSeesTheErasedColourInEitherByteOrder) {
  // Draw once (the engine then keeps the surface's pixels between calls), erase part of the
  // surface with a colour of three different bytes, and invert the destination over both parts:
  // each pixel must come out as the inverse of what the surface held.
  for (const std::uint32_t mode : {PAL_RGB, PAL_BGR}) {
    PaletteSurface surface(mode, Size{8, 4}, BMF_24BPP);
    SurfObj* so = surface.get();
    ASSERT_TRUE(so);
    BrushObj grey;
    grey.iSolidColor = 0x404040;
    Rect all{0, 0, 8, 4};
    ASSERT_TRUE(EngBitBlt(so, nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr, &grey, nullptr, 0xF0F0));
    Rect left{0, 0, 4, 4};
    // The erase colour is a device index whose low byte goes first in memory, so the bytes are
    // 0x11, 0x22, 0x33 under both palettes. That is why the expected values below do not depend on
    // the mode.
    ASSERT_TRUE(EngEraseSurface(so, &left, 0x00332211));
    ASSERT_TRUE(EngBitBlt(so, nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr, nullptr, nullptr, 0x5555));
    // Row 1 is read. Its first pixel lies in the erased half, where 0x11, 0x22, 0x33 invert to
    // 0xEE, 0xDD, 0xCC; bytes 15 to 17 are pixel 5 in the other half, where the grey 0x40 inverts
    // to 0xBF.
    const auto* row = static_cast<const std::uint8_t*>(so->pvScan0) + so->lDelta;
    EXPECT_EQ((std::vector<int>{row[0], row[1], row[2]}), (std::vector<int>{0xEE, 0xDD, 0xCC})) << mode;
    EXPECT_EQ((std::vector<int>{row[15], row[16], row[17]}), (std::vector<int>{0xBF, 0xBF, 0xBF})) << mode;
  }
}

TEST_F(BandBitmap, ACopyKeepsWhatTheDriverWroteWhereItHasNoSourcePixel) {
  // The driver writes pixels itself between engine calls (colour matching does). A copy whose
  // source rectangle runs past the source's right edge must leave those pixels as written, and
  // a copy wholly inside the source replaces them.
  BrushObj grey;
  grey.iSolidColor = 0x808080;
  Rect all{0, 0, 10, 6};
  // This first fill gives the engine a chance to keep the surface's pixels, so that the direct
  // writes below happen behind its back.
  ASSERT_TRUE(EngBitBlt(so_, nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr, &grey, nullptr, 0xF0F0));
  // Stores the bytes straight into the bitmap, with no engine call that could tell the engine
  // about the change.
  auto write = [&](int x, int y) {
    auto* p = static_cast<std::uint8_t*>(so_->pvScan0) + y * so_->lDelta + x * 3;
    p[0] = 0x11, p[1] = 0x22, p[2] = 0x33;
  };
  // This pixel falls in the part of the first copy that has no source, and the next one inside the
  // second copy, so one must survive and the other must be replaced.
  write(7, 1);
  write(2, 4);
  Bitmap picture = Bitmap::Create(4, 2, 32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, Rgb(10 * x, 100, 10 * y));
  Hsurf src = CreateSourceSurface(picture);
  SurfObj* srcSo = EngLockSurface(src);
  Rect pastTheEdge{5, 0, 8, 2};  // source columns 2 to 4; column 4 does not exist
  Point from{2, 0};
  ASSERT_TRUE(EngCopyBits(so_, srcSo, nullptr, nullptr, &pastTheEdge, &from));
  // Target column 5 takes source column 2, and row 1 takes row 1, so the colour is Rgb(10 * 2,
  // 100, 10 * 1).
  EXPECT_EQ(Pixel(5, 1), (std::vector<int>{20, 100, 10}));
  EXPECT_EQ(Pixel(6, 1), (std::vector<int>{30, 100, 10}));
  EXPECT_EQ(Pixel(7, 1), (std::vector<int>{0x11, 0x22, 0x33}));
  // Four by two pixels, exactly the size of the picture, so each target pixel has a source. Pixel
  // (2, 4) takes source (1, 1), which is 10, 100, 10.
  Rect inside{1, 3, 5, 5};
  Point origin{0, 0};
  ASSERT_TRUE(EngCopyBits(so_, srcSo, nullptr, nullptr, &inside, &origin));
  EXPECT_EQ(Pixel(2, 4), (std::vector<int>{10, 100, 10}));
  EXPECT_EQ(Pixel(7, 1), (std::vector<int>{0x11, 0x22, 0x33}));
  EngUnlockSurface(srcSo);
  EngDeleteSurface(src);
}

TEST_F(BandBitmap, ADriversMonochromeSurfaceCopiesBitForBitInEitherDirection) {
  // A driver's own 1-bit surface, 9 dots wide (its rows padded to four bytes, the padding bits
  // set): each bit takes the text or background colour, whatever the padding holds.
  for (const std::uint32_t flags : {std::uint32_t{BMF_TOPDOWN}, std::uint32_t{0}}) {
    SCOPED_TRACE(flags);
    Hsurf src = EngCreateBitmap(Size{9, 3}, 0, BMF_1BPP, flags, nullptr);
    ASSERT_TRUE(src);
    SurfObj* srcSo = EngLockSurface(src);
    // The ninth dot is the top bit of the second byte. In row 0 it is clear while the seven bits
    // after it are set (0x7F), and in row 1 it is set while they are clear (0x80), so reading a
    // neighbouring bit shows up as a wrong colour.
    const std::uint8_t rows[3][4] = {{0xA5, 0x7F, 0xFF, 0xFF}, {0x0F, 0x80, 0xFF, 0xFF}, {0xFF, 0x00, 0xFF, 0xFF}};
    // Starting at pvScan0 and stepping by the signed lDelta puts row 0 at the top for both
    // directions.
    for (int y = 0; y < 3; ++y) std::memcpy(static_cast<std::uint8_t*>(srcSo->pvScan0) + y * srcSo->lDelta, rows[y], 4);
    const std::uint32_t table[2] = {ColorToIndex(Rgb(200, 0, 0), true), ColorToIndex(Rgb(0, 0, 200), true)};
    XlateObj xlate;
    xlate.cEntries = 2;
    xlate.pulXlate = table;
    Rect dest{0, 1, 10, 4};  // one column past the source: left as it was
    Point from{0, 0};
    ASSERT_TRUE(EngCopyBits(so_, srcSo, nullptr, &xlate, &dest, &from));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 9; ++x) {
        // The leftmost dot is the highest bit of its byte. In row 0, 0xA5 is 1010 0101, so dots 0,
        // 2, 5 and 7 take the background colour; dot 8 is tested with 0x80 in the next byte.
        const bool white = rows[y][x / 8] & (0x80 >> (x % 8));
        EXPECT_EQ(Pixel(x, y + 1), (white ? std::vector<int>{0, 0, 200} : std::vector<int>{200, 0, 0})) << x << "," << y;
      }
    // Column 9 would land on a set padding bit of row 0 and turn blue if the copy read past the
    // nine dots; it has to keep the fixture's white.
    EXPECT_EQ(Pixel(9, 1), (std::vector<int>{255, 255, 255}));
    EngUnlockSurface(srcSo);
    EngDeleteSurface(src);
  }
}

TEST(EngSurfaces, APictureCopyKeepsToTheClipInEveryLayout) {
  // An unstretched copy from inside a recorded picture onto 24- and 32-bit surfaces of either
  // byte order, under a clip of two columns (two pixels and one wide): clipped-in pixels show
  // their source pixel in the surface's order, the rest and a 32-bit pixel's fourth byte stay as
  // they were.
  Bitmap picture = Bitmap::Create(6, 4, 32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) picture.SetPixel(x, y, Rgb(10 + 10 * x, 100 + y, 200 - x - y));
  Hsurf src = CreateSourceSurface(picture);
  SurfObj* srcSo = EngLockSurface(src);
  // Columns 0 and 1 are let through, column 2 is blocked and column 3 is let through, so the copy
  // is cut into runs of different lengths within one row.
  const Region columns = Region::Combine(Region::FromRect({0, 0, 2, 5}), Region::FromRect({3, 0, 4, 5}), RGN_OR);
  ClipObjHolder clip(columns);
  for (const std::uint32_t mode : {PAL_RGB, PAL_BGR}) {
    for (const std::uint32_t format : {BMF_24BPP, BMF_32BPP}) {
      const int bytes = format == BMF_24BPP ? 3 : 4;
      PaletteSurface surface(mode, Size{5, 4}, format);
      SurfObj* so = surface.get();
      ASSERT_TRUE(so);
      // A known byte in the entire surface makes each stray write visible, including one to the
      // fourth byte of a 32-bit pixel.
      std::fill_n(static_cast<std::uint8_t*>(so->pvBits), so->cjBits, 0x5A);
      Rect dest{0, 1, 4, 3};
      Point from{2, 1};
      ASSERT_TRUE(EngCopyBits(so, srcSo, clip.get(), nullptr, &dest, &from));
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
          const auto* p = static_cast<const std::uint8_t*>(so->pvScan0) + y * so->lDelta + x * bytes;
          std::vector<int> expected(std::size_t(bytes), 0x5A);
          // The target covers columns 0 to 3 of rows 1 and 2. Column 2 is inside it but clipped
          // out, and column 4 lies outside it; both must keep 0x5A.
          if (y >= 1 && y < 3 && (x < 2 || x == 3)) {
            // The source starts at (2, 1) and the target at (0, 1), so only the column shifts.
            // Target (3, 2) takes source (5, 2), Rgb(60, 102, 193), stored as 60, 102, 193 or
            // reversed under PAL_BGR.
            const ColorRef c = picture.GetPixel(x + 2, y);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            expected[0] = mode == PAL_RGB ? r : b;
            expected[1] = g;
            expected[2] = mode == PAL_RGB ? b : r;
          }
          EXPECT_EQ(std::vector<int>(p, p + bytes), expected) << x << "," << y << " mode " << mode << " bytes " << bytes;
        }
    }
  }
  EngUnlockSurface(srcSo);
  EngDeleteSurface(src);
}

TEST(EngSurfaces, RunsOfEveryLengthMoveInAndOutPixelByPixel) {
  // Pixels of 24-bit surfaces go in and out of the engine in runs of several at a time: runs of
  // every length from every start, in either byte order, must move each pixel whole and leave the
  // pixels either side alone. A copy from a picture writes them; inverting the destination reads
  // and writes them. The surface is one row with no padding, so that a load or store past the
  // run's end leaves the surface's memory when the run ends the row.
  constexpr int kWidth = 44;
  Bitmap picture = Bitmap::Create(kWidth, 1, 32);
  std::uint32_t seed = 99;
  // Steps a generator that wraps in 32 bits and then, after the comma, returns its top byte. The
  // start value is fixed, so a failing run repeats exactly.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, std::uint8_t(seed >> 24); };
  // The order in which the three arguments are evaluated is not fixed by the language, so the
  // expected colours are read back from the picture later instead of being generated again.
  for (int x = 0; x < kWidth; ++x) picture.SetPixel(x, 0, Rgb(next(), next(), next()));
  Hsurf src = CreateSourceSurface(picture);
  SurfObj* srcSo = EngLockSurface(src);
  for (const std::uint32_t mode : {PAL_RGB, PAL_BGR}) {
    PaletteSurface surface(mode, Size{kWidth, 1}, BMF_24BPP);
    SurfObj* so = surface.get();
    ASSERT_TRUE(so);
    auto* row = static_cast<std::uint8_t*>(so->pvScan0);
    for (int first = 0; first < 4; ++first) {
      for (int length = 1; first + length <= kWidth; ++length) {
        std::vector<std::uint8_t> before(kWidth * 3);
        // Each run gets a fresh background, so pixels left over from the run before cannot pass
        // for correct ones.
        for (std::uint8_t& b : before) b = next();
        std::copy(before.begin(), before.end(), row);
        Rect run{first, 0, first + length, 1};
        // The source starts at the same column as the target, so pixel x of the row must equal
        // pixel x of the picture.
        Point from{first, 0};
        ASSERT_TRUE(EngCopyBits(so, srcSo, nullptr, nullptr, &run, &from));
        std::vector<std::uint8_t> copied = before;
        for (int x = first; x < first + length; ++x) {
          const ColorRef c = picture.GetPixel(x, 0);
          const std::uint8_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
          copied[std::size_t(3 * x)] = mode == PAL_RGB ? r : b;
          copied[std::size_t(3 * x + 1)] = g;
          copied[std::size_t(3 * x + 2)] = mode == PAL_RGB ? b : r;
        }
        // The whole row is compared, not just the run, which is what catches a store that spills
        // into the pixels on either side.
        ASSERT_EQ(std::vector<std::uint8_t>(row, row + kWidth * 3), copied)
            << "copy of " << length << " from " << first << " mode " << mode;

        // Puts the background back by a direct write, so the inversion must start from the bytes
        // in memory and not from the copy just made.
        std::copy(before.begin(), before.end(), row);
        ASSERT_TRUE(EngBitBlt(so, nullptr, nullptr, nullptr, nullptr, &run, nullptr, nullptr, nullptr, nullptr, 0x5555));
        std::vector<std::uint8_t> inverted = before;
        // Inversion works on each byte alone, so the expected bytes are the same in both byte
        // orders. A run of 2 from column 1 changes bytes 3 to 8.
        for (int i = 3 * first; i < 3 * (first + length); ++i) inverted[std::size_t(i)] = std::uint8_t(~before[std::size_t(i)]);
        ASSERT_EQ(std::vector<std::uint8_t>(row, row + kWidth * 3), inverted)
            << "inverse of " << length << " from " << first << " mode " << mode;
      }
    }
  }
  EngUnlockSurface(srcSo);
  EngDeleteSurface(src);
}

// The engine draws on a 24-bit surface where its pixels lie, and on a 32-bit one through its
// shadow: both show the same pixels for text (hinted and from outlines, with an opaque box),
// fills under every mix, hatched fills, strokes of every kind, lines, paints and blits, under a
// trivial clip, a rectangle and a clip of pieces, in either byte order.
TEST(EngSurfaces, DrawingInPlaceOnThreeBytePixelsShowsWhatTheShadowDraws) {
  constexpr int kW = 57, kH = 33;
  const auto small = Font::Create(-12, 0, 0, 0, 0, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_LH_ANGLES,
                                  PROOF_QUALITY, 0, u"Liberation Sans");
  const auto large = Font::Create(-400, 0, 0, 0, 0, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                  CLIP_LH_ANGLES, PROOF_QUALITY, 0, u"Liberation Serif");
  // Converts to fixed point with 16 steps per pixel and cuts off the rest: 28.3 becomes 452, which
  // is 28.25 pixels. The corners thus fall between pixel positions.
  auto fix = [](double x, double y) {
    return FixPoint{static_cast<std::int32_t>(x * 16), static_cast<std::int32_t>(y * 16)};
  };
  DevicePath star;  // fractional corners, crossing itself
  for (const FixPoint corner : {fix(28.3, 1.6), fix(39.9, 30.2), fix(6.1, 11.7), fix(53.4, 13.1), fix(15.8, 31.9)})
    star.LineTo(corner);
  star.CloseFigure();
  PathObjHolder path(star);
  Bitmap picture = Bitmap::Create(5, 4, 32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) picture.SetPixel(x, y, Rgb(40 * x, 60 * y, 200 - 9 * x * y));
  Hsurf src = CreateSourceSurface(picture);
  SurfObj* srcSo = EngLockSurface(src);
  const Brush hatch = Brush::Hatched(HS_DIAGCROSS, Rgb(0, 0, 128));

  using Call = std::function<bool(SurfObj*, ClipObj*, bool)>;
  auto solid = [](ColorRef c, bool rgb) {
    BrushObj b;
    b.iSolidColor = ColorToIndex(c, rgb);
    return b;
  };
  std::vector<std::pair<std::string, Call>> calls;
  const std::u16string text = u"Wage 41 fj";
  const std::vector<std::int32_t> advances(text.size(), 6);
  for (const auto& [name, font, at] : {std::tuple{"small text", small, Point{-3, 22}},
                                       std::tuple{"text from outlines", large, Point{-60, 300}}}) {
    // The font and position are captured as copies because the loop's names are gone by the time
    // the calls run; everything else is captured by reference and lives until the end of the test.
    calls.push_back({name, [&, font = font, at = at](SurfObj* so, ClipObj* clip, bool rgb) {
                       StrObj str;
                       str.cGlyphs = static_cast<std::uint32_t>(text.size());
                       str.pwszOrg = text.data();
                       str.plAdvances = advances.data();
                       str.ptlOrigin = at;
                       str.rclBkGround = Rect{0, 0, kW, kH};
                       FontObj fo;
                       fo.engineFont = font.get();
                       BrushObj fore = solid(Rgb(20, 140, 230), rgb), opaque = solid(Rgb(250, 250, 200), rgb);
                       Rect box{30, 2, 50, 12};
                       return EngTextOut(so, &str, &fo, clip, nullptr, &box, &fore, &opaque, nullptr, 0x0D0D) == 1;
                     }});
  }
  // The mixes are consecutive numbers from R2_BLACK to R2_WHITE. The loop variable is captured by
  // value, or else each stored call would refer to a variable that no longer exists.
  for (int mix = R2_BLACK; mix <= R2_WHITE; ++mix)
    calls.push_back({"fill mix " + std::to_string(mix), [&, mix](SurfObj* so, ClipObj* clip, bool rgb) {
                       BrushObj b = solid(Rgb(250, 120, 3), rgb);
                       return EngFillPath(so, path.get(), clip, &b, nullptr, std::uint32_t(mix), FP_WINDINGMODE) == 1;
                     }});
  // The byte order flag goes unused here: the hatch brush holds its colour as a colour value, not
  // as an index made for one surface.
  calls.push_back({"hatched fill and paint", [&](SurfObj* so, ClipObj* clip, bool) {
                     BrushObj b;
                     b.engineBrush = &hatch;
                     Point origin{3, 1};
                     return EngFillPath(so, path.get(), clip, &b, &origin, R2_COPYPEN, FP_ALTERNATEMODE) &&
                            EngPaint(so, clip, &b, &origin, R2_XORPEN);
                   }});
  calls.push_back({"strokes and lines", [&](SurfObj* so, ClipObj* clip, bool rgb) {
                     BrushObj pen = solid(Rgb(255, 0, 255), rgb), fill = solid(Rgb(9, 77, 160), rgb);
                     LineAttrs dotted;
                     dotted.penStyle = PS_DOT;
                     LineAttrs wide;
                     wide.fl = LA_GEOMETRIC;
                     wide.elWidth = 4;
                     // The parts are joined so that the first failure stops the rest and makes the
                     // whole step false. The last line runs from column -4 to column 70, past both
                     // sides of the 57-pixel surface.
                     return EngStrokePath(so, path.get(), clip, nullptr, &pen, nullptr, nullptr, R2_COPYPEN) &&
                            EngStrokePath(so, path.get(), clip, nullptr, &fill, nullptr, &dotted, R2_NOTXORPEN) &&
                            EngStrokeAndFillPath(so, path.get(), clip, nullptr, &pen, &wide, &fill, nullptr,
                                                 R2_MASKPEN, FP_ALTERNATEMODE) &&
                            EngLineTo(so, clip, &pen, -4, 2, 70, 31, nullptr, R2_XORPEN);
                   }});
  calls.push_back({"blits", [&](SurfObj* so, ClipObj* clip, bool rgb) {
                     BrushObj b = solid(Rgb(90, 45, 180), rgb);
                     // The first two rectangles reach past the surface, at the left and at the
                     // right and bottom, so the engine has to cut them to size. The third is
                     // exactly the picture's 5 by 4 pixels.
                     Rect a{-2, 3, 25, 20}, c{20, 10, 60, 40}, d{40, 1, 45, 5};
                     Point from{0, 0};
                     return EngBitBlt(so, nullptr, nullptr, clip, nullptr, &a, nullptr, nullptr, &b, nullptr, 0x5A5A) &&
                            EngBitBlt(so, nullptr, nullptr, clip, nullptr, &c, nullptr, nullptr, nullptr, nullptr,
                                      0x5555) &&
                            EngCopyBits(so, srcSo, clip, nullptr, &d, &from);
                   }});

  // A strip joined with an ellipse gives rows of differing pieces, so spans start and end at many
  // different columns.
  const Region pieces = Region::Combine(Region::FromRect({0, 0, 11, kH}), Region::FromEllipse({18, 2, 56, 32}), RGN_OR);
  // The seed is fixed and the standard defines this generator's output, so the starting pixels are
  // the same on each run.
  std::mt19937 random(3);
  for (const std::uint32_t mode : {PAL_RGB, PAL_BGR}) {
    // Both surfaces have the same size and byte order and differ only in bytes per pixel, so the
    // same colour index suits both.
    PaletteSurface three(mode, Size{kW, kH}, BMF_24BPP), four(mode, Size{kW, kH}, BMF_32BPP);
    ASSERT_TRUE(three.get() && four.get());
    auto at = [](SurfObj* so, int x, int y, int bytes) {
      return static_cast<std::uint8_t*>(so->pvScan0) + y * so->lDelta + x * bytes;
    };
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int i = 0; i < 3; ++i) at(three.get(), x, y, 3)[i] = at(four.get(), x, y, 4)[i] = std::uint8_t(random());
    // The surfaces are not reset between calls, so each step draws over the results of the earlier
    // ones. The fatal check after each step means that the two are still equal when the next
    // begins, and a failure points at the step that caused it.
    for (const auto& [name, call] : calls)
      for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << name << " clip " << k << " mode " << mode);
        ClipObjHolder clip(k == 0   ? std::nullopt
                           : k == 1 ? std::optional(Region::FromRect({6, 4, 40, 29}))
                                    : std::optional(pieces));
        ASSERT_TRUE(call(three.get(), clip.get(), mode == PAL_RGB));
        ASSERT_TRUE(call(four.get(), clip.get(), mode == PAL_RGB));
        // Differing pixels are counted so that a failure gives one message with their number
        // instead of one for each pixel.
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const std::uint8_t* p = at(three.get(), x, y, 3);
            wrong += !std::equal(p, p + 3, at(four.get(), x, y, 4));
          }
        ASSERT_EQ(wrong, 0);
      }
  }
  EngUnlockSurface(srcSo);
  EngDeleteSurface(src);
}

TEST(EngObjects, PathRecordsCarrySubpathFlagsAndBezierRuns) {
  DevicePath p;
  p.MoveTo({0, 0});
  p.LineTo({16, 0});
  // A curve adds its two control points and its end point, which is where the count of 3 in the
  // second record comes from.
  p.BezierTo({32, 0}, {32, 16}, {32, 32});
  p.LineTo({0, 32});
  p.CloseFigure();
  p.MoveTo({100, 100});
  p.LineTo({200, 100});
  PathObjHolder holder(p);
  PathObj* po = holder.get();
  EXPECT_EQ(po->fl, PO_BEZIERS);
  PathObjEnumStart(po);
  // Keeps the values that are checked later, because the same PathData is filled again on each
  // pass and its pptfx pointer then refers to another record.
  struct Rec {
    std::uint32_t flags;
    std::uint32_t count;
    FixPoint first;
  };
  std::vector<Rec> records;
  PathData d;
  bool more = true;
  // The enumerator returns true only while more records follow, so the last record arrives
  // together with false. It must be stored before the result is tested, or it would be lost.
  while (more) {
    more = PathObjEnum(po, &d);
    records.push_back({d.flags, d.count, d.pptfx[0]});
  }
  // The figure with a curve splits into three: the start and its line, the curve, and the closing
  // line. The second figure adds one more.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].flags, PD_BEGINSUBPATH);
  EXPECT_EQ(records[0].count, 2u);
  EXPECT_EQ(records[1].flags, PD_BEZIERS);
  EXPECT_EQ(records[1].count, 3u);
  EXPECT_EQ(records[2].flags, PD_ENDSUBPATH | PD_CLOSEFIGURE);
  EXPECT_EQ(records[2].count, 1u);  // the closed figure does not repeat its first point
  // The second figure fits in a single record, which therefore both begins and ends its subpath;
  // it was left open, so there is no close flag.
  EXPECT_EQ(records[3].flags, PD_BEGINSUBPATH | PD_ENDSUBPATH);
  EXPECT_EQ(records[3].first, (FixPoint{100, 100}));
  // Asking again after the last record is allowed and yields false with an empty record.
  EXPECT_FALSE(PathObjEnum(po, &d));
  EXPECT_EQ(d.count, 0u);
}

// The codes follow from the pattern being 0xF0 and the destination 0xAA: inverting the destination
// gives 0x55, exclusive or gives 0xF0 ^ 0xAA = 0x5A, and masking gives 0xF0 & 0xAA = 0xA0.
TEST(EngObjects, Rop2MapsToThePatternRop3) {
  EXPECT_EQ(Rop2ToRop3Index(R2_COPYPEN), 0xF0);
  EXPECT_EQ(Rop2ToRop3Index(R2_NOP), 0xAA);
  EXPECT_EQ(Rop2ToRop3Index(R2_NOT), 0x55);
  EXPECT_EQ(Rop2ToRop3Index(R2_XORPEN), 0x5A);
  EXPECT_EQ(Rop2ToRop3Index(R2_BLACK), 0x00);
  EXPECT_EQ(Rop2ToRop3Index(R2_WHITE), 0xFF);
  EXPECT_EQ(Rop2ToRop3Index(R2_MASKPEN), 0xA0);
}

class ChunkPrinter : public Printer {
 public:
  std::optional<PrinterInfo> GetInfo() const override { return PrinterInfo{}; }
  std::uint32_t GetPrinterData(std::u16string_view, std::uint32_t&, std::vector<std::uint8_t>&) const override {
    return ERROR_FILE_NOT_FOUND;
  }
  std::uint32_t SetPrinterData(std::u16string_view, std::uint32_t, ConstByteSpan) override { return 0; }
  // On failure the error code is set but written is left untouched, so a zero count seen by the
  // caller must come from EngWritePrinter itself.
  bool WritePrinter(ConstByteSpan bytes, std::uint32_t& written) override {
    if (fail) {
      SetLastError(ERROR_PRINT_CANCELLED);
      return false;
    }
    written = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), 3));
    return true;
  }
  bool fail = false;
};

TEST(EngWritePrinter, ReportsShortWritesAndFailures) {
  ChunkPrinter printer;
  const std::uint8_t bytes[5] = {1, 2, 3, 4, 5};
  // A start value that no write here can produce, so the check shows that the count was really
  // stored.
  std::uint32_t written = 99;
  EXPECT_TRUE(EngWritePrinter(&printer, bytes, 5, &written));
  // A short write counts as success: the engine makes no attempt to send the last two bytes, and
  // the caller has to compare the count with what it asked for.
  EXPECT_EQ(written, 3u);
  printer.fail = true;
  EXPECT_FALSE(EngWritePrinter(&printer, bytes, 5, &written));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(GetLastError(), ERROR_PRINT_CANCELLED);
  // The last error still holds ERROR_PRINT_CANCELLED from the call before, so the check below
  // passes only if the null printer sets its own code.
  EXPECT_FALSE(EngWritePrinter(nullptr, bytes, 5, &written));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace plat

namespace {

TEST(EngUserMessage, GoesToTheProgramsHandlerElseToStandardErrorAsOneLine) {
  std::vector<std::tuple<std::u16string, std::u16string, std::uint32_t>> shown;
  // The handler refers to the local vector, so it has to be taken out again before this test ends.
  // It receives views, and the vector's strings copy the text so that it can be checked after the
  // call.
  plat::SetUserMessageHandler([&](std::u16string_view caption, std::u16string_view text, std::uint32_t style) {
    shown.emplace_back(caption, text, style);
  });
  // The handler must get the text unchanged, line break included; only the standard error route
  // flattens it.
  plat::EngShowUserMessage(u"Label printer", u"Two lines \r\nof text", 0x10030);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_tuple(std::u16string(u"Label printer"), std::u16string(u"Two lines \r\nof text"),
                                      std::uint32_t{0x10030}));

  // An empty handler removes the one set above and brings back the output to standard error.
  plat::SetUserMessageHandler({});
  testing::internal::CaptureStderr();
  plat::EngShowUserMessage(u"Label printer", u"Two lines \r\nof text", 0x10030);
  // The carriage return and the line feed each become one space. With the space already in front
  // of them that makes three, and the single newline at the end is added by the engine. The style
  // is not printed.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Label printer: Two lines   of text\n");
  // The count has not moved, which shows that the removed handler was not called a second time.
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
