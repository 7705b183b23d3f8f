/*
 * Checks the job header and record for four models against values written out by hand. The fixture
 * prepares a plain print job, each test changes a few settings or device values, and Build derives
 * the output style and the header anew from them. Results are read back as single header values,
 * as words of the record or as the list of messages. The two tests at the end build their own
 * settings for behaviour tied to one model.
 */
#include "driver/graphics/pjl/pjl_header.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "driver/ui/devmode_handling.h"

namespace qlgdi {
namespace {

// Changes to record and device last for the rest of a test, so a later Build in the same test sees
// the earlier ones too.
class PjlHeaderTest : public testing::TestWithParam<ModelId> {
 protected:
  // A print-only job of one copy on a 100 mm x 50 mm page at 400 dpi, not from the application.
  void SetUp() override {
    record = std::make_unique<DevmodeRecord>(GetModelTable(GetParam()));
    InitDefaultDevmode(*record, nullptr, u"Label Printer");
    // These follow the defaults so that the expected values depend on what is set here.
    record->Set(ExtField::extOutputMode, 1);
    record->Set(ExtField::extOrientation, 1);
    // 1 keeps the duty, history and boost lines out of the header, which lets one test compare the
    // header as a whole.
    record->Set(ExtField::extTestModeOff, 1);
    record->Set(ExtField::extLaminateRibbon, 0);
    record->Set(ExtField::extCutPrintableArea, 0);
    record->Set(ExtField::extLaminateFilm, 0);
    record->Set(ExtField::extTapeType, 0);
    record->Set(ExtField::extCutterOffset, 150);
    record->Set(ExtField::extLaminateOffsetIndex, 10);  // 0 mm
    record->Set(ExtField::extPrintDensity, 5);
    record->Set(ExtField::extAutoCut, 1);
    // A build without the field reads it as 0, which is process colour as well.
    if (record->Has(ExtField::extSpotMode)) record->Set(ExtField::extSpotMode, 0);
    device.printerName = u"Label Printer";
    device.pageWidthTenthMm = 1000;
    device.pageHeightTenthMm = 500;
    // 100 mm at 400 dpi is 1574.8 dots and 50 mm is 787.4, rounded to the nearest dot.
    device.pageWidthDots = 1575;
    device.pageHeightDots = 787;
    device.resolution = 400;
    device.copies = 1;
  }
  // The style is computed again each time because the builder takes it from device; an old value
  // would not follow changed settings.
  PjlJobHeader Build() {
    device.outputStyle = ComputeOutputStyle(record->ext());
    return BuildPjlJobHeader(record->ext(), device);
  }
  static std::string Machine(ModelId m) {
    return m == ModelId::K9 ? "QLK9U" : m == ModelId::A9 ? "QLA9U" : m == ModelId::W4 ? "QLW4U" : "QLA7U";
  }
  // Gives the text between the equals sign and the line end. The 10 is the nine characters before
  // the key plus the equals sign. A missing line gives "(none)", which no numeric value can match.
  static std::string Value(const std::string& header, const std::string& key) {
    const auto at = header.find("@PJL SET " + key + "=");
    if (at == std::string::npos) return "(none)";
    const auto start = at + 10 + key.size();
    return header.substr(start, header.find('\n', start) - start);
  }

  std::unique_ptr<DevmodeRecord> record;
  PjlDeviceValues device;
};

TEST_P(PjlHeaderTest, ProcessColourPrintJobWholeHeader) {
  const ModelId m = GetParam();
  const PjlJobHeader h = Build();
  ASSERT_TRUE(h.outputAllowed);
  // A7 gets no process-colour planes. The others add 0x21 to the style (256 to 289), send four
  // pages, and set 0x3C00, or 15360, in the colour data.
  const bool colour = m != ModelId::A7;
  const std::string expected = std::string("\33%-12345X") + "@PJL SET MACHINE=" + Machine(m) + "\n" +
                               "@PJL SET OUTPUTSTYLE=" + (colour ? "289" : "256") + "\n" +
                               "@PJL SET PAPERWIDTH=1000\n"
                               "@PJL SET PAPERLENGTH=500\n"
                               "@PJL SET PRINTWIDTH=1575\n"
                               "@PJL SET PRINTLENGTH=787\n"
                               "@PJL SET RESOLUTION=400\n"
                               "@PJL SET SHEETSELECT=0\n"
                               "@PJL SET CUTOFFSET=150\n"
                               "@PJL SET LMFLMOFFSET=" + (m == ModelId::W4 ? "72" : "40") + "\n" +
                               "@PJL SET CUTVOLADJUST=0\n"
                               "@PJL SET HEATVOL=5\n"
                               "@PJL SET AUTOCUT=1\n"
                               "@PJL SET COPYNUM=1\n"
                               "@PJL SET PAGENUM=" + (colour ? "4" : "1") + "\n" +
                               "@PJL SET COLORDATA=" + (colour ? "15360" : "0") + "\n";
  // Comparing the whole text also fixes the order of the lines and shows that no further ones are
  // sent.
  EXPECT_EQ(h.header, expected);
}

TEST_P(PjlHeaderTest, SpotColourAndCutOnlyJobs) {
  // With spot colour the models that have the setting give the same three values as A7.
  if (record->Has(ExtField::extSpotMode)) record->Set(ExtField::extSpotMode, 1);
  PjlJobHeader h = Build();
  EXPECT_EQ(Value(h.header, "PAGENUM"), "1");
  EXPECT_EQ(Value(h.header, "COLORDATA"), "0");
  EXPECT_EQ(Value(h.header, "OUTPUTSTYLE"), "256");

  // Mode 2 is not a print job, so neither the ribbon nor the cut frame may raise the page count
  // here, and the colour data stays 0.
  record->Set(ExtField::extOutputMode, 2);
  record->Set(ExtField::extLaminateRibbon, 1);
  record->Set(ExtField::extCutPrintableArea, 1);
  h = Build();
  EXPECT_EQ(Value(h.header, "COLORDATA"), "0");
  EXPECT_EQ(Value(h.header, "PAGENUM"), "1");  // the extras add pages to print jobs only
  EXPECT_EQ(plat::GetU16(h.record, 82), 512);
}

TEST_P(PjlHeaderTest, TotalLengthLimitWithTheLaminatingPass) {
  const ModelId m = GetParam();
  record->Set(ExtField::extLaminateRibbon, 1);
  // Orientation 1 makes the page height the paper length. Three copies come to 21000 tenths, or
  // 2100 mm, over both forms of the limit; two copies come to 14000 and pass.
  device.pageHeightTenthMm = 7000;
  device.copies = 3;
  PjlJobHeader h = Build();
  EXPECT_FALSE(h.outputAllowed);
  EXPECT_EQ(h.messageIds, std::vector<std::uint32_t>{kMessageTotalLength});
  device.copies = 2;
  EXPECT_TRUE(Build().outputAllowed);
  device.pageHeightTenthMm = 6669;
  device.copies = 3;
  const bool k9a9 = m == ModelId::K9 || m == ModelId::A9;
  EXPECT_EQ(Build().outputAllowed, !k9a9);  // 20007 > 20000, but 3 x 666 mm = 1998
  device.pageHeightTenthMm = 5000;
  device.copies = 4;
  EXPECT_TRUE(Build().outputAllowed);  // exactly 20000 (and 2000 mm) still goes out
}

TEST_P(PjlHeaderTest, CutShapePositionChecksAndEveryRefusalSaysWhy) {
  const ModelId m = GetParam();
  const bool k9a9 = m == ModelId::K9 || m == ModelId::A9;
  using Ids = std::vector<std::uint32_t>;
  const Ids none;
  // One expectation for K9 and A9 and one for the other models, which do not check the cut shape
  // at all.
  struct Case {
    int outputMode, cutArea, custom, y, length, paperLength, copies, laminate;
    Ids k9a9, other;  // messages, in order; none means the job goes out
  };
  const Case cases[] = {
      {1, 1, 1, 400, 100, 500, 1, 0, none, none},                  // ends at the page's end
      {1, 1, 1, 400, 101, 500, 1, 0, Ids{kMessageCutShapeSize}, none},
      {1, 1, 1, 500, 0, 500, 1, 0, none, none},
      {1, 1, 1, 501, 0, 500, 1, 0, Ids{kMessageCutShapeStart}, none},
      {1, 1, 0, 501, 0, 500, 1, 0, none, none},                    // no custom position
      {1, 0, 1, 501, 0, 500, 1, 0, none, none},                    // no cut frame
      {2, 1, 1, 501, 0, 500, 1, 0, none, none},                    // not a print job
      {1, 1, 1, -1, 0, 500, 1, 0, Ids{kMessageCutShapeStart}, none},  // compared unsigned
      // Two checks refuse the job: both say so, the length first.
      {1, 1, 1, 7001, 0, 7000, 3, 1, Ids{kMessageTotalLength, kMessageCutShapeStart}, Ids{kMessageTotalLength}},
  };
  // Every case sets all the values it depends on, since the record is shared and would otherwise
  // carry over the previous case.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " length " << c.length << " paper " << c.paperLength);
    record->Set(ExtField::extOutputMode, c.outputMode);
    record->Set(ExtField::extCutPrintableArea, c.cutArea);
    record->Set(ExtField::extLaminateRibbon, c.laminate);
    // The builder reads the cut-shape fields on K9 and A9 only, so the other models are tested
    // without setting them.
    if (k9a9) {
      record->Set(ExtField::extCutShapeCustom, c.custom);
      record->Set(ExtField::extCutShapeY, c.y);
      record->Set(ExtField::extCutShapeLength, c.length);
    }
    device.pageHeightTenthMm = c.paperLength;
    device.copies = c.copies;
    const PjlJobHeader h = Build();
    const Ids& expected = k9a9 ? c.k9a9 : c.other;
    EXPECT_EQ(h.messageIds, expected);
    // The empty list stands for acceptance, so message and refusal are checked together for these
    // cases.
    EXPECT_EQ(h.outputAllowed, expected.empty());
  }
}

TEST_P(PjlHeaderTest, TestModeLinesAndSignedValues) {
  const ModelId m = GetParam();
  // 0 brings in the lines that SetUp turned off.
  record->Set(ExtField::extTestModeOff, 0);
  // Method 1 sends the separate duties and leaves DUTYTBL at 0.
  record->Set(ExtField::extDutyMethod, 1);
  record->Set(ExtField::extDuty0C, -5);
  record->Set(ExtField::extUseOptionalTemp, 1);
  record->Set(ExtField::extOptionalTemp, 23);
  // 1 means the printer's own rate is used, so TBLRATE must be 0 whatever the rate setting holds.
  record->Set(ExtField::extUsePrinterTableRate, 1);
  record->Set(ExtField::extCutterOffset, -120);
  const PjlJobHeader h = Build();
  EXPECT_EQ(Value(h.header, "DUTYTBL"), "0");
  EXPECT_EQ(Value(h.header, "DUTY0CENT"), "-5");
  EXPECT_EQ(Value(h.header, "ENVTEST"), "23");
  EXPECT_EQ(Value(h.header, "TBLRATE"), "0");
  EXPECT_EQ(Value(h.header, "CUTOFFSET"), "-120");
  // The model test comes first, so the boost setting is read only on the two models that can send
  // these lines.
  const bool boost = (m == ModelId::K9 || m == ModelId::A9) && record->Get(ExtField::extUsePrinterBoost) == 0;
  EXPECT_EQ(Value(h.header, "BOOSTRATEL4") != "(none)", boost);
  EXPECT_EQ(h.header.substr(h.header.size() - 1), "\n");
}

TEST_P(PjlHeaderTest, JobInformationRecordLayout) {
  device.printerName = u"\u30e9\u30d9\u30eb Printer";  // Japanese in code page 932
  const PjlJobHeader h = Build();
  ASSERT_EQ(h.record.size(), 128u);
  EXPECT_EQ(plat::GetU16(h.record, 0), 1);
  // Three characters of two bytes each and eight plain ones make 14 bytes; the zero after them
  // shows where the padding starts.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.record.data() + 2), 14), "\x83\x89\x83\x78\x83\x8B Printer");
  EXPECT_EQ(h.record[2 + 14], 0);
  EXPECT_EQ(plat::GetU16(h.record, 66), 1000);
  EXPECT_EQ(plat::GetU16(h.record, 68), 500);
  EXPECT_EQ(plat::GetU16(h.record, 70), (1575 + 7) / 8);
  EXPECT_EQ(plat::GetU16(h.record, 72), 787);
  EXPECT_EQ(plat::GetU16(h.record, 78), 1);
  EXPECT_EQ(plat::GetU16(h.record, 82), 256);
  if (GetParam() == ModelId::A7) {
    // A7 writes no model-specific part, so the initial 0xFF remains from byte 90 to the end.
    for (std::size_t i = 90; i < 128; ++i) EXPECT_EQ(h.record[i], 0xFF) << i;
  } else {
    // Without the laminating ribbon bit 15 stays clear, and the word equals the COLORDATA value.
    EXPECT_EQ(plat::GetU16(h.record, 88), 15360);
    EXPECT_EQ(h.record[127], 0xFF);
  }
}

// Bytes 90 on of the record and the ink word of an application print job, for each head
// adjustment state: the values below are written independently of the builder, by build.
TEST_P(PjlHeaderTest, HeadAdjustmentBytesAndInkColoursOfAnApplicationJob) {
  const ModelId m = GetParam();
  const bool k9a9 = m == ModelId::K9 || m == ModelId::A9;
  // Both sides of the limit: 200 and -200 are sent, 201 and -201 become 0.
  const std::int16_t values[16] = {5, -5, 200, -200, 201, -201, 0, 1, 2, 3, 4, 5, 6, 7, 8, -9};
  struct Case {
    int appOutputMode, flags, headAdjustOn;
  };
  // In order: adjustment on, off, and a switch value of 2; then flag bit 1 missing, and an
  // application output mode other than 1. The third separates the models: W4 sends the 2 as it is,
  // while K9 and A9 send 0.
  const Case cases[] = {{1, 2, 1}, {1, 2, 0}, {1, 2, 2}, {1, 0, 1}, {2, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.appOutputMode << " " << c.flags << " " << c.headAdjustOn);
    record->Set(ExtField::extAppMarker, 2001);
    record->Set(ExtField::extAppOutputMode, c.appOutputMode);
    record->Set(ExtField::extAppFlags, c.flags);
    // With the marker set the page count comes from this field. None of the flags used has bit 4,
    // so no process-colour planes are added and the colour data is the ink bits alone.
    record->Set(ExtField::extAppPageCount, 1);
    record->Set(ExtField::extAppInkColors, 0x0FFF);  // bits past the ten inks are not sent
    if (record->Has(ExtField::extFineHalftone)) record->Set(ExtField::extFineHalftone, 1);
    if (record->Has(ExtField::extHeadAdjustOn)) {
      record->Set(ExtField::extHeadAdjustOn, c.headAdjustOn);
      for (int i = 0; i < 16; ++i) record->Set(ExtField::extHeadAdjust, values[i], i);
    }
    const PjlJobHeader h = Build();
    const bool said = m != ModelId::A7 && c.appOutputMode == 1 && (c.flags & 2);
    const bool taken = said && c.headAdjustOn == 1;

    // The 38 bytes from 90 to the end of the record; offsets passed to put are record offsets,
    // hence the subtraction.
    std::array<std::uint8_t, 38> expected;
    expected.fill(0xFF);
    // Low byte first: -5 is stored as FB FF.
    auto put = [&](std::size_t offset, int v) {
      expected[offset - 90] = std::uint8_t(v & 0xFF);
      expected[offset - 89] = std::uint8_t((v >> 8) & 0xFF);
    };
    auto putValues = [&](std::size_t offset) {
      for (int i = 0; i < 16; ++i) put(offset + 2 * std::size_t(i), values[i] < -200 || values[i] > 200 ? 0 : values[i]);
    };
    if (k9a9) {
      put(90, 1);
      put(92, taken ? 1 : 0);
      if (taken) putValues(94);
    } else if (m == ModelId::W4) {
      if (said) put(90, c.headAdjustOn);
      if (taken) putValues(92);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(h.record.begin() + 90, h.record.end()),
              std::vector<std::uint8_t>(expected.begin(), expected.end()));
    // 0x0FFF cut to ten bits is 0x3FF, and without flag bit 1 no ink is sent.
    const int inks = (c.flags & 2) ? 0x3FF : 0;
    EXPECT_EQ(Value(h.header, "COLORDATA"), std::to_string(inks));
    EXPECT_EQ(plat::GetU16(h.record, 88), inks);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, PjlHeaderTest, testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7),
                         [](const auto& info) {
                           // The model name becomes part of each test's name, so a failure shows
                           // which build it came from.
                           return std::string(info.param == ModelId::K9   ? "K9"
                                              : info.param == ModelId::A9 ? "A9"
                                              : info.param == ModelId::W4 ? "W4"
                                                                          : "A7");
                         });

TEST(PjlHeaderModelTest, A9SendsItsFilmTapeAs51AndW4ChecksTheApplicationFlags) {
  DevmodeRecord a9(GetModelTable(ModelId::A9));
  InitDefaultDevmode(a9, nullptr, u"A9");
  a9.Set(ExtField::extTapeType, 4);  // code 16
  // With all sheets off the normal list is used, and index 4 is low enough not to be folded.
  a9.Set(ExtField::extAllSheets, 0);
  PjlDeviceValues device;
  device.outputStyle = ComputeOutputStyle(a9.ext());
  PjlJobHeader h = BuildPjlJobHeader(a9.ext(), device);
  EXPECT_NE(h.header.find("@PJL SET SHEETSELECT=51\n"), std::string::npos);
  EXPECT_EQ(plat::GetU16(h.record, 74), 16);

  DevmodeRecord w4(GetModelTable(ModelId::W4));
  InitDefaultDevmode(w4, nullptr, u"W4");
  w4.Set(ExtField::extAppMarker, 2001);
  w4.Set(ExtField::extOutputMode, 1);
  // 8 is not among the values accepted for output mode 1, although mode 2 would take it.
  w4.Set(ExtField::extAppFlags, 8);
  device.outputStyle = ComputeOutputStyle(w4.ext());
  h = BuildPjlJobHeader(w4.ext(), device);
  EXPECT_FALSE(h.outputAllowed);
  EXPECT_EQ(h.messageIds, std::vector<std::uint32_t>{kMessageAbnormalOutMode});
  // A laminating job too long as well: each refusal has its message.
  w4.Set(ExtField::extLaminateRibbon, 1);
  w4.Set(ExtField::extOrientation, 1);
  // 700 mm times three is 2100, over the 2000 mm limit that W4 uses. The flags are still 8, so
  // both checks refuse the job, the length first.
  device.pageHeightTenthMm = 7000;
  device.copies = 3;
  device.outputStyle = ComputeOutputStyle(w4.ext());
  EXPECT_EQ(BuildPjlJobHeader(w4.ext(), device).messageIds,
            (std::vector<std::uint32_t>{kMessageTotalLength, kMessageAbnormalOutMode}));
  // Removes the length refusal, leaving the flags alone to decide. 0x1012 without bit 12 is 0x12,
  // which mode 1 accepts.
  w4.Set(ExtField::extLaminateRibbon, 0);
  w4.Set(ExtField::extAppFlags, 0x1012);  // bit 12 is ignored
  device.outputStyle = ComputeOutputStyle(w4.ext());
  EXPECT_TRUE(BuildPjlJobHeader(w4.ext(), device).outputAllowed);
}

TEST(PjlHeaderModelTest, OutputStyleWord) {
  DevmodeRecord k9(GetModelTable(ModelId::K9));
  InitDefaultDevmode(k9, nullptr, u"K9");
  struct Case { int outputMode, flags, cutArea, ribbon, film; std::uint32_t style; };
  // Flags of 12 show bit 2 winning over bit 3, and 16 shows bit 4 setting both 0x20 and 0x01. The
  // last case combines cut frame 0x08, film 0x04 and ribbon 0x02 into 0x0E.
  const Case cases[] = {
      {1, 0, 0, 0, 0, 0x0100}, {2, 0, 0, 0, 0, 0x0200}, {1, 4, 0, 0, 0, 0x0400}, {1, 8, 0, 0, 0, 0x0800},
      {1, 12, 0, 0, 0, 0x0400}, {1, 1, 0, 0, 0, 0x0110}, {1, 2, 0, 0, 0, 0x0101}, {1, 16, 0, 0, 0, 0x0121},
      {1, 0, 1, 1, 1, 0x010E},
  };
  // The one record serves all cases, so each sets all five fields.
  for (const Case& c : cases) {
    k9.Set(ExtField::extOutputMode, c.outputMode);
    k9.Set(ExtField::extAppFlags, c.flags);
    k9.Set(ExtField::extCutPrintableArea, c.cutArea);
    k9.Set(ExtField::extLaminateRibbon, c.ribbon);
    k9.Set(ExtField::extLaminateFilm, c.film);
    EXPECT_EQ(ComputeOutputStyle(k9.ext()), c.style) << c.outputMode << " " << c.flags;
  }
}

}  // namespace
}  // namespace qlgdi
