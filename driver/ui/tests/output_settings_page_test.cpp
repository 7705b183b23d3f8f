// The Output Settings page over the working record of each build: what it shows of default and
// fully set records, that OK stores back exactly what was shown (checked on the record's bytes),
// the refusals of bad entries, single edits and the Default button. Pictures of the page go to
// the screens folder.

#include <functional>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "driver/ui/output_settings_logic.h"
#include "driver/ui/sheet_pages.h"
#include "driver/ui/tests/sheet_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

using F = ExtField;
using sheet_test::DriverPrinter;

// The names go into the test names, where gtest takes only letters, digits and underscores, and
// into the picture files. A new build needs its own case here, or it ends up as "?".
const char* BuildName(ModelId m) {
  switch (m) {
    case ModelId::K9: return "K9";
    case ModelId::A9: return "A9";
    case ModelId::W4: return "W4";
    case ModelId::A7: return "A7";
  }
  return "?";
}

// What the page shows.
struct Shown {
  // The lengths and widths are kept as the text shown, in inches with two decimals, so that a test
  // compares what the user reads and not the tenths of a millimetre behind it.
  std::u16string length, sheetLength, width, sheetWidth, copies, method, tapeType, comment, afterPrint;
  bool landscape = false, autoCut = false, methodEnabled = false, copiesEnabled = false;
  // The density is the slider's position, ten times the stored value: 5 in the record shows as 50.
  int density = 0, tapeRows = 0;
};

// Reads the live controls, so it has to be called while the sheet is running, that is from the
// function given to Run.
Shown ReadShown(OutputSettingsPage& page) {
  const ModelId model = page.context().model->id;
  Shown s;
  // The length has a different edit control depending on the build, so its id is asked for; the
  // other ids here are shared.
  s.length = page.GetDlgItemText(LengthEditId(model));
  s.sheetLength = page.GetDlgItemText(IDC_SHEET_LENGTH);
  s.width = page.GetDlgItemText(IDC_WIDTH);
  s.sheetWidth = page.GetDlgItemText(IDC_SHEET_WIDTH);
  s.copies = page.GetDlgItemText(IDC_COPIES);
  auto* method = page.Item<plat::ComboBox>(IDC_METHOD);
  s.method = method->GetLBText(method->GetCurSel());
  s.methodEnabled = method->IsWindowEnabled();
  auto* type = page.Item<plat::ComboBox>(IDC_TAPE_TYPE);
  // A stored type beyond the list can leave nothing selected, and then the row is -1 and has no
  // text to fetch.
  s.tapeType = type->GetCurSel() < 0 ? u"" : type->GetLBText(type->GetCurSel());
  s.tapeRows = type->GetCount();
  s.comment = page.GetDlgItemText(IDC_METHOD_COMMENT);
  s.afterPrint = page.GetDlgItemText(IDC_AFTER_PRINT_COMMENT);
  s.landscape = page.IsDlgButtonChecked(IDC_LANDSCAPE) == 1;
  s.autoCut = page.IsDlgButtonChecked(IDC_AUTOCUT_ON) == 1;
  s.copiesEnabled = page.GetDlgItem(IDC_COPIES)->IsWindowEnabled();
  s.density = page.Item<plat::Slider>(IDC_DENSITY)->GetPos();
  return s;
}

// Runs the tests once for each build. Run is the way in: it opens a real sheet over a copy of a
// record, and the tests then compare the context it gives back with the record they started from.
class OutputSettingsPageTest : public ::testing::TestWithParam<ModelId> {
 protected:
  // The resources are chosen per build and have to be in place before a page is made from them.
  void SetUp() override { sheet_test::UseDriverResources(GetParam()); }
  const ModelTable& Model() const { return GetModelTable(GetParam()); }

  DevmodeRecord Record() { return sheet_test::DefaultRecord(Model(), &printer_); }

  // Opens the sheet over `devmode`, lets `drive` work on the page, presses OK (when `ok`) and
  // gives the context with the stored record; `closed` tells whether the sheet let go.
  std::unique_ptr<SheetContext> Run(const DevmodeRecord& devmode, const std::function<void(OutputSettingsPage&)>& drive,
                                    bool ok = true, bool* closed = nullptr) {
    // The context gets its own copy of the bytes, so the caller's record stays as it was and can
    // serve as the "before" of a comparison.
    std::vector<std::uint8_t> in(devmode.devmode().begin(), devmode.devmode().end());
    auto context = sheet_test::DocumentContext(Model(), &printer_, in);
    EXPECT_NE(context, nullptr);
    if (!context) return nullptr;
    // The context owns the page and the sheet is only given a pointer. The context is declared
    // before the sheet, so the page is still there when the sheet is destroyed.
    auto* page = dynamic_cast<OutputSettingsPage*>(context->pages.at(0).page.get());
    plat::PropertySheet sheet(u"Output Settings");
    sheet.AddPage(page);
    bool stillRunning = false;
    // A box nobody expected fails the test instead of waiting for a user.
    sheet_test::MessageBoxRecorder unexpected;
    // DoModal does not return until the sheet is done, so the work on the page has to happen in
    // this hook, which is called with the running sheet.
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      drive(*page);
      if (ok) s.PressButton(plat::PSBTN_OK);
      // Asked inside the hook, because once DoModal has returned the sheet is over whether or not
      // OK was accepted.
      stillRunning = s.IsRunning();
    });
    sheet.DoModal();
    // Boxes that a test expects have to be caught by a recorder of its own inside `drive`; what is
    // left here counts as a failure.
    for (const auto& box : unexpected.boxes) ADD_FAILURE() << "message: " << plat::ToUtf8(box.text);
    if (closed) *closed = !stillRunning;
    // In the context given back, `working` is the record as the page stored it and `loaded` the
    // one it was opened with.
    return context;
  }

  // Records and contexts are made with a pointer to this printer. As a member it outlives those
  // that the test bodies hold.
  DriverPrinter printer_{u"Label Printer"};
};

// The byte ranges of the fields the page writes back.
std::set<std::size_t> WrittenBytes(const DevmodeRecord& r) {
  // Positions count from the start of the whole devmode, the same way
  // ExpectOnlyWrittenFieldsChanged walks it.
  std::set<std::size_t> bytes;
  for (F f : {F::extAppLength, F::extOutLength, F::extSheetMargin, F::extSheetLength, F::extAppWidth, F::extOutWidth,
              F::extSheetWidth, F::extCutMarginLeft, F::extCutMarginFront, F::extCutMarginRight, F::extCutMarginRear,
              F::extCopies, F::extOrientation, F::extOutputMode, F::extCutPrintableArea, F::extLaminateRibbon,
              F::extLaminateFilm, F::extTapeType, F::extIcmProfile, F::extPrintDensity, F::extAutoCut,
              F::extAssignProfile, F::extSpotMode}) {
    // Not every build has every field, and a field that is not there has no offset to ask for.
    if (!r.Has(f)) continue;
    // The two 32-bit types take four bytes and every other type is counted as two. A field of
    // another size added to the list above would need its own case here.
    const std::size_t width = ExtFieldInfo(f).type == ExtType::I32 || ExtFieldInfo(f).type == ExtType::U32 ? 4 : 2;
    // ExtDMode is built over bytes it may change, hence the cast; only an offset is asked of it,
    // and the record is not written.
    for (std::size_t i = 0; i < width; ++i) bytes.insert(ExtDMode(const_cast<DevmodeRecord&>(r).devmode(), r.model()).Offset(f) + i);
  }
  return bytes;
}

// Every byte of the private part that changed belongs to a field the page writes.
void ExpectOnlyWrittenFieldsChanged(const DevmodeRecord& before, const DevmodeRecord& after) {
  const auto written = WrittenBytes(before);
  // Both records have to be of the same build: the loop runs to the end of the first and reads the
  // second at the same positions.
  const auto a = before.devmode(), b = after.devmode();
  // Starts after the public part, which is left out of this comparison.
  for (std::size_t i = plat::kDevModePublicSize; i < a.size(); ++i)
    if (a[i] != b[i]) {
      EXPECT_TRUE(written.count(i)) << "byte " << i << " changed: " << int(a[i]) << " -> " << int(b[i]);
    }
}

struct Expected {
  F field;
  std::int64_t value;
};
// Skips fields the build does not have, so that one list serves all four builds. A field missing
// by mistake is therefore not noticed here.
void ExpectFields(const DevmodeRecord& r, std::initializer_list<Expected> fields) {
  for (const Expected& e : fields)
    if (r.Has(e.field)) {
      EXPECT_EQ(r.Get(e.field), e.value) << "field " << int(e.field);
    }
}

// The default record holds 4100 by 1100 tenths of a millimetre, or 4100 by 2100 on the W4. Less
// the 10 mm margin that is 400 mm, shown as 15.75 inch, by 100 mm (3.94) or 200 mm (7.87). The
// sheet itself shows as 16.14 by 4.33 or 8.27.
TEST_P(OutputSettingsPageTest, DefaultRecordShowsAndStoresBack) {
  const ModelId model = GetParam();
  const DevmodeRecord before = Record();
  Shown shown;
  auto context = Run(before, [&](OutputSettingsPage& page) {
    shown = ReadShown(page);
    const auto* sheet = page.GetParentSheet();
    // The picture is taken while the sheet is open, before Run presses OK.
    sheet->SaveImage(sheet_test::ScreenFolder() / (std::string("output_settings_") + BuildName(model) + ".png"));
  });
  ASSERT_NE(context, nullptr);
  const bool w4 = model == ModelId::W4;
  EXPECT_EQ(shown.length, u"15.75");
  EXPECT_EQ(shown.sheetLength, u"16.14");
  EXPECT_EQ(shown.width, w4 ? u"7.87" : u"3.94");
  EXPECT_EQ(shown.sheetWidth, w4 ? u"8.27" : u"4.33");
  EXPECT_TRUE(shown.landscape);
  EXPECT_EQ(shown.copies, u"1");
  EXPECT_EQ(shown.method, u"Printing");
  EXPECT_TRUE(shown.methodEnabled);
  EXPECT_EQ(shown.tapeType, model == ModelId::A7 ? u"White for Label" : u"Glossy(GN Vinyl)");
  EXPECT_EQ(shown.density, 50);
  EXPECT_TRUE(shown.autoCut);
  EXPECT_EQ(shown.comment, u"Only printing is executed.");
  if (model == ModelId::K9 || model == ModelId::A9) {
    EXPECT_EQ(shown.afterPrint, u"Performs a full auto cut of the tape roll, after feeding tape.");
  }

  const DevmodeRecord& after = context->working;
  // Stands in with 0 for a field the build does not have. That value is never compared, because
  // ExpectFields skips the same fields.
  auto was = [&](F f) { return before.Has(f) ? before.Get(f) : 0; };
  // The list that follows checks values; this check catches a write that strays into any other
  // byte of the private part.
  ExpectOnlyWrittenFieldsChanged(before, after);
  // 15.75 inch is 400.1 mm: an untouched length goes back as it was, not as two decimals show it.
  ExpectFields(after, {{F::extOutLength, 4000}, {F::extAppLength, 4000}, {F::extSheetMargin, 100},
                       {F::extSheetLength, 4100}, {F::extOutWidth, w4 ? 2000 : 1000}, {F::extAppWidth, w4 ? 2000 : 1000},
                       {F::extSheetWidth, w4 ? 2100 : 1100}, {F::extCopies, 1}, {F::extOrientation, 2},
                       {F::extOutputMode, 1}, {F::extTapeType, before.Get(F::extTapeType)}, {F::extPrintDensity, 5},
                       {F::extAutoCut, 1}, {F::extCutMarginFront, 50},
                       {F::extIcmProfile, (model == ModelId::K9 || model == ModelId::W4) ? 1 : was(F::extIcmProfile)},
                       {F::extSpotMode, was(F::extSpotMode)}, {F::extAssignProfile, was(F::extAssignProfile)}});
  // The copies are also kept in the public part of the record, which has to agree with the private
  // field.
  EXPECT_EQ(after.publicPart().dmCopies, 1);
}

// Moves the settings away from their defaults and to the far ends: the longest length, the most
// copies, the last tape type and density 9. A value that is quietly replaced by its default then
// shows.
TEST_P(OutputSettingsPageTest, RecordWithEveryOptionSetShowsAndStoresBack) {
  const ModelId model = GetParam();
  const bool k9Family = model == ModelId::K9 || model == ModelId::A9;
  DevmodeRecord before = Record();
  before.Set(F::extOrientation, 1);
  before.Set(F::extCopies, 300);
  before.Set(F::extCutPrintableArea, 1);
  before.Set(F::extLaminateRibbon, 1);
  before.Set(F::extPrintDensity, 9);
  before.Set(F::extAutoCut, 0);
  // The longest output of 2000 mm plus the 10 mm margin. The page shows them as 78.74 and, for the
  // 2010 mm sheet, 79.13 inch.
  before.Set(F::extSheetLength, 20000 + 100);
  if (k9Family) before.Set(F::extAllSheets, 1);
  // The second argument asks for the full list, in step with extAllSheets above. If the two
  // disagreed, the last row here would not be the last row of the page.
  const auto list = TapeTypeList(model, k9Family);
  // The record stores the type as its row in the list, counted from 0.
  before.Set(F::extTapeType, std::int64_t(list.size()) - 1);
  if (before.Has(F::extSpotMode)) before.Set(F::extSpotMode, 1);
  // The W4 gets 0 because its default is 1; clearing the choice is what differs there.
  if (before.Has(F::extAssignProfile)) before.Set(F::extAssignProfile, model == ModelId::W4 ? 0 : 1);
  // Called after the last Set, so that the public part is built from the changed fields.
  BuildPublicDevmode(before, &printer_, u"Label Printer");
  Shown shown;
  auto context = Run(before, [&](OutputSettingsPage& page) { shown = ReadShown(page); });
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(shown.length, u"78.74");
  EXPECT_EQ(shown.sheetLength, u"79.13");
  EXPECT_FALSE(shown.landscape);
  EXPECT_EQ(shown.copies, u"300");
  EXPECT_EQ(shown.density, 90);
  EXPECT_FALSE(shown.autoCut);
  EXPECT_EQ(shown.tapeRows, int(list.size()));
  EXPECT_EQ(shown.tapeType, list.back().name);
  // This is the text for printing with both the cut area and the ribbon set; either option alone
  // has a text of its own.
  EXPECT_EQ(shown.comment, u"Printed area is covered with a laminating ink ribbon after printing.  And then cutting is "
                           u"executed except margin area to make labels.");
  if (k9Family) {
    EXPECT_EQ(shown.afterPrint, u"Feeds the tape without auto cut so that the print job is shown. When continuing to "
                                u"print, the next print job starts right after the previous print job position on the "
                                u"tape roll.");
  }
  const DevmodeRecord& after = context->working;
  ExpectOnlyWrittenFieldsChanged(before, after);
  ExpectFields(after, {{F::extOutLength, 20000}, {F::extSheetLength, 20100}, {F::extSheetMargin, 100},
                       {F::extOrientation, 1}, {F::extCopies, 300}, {F::extCutPrintableArea, 1},
                       {F::extLaminateRibbon, 1}, {F::extLaminateFilm, 0}, {F::extPrintDensity, 9}, {F::extAutoCut, 0},
                       {F::extTapeType, std::int64_t(list.size()) - 1}});
  if (model == ModelId::K9 || model == ModelId::W4) {
    EXPECT_EQ(after.Get(F::extSpotMode), 1);
  }
  if (model == ModelId::W4) {
    EXPECT_EQ(after.Get(F::extAssignProfile), 0);
  }
  if (model == ModelId::K9 || model == ModelId::W4) {
    // The last type of the list stores profile 0, where the default type stored 1. A9 and A7 are
    // left out, as they keep the value they had.
    EXPECT_EQ(after.Get(F::extIcmProfile), 0);
  }
}

TEST_P(OutputSettingsPageTest, ApplicationJobShowsItsKindAndKeepsTheMethod) {
  DevmodeRecord before = Record();
  before.Set(F::extAppMarker, 2001);
  // Bit 8 makes the job a Cut-frame and bit 1 locks the copies.
  before.Set(F::extAppFlags, 8 | 1);
  before.Set(F::extAppOutputMode, 2);
  before.Set(F::extAppLength, 4000);
  before.Set(F::extAppWidth, 1000);
  // Loaded with 5, so that the lock has something to bring down to 1 both on the page and in the
  // stored record.
  before.Set(F::extCopies, 5);
  BuildPublicDevmode(before, &printer_, u"Label Printer");
  Shown shown;
  auto context = Run(before, [&](OutputSettingsPage& page) { shown = ReadShown(page); });
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(shown.method, u"Cut-frame");
  EXPECT_FALSE(shown.methodEnabled);
  // Bit 1 locks the copies at 1 in every build.
  EXPECT_EQ(shown.copies, u"1");
  EXPECT_FALSE(shown.copiesEnabled);
  // Cut-frame is the kind of the job, 8 in the flags, and is not stored as the output mode. What
  // is stored is the 2 that the application gave as its own mode.
  EXPECT_EQ(context->working.Get(F::extOutputMode), 2);
  EXPECT_EQ(context->working.Get(F::extCopies), 1);
}

// These cases look only at what the page makes of a record when it opens. Each one lists the
// fields to change in a default record and a check to run on the open page.
TEST_P(OutputSettingsPageTest, LoadingEdgeCases) {
  const ModelId model = GetParam();
  const bool k9Family = model == ModelId::K9 || model == ModelId::A9;
  struct Case {
    const char* name;
    std::vector<Expected> set;  // fields of the record loaded
    std::function<void(OutputSettingsPage&)> check;
  };
  // Asks the control itself, so a check covers whatever greyed it on loading.
  auto enabled = [](OutputSettingsPage& p, unsigned id) { return p.GetDlgItem(id)->IsWindowEnabled(); };
  // Builds an application job around the given flags. It carries 4 copies so that a lock at 1 can
  // be told from copies left alone.
  auto app = [](std::int64_t flags, std::int64_t outputToFile = 0) {
    return std::vector<Expected>{{F::extAppMarker, 2001}, {F::extAppFlags, flags}, {F::extAppOutputMode, 1},
                                 {F::extAppLength, 4000}, {F::extAppWidth, 1000}, {F::extCopies, 4},
                                 {F::extAppOutputToFile, outputToFile}};
  };
  std::vector<Case> cases = {
      // 10.0 mm of outputting length shows as exactly 0.40 inch.
      {"smallest length", {{F::extSheetLength, 200}}, [](auto& p) {
         // The output is 200 - 100 = 100, or 10.0 mm, which is 0.394 inch and would round to 0.39.
         // The page refuses 0.39 as too short, so showing that would make it reject its own
         // unchanged value.
         EXPECT_EQ(p.GetDlgItemText(LengthEditId(p.context().model->id)), u"0.40");
       }},
      // Copies locked by the application's flags: bit 1 always; bit 2 with output to a file
      // (K9/A9) or always (W4, A7); 0x10 on the W4 only.
      {"copies bit 1", app(0x21), [&](auto& p) { EXPECT_FALSE(enabled(p, IDC_COPIES)); }},
      {"copies bit 2", app(0x22), [&](auto& p) { EXPECT_EQ(enabled(p, IDC_COPIES), k9Family); }},
      {"copies bit 2 to file", app(0x22, 1), [&](auto& p) { EXPECT_FALSE(enabled(p, IDC_COPIES)); }},
      {"copies 0x10", app(0x30), [&](auto& p) {
         // Only the W4 locks the copies for 0x10 and shows 1; the other builds leave the box
         // usable with the 4 from the record.
         EXPECT_EQ(enabled(p, IDC_COPIES), model != ModelId::W4);
         EXPECT_EQ(p.GetDlgItemText(IDC_COPIES), model == ModelId::W4 ? u"1" : u"4");
       }},
      // The application's Label job: one fixed method; the spot/process choice is hidden.
      {"label job", app(0x4), [&](auto& p) {
         // The page's type depends on the lambda's `auto` parameter, so `template` is needed for
         // the `<` after Item to be read as the start of a type list.
         auto* method = p.template Item<plat::ComboBox>(IDC_METHOD);
         EXPECT_EQ(method->GetCount(), 1);
         EXPECT_EQ(method->GetLBText(0), u"Label");
         if (model == ModelId::K9) {
           EXPECT_FALSE(p.GetDlgItem(IDC_PROCESS)->IsWindowVisible());
         }
       }},
      // Own settings offer printing and cutting.
      {"own settings", {}, [](auto& p) {
         auto* method = p.template Item<plat::ComboBox>(IDC_METHOD);
         // An ASSERT, because the next line reads the second row and must not run when there is
         // none.
         ASSERT_EQ(method->GetCount(), 2);
         EXPECT_EQ(method->GetLBText(1), u"Cutting");
       }},
      // The laminating film: K9/A9 lock the whole after-printing group, W4/A7 force Off.
      {"film", {{F::extLaminateFilm, 1}}, [&](auto& p) {
         EXPECT_FALSE(enabled(p, IDC_AUTOCUT_ON));
         // On K9 and A9 both choices are greyed. On W4 and A7 only On is, since Off has to remain
         // as the forced choice.
         EXPECT_EQ(enabled(p, IDC_AUTOCUT_OFF), !k9Family);
         if (!k9Family) {
           EXPECT_EQ(p.IsDlgButtonChecked(IDC_AUTOCUT_OFF), 1);
         }
         EXPECT_FALSE(p.GetDlgItem(IDC_LAMINATE_FILM)->IsWindowVisible());
         // The record has the film set, yet the hidden box comes up unchecked.
         EXPECT_EQ(p.IsDlgButtonChecked(IDC_LAMINATE_FILM), 0);
       }},
  };
  // A type beyond the list: K9/A9 fall back to their glossy row unless every type is listed.
  if (k9Family) {
    // Row 12 is past the end of the short list, so the page picks the glossy row, which is 5 on
    // the K9 and 4 on the A9.
    cases.push_back({"type beyond list", {{F::extTapeType, 12}}, [&](auto& p) {
                       EXPECT_EQ(p.template Item<plat::ComboBox>(IDC_TAPE_TYPE)->GetCurSel(), model == ModelId::K9 ? 5 : 4);
                     }});
    // With every type listed the same 12 is a real row and is kept.
    cases.push_back({"all types", {{F::extTapeType, 12}, {F::extAllSheets, 1}}, [](auto& p) {
                       auto* type = p.template Item<plat::ComboBox>(IDC_TAPE_TYPE);
                       EXPECT_EQ(type->GetLBText(type->GetCurSel()), u"Heat Setting N1");
                     }});
  } else {
    // W4 and A7 have no row to fall back to and leave the list with nothing selected.
    cases.push_back({"type beyond list", {{F::extTapeType, 7}}, [](auto& p) {
                       EXPECT_EQ(p.template Item<plat::ComboBox>(IDC_TAPE_TYPE)->GetCurSel(), -1);
                     }});
  }
  for (const Case& c : cases) {
    // The checks run inside lambdas shared by all rows, so the name is what tells which case
    // failed.
    SCOPED_TRACE(c.name);
    DevmodeRecord record = Record();
    for (const Expected& e : c.set) record.Set(e.field, e.value);
    BuildPublicDevmode(record, &printer_, u"Label Printer");
    // OK is not pressed, since only the loading is tested and some of these records are not meant
    // to be stored.
    Run(record, c.check, false);
  }
}

// Each limit is tried from both sides, just inside and just outside. A refusal has to keep the
// sheet open, show one box and store nothing; an accepted entry has to close the sheet without a
// box.
TEST_P(OutputSettingsPageTest, RefusesEntriesOutOfRangeAndKeepsThePage) {
  const ModelId model = GetParam();
  const bool w4 = model == ModelId::W4;
  const unsigned lengthId = LengthEditId(model);
  struct Case {
    unsigned id;
    std::u16string text;
    std::u16string message;  // empty: accepted
  };
  // The limits in inches stand for whole millimetres: 0.40 for 10 mm, 1.18 for 30 mm and 78.74 for
  // 2000 mm. The W4 has the longer minimum.
  const std::u16string lengthRange = w4 ? u"(1.18-78.74inch)" : u"(0.40-78.74inch)";
  // The W4 accepts one hundredth more than its message names: 7.88 passes and 7.89 is refused. The
  // other builds stop at the 3.94 they name.
  const std::u16string widthRange = w4 ? u"(0.40-7.87inch)" : u"(0.40-3.94inch)";
  const std::vector<Case> cases = {
      {lengthId, w4 ? u"1.17" : u"0.39", lengthRange},
      {lengthId, w4 ? u"1.18" : u"0.40", u""},
      {lengthId, u"78.74", u""},
      {lengthId, u"78.75", lengthRange},
      {lengthId, u"", u"Enter a correct value."},
      {IDC_WIDTH, w4 ? u"7.88" : u"3.94", u""},
      {IDC_WIDTH, w4 ? u"7.89" : u"3.95", widthRange},
      {IDC_WIDTH, u"0.39", widthRange},
      {IDC_COPIES, u"", u"Enter a correct value."},
      {IDC_COPIES, u"301", u"(1-300)"},
      {IDC_COPIES, u"0", u"(1-300)"},
      {IDC_COPIES, u"300", u""},
  };
  for (const Case& c : cases) {
    // Declared outside Run so that the boxes can still be read after the sheet is gone, and filled
    // only once the page is open.
    std::optional<sheet_test::MessageBoxRecorder> boxes;
    bool closed = false;
    auto context = Run(Record(), [&](OutputSettingsPage& page) {
      // From here on boxes go to this recorder. Left to the one in Run, an expected refusal would
      // fail the test.
      boxes.emplace();
      page.SetDlgItemText(c.id, c.text);
      // OK is pressed here and not by Run, which gets false, so that whether the sheet closed is
      // known right after this one press.
      page.GetParentSheet()->PressButton(plat::PSBTN_OK);
      closed = !page.GetParentSheet()->IsRunning();
    }, false);
    ASSERT_NE(context, nullptr);
    if (c.message.empty()) {
      EXPECT_TRUE(closed) << c.id << " " << plat::ToUtf8(c.text);
      EXPECT_TRUE(boxes->boxes.empty());
      continue;
    }
    EXPECT_FALSE(closed) << c.id << " " << plat::ToUtf8(c.text);
    ASSERT_EQ(boxes->boxes.size(), 1u) << c.id << " " << plat::ToUtf8(c.text);
    // Looks only for the range or the key sentence, so the words around it may differ between
    // fields.
    EXPECT_NE(boxes->boxes[0].text.find(c.message), std::u16string::npos) << plat::ToUtf8(boxes->boxes[0].text);
    EXPECT_EQ(boxes->boxes[0].caption, u"Label Printer");
    // Nothing was stored.
    EXPECT_EQ(context->working.Get(F::extOutLength), context->loaded.Get(F::extOutLength));
  }
}

// One control is changed per sheet, and then both sides are checked: the field has the new value,
// and no byte outside the fields the page writes has changed.
TEST_P(OutputSettingsPageTest, SingleEditsStoreTheirField) {
  const ModelId model = GetParam();
  struct Case {
    const char* name;
    std::function<void(OutputSettingsPage&)> edit;
    std::vector<Expected> fields;
  };
  // Cutting keeps the output length of 4000 and raises the margin from 100 to 150, so the sheet
  // grows to 4150. An edited width is stored in whole millimetres: 3.93 inch is 99.8 mm and
  // becomes 1000, 0.44 inch is 11.2 mm and becomes 110. The density of 70 on the slider is stored
  // as 7.
  std::vector<Case> cases = {
      {"copies", [](auto& p) { p.TypeText(IDC_COPIES, u"25"); }, {{F::extCopies, 25}}},
      {"portrait", [](auto& p) { p.ClickButton(IDC_PORTRAIT); }, {{F::extOrientation, 1}}},
      {"cutting", [](auto& p) { p.template Item<plat::ComboBox>(IDC_METHOD)->Choose(1); },
       {{F::extOutputMode, 2}, {F::extSheetMargin, 150}, {F::extSheetLength, 4000 + 150}, {F::extCutMarginFront, 100}}},
      {"first type", [](auto& p) { p.template Item<plat::ComboBox>(IDC_TAPE_TYPE)->Choose(0); },
       {{F::extTapeType, 0}, {F::extIcmProfile, 0}}},
      {"density", [](auto& p) { p.template Item<plat::Slider>(IDC_DENSITY)->Move(70); }, {{F::extPrintDensity, 7}}},
      {"peel-off", [](auto& p) { p.ClickButton(IDC_AUTOCUT_OFF); }, {{F::extAutoCut, 0}}},
      {"width 3.93", [](auto& p) { p.SetDlgItemText(IDC_WIDTH, u"3.93"); }, {{F::extOutWidth, 1000}, {F::extSheetWidth, 1100}}},
      {"width 0.44", [](auto& p) { p.SetDlgItemText(IDC_WIDTH, u"0.44"); }, {{F::extOutWidth, 110}, {F::extAppWidth, 110}}},
      // The QLP-W4 page has no ribbon box to click.
      {"ribbon",
       [](auto& p) {
         // Clicking the ribbon may bring up a warning. This recorder takes it, because the one in
         // Run would count it as a failure.
         sheet_test::MessageBoxRecorder warning;  // the lamination warning is covered on its own
         p.ClickButton(IDC_LAMINATE_RIBBON);
       },
       {{F::extLaminateRibbon, model == ModelId::W4 ? 0 : 1}}},
  };
  // The spot choice has a different control id on the K9 and on the W4, so each build adds its own
  // row.
  if (model == ModelId::K9) cases.push_back({"spot", [](auto& p) { p.ClickButton(IDC_SPOT); }, {{F::extSpotMode, 1}}});
  if (model == ModelId::W4) {
    cases.push_back({"spot", [](auto& p) { p.ClickButton(IDC_SPOT_W4); }, {{F::extSpotMode, 1}}});
    cases.push_back({"no profile", [](auto& p) { p.ClickButton(IDC_ASSIGN_PROFILE); }, {{F::extAssignProfile, 0}}});
  }
  for (const Case& c : cases) {
    // A fresh default record for every row, so that an edit does not carry over to the next one.
    const DevmodeRecord before = Record();
    auto context = Run(before, c.edit);
    ASSERT_NE(context, nullptr) << c.name;
    ExpectOnlyWrittenFieldsChanged(before, context->working);
    for (const Expected& e : c.fields)
      if (context->working.Has(e.field) && !(e.field == F::extIcmProfile && (model == ModelId::A9 || model == ModelId::A7))) {
        EXPECT_EQ(context->working.Get(e.field), e.value) << c.name << " field " << int(e.field);
      }
  }
}

// Every value checked below starts away from its default, so none of the checks can pass unless
// the button really reset it.
TEST_P(OutputSettingsPageTest, DefaultButtonResetsTheControls) {
  const ModelId model = GetParam();
  DevmodeRecord before = Record();
  before.Set(F::extOrientation, 1);
  before.Set(F::extCopies, 12);
  before.Set(F::extPrintDensity, 2);
  before.Set(F::extTapeType, 0);
  before.Set(F::extAutoCut, 0);
  before.Set(F::extSheetLength, 1000);
  BuildPublicDevmode(before, &printer_, u"Label Printer");
  Shown shown;
  auto context = Run(before, [&](OutputSettingsPage& page) {
    // The button changes the controls; the values reach the record only with the OK that Run
    // presses afterwards.
    page.ClickButton(IDC_DEFAULT);
    shown = ReadShown(page);
  });
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(shown.length, u"15.75");
  EXPECT_EQ(shown.sheetLength, u"16.14");
  EXPECT_TRUE(shown.landscape);
  EXPECT_EQ(shown.copies, u"1");
  EXPECT_EQ(shown.density, 50);
  EXPECT_TRUE(shown.autoCut);
  EXPECT_EQ(shown.tapeType, model == ModelId::A7 ? u"White for Label" : u"Glossy(GN Vinyl)");
  // The default type is a row number and differs by build: 5 on the K9, 1 on the W4 and 4 on the
  // A9 and A7, although K9, A9 and W4 show the same name.
  ExpectFields(context->working, {{F::extOrientation, 2}, {F::extCopies, 1}, {F::extPrintDensity, 5}, {F::extAutoCut, 1},
                                  {F::extSheetLength, 4100}, {F::extTapeType, GetModelTable(model).id == ModelId::K9 ? 5
                                                                              : model == ModelId::W4 ? 1 : 4}});
}

// OK pressed at once, where a user presses it, keeps every value the page showed: the sheet
// opened again over what it stored shows what it showed before (16.14 in, never 16.15).
TEST_P(OutputSettingsPageTest, APlainOkKeepsEveryValueItShowed) {
  DevmodeRecord before = Record();
  // With 1100 this gives 1097, so the output width is 997 and shows as 3.93 inch. Typed in, 3.93
  // would be stored as 1000, so an untouched width has to go back from the record and not from its
  // text.
  before.Set(F::extSheetWidth, before.Get(F::extSheetWidth) - 3);  // a width of no whole millimetre
  BuildPublicDevmode(before, &printer_, u"Label Printer");
  Shown first, second;
  auto pressOk = [](OutputSettingsPage& page) {
    QWidget* top = page.GetParentSheet()->widget()->window();
    // The press goes to a real window, so it has to be on the screen first. The ASSERT leaves only
    // this lambda, not the whole test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    for (QPushButton* b : top->findChildren<QPushButton*>())
      if (b->text().remove('&') == "OK" && b->isVisible()) {
        plat::test::PressAt(b);
        // Leaves at once, as the press may have closed the sheet whose buttons the loop is
        // walking.
        return;
      }
    ADD_FAILURE() << "no OK button";
  };
  auto context = Run(before, [&](OutputSettingsPage& page) {
    first = ReadShown(page);
    // The test presses OK itself, so Run is told not to press it again.
    pressOk(page);
  }, false);
  ASSERT_NE(context, nullptr);
  // The stored record becomes the input of a second sheet below.
  const DevmodeRecord after = context->working;
  for (F f : {F::extSheetLength, F::extSheetWidth, F::extSheetMargin, F::extCopies, F::extOrientation, F::extTapeType,
              F::extPrintDensity, F::extAutoCut, F::extOutputMode})
    if (before.Has(f)) {
      EXPECT_EQ(after.Get(f), before.Get(f)) << "field " << int(f);
    }
  EXPECT_EQ(after.Get(F::extOutLength), 4000);
  // The width margin is 100, or 10.0 mm, so the odd 0.3 mm has to come through in the output width
  // as well.
  EXPECT_EQ(after.Get(F::extOutWidth), before.Get(F::extSheetWidth) - 100);
  // The second sheet is only read and not confirmed. It shows whether storing and loading again
  // moved any value by a hundredth of an inch.
  ASSERT_NE(Run(after, [&](OutputSettingsPage& page) { second = ReadShown(page); }, false), nullptr);
  EXPECT_EQ(first.sheetLength, u"16.14");
  EXPECT_EQ(second.sheetLength, first.sheetLength);
  EXPECT_EQ(second.length, first.length);
  EXPECT_EQ(second.sheetWidth, first.sheetWidth);
}

// The build name becomes the end of each test's name, so a failure tells at once which build it
// was.
INSTANTIATE_TEST_SUITE_P(Builds, OutputSettingsPageTest,
                         ::testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7),
                         [](const auto& info) { return std::string(BuildName(info.param)); });

}  // namespace
