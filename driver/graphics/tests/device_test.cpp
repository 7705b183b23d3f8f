// The device's life through the engine: enabling, the surface and its bands, escapes, the record
// check of every entry, and what the engine is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "driver/graphics/desktop_message.h"
#include "driver/graphics/device_lifecycle.h"
#include "driver/graphics/page_flow.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/ddi/engine_services.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using namespace plat;
using F = ExtField;

// Fixture that enables a device on the linked-in driver core, with a printer that keeps the job
// bytes. The tests hold each device in a local, so it is gone before the driver and the printer it
// was enabled with.
class DeviceTest : public testing::Test {
 protected:
  // The refusal and the sink are set through free functions, so they would outlast the test. Sinks
  // here capture a local vector by reference, and a message in a later test would write to a dead
  // object.
  void TearDown() override {
    SetBandBitmapRefusal({});
    SetDesktopMessageSink({});
  }
  // Each call replaces driver_, so the tests let an earlier device go before they enable the next
  // one. The result is null when the device is refused.
  std::unique_ptr<DriverDevice> Enable(ModelId id, const std::vector<std::uint8_t>& devmode) {
    driver_ = CoreDriver(id);
    return DriverDevice::Enable(*driver_, devmode, printer_.name, &printer_);
  }
  // `edit` is a plain function pointer, so only a lambda without captures fits. A test that needs
  // a captured value calls Enable with MakeDevmode itself.
  std::unique_ptr<DriverDevice> EnableK9(void (*edit)(DevmodeRecord&)) {
    return Enable(ModelId::K9, MakeDevmode(ModelId::K9, printer_.name, edit));
  }

  CapturePrinter printer_;
  std::unique_ptr<GraphicsDriver> driver_;
};

void Portrait(DevmodeRecord& r) {
  r.Set(F::extOrientation, 1);
  r.Set(F::extOutputMode, 1);
}

TEST_F(DeviceTest, ReportsPageAndCapabilitiesToTheEngine) {
  auto device = EnableK9(Portrait);
  ASSERT_TRUE(device);
  const GdiInfo& g = device->gdiInfo();
  EXPECT_EQ(g.ulVersion, 0x400u);
  EXPECT_EQ(g.ulTechnology, 2u);
  EXPECT_EQ(g.ulHorzSize, 100u);  // the default sheet 1100 x 4100 less margins of 5 mm
  EXPECT_EQ(g.ulVertSize, 400u);
  // Across, 1000 tenths of a millimetre at 400 dpi are 1574.8 dots, cut to 1574. Down, the
  // expected 6400 rows over 400 mm are 16 rows a millimetre.
  EXPECT_EQ(g.ulHorzRes, 1574u);
  EXPECT_EQ(g.ulVertRes, 6400u);
  EXPECT_EQ(g.cBitsPixel, 24u);
  EXPECT_EQ(g.ulNumColors, 0xFFFFFFu);
  EXPECT_EQ(g.ulLogPixelsX, 400u);
  // The length of the diagonal of 400 by 400, 565.68, cut to a whole number.
  EXPECT_EQ(g.ulAspectXY, 565u);
  EXPECT_EQ(g.denStyleStep, 8);
  // The whole sheet with its margins: 110 mm across give 1732 dots, and 410 mm at 16 rows a
  // millimetre give 6560. The 5 mm offset is 78.7 dots across, expected as 79, and 80 rows down.
  EXPECT_EQ(g.szlPhysSize, (Size{1732, 6560}));
  EXPECT_EQ(g.ptlPhysOffset, (Point{79, 80}));
  EXPECT_EQ(g.ciDevice.Red.x, 6810);
  EXPECT_EQ(g.ciDevice.MagentaInYellowDye, 248);
  EXPECT_EQ(g.ulHTPatternSize, 7u);
  EXPECT_EQ(g.ulHTOutputFormat, 6u);
  EXPECT_EQ(g.flHTFlags, 2u);
  const DevInfo& d = device->devInfo();
  EXPECT_EQ(d.flGraphicsCaps, 0x200Fu);
  EXPECT_EQ(d.iDitherFormat, 5u);
  EXPECT_EQ(EngPaletteMode(d.hpalDefault), PAL_RGB);
  // A negative lfHeight asks for a character height, not a cell height. 56 dots at 400 dpi are
  // about 10 points.
  EXPECT_EQ(d.lfDefaultFont.lfHeight, -56);
  // Four 8 MiB pieces: horizontal bands over the surface hooked for every drawing call.
  EXPECT_TRUE(device->IsBanding());
  EXPECT_EQ(device->hooks(), 0x3A5FFu);
  const PrinterPdev& pdev = PdevOf(*device);
  // Four bands of 1600 rows take 4724 x 1600 = 7,558,400 bytes each, which is under 8 MiB. Three
  // bands would need 2134 rows each, about 10 million bytes.
  EXPECT_EQ(pdev.bands.count, 4);
  EXPECT_EQ(device->surface()->sizlBitmap, (Size{1574, 1600}));
  // 1574 pixels of three bytes are 4722 bytes, rounded up to the next multiple of four.
  EXPECT_EQ(pdev.bandBitmap.stride, 4724);
  EXPECT_EQ(pdev.outputCapacity, 63488u);
  EXPECT_EQ(pdev.jobBufferSize[10], 0x20000u);
}

// A sheet of 600 less two margins of 50 leaves 50 mm, or 800 rows. At 4724 bytes a row that is
// about 3.8 million bytes, so one 8 MiB piece holds the whole page.
TEST_F(DeviceTest, APageOfOneBandIsNotBanded) {
  auto device = EnableK9([](DevmodeRecord& r) {
    Portrait(r);
    r.Set(F::extSheetLength, 600);
  });
  ASSERT_TRUE(device);
  EXPECT_FALSE(device->IsBanding());
  EXPECT_EQ(PdevOf(*device).banding, 0);
}

// Without the row sender's seed buffer the page start announces PackBits for the delta and
// adaptive settings, and the rows that follow decode in it.
TEST_F(DeviceTest, WithoutTheSeedBufferPagesAnnounceAndSendPackBits) {
  for (int compression : {2, 3}) {
    SCOPED_TRACE(compression);
    printer_.data.clear();
    auto device = Enable(ModelId::K9, MakeDevmode(ModelId::K9, printer_.name, [&](DevmodeRecord& r) {
                           Portrait(r);
                           r.Set(F::extSpotMode, 1);
                           r.Set(F::extSheetLength, 600);
                           r.Set(F::extCompression, compression);
                         }));
    ASSERT_TRUE(device);
    // The row state is replaced before StartDoc, so the page start already finds no seed buffer
    // when it chooses the compression to announce.
    PdevOf(*device).stream.raster->rowState = pcl::RowCompressionState(false);
    Dc dc = Dc::CreateRecording(device->Caps());
    dc.FillSolidRect(Rect{10, 20, 50, 30}, Rgb(0, 0, 0));
    ASSERT_TRUE(device->StartDoc(u"no seed", 1));
    ASSERT_TRUE(device->PlayPage(static_cast<RecordingBackend&>(dc.Backend()).TakeItems()));
    ASSERT_TRUE(device->EndDoc(false));
    const std::string pages = AfterJobHeader(printer_.Text(), true);
    EXPECT_TRUE(pages.starts_with("@PJL ENTER LANGUAGE=PCL\n\33*t400R\33&u400D\33*b2M")) << compression;
    // In PCL the number before M picks the row compression: 2 is PackBits, 3 delta row and 0 none.
    // A switch to either of the others later in the page would contradict what the page start
    // announced.
    EXPECT_EQ(pages.find("\33*b3M"), std::string::npos);
    EXPECT_EQ(pages.find("\33*b0M"), std::string::npos);
    const auto rows = pcltest::ReadRasterRows(pages).rows;
    // The loop below indexes rows 0 to 29, so a shorter page has to stop the test here.
    ASSERT_GE(rows.size(), 30u);
    for (int y = 0; y < 30; ++y) {
      std::size_t dots = 0;
      for (std::uint8_t b : rows[std::size_t(y)]) dots += std::size_t(std::popcount(b));
      // Right and bottom edges are exclusive, so the rectangle covers x 10 to 49 and y 20 to 29:
      // 40 dots in rows 20 to 29 and none above them.
      EXPECT_EQ(dots, y >= 20 ? 40u : 0u) << y;
    }
  }
}

// A device takes the band bitmap of the last one with the rows its last render found white, which
// it then need not erase; but only while nothing has drawn since that render. A device that drew
// and was disabled before its page was rendered leaves a bitmap the next device erases whole.
TEST_F(DeviceTest, ADrawingNeverRenderedIsErasedByTheNextDevice) {
  auto spot = [](DevmodeRecord& r) {
    Portrait(r);
    r.Set(F::extSpotMode, 1);
    r.Set(F::extSheetLength, 600);
  };
  // Kept only to compare addresses once the first device is gone; nothing is read through it.
  const void* bits = nullptr;
  {
    auto device = EnableK9(spot);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->StartDoc(u"blank", 1));
    ASSERT_TRUE(device->PlayPage({}));  // every row found white
    PrinterPdev& pdev = PdevOf(*device);
    ASSERT_FALSE(pdev.bandWhiteRows.empty());
    SurfObj* so = device->surface();
    // The page is started through the driver's hook instead of PlayPage, which would go on to
    // render it. The drawing below thus stays in the bitmap with no render after it.
    ASSERT_TRUE(driver_->Hook<PfnDrvStartPage>(INDEX_DrvStartPage)(so));
    SurfObj* band = SelectDrawingSurface(pdev, so);
    bits = band->pvScan0;
    // At 24 bits a pixel, byte 30 is pixel 10 and 120 bytes are 40 pixels, so this blackens a
    // block of 40 by 10. The rows were found white before, so a device that trusted that finding
    // would print the block.
    for (int y = 20; y < 30; ++y) std::memset(static_cast<std::uint8_t*>(band->pvScan0) + y * band->lDelta + 30, 0, 120);
  }  // disabled with the drawing never rendered
  printer_.data.clear();
  auto device = EnableK9(spot);
  ASSERT_TRUE(device);
  // With a different bitmap the old block could not show up at all, and the count of zero dots
  // below would prove nothing.
  ASSERT_EQ(PdevOf(*device).bandSurface->pvScan0, bits) << "the band bitmap is taken again";
  ASSERT_TRUE(device->StartDoc(u"blank again", 1));
  ASSERT_TRUE(device->PlayPage({}));
  ASSERT_TRUE(device->EndDoc(false));
  std::size_t dots = 0;
  for (const auto& row : pcltest::ReadRasterRows(AfterJobHeader(printer_.Text(), true)).rows)
    for (std::uint8_t b : row) dots += std::size_t(std::popcount(b));
  EXPECT_EQ(dots, 0u);
}

TEST_F(DeviceTest, ADevmodeShorterThanItsSizesSayIsRefusedBeforeTheDriver) {
  std::vector<std::uint8_t> devmode = MakeDevmode(ModelId::K9, printer_.name, Portrait);
  // The three lengths lack one byte, lack the whole private part, and end inside the device name,
  // before the size fields themselves. The last one shows that the length is checked before those
  // fields are relied on.
  for (std::size_t keep : {devmode.size() - 1, kDevModePublicSize, std::size_t(40)}) {
    SCOPED_TRACE(keep);
    SetLastError(0);
    EXPECT_FALSE(Enable(ModelId::K9, std::vector<std::uint8_t>(devmode.begin(), devmode.begin() + keep)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // The same bytes in full length enable, so the missing bytes alone caused the refusals.
  EXPECT_TRUE(Enable(ModelId::K9, devmode));
}

TEST_F(DeviceTest, SheetsBeyondAnyLabelAreRefused) {
  struct Case { const char* what; F field; std::int64_t value; bool enables; };
  // Lengths are in tenths of a millimetre, so 100000 is 10 m and the last length accepted. In the
  // last case a front margin of 4050 and the rear margin of 50 use up all 4100 of the sheet and
  // leave a page of no length.
  const Case cases[] = {
      {"longest sensible sheet", F::extSheetLength, 100000, true},
      {"sheet of kilometres", F::extSheetLength, 100001, false},
      {"sheet of kilometres across", F::extSheetWidth, 2000000000, false},
      {"negative margin", F::extCutMarginLeft, -2000000000, false},
      {"margins eat the sheet", F::extCutMarginFront, 4050, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> devmode = MakeDevmode(ModelId::K9, printer_.name, [](DevmodeRecord& r) {
      Portrait(r);
      r.Set(F::extCutMarginRear, 50);
    });
    DevmodeRecord r(GetModelTable(ModelId::K9));
    std::copy(devmode.begin(), devmode.end(), r.devmode().begin());
    // The value goes into the finished DEVMODE, after MakeDevmode has built the public part. No
    // step of that helper sees the value, and it reaches the driver as written.
    r.Set(c.field, c.value);
    auto edited = r.devmode();
    auto device = Enable(ModelId::K9, std::vector<std::uint8_t>(edited.begin(), edited.end()));
    EXPECT_EQ(device != nullptr, c.enables);
  }
}

TEST_F(DeviceTest, MoreBandsAreTriedWhenBandBitmapsCannotBeMade) {
  // The same page takes four bands when nothing is refused, so the first count tried fails here
  // and the driver has to go on to 7.
  SetBandBitmapRefusal([](int n) { return n < 7; });
  auto device = EnableK9(Portrait);
  ASSERT_TRUE(device);
  EXPECT_EQ(PdevOf(*device).bands.count, 7);
  // Rounding up matters: seven bands of 914 rows cover only 6398 and would lose the last two. With
  // 915 the last band has 910 rows left to fill.
  EXPECT_EQ(device->surface()->sizlBitmap.cy, 915);  // ceil(6400 / 7)
}

TEST_F(DeviceTest, NoBandCountUpToTheBoundGivesTheMemoryMessage) {
  SetBandBitmapRefusal([](int) { return true; });
  std::vector<std::u16string> shown;
  SetDesktopMessageSink([&](std::u16string_view caption, std::u16string_view text, std::uint32_t style) {
    shown.emplace_back(text);
    // The caption here equals the driver name the printer reports. The messages of a refused job,
    // in the next test, carry the printer's own name instead.
    EXPECT_EQ(caption, u"QLP-K9");
    // MB_SETFOREGROUND with the warning icon.
    EXPECT_EQ(style, 0x10030u);
  });
  SetLastError(0);
  EXPECT_FALSE(EnableK9(Portrait));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // One message for the whole attempt, however many band counts were refused on the way.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].ends_with(u"[E030]"));
  EXPECT_TRUE(shown[0].starts_with(u"This printer could not allocate enough memory"));
}

TEST_F(DeviceTest, ARefusedJobSaysEveryReasonAndSendsOnlyItsJobEnd) {
  std::vector<std::u16string> shown;
  SetDesktopMessageSink([&](std::u16string_view caption, std::u16string_view text, std::uint32_t style) {
    shown.emplace_back(text);
    EXPECT_EQ(caption, u"Label Printer");
    EXPECT_EQ(style, 0x10030u);
  });
  // Three copies of 700 mm with the laminating pass, and a cut shape that starts past the page.
  auto device = EnableK9([](DevmodeRecord& r) {
    Portrait(r);
    r.Set(F::extSpotMode, 1);
    r.Set(F::extSheetLength, 7000);
    r.Set(F::extCopies, 3);
    r.Set(F::extLaminateRibbon, 1);
    r.Set(F::extCutPrintableArea, 1);
    r.Set(F::extCutShapeCustom, 1);
    r.Set(F::extCutShapeY, 7001);
  });
  ASSERT_TRUE(device);
  // A refused job still succeeds at every call the engine makes. The refusal shows only in the
  // messages and in what the stream leaves out.
  ASSERT_TRUE(device->StartDoc(u"job", 1));
  ASSERT_TRUE(device->PlayPage({}));
  ASSERT_TRUE(device->EndDoc(false));
  ASSERT_EQ(shown.size(), 2u);
  // Compared with the driver's own strings by number, so the test does not depend on their
  // wording. The order of the two messages is part of the check.
  EXPECT_EQ(shown[0], DriverString(329));
  EXPECT_EQ(shown[1], DriverString(476));
  // No record, no header and no page: the laminating blank page, the cut frame and the closing UEL.
  const std::string stream = printer_.Text();
  // The job-information record would take the first 128 bytes, so a stream that opens with the
  // language switch has none.
  EXPECT_TRUE(stream.starts_with("@PJL ENTER LANGUAGE=PCL\n")) << stream.substr(0, 40);
  EXPECT_EQ(stream.find("@PJL SET"), std::string::npos);
  EXPECT_TRUE(stream.ends_with("\33%-12345X"));
}

TEST_F(DeviceTest, EscapesAnswerCopyCountOnly) {
  auto device = EnableK9(Portrait);
  ASSERT_TRUE(device);
  // QUERYESCSUPPORT takes the number of the escape it is asked about as its input, here as two
  // bytes.
  auto query = [&](std::uint16_t escape) {
    std::uint8_t in[2];
    std::memcpy(in, &escape, 2);
    return device->Escape(QUERYESCSUPPORT, in, {});
  };
  EXPECT_EQ(query(QUERYESCSUPPORT), 1u);
  EXPECT_EQ(query(SETCOPYCOUNT), 1u);
  EXPECT_EQ(query(PASSTHROUGH), 0u);
  EXPECT_EQ(query(GETTECHNOLOGY), 0u);
  EXPECT_EQ(device->Escape(GETTECHNOLOGY, {}, {}), 0u);

  // Without input the current count is reported and kept.
  std::int32_t out = 0;
  EXPECT_EQ(device->Escape(SETCOPYCOUNT, {}, ByteSpan(reinterpret_cast<std::uint8_t*>(&out), 4)), 1u);
  EXPECT_EQ(out, 1);
  std::int32_t five = 5;
  EXPECT_EQ(device->Escape(SETCOPYCOUNT, ConstByteSpan(reinterpret_cast<std::uint8_t*>(&five), 4),
                           ByteSpan(reinterpret_cast<std::uint8_t*>(&out), 4)),
            1u);
  EXPECT_EQ(out, 5);
  // The answer could merely echo the input; the record shows that the new count is kept for the
  // job.
  EXPECT_EQ(PdevOf(*device).settings.copies, 5);
}

TEST_F(DeviceTest, ARecordWithAnOverwrittenClosingTagIsRefusedEverywhere) {
  auto device = EnableK9(Portrait);
  ASSERT_TRUE(device);
  PrinterPdev& pdev = PdevOf(*device);
  // Saved so that the record can be made valid again at the end, before the device is destroyed
  // with it.
  const std::uint16_t tag = pdev.closingTag;
  pdev.closingTag = 0;
  SurfObj* so = device->surface();
  Point p;
  // The entry runs while the argument is evaluated, so the error read here is the one it left.
  // Clearing it afterwards keeps one entry's error from passing for the next one's.
  auto refused = [&](auto result) {
    const bool ok = !result && GetLastError() == ERROR_INVALID_PARAMETER;
    SetLastError(0);
    return ok;
  };
  SetLastError(0);
  EXPECT_TRUE(refused(device->Escape(SETCOPYCOUNT, {}, {})));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvStartDoc>(INDEX_DrvStartDoc)(so, u"d", 1)));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvStartPage>(INDEX_DrvStartPage)(so)));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvStartBanding>(INDEX_DrvStartBanding)(so, &p)));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvNextBand>(INDEX_DrvNextBand)(so, &p)));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvSendPage>(INDEX_DrvSendPage)(so)));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvEndDoc>(INDEX_DrvEndDoc)(so, 0)));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvEnableSurface>(INDEX_DrvEnableSurface)(&pdev)));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvResetPDEV>(INDEX_DrvResetPDEV)(&pdev, &pdev)));
  EXPECT_TRUE(refused(driver_->Hook<PfnDrvQueryFont>(INDEX_DrvQueryFont)(&pdev, 0, 0, nullptr)));
  // FD_ERROR is not zero, so `refused`, which expects a false result, cannot judge this entry. The
  // result and the error are checked separately.
  EXPECT_EQ(driver_->Hook<PfnDrvQueryFontData>(INDEX_DrvQueryFontData)(&pdev, nullptr, 0, 0, nullptr, nullptr, 0),
            static_cast<std::int32_t>(FD_ERROR));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // None of the refused entries, job start and job end included, sent a byte before its check.
  EXPECT_TRUE(printer_.data.empty());
  pdev.closingTag = tag;
}

TEST_F(DeviceTest, ColourManagementEntriesAnswerNothingAndTheA7HasNone) {
  auto device = EnableK9(Portrait);
  ASSERT_TRUE(device);
  EXPECT_EQ(driver_->Hook<PfnDrvIcmCreateColorTransform>(INDEX_DrvIcmCreateColorTransform)(
                device->dhpdev(), nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0),
            nullptr);
  EXPECT_FALSE(driver_->Hook<PfnDrvIcmDeleteColorTransform>(INDEX_DrvIcmDeleteColorTransform)(device->dhpdev(),
                                                                                               nullptr));
  // FO_GLYPHBITS asks the engine for glyphs as bitmaps, not as outlines.
  EXPECT_EQ(driver_->Hook<PfnDrvGetGlyphMode>(INDEX_DrvGetGlyphMode)(device->dhpdev(), nullptr), FO_GLYPHBITS);
  auto a7 = CoreDriver(ModelId::A7);
  // Three fewer than the K9's 37: the colour management entries are left out of the table, and
  // Hook answers null for an index that is not there.
  EXPECT_EQ(a7->hookCount(), 34u);
  EXPECT_EQ(a7->Hook(INDEX_DrvIcmCreateColorTransform), nullptr);
  EXPECT_EQ(a7->Hook(INDEX_DrvIcmCheckBitmapBits), nullptr);
}

TEST_F(DeviceTest, W4AndA7EnableOnlyForTheirOwnModelsSettings) {
  for (ModelId id : {ModelId::W4, ModelId::A7}) {
    CapturePrinter own(std::u16string(GetModelTable(id).driverName));
    auto driver = CoreDriver(id);
    // Both printers get this same DEVMODE and have the same printer name, so only the driver name
    // they report can decide the outcome.
    auto good = MakeDevmode(id, own.name);
    EXPECT_TRUE(DriverDevice::Enable(*driver, good, own.name, &own)) << static_cast<int>(id);
    // A printer of another driver name never gets the model's settings.
    CapturePrinter other(u"Another Driver");
    EXPECT_FALSE(DriverDevice::Enable(*driver, good, other.name, &other)) << static_cast<int>(id);
  }
}

TEST_F(DeviceTest, ADeviceAfterAnotherGetsItsJobBuffersBlankOnTheSameMemory) {
  // A merge print enables a device for every label; the next device takes the last one's job
  // buffers, which must be as blank as fresh ones wherever the last device wrote.
  const std::uint8_t* firstBlock = nullptr;
  {
    auto device = EnableK9(Portrait);
    ASSERT_TRUE(device);
    PrinterPdev& pdev = PdevOf(*device);
    firstBlock = pdev.jobBuffer[7];
    // Both buffers are filled to their full size, so a clearing that stops short of the end is
    // caught below.
    std::memset(pdev.jobBuffer[9], 0xA5, pdev.jobBufferSize[9]);
    std::memset(pdev.jobBuffer[10], 0x5A, pdev.jobBufferSize[10]);
  }
  auto device = EnableK9(Portrait);
  ASSERT_TRUE(device);
  const PrinterPdev& pdev = PdevOf(*device);
  // On other memory the zero bytes below would say nothing about clearing, so the reuse is checked
  // first.
  EXPECT_EQ(pdev.jobBuffer[7], firstBlock) << "the memory is reused";
  for (const int slot : {9, 10}) {
    const std::uint8_t* bytes = pdev.jobBuffer[std::size_t(slot)];
    EXPECT_TRUE(std::all_of(bytes, bytes + pdev.jobBufferSize[std::size_t(slot)], [](std::uint8_t b) { return b == 0; }))
        << "slot " << slot;
  }
  // Level 255 sets every dot. A buffer that was cleared but not built again would hold 0 here.
  EXPECT_EQ(pdev.jobBuffer[7][255 * 32], 0xFF) << "the brush patterns are built again";
}

TEST_F(DeviceTest, EachDevicesBrushPatternsAreThoseOfItsOwnTableAndKind) {
  // The patterns of the last device are copied to the next one with the same table and kind;
  // one with another table or kind gets its own.
  auto device = EnableK9(Portrait);
  ASSERT_TRUE(device);
  std::array<std::uint8_t, kDitherTableSize> changed = PdevOf(*device).ditherTable;
  changed[5] = 3;
  changed[70] = 9;  // read by the 16 x 16 kind only
  // Each case differs from the one before it in the table alone or the kind alone. A copy that
  // compared only one of the two would hand over the wrong patterns at some step, and the last
  // case returns to the first.
  const struct {
    std::uint32_t kind;
    const std::array<std::uint8_t, kDitherTableSize>* table;
  } cases[] = {{3, &PdevOf(*device).ditherTable}, {3, &changed}, {4, &changed}, {3, &changed},
               {3, &PdevOf(*device).ditherTable}};
  for (const auto& c : cases) {
    // A bare record with just the capacity, kind and table filled in, so the buffers are made
    // without enabling a device for each case.
    PrinterPdev other{};
    other.settings.jobBufferCapacity = kJobBufferCapacity;
    other.ditherKind = c.kind;
    other.ditherTable = *c.table;
    ASSERT_TRUE(AllocateJobBuffers(other));
    // 256 levels of 32 bytes, each a pattern of 16 rows of two bytes. It is built directly here,
    // so no copied pattern can enter the expected result.
    std::vector<std::uint8_t> expected(256 * 32);
    BuildBrushPatterns(c.kind, c.table->data(), expected.data());
    for (const int slot : {7, 8})
      EXPECT_EQ(std::memcmp(other.jobBuffer[std::size_t(slot)], expected.data(), expected.size()), 0)
          << "kind " << c.kind << " slot " << slot << (c.table == &changed ? " changed table" : " built-in table");
  }
}

TEST_F(DeviceTest, BrushPatternsComeFromTheBuiltInMatrix) {
  auto device = EnableK9(Portrait);
  ASSERT_TRUE(device);
  const PrinterPdev& pdev = PdevOf(*device);
  const std::uint8_t* patterns = pdev.jobBuffer[7];
  ASSERT_TRUE(patterns);
  EXPECT_EQ(std::memcmp(patterns, pdev.jobBuffer[8], 256 * 32), 0);
  // Level 0: every dot below its threshold, so every bit is cleared.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(patterns[i], 0);
  // Level 100, row 0 (thresholds 248 242 200 32 12 8 72 160): columns 3 to 6 stay set.
  const std::uint8_t* level100 = patterns + 100 * 32;
  // With the leftmost dot in the high bit, columns 3 to 6 are binary 00011110, or 0x1E. The matrix
  // is eight dots wide and the pattern sixteen, so the second byte repeats the first.
  EXPECT_EQ(level100[0], 0x1E);
  EXPECT_EQ(level100[1], 0x1E);
  EXPECT_EQ(level100[16], 0x1E);  // the eight rows again
  // Level 255: only the 255-free matrix keeps every dot.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(patterns[255 * 32 + i], 0xFF);
  std::vector<std::uint8_t> other(256 * 32);
  const std::uint8_t table[1] = {128};
  BuildBrushPatterns(1, table, other.data());
  // With a single threshold of 128, level 127 clears every dot and 128 sets them: a dot stays when
  // the level is at least its threshold.
  EXPECT_EQ(other[127 * 32], 0x00);
  EXPECT_EQ(other[128 * 32 + 31], 0xFF);
  // Kind 7 leaves even level 255 clear. The buffer still holds the set dots of the build before,
  // so the zeros must really be written.
  BuildBrushPatterns(7, table, other.data());
  EXPECT_EQ(other[255 * 32], 0x00);
}

}  // namespace
