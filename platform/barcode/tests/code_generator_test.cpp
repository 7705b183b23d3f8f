// The code generator: every symbology at the printers' resolutions, read back by independent
// readers and drawn the same on a monochrome page; error codes; dot-exact module sizes; the Code
// 128 escapes; rotation and quiet zones.
#include "platform/barcode/code_generator.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/barcode/code128.h"
#include "platform/barcode/tests/symbol_reader.h"
#include "platform/gdi/dc.h"

namespace {

using plat::CodeGenerator;
using namespace barcode_test;

struct Case {
  int symbology;
  const char* data;
  const char* decoded;  // what the readers report
  bool zbar;            // zbarimg reads this symbology
  bool pure = false;    // zxing reads it only from a clean image
  int extra = 0;        // PDF417 kind or QR model when not the default
};

// A generator set up as the barcode object sets one up, at `dpi` with `module` dots.
void Prepare(CodeGenerator& g, int symbology, int dpi, int module, std::u16string data) {
  g.SetProperty(CodeGenerator::kSymbology, symbology);
  g.SetProperty(CodeGenerator::kResolution, dpi);
  g.SetProperty(CodeGenerator::kModuleSize, module);
  g.SetProperty(CodeGenerator::kQuietZone, 4);
  g.SetProperty(CodeGenerator::kBarHeight, 12);
  g.SetProperty(CodeGenerator::kCheckDigit, 0);
  g.SetProperty(CodeGenerator::kRatio, 2.5);
  g.SetProperty(CodeGenerator::kStartCode, 1);
  g.SetProperty(CodeGenerator::kModel, 2);
  g.SetProperty(CodeGenerator::kErrorCorrection, 1);
  g.SetProperty(CodeGenerator::kPdf417Kind, 1);
  g.SetProperty(CodeGenerator::kPdf417RowHeight, 3);
  g.SetProperty(CodeGenerator::kMaxiCodeMode, 3);  // mode 4
  g.SetProperty(CodeGenerator::kDataMatrixShape, 1);
  g.SetProperty(CodeGenerator::kText, std::move(data));
}

std::u16string U16(const char* s) { return std::u16string(s, s + std::strlen(s)); }

bool Contains(const std::vector<std::string>& texts, const std::string& want) {
  return std::find(texts.begin(), texts.end(), want) != texts.end();
}

TEST(CodeGenerator, EverySymbologyAtEveryResolutionReadsBack) {
  const Case cases[] = {
      {0, "Tavik QR 0123", "Tavik QR 0123", true},
      {0, "12345", "12345", false, false, 3},  // Micro QR
      {1, "123456789012", "1234567890128", true},
      {2, "1234567", "12345670", true},
      {3, "01234567890", "012345678905", false},
      {4, "123456", "01234565", false},
      {5, "A12345B", "A12345B", true},
      {6, "12345678", "12345678", true},
      {8, "CODE39 TEST", "CODE39 TEST", true},
      {10, "Tavik-128", "Tavik-128", true},
      {15, "MAXICODE 15", "MAXICODE 15", false, true},
      {16, "PDF417 label 0016", "PDF417 label 0016", false},
      {17, "DataMatrix 17", "DataMatrix 17", false},
  };
  // Module sizes of the pitch tables' middle entries at each resolution.
  struct Res { int dpi, bar, cell, pdf, maxi; };
  const Res resolutions[] = {{203, 4, 6, 4, 8}, {300, 5, 7, 7, 12}, {600, 10, 10, 12, 24}};
  for (const Res& r : resolutions) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.symbology) + " at " + std::to_string(r.dpi) + ": " + c.data);
      CodeGenerator g;
      const bool matrix = c.symbology == 0 || c.symbology >= 15;
      const int module = !matrix ? r.bar : c.symbology == 16 ? r.pdf : c.symbology == 15 ? r.maxi : r.cell;
      Prepare(g, c.symbology, r.dpi, module, U16(c.data));
      if (c.extra != 0) {
        g.SetProperty(c.symbology == 0 ? CodeGenerator::kModel : CodeGenerator::kPdf417Kind, c.extra);
      }
      g.Refresh();
      ASSERT_EQ(g.ErrorCode(), 0);
      ASSERT_TRUE(g.Picture());
      EXPECT_EQ(g.Picture()->type, plat::CodePicture::kMetafile);
      EXPECT_EQ(g.Picture()->Width(), (g.Picture()->dots.cx * 2540 + r.dpi / 2) / r.dpi);
      const GrayImage img = RenderDots(*g.Picture(), 20);
      // A monochrome page, drawn on in bits, shows the same dots.
      EXPECT_TRUE(RenderDots(*g.Picture(), 20, 1).pixels == img.pixels);
      const auto texts = ReadWithZxing(img, c.pure);
      EXPECT_TRUE(Contains(texts, c.decoded)) << (texts.empty() ? "nothing read" : texts[0]);
      if (c.zbar) {
        EXPECT_TRUE(Contains(ReadWithZbar(img), c.decoded));
      }
    }
  }
}

// Every bar of a 1-D symbol and every 2-D module edge lies on whole dots of the module size.
TEST(CodeGenerator, BarsAreWholeModules) {
  for (int module : {3, 4, 7}) {
    CodeGenerator g;
    Prepare(g, 10, 300, module, u"EDGE");
    g.SetProperty(CodeGenerator::kQuietZone, 0);
    g.Refresh();
    ASSERT_EQ(g.ErrorCode(), 0);
    for (const plat::Rect& b : g.Picture()->bars) {
      EXPECT_EQ(b.left % module, 0);
      EXPECT_EQ(b.Width() % module, 0);
    }
    // Code 128: 11 modules a character, 13 the stop (start, 4 data, check, stop).
    EXPECT_EQ(g.Picture()->dots.cx, (6 * 11 + 13) * module);
  }
  CodeGenerator q;
  Prepare(q, 0, 600, 9, u"HELLO");
  q.SetProperty(CodeGenerator::kQuietZone, 4);
  q.SetProperty(CodeGenerator::kVersion, 1);
  q.Refresh();
  ASSERT_EQ(q.ErrorCode(), 0);
  EXPECT_EQ(q.Picture()->dots.cx, (21 + 8) * 9);  // version 1: 21 modules, 4 each side
  EXPECT_EQ(q.Picture()->dots.cy, (21 + 8) * 9);
}

// The narrow and wide elements of the two-width symbologies follow the ratio, and the module
// adjustment widens only the bars.
TEST(CodeGenerator, RatioAndAdjustment) {
  for (double ratio : {2.0, 2.5, 3.0}) {
    CodeGenerator g;
    Prepare(g, 8, 600, 4, u"A");
    g.SetProperty(CodeGenerator::kQuietZone, 0);
    g.SetProperty(CodeGenerator::kRatio, ratio);
    g.Refresh();
    ASSERT_EQ(g.ErrorCode(), 0);
    std::vector<int> widths;
    for (const plat::Rect& b : g.Picture()->bars) widths.push_back(b.Width());
    EXPECT_EQ(*std::max_element(widths.begin(), widths.end()), static_cast<int>(ratio * 4 + 0.5));
    EXPECT_EQ(*std::min_element(widths.begin(), widths.end()), 4);
  }
  CodeGenerator g;
  Prepare(g, 10, 600, 4, u"ADJ");
  g.SetProperty(CodeGenerator::kModuleAdjust, -1);
  g.Refresh();
  const auto thin = g.Picture()->bars;
  g.SetProperty(CodeGenerator::kModuleAdjust, 0);
  g.Refresh();
  const auto plain = g.Picture()->bars;
  ASSERT_EQ(thin.size(), plain.size());
  for (std::size_t i = 0; i < thin.size(); ++i) {
    EXPECT_EQ(thin[i].left, plain[i].left);
    EXPECT_EQ(thin[i].Width(), plain[i].Width() - 1);
  }
}

TEST(CodeGenerator, ErrorCodes) {
  struct Bad {
    int symbology;
    std::u16string data;
    int property, value;
    std::int16_t error;
  };
  const Bad cases[] = {
      {0, std::u16string(8000, u'9'), 0, 0, CodeGenerator::kTooLong},
      {0, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", CodeGenerator::kVersion, 1, CodeGenerator::kTooLong},
      {1, u"12345ABC0123", 0, 0, CodeGenerator::kInvalidCharacter},
      {6, u"12A4", 0, 0, CodeGenerator::kInvalidCharacter},
      {10, u"caf\u00e9", 0, 0, CodeGenerator::kInvalidCharacter},
      {0, u"SPLIT", CodeGenerator::kSplitCount, 17, CodeGenerator::kBadSplit},
      {0, u"QR", CodeGenerator::kModel, 1, CodeGenerator::kBadModel},
      {0, u"QR", CodeGenerator::kModel, 5, CodeGenerator::kBadModel},
      {7, u"QR", 0, 0, CodeGenerator::kBadModel},
      {0, u"QR", CodeGenerator::kModuleSize, 0, CodeGenerator::kBadSize},
      {8, u"QR", CodeGenerator::kResolution, 0, CodeGenerator::kBadSize},
      {0, u"QR", CodeGenerator::kVersion, 41, CodeGenerator::kBadVersion},
      {0, u"QR", CodeGenerator::kErrorCorrection, 4, CodeGenerator::kBadOption},
      {16, u"PDF", CodeGenerator::kPdf417Columns, 31, CodeGenerator::kBadOption},
      {15, u"no carrier", CodeGenerator::kMaxiCodeMode, 1, CodeGenerator::kInvalidCharacter},  // mode 2
      {15, u"MODE 6", CodeGenerator::kMaxiCodeMode, 5, CodeGenerator::kBadOption},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(std::to_string(b.symbology) + " property " + std::to_string(b.property));
    CodeGenerator g;
    Prepare(g, b.symbology, 300, 7, b.data);
    if (b.property != 0) g.SetProperty(b.property, b.value);
    EXPECT_EQ(g.ErrorCode(), b.error) << "read before a refresh, it answers for the settings as they stand";
    g.Refresh();
    EXPECT_EQ(g.ErrorCode(), b.error);
    EXPECT_EQ(g.GetProperty(CodeGenerator::kErrorCode), b.error);
    EXPECT_FALSE(g.Picture());
  }
}

// The symbol characters agree with the library's own Code 128 where it chooses the same sets, and
// the escapes reach the decoded data.
TEST(CodeGenerator, Code128EscapesAndSets) {

  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_CODE128;
  ASSERT_LT(ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>("Hello"), 5), ZINT_ERROR);
  std::vector<int> zintRuns;
  int n = 0;
  bool dark = true;
  for (int c = 0; c < z->width; ++c) {
    const bool m = ((z->encoded_data[0][c >> 3] >> (c & 7)) & 1) != 0;
    if (m != dark) zintRuns.push_back(n), n = 0, dark = m;
    ++n;
  }
  zintRuns.push_back(n);
  ZBarcode_Delete(z);
  EXPECT_EQ(plat::Code128Elements(plat::EncodeCode128("Hello", 1, false)), zintRuns);

  struct Escape {
    int symbology, start;
    std::u16string data;
    std::string decoded;
  };
  const Escape cases[] = {
      {10, 0, u"AB`m", std::string("AB\0\r", 4)},  // set A: "`" is NUL, "m" carriage return
      {10, 0, u"A@Sb", "Ab"},                       // one character shifted into set B
      {10, 2, u"12345", "12345"},                   // set C, the odd digit in set B
      {10, 2, u"1234@Bxy", "1234xy"},
      {10, 2, u"12@S34", "1234"},  // set C has no shift: the pairs go on as they were
      {10, 1, u"a@@b", "a@b"},
      {10, 1, u"a@Cb@D", std::string("ab\x7f")},  // set C switches back to B for a letter
      {11, 2, u"0112345678901231@110ABC", "0112345678901231\x1d" "10ABC"},
  };
  for (const Escape& e : cases) {
    SCOPED_TRACE(std::string(e.data.begin(), e.data.end()));
    CodeGenerator g;
    Prepare(g, e.symbology, 600, 4, e.data);
    g.SetProperty(CodeGenerator::kStartCode, e.start);
    g.Refresh();
    ASSERT_EQ(g.ErrorCode(), 0);
    EXPECT_TRUE(Contains(ReadWithZxing(RenderDots(*g.Picture(), 20)), e.decoded));
  }
}

// Symbologies that neither reader decodes, against worked examples of their standards.
TEST(CodeGenerator, MsiAndMicroPdf417WorkedExamples) {
  // MSI "1234" with its modulo-10 check digit 4: start (wide bar, narrow space), four bits a
  // digit (0: narrow bar, wide space; 1: wide bar, narrow space), stop (narrow, wide, narrow).
  CodeGenerator g;
  Prepare(g, 12, 600, 4, u"1234");
  g.SetProperty(CodeGenerator::kQuietZone, 0);
  g.SetProperty(CodeGenerator::kCheckDigit, 1);
  g.SetProperty(CodeGenerator::kRatio, 2.0);
  g.Refresh();
  ASSERT_EQ(g.ErrorCode(), 0);
  std::string bits;
  const auto& bars = g.Picture()->bars;
  ASSERT_EQ(bars.size(), 1 + 5 * 4 + 2);
  EXPECT_EQ(bars.front().Width(), 8);  // start
  for (std::size_t i = 1; i + 2 < bars.size(); ++i) bits += bars[i].Width() == 8 ? '1' : '0';
  EXPECT_EQ(bits, "00010010001101000100");  // 1 2 3 4 and the check digit 4

  // Micro PDF417 is 38, 55, 82 or 99 modules wide for one to four columns.
  const int widths[] = {38, 55, 82, 99};
  for (int columns = 1; columns <= 4; ++columns) {
    CodeGenerator m;
    Prepare(m, 16, 300, 3, u"MICRO PDF 417");
    m.SetProperty(CodeGenerator::kPdf417Kind, 3);
    m.SetProperty(CodeGenerator::kPdf417Columns, columns);
    m.SetProperty(CodeGenerator::kQuietZone, 0);
    m.Refresh();
    ASSERT_EQ(m.ErrorCode(), 0) << columns;
    EXPECT_EQ(m.Picture()->dots.cx, widths[columns - 1] * 3) << columns;
  }
}

// Quarter turns keep the symbol readable and swap its extent; the readable line turns with it.
TEST(CodeGenerator, RotationAndReadableText) {
  CodeGenerator g;
  Prepare(g, 1, 300, 5, u"400638133393");
  g.SetProperty(CodeGenerator::kReadableText, 1);
  g.Refresh();
  ASSERT_EQ(g.ErrorCode(), 0);
  const plat::Size upright = g.Picture()->dots;
  EXPECT_EQ(upright.cy, 142 + 142 / 4);  // 12 mm of bars at 300 dpi and a quarter of that for text
  ASSERT_EQ(g.Picture()->labels.size(), 1u);
  for (int turn = 1; turn <= 3; ++turn) {
    g.SetProperty(CodeGenerator::kRotation, turn);
    g.Refresh();
    ASSERT_EQ(g.ErrorCode(), 0);
    const plat::Size s = g.Picture()->dots;
    EXPECT_EQ(turn % 2 ? plat::Size(upright.cy, upright.cx) : upright, s);
    EXPECT_EQ(g.Picture()->labels[0].escapement, (3600 - 900 * turn) % 3600);
    EXPECT_TRUE(Contains(ReadWithZxing(RenderDots(*g.Picture(), 20)), "4006381333931"));
  }
}

// A series of split symbols each read back as its part, with the series information.
TEST(CodeGenerator, SplitSeries) {
  const std::string text = "SPLIT INTO THREE PARTS";
  std::string joined;
  for (int k = 1; k <= 3; ++k) {
    CodeGenerator g;
    Prepare(g, 0, 300, 7, U16(text.c_str()));
    g.SetProperty(CodeGenerator::kSplitCount, 3);
    g.SetProperty(CodeGenerator::kSplitNumber, k);
    g.Refresh();
    ASSERT_EQ(g.ErrorCode(), 0);
    const auto texts = ReadWithZxing(RenderDots(*g.Picture(), 20));
    ASSERT_EQ(texts.size(), 1u);
    joined += texts[0];
  }
  EXPECT_EQ(joined, text);
}

}  // namespace

namespace {

// Generators with the same settings hand out one kept symbol; a change to any setting, the data
// or its form makes another, and a refused symbol stays refused with its error code.
TEST(CodeGenerator, SameSettingsShareOneKeptSymbol) {
  auto make = [](auto change) {
    CodeGenerator g;
    Prepare(g, 0, 600, 6, U16("KEPT-4711"));
    change(g);
    return g.Picture();
  };
  const auto first = make([](CodeGenerator&) {});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(make([](CodeGenerator&) {}), first);
  const std::pair<const char*, std::function<void(CodeGenerator&)>> changes[] = {
      {"data", [](CodeGenerator& g) { g.SetProperty(CodeGenerator::kText, U16("KEPT-4712")); }},
      {"data as bytes", [](CodeGenerator& g) { g.SetProperty(CodeGenerator::kAnsiBytes, std::vector<std::uint8_t>{'K', 'E', 'P', 'T', '-', '4', '7', '1', '1'}); }},
      {"module size", [](CodeGenerator& g) { g.SetProperty(CodeGenerator::kModuleSize, 7); }},
      {"number as a real", [](CodeGenerator& g) { g.SetProperty(CodeGenerator::kModuleSize, 6.0); }},
      {"rotation", [](CodeGenerator& g) { g.SetProperty(CodeGenerator::kRotation, 1); }},
      {"error correction", [](CodeGenerator& g) { g.SetProperty(CodeGenerator::kErrorCorrection, 3); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const auto other = make(change);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(make(change), other);
  }
  // The rotated one is the first turned: kept symbols are the ones that would be made.
  const auto turned = make([](CodeGenerator& g) { g.SetProperty(CodeGenerator::kRotation, 1); });
  EXPECT_EQ(turned->dots.cx, first->dots.cy);
  for (int round = 0; round < 2; ++round) {
    CodeGenerator g;
    Prepare(g, 10, 600, 2, U16("\u00e9\u65e5"));  // CODE128 cannot hold these
    g.Refresh();
    EXPECT_EQ(g.ErrorCode(), CodeGenerator::kInvalidCharacter);
    EXPECT_EQ(g.Picture(), nullptr);
  }
}

// The played bitmap holds what playing the picture on white gives; asked again for the same
// size, colour and device it is the same bitmap, and any of those changed makes a new one.
TEST(CodePicture, PlayedBitmapIsThePictureOnWhite) {
  CodeGenerator g;
  Prepare(g, 0, 300, 3, U16("PLAYED-1"));
  const auto pic = g.Picture();
  ASSERT_NE(pic, nullptr);
  plat::Dc screen = plat::Dc::CreateRaster(8, 8, 96);
  auto played = [&](int w, int h, plat::ColorRef color) {
    plat::Bitmap b = screen.CreateCompatibleBitmap(w, h);
    plat::Dc memory = plat::Dc::CreateCompatibleDc(&screen);
    memory.SelectObject(b);
    memory.FillSolidRect(plat::Rect{0, 0, w, h}, plat::Rgb(255, 255, 255));
    pic->Play(memory, plat::Rect{0, 0, w, h}, color);
    return std::vector<std::uint32_t>(b.Pixels(), b.Pixels() + w * h);
  };
  auto pixels = [](const plat::Bitmap& b) { return std::vector<std::uint32_t>(b.Pixels(), b.Pixels() + b.Width() * b.Height()); };
  const plat::Bitmap kept = pic->PlayedBitmap(screen, 61, 61, plat::Rgb(0, 0, 0));
  EXPECT_EQ(pixels(kept), played(61, 61, plat::Rgb(0, 0, 0)));
  EXPECT_TRUE(pic->PlayedBitmap(screen, 61, 61, plat::Rgb(0, 0, 0)).SameAs(kept));
  const plat::Bitmap red = pic->PlayedBitmap(screen, 61, 61, plat::Rgb(255, 0, 0));
  EXPECT_FALSE(red.SameAs(kept));
  EXPECT_EQ(pixels(red), played(61, 61, plat::Rgb(255, 0, 0)));
  const plat::Bitmap larger = pic->PlayedBitmap(screen, 90, 90, plat::Rgb(255, 0, 0));
  EXPECT_EQ(pixels(larger), played(90, 90, plat::Rgb(255, 0, 0)));
  plat::Dc fine = plat::Dc::CreateRaster(8, 8, 192);
  EXPECT_FALSE(pic->PlayedBitmap(fine, 90, 90, plat::Rgb(255, 0, 0)).SameAs(larger));
  // Too large to keep: made each time, still right.
  const plat::Bitmap huge = pic->PlayedBitmap(screen, 600, 600, plat::Rgb(0, 0, 0));
  EXPECT_FALSE(pic->PlayedBitmap(screen, 600, 600, plat::Rgb(0, 0, 0)).SameAs(huge));
  EXPECT_EQ(pixels(huge), played(600, 600, plat::Rgb(0, 0, 0)));
}

// Drawn at a device point, each dot of the symbol is one device pixel on a device of the symbol's
// resolution (and two on one of twice that), from that point plus the viewport origin: a pixel is
// dark exactly where a bar of the picture, so placed, covers it.
TEST(CodePicture, DrawnAtADevicePointDotForDot) {
  struct Draw {
    int symbology, deviceDpi;
    plat::Point at, viewport;
  } draws[] = {{0, 300, {7, 11}, {0, 0}}, {10, 300, {0, 3}, {5, 2}}, {0, 600, {13, 1}, {3, 0}}, {10, 600, {2, 9}, {0, 0}}};
  for (const Draw& d : draws) {
    SCOPED_TRACE(std::to_string(d.symbology) + " at " + std::to_string(d.deviceDpi) + " dpi");
    CodeGenerator g;
    Prepare(g, d.symbology, 300, 3, U16("DEVICE-07"));
    const auto pic = g.Picture();
    ASSERT_NE(pic, nullptr);
    const int k = d.deviceDpi / 300, w = pic->dots.cx * k + 40, h = pic->dots.cy * k + 40;
    plat::Dc dc = plat::Dc::CreateRaster(w, h, d.deviceDpi);
    dc.FillSolidRect(plat::Rect{0, 0, w, h}, plat::Rgb(255, 255, 255));
    dc.SetViewportOrg(d.viewport.x, d.viewport.y);
    ASSERT_EQ(g.DrawSymbol(dc, d.at.x, d.at.y), 0);
    const plat::Bitmap b = dc.GetCurrentBitmap();
    const int ox = d.at.x + d.viewport.x, oy = d.at.y + d.viewport.y;
    int wrong = 0, dark = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool covered = std::any_of(pic->bars.begin(), pic->bars.end(), [&](const plat::Rect& r) {
          return x >= ox + r.left * k && x < ox + r.right * k && y >= oy + r.top * k && y < oy + r.bottom * k;
        });
        dark += covered;
        wrong += (b.GetPixel(x, y) == 0) != covered;
      }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
