/*
 * Checks how a caller's DEVMODE is judged and merged into a record, and how stored settings are
 * loaded and saved. CheckDevmode returns bits for what differs, and MergeDevmode takes that value
 * to decide whether the caller's settings block is copied. Many tests therefore pass
 * kCheckSignature on purpose, which shuts the block out on K9 and leaves just the public fields or
 * the application's block to act. Private data is written at raw offsets, so the tests depend on
 * the byte layout as much as on the field names.
 */
#include <gtest/gtest.h>

#include "driver/ui/devmode_handling.h"
#include "driver/ui/tests/fake_printer.h"
#include "driver/ui/tests/model_names.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"

using namespace plat;
using F = ExtField;

namespace {

const ModelTable& K9() { return GetModelTable(ModelId::K9); }

// A DEVMODE as this build hands it out (public part and ExtDMode with its signature).
std::vector<std::uint8_t> OwnDevmode(const ModelTable& m, std::u16string_view name = u"Label Printer") {
  DevmodeRecord r(m);
  InitDefaultDevmode(r, nullptr, name);
  r.SetSignature();
  return {r.devmode().begin(), r.devmode().end()};
}

// The starting point of the merge tests. Values the checks below fall back on come from here, such
// as density 5, paper 258, source 7, orientation 2 and one copy.
DevmodeRecord DefaultRecord(const ModelTable& m) {
  DevmodeRecord r(m);
  InitDefaultDevmode(r, nullptr, u"Label Printer");
  r.SetSignature();
  return r;
}

// ExtDMode writes through to the bytes of d, so d must already have the size of m's DEVMODE.
void SetExt(std::vector<std::uint8_t>& d, const ModelTable& m, F f, std::int64_t v) { ExtDMode(d, m).Set(f, v); }

// The design application's block, written at private offsets as the application does.
void WriteAppBlock(std::vector<std::uint8_t>& d, std::int16_t marker, std::int16_t mode, std::uint16_t flags,
                   std::int32_t width, std::int32_t length) {
  // The private part starts where the DEVMODE's own size field says, so this also works on a
  // DEVMODE that was put together by hand. The last number written ends at p + 494, so the private
  // part must have at least that many bytes.
  const std::size_t p = GetU16(d, dmoff::Size);
  PutI16(d, p + 56, mode);
  PutI16(d, p + 58, marker);
  PutI32(d, p + 96, width);
  PutI32(d, p + 100, length);
  PutU16(d, p + 188, flags);
  PutI16(d, p + 190, 4);
  PutU16(d, p + 194, 0x130);
  PutI16(d, p + 196, 0x5);
  PutU16(d, p + 198, 1);
  PutNarrowText(d, p + 200, 260, "C:\\cards\\job.prn");
  PutI16(d, p + 460, 1);
  // Sixteen different values from -70 to 80, so a shifted or shortened copy shows up; the last one
  // is 15 * 10 - 70 = 80.
  for (int i = 0; i < 16; ++i) PutI16(d, p + 462 + 2 * i, static_cast<std::int16_t>(i * 10 - 70));
}

// Starts from a DEVMODE that passes every check and spoils one thing at a time, so each expected
// value is that one bit.
TEST(CheckDevmodeTest, SumsTheDifferenceBits) {
  auto d = OwnDevmode(K9());
  EXPECT_EQ(CheckDevmode(K9(), d, u"Label Printer"), 0u);
  EXPECT_TRUE(IsOwnDevmode(K9(), d));

  auto v = d;
  PutU16(v, dmoff::DriverVersion, 0x113);
  EXPECT_EQ(CheckDevmode(K9(), v, u"Label Printer"), kCheckDriverVersion);

  auto s = d;
  // The signature is the last four bytes of the 1008-byte DEVMODE.
  PutU32(s, 1004, 0);
  EXPECT_EQ(CheckDevmode(K9(), s, u"Label Printer"), kCheckSignature);
  EXPECT_FALSE(IsOwnDevmode(K9(), s));

  // Another build's DEVMODE differs in version, extra size and signature place.
  EXPECT_EQ(CheckDevmode(K9(), OwnDevmode(GetModelTable(ModelId::W4)), u"Label Printer"),
            kCheckDriverVersion | kCheckDriverExtra);  // its own signature sits at its own end
  // A signature word claimed past the bytes given is missing, not read.
  auto cut = std::vector<std::uint8_t>(d.begin(), d.begin() + 600);
  EXPECT_EQ(CheckDevmode(K9(), cut, u"Label Printer") & kCheckSignature, kCheckSignature);
}

// Before the comparison a server prefix and everything from a comma on do not count, and then the
// shorter name need only be a prefix of the longer one.
TEST(CheckDevmodeTest, DeviceNameRule) {
  struct Case { std::u16string device, printer; bool differs; };
  const Case cases[] = {
      {u"\\\\server\\Label Printer", u"Label Printer", false},
      {u"Label", u"Label Printer", false},  // the shorter name is a prefix
      {u"", u"Label Printer", false},       // an empty name never differs
      {u"Label Printer,winspool", u"Label Printer", false},
      {u"Other", u"Label Printer", true},
  };
  for (const auto& c : cases) {
    auto d = OwnDevmode(K9(), c.device);
    // The rest of the DEVMODE is this build's own, so a differing name must leave exactly this one
    // bit.
    EXPECT_EQ(CheckDevmode(K9(), d, c.printer) == kCheckDeviceName, c.differs) << ToUtf8(c.device);
    EXPECT_EQ(IsOwnDevmodeForPrinter(K9(), d, c.printer), !c.differs);
  }
}

// A different driver version alone does not stop the copy, while a missing signature or another
// layout id does. The values written, 8 and 400, differ from the defaults of 5 and 250, so the
// result shows which side won.
TEST(MergeDevmodeTest, SettingsBlockTakenOnlyFromThisBuildsOwnLayout) {
  struct Case { const char* what; std::uint32_t check; std::uint16_t layoutId; bool taken; };
  const Case cases[] = {
      {"own", 0, 0x4B39, true},
      {"other driver version", kCheckDriverVersion, 0x4B39, true},
      {"no signature", kCheckSignature, 0x4B39, false},
      {"another layout id", 0, 0x4139, false},
  };
  for (const auto& c : cases) {
    auto d = OwnDevmode(K9());
    SetExt(d, K9(), F::extPrintDensity, 8);
    SetExt(d, K9(), F::extCutterOffset, 400);
    SetExt(d, K9(), F::extLayoutId, c.layoutId);
    SetExt(d, K9(), F::extIcmIntent, 4);  // colour fields are taken in every case
    if (c.check == kCheckDriverVersion) PutU16(d, dmoff::DriverVersion, 0x113);
    if (c.check == kCheckSignature) PutU32(d, 1004, 0);
    // Confirms that the DEVMODE really has the difference the case names before the merge relies
    // on it.
    EXPECT_EQ(CheckDevmode(K9(), d, u""), c.check) << c.what;
    auto r = DefaultRecord(K9());
    MergeDevmode(r, d, nullptr, u"Label Printer", 0, CheckDevmode(K9(), d, u""));
    EXPECT_EQ(r.Get(F::extPrintDensity), c.taken ? 8 : 5) << c.what;
    EXPECT_EQ(r.Get(F::extCutterOffset), c.taken ? 400 : 250) << c.what;
    EXPECT_EQ(r.Get(F::extIcmIntent), 4) << c.what;
    // The record keeps its own signature even when the incoming DEVMODE has none.
    EXPECT_EQ(r.Get(F::extSignature), DEVMODE_SIGNATURE) << c.what;
  }
}

// A public field counts only if its bit is set in the fields word and its value is acceptable.
// Copies must lie in 1 to 300 and orientation 3 is turned down; otherwise the record keeps what it
// had.
TEST(MergeDevmodeTest, PublicFieldsTakenWhenMarkedAndAccepted) {
  struct Case { std::uint32_t fields; int orientation, copies, paper, source; int wantOrientation, wantCopies; };
  const Case cases[] = {
      {DM_COPIES, 1, 300, 258, 7, 2, 300},
      {DM_COPIES, 1, 301, 258, 7, 2, 1},   // over the limit: previous copies kept
      {DM_COPIES, 1, 0, 258, 7, 2, 1},
      {DM_ORIENTATION | DM_COPIES, 1, 5, 258, 7, 1, 5},
      {DM_ORIENTATION, 3, 5, 258, 7, 2, 1},
      {0, 1, 5, 258, 7, 2, 1},             // nothing marked, nothing taken
  };
  for (const auto& c : cases) {
    auto d = OwnDevmode(K9());
    // Paper size and source are marked in every case, so the values 9 and 4 below are ignored for
    // being unknown to the table, not for lack of a mark.
    PutU32(d, dmoff::Fields, c.fields | DM_PAPERSIZE | DM_DEFAULTSOURCE);
    PutI16(d, dmoff::Orientation, static_cast<std::int16_t>(c.orientation));
    PutI16(d, dmoff::Copies, static_cast<std::int16_t>(c.copies));
    PutI16(d, dmoff::PaperSize, 9);     // not a form of the table
    PutI16(d, dmoff::DefaultSource, 4); // not a bin of the table
    auto r = DefaultRecord(K9());
    // Reporting a missing signature keeps the settings block out, so a changed value can come from
    // the public fields alone.
    MergeDevmode(r, d, nullptr, u"", 0, kCheckSignature);
    EXPECT_EQ(r.Get(F::extOrientation), c.wantOrientation);
    EXPECT_EQ(r.Get(F::extCopies), c.wantCopies);
    // The public part must follow the record's field, because applications read the public one.
    EXPECT_EQ(r.publicPart().dmCopies, c.wantCopies);
    EXPECT_EQ(r.Get(F::extPaperSize), 258);
    EXPECT_EQ(r.Get(F::extDefaultSource), 7);
  }
}

// The caller's pair is looked up among the rows the current mode offers. While cutting with
// extImageCorrectB set, these begin 400, 400, 1016, 508, so 508 is index 3.
TEST(MergeDevmodeTest, ResolutionPairLookupFollowsTheOutputMode) {
  auto r = DefaultRecord(K9());
  r.Set(F::extOutputMode, 2);
  r.Set(F::extImageCorrectB, 1);
  auto d = OwnDevmode(K9());
  PutU32(d, dmoff::Fields, DM_PRINTQUALITY | DM_YRESOLUTION);
  PutI16(d, dmoff::PrintQuality, 508);
  PutI16(d, dmoff::YResolution, 508);
  MergeDevmode(r, d, nullptr, u"", 0, kCheckSignature);
  EXPECT_EQ(r.Get(F::extResolutionIndex), 3);
  EXPECT_EQ(r.publicPart().dmPrintQuality, 508);

  // Printing offers only row 0: the same pair is not found.
  auto p = DefaultRecord(K9());
  MergeDevmode(p, d, nullptr, u"", 0, kCheckSignature);
  EXPECT_EQ(p.Get(F::extResolutionIndex), 0);
  // Both 400 dpi rows match while cutting: the last one wins.
  PutI16(d, dmoff::PrintQuality, 400);
  PutI16(d, dmoff::YResolution, 400);
  MergeDevmode(r, d, nullptr, u"", 0, kCheckSignature);
  EXPECT_EQ(r.Get(F::extResolutionIndex), 1);
}

// One application block and the options in force when it arrives, followed by the expected result.
// front and rear add up to margin, and the members ending in After tell which of the options,
// switched on beforehand, survive the merge.
struct AppCase {
  const char* what;
  ModelId model;
  std::int16_t mode;
  std::uint16_t flags;
  int autoCut, fullCutFeed, fullCutLong;
  int front, rear, margin;
  int ribbonAfter, filmAfter, fullCutAfter, printableAfter;
};

class ApplicationBlockTest : public ::testing::TestWithParam<AppCase> {};

TEST_P(ApplicationBlockTest, MarginsSheetAndClearedOptions) {
  const AppCase& c = GetParam();
  const ModelTable& m = GetModelTable(c.model);
  auto r = DefaultRecord(m);
  auto d = OwnDevmode(m);
  // The A7 build takes the caller's settings block in every case, so both carry the options.
  for (ExtDMode e : {r.ext(), ExtDMode(d, m)}) {
    // All three start switched on, so a 0 after the merge means the merge cleared it.
    for (F f : {F::extLaminateRibbon, F::extLaminateFilm, F::extCutPrintableArea}) e.Set(f, 1);
    e.Set(F::extAutoCut, c.autoCut);
    e.Set(F::extFullCutFeed, c.fullCutFeed);
    e.Set(F::extFullCutLong, c.fullCutLong);
  }
  WriteAppBlock(d, kAppMarkerCurrent, c.mode, c.flags, 600, 3000);
  // Passed as not this build's own, so the record's options are not replaced by the block.
  MergeDevmode(r, d, nullptr, u"", 0, kCheckSignature);

  EXPECT_EQ(r.Get(F::extCutMarginFront), c.front);
  EXPECT_EQ(r.Get(F::extCutMarginRear), c.rear);
  EXPECT_EQ(r.Get(F::extSheetMargin), c.margin);
  // For the first case this is 560 + 560 = 1120 of margin plus 3000, a sheet of 4120.
  EXPECT_EQ(r.Get(F::extSheetLength), c.margin + 3000);
  EXPECT_EQ(r.Get(F::extSheetWidth), 1100);  // whatever width the application gave
  EXPECT_EQ(r.Get(F::extLaminateRibbon), c.ribbonAfter);
  EXPECT_EQ(r.Get(F::extLaminateFilm), c.filmAfter);
  EXPECT_EQ(r.Get(F::extFullCutFeed), c.fullCutAfter);
  EXPECT_EQ(r.Get(F::extCutPrintableArea), c.printableAfter);

  EXPECT_EQ(r.Get(F::extAppMarker), kAppMarkerCurrent);
  // The marker is kept twice, as received and as applied, and for the current block both agree.
  EXPECT_EQ(r.Get(F::extAppMarkerIn), kAppMarkerCurrent);
  EXPECT_EQ(r.Get(F::extOutputMode), c.mode);
  EXPECT_EQ(r.Get(F::extAppFlags), c.flags);
  EXPECT_EQ(r.Get(F::extAppWidth), 600);
  EXPECT_EQ(r.Get(F::extOutLength), 3000);
  EXPECT_EQ(r.Get(F::extAppPageCount), 4);
  EXPECT_EQ(r.Get(F::extAppInkColors), 5);
  EXPECT_EQ(r.Get(F::extAppOutputToFile), 1);
  EXPECT_EQ(r.ext().GetText(F::extAppOutputPath), "C:\\cards\\job.prn");
  EXPECT_EQ(r.publicPart().dmPaperLength, c.margin + 3000);
  // Not every model's layout has the head adjustment, and Has tells whether it can be read.
  if (r.Has(F::extHeadAdjust)) {
    EXPECT_EQ(r.Get(F::extHeadAdjustOn), 1);
    EXPECT_EQ(r.Get(F::extHeadAdjust, 15), 80);
  }
}

// A label job (flag 0x4) brings printing back to 50 and 50 even with full cut on, and clears the
// full cut itself. Cutting with automatic cut leaves 100 in front and 50 behind; without it the
// front margin is 0. A cut-frame job (0x8) or a label job has 50 on both sides when cutting.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationBlockTest,
    ::testing::Values(
        // Printing, autocut and full-cut feed: the 112 mm feed.
        AppCase{"print full cut", ModelId::K9, 1, 0, 1, 1, 1, 560, 560, 1120, 1, 0, 1, 1},
        AppCase{"print full cut A7 short", ModelId::A7, 1, 0, 1, 1, 0, 540, 540, 1080, 1, 0, 1, 1},
        AppCase{"print full cut A7 long", ModelId::A7, 1, 0, 1, 1, 1, 560, 560, 1120, 1, 0, 1, 1},
        AppCase{"print", ModelId::K9, 1, 0, 1, 0, 1, 50, 50, 100, 1, 0, 0, 1},
        AppCase{"print label", ModelId::K9, 1, 0x4, 1, 1, 1, 50, 50, 100, 1, 1, 0, 0},
        AppCase{"print multi-strip", ModelId::W4, 1, 0x1, 1, 0, 1, 50, 50, 100, 0, 0, 0, 1},
        AppCase{"print peel-off label", ModelId::K9, 1, 0x4, 0, 0, 1, 50, 50, 100, 1, 1, 0, 0},
        AppCase{"print peel-off", ModelId::A9, 1, 0x1000, 0, 0, 1, 50, 50, 100, 0, 0, 0, 1},
        // Cutting.
        AppCase{"cut", ModelId::K9, 2, 0, 1, 1, 1, 100, 50, 150, 0, 0, 0, 0},
        AppCase{"cut peel-off", ModelId::K9, 2, 0, 0, 1, 1, 0, 50, 50, 0, 0, 0, 0},
        AppCase{"cut frame", ModelId::K9, 2, 0x8, 1, 1, 1, 50, 50, 100, 0, 1, 0, 0},
        AppCase{"cut label rows", ModelId::W4, 2, 0x1004, 1, 1, 1, 50, 50, 100, 0, 0, 0, 0},
        AppCase{"cut label", ModelId::A7, 2, 0x4, 1, 1, 1, 50, 50, 100, 1, 1, 0, 0}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the blanks and hyphens of the
      // description are replaced.
      std::string n = info.param.what;
      for (auto& ch : n)
        if (ch == ' ' || ch == '-') ch = '_';
      return n;
    });

// The limit is exclusive: with 500 bytes the block is ignored, although all of it would fit in its
// 494 bytes, and with 501 it is read.
TEST(MergeDevmodeTest, ApplicationBlockNeedsDriverExtraAbove500) {
  // A foreign DEVMODE with a short private part that still carries the block's words.
  for (int extra : {500, 501}) {
    std::vector<std::uint8_t> d(220 + extra);
    PutU16(d, dmoff::SpecVersion, 0x401);
    PutU16(d, dmoff::Size, 220);
    PutU16(d, dmoff::DriverExtra, static_cast<std::uint16_t>(extra));
    WriteAppBlock(d, kAppMarkerCurrent, 2, 0, 500, 2000);
    auto r = DefaultRecord(K9());
    MergeDevmode(r, d, nullptr, u"", 0, CheckDevmode(K9(), d, u""));
    EXPECT_EQ(r.Get(F::extAppMarker), extra > 500 ? kAppMarkerCurrent : 0) << extra;
    EXPECT_EQ(r.Get(F::extAppLength), extra > 500 ? 2000 : 0) << extra;
  }
}

// The margin follows the record's own mode and automatic cut, since the mode in the block is not
// taken. The block says 2 in every case, yet a record set to printing gets 100; cutting gets 150
// with automatic cut and 50 without. The width is the application's 600 plus 100, unlike the
// current block, which leaves it at 1100.
TEST(MergeDevmodeTest, OlderApplicationBlock) {
  struct Case { int outputMode, autoCut, margin; };
  for (const Case c : {Case{1, 0, 100}, Case{2, 1, 150}, Case{2, 0, 50}}) {
    auto r = DefaultRecord(K9());
    r.Set(F::extOutputMode, c.outputMode);
    r.Set(F::extAutoCut, c.autoCut);
    r.Set(F::extLaminateFilm, 1);
    auto d = OwnDevmode(K9());
    WriteAppBlock(d, kAppMarkerOlder, 2, 0x4, 600, 3000);
    MergeDevmode(r, d, nullptr, u"", 0, kCheckSignature);
    EXPECT_EQ(r.Get(F::extAppMarker), kAppMarkerOlder);
    EXPECT_EQ(r.Get(F::extLaminateFilm), 0);
    EXPECT_EQ(r.Get(F::extSheetWidth), 700);
    EXPECT_EQ(r.Get(F::extSheetLength), c.margin + 3000);
    EXPECT_EQ(r.Get(F::extOutputMode), c.outputMode);  // the older block does not set the mode
    // The block carried 0x4, but flags are not taken from the older kind.
    EXPECT_EQ(r.Get(F::extAppFlags), 0);
    EXPECT_EQ(r.Get(F::extAppPageCount), 4);
  }
}

TEST(MergeDevmodeTest, HostileSizesAreSaturatedNotOverflowed) {
  auto r = DefaultRecord(K9());
  auto d = OwnDevmode(K9());
  // The older marker is used because it derives both sheet sizes by adding to the application's
  // numbers, and the sum must stop at the largest 32-bit value.
  WriteAppBlock(d, kAppMarkerOlder, 1, 0, INT32_MAX, INT32_MAX);
  MergeDevmode(r, d, nullptr, u"", 0, 0);
  EXPECT_EQ(r.Get(F::extSheetWidth), INT32_MAX);
  EXPECT_EQ(r.Get(F::extSheetLength), INT32_MAX);
}

// A check value of 0 makes the merge copy the whole settings block, so the block's values have to
// be corrected after the copy. Unknown ids and out-of-range indexes fall back to a default, such
// as 258 for paper 999 or 10 for offset 21, whereas 5000 copies are lowered to the limit of 300.
TEST(MergeDevmodeTest, CopiedBlockCannotPointPastTheTables) {
  auto d = OwnDevmode(K9());
  SetExt(d, K9(), F::extPaperSize, 999);
  SetExt(d, K9(), F::extResolutionIndex, 40);
  SetExt(d, K9(), F::extDefaultSource, -3);
  SetExt(d, K9(), F::extCopies, 5000);
  SetExt(d, K9(), F::extOrientation, 0);
  SetExt(d, K9(), F::extLaminateOffsetIndex, 21);
  SetExt(d, K9(), F::extIcmProfile, 2);
  // With no public field marked, none of them can repair the bad values by accident.
  PutU32(d, dmoff::Fields, 0);
  auto r = DefaultRecord(K9());
  MergeDevmode(r, d, nullptr, u"", 0, 0);
  EXPECT_EQ(r.Get(F::extPaperSize), 258);
  EXPECT_EQ(r.Get(F::extResolutionIndex), 0);
  EXPECT_EQ(r.Get(F::extDefaultSource), 7);
  EXPECT_EQ(r.Get(F::extCopies), 300);
  EXPECT_EQ(r.Get(F::extOrientation), 2);
  EXPECT_EQ(r.Get(F::extLaminateOffsetIndex), 10);
  EXPECT_EQ(r.Get(F::extIcmProfile), 0);
  EXPECT_EQ(r.publicPart().dmFormName, u"User Define");
}

TEST(MergeDevmodeTest, A7TakesItsBlockWithoutIdentityButNotFromShortDevmodes) {
  const ModelTable& a7 = GetModelTable(ModelId::A7);
  auto d = OwnDevmode(GetModelTable(ModelId::K9));  // foreign, but long enough
  // 688 + 62 is byte 750 of the K9 DEVMODE, which A7 reads with its own layout.
  PutI16(d, 688 + (782 - 720), 9);               // where A7 keeps extPrintDensity
  auto r = DefaultRecord(a7);
  MergeDevmode(r, d, nullptr, u"", 0, CheckDevmode(a7, d, u""));
  EXPECT_EQ(r.Get(F::extPrintDensity), 9);

  // 700 bytes agree with the extra size of 480 set next, since 220 + 480 = 700, so the DEVMODE is
  // consistent and merely too short for A7's block.
  std::vector<std::uint8_t> shortOne(d.begin(), d.begin() + 700);
  PutU16(shortOne, dmoff::DriverExtra, 480);
  auto s = DefaultRecord(a7);
  MergeDevmode(s, shortOne, nullptr, u"", 0, CheckDevmode(a7, shortOne, u""));
  EXPECT_EQ(s.Get(F::extPrintDensity), 5);
}

// For the graphics driver the flag needs an exact driver name and a record that had this build's
// layout id before the merge; the right id in the incoming block does not make up for it. Other
// callers get 1 whatever the driver is called.
TEST(MergeDevmodeTest, SameModelFlagForTheGraphicsDriver) {
  const ModelTable& w4 = GetModelTable(ModelId::W4);
  struct Case { std::u16string driver; int caller; bool ownIdBefore; int want; };
  const Case cases[] = {
      {u"Kel QLP-W4", kCallerGraphicsDriver, true, 1},
      {u"Kel QLP-W4 ", kCallerGraphicsDriver, true, 0},  // the name must match exactly
      {u"Kel QLP-K9", kCallerGraphicsDriver, true, 0},
      {u"Kel QLP-W4", kCallerGraphicsDriver, false, 0},
      {u"Kel QLP-K9", 0, true, 1},
  };
  for (const auto& c : cases) {
    FakePrinter printer(u"Label Printer", c.driver);
    auto r = DefaultRecord(w4);
    if (!c.ownIdBefore) r.Set(F::extLayoutId, 0x1234);
    auto d = OwnDevmode(w4);
    // Cleared in the incoming DEVMODE, so a 1 in the result cannot have been copied from there.
    SetExt(d, w4, F::extSameModel, 0);
    MergeDevmode(r, d, &printer, u"Label Printer", c.caller, 0);
    EXPECT_EQ(r.Get(F::extSameModel), c.want) << ToUtf8(c.driver) << " " << c.caller;
  }
}

class LoadTest : public ::testing::TestWithParam<ModelId> {};

// The stored DEVMODE and the private block count only together: one missing byte in the block, or
// no block at all, drops the density kept in the DEVMODE as well as the maximum length kept in the
// block.
TEST_P(LoadTest, StoredSettingsLoadOnlyWithAFullPrivateBlock) {
  const ModelTable& m = GetModelTable(GetParam());
  FakePrinter printer;
  auto stored = DefaultRecord(m);
  stored.Set(F::extPrintDensity, 7);
  // pdm() gives a copy to edit, and SetPdm writes it back into the record.
  PrivateDevMode pdm = stored.pdm();
  pdm.pdmMaxLength = 15000;
  stored.SetPdm(pdm);
  printer.info.devMode.assign(stored.devmode().begin(), stored.devmode().end());
  std::vector<std::uint8_t> block(stored.privateBlock().begin(), stored.privateBlock().end());

  for (std::size_t size : {std::size_t{192}, std::size_t{191}, std::size_t{0}}) {
    printer.data.clear();
    if (size) printer.data[u"Private DevMode"] = {REG_BINARY, {block.begin(), block.begin() + size}};
    DevmodeRecord r(m);
    // The result is 1 even when the defaults are used, so it does not tell whether the stored
    // settings were loaded.
    EXPECT_EQ(LoadPrivateDevMode(r, &printer, u"Label Printer"), 1);
    const bool loaded = size == 192;
    EXPECT_EQ(r.Get(F::extPrintDensity), loaded ? 7 : 5) << size;
    EXPECT_EQ(r.pdm().pdmMaxLength, loaded ? 15000 : 20000) << size;
    EXPECT_EQ(r.Get(F::extSignature), DEVMODE_SIGNATURE);
  }
  // A foreign stored DEVMODE gives the defaults too.
  printer.data[u"Private DevMode"] = {REG_BINARY, block};
  // Byte 66 is the low byte of the driver version. A version difference alone makes loading refuse
  // the stored DEVMODE, which is stricter than MergeDevmode with a caller's one.
  printer.info.devMode[66] ^= 1;
  DevmodeRecord r(m);
  LoadPrivateDevMode(r, &printer, u"Label Printer");
  EXPECT_EQ(r.Get(F::extPrintDensity), 5);
}

TEST_P(LoadTest, SaveStoresTheBinaryBlock) {
  const ModelTable& m = GetModelTable(GetParam());
  FakePrinter printer;
  auto r = DefaultRecord(m);
  ASSERT_TRUE(SavePrivateDevMode(r, &printer, u"Label Printer"));
  // at() throws if nothing was stored under this name, the same one that loading uses.
  const auto& v = printer.data.at(u"Private DevMode");
  EXPECT_EQ(v.type, REG_BINARY);
  EXPECT_EQ(v.data, std::vector<std::uint8_t>(r.privateBlock().begin(), r.privateBlock().end()));
  // Both a refused write and a missing printer must be reported as a failure to save.
  printer.readOnly = true;
  EXPECT_FALSE(SavePrivateDevMode(r, &printer, u"Label Printer"));
  EXPECT_FALSE(SavePrivateDevMode(r, nullptr, u"Label Printer"));
}

INSTANTIATE_TEST_SUITE_P(Models, LoadTest, ALL_MODELS, ModelName);

}  // namespace
