// Generating and drawing barcodes: symbols read back from the screen and from the printer's dots,
// whole-dot modules on the printer, refusals drawn as messages, the white and cut-only cases, the
// picture bitmap, data preparation, SetData, the refresh for another resolution and the silhouette.
#include <gtest/gtest.h>

#include <algorithm>

#include "design/barcode/bar_code_data.h"
#include "design/barcode/tests/bar_code_fixture.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "platform/barcode/tests/symbol_reader.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace bar_code_test {
namespace {

using plat::Rect;

class BarCodeDraw : public BarCodeTest {};

// A device at `dpi` mapped in document units, printing or not, white.
plat::Dc MappedDevice(int width, int height, int dpi, bool printing) {
  plat::Dc dc = plat::Dc::CreateRaster(width, height, dpi);
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(width, height, dpi, dpi);
  if (printing) caps.technology = plat::DT_RASPRINTER;
  dc.SetDeviceCaps(caps);
  dc.FillSolidRect(Rect{0, 0, width, height}, RGB(255, 255, 255));
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(254, 254);
  dc.SetViewportExt(dpi, dpi);
  return dc;
}

barcode_test::GrayImage Gray(const plat::Dc& dc) {
  const plat::Bitmap b = dc.GetCurrentBitmap();
  barcode_test::GrayImage img{b.Width(), b.Height(), {}};
  for (int i = 0; i < b.Width() * b.Height(); ++i) img.pixels.push_back(std::uint8_t(b.Pixels()[i] & 0xFF));
  return img;
}

// The readers find a small symbol best in an image around it: the drawing is cut to the
// barcode's area with a margin.
testing::AssertionResult Read(const plat::Dc& dc, const std::string& want, const Rect& area) {
  const int dpi = dc.GetDeviceCaps(plat::LOGPIXELSX);
  const auto dots = [dpi](int v) { return v * dpi / 254; };
  const auto texts = barcode_test::ReadWithZxing(
      barcode_test::Crop(Gray(dc), dots(area.left) - 40, dots(area.top) - 40, dots(area.Width()) + 80, dots(area.Height()) + 80));
  if (std::find(texts.begin(), texts.end(), want) != texts.end()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "read: " << (texts.empty() ? "nothing" : texts[0]);
}

// On the screen and on the printer of the model's resolution the symbol reads back; typed tokens
// reach the decoded data.
TEST_F(BarCodeDraw, ScreenAndPrinterSymbolsReadBack) {
  struct Case {
    int type;
    std::u16string data;
    std::string decoded;
  } cases[] = {
      {kBarQr, u"Tab<HT>and<CR><LF>lines", "Tab\tand\r\nlines"},
      {kBarCode128, u"<CodeA>A<SHIFT>b<HT>", "Ab\t"},
      {kBarEan13, u"4006381333931", "4006381333931"},
      {kBarDataMatrix, u"DM<GS>17", "DM\x1d" "17"},
      {kBarMicroQr, u"MICRO", "MICRO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decoded);
    auto b = Make(c.type, c.data);
    b->StartCode = 1;
    for (bool printing : {false, true}) {
      plat::Dc dc = MappedDevice(700, 700, CurrentBarCodeDpi(), printing);
      b->Draw(dc);
      EXPECT_TRUE(Read(dc, c.decoded, b->m_rcBase)) << (printing ? "printer" : "screen");
    }
  }
}

// On the printer a symbol is drawn in whole dots of its module size: the bars of a CODE128 at
// module step 2 of a 300 dpi head (5 dots) start and end on multiples of 5 from the first bar.
TEST_F(BarCodeDraw, PrinterBarsAreWholeDots) {
  auto b = Make(kBarCode128, u"DOTS 5");
  b->DisplayCharacters = 0;
  theApp().m_modelFlags = ModelOfDpi(300);
  ASSERT_EQ(CurrentBarCodeDpi(), 300);
  plat::Dc dc = MappedDevice(1200, 600, 300, true);
  b->Draw(dc);
  dc.SetMapMode(plat::MM_TEXT);
  const int row = 200;
  std::vector<int> edges;
  bool dark = false;
  for (int x = 0; x < 1200; ++x) {
    const bool d = dc.GetPixel(x, row) == RGB(0, 0, 0);
    if (d != dark) edges.push_back(x), dark = d;
  }
  ASSERT_GT(edges.size(), 20u);
  for (int e : edges) EXPECT_EQ((e - edges[0]) % 5, 0) << e;
}

// Data the checks refuse shows "Invalid digit check" or "Invalid"; a cut-only barcode draws
// nothing; a white one prints as a white rectangle of its code's size.
TEST_F(BarCodeDraw, RefusalsWhiteAndCutOnly) {
  struct Case {
    int type;
    std::u16string data;
    std::u16string message;
  } cases[] = {
      {kBarEan13, u"4006381333932", u"Invalid digit check"},
      {kBarEan13, u"40063813339", u"Invalid"},
      {kBarItf, u"12A4", u"Invalid"},
      {kBarCode128, u"caf\u00e9", u"Invalid"},
      {kBarQr, u"", u"Invalid"},
      {kBarQr, std::u16string(8000, u'9'), u"Invalid"},
  };
  ASSERT_EQ(CTavikApp::LoadStringRes(34231), u"Invalid digit check");
  ASSERT_EQ(CTavikApp::LoadStringRes(34232), u"Invalid");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CDrawBarCode b(Rect{20, 20, 320, 220});
    b.BarCodeType = c.type;
    b.BarCodeData = c.data;
    b.m_nOutputMode = 1;
    plat::Dc drawn = MappedDevice(400, 300, 96, false);
    b.Draw(drawn);
    // What the message alone looks like over the white background.
    plat::Dc expected = MappedDevice(400, 300, 96, false);
    expected.FillSolidRect(Rect{20, 20, 321, 221}, RGB(255, 255, 255));
    b.DrawMessage(expected, b.m_rcBase, c.message);
    EXPECT_EQ(Gray(drawn).pixels, Gray(expected).pixels);
    plat::Dc other = MappedDevice(400, 300, 96, false);
    b.DrawMessage(other, b.m_rcBase, c.message == u"Invalid" ? u"Invalid digit check" : u"Invalid");
    EXPECT_NE(Gray(drawn).pixels, Gray(other).pixels);
  }
  auto cut = Make(kBarQr, u"CUT");
  cut->m_nOutputMode = 2;
  plat::Dc screen = MappedDevice(300, 300, 96, false);
  cut->Draw(screen);
  EXPECT_EQ(Gray(screen).pixels, std::vector<std::uint8_t>(300 * 300, 255));

  auto white = Make(kBarQr, u"WHITE");
  white->m_nColorIndex = 0;  // the sheet colour: white
  ASSERT_EQ(theApp().GetColorRgb(0), RGB(255, 255, 255));
  plat::DeviceCaps caps = plat::RecordingBackend::DefaultCaps();
  plat::Dc printer = plat::Dc::CreateRecording(caps);
  white->Draw(printer);
  std::size_t fills = 0;
  for (const plat::DisplayItem& i : static_cast<plat::RecordingBackend&>(printer.Backend()).TakeItems()) {
    ++fills;
    EXPECT_EQ(i.kind, plat::DisplayItem::Kind::PatBlt);
    EXPECT_EQ(i.brush.color, RGB(255, 255, 255));
  }
  EXPECT_EQ(fills, 1u);
}

// The layout view of a document, its database window open or closed.
class GridView : public CDocumentView {
 public:
  bool gridOpen = false;
  bool IsLayoutView() const override { return true; }
  bool IsRecordGridOpen() const override { return gridOpen; }
};

// A linked barcode on the screen shows its field's name while the layout view's database window
// is open: over a symbol it cannot make, in place of the message, and on top of one it can.
// Closed, or on paper, it draws as any other barcode.
TEST_F(BarCodeDraw, ALinkedBarcodeShowsItsFieldWhileTheDatabaseWindowIsOpen) {
  CTavikDoc doc;
  GridView view;
  doc.AddView(&view);
  struct Case {
    std::u16string data;
    bool valid;
  } cases[] = {{u"40063813339", false}, {u"4006381333931", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.valid ? "valid" : "invalid");
    auto owned = std::make_unique<CDrawBarCode>(Rect{20, 20, 320, 220});
    owned->BarCodeType = kBarEan13;
    owned->BarCodeData = c.data;
    owned->FieldLinked = 1;
    owned->LinkFieldName = u"Code";
    auto* b = static_cast<CDrawBarCode*>(doc.AddObject(std::move(owned)));
    b->m_nOutputMode = 1;  // printed, whatever the document's mode gave it
    auto draw = [&](bool open) {
      view.gridOpen = open;
      plat::Dc dc = MappedDevice(400, 300, 96, false);
      b->Draw(dc);
      return Gray(dc).pixels;
    };
    const auto closed = draw(false), open = draw(true);
    plat::Dc expected = MappedDevice(400, 300, 96, false);
    if (!c.valid) {
      expected.FillSolidRect(Rect{20, 20, 321, 221}, RGB(255, 255, 255));
      b->DrawLinkedFieldName(expected, b->m_rcBase);
      EXPECT_EQ(open, Gray(expected).pixels) << "the field's name in place of the message";
      plat::Dc message = MappedDevice(400, 300, 96, false);
      b->DrawMessage(message, b->m_rcBase, u"Invalid");
      EXPECT_EQ(closed, Gray(message).pixels);
    } else {
      EXPECT_NE(open, closed) << "the field's name on top of the symbol";
      plat::Dc paper = MappedDevice(400, 300, 96, true);
      view.gridOpen = true;
      b->Draw(paper);
      plat::Dc paperClosed = MappedDevice(400, 300, 96, true);
      view.gridOpen = false;
      b->Draw(paperClosed);
      EXPECT_EQ(Gray(paper).pixels, Gray(paperClosed).pixels) << "no field name on paper";
    }
    doc.RemoveObjects({b});
  }
  doc.RemoveView(&view);
}

TEST_F(BarCodeDraw, PictureBitmapFollowsTheDevicesPixels) {
  CDrawBarCode b(Rect{0, 0, 100, 100});
  auto pic = std::make_shared<plat::CodePicture>();
  pic->dpi = 600;
  pic->dots = {600, 300};  // 2540 x 1270 hundredths of a millimetre
  pic->bars.push_back(Rect{0, 0, 10, 10});
  b.CachedPicture = pic;
  b.PictureFrame = Rect{0, 0, pic->Width(), pic->Height()};
  plat::Dc screen = plat::Dc::CreateRaster(10, 10, 96);
  b.RenderPictureBitmap(screen);
  ASSERT_TRUE(b.CachedBitmap);
  EXPECT_EQ(b.CachedBitmap->Width(), 96);
  EXPECT_EQ(b.CachedBitmap->Height(), 48);
  b.CachedPicture.reset();
  b.RenderPictureBitmap(screen);
  EXPECT_FALSE(b.CachedBitmap);
}

// What the generator is given: MaxiCode's carrier, DataMatrix prefixes, removed characters, the ITF
// padding and EAN-128 brackets.
TEST_F(BarCodeDraw, DataPreparation) {
  CDrawBarCode b(Rect{0, 0, 100, 100});
  struct Case {
    int type;
    std::u16string data;
    void (*set)(CDrawBarCode&);
    std::u16string prepared;
  } cases[] = {
      {kBarMaxiCode, u"MSG", [](CDrawBarCode& x) { x.MaxiCodeMode = 1, x.PostalCode = u"1234", x.CountryCode = u"840", x.ServiceCode = u"1"; },
       u"001234,840,001,MSG"},
      {kBarMaxiCode, u"MSG", [](CDrawBarCode& x) { x.MaxiCodeMode = 2, x.PostalCode = u"1234"; }, u"MSG"},
      {kBarDataMatrix, u"X", [](CDrawBarCode& x) { x.DataMatrixMacro = 2; }, u"@5X"},
      {kBarQr, u"a, b.c-d\r\ne", [](CDrawBarCode& x) { x.DeleteCharacters = 1, x.DeleteMask = 17; }, u"a b.c-de"},
      {kBarQr, u"a, b.c-d\r\ne", [](CDrawBarCode& x) { x.DeleteCharacters = 1, x.DeleteMask = 0x0E; }, u"a,bcd\r\ne"},
      {kBarItf, u"123", [](CDrawBarCode& x) { x.CheckDigit = 0; }, u"0123"},
      {kBarItf, u"1234", [](CDrawBarCode& x) { x.CheckDigit = 1; }, u"01234"},
      {kBarItf, u"1234", [](CDrawBarCode& x) { x.CheckDigit = 0; }, u"1234"},
      {kBarEan128, u"(01)123<FNC1>", [](CDrawBarCode& x) { x.ExcludeBrackets = 1; }, u"01123@1"},
      {kBarEan13, u"4006381333931", [](CDrawBarCode& x) { x.FieldLinked = 1; }, u"400638133393"},
      {kBarEan13, u"4006381333931", [](CDrawBarCode&) {}, u"4006381333931"},
  };
  for (const Case& c : cases) {
    CDrawBarCode x(Rect{0, 0, 100, 100});
    x.BarCodeType = c.type;
    x.BarCodeData = c.data;
    c.set(x);
    EXPECT_EQ(x.PrepareData(), c.prepared) << c.type;
  }
}

// SetData keeps the top-left corner and takes the code's size, unturned; the same text changes
// nothing. A 2-D code the generator refuses gets the 15.5 mm fallback square.
TEST_F(BarCodeDraw, SetDataAndGenerateCode) {
  auto b = Make(kBarQr, u"FIRST");
  const Rect first = b->m_rcBase;
  EXPECT_EQ(first.TopLeft(), (plat::Point{100, 100}));
  EXPECT_GT(first.Width(), 100);
  b->m_nAngle = 90;
  b->m_rcBase = Rect{100, 100, 50, 60};
  b->SetData(u"FIRST");
  EXPECT_EQ(b->m_rcBase, (Rect{100, 100, 50, 60})) << "unchanged text: nothing happens";
  b->SetData(u"SECOND AND LONGER TEXT OF THE QR CODE");
  EXPECT_EQ(b->m_rcBase.TopLeft(), (plat::Point{100, 100}));
  EXPECT_EQ(b->m_rcPosition, b->m_rcBase);
  EXPECT_GT(b->m_rcBase.Width(), first.Width());
  b->SymbolVersion = 1;
  Rect r;
  b->GenerateCode(&r);
  EXPECT_EQ(r, (Rect{100, 100, 255, 255}));
  // A 1-D code of 12 mm bars with a quarter for its text: 150 units.
  auto ean = Make(kBarEan13, u"400638133393");
  ean->BarHeight = 12;
  ean->GenerateCode(&r);
  EXPECT_NEAR(r.Height(), 150, 1);
}

// Split codes: side by side, or stacked when the turn and MergeVertical say so; a turn by 90
// degrees swaps the arrangement, so the extent swaps too.
TEST_F(BarCodeDraw, SplitCodesAreArrangedByTurnAndMerge) {
  for (int type : {kBarPdf417, kBarQr}) {
    SCOPED_TRACE(type);
    auto b = Make(type, u"THREE PARTS OF ONE MESSAGE SPLIT OVER SYMBOLS");
    Rect single;
    b->GenerateCode(&single);
    b->DataSplit = 1;
    b->SplitCount = 3;
    Rect side, turned, stacked;
    b->GenerateCode(&side);
    b->Rotation = 1;
    b->GenerateCode(&turned);
    b->Rotation = 0;
    b->MergeVertical = 1;
    b->GenerateCode(&stacked);
    EXPECT_EQ(turned.Width(), side.Height());
    EXPECT_EQ(turned.Height(), side.Width());
    EXPECT_LT(stacked.Width(), side.Width());
    EXPECT_GT(stacked.Height(), side.Height());
    if (type == kBarQr) {
      EXPECT_EQ(stacked.Height(), side.Width()) << "QR parts stack by their widths";
    }
    // Each part holds a third of the data: the three together are wider than the one symbol.
    EXPECT_GT(side.Width(), single.Width());
  }
  // Micro QR is never split: its split count is sent, but one symbol is made.
  auto micro = Make(kBarMicroQr, u"12345");
  Rect one, split;
  micro->GenerateCode(&one);
  micro->DataSplit = 1;
  micro->SplitCount = 3;
  micro->GenerateCode(&split);
  EXPECT_EQ(one, split);
}

// The refresh re-fits a 2-D code for the printer's resolution without making it wider.
TEST_F(BarCodeDraw, RefreshForAnotherResolution) {
  struct Case {
    int dpi;
    std::int16_t step;
  } cases[] = {{203, 0}, {600, 3}};  // SS: 5 dots would be wider; L: 14 dots, the same width
  for (const Case& c : cases) {
    theApp().m_modelFlags = ModelOfDpi(300);
    auto b = Make(kBarQr, u"REFRESH 0123456789");
    b->ModuleSizeIndex = 2;  // M: 7 dots at 300 dpi
    b->GeneratedDpi = 300;
    Rect before;
    b->GenerateCode(&before);
    theApp().m_modelFlags = ModelOfDpi(c.dpi);
    b->RefreshMatrixCode();
    EXPECT_EQ(b->GeneratedDpi, c.dpi);
    const int dots = theApp().m_cellPitch[c.dpi == 600 ? 3 : 0][b->ModuleSizeIndex];
    EXPECT_EQ(b->ModuleSizeIndex, c.step);
    EXPECT_LE(b->m_rcBase.Width(), before.Width() + 1);
    // The next step up would be wider than before.
    const int next = theApp().m_cellPitch[c.dpi == 600 ? 3 : 0][b->ModuleSizeIndex + 1];
    EXPECT_GT(next * b->m_rcBase.Width() / dots, before.Width()) << "as wide as the table allows";
  }
  // A code the generator refuses at its old resolution is left alone.
  auto bad = Make(kBarQr, u"X");
  bad->BarCodeData = std::u16string(8000, u'9');
  bad->GeneratedDpi = 600;
  bad->ModuleSizeIndex = 3;
  bad->RefreshMatrixCode();
  EXPECT_EQ(bad->GeneratedDpi, 600);
  EXPECT_EQ(bad->ModuleSizeIndex, 3);
}

TEST_F(BarCodeDraw, FitModuleSizeReportsTheSmallestWidth) {
  auto b = Make(kBarQr, u"AB");
  double smallest = -1;
  EXPECT_EQ(b->FitModuleSize(2.5, &smallest), 0);
  // Version 1 (21 modules) at 4 dots of 203 dpi, the quiet zone left out: 10.5 mm, rounded up.
  EXPECT_DOUBLE_EQ(smallest, 10.6);
  // 21 modules of 11 dots are 28.9 mm, of 12 dots 31.5 mm.
  EXPECT_EQ(b->FitModuleSize(30.0, &smallest), 11);
}

// The quiet zone left of the first bar, in dots of the picture.
int LeadingWhiteDots(const plat::CodePicture& pic) {
  int left = pic.dots.cx;
  for (const Rect& bar : pic.bars) left = std::min(left, int(bar.left));
  return left;
}

// A 1-D code with its margin gets the whole modules of 6.9 mm (a 4-dot module at 600 dpi: 162.99
// dots, 40 modules), one module without it; a 2-D code gets its symbology's own setting, nothing
// when it asks for none. Read in the picture, and the symbol still reads back.
TEST_F(BarCodeDraw, QuietZones) {
  auto bar = Make(kBarCode128, u"QUIET");
  bar->DisplayCharacters = 0;
  for (bool margin : {true, false}) {
    bar->AddMargin = margin ? 1 : 0;
    CQRmakerPro g;
    bar->PushSettings(g, {600, 4, false});
    g.Refresh();
    ASSERT_EQ(g.ErrorCode(), 0);
    const auto pic = g.Picture();
    ASSERT_NE(pic, nullptr);
    const int modules = margin ? int(6.9 / 25.4 * 600) / 4 : 1;
    EXPECT_EQ(modules, margin ? 40 : 1);
    EXPECT_EQ(LeadingWhiteDots(*pic), modules * 4) << margin;
    const auto texts = barcode_test::ReadWithZxing(barcode_test::RenderDots(*pic, 20));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "QUIET"), texts.end());
  }

  CTavikApp& app = theApp();
  app.m_qrQuietZone = 3;
  app.m_microQrQuietZone = 5;
  app.m_pdf417QuietZone = 6;
  app.m_microPdf417QuietZone = 7;
  app.m_dataMatrixQuietZone = 2;
  app.m_maxiCodeQuietZone = 8;
  const std::pair<int, int> matrices[] = {{kBarQr, 3},         {kBarMicroQr, 5},     {kBarPdf417, 6},
                                          {kBarMicroPdf417, 7}, {kBarDataMatrix, 2}, {kBarMaxiCode, 8}};
  for (auto [type, zone] : matrices) {
    auto code = Make(type, u"12345");
    for (int none : {0, 1}) {
      code->NoQuietZone = std::int16_t(none);
      CQRmakerPro g;
      code->PushSettings(g, {600, 4, false});
      EXPECT_EQ(g.GetProperty(plat::CodeGenerator::kQuietZone), none != 0 ? 0 : zone) << type;
      if (type == kBarQr || type == kBarDataMatrix) {
        g.Refresh();
        ASSERT_NE(g.Picture(), nullptr);
        EXPECT_EQ(LeadingWhiteDots(*g.Picture()), none != 0 ? 0 : zone * 4) << type;
      }
    }
  }
}

TEST_F(BarCodeDraw, SilhouetteIsTheCodesRectangle) {
  auto b = Make(kBarQr, u"SILHOUETTE");
  Rect code;
  b->GenerateCode(&code);
  plat::Dc dc = plat::Dc::CreateRaster(400, 400, 96);
  dc.FillSolidRect(Rect{0, 0, 400, 400}, RGB(255, 255, 255));
  b->DrawSilhouette(dc, 50, 60, 0, 0, 0);
  EXPECT_EQ(dc.GetPixel(code.left - 50, code.top - 60), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(code.right - 51, code.bottom - 61), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(code.right - 48, code.top - 60), RGB(255, 255, 255));
  b->m_nOutputMode = 2;
  plat::Dc none = plat::Dc::CreateRaster(400, 400, 96);
  none.FillSolidRect(Rect{0, 0, 400, 400}, RGB(255, 255, 255));
  b->DrawSilhouette(none, 50, 60, 0, 0, 0);
  EXPECT_EQ(Gray(none).pixels, std::vector<std::uint8_t>(400 * 400, 255));
}

}  // namespace
}  // namespace bar_code_test
