// The job settings the application writes into its printer's DEVMODE, read back at their offsets
// after the real user-interface driver of each build has merged them; other makers' and broken
// DEVMODEs through the tests' stand-in driver; and the writers' rules as tables.

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/printing/devmode_merge.h"
#include "design/printing/driver_job_settings.h"
#include "design/printing/printer_models.h"
#include "design/printing/used_inks.h"
#include "design/printing/tests/printing_test_support.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/spool/dev_names.h"
#include "platform/spool/devmode.h"
#include "platform/spool/printer_store.h"

namespace {

using namespace printing_test;
using plat::dmoff::Copies;
using plat::dmoff::Fields;
using plat::dmoff::Orientation;
using plat::dmoff::PaperLength;
using plat::dmoff::PaperSize;
using plat::dmoff::PaperWidth;

// The main window's active view and its document, as the print road finds them.
class TestView : public CDocumentView {
 public:
  // Keeps a plain pointer and owns nothing, so the document has to outlive every call to
  // GetDocument.
  explicit TestView(CTavikDoc* doc) : doc_(doc) {}
  CTavikDoc* GetDocument() const override { return doc_; }

 private:
  CTavikDoc* doc_;
};
class TestFrame : public CDocumentFrame {
 public:
  // Borrows the view in the same way; from the frame, code reaches the view and through it the
  // document.
  explicit TestFrame(CDocumentView* view) : view_(view) {}
  CDocumentView* GetActiveView() const override { return view_; }

 private:
  CDocumentView* view_;
};

// One expected value, with its name used only in the failure message. The value is 64 bits wide so
// that an unsigned word and a signed 32-bit number both fit without change.
struct Field {
  const char* name;
  std::size_t offset;  // in the private part
  int width;           // 2 or 4 bytes; 0 for the card file name
  std::int64_t value;
};

// The private part begins straight after the public one, whose length the DEVMODE states itself,
// so offsets stay right for drivers with public parts of different sizes.
std::size_t PrivateStart(const std::vector<std::uint8_t>& devmode) { return plat::GetU16(devmode, plat::dmoff::Size); }

// Two-byte fields are read unsigned and four-byte fields signed, so a negative 16-bit setting must
// be given as its unsigned word: -6 is expected as 65534 - 4, that is 65530. With any other width
// nothing is read and the value compared is 0.
void ExpectFields(const std::vector<std::uint8_t>& devmode, const std::vector<Field>& fields, const char* step) {
  const std::size_t at = PrivateStart(devmode);
  for (const Field& f : fields) {
    std::int64_t got = 0;
    if (f.width == 2) got = plat::GetU16(devmode, at + f.offset);
    if (f.width == 4) got = plat::GetI32(devmode, at + f.offset);
    EXPECT_EQ(got, f.value) << step << ": " << f.name;
  }
}

// Reads the name as narrow text from its fixed-size field; an empty result means that no card file
// was written.
std::string CardName(const std::vector<std::uint8_t>& devmode) {
  return plat::GetNarrowText(devmode, PrivateStart(devmode) + jobfield::CardFileName, jobfield::CardFileNameSize);
}

// Reads at an offset from the start of the DEVMODE, not of the private part, and signed, as the
// public paper, orientation and copies fields are shorts.
std::int16_t Public(const std::vector<std::uint8_t>& devmode, std::size_t offset) {
  return plat::GetI16(devmode, offset);
}

// One row for each driver build. The bit is the model's position in the model flags, and the
// driver name is what the installed printer is registered with and what DEVNAMES must give back.
struct Build {
  const char* id;
  int bit;
  const char16_t* driver;
  bool keepsAdjustments;  // the A7 layout has no colour adjustments
};
// GoogleTest finds this by argument lookup and prints the id for a parameter instead of its raw
// bytes.
void PrintTo(const Build& b, std::ostream* out) { *out << b.id; }

const Build kBuilds[] = {
    {"K9", 23, u"Kel QLP-K9", true},
    {"A9", 22, u"Kel QLP-A9", true},
    {"W4", 24, u"Kel QLP-W4", true},
    {"A7", 11, u"Kel QLP-A7", false},
};

// Holds the state shared by all the printing tests. It does not derive from a GoogleTest class, so
// that both plain and parameterised fixtures can add it to their own test base.
class PrintingFixture {
 protected:
  // The view and frame are wired before the frame is made the main one, since code under test
  // reaches the document through it. The mask (1 << 36) - 1 installs the models with bits 0 to 35.
  PrintingFixture() : view_(&doc_), frame_(&view_) {
    CTavikDoc::SetMainFrame(&frame_);
    InstallModels(app_, (ModelFlags{1} << 36) - 1);
  }
  // The main frame and the print globals outlive a test. The frame pointer is cleared here, before
  // the member it points to is destroyed, and kind and pass go back to -1 and 1 so that the next
  // test does not inherit a cut pass.
  ~PrintingFixture() {
    CTavikDoc::SetMainFrame(nullptr);
    g_nPrintKind = -1;
    g_nPrintPass = 1;
  }
  // Dereferences without a check, so a test must first assert that a DEVMODE is bound. Fetch it
  // again after each binding call, as binding may put another block in its place.
  std::vector<std::uint8_t>& AppDevMode() { return *app_.m_hDevMode; }
  // The label's objects, one per ink slot and one in process colour when asked; the used inks
  // worked out from them as the print road does.
  void UseInks(std::initializer_list<int> slots, bool processColour) {
    // Starting from an empty list lets a test call this twice; the second set of inks replaces the
    // first rather than adding to it.
    doc_.m_objects.clear();
    for (const int slot : slots) {
      auto r = std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 100});
      r->m_nColorIndex = slot;
      doc_.AddObject(std::move(r));
    }
    if (processColour) {
      auto r = std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 100});
      // Process colour needs both the colour index 12 and the CMYK flag on the object; it is
      // counted as one more pass beside the spot inks.
      r->m_nColorIndex = 12;
      r->m_bCmykPrint = 1;
      doc_.AddObject(std::move(r));
    }
    FindUsedInkColors(doc_, app_);
  }

  // Declared first and so destroyed last: the printer store is still there while the application
  // and document are taken down.
  PrinterStoreFolder store_;
  CTavikApp app_;
  CTavikDoc doc_;
  TestView view_;
  TestFrame frame_;
};

class RealDriverTest : public PrintingFixture, public ::testing::TestWithParam<Build> {};

// Three steps run on one application object, and each leaves its DEVMODE and settings to the next.
// The order matters: a value not set again, such as the print pass, carries over from the step
// before.
TEST_P(RealDriverTest, JobSettingsReadBackAtTheirOffsetsAfterTheMerge) {
  const Build& b = GetParam();
  AddPrinter(std::u16string(u"Printer ") + plat::FromUtf8(b.id), b.driver);
  app_.m_modelFlags = Bit(b.bit);
  ASSERT_EQ(app_.DiscoverPrinters() & Bit(b.bit), Bit(b.bit));

  // The build for the model: a print-and-cut job's cut pass over strips 2 and 3, selected rows.
  doc_.m_pageLength = 1000, doc_.m_pageWidth = 500, doc_.m_orientation = 1, doc_.m_outputMode = 4;
  // Strips 2 to 3 of 3 make 3 - 2 + 1 = 2 passes. The expected flags 0x1005 join 0x1000 for
  // selected rows, 0x4 for print-and-cut and 0x1, which is gone once the layout mode is 0.
  doc_.m_layoutMode = 1, doc_.m_stripCount = 3;
  g_nPrintKind = 0, g_nPrintPass = 2;
  app_.m_firstStrip = 2, app_.m_lastStrip = 3, app_.m_selectedRows = 1;
  app_.ApplyModelPrinter(Bit(b.bit));
  ASSERT_NE(app_.m_hDevMode, nullptr);
  // The driver answers the marker 2001 in the answer word during the merge, so a zero there shows
  // that the binding cleared it afterwards.
  ExpectFields(AppDevMode(),
               {{"output kind", 56, 2, 2}, {"request marker", 58, 2, 2001}, {"answer word", 60, 2, 0},
                {"page width", 96, 4, 500}, {"page length", 100, 4, 1000}, {"job flags", 188, 2, 0x1005},
                {"passes", 190, 2, 2}},
               "build");
  EXPECT_EQ(Public(AppDevMode(), PaperSize), 258);
  EXPECT_EQ(Public(AppDevMode(), Orientation), 1);
  EXPECT_EQ(Public(AppDevMode(), Copies), 1);
  const auto names = plat::DevNames::Parse(*app_.m_hDevNames);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->driver, b.driver);
  EXPECT_EQ(names->output, u"KELNULL");

  // The refresh for the same model: cut shapes only, one strip, memory-card output.
  doc_.m_pageLength = 1200, doc_.m_pageWidth = 600, doc_.m_layoutMode = 0, doc_.m_outputMode = 1;
  // Kind 2 asks for cut shapes only and gives output kind 2 and flag 0x8 even though the
  // document's output mode is now 1. The strip range 2 to 3 is still set, but without the strip
  // layout there is one pass.
  g_nPrintKind = 2;
  app_.m_selectedRows = 0, app_.m_bCardOutput = 1;
  app_.m_strCardOutputPath = u"/media/card/TAVIK/LABELS/FIRST.bxr";
  EXPECT_TRUE(app_.BindModelPrinter(Bit(b.bit), Bit(b.bit)));
  // Every build is asked for card output, but only a memory-card model may carry it; for the
  // others the card word must stay 0 and the file name empty.
  const bool card = IsMemoryCardModel(b.bit);
  ExpectFields(AppDevMode(),
               {{"output kind", 56, 2, 2}, {"request marker", 58, 2, 2001}, {"answer word", 60, 2, 0},
                {"page width", 96, 4, 600}, {"page length", 100, 4, 1200}, {"job flags", 188, 2, 0x8},
                {"passes", 190, 2, 1}, {"memory card", 198, 2, card ? 1 : 0}},
               "refresh");
  EXPECT_EQ(CardName(AppDevMode()), card ? "/media/card/TAVIK/LABELS/FIRST.bxr" : "");

  // A colour job's preparation: Red and Yellow, process colour, print then cut.
  doc_.m_pageLength = 1500, doc_.m_pageWidth = 500, doc_.m_pageLengthMm = 150, doc_.m_pageWidthMm = 50;
  // Signs alternate, 3, -6, 9, -12 and so on, so a lost sign or two swapped words would show.
  for (int i = 0; i < 16; ++i) doc_.m_colorAdjust[i] = static_cast<std::int16_t>(i % 2 ? -(i + 1) * 3 : (i + 1) * 3);
  g_nPrintKind = 0;
  app_.m_bCardOutput = 0, app_.m_selectedRows = 1;
  UseInks({2, 8}, true);
  // Slots 2 and 8 sit at positions 1 and 7 of the plain print order, giving 0x2 + 0x80, and
  // process colour adds 0x400: 0x482. Two spot inks and process colour make 3 passes. In the
  // flags, 0x1000 is selected rows and 0x10 process colour.
  const std::vector<Field> colourJob = {{"output kind", 56, 2, 1},       {"request marker", 58, 2, 2001},
                                        {"answer word", 60, 2, 0},       {"page width", 96, 4, 500},
                                        {"page length", 100, 4, 1500},   {"job flags", 188, 2, 0x1016},
                                        {"passes", 190, 2, 3},           {"used inks", 196, 2, 0x482}};
  EXPECT_TRUE(app_.PrepareTwoPassDevModeB());
  ExpectFields(AppDevMode(), colourJob, "content preparation");
  const bool newLayout = b.bit >= 20 && b.bit <= 29;
  // This preparation must leave the adjustments marked absent; the next one fills them in. The A7
  // build is skipped because its layout has no such word.
  if (b.keepsAdjustments) ExpectFields(AppDevMode(), {{"adjustments present", 460, 2, 0}}, "content preparation");

  // Has to succeed for every build, but the results are checked only for bits 20 to 29, which here
  // means K9, A9 and W4 and leaves out A7 with bit 11.
  EXPECT_TRUE(app_.PrepareTwoPassDevMode());
  if (newLayout) {
    ExpectFields(AppDevMode(), colourJob, "new-layout preparation");
    std::vector<Field> adjustments = {{"adjustments present", 460, 2, 1}};
    for (int i = 0; i < 16; ++i)
      adjustments.push_back({"adjustment", 462 + 2 * std::size_t(i), 2, std::uint16_t(doc_.m_colorAdjust[i])});
    ExpectFields(AppDevMode(), adjustments, "new-layout preparation");
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, RealDriverTest, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.id); });

class BindingTest : public PrintingFixture, public ::testing::Test {};

// Calls the driver directly first, to see the answer that the binding would otherwise have
// cleared, and then passes the same buffers through the merge to see it go.
TEST_F(BindingTest, TheDriverAnswersTheMarkerAndTheBindingClearsTheAnswer) {
  AddPrinter(u"K9 one", u"Kel QLP-K9");
  app_.m_modelFlags = Bit(23);
  app_.DiscoverPrinters();
  app_.ApplyModelPrinter(Bit(23));
  ASSERT_NE(app_.m_hDevMode, nullptr);
  // A copy, so that the direct driver call works on its own input and not on the application's
  // bound DEVMODE.
  std::vector<std::uint8_t> asked = AppDevMode();
  plat::PutU16(asked, PrivateStart(asked) + jobfield::RequestMarker, 2001);
  std::vector<std::uint8_t> answered(asked.size());
  auto printer = plat::OpenSpoolPrinter(u"K9 one", plat::PrinterAccess::Default);
  // With both buffer flags the driver merges the input into the output; 1 is IDOK, the success
  // result.
  ASSERT_EQ(printer->DocumentProperties(answered, asked, plat::DM_IN_BUFFER | plat::DM_OUT_BUFFER), 1);
  EXPECT_EQ(plat::GetU16(answered, PrivateStart(answered) + jobfield::AnswerWord), 2001);
  ASSERT_TRUE(MergeDevMode(printer.get(), answered, asked));
  EXPECT_EQ(plat::GetU16(answered, PrivateStart(answered) + jobfield::AnswerWord), 0);
}

TEST_F(BindingTest, AnotherModelsPrivatePartIsLeftAsTheDriverMadeIt) {
  // The K9 driver installed under the K9X model's driver name writes "Kel QLP-K9" as its model.
  AddPrinter(u"K9X one", u"Kel QLP-K9X");
  app_.m_modelFlags = Bit(34);
  app_.DiscoverPrinters();
  // The usual two calls: with no buffers and mode 0 the driver returns the size it needs, and the
  // second call fills a buffer of that size with its defaults.
  std::vector<std::uint8_t> defaults(plat::OpenSpoolPrinter(u"K9X one", plat::PrinterAccess::Default)
                                         ->DocumentProperties({}, {}, 0));
  plat::OpenSpoolPrinter(u"K9X one", plat::PrinterAccess::Default)->DocumentProperties(defaults, {}, plat::DM_OUT_BUFFER);
  // A page size and cut choice set by the application, which must not reach the private part of a
  // DEVMODE that names another model.
  doc_.m_pageLength = 1300, doc_.m_pageWidth = 700;
  g_nPrintKind = 2;
  app_.ApplyModelPrinter(Bit(34));
  ASSERT_NE(app_.m_hDevMode, nullptr);
  const std::size_t at = PrivateStart(AppDevMode());
  // Bytes 56 to 199 of the private part span the job fields from the output kind to the
  // memory-card word, and all must equal the driver's defaults. The public paper size is still
  // written, as the next check shows.
  EXPECT_TRUE(std::equal(AppDevMode().begin() + at + 56, AppDevMode().begin() + at + 200, defaults.begin() + at + 56));
  EXPECT_EQ(Public(AppDevMode(), PaperSize), 258);
}

// The stand-in driver reports per printer: another maker's part, an owned part with a length
// allowance of 40, an owned part too short for most fields, and sizes that claim more than it
// hands over. Its merge keeps what the application wrote.
struct StandInCase {
  const char* printer;
  bool privateWritten;  // the job fields reach the private part
  std::int16_t paperLength;
};
// Prints the printer's name for a failing parameter.
void PrintTo(const StandInCase& c, std::ostream* out) { *out << c.printer; }

class StandInTest : public PrintingFixture, public ::testing::TestWithParam<StandInCase> {};

// Builds a DEVMODE and then refreshes it for the same model, checking that public fields are
// written for each printer while the private part changes only where the case allows it.
TEST_P(StandInTest, PublicFieldsAlwaysPrivateOnlyWhenOwnedAndWithinTheDevmode) {
  const StandInCase& c = GetParam();
  AddPrinter(plat::FromUtf8(c.printer), kStandInDriver);
  app_.m_modelFlags = Bit(20);
  app_.DiscoverPrinters();
  doc_.m_pageLength = 1000, doc_.m_pageWidth = 500, doc_.m_orientation = 2, doc_.m_outputMode = 1;
  g_nPrintKind = 1;
  app_.ApplyModelPrinter(Bit(20));
  ASSERT_NE(app_.m_hDevMode, nullptr);
  // Copied before the refresh, which changes the application's DEVMODE, so that the two states can
  // be compared below.
  const std::vector<std::uint8_t> built = AppDevMode();
  EXPECT_EQ(plat::GetU32(built, Fields), 0x0Fu);  // the build sets copies only for multi-strip labels
  EXPECT_TRUE(app_.BindModelPrinter(Bit(20), Bit(20)));
  const auto& d = AppDevMode();
  // The refresh adds 0x100, the copies bit, to the orientation and paper bits 0x0F, although the
  // number of copies stays as the driver set it.
  EXPECT_EQ(plat::GetU32(d, Fields), 0x10Fu);
  EXPECT_EQ(Public(d, PaperSize), 258);
  // The 1000 page plus an allowance of 40 gives 1040. Where the part is too short or its claimed
  // size is false the allowance is not used and 1000 stays. The foreign part gets 1040 too, so the
  // public length does not depend on ownership.
  EXPECT_EQ(Public(d, PaperLength), c.paperLength);
  EXPECT_EQ(Public(d, PaperWidth), 600);
  EXPECT_EQ(Public(d, Orientation), 2);
  EXPECT_EQ(Public(d, Copies), 3);  // kept: neither multi-strip nor memory card
  if (c.privateWritten) {
    ExpectFields(d, {{"request marker", 58, 2, 2001}, {"output kind", 56, 2, 1}, {"page width", 96, 4, 500}}, c.printer);
  } else {
    EXPECT_TRUE(std::equal(d.begin() + 220, d.end(), built.begin() + 220)) << c.printer;
    EXPECT_EQ(plat::GetU16(d, 220 + 58), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Devmodes, StandInTest,
                         ::testing::Values(StandInCase{"Foreign maker", false, 1040},
                                           StandInCase{"Allow owned", true, 1040},
                                           StandInCase{"Short owned", true, 1000},
                                           StandInCase{"Liar sizes", false, 1000}),
                         [](const auto& info) {
                           const std::string name = info.param.printer;
                           // Test names may not contain spaces, so the first word is used; the
                           // first words of the cases must therefore differ.
                           return name.substr(0, name.find(' '));
                         });

TEST_F(BindingTest, TheInkColourRefreshCountsTheUsedInks) {
  AddPrinter(u"Colour printer", kStandInDriver);
  app_.m_modelFlags = Bit(3);
  // The printer is entered in the model's slot by hand, with no discovery beforehand.
  app_.DRIVER_NAME_TABLE[SlotOf(3)] = u"Colour printer";
  app_.ApplyModelPrinter(Bit(3));
  ASSERT_NE(app_.m_hDevMode, nullptr);
  // Inks are set after the DEVMODE is built, so the passes and mask below come from the refresh.
  // Slots 1 and 2 take bits 0 and 1: mask 0x3, two passes.
  UseInks({1, 2}, false);  // Black, Red
  doc_.m_pageLength = 900, doc_.m_pageWidth = 400;
  EXPECT_TRUE(app_.ApplyModel3DevMode());
  ExpectFields(AppDevMode(),
               {{"request marker", 58, 2, 2001}, {"page width", 96, 4, 400}, {"page length", 100, 4, 900},
                {"job flags", 188, 2, 0}, {"passes", 190, 2, 2}, {"used inks", 196, 2, 0x3}},
               "spot colours");
  EXPECT_EQ(Public(AppDevMode(), Copies), 1);
  UseInks({1, 2}, true);
  EXPECT_TRUE(app_.ApplyModel3DevMode());
  // Process colour adds bit 0x400 to the mask, flag 0x10 and a third pass.
  ExpectFields(AppDevMode(), {{"job flags", 188, 2, 0x10}, {"passes", 190, 2, 3}, {"used inks", 196, 2, 0x403}},
               "process colour");
}

TEST_F(BindingTest, CustomColourModelsSendInksAndAdjustmentsInTheirPrintOrder) {
  AddPrinter(u"Custom printer", u"Kel QLP-W1X");
  app_.m_modelFlags = Bit(32);
  app_.DiscoverPrinters();
  ASSERT_EQ(app_.DRIVER_NAME_TABLE[SlotOf(32)], u"Custom printer");
  // No DEVMODE is bound yet; with 0 as the first model word this call has to make one.
  app_.BindModelPrinter(0, Bit(32));
  ASSERT_NE(app_.m_hDevMode, nullptr);
  for (int i = 0; i < 16; ++i) doc_.m_colorAdjust[i] = static_cast<std::int16_t>(100 + i);
  UseInks({2, 8}, false);  // Red, Yellow
  g_nPrintKind = 1;
  EXPECT_TRUE(app_.PrepareTwoPassDevMode());
  // In this model's order Yellow (8) comes first and Red (2) third, so the mask is 0x1 + 0x4 =
  // 0x5, where the plain order would give 0x82.
  std::vector<Field> fields = {{"passes", 190, 2, 2}, {"used inks", 196, 2, 0x5}, {"job flags", 188, 2, 0x2},
                               {"adjustments present", 460, 2, 1}};
  // Entry i names the document's adjustment that lands in word i: the first word holds adjustment
  // 7, so 107, and the second holds 109. The first seven entries are the ink order 8, 10, 2, 3, 7,
  // 4, 1 less one; from entry 10 on each word keeps its own place.
  const int kWordInPrintOrder[16] = {7, 9, 1, 2, 6, 3, 0, 11, 12, 13, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) fields.push_back({"adjustment", 462 + 2 * std::size_t(i), 2, 100 + kWordInPrintOrder[i]});
  ExpectFields(AppDevMode(), fields, "custom colours");
}

TEST_F(BindingTest, ATapePrinterIsLookedForBeforeTheJobAndGetsTheTapeFields) {
  AddPrinter(u"Tape printer", u"Kel VN-8A");
  app_.m_modelFlags = Bit(14);
  app_.DiscoverPrinters();
  EXPECT_EQ(app_.DRIVER_NAME_TABLE[SlotOf(14)], u"");  // discovery leaves the tape printers alone
  doc_.m_pageWidthMm = 10, doc_.m_pageLengthMm = 100, doc_.m_orientation = 1;
  // This call finds the tape printer, fills its name slot and binds it, all of which the discovery
  // above left undone.
  ASSERT_EQ(app_.SelectModelPrinter(Bit(14)), 1);
  EXPECT_EQ(app_.DRIVER_NAME_TABLE[SlotOf(14)], u"Tape printer");
  ASSERT_NE(app_.m_hDevMode, nullptr);
  const auto& d = AppDevMode();
  EXPECT_EQ(plat::GetU32(d, Fields), 0x1650Fu);
  EXPECT_EQ(Public(d, PaperSize), 259);
  EXPECT_EQ(plat::GetU32(d, plat::dmoff::PanningWidth), 119u);
  // The 100 mm length in tenths plus 40: 100 * 10 + 40 = 1040.
  EXPECT_EQ(Public(d, PaperLength), 1040);
  EXPECT_EQ(Public(d, PaperWidth), 700);  // the driver's, not written for tapes
  EXPECT_EQ(Public(d, Orientation), 1);
}

TEST_F(BindingTest, UnusablePrintersLeaveTheApplicationPrinterAsItWas) {
  AddPrinter(u"K9 one", u"Kel QLP-K9");
  AddStoreEntry(u"No library", kMissingLibraryDriver, u"KELNULL");
  AddStoreEntry(u"No port", u"Kel QLP-K9", u"");
  app_.m_modelFlags = Bit(23);
  app_.DiscoverPrinters();
  app_.ApplyModelPrinter(Bit(23));
  // Later checks compare this pointer, so they show that the same DEVMODE stays bound, not that
  // its contents are untouched.
  const auto bound = app_.m_hDevMode;
  ASSERT_NE(bound, nullptr);
  // Three ways to fail: a driver whose library is missing, a printer with an empty port, and a
  // name the store does not hold. Each must return false before the application's printer is
  // replaced.
  for (const char16_t* name : {u"No library", u"No port", u"Not there"}) {
    EXPECT_FALSE(app_.BuildModelDevMode(plat::OpenSpoolPrinter(name, plat::PrinterAccess::Default), name, Bit(23)));
    EXPECT_EQ(app_.m_hDevMode, bound);
  }
  // A printer deleted after binding: the refresh fails instead of printing on unmerged settings.
  DeletePrinter(u"K9 one");
  EXPECT_FALSE(app_.BindModelPrinter(Bit(23), Bit(23)));
  EXPECT_EQ(app_.m_hDevMode, bound);
}

TEST_F(BindingTest, BindingSetsTheInkOrderOfTheCurrentModelAndIgnoresModelWordsWithoutOneBit) {
  app_.m_modelFlags = Bit(33);
  // No printer is installed here, so the result is not checked; the ink order must be set all the
  // same.
  app_.BindModelPrinter(Bit(33), Bit(33));
  EXPECT_EQ(app_.m_inkOrder, (std::array<int, 10>{8, 10, 2, 3, 7, 4, 1, 11, 12, 13}));
  app_.m_modelFlags = Bit(23);
  // Zero bits and two bits are both refused before the ink order is touched: it still starts with
  // 8, although the current model is now another.
  EXPECT_FALSE(app_.BindModelPrinter(0, 0));
  EXPECT_FALSE(app_.BindModelPrinter(Bit(22) | Bit(23), Bit(22) | Bit(23)));
  EXPECT_EQ(app_.m_inkOrder[0], 8);
}

TEST(ReadPrinterResolution, TwoDotsInTenthsOfAMillimetreRoundedUp) {
  // Two dots are 508 / dpi tenths of a millimetre, rounded up: 508 / 203 = 2.5 gives 3, and 508 /
  // 600 = 0.85 gives 1. Zero and negative print qualities, which are no dpi value, give 1, as does
  // having no printer.
  const std::pair<std::int16_t, int> kCases[] = {{203, 3}, {300, 2}, {400, 2}, {600, 1}, {-4, 1}, {0, 1}, {1, 508}};
  CTavikApp app;
  app.ReadPrinterResolution();
  EXPECT_EQ(app.TwoDotSize, 1);
  for (const auto& [dpi, dots] : kCases) {
    plat::DevMode d;
    d.pub.dmSize = 220;
    d.pub.dmPrintQuality = dpi;
    app.SelectPrinter(nullptr, std::make_shared<std::vector<std::uint8_t>>(d.ToBytes()));
    app.ReadPrinterResolution();
    EXPECT_EQ(app.PrinterDpi, dpi);
    EXPECT_EQ(app.TwoDotSize, dots) << dpi;
  }
}

// ---- the writers' rules ----

TEST(TapeFields, PaperSizeAndPrintableValueByTapeWidth) {
  struct Case {
    int bit, mm;
    std::int16_t size;
    std::uint32_t value;
  };
  // The same width can differ by model: 10 mm gives 119 on bit 14 and 120 on bit 15, and 27 mm has
  // its own size 262 only on bit 15. Size 261 with 240 belongs to no single width; it comes back
  // at 5, 11 and 27 mm on bit 14 and 23 mm on bit 15.
  const Case kCases[] = {{15, 27, 262, 361}, {15, 10, 259, 120}, {14, 10, 259, 119}, {14, 4, 257, 59},
                         {15, 5, 257, 59},   {14, 5, 261, 240},  {14, 16, 260, 181}, {15, 11, 259, 120},
                         {14, 11, 261, 240}, {15, 23, 261, 240}, {14, 27, 261, 240}, {15, 7, 258, 90}};
  for (const Case& c : kCases) {
    std::vector<std::uint8_t> d = plat::DevMode{}.ToBytes();
    plat::PutU16(d, plat::dmoff::Size, 220);
    // A planted value that must survive, as the writer leaves the paper width alone.
    plat::PutI16(d, PaperWidth, 777);
    WriteTapeFields(d, c.bit, c.mm, 300, 2);
    EXPECT_EQ(plat::GetI16(d, PaperSize), c.size) << c.bit << " " << c.mm;
    EXPECT_EQ(plat::GetU32(d, plat::dmoff::PanningWidth), c.value) << c.bit << " " << c.mm;
    EXPECT_EQ(plat::GetU32(d, Fields), 0x1650Fu);
    EXPECT_EQ(plat::GetI16(d, PaperLength), 3040);
    EXPECT_EQ(plat::GetI16(d, Orientation), 2);
    EXPECT_EQ(plat::GetI16(d, PaperWidth), 777);
  }
}

TEST(ContentPart, OutputKindAndFlagsByOutputModeChoiceAndPass) {
  struct Case {
    ContentInput in;
    std::optional<std::uint16_t> kind;
    std::uint16_t flags;
  };
  // Inputs start with output mode, content choice and pass. For mode 4 with choice 0, pass 1
  // prints and pass 2 cuts, while pass 7 gives no kind but keeps flag 0x4. With choice -1 the
  // flags after the pass decide. The sixth input adds 0x1000; the last row sets the seventh to
  // false, which turns kind 2 into 1.
  const Case kCases[] = {
      {{2, 0, 1}, 2, 0},
      {{4, 0, 2}, 2, 0x4},
      {{4, 0, 1}, 1, 0x4},
      {{4, 0, 7}, std::nullopt, 0x4},
      {{1, 1, 1}, 1, 0},
      {{4, 2, 1}, 2, 0x8},
      {{4, 2, 1, false, false, true}, 2, 0x1008},
      {{4, -1, 1, true, true}, 2, 0},
      {{4, -1, 1, false, true}, 1, 0x4},
      {{4, -1, 1, false, false}, 1, 0},
      {{4, -1, 1, true, true, false, false}, 1, 0},
  };
  for (const Case& c : kCases) {
    const ContentPart p = ContentPartFor(c.in);
    EXPECT_EQ(p.outputKind, c.kind) << c.in.outputMode << "/" << c.in.contentChoice;
    EXPECT_EQ(p.flags, c.flags) << c.in.outputMode << "/" << c.in.contentChoice;
  }
}

TEST(UsedInks, MaskByPositionInThePrintOrder) {
  const std::array<int, 10> custom = {8, 10, 2, 3, 7, 4, 1, 11, 12, 13};
  const std::array<int, 10> plain = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::array<int, 16> used{};
  used[2] = used[8] = 1;  // Red, Yellow
  // Bits follow the position in the order, not the slot number: slots 8 and 2 are at positions 0
  // and 2 of the custom order, and at 7 and 1 of the plain one.
  EXPECT_EQ(UsedInkMask(used, custom), 0x5);
  EXPECT_EQ(UsedInkMask(used, plain), 0x82);
  EXPECT_EQ(UsedInkCount(used), 2);
  used = {};
  used[5] = 1;  // Dark Blue is not printed by the custom-colour models
  // An ink in use that the order does not list sets the top bit instead of being dropped.
  EXPECT_EQ(UsedInkMask(used, custom), 0x8000);
  // A chosen range counts both ends, so 2 to 3 is two passes; with no range, 0 and 0, the whole
  // strip count is used.
  EXPECT_EQ(MultiStripPasses(2, 3, 3), 2);
  EXPECT_EQ(MultiStripPasses(0, 0, 3), 3);
  EXPECT_EQ(MultiStripPasses(0, 0, 2), 2);
}

TEST(DefaultPageLength, PaperLengthLessTheAllowanceOnlyWhereThePartHoldsIt) {
  // Makes a 220-byte public part and `extra` private bytes, while the header claims `claimed`
  // bytes, so the two can disagree. The allowance is the word at 192 and needs 194 bytes; the
  // check keeps the helper from writing past a shorter part.
  auto make = [](std::uint16_t extra, std::uint16_t claimed, std::int16_t allowance = 40) {
    std::vector<std::uint8_t> d(220 + extra, 0);
    plat::PutU16(d, plat::dmoff::Size, 220);
    plat::PutU16(d, plat::dmoff::DriverExtra, claimed);
    plat::PutI16(d, PaperLength, 1040);
    if (extra >= 194) plat::PutI16(d, 220 + 192, allowance);
    return d;
  };
  EXPECT_EQ(DefaultPageLength(make(300, 300)), 1000);
  // A negative allowance lengthens the default page rather than wrapping to a huge one.
  EXPECT_EQ(DefaultPageLength(make(300, 300, -40)), 1080);
  // With 193 bytes the word is one byte short, and with 4000 claimed but 300 present the claim is
  // false; both keep the full 1040. A block too short for the public fields gives 0.
  EXPECT_EQ(DefaultPageLength(make(193, 193)), 1040);
  EXPECT_EQ(DefaultPageLength(make(300, 4000)), 1040);
  EXPECT_EQ(DefaultPageLength(std::vector<std::uint8_t>(40, 0)), 0);
}

TEST(DevNames, RoundTripAndRefusedBlocks) {
  const plat::DevNames names{u"Kel QLP-K9", u"Printer", u"KELTCP_10.0.0.5", 0};
  const auto bytes = names.ToBytes();
  // Offsets count characters, not bytes: four header words, then the driver name of 10 characters
  // and its terminator, then the printer name of 7 and its terminator.
  EXPECT_EQ(plat::GetU16(bytes, 0), 4);
  EXPECT_EQ(plat::GetU16(bytes, 2), 4 + 11);
  EXPECT_EQ(plat::GetU16(bytes, 4), 4 + 11 + 8);
  EXPECT_EQ(plat::DevNames::Parse(bytes), names);
  auto noEnd = bytes;
  // Cuts off the terminator of the last string.
  noEnd.resize(noEnd.size() - 2);
  EXPECT_FALSE(plat::DevNames::Parse(noEnd));
  auto outside = bytes;
  // Points the second offset, the printer name's, far past the end of the block.
  plat::PutU16(outside, 2, 0x7FFF);
  EXPECT_FALSE(plat::DevNames::Parse(outside));
  // Six bytes cannot hold the eight-byte header.
  EXPECT_FALSE(plat::DevNames::Parse(std::vector<std::uint8_t>(6, 0)));
}

}  // namespace
