// The scan document through the imaging kit and the tracer: the working canvas, thresholds,
// tilt, Make Outline and its symbol record, symbols taken in, the nearest point, the fitting
// zoom, pictures written by Pillow and scanned from SANE's `test` backend, and undo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gdi/dib.h"
#include "scan/editor/scan_doc.h"
#include "scan/editor/tests/sane_test_config.h"

namespace scan {
namespace {

namespace fs = std::filesystem;

// A picture of the given depth with black where `black` says, at a resolution.
template <class Black>
PictureHandle Picture(int w, int h, int bits, int dpi, Black black) {
  PictureHandle p = IKCreateImage(w, h, bits, 255, 255, 255);
  // The pixels are changed in an unpacked bitmap, which is then packed into a second picture.
  // Index 0 is black at the indexed depths and the value 0 is black at 24 bits, so one call serves
  // them all.
  plat::Dib dib = *plat::Dib::FromPacked(p->packed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (black(x, y)) dib.SetIndexAt(x, y, 0);
  PictureHandle out = std::make_unique<IKImage>(dib.ToPacked());
  // The resolution is set on the new picture, the one handed back; 0 makes a picture without a
  // resolution.
  IKSetDpi(out.get(), dpi, dpi);
  return out;
}

PictureHandle Blank(int w, int h, int bits, int dpi) {
  return Picture(w, h, bits, dpi, [](int, int) { return false; });
}

IKImageInfo Info(const IKImage* picture) {
  IKImageInfo info;
  // A non-fatal check, since googletest's ASSERT macros cannot be used in a function that returns
  // a value.
  EXPECT_EQ(IKGetImageType(picture, &info), 1);
  return info;
}

// Reads a signed 32-bit value from the symbol header, low byte first. The tests use it at offsets
// 80 and 84 for the symbol's width and height.
std::int32_t HeaderValue(const TAG_SymbolData& s, int offset) {
  return std::int32_t(s.header.bytes[offset] | (s.header.bytes[offset + 1] << 8) | (s.header.bytes[offset + 2] << 16) |
                      (std::uint32_t(s.header.bytes[offset + 3]) << 24));
}

TEST(ScanDocTest, TheWorkingCanvasIsATenthLargerAndAtLeastAnInch) {
  struct Case {
    int w, h, dpi;
    int canvasW, canvasH;
    unsigned docDpi;
  };
  // The first width comes to 1108.8 and is cut to 1108, not rounded.
  const Case cases[] = {
      {1000, 500, 400, 1108, 550, 400},  // (1000 + 8) × 1.1, 500 × 1.1
      {100, 50, 300, 300, 300, 300},     // smaller than an inch: one inch
      {100, 50, 0, 400, 400, 400},       // no resolution: 400 dots an inch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    CTavikScanDoc doc;
    // The picture passed in is a temporary that is freed at the end of this statement, so what
    // follows rests on the document's own pictures.
    ASSERT_EQ(doc.SetPicture(Blank(c.w, c.h, 8, c.dpi).get(), u"page"), 1);
    const IKImageInfo mono = Info(doc.GetMonoPicture());
    EXPECT_EQ(mono.width, std::uint32_t(c.canvasW));
    EXPECT_EQ(mono.height, std::uint32_t(c.canvasH));
    EXPECT_EQ(mono.bitsPerPixel, 1);
    EXPECT_EQ(doc.GetDpi(), c.docDpi);
    EXPECT_EQ(doc.GetPictureSize(true, 100), (plat::Size{c.canvasW, c.canvasH}));
    // Scaled sizes are rounded to the nearest pixel: 1108 at 50 gives 55450 / 100 = 554.
    EXPECT_EQ(doc.GetPictureSize(true, 50), (plat::Size{(c.canvasW * 50 + 50) / 100, (c.canvasH * 50 + 50) / 100}));
    EXPECT_EQ(doc.GetTitle(), u"page");
    EXPECT_TRUE(doc.HasSourcePicture());
    EXPECT_TRUE(doc.IsSourceMultiLevel());
  }
}

TEST(ScanDocTest, ThresholdingMarksThePictureModifiedOnlyWhenItConverts) {
  CTavikScanDoc doc;
  ASSERT_EQ(doc.SetPicture(Blank(200, 100, 1, 300).get(), u"line art"), 1);
  // A one-bit source needs no threshold, so taking it in counts as no change; the eight-bit source
  // below is converted and does count.
  EXPECT_FALSE(doc.IsPictureModified());
  EXPECT_FALSE(doc.IsSourceMultiLevel());
  // Grey 100 is black at threshold 128 and white at 90.
  auto grey = Picture(200, 100, 8, 300, [](int x, int) { return x < 100; });
  // The helper paints only black, so the left half is painted over with grey 100, and the
  // resolution must be given again to the repacked picture.
  plat::Dib dib = *plat::Dib::FromPacked(grey->packed);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) dib.SetIndexAt(x, y, 100);
  grey = std::make_unique<IKImage>(dib.ToPacked());
  IKSetDpi(grey.get(), 300, 300);
  ASSERT_EQ(doc.SetPicture(grey.get(), u"grey"), 1);
  EXPECT_TRUE(doc.IsPictureModified());
  // Counts on the one-bit canvas, not on the source, so it also shows that the border added around
  // the picture is white.
  auto blackPixels = [&doc] {
    const plat::Dib mono = *plat::Dib::FromPacked(doc.GetMonoPicture()->packed);
    int black = 0;
    for (int y = 0; y < mono.AbsHeight(); ++y)
      for (int x = 0; x < mono.width; ++x) black += mono.PixelAt(x, y) == 0;
    return black;
  };
  // The grey half is 100 by 100 pixels, and all of it is black at the starting threshold.
  EXPECT_EQ(blackPixels(), 100 * 100);
  // The canvas is made afresh from the kept grey source. Working from the one-bit picture could
  // not bring the pixels back to white.
  ASSERT_EQ(doc.SetThreshold(90), 1);
  EXPECT_EQ(doc.GetThreshold(), 90);
  EXPECT_EQ(blackPixels(), 0);
}

TEST(ScanDocTest, MakeOutlineTracesTheBlackShapesIntoASymbolInTenthsOfAMillimetre) {
  CTavikScanDoc doc;
  // A 400 × 300 picture at 400 dpi with a black block of 200 × 100 pixels (12.7 × 6.35 mm).
  ASSERT_EQ(doc.SetPicture(Picture(400, 300, 24, 400, [](int x, int y) { return x >= 100 && x < 300 && y >= 100 && y < 200; }).get(), u"block"), 1);
  ASSERT_EQ(doc.MakeOutline(), 1);
  EXPECT_TRUE(doc.IsOutlineModified());
  const Outline& outline = doc.GetOutline();
  ASSERT_GE(outline.size(), 5u);
  // Each loop has exactly one point of type 6, so counting them counts the loops.
  EXPECT_EQ(std::count_if(outline.begin(), outline.end(), [](const auto& p) { return p.type == 6; }), 1);
  // The traced outline of this block is made of straight lines only: start, line and closing
  // points, with no curve types.
  for (const TAG_BezierArray& p : outline) EXPECT_TRUE(p.type == 6 || p.type == 2 || p.type == 3) << p.type;
  const plat::Rect bounds = doc.GetOutlineBounds();
  // The block lies centred on the one-inch canvas (448 × 400): about 12.6 by 6.2 mm of outline.
  EXPECT_NEAR(bounds.Width(), 126, 2);
  // 200 pixels at 400 dpi are 127 tenths of a millimetre and 100 pixels are 63.5; the tolerance of
  // 2 takes in the tracer's slightly smaller outline.
  EXPECT_NEAR(bounds.Height(), 62, 2);
  const TAG_SymbolData& symbol = doc.GetSymbol();
  EXPECT_STREQ(reinterpret_cast<const char*>(symbol.header.bytes), "Tavik PictSign");
  EXPECT_STREQ(reinterpret_cast<const char*>(symbol.header.bytes + 64), "Ver.0.00");
  // The symbol mirrors the outline point for point, with the types as one-byte codes, so it opens
  // with 6 and ends with 3.
  ASSERT_EQ(symbol.count, int(outline.size()));
  EXPECT_EQ(symbol.codes[0], 6);
  EXPECT_EQ(symbol.codes[symbol.count - 1], 3);
  EXPECT_EQ(symbol.points[1].x, outline[1].x);
  // |smallest| + largest, not the extent.
  EXPECT_EQ(HeaderValue(symbol, 80), bounds.left + bounds.right);
  EXPECT_EQ(HeaderValue(symbol, 84), bounds.top + bounds.bottom);
  EXPECT_TRUE(doc.CanUndo());
  // A single undo takes away the traced outline and leaves the picture it was made from.
  doc.Undo();
  EXPECT_FALSE(doc.HasOutline());
  EXPECT_TRUE(doc.HasPicture());
}

TEST(ScanDocTest, MakeOutlineOfAnEmptyPictureSucceedsWithNoLoops) {
  CTavikScanDoc doc;
  ASSERT_EQ(doc.SetPicture(Blank(300, 300, 1, 300).get(), u"white"), 1);
  // Nothing to trace still counts as success, unlike the failed trace in the next test, which
  // returns 0.
  EXPECT_EQ(doc.MakeOutline(), 1);
  EXPECT_FALSE(doc.HasOutline());
  EXPECT_EQ(doc.GetSymbol().count, 0);
  // Without points the bounds are -1 on all four sides, which callers can tell from a real
  // rectangle at the origin.
  EXPECT_EQ(doc.GetOutlineBounds(), (plat::Rect{-1, -1, -1, -1}));
}

TEST(ScanDocTest, AFailedTraceLeavesTheOutlineAndSymbolAsTheyWere) {
  CTavikScanDoc doc;
  // 47,240 pixels across make a working canvas wider than the tracer takes.
  ASSERT_EQ(doc.SetPicture(Blank(47240, 4, 1, 72).get(), u"wide"), 1);
  const plat::Point square[] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
  // Gives the document an outline to lose. The sync then copies it into the symbol, so that the
  // symbol's count of 4 can be checked after the failure as well.
  ASSERT_EQ(doc.AddPolygon(square), 1);
  doc.SyncSymbolPoints();
  const Outline before = doc.GetOutline();
  // The canvas would be (47240 + 8) × 1.1, about 51,972 pixels wide. Outline, symbol, editor
  // points and picture must all survive the refusal.
  EXPECT_EQ(doc.MakeOutline(), 0);
  EXPECT_EQ(doc.GetOutline(), before);
  EXPECT_EQ(doc.GetSymbol().count, 4);
  EXPECT_EQ(doc.Editor().m_points.size(), 4u);
  EXPECT_TRUE(doc.HasPicture());
}

TEST(ScanDocTest, SymbolsComeInAtLeastAnInchAndShiftedByTheMargin) {
  TAG_SymbolData record{};
  // Writes the size fields low byte first, as HeaderValue reads them.
  auto put = [&record](int offset, std::int32_t v) {
    for (int i = 0; i < 4; ++i) record.header.bytes[offset + i] = std::uint8_t(v >> (8 * i));
  };
  put(80, 100);
  put(84, 100);
  CTavikScanDoc blank;
  ASSERT_EQ(blank.SetSymbol(record, std::nullopt), 1);
  // 100 tenths of a millimetre is less than an inch, so both sizes are raised to 254.
  EXPECT_EQ(HeaderValue(blank.GetSymbol(), 80), 254);
  EXPECT_EQ(HeaderValue(blank.GetSymbol(), 84), 254);
  EXPECT_EQ(blank.GetPictureSize(true, 100), (plat::Size{401, 401}));  // an inch at 400 dpi, plus 1
  EXPECT_FALSE(blank.HasSourcePicture());
  EXPECT_TRUE(blank.GetTitle().empty());

  TAG_SymbolPoint points[] = {{0, 0}, {500, 0}, {500, 300}};
  std::uint8_t codes[] = {6, 2, 3};
  // Sizes of 0 in the header make the document work them out from the points: 500 across and 300
  // down, both already above the 254 minimum.
  put(80, 0);
  put(84, 0);
  record.count = 3;
  record.points = points;
  record.codes = codes;
  CTavikScanDoc doc;
  ASSERT_EQ(doc.SetSymbol(record, u"tri.pcf"), 1);
  EXPECT_EQ(HeaderValue(doc.GetSymbol(), 80), 500);  // taken from the points, then at least an inch
  EXPECT_EQ(HeaderValue(doc.GetSymbol(), 84), 300);
  const plat::Point margin = doc.GetMargin();
  EXPECT_GT(margin.x, 0);
  ASSERT_EQ(doc.GetOutline().size(), 3u);
  // The symbol's points start at the origin, and the outline holds them moved by the margin: (500,
  // 0) becomes (500 + margin.x, margin.y).
  EXPECT_EQ(doc.GetOutline()[1], (TAG_BezierArray{500 + margin.x, margin.y, 2}));
  EXPECT_EQ(doc.Editor().m_points.size(), 3u);
  // Taking a symbol in is not an edit: the outline counts as unmodified, and there is no step to
  // go back to.
  EXPECT_FALSE(doc.IsOutlineModified());
  EXPECT_FALSE(doc.CanUndo());
}

TEST(ScanDocTest, NearestPointWindowShrinksAndTheLaterOfEqualPointsWins) {
  TAG_SymbolData record{};
  TAG_SymbolPoint points[] = {{0, 0}, {600, 0}, {600, 600}, {0, 600}};
  std::uint8_t codes[] = {6, 2, 2, 3};
  record.count = 4, record.points = points, record.codes = codes;
  CTavikScanDoc doc;
  ASSERT_EQ(doc.SetSymbol(record, u"square"), 1);
  // Searches are made in outline coordinates, so the margin added on loading is part of each
  // position.
  const plat::Point m = doc.GetMargin();
  EXPECT_EQ(doc.FindNearestPoint(600 + m.x + 2, m.y - 2, 100), 1);   // 2 away in both axes
  EXPECT_EQ(doc.FindNearestPoint(600 + m.x + 3, m.y, 100), -1);      // 3 away
  // The same distance of 3 that misses at 100 hits at 80: the lower the zoom, the smaller a unit
  // is on screen and the wider the window has to be.
  EXPECT_EQ(doc.FindNearestPoint(600 + m.x + 3, m.y, 80), 1);
  EXPECT_EQ(doc.FindNearestPoint(600 + m.x + 24, m.y, 10), 1);
  EXPECT_EQ(doc.FindNearestPoint(600 + m.x + 24, m.y, 33), 1);       // any other zoom: 24
  // At 400 the window is narrower again, and 2 units away is already too far.
  EXPECT_EQ(doc.FindNearestPoint(600 + m.x + 2, m.y, 400), -1);
  // Two points at the same place: the later one.
  const plat::Point twin[] = {{600 + m.x, m.y}, {700 + m.x, m.y + 50}, {700 + m.x, m.y + 90}};
  // The triangle's first point lies exactly on the square's corner at index 1. It is appended
  // after the four points there, so it has index 4.
  ASSERT_EQ(doc.AddPolygon(twin), 1);
  EXPECT_EQ(doc.FindNearestPoint(600 + m.x, m.y, 100), 4);
}

TEST(ScanDocTest, FitZoomIsTheLargestLevelThatFitsStrictly) {
  CTavikScanDoc doc;
  EXPECT_EQ(doc.FitZoom({0, 0, 100, 100}), 800);  // no picture fits everywhere
  TAG_SymbolData record{};
  ASSERT_EQ(doc.SetSymbol(record, std::nullopt), 1);  // a blank inch: 401 × 401 pixels
  // The scaled picture must be smaller than the rectangle, not equal to it. At 800 the 401 pixels
  // become 3208, so 3209 is needed and 3208 falls back to 400; at 100 a side of 401 falls back to
  // 90. The 5 by 5 rectangle is too small for any level and gets the lowest, 10.
  struct Case {
    plat::Rect rect;
    int zoom;
  } cases[] = {{{0, 0, 402, 402}, 100}, {{0, 0, 401, 402}, 90}, {{0, 0, 3209, 3209}, 800},
               {{0, 0, 3208, 3209}, 400}, {{0, 0, 41, 41}, 10},   {{0, 0, 5, 5}, 10}};
  for (const Case& c : cases) EXPECT_EQ(doc.FitZoom(c.rect), c.zoom) << c.rect.right;
}

TEST(ScanDocTest, TiltTurnsTheSourceAndUndoTurnsItBack) {
  CTavikScanDoc doc;
  ASSERT_EQ(doc.SetPicture(Blank(600, 200, 8, 200).get(), u"tilt"), 1);
  // The angle is in hundredths of a degree: 9000 is a quarter turn, so 600 by 200 becomes 200 by
  // 600.
  ASSERT_EQ(doc.TiltPicture(9000), 1);
  EXPECT_EQ(Info(doc.GetSourcePicture()).width, 200u);
  EXPECT_EQ(Info(doc.GetSourcePicture()).height, 600u);
  EXPECT_TRUE(doc.IsPictureModified());
  doc.Undo();
  EXPECT_EQ(Info(doc.GetSourcePicture()).width, 600u);
}

TEST(ScanDocTest, AfterSixPushesOnlyTheLastFiveCanBeUndoneAndTheDroppedPicturesAreFreed) {
  CTavikScanDoc doc;
  ASSERT_EQ(doc.SetPicture(Blank(300, 300, 8, 300).get(), u"undo"), 1);
  // Taken after the picture is set, so it includes those the document itself holds.
  const int pictures = IKImage::LiveCount();
  // Six tilts: each step carries three pictures.
  for (int i = 0; i < 6; ++i) ASSERT_EQ(doc.TiltPicture(100), 1);
  // The sixth push drops the oldest step along with its three pictures, which leaves 5 × 3 = 15
  // more than at the start.
  EXPECT_EQ(IKImage::LiveCount(), pictures + 5 * 3);
  int undone = 0;
  while (doc.CanUndo()) doc.Undo(), ++undone;
  EXPECT_EQ(undone, 5);
  // Each undo must free what it replaces, or the count would stay above the starting value.
  EXPECT_EQ(IKImage::LiveCount(), pictures);
}

TEST(ScanDocTest, UndoOfAnOutlineStepKeepsTheCurrentPictures) {
  CTavikScanDoc doc;
  ASSERT_EQ(doc.SetPicture(Picture(400, 300, 1, 400, [](int x, int y) { return x >= 100 && x < 300 && y >= 100 && y < 200; }).get(), u"p"), 1);
  ASSERT_EQ(doc.MakeOutline(), 1);
  doc.LoadEditor();  // as the view does after Make Outline
  // Kept as bytes, since the document's own picture could be exchanged for another by an undo.
  const std::vector<std::uint8_t> mono = doc.GetMonoPicture()->packed;
  const Outline traced = doc.GetOutline();
  const plat::Point square[] = {{10, 10}, {40, 10}, {40, 40}};
  ASSERT_EQ(doc.AddPolygon(square), 1);
  // The new triangle joins the traced loops and does not replace them.
  EXPECT_EQ(doc.GetOutline().size(), traced.size() + 3);
  doc.Undo();
  // Undoing an outline step has to bring back the outline and the symbol's count together, while
  // the one-bit picture stays byte for byte the same.
  EXPECT_EQ(doc.GetOutline(), traced);
  EXPECT_EQ(doc.GetMonoPicture()->packed, mono);
  EXPECT_EQ(doc.GetSymbol().count, int(traced.size()));
  // A failed edit pops its own step: the one before stays.
  doc.Editor().SetCurrentPoint(-1);
  // With no current point the insertion fails. The step pushed for it must go too, or the next
  // undo would appear to do nothing.
  EXPECT_LE(doc.InsertMidpoint(), 0);
  EXPECT_EQ(doc.GetOutline(), traced);
  EXPECT_TRUE(doc.CanUndo());
  // This undoes Make Outline itself, the one step left, so the outline is gone.
  doc.Undo();
  EXPECT_FALSE(doc.HasOutline());
}

// Pictures in each offered format, written by Pillow, open and trace; so does a page scanned
// from SANE's `test` backend.
TEST(ScanDocTest, PicturesFromFilesAndTheScannerOpenAndTrace) {
  char pattern[] = "/tmp/tavik_doc_XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  ASSERT_EQ(std::system(("/usr/bin/python3 " TAVIK_TEST_DATA "/write_scan_pictures.py " + folder.string()).c_str()), 0);
  for (const char* name : {"line.bmp", "grey.tif", "colour.jpg"}) {
    SCOPED_TRACE(name);
    PictureHandle picture = IKFileLoad(folder / name);
    ASSERT_TRUE(picture);
    CTavikScanDoc doc;
    ASSERT_EQ(doc.SetPicture(picture.get(), u"file"), 1);
    // Each file gets a document of its own, so one format's trace cannot hide a failure in the
    // next.
    ASSERT_EQ(doc.MakeOutline(), 1);
  }
  // line.bmp is black on its left half: one loop.
  CTavikScanDoc line;
  line.SetPicture(IKFileLoad(folder / "line.bmp").get(), u"line");
  line.MakeOutline();
  EXPECT_EQ(line.GetOutline().front().type, 6u);
  EXPECT_EQ(std::count_if(line.GetOutline().begin(), line.GetOutline().end(), [](const auto& p) { return p.type == 6; }), 1);

  UseSaneTestBackend();
  ScannerHandle scanner = IKScanInitialize("tavikscan", "Tavik", "TavikStudio", "TavikStudio");
  ASSERT_TRUE(scanner);
  IKScanSettings settings = IKDefaultScanSettings();
  settings[20] = 100, settings[21] = 0;
  // Declared outside the callback, because the kit's picture is only there during the call, while
  // the document opened from it is traced afterwards.
  CTavikScanDoc scanned;
  // Stays 0 if the callback never runs, so a scan that delivers no page fails the check below.
  int opened = 0;
  IKScanExec(scanner.get(), settings, [&](const IKImage* picture, int, int, int) {
    opened = scanned.OpenPicture(picture, u"ScanImage");
    return 0;
  });
  IKScanTerminate(scanner);
  ASSERT_EQ(opened, 1);
  // The scanned page has more than one bit a pixel, so opening it runs the threshold conversion,
  // which counts as a change.
  EXPECT_TRUE(scanned.IsPictureModified());
  // The 100 dpi asked for in the settings arrives through the picture and becomes the document's
  // own resolution.
  EXPECT_EQ(scanned.GetDpi(), 100u);
  // The backend's page is solid black: one loop around it.
  ASSERT_EQ(scanned.MakeOutline(), 1);
  EXPECT_EQ(std::count_if(scanned.GetOutline().begin(), scanned.GetOutline().end(), [](const auto& p) { return p.type == 6; }), 1);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace scan
