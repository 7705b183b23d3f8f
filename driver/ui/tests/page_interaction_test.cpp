// The sheet's pages while the user works on them: the density trackbar, the copies arrows, the
// length edit, the lamination warning, the dialogs behind the Output Settings buttons (checked on
// the record's bytes at each build's offsets after OK, untouched after Cancel) and the Version
// page with its service display under a held key chord.

#include <algorithm>
#include <functional>
#include <map>

#include <QApplication>
#include <QWidget>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/output_settings_logic.h"
#include "driver/ui/system_helpers.h"
#include "driver/ui/service_dialogs.h"
#include "driver/ui/sheet_pages.h"
#include "driver/ui/status_monitor_binding.h"
#include "driver/ui/tests/sheet_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

using F = ExtField;
using sheet_test::DriverPrinter;

// Keys held down for the lifetime of the object, as the window system would report them.
class HeldKeys {
 public:
  // Each letter is sent as a key press that carries Shift as a modifier, and Shift gets a press of
  // its own just when there are no letters. So {D, R} with shift sends two presses, while an empty
  // list with shift sends one.
  HeldKeys(std::initializer_list<Qt::Key> keys, bool shift) : keys_(keys), shift_(shift) {
    (void)plat::GetKeyState(plat::VK_SHIFT);  // makes the application that hears the keys
    for (Qt::Key k : keys_) Send(QEvent::KeyPress, k, shift_ ? Qt::ShiftModifier : Qt::NoModifier);
    if (shift_ && keys_.empty()) Send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  }
  // Sends the matching releases, so a chord held in one case is gone before the next one opens its
  // sheet. A copy of the object would send them as well when it dies, which is why the tests build
  // it in place.
  ~HeldKeys() {
    for (Qt::Key k : keys_) Send(QEvent::KeyRelease, k, Qt::NoModifier);
    if (shift_) Send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  }
  // Held keys go to the application object by default, while PressKey names a control's widget
  // instead. sendEvent delivers before it returns, so the event can live on the stack and the
  // caller can read the effect in its next statement.
  static void Send(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, QObject* to = qApp) {
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(to, &event);
  }

 private:
  // Kept so that the destructor releases exactly the keys the constructor pressed.
  std::vector<Qt::Key> keys_;
  bool shift_;
};

// A key pressed and released on a control, as the user types it.
void PressKey(plat::Control* control, Qt::Key key) {
  // Delivered straight to the control's widget, so the key arrives there whichever control has the
  // focus.
  HeldKeys::Send(QEvent::KeyPress, key, Qt::NoModifier, control->widget());
  HeldKeys::Send(QEvent::KeyRelease, key, Qt::NoModifier, control->widget());
}

// The build's short name, used to tell the pictures of the four builds apart.
const char* BuildName(ModelId m) {
  switch (m) {
    case ModelId::K9: return "K9";
    case ModelId::A9: return "A9";
    case ModelId::W4: return "W4";
    case ModelId::A7: return "A7";
  }
  // Reached just for a value outside the four builds above.
  return "?";
}

// A picture of a dialog or sheet for looking at, in the screens folder.
void Snap(const plat::Window& window, const std::string& name, ModelId m) {
  // The build is part of the file name, so the runs for the four builds don't overwrite each
  // other's picture. A picture that can't be saved fails the test, but the test goes on.
  EXPECT_TRUE(window.SaveImage(sheet_test::ScreenFolder() / (name + "_" + BuildName(m) + ".png"))) << name;
}

// A left-button click at `x` on a control, as the user makes it.
void ClickAt(plat::Control* control, int x) {
  // The click lands at half the control's height; `x` counts in pixels from the widget's left
  // edge. Callers work `x` out from the actual width, so their cases hold for whatever size the
  // template gives the control.
  QWidget* w = control->widget();
  plat::test::PressAt(w, QPoint(x, w->height() / 2));
}

// The 16-bit field at its private offset, read from the record's bytes.
int RawField(const DevmodeRecord& r, std::size_t privateOffset) {
  const auto bytes = r.devmode();
  // `privateOffset` counts from the end of the public part, so a caller that has an offset from
  // the start of the record must take kDevModePublicSize off first.
  const std::size_t at = plat::kDevModePublicSize + privateOffset;
  // Low byte first, then narrowed to 16 bits so that negative values come out signed: the bytes 80
  // FF make 0xFF80, which reads as -128.
  return std::int16_t(bytes[at] | (bytes[at + 1] << 8));
}

// The trackbar that replaced a placeholder takes the Tab key where the placeholder stood: the
// first control the Tab key reaches after it is the first one that follows `group` in the
// template.
void ExpectTabbedAfterGroup(const plat::Dialog& d, unsigned group, unsigned trackbar) {
  // Two orders are compared: the ids in the order the Tab key visits them, and the controls in the
  // order the template lists them. The trackbar is looked up in the first and the group in the
  // second.
  const std::vector<unsigned> order = d.GetTabOrder();
  const auto& controls = d.dialogTemplate()->controls;
  auto it = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return unsigned(c.id) == group; });
  ASSERT_NE(it, controls.end());
  // 0 means that no control has been found yet, which also ends the loop at the first hit.
  // Controls that are absent from the tab order, such as plain labels, are passed over.
  unsigned next = 0;
  for (++it; it != controls.end() && next == 0; ++it)
    if (std::find(order.begin(), order.end(), unsigned(it->id)) != order.end()) next = unsigned(it->id);
  const auto at = std::find(order.begin(), order.end(), trackbar);
  // Both checks must be fatal: the last line reads the entry after the trackbar, which exists just
  // when the trackbar was found and is not the final stop.
  ASSERT_NE(at, order.end());
  ASSERT_NE(at + 1, order.end()) << "the trackbar is the last stop";
  EXPECT_EQ(*(at + 1), next);
}

// The base of all the parameterized fixtures here; the parameter is the build. A test makes a
// record, changes fields in it, hands it to Run with a function that works the pages, and then
// looks at the working record of the context it gets back.
class PageInteractionTest : public ::testing::TestWithParam<ModelId> {
 protected:
  // Selects the build's resources before a test body makes any page. A derived fixture that
  // overrides this has to call it.
  void SetUp() override { sheet_test::UseDriverResources(GetParam()); }
  ModelId Build() const { return GetParam(); }
  // K9 and A9 share their control ids, private offsets and most rules in these tests; where they
  // differ, a test asks for the build itself.
  bool K9Family() const { return Build() == ModelId::K9 || Build() == ModelId::A9; }
  // A fresh default record for the build on each call, so changes made for one case don't reach
  // the next.
  DevmodeRecord Record() { return sheet_test::DefaultRecord(GetModelTable(Build()), &printer_); }

  // Opens the document sheet over `devmode` on page `start`, lets `drive` work on it, closes it
  // with OK or Cancel and gives the context (its working record as stored).
  std::unique_ptr<SheetContext> Run(const DevmodeRecord& devmode, const std::function<void(SheetContext&)>& drive,
                                    bool ok = true, int start = 0) {
    // The sheet works on a copy of the bytes. The caller's record stays as it was, and tests use
    // it afterwards for comparison.
    std::vector<std::uint8_t> in(devmode.devmode().begin(), devmode.devmode().end());
    auto context = sheet_test::DocumentContext(GetModelTable(Build()), &printer_, in);
    // Not fatal in itself, because a function that returns a value can't use ASSERT; the null is
    // handed on, and callers that go on to use the context have to count on it.
    EXPECT_NE(context, nullptr);
    if (!context) return nullptr;
    plat::PropertySheet sheet(u"Settings", nullptr, start);
    // The sheet gets bare pointers and the context keeps the pages, so the context has to outlive
    // the sheet. Returning it hands the pages on to the test alive.
    for (auto& p : context->pages) sheet.AddPage(p.page.get());
    // Must be in place before DoModal, which doesn't return until the sheet is closed. The hook
    // runs `drive` and then presses the button itself. An ASSERT that fails inside `drive` leaves
    // just that function, so the sheet is still closed.
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      drive(*context);
      s.PressButton(ok ? plat::PSBTN_OK : plat::PSBTN_CANCEL);
    });
    sheet.DoModal();
    return context;
  }
  // The Output Settings page is the first page of the context. The reference is good for as long
  // as the context lives.
  static OutputSettingsPage& Settings(SheetContext& c) { return *dynamic_cast<OutputSettingsPage*>(c.pages.at(0).page.get()); }

  // One printer for each test object; records and sheet contexts are made against the same one, so
  // it has to live as long as they are in use.
  DriverPrinter printer_{u"Label Printer"};
};

TEST_P(PageInteractionTest, DensityTrackbarRoundsDragsAndTakesItsKeys) {
  struct Case {
    const char* name;
    std::function<void(plat::Slider*)> act;
    // The position expected after the action, on the trackbar's scale of 10 to 90; the record
    // stores a tenth of it. Each case starts from the default 50, so Up ends at 60 and Down at 40.
    // A drag settles on the nearest ten, with the half going down: 55 gives 50 and 56 gives 60.
    int position;
  } cases[] = {
      {"drag to 55", [](plat::Slider* s) { s->Move(55); }, 50},
      {"drag to 56", [](plat::Slider* s) { s->Move(56); }, 60},
      {"drag to 14", [](plat::Slider* s) { s->Move(14); }, 10},
      {"drag to 89", [](plat::Slider* s) { s->Move(89); }, 90},
      // Home gives the highest density and End the lowest.
      {"Home", [](plat::Slider* s) { PressKey(s, Qt::Key_Home); }, 90},
      {"End", [](plat::Slider* s) { PressKey(s, Qt::Key_End); }, 10},
      {"Up", [](plat::Slider* s) { PressKey(s, Qt::Key_Up); }, 60},
      {"Down", [](plat::Slider* s) { PressKey(s, Qt::Key_Down); }, 40},
      {"Right", [](plat::Slider* s) { PressKey(s, Qt::Key_Right); }, 60},
      {"Left", [](plat::Slider* s) { PressKey(s, Qt::Key_Left); }, 40},
      // Page steps are refused.
      {"Page Up", [](plat::Slider* s) { PressKey(s, Qt::Key_PageUp); }, 50},
      {"Page Down", [](plat::Slider* s) { PressKey(s, Qt::Key_PageDown); }, 50},
  };
  for (const Case& c : cases) {
    // 0 is not a position of this trackbar, so a case whose function never ran can't pass.
    int shown = 0;
    auto context = Run(Record(), [&](SheetContext& sc) {
      auto* slider = Settings(sc).Item<plat::Slider>(IDC_DENSITY);
      ASSERT_NE(slider, nullptr);
      c.act(slider);
      // Read while the sheet is still open; the stored value is checked after OK, so display and
      // record are tested apart.
      shown = slider->GetPos();
    });
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(shown, c.position) << c.name;
    // For example, a drag to 56 shows 60 and stores 6.
    EXPECT_EQ(context->working.Get(F::extPrintDensity), c.position / 10) << c.name;
  }
}

TEST_P(PageInteractionTest, DensityClickJumpsToTheNinthUnderIt) {
  struct Case {
    int method;     // extOutputMode
    int permille;   // of the trackbar's width
    // In output mode 1 the width is cut into nine parts. 150 permille is 1.35 parts from the left,
    // so the click is in the second part and gives 20; 500 permille is 4.5 parts, so the fifth,
    // and gives 50. In output mode 2 a click at either end leaves the trackbar at 50.
    int position;
  } cases[] = {{1, 5, 10}, {1, 995, 90}, {1, 500, 50}, {1, 150, 20}, {2, 5, 50}, {2, 995, 50}};
  for (const Case& c : cases) {
    DevmodeRecord r = Record();
    r.Set(F::extOutputMode, c.method);
    // Comes after Set, so that it works from the changed field.
    BuildPublicDevmode(r, &printer_, u"Label Printer");
    int shown = 0;
    auto context = Run(r, [&](SheetContext& sc) {
      auto* slider = Settings(sc).Item<plat::Slider>(IDC_DENSITY);
      // Multiplied before it is divided, as integer division of the permille alone would give 0
      // for each case.
      ClickAt(slider, slider->widget()->width() * c.permille / 1000);
      shown = slider->GetPos();
    });
    EXPECT_EQ(shown, c.position) << c.method << " at " << c.permille;
    EXPECT_EQ(context->working.Get(F::extPrintDensity), c.position / 10) << c.method << " at " << c.permille;
  }
}

TEST_P(PageInteractionTest, OrientationPictureTurnsTheSheetWhenLetGo) {
  // Each press from the loaded landscape: the pressed picture of the present orientation while
  // held and nothing else yet; when let go the other orientation's picture, its radio checked and
  // focused, and Apply offered.
  struct Step {
    // The picture expected while the button is down and the one expected after its release. From
    // landscape that is 114 and then 113, from portrait 112 and then 115. The steps build on each
    // other, so their order matters.
    int heldPicture, shownPicture;
    unsigned checked;
  } steps[] = {{114, 113, IDC_PORTRAIT}, {112, 115, IDC_LANDSCAPE}, {114, 113, IDC_PORTRAIT}};
  DevmodeRecord r = Record();
  r.Set(F::extOrientation, 2);
  BuildPublicDevmode(r, &printer_, u"Label Printer");
  auto context = Run(r, [&](SheetContext& sc) {
    OutputSettingsPage& page = Settings(sc);
    QWidget* picture = page.GetDlgItem(IDC_ORIENTATION_PICTURE)->widget();
    EXPECT_TRUE(sheet_test::ShowsPicture(picture, 115));
    for (const Step& step : steps) {
      // Clears the mark that the step before left behind; otherwise the check that holding the
      // button changes nothing would fail from the second step on.
      page.SetModified(false);
      // The orientation before the press is read from the radio buttons, since it differs from
      // step to step.
      const unsigned before = page.IsDlgButtonChecked(IDC_LANDSCAPE) == 1 ? IDC_LANDSCAPE : IDC_PORTRAIT;
      plat::test::HoldAt(picture);
      EXPECT_TRUE(sheet_test::ShowsPicture(picture, step.heldPicture)) << step.heldPicture;
      EXPECT_EQ(page.IsDlgButtonChecked(before), 1) << "nothing turns before the button is let go";
      EXPECT_FALSE(page.IsModified());
      plat::test::ReleaseAt(picture);
      EXPECT_TRUE(sheet_test::ShowsPicture(picture, step.shownPicture)) << step.shownPicture;
      EXPECT_EQ(page.IsDlgButtonChecked(step.checked), 1);
      EXPECT_EQ(page.IsDlgButtonChecked(step.checked == IDC_PORTRAIT ? IDC_LANDSCAPE : IDC_PORTRAIT), 0);
      EXPECT_EQ(plat::Window::GetFocus(), page.GetDlgItem(step.checked));
      EXPECT_TRUE(page.IsModified());
    }
  });
  // Three turns from landscape (2) end at portrait (1), and OK stores that.
  EXPECT_EQ(context->working.Get(F::extOrientation), 1) << "the sheet was left upright";
}

TEST_P(PageInteractionTest, DensityTrackbarTakesTheTabKeyInItsGroup) {
  // Closed with Cancel, as just the order of the controls matters here.
  Run(Record(), [&](SheetContext& sc) { ExpectTabbedAfterGroup(Settings(sc), IDC_DENSITY_GROUP, IDC_DENSITY); }, false);
}

TEST_P(PageInteractionTest, EditsMarkTheSheetChangedOnlyWhileThePageIsActive) {
  // Each flag starts at the opposite of what is expected, so the test fails if the function that
  // sets them never runs.
  bool afterLoading = true, afterCopies = false, afterLength = false, whileLeaving = true;
  Run(
      Record(),
      [&](SheetContext& sc) {
        OutputSettingsPage& page = Settings(sc);
        // Filling the controls on opening must not count as an edit by the user.
        afterLoading = page.IsModified();
        page.TypeText(IDC_COPIES, u"3");
        afterCopies = page.IsModified();
        // Cleared between the edits, so that each one has to set the mark by itself.
        page.SetModified(false);
        page.TypeText(LengthEditId(Build()), u"5.00");
        afterLength = page.IsModified();
        page.SetModified(false);
        // While this flag is set, the same kind of edit that marked the page above must not mark
        // it. It is taken back before the sheet is closed.
        sc.leaving = true;
        page.TypeText(IDC_COPIES, u"4");
        whileLeaving = page.IsModified();
        sc.leaving = false;
      },
      false);
  EXPECT_FALSE(afterLoading);
  EXPECT_TRUE(afterCopies);
  EXPECT_TRUE(afterLength);
  EXPECT_FALSE(whileLeaving);
}

TEST_P(PageInteractionTest, TheTypeListAndTheColourChoicesOfferApply) {
  struct Case {
    const char* name;
    unsigned id;
    bool key;  // a key chooses the next row; else a press on the control
  };
  std::vector<Case> cases = {{"type list", IDC_TAPE_TYPE, true}};
  // K9 has the Process and Spot choices on this page under one pair of ids, and W4 has them under
  // another pair along with the profile box. For A9 and A7 the type list is the sole case.
  if (Build() == ModelId::K9) cases.insert(cases.end(), {{"Process", IDC_PROCESS, false}, {"Spot", IDC_SPOT, false}});
  if (Build() == ModelId::W4)
    cases.insert(cases.end(), {{"Process", IDC_PROCESS_W4, false},
                               {"Spot", IDC_SPOT_W4, false},
                               {"Assign Color Profile", IDC_ASSIGN_PROFILE, false}});
  for (const Case& c : cases) {
    bool before = true, after = false;
    Run(
        Record(),
        [&](SheetContext& sc) {
          OutputSettingsPage& page = Settings(sc);
          // A clean start for each control, confirmed by `before`, so that `after` can come just
          // from this key or click.
          page.SetModified(false);
          before = page.IsModified();
          plat::Control* control = page.GetDlgItem(c.id);
          ASSERT_NE(control, nullptr) << c.name;
          if (c.key) {
            // Every build's default is a row with one above it.
            control->widget()->setFocus();
            PressKey(control, Qt::Key_Up);
          } else {
            // On the box or circle at the control's left end, where a user clicks it.
            plat::test::PressAt(control->widget(), QPoint(6, control->widget()->height() / 2));
          }
          after = page.IsModified();
        },
        false);
    EXPECT_FALSE(before) << c.name;
    EXPECT_TRUE(after) << c.name;
  }
}

TEST(TrackbarRules, ClickSlices) {
  // x, width, slices -> slice
  const int cases[][4] = {{0, 90, 9, 1}, {9, 90, 9, 1}, {10, 90, 9, 2}, {89, 90, 9, 9}, {90, 90, 9, 0},
                          {0, 170, 17, 1}, {169, 170, 17, 17}, {10, 100, 9, 1}, {11, 100, 9, 2}};
  for (const auto& c : cases) EXPECT_EQ(ClickSlice(c[0], c[1], c[2]), c[3]) << c[0] << "/" << c[1];
}

TEST_P(PageInteractionTest, CopiesArrowsStepFromTheirOwnPositionWithinTheRange) {
  struct Case {
    int loaded;
    // With 1 loaded and 50 typed, the up arrow shows 2 and not 51: the arrow keeps a position of
    // its own, which typing doesn't move. The range ends at 1 and 300, where a further step stays
    // put.
    const char16_t* typed;  // typed into the edit before the arrow, or null
    bool up;
    const char16_t* shown;
  } cases[] = {
      {300, nullptr, true, u"300"}, {1, nullptr, false, u"1"}, {1, u"50", true, u"2"}, {12, nullptr, false, u"11"},
  };
  for (const Case& c : cases) {
    DevmodeRecord r = Record();
    r.Set(F::extCopies, c.loaded);
    BuildPublicDevmode(r, &printer_, u"Label Printer");
    std::u16string shown;
    auto context = Run(r, [&](SheetContext& sc) {
      OutputSettingsPage& page = Settings(sc);
      if (c.typed) page.TypeText(IDC_COPIES, c.typed);
      auto* spin = page.Item<plat::SpinButton>(IDC_COPIES_SPIN);
      c.up ? spin->ClickUp() : spin->ClickDown();
      shown = page.GetDlgItemText(IDC_COPIES);
    });
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(shown, c.shown) << c.loaded;
    // The number the edit shows after the arrow is also what OK stores.
    EXPECT_EQ(context->working.Get(F::extCopies), ParseSignedDecimal(c.shown));
  }
}

TEST_P(PageInteractionTest, LengthEditFiltersWhatIsTypedAndTheSheetLengthFollows) {
  struct Case {
    const char16_t* typed;
    const char16_t* kept;  // QLP-K9/QLP-A9 filter; the other builds keep the text
  } cases[] = {
      {u"12.34", u"12.34"}, {u"1a2.3", u"12.3"}, {u"1.2.3", u"1.23"}, {u"78.745", u"78.74"}, {u"x", u""},
  };
  // The id of the length edit depends on the build.
  const unsigned id = LengthEditId(Build());
  for (const Case& c : cases) {
    std::u16string kept, sheet;
    Run(
        Record(),
        [&](SheetContext& sc) {
          OutputSettingsPage& page = Settings(sc);
          page.TypeText(id, c.typed);
          kept = page.GetDlgItemText(id);
          sheet = page.GetDlgItemText(IDC_SHEET_LENGTH);
        },
        false);
    // The filtered text is checked for K9 and A9 alone, but the sheet length has to follow from
    // whatever text was kept in each build.
    if (K9Family()) {
      EXPECT_EQ(kept, c.kept) << plat::ToUtf8(c.typed);
    }
    // The sheet length is the length plus the printing margin of 10 mm, 0.40 inch.
    std::u16string text = kept;
    // Two decimals are kept in a whole number, so 12.34 reads as 1234; with the margin of 40 it
    // makes 1274, shown as 12.74. Starting from the kept text makes the check fit both kinds of
    // build.
    const long expected = ParseFixedPoint(text, 2) + 40;
    EXPECT_EQ(sheet, FormatFixedPoint(std::uint32_t(expected), 2)) << plat::ToUtf8(c.typed);
  }
}

TEST_P(PageInteractionTest, LaminationWarningOnlyWhenTheRibbonBoxIsChecked) {
  if (Build() == ModelId::W4) GTEST_SKIP() << "the QLP-W4 page has no ribbon box";
  // Has to exist before the sheet opens, so that it catches the warnings raised while the page is
  // being worked on.
  sheet_test::MessageBoxRecorder boxes;
  auto context = Run(Record(), [&](SheetContext& sc) {
    OutputSettingsPage& page = Settings(sc);
    page.ClickButton(IDC_LAMINATE_RIBBON);  // checked: warned
    page.ClickButton(IDC_LAMINATE_RIBBON);  // unchecked: not
    page.ClickButton(IDC_LAMINATE_RIBBON);  // checked again: warned again
  });
  // Three clicks give two warnings, for the first and the third. Closing with OK while the box is
  // checked adds no further one.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  for (const auto& box : boxes.boxes) {
    EXPECT_EQ(box.flags, plat::MB_ICONWARNING | plat::MB_SETFOREGROUND);
    const std::u16string tail = K9Family() ? u"printed on tape." : u"printed on sheet.";
    EXPECT_TRUE(box.text.starts_with(u"Total printing length should be set less than 2m (78.74\")."));
    EXPECT_TRUE(box.text.ends_with(tail)) << plat::ToUtf8(box.text);
  }
  // The warning only informs: the box stays checked.
  EXPECT_EQ(context->working.Get(F::extLaminateRibbon), 1);
}

TEST_P(PageInteractionTest, DestinationButtonFollowsTheFileOutputOption) {
  struct Case {
    int fileOut;
    bool applicationJob;
    // An application's job (marker 2001 with flags 0) shows the button but greys it out; without
    // the file output option the button is not shown at all.
    bool shown, enabled;
  } cases[] = {{0, false, false, false}, {1, false, true, true}, {1, true, true, false}};
  for (const Case& c : cases) {
    DevmodeRecord r = Record();
    r.Set(F::extFileOut, c.fileOut);
    if (c.applicationJob) {
      r.Set(F::extAppMarker, 2001);
      r.Set(F::extAppFlags, 0);
    }
    bool shown = false, enabled = false;
    Run(
        r,
        [&](SheetContext& sc) {
          plat::Control* button = Settings(sc).GetDlgItem(IDC_DESTINATION);
          shown = button->IsWindowVisible();
          enabled = button->IsWindowEnabled();
        },
        false);
    EXPECT_EQ(shown, c.shown) << c.fileOut << c.applicationJob;
    // A hidden button's enabled state is of no interest, so it is not compared.
    if (c.shown) {
      EXPECT_EQ(enabled, c.enabled) << c.fileOut << c.applicationJob;
    }
  }
}

// What a dialog run from a page showed, and how the test closed it.
struct DialogRun {
  // Works on the open dialog. It may close the dialog itself, or leave that to OpenFromPage.
  std::function<void(plat::Dialog&)> drive;
  // The button OpenFromPage presses if the dialog is still open after `drive`.
  int close = plat::IDOK;
};

// Adds a way to reach a dialog through its button on the Output Settings page. Two hooks are
// active at once: one drives the sheet, the other the dialog that opens on top of it.
class ServiceDialogTest : public PageInteractionTest {
 protected:
  std::unique_ptr<SheetContext> OpenFromPage(const DevmodeRecord& r, unsigned button, const DialogRun& run,
                                             bool* opened = nullptr) {
    bool ran = false;
    // Installed before the sheet opens, because ClickButton below returns after the dialog has
    // been closed, so the dialog has to be worked from here.
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      ran = true;
      run.drive(d);
      // `drive` may already have closed the dialog, as a passing OK does in the Details test;
      // pressing a button is for the dialogs that still run.
      if (d.IsRunning()) d.ClickButton(unsigned(run.close));
    });
    bool modified = false;
    auto context = Run(r, [&](SheetContext& sc) {
      OutputSettingsPage& page = Settings(sc);
      // Cleared just before the click, so the mark read afterwards comes from the button and its
      // dialog. It is expected after Cancel too.
      page.SetModified(false);
      page.ClickButton(button);
      // Whatever the dialog's answer, the sheet counts as changed.
      modified = page.IsModified();
    });
    EXPECT_TRUE(modified);
    if (opened) *opened = ran;
    return context;
  }
};

// Offsets of the private fields the dialogs store, by build (K9, A9, W4, A7); 0 where the build
// does not edit the field through these dialogs.
struct FieldOffsets {
  F field;
  // Indexed by the numeric value of ModelId, so the columns have to stay in the order of the
  // enumeration: K9, A9, W4, A7.
  std::size_t offset[4];
};
// Each A7 offset is 32 bytes below the one of the other builds, for instance 534 against 566.
// Offsets count from the start of the private part, as RawField takes them.
constexpr FieldOffsets kDialogFields[] = {
    {F::extOutputToFile, {566, 566, 566, 534}},
    {F::extCutterOffset, {0, 0, 610, 578}},
    {F::extCutVolume, {0, 0, 658, 626}},
    {F::extLaminateOffsetIndex, {0, 0, 608, 576}},
    {F::extTestModeOff, {666, 666, 666, 634}},
};
std::size_t OffsetOf(F field, ModelId m) {
  for (const auto& f : kDialogFields)
    if (f.field == field) return f.offset[int(m)];
  // A field that is not in the table gets the same 0 as one the build doesn't edit.
  return 0;
}

TEST_P(ServiceDialogTest, FieldsSitAtEachBuildsOffsets) {
  DevmodeRecord r = Record();
  for (const auto& f : kDialogFields) {
    const std::size_t offset = f.offset[int(Build())];
    // RawField at 0 would read the start of the private part, so fields this build doesn't edit
    // are left out.
    if (!offset) continue;
    r.Set(f.field, 7);
    EXPECT_EQ(RawField(r, offset), 7) << int(f.field);
    // Put back to 0, so that a later field with a wrong offset can't find the 7 an earlier one
    // left behind.
    r.Set(f.field, 0);
  }
}

TEST_P(ServiceDialogTest, OutputDestinationStoresOnlyThePrinterOrFileChoice) {
  const std::size_t offset = OffsetOf(F::extOutputToFile, Build());
  struct Case {
    const char* name;
    // The choice the dialog opens with and the one the record holds after `close`: 0 is the
    // printer, 1 is a file.
    int stored;
    std::function<void(plat::Dialog&)> act;
    int close;
    int expected;
  } cases[] = {
      {"file then OK", 0, [](plat::Dialog& d) { d.ClickButton(IDC_DEST_FILE); }, plat::IDOK, 1},
      {"printer then OK", 1, [](plat::Dialog& d) { d.ClickButton(IDC_DEST_PRINTER); }, plat::IDOK, 0},
      {"file then Cancel", 0, [](plat::Dialog& d) { d.ClickButton(IDC_DEST_FILE); }, plat::IDCANCEL, 0},
      {"Default then Cancel", 1, [](plat::Dialog& d) { d.ClickButton(IDC_DEST_DEFAULT); }, plat::IDCANCEL, 1},
      {"Default then OK", 1, [](plat::Dialog& d) { d.ClickButton(IDC_DEST_DEFAULT); }, plat::IDOK, 0},
  };
  const unsigned fileControls[] = {IDC_DEST_DRIVE_LABEL, IDC_DEST_DRIVE, IDC_DEST_FOLDER_LABEL,
                                   IDC_DEST_FOLDER,      IDC_DEST_NAME_LABEL, IDC_DEST_NAME};
  for (const Case& c : cases) {
    DevmodeRecord r = Record();
    // Without the file output option the Destination button is hidden, and the dialog could not be
    // reached as a user reaches it.
    r.Set(F::extFileOut, 1);
    r.Set(F::extOutputToFile, c.stored);
    const DevmodeRecord before = r;
    bool opened = false;
    auto context = OpenFromPage(
        r, IDC_DESTINATION,
        {[&](plat::Dialog& d) {
           // `c` is a reference into `cases`, so its address tells which case is running. This one
           // opens with the file choice set, so the picture shows the file controls enabled.
           if (&c == &cases[1]) Snap(d, "output_destination", Build());
           EXPECT_EQ(d.IsDlgButtonChecked(IDC_DEST_FILE), c.stored) << c.name;
           // The six file controls are enabled exactly when the file choice is checked, first as
           // loaded and then again after the action.
           for (unsigned id : fileControls) EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), c.stored == 1) << c.name;
           // Folder and name are neither preset nor kept; while enabled each takes 8 characters
           // at most; the drive list stays empty.
           auto typeNine = [&] {
             if (d.IsDlgButtonChecked(IDC_DEST_FILE) != 1) return;
             for (unsigned id : {IDC_DEST_FOLDER, IDC_DEST_NAME}) {
               d.TypeText(id, u"ABCDEFGHI");
               EXPECT_EQ(d.GetDlgItemText(id), u"ABCDEFGH") << c.name;
             }
           };
           for (unsigned id : {IDC_DEST_FOLDER, IDC_DEST_NAME}) EXPECT_EQ(d.GetDlgItemText(id), u"") << c.name;
           EXPECT_EQ(d.Item<plat::ComboBox>(IDC_DEST_DRIVE)->GetCount(), 0);
           // Called before and after the action. It does nothing while the printer is chosen, so
           // "file then OK" types just the second time and "printer then OK" just the first.
           typeNine();
           c.act(d);
           for (unsigned id : fileControls)
             EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), d.IsDlgButtonChecked(IDC_DEST_FILE) == 1) << c.name;
           typeNine();
         },
         c.close},
        &opened);
    ASSERT_TRUE(opened) << c.name;
    // Default followed by Cancel keeps the stored 1: the button changes the controls, and OK alone
    // writes to the record.
    EXPECT_EQ(RawField(context->working, offset), c.expected) << c.name;
    // Nothing else of the private part moved but what the page itself writes.
    EXPECT_EQ(context->working.Get(F::extCutterOffset), before.Get(F::extCutterOffset));
  }
}

TEST_P(ServiceDialogTest, CutterOffsetRowsDefaultsAndTheHiddenAdjustment) {
  if (K9Family()) {
    // These builds keep the button hidden and have no way to the dialog from the page.
    Run(Record(), [](SheetContext& sc) { EXPECT_FALSE(Settings(sc).GetDlgItem(IDC_CUTTER_OFFSET)->IsWindowVisible()); },
        false);
    return;
  }
  const std::size_t offsetAt = OffsetOf(F::extCutterOffset, Build());
  const std::size_t volumeAt = OffsetOf(F::extCutVolume, Build());
  struct Case {
    const char* name;
    int storedOffset, storedVolume;
    // Whether Shift, D and R are held while the dialog opens, which makes the volume digit
    // visible.
    bool chord;
    std::function<void(plat::Dialog&)> act;
    int close;
    int offset, volume;
  } cases[] = {
      {"0.600", 250, 2, false, [](plat::Dialog& d) { d.Item<plat::ComboBox>(IDC_CUTTER_LIST)->Choose(0); }, plat::IDOK, 600, 2},
      {"0.150", 250, 2, false, [](plat::Dialog& d) { d.Item<plat::ComboBox>(IDC_CUTTER_LIST)->Choose(18); }, plat::IDOK, 150, 2},
      {"cancel", 250, 2, false, [](plat::Dialog& d) { d.Item<plat::ComboBox>(IDC_CUTTER_LIST)->Choose(0); }, plat::IDCANCEL, 250, 2},
      // Kept as opened while the adjustment is hidden.
      {"hidden 5 kept", 400, 5, false, [](plat::Dialog&) {}, plat::IDOK, 400, 5},
      {"default", 400, 5, false, [](plat::Dialog& d) { d.ClickButton(IDC_CUTTER_DEFAULT); }, plat::IDOK, 250, 2},
      {"chord, up to 8", 250, 7, true,
       [](plat::Dialog& d) {
         auto* spin = d.Item<plat::SpinButton>(IDC_OFFSET_SPIN);
         for (int i = 0; i < 3; ++i) spin->ClickUp();
       },
       plat::IDOK, 250, 8},
      {"chord, down to 0", 250, 1, true,
       [](plat::Dialog& d) {
         auto* spin = d.Item<plat::SpinButton>(IDC_OFFSET_SPIN);
         for (int i = 0; i < 3; ++i) spin->ClickDown();
       },
       plat::IDOK, 250, 0},
  };
  for (const Case& c : cases) {
    DevmodeRecord r = Record();
    r.Set(F::extCutterOffset, c.storedOffset);
    r.Set(F::extCutVolume, c.storedVolume);
    std::optional<HeldKeys> keys;
    // Built inside the optional, because the destructor of a temporary would release the keys
    // before the dialog opens.
    if (c.chord) keys.emplace(std::initializer_list<Qt::Key>{Qt::Key_D, Qt::Key_R}, true);
    bool opened = false;
    auto context = OpenFromPage(
        r, IDC_CUTTER_OFFSET,
        {[&](plat::Dialog& d) {
           if (c.chord) Snap(d, "cutter_offset", Build());
           auto* list = d.Item<plat::ComboBox>(IDC_CUTTER_LIST);
           // (600 - 150) / 25 is 18 steps, so 19 rows.
           ASSERT_EQ(list->GetCount(), 19);
           EXPECT_EQ(list->GetLBText(0), u"0.600");
           EXPECT_EQ(list->GetLBText(14), u"0.250");
           EXPECT_EQ(list->GetLBText(18), u"0.150");
           // The row follows from the stored offset: 250 gives row 14 and 400 gives row 8.
           EXPECT_EQ(list->GetCurSel(), (600 - c.storedOffset) / 25) << c.name;
           EXPECT_EQ(d.GetDlgItem(IDC_OFFSET_DIGIT)->IsWindowVisible(), c.chord) << c.name;
           // The digit holds the stored volume even while it is hidden, which is how OK can give
           // back a 5 that the user never saw.
           EXPECT_EQ(d.GetDlgItemText(IDC_OFFSET_DIGIT), plat::Format(u"%d", c.storedVolume)) << c.name;
           c.act(d);
         },
         c.close},
        &opened);
    keys.reset();
    ASSERT_TRUE(opened) << c.name;
    EXPECT_EQ(RawField(context->working, offsetAt), c.offset) << c.name;
    EXPECT_EQ(RawField(context->working, volumeAt), c.volume) << c.name;
  }
}

TEST_P(ServiceDialogTest, LaminateFilmOffsetStoresTheRow) {
  if (K9Family()) GTEST_SKIP() << "no laminate film offset in these builds";
  const std::size_t at = OffsetOf(F::extLaminateOffsetIndex, Build());
  struct Case {
    // The record keeps the row number itself. Row 10 is an offset of zero and the default; a
    // `choose` of -1 goes with the Default button, where no row is picked.
    int stored, choose, close, expected;
    bool useDefault;
  } cases[] = {{10, 0, plat::IDOK, 0, false}, {10, 20, plat::IDCANCEL, 10, false}, {3, -1, plat::IDOK, 10, true}};
  for (const Case& c : cases) {
    DevmodeRecord r = Record();
    r.Set(F::extLaminateOffsetIndex, c.stored);
    auto context = Run(r, [&](SheetContext& sc) {
      // Lives just inside this function, so it catches the one dialog that is run from here.
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        auto* list = d.Item<plat::ComboBox>(IDC_LAMINATE_LIST);
        ASSERT_EQ(list->GetCount(), 21);
        EXPECT_EQ(list->GetLBText(0), u"-0.039inch");
        EXPECT_EQ(list->GetLBText(10), u"0inch");
        EXPECT_EQ(list->GetLBText(20), u"0.039inch");
        EXPECT_EQ(list->GetCurSel(), c.stored);
        if (c.useDefault) d.ClickButton(IDC_LAMINATE_DEFAULT);
        else list->Choose(c.choose);
        d.ClickButton(unsigned(c.close));
      });
      // The dialog is run directly instead of through a page button. The result is the id of the
      // button that closed it.
      EXPECT_EQ(RunSheetDialog(sc, IDD_LAMINATE_OFFSET), c.close);
    });
    EXPECT_EQ(RawField(context->working, at), c.expected);
  }
}

TEST_P(ServiceDialogTest, DetailsChecksTheCutShapeAsAWhole) {
  if (!K9Family()) {
    // No Details dialog in these builds: the button does nothing.
    Run(Record(), [](SheetContext& sc) { EXPECT_EQ(RunSheetDialog(sc, IDD_DETAILS), -1); }, false);
    return;
  }
  struct Case {
    const char* name;
    bool custom;
    int shapeRow;
    // R, X, Y, W, L typed over the loaded texts; null keeps the text.
    const char16_t* texts[5];
    const char16_t* refusal;  // the start of the error box, null when OK passes
    // The edit that must have the focus after a refusal; 0 for cases that pass.
    unsigned focus;
    std::vector<std::pair<F, std::int64_t>> stored;  // after a passing OK
  };
  // Texts are in inches, the record holds tenths of a millimetre, cut off and not rounded: 3.54
  // inch is 89.916 mm and stores 899, 0.40 inch is 10.16 mm and stores 101. The range of each
  // value is checked before the values are compared with each other: a radius of 1.98 with sides
  // of 3.94 is also past half the side, yet it gets the range message.
  const std::vector<Case> cases = {
      {"defaults", false, 0, {}, nullptr, 0,
       {{F::extCutShape, 0}, {F::extCutShapeCustom, 0}, {F::extCutShapeWidth, 1000},
        {F::extCutShapeLength, 1000}, {F::extCutShapeRadius, 10}, {F::extCutShapeX, 0}, {F::extCutShapeY, 0}}},
      {"R 1.97 within W = L = 3.94", true, 0, {u"1.97", nullptr, nullptr, u"3.94", u"3.94"}, nullptr, 0,
       {{F::extCutShapeCustom, 1}, {F::extCutShapeRadius, 500}, {F::extCutShapeWidth, 1000}, {F::extCutShapeLength, 1000}}},
      {"R 1.98 out of range", true, 0, {u"1.98", nullptr, nullptr, u"3.94", u"3.94"},
       u"An entered value is out of the available setting range.\nThe available setting range is as follows;(0.04-1.97inch).",
       IDC_DETAILS_R, {}},
      {"X 3.54 + W 3.94 past the width", true, 0, {nullptr, u"3.54", nullptr, u"3.94", nullptr},
       u"The origin point and the total of the print job size exceed the printable area.", IDC_DETAILS_W, {}},
      {"X 3.54 + W 0.40 fits", true, 1, {nullptr, u"3.54", nullptr, u"0.40", nullptr}, nullptr, 0,
       {{F::extCutShapeX, 899}, {F::extCutShapeWidth, 101}, {F::extCutShape, 1}}},
      {"Y 0.00 + L 78.74 fits", true, 0, {nullptr, nullptr, u"0.00", nullptr, u"78.74"}, nullptr, 0,
       {{F::extCutShapeY, 0}, {F::extCutShapeLength, 19999}}},
      {"Y 0.01 + L 78.74 past the length", true, 0, {nullptr, nullptr, u"0.01", nullptr, u"78.74"},
       u"The origin point and the total of the print job size exceed the printable area.", IDC_DETAILS_L, {}},
      {"Y 78.36 out of range", true, 0, {nullptr, nullptr, u"78.36", nullptr, u"0.40"},
       u"An entered value is out of the available setting range.\nThe available setting range is as follows;(0.00-78.35inch).",
       IDC_DETAILS_Y, {}},
      {"W 0.39 out of range", true, 0, {nullptr, nullptr, nullptr, u"0.39", nullptr},
       u"An entered value is out of the available setting range.\nThe available setting range is as follows;(0.40-3.94inch).",
       IDC_DETAILS_W, {}},
      {"empty X", true, 0, {nullptr, u"", nullptr, nullptr, nullptr}, u"Enter a correct value.", IDC_DETAILS_X, {}},
      {"empty R of a rounded rectangle", false, 0, {u"", nullptr, nullptr, nullptr, nullptr}, u"Enter a correct value.",
       IDC_DETAILS_R, {}},
      {"R past half of W", true, 0, {u"1.00", nullptr, nullptr, u"1.00", u"3.94"},
       u"The radius of the rounded corners is bigger than the size of the rounded rectangle.", IDC_DETAILS_R, {}},
      // A rectangle has no radius: neither checked nor stored.
      {"rectangle ignores R", false, 1, {u"9.99", nullptr, nullptr, nullptr, nullptr}, nullptr, 0,
       {{F::extCutShape, 1}, {F::extCutShapeRadius, 10}}},
      {"oval ignores R", false, 2, {u"", nullptr, nullptr, nullptr, nullptr}, nullptr, 0,
       {{F::extCutShape, 2}, {F::extCutShapeRadius, 10}}},
      // Without size and position, X to L are neither checked nor stored.
      {"size off ignores X", false, 0, {nullptr, u"9.99", nullptr, nullptr, nullptr}, nullptr, 0,
       {{F::extCutShapeX, 0}, {F::extCutShapeCustom, 0}}},
  };
  for (const Case& c : cases) {
    DevmodeRecord r = Record();
    const DevmodeRecord before = r;
    // Made anew for each case, so the count of boxes belongs to this case alone.
    sheet_test::MessageBoxRecorder boxes;
    bool stayed = false;
    plat::Window* focus = nullptr;
    plat::Control* expectedFocus = nullptr;
    auto context = OpenFromPage(
        r, IDC_DETAILS,
        {[&](plat::Dialog& d) {
           // A case with size and position on, so the picture shows those edits enabled.
           if (&c == &cases[1]) Snap(d, "details", Build());
           // Changes that a refused OK must not keep either.
           d.Item<plat::ComboBox>(IDC_DETAILS_CUTTER_LIST)->Choose(0);
           if (c.shapeRow) d.Item<plat::ComboBox>(IDC_DETAILS_SHAPE)->Choose(c.shapeRow);
           if (c.custom) d.ClickButton(IDC_DETAILS_CUSTOM);
           const unsigned edits[5] = {IDC_DETAILS_R, IDC_DETAILS_X, IDC_DETAILS_Y, IDC_DETAILS_W, IDC_DETAILS_L};
           for (int i = 0; i < 5; ++i)
             if (c.texts[i]) d.SetDlgItemText(edits[i], c.texts[i]);
           // OK is pressed here and not left to OpenFromPage, because the test has to see whether
           // the dialog stays open. A refused dialog is then closed with the Cancel given below.
           d.ClickButton(plat::IDOK);
           stayed = d.IsRunning();
           focus = plat::Window::GetFocus();
           // Looked up just for a refusal, when the dialog is still open.
           if (c.focus) expectedFocus = d.GetDlgItem(c.focus);
         },
         plat::IDCANCEL});
    ASSERT_NE(context, nullptr) << c.name;
    if (c.refusal) {
      EXPECT_TRUE(stayed) << c.name;
      ASSERT_EQ(boxes.boxes.size(), 1u) << c.name;
      EXPECT_TRUE(boxes.boxes[0].text.starts_with(c.refusal)) << c.name << ": " << plat::ToUtf8(boxes.boxes[0].text);
      EXPECT_EQ(boxes.boxes[0].flags, plat::MB_ICONERROR | plat::MB_SETFOREGROUND) << c.name;
      // The two pointers are compared as addresses and not read through, as the dialog is gone by
      // now.
      EXPECT_EQ(focus, expectedFocus) << c.name;
      // Refused as a whole: not even the cutter offset or the shape was kept.
      for (F f : {F::extCutterOffset, F::extCutShape, F::extCutShapeCustom, F::extCutShapeRadius, F::extCutShapeX,
                  F::extCutShapeY, F::extCutShapeWidth, F::extCutShapeLength})
        EXPECT_EQ(context->working.Get(f), before.Get(f)) << c.name << " field " << int(f);
    } else {
      EXPECT_FALSE(stayed) << c.name;
      EXPECT_TRUE(boxes.boxes.empty()) << c.name;
      // 830 counts from the start of the record, so the public part is taken off before RawField
      // adds it again. The 600 is the first row of the cutter list, chosen above in each case.
      EXPECT_EQ(RawField(context->working, 830 - plat::kDevModePublicSize), 600) << c.name;
      for (const auto& [field, value] : c.stored) EXPECT_EQ(context->working.Get(field), value) << c.name << " field " << int(field);
    }
  }
}

TEST_P(ServiceDialogTest, DetailsEditsFilterTypingAndDefaultResets) {
  if (!K9Family()) GTEST_SKIP() << "no Details dialog in these builds";
  DevmodeRecord r = Record();
  r.Set(F::extCutterOffset, 500);
  r.Set(F::extCutShape, 2);
  r.Set(F::extCutShapeCustom, 1);
  r.Set(F::extCutShapeX, 254);
  // Chosen so that both builds must end at 1 for different reasons: on K9 the Default button has
  // to change it, on A9 the value has to survive untouched.
  r.Set(F::extAssignProfile, Build() == ModelId::K9 ? 0 : 1);
  auto context = OpenFromPage(
      r, IDC_DETAILS,
      {[&](plat::Dialog& d) {
         // (600 - 500) / 25 is row 4. The X of 254 is 25.4 mm, shown as 1.00 inch.
         EXPECT_EQ(d.Item<plat::ComboBox>(IDC_DETAILS_CUTTER_LIST)->GetCurSel(), 4);
         EXPECT_EQ(d.GetDlgItemText(IDC_DETAILS_X), u"1.00");
         EXPECT_EQ(d.GetDlgItemText(1340), u"inch(0.00-3.54inch)");
         EXPECT_FALSE(d.GetDlgItem(IDC_DETAILS_R)->IsWindowEnabled());  // an oval has no radius
         EXPECT_TRUE(d.GetDlgItem(IDC_DETAILS_X)->IsWindowEnabled());
         EXPECT_EQ(d.GetDlgItem(IDC_DETAILS_PROFILE)->IsWindowVisible(), Build() == ModelId::K9);
         struct Typed {
           unsigned id;
           const char16_t* typed;
           const char16_t* kept;
         } typed[] = {{IDC_DETAILS_X, u"1.2.3", u"1.23"}, {IDC_DETAILS_Y, u"7a8.3", u"78.3"}, {IDC_DETAILS_W, u"x", u""},
                      {IDC_DETAILS_L, u"123456", u"12345"}};
         // Key by key, as the user types.
         for (const Typed& t : typed) {
           d.SetDlgItemText(t.id, u"");
           // The current text is read again for each key, since the filter may have dropped the
           // one before. With "1.2.3" the second point is refused, so the 3 is added to "1.2" and
           // gives "1.23".
           for (const char16_t* k = t.typed; *k; ++k) d.TypeText(t.id, d.GetDlgItemText(t.id) + *k);
           EXPECT_EQ(d.GetDlgItemText(t.id), t.kept) << plat::ToUtf8(t.typed);
         }
         // A text put in whole, one character over the limit, is cut to it.
         d.TypeText(IDC_DETAILS_L, u"654321");
         EXPECT_EQ(d.GetDlgItemText(IDC_DETAILS_L), u"65432");
         d.ClickButton(IDC_DETAILS_DEFAULT);
         // Row 14 is the default offset of 250, which OK stores at the end.
         EXPECT_EQ(d.Item<plat::ComboBox>(IDC_DETAILS_CUTTER_LIST)->GetCurSel(), 14);
         EXPECT_EQ(d.Item<plat::ComboBox>(IDC_DETAILS_SHAPE)->GetCurSel(), 0);
         // Default goes back to the rounded rectangle, which opens the radius, and switches size
         // and position off, which closes X.
         EXPECT_TRUE(d.GetDlgItem(IDC_DETAILS_R)->IsWindowEnabled());
         EXPECT_FALSE(d.GetDlgItem(IDC_DETAILS_X)->IsWindowEnabled());
         const std::pair<unsigned, const char16_t*> texts[] = {{IDC_DETAILS_R, u"0.04"}, {IDC_DETAILS_X, u"0.00"},
                                                               {IDC_DETAILS_Y, u"0.00"}, {IDC_DETAILS_W, u"3.94"},
                                                               {IDC_DETAILS_L, u"3.94"}};
         for (const auto& [id, text] : texts) EXPECT_EQ(d.GetDlgItemText(id), text);
         // The radius row is open again for the rounded rectangle.
         d.SetDlgItemText(IDC_DETAILS_R, u"");
         for (char16_t k : std::u16string_view(u"1.2.3")) d.TypeText(IDC_DETAILS_R, d.GetDlgItemText(IDC_DETAILS_R) + k);
         EXPECT_EQ(d.GetDlgItemText(IDC_DETAILS_R), u"1.23");
       },
       plat::IDOK});
  // Default changed the controls only; OK stored them (size and position off keeps X).
  EXPECT_EQ(context->working.Get(F::extCutterOffset), 250);
  EXPECT_EQ(context->working.Get(F::extCutShape), 0);
  EXPECT_EQ(context->working.Get(F::extCutShapeCustom), 0);
  // X showed 0.00 after Default, but with size and position off it is not written, so the loaded
  // 254 stays.
  EXPECT_EQ(context->working.Get(F::extCutShapeX), 254);
  // 1.23 inch is 31.242 mm, cut off to 312 tenths.
  EXPECT_EQ(context->working.Get(F::extCutShapeRadius), 312);
  // QLP-K9: Default checks the profile box; QLP-A9 neither shows nor stores it.
  EXPECT_EQ(context->working.Get(F::extAssignProfile), 1);
}

// Works on the second page of the sheet. The sheet opens on it directly, so keys that are held
// beforehand count at its first activation.
class VersionPageTest : public PageInteractionTest {
 protected:
  // Opens the sheet on the Version page with `keys` held, then `drive` works on the page.
  std::unique_ptr<SheetContext> OpenVersion(const DevmodeRecord& r, const std::function<void(SheetContext&, VersionPage&)>& drive) {
    // Closes with OK, so what a test does on the page or in its dialogs ends up in the working
    // record unless the dialog itself was cancelled.
    return Run(
        r, [&](SheetContext& sc) { drive(sc, *dynamic_cast<VersionPage*>(sc.pages.at(1).page.get())); }, true, 1);
  }
};

TEST_P(VersionPageTest, LinesOfTheBuild) {
  struct Lines {
    const char16_t* product;
    const char16_t* version;
  };
  const std::map<ModelId, Lines> lines = {
      {ModelId::K9, {u"Kel QLP-K9  ", u"Version 1.20.00"}},
      {ModelId::A9, {u"Kel QLP-A9  ", u"Version 1.20.00"}},
      {ModelId::W4, {u"Kel QLP-W4  ", u"Version 1.30.00"}},
      {ModelId::A7, {u"Kel QLP-A7  ", u"Version 1.30.00"}},
  };
  OpenVersion(Record(), [&](SheetContext&, VersionPage& page) {
    EXPECT_EQ(page.GetDlgItemText(1041), lines.at(Build()).product);
    EXPECT_EQ(page.GetDlgItemText(1042), lines.at(Build()).version);
    EXPECT_NE(page.GetDlgItemText(1044), u"");
    // Both versions read "-" until fetched.
    EXPECT_NE(page.GetDlgItemText(IDC_VERSION_TEXT).find(u": Version -\n"), std::u16string::npos);
    EXPECT_TRUE(page.GetDlgItemText(IDC_VERSION_TEXT).ends_with(u"Status monitor\t: Version -"));
  });
}

TEST_P(VersionPageTest, ServiceDisplayFollowsTheChordAtEachActivation) {
  struct Case {
    const char* name;
    std::initializer_list<Qt::Key> letters;
    // The display needs Shift and two of the letters D, R and K. A single letter, a pair with a
    // foreign letter, or the letters without Shift are not enough.
    bool shift, shown;
  } cases[] = {
      {"Shift D R", {Qt::Key_D, Qt::Key_R}, true, true},
      {"Shift R K", {Qt::Key_R, Qt::Key_K}, true, true},
      {"Shift D R K", {Qt::Key_D, Qt::Key_R, Qt::Key_K}, true, true},
      {"Shift D", {Qt::Key_D}, true, false},
      {"D R K without Shift", {Qt::Key_D, Qt::Key_R, Qt::Key_K}, false, false},
      {"Shift D X", {Qt::Key_D, Qt::Key_X}, true, false},
  };
  // The version text differs for A7; the other three builds share one.
  const char16_t* layout = Build() == ModelId::A7 ? u"ExtDMode Version 1.13" : u"ExtDMode Version 1.30";
  for (const Case& c : cases) {
    // Optional, so that the keys can be let go in the middle of the case while the page is still
    // open.
    std::optional<HeldKeys> keys;
    keys.emplace(c.letters, c.shift);
    bool hiddenAgain = false;
    OpenVersion(Record(), [&](SheetContext&, VersionPage& page) {
      if (&c == &cases[0]) Snap(*page.GetParentSheet(), "version_service", Build());
      EXPECT_EQ(page.GetDlgItem(1047)->IsWindowVisible(), c.shown) << c.name;
      EXPECT_EQ(page.GetDlgItem(1136)->IsWindowVisible(), c.shown) << c.name;
      // Hidden lines are also empty, so both the visibility and the texts are checked.
      EXPECT_EQ(page.GetDlgItemText(1043), c.shown ? u"Ver9.00.00" : u"") << c.name;
      EXPECT_EQ(page.GetDlgItemText(1046), c.shown ? layout : u"") << c.name;
      EXPECT_EQ(page.GetDlgItemText(1045), c.shown ? u"<Graphics Driver is UserMode Driver>" : u"") << c.name;
      // Released keys and a new activation hide it again.
      keys.reset();
      // Letting go of the keys is noticed at the next activation, which is called here directly.
      page.OnSetActive();
      hiddenAgain = !page.GetDlgItem(1047)->IsWindowVisible() && page.GetDlgItemText(1043).empty();
    });
    EXPECT_TRUE(hiddenAgain) << c.name;
  }
}

TEST_P(VersionPageTest, TestModeButtonFollowsTheSwitch) {
  // Just 0 shows the button; 5 stands for the other values, which count as off like 1.
  for (int off : {1, 0, 5}) {
    DevmodeRecord r = Record();
    r.Set(F::extTestModeOff, off);
    OpenVersion(r, [&](SheetContext&, VersionPage& page) {
      EXPECT_EQ(page.GetDlgItem(1048)->IsWindowVisible(), off == 0) << off;
    });
  }
}

TEST(OptionRules, CopyBufferSizes) {
  struct Case {
    std::uint32_t number;
    bool inMB;
    std::uint32_t bytes;
    int inMBStored;
  } cases[] = {
      {4, false, 2097152, 1},   {5, false, 5120, 0},      {999, false, 1022976, 0}, {0, false, 2097152, 1},
      {200, true, 209715200, 1}, {201, true, 2097152, 1}, {1, true, 1048576, 1},     {0, true, 2097152, 1},
  };
  for (const Case& c : cases) {
    const CopyBuffer b = CopyBufferOf(c.number, c.inMB);
    EXPECT_EQ(b.bytes, c.bytes) << c.number << (c.inMB ? " MB" : " KB");
    EXPECT_EQ(b.inMB, c.inMBStored) << c.number << (c.inMB ? " MB" : " KB");
  }
}

TEST(OptionRules, BrightnessMapping) {
  // Each step of 16 in brightness moves the trackbar by 10, with 0 at position 80. Values in
  // between go down to the next step, so -1 falls to 70 and not to 80.
  const std::pair<int, int> cases[] = {{-128, 0}, {-112, 10}, {-1, 70}, {0, 80}, {16, 90}, {112, 150}, {128, 160}};
  for (const auto& [brightness, position] : cases) {
    EXPECT_EQ(BrightnessTrackbarPosition(brightness), position) << brightness;
    // The way back is exact for whole steps alone: -1 goes to 70, which is the position of -16.
    if (brightness % 16 == 0) {
      EXPECT_EQ(BrightnessOfTrackbarPosition(position), brightness) << position;
    }
  }
}

// Reaches the option dialog through the button 1047, which the Version page shows while the chord
// is held.
class OptionDialogTest : public VersionPageTest {
 protected:
  // Opens the sheet on the Version page with the chord held, presses OPTION and lets `drive`
  // work on the dialog; `after` sees the page once the dialog is closed.
  std::unique_ptr<SheetContext> OpenOption(const DevmodeRecord& r, const std::function<void(plat::Dialog&)>& drive,
                                           const std::function<void(VersionPage&)>& after = {}) {
    // Held until the sheet is closed. The pair D and K is the one that the test of the chord
    // leaves out.
    HeldKeys keys({Qt::Key_D, Qt::Key_K}, true);
    bool opened = false;
    return OpenVersion(r, [&](SheetContext&, VersionPage& page) {
      // Unlike OpenFromPage, this hook presses no button after `drive`, so each `drive` has to
      // close the dialog itself.
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        opened = true;
        drive(d);
      });
      page.ClickButton(1047);
      EXPECT_TRUE(opened);
      if (after) after(page);
    });
  }
};

TEST_P(OptionDialogTest, TestModeButtonAfterTheOptionDialogPerBuild) {
  const bool atOnce = K9Family();
  // The first flag starts at true and the second at false, so for W4 and A7 both have to be set by
  // the page's own behaviour.
  bool shownAfterDialog = true, shownOnNextActivation = false;
  auto context = OpenOption(
      Record(),
      [&](plat::Dialog& d) {
        Snap(d, "option", Build());
        d.ClickButton(IDC_OPTION_TEST_ON);
        d.ClickButton(plat::IDOK);
      },
      [&](VersionPage& page) {
        shownAfterDialog = page.GetDlgItem(1048)->IsWindowVisible();
        page.OnSetActive();
        shownOnNextActivation = page.GetDlgItem(1048)->IsWindowVisible();
      });
  // K9 and A9 show the button as soon as the dialog is closed. W4 and A7 show it at the next
  // activation, though the record holds the new value in each build.
  EXPECT_EQ(shownAfterDialog, atOnce);
  EXPECT_TRUE(shownOnNextActivation);
  EXPECT_EQ(context->working.Get(F::extTestModeOff), 0);
}

TEST_P(OptionDialogTest, OkStoresAtEachBuildsOffsetsAndCancelNothing) {
  const bool a7 = Build() == ModelId::A7;
  // Private offsets (E) and per-printer block offsets (P), by build family.
  struct Stored {
    const char* name;
    std::size_t offset;  // into the private part
    int value;
  };
  const std::vector<Stored> stored = {
      {"file out", a7 ? 632u : 664u, 1},      {"copy buffer (low word)", a7 ? 600u : 632u, 5120},
      {"copy unit", a7 ? 604u : 636u, 0},     {"brightness", a7 ? 606u : 638u, -128},
      {"test mode", a7 ? 634u : 666u, 0},     {"cut margin left", a7 ? 580u : 612u, 50},
      {"cut margin rear", a7 ? 592u : 624u, 50}, {"unit change", a7 ? 608u : 640u, 0},
  };
  for (bool ok : {true, false}) {
    DevmodeRecord r = Record();
    // The margins start at 70, so finding 50 at their offsets proves that OK wrote them.
    for (F f : {F::extCutMarginLeft, F::extCutMarginFront, F::extCutMarginRight, F::extCutMarginRear}) r.Set(f, 70);
    PrivateDevMode pdm = r.pdm();
    // Starts at 1, so that HP (0) is a visible change after OK and the 1 is still there after
    // Cancel.
    pdm.pdmMakerMachine = 1;
    r.SetPdm(pdm);
    const DevmodeRecord before = r;
    auto context = OpenOption(r, [&](plat::Dialog& d) {
      EXPECT_EQ(d.Item<plat::Slider>(IDC_OPTION_BRIGHTNESS)->GetPos(), 80);
      d.ClickButton(IDC_OPTION_FILE_OUT);
      d.ClickButton(IDC_OPTION_HP);
      d.ClickButton(1139);  // Unit Change: Invalid
      // The copy buffer is a cutting setting: disabled here, and its stored value is rewritten.
      d.SetDlgItemText(IDC_OPTION_COPY_BUFFER, u"5");
      d.CheckRadioButton(IDC_OPTION_KBYTE, IDC_OPTION_MBYTE, IDC_OPTION_KBYTE);
      PressKey(d.GetDlgItem(IDC_OPTION_BRIGHTNESS), Qt::Key_End);
      // End is the lowest position here, 0, which stores -128.
      EXPECT_EQ(d.Item<plat::Slider>(IDC_OPTION_BRIGHTNESS)->GetPos(), 0);
      d.ClickButton(IDC_OPTION_TEST_ON);
      d.ClickButton(1075);  // DBMsg On
      d.ClickButton(1077);  // DBLog On
      d.ClickButton(1117);  // Parallel Off
      d.ClickButton(ok ? plat::IDOK : plat::IDCANCEL);
    });
    ASSERT_NE(context, nullptr);
    if (ok) {
      for (const Stored& s : stored) EXPECT_EQ(RawField(context->working, s.offset), s.value) << s.name;
      // The maker switch sits at byte 176 of the per-printer block.
      const auto block = context->working.privateBlock();
      // Joins four bytes, the lowest first, as the fields of this block are 32 bits wide.
      auto word = [&](std::size_t at) { return block[at] | block[at + 1] << 8 | block[at + 2] << 16 | block[at + 3] << 24; };
      EXPECT_EQ(word(176), 0);  // HP
      EXPECT_EQ(word(156), 1);  // debug messages
      EXPECT_EQ(word(160), 1);  // debug log
      EXPECT_EQ(word(168), 0);  // parallel off
      EXPECT_EQ(word(172), before.pdm().pdmStoreData);  // shown, never enabled
    } else {
      // Compares byte by byte from the end of the public part, so a change to a field that nobody
      // listed would show as well.
      EXPECT_TRUE(std::equal(before.devmode().begin() + plat::kDevModePublicSize, before.devmode().end(),
                             context->working.devmode().begin() + plat::kDevModePublicSize));
      EXPECT_EQ(context->working.pdm().pdmMakerMachine, 1);
    }
  }
}

TEST_P(OptionDialogTest, UnitChangeValidForAnyNonZeroAndBrightnessTabbedInItsGroup) {
  for (int stored : {0, 1, 2}) {
    DevmodeRecord r = Record();
    r.Set(F::extUnitChange, stored);
    BuildPublicDevmode(r, &printer_, u"Label Printer");
    OpenOption(r, [&](plat::Dialog& d) {
      // The record may hold numbers other than 0 and 1; a 2 checks Valid just as 1 does.
      EXPECT_EQ(d.IsDlgButtonChecked(1138), stored != 0 ? 1 : 0) << stored;
      EXPECT_EQ(d.IsDlgButtonChecked(1139), stored != 0 ? 0 : 1) << stored;
      // The order of the controls doesn't depend on the record, so one check is enough.
      if (stored == 0) ExpectTabbedAfterGroup(d, 1128, IDC_OPTION_BRIGHTNESS);
      d.ClickButton(plat::IDCANCEL);
    });
  }
}

TEST_P(OptionDialogTest, BrightnessHomeAndCutResolutionFollowingAuto) {
  DevmodeRecord r = Record();
  r.Set(F::extOutputMode, 2);
  r.Set(F::extImageCorrectB, 3);
  // 4095 is 409.5 mm in tenths, the longest sheet that still gets 1016 dpi.
  r.Set(F::extSheetLength, 4095);
  BuildPublicDevmode(r, &printer_, u"Label Printer");
  std::u16string resolution;
  bool resolutionEnabled = true, brightnessEnabled = true;
  auto context = OpenOption(r, [&](plat::Dialog& d) {
    auto* list = d.Item<plat::ComboBox>(IDC_OPTION_RESOLUTION);
    resolution = list->GetLBText(list->GetCurSel());
    resolutionEnabled = list->IsWindowEnabled();
    brightnessEnabled = d.GetDlgItem(IDC_OPTION_BRIGHTNESS)->IsWindowEnabled();
    // Another correction frees the list.
    d.Item<plat::ComboBox>(IDC_OPTION_CORRECTION)->Choose(1);
    EXPECT_TRUE(list->IsWindowEnabled());
    // Row 1 of the list is stored as 1 + 2 = 3.
    list->Choose(1);
    d.ClickButton(plat::IDOK);
  });
  // A sheet of at most 409.5 mm is cut at 1016 dpi.
  EXPECT_EQ(resolution, u"1016 dpi");
  EXPECT_FALSE(resolutionEnabled);
  EXPECT_FALSE(brightnessEnabled);
  // Rows of the cutting list are stored two further on.
  EXPECT_EQ(context->working.Get(F::extResolutionIndex), 3);
  EXPECT_EQ(context->working.Get(F::extImageCorrectB), 1);

  auto printing = OpenOption(Record(), [&](plat::Dialog& d) {
    PressKey(d.GetDlgItem(IDC_OPTION_BRIGHTNESS), Qt::Key_Home);
    d.ClickButton(plat::IDOK);
  });
  // Home is the top of the trackbar, position 160, which stores 128.
  EXPECT_EQ(printing->working.Get(F::extBrightness), 128);
}

TEST_P(OptionDialogTest, BrightnessClickJumpsToTheSeventeenthUnderIt) {
  // Seventeen parts of the width: 100 permille is 1.7 parts, so the second part, position 10 and
  // brightness -112; 500 permille is 8.5 parts, so the ninth and brightness 0.
  const std::pair<int, int> cases[] = {{3, -128}, {997, 128}, {500, 0}, {100, -112}};
  for (const auto& [permille, brightness] : cases) {
    auto context = OpenOption(Record(), [&](plat::Dialog& d) {
      auto* slider = d.Item<plat::Slider>(IDC_OPTION_BRIGHTNESS);
      ClickAt(slider, slider->widget()->width() * permille / 1000);
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(context->working.Get(F::extBrightness), brightness) << permille;
  }
}

TEST_P(OptionDialogTest, DefaultSetsTheControlsOnly) {
  DevmodeRecord r = Record();
  // The record starts away from the defaults, so each control that Default resets has to change
  // visibly.
  r.Set(F::extFileOut, 1);
  r.Set(F::extBrightness, -64);
  r.Set(F::extDitherPattern, 0);
  r.Set(F::extTestModeOff, 0);
  const DevmodeRecord before = r;
  bool fileOut = true, kel = false;
  int brightness = 0, dither = -1;
  bool testOff = false;
  auto context = OpenOption(r, [&](plat::Dialog& d) {
    // Chosen first, so that finding the other maker checked afterwards is the work of the Default
    // button, 1066.
    d.ClickButton(IDC_OPTION_HP);
    d.ClickButton(1066);
    fileOut = d.IsDlgButtonChecked(IDC_OPTION_FILE_OUT) == 1;
    kel = d.IsDlgButtonChecked(IDC_OPTION_KEL) == 1;
    brightness = d.Item<plat::Slider>(IDC_OPTION_BRIGHTNESS)->GetPos();
    dither = d.Item<plat::ComboBox>(1114)->GetCurSel();
    testOff = d.IsDlgButtonChecked(IDC_OPTION_TEST_OFF) == 1;
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_FALSE(fileOut);
  EXPECT_TRUE(kel);
  EXPECT_EQ(brightness, 80);
  // The default dither row is 1 for A7 and 2 for the other builds.
  EXPECT_EQ(dither, Build() == ModelId::A7 ? 1 : 2);
  // Test mode goes OFF only in the builds whose Version page follows it at once.
  EXPECT_EQ(testOff, K9Family());
  EXPECT_EQ(context->working.Get(F::extFileOut), 1);
  EXPECT_EQ(context->working.Get(F::extBrightness), -64);
}

TEST_P(OptionDialogTest, OkWithoutChangesKeepsTheRecord) {
  // Once for printing and once for cutting, because the two differ in what an untouched OK writes.
  for (bool cutting : {false, true}) {
    DevmodeRecord r = Record();
    if (cutting) r.Set(F::extOutputMode, 2);
    BuildPublicDevmode(r, &printer_, u"Label Printer");
    auto context = OpenOption(r, [](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    ASSERT_NE(context, nullptr);
    // Cutting with the automatic correction stores the cut resolution the sheet length calls
    // for: 508 dpi (row 3) for the default 410.1 mm; everything else comes back as it was.
    const std::size_t resolution = Build() == ModelId::A7 ? 624 : 656;
    EXPECT_EQ(RawField(context->working, resolution), cutting ? 3 : 0);
    const auto a = r.devmode(), b = context->working.devmode();
    for (std::size_t i = plat::kDevModePublicSize; i < a.size(); ++i)
      if (i - plat::kDevModePublicSize != resolution) {
        EXPECT_EQ(a[i], b[i]) << "byte " << i - plat::kDevModePublicSize << " of the private part" << (cutting ? " (cutting)" : "");
      }
    EXPECT_TRUE(std::ranges::equal(r.privateBlock(), context->working.privateBlock()));
  }
}

TEST_P(OptionDialogTest, ColourGroupsStoreAtEachBuildsOffsets) {
  struct Ids {
    // Ids of the controls to work on; 0 marks a control the build's dialog doesn't have.
    unsigned bitmap, bmpColor, method, intent, profile, kFormula, ucrOn, sMode, allSheets;
  };
  struct Offsets {
    // Where the results are stored in the private part; 0 goes with the fields that W4 doesn't
    // edit here.
    std::size_t bitmap, bmpColor, method, intent, profile, kFormula, ucr, colorMode, allSheets;
  };
  const Ids k9ids = {1306, 1282, 1278, 1279, 1280, 1284, 1286, 1289, 1352};
  const Ids w4ids = {1284, 1273, 1290, 1291, 1292, 0, 0, 1277, 0};
  const Offsets k9 = {716, 736, 744, 748, 752, 738, 740, 734, 756};
  const Offsets w4 = {716, 722, 732, 736, 740, 0, 0, 720, 0};
  if (Build() == ModelId::A7) {
    // No colour groups: OK leaves those fields alone, which the round trip above shows.
    OpenOption(Record(), [](plat::Dialog& d) {
      for (unsigned id : {1306u, 1282u, 1278u, 1284u, 1273u, 1290u, 1352u}) EXPECT_EQ(d.GetDlgItem(id), nullptr) << id;
      d.ClickButton(plat::IDCANCEL);
    });
    return;
  }
  const Ids& ids = K9Family() ? k9ids : w4ids;
  const Offsets& at = K9Family() ? k9 : w4;
  // A9 has the profile list too, but it is empty, so nothing can be chosen and 0 is expected.
  const bool profiles = Build() != ModelId::A9;
  auto context = OpenOption(Record(), [&](plat::Dialog& d) {
    d.ClickButton(ids.bitmap);
    d.Item<plat::ComboBox>(ids.bmpColor)->Choose(0);
    auto* method = d.Item<plat::ComboBox>(ids.method);
    EXPECT_EQ(method->GetLBText(0), Build() == ModelId::W4 ? u"NONE" : u"None");
    // Row and stored value are not the same for this list, so the check below expects 2 for row 1.
    method->Choose(1);  // "Host(OS)": value 2
    d.Item<plat::ComboBox>(ids.intent)->Choose(1);  // "1:Saturation": value 1
    EXPECT_EQ(d.Item<plat::ComboBox>(ids.profile)->GetCount(), profiles ? 2 : 0);
    if (profiles) d.Item<plat::ComboBox>(ids.profile)->Choose(1);
    if (ids.kFormula) d.Item<plat::ComboBox>(ids.kFormula)->Choose(0);
    if (ids.ucrOn) d.ClickButton(ids.ucrOn);
    d.ClickButton(ids.sMode);
    if (ids.allSheets) d.ClickButton(ids.allSheets);
    d.ClickButton(plat::IDOK);
  });
  const auto& w = context->working;
  EXPECT_EQ(RawField(w, at.bitmap), 1);
  EXPECT_EQ(RawField(w, at.bmpColor), 0);
  EXPECT_EQ(RawField(w, at.method), 2);
  EXPECT_EQ(RawField(w, at.intent), 1);
  EXPECT_EQ(RawField(w, at.profile), profiles ? 1 : 0);
  EXPECT_EQ(RawField(w, at.colorMode), 0);
  if (K9Family()) {
    EXPECT_EQ(RawField(w, at.kFormula), 0);
    // Switching it on stores 0, not 1.
    EXPECT_EQ(RawField(w, at.ucr), 0);
    EXPECT_EQ(RawField(w, at.allSheets), 1);
  }
}

// Tests belong to the fixture they are written for and are not inherited by derived ones, so each
// fixture needs a line like this to run for the four builds.
INSTANTIATE_TEST_SUITE_P(Builds, OptionDialogTest, ::testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7));

class TestModeDialogTest : public VersionPageTest {
 protected:
  // Opens the Test Mode dialog from the Version page of a record with test mode on.
  std::unique_ptr<SheetContext> OpenTestMode(DevmodeRecord r, const std::function<void(plat::Dialog&)>& drive) {
    // `r` is taken by value, so the switch is set in a copy. Without the 0 the page would not show
    // the button 1048 that opens the dialog.
    r.Set(F::extTestModeOff, 0);
    bool opened = false;
    auto context = OpenVersion(r, [&](SheetContext&, VersionPage& page) {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        opened = true;
        // `drive` has to close the dialog itself, as in OpenOption.
        drive(d);
      });
      page.ClickButton(1048);
    });
    EXPECT_TRUE(opened);
    return context;
  }
};

TEST_P(TestModeDialogTest, StrobeRangeTextsPerBuildAndDivision) {
  // Range texts by build: parallel (the default), then serial.
  const std::map<ModelId, std::pair<const char16_t*, const char16_t*>> texts = {
      {ModelId::K9, {u"(0-2360 µs)", u"(0-1180 µs)"}},
      {ModelId::A9, {u"(0-4720 µs)", u"(0-2360 µs)"}},
      {ModelId::W4, {u"(0~4720 µs)", u"(0~2360 µs)"}},
      {ModelId::A7, {u"(0~4720 µs)", u"(0~2360 µs)"}},
  };
  std::u16string parallel, serial, time;
  OpenTestMode(Record(), [&](plat::Dialog& d) {
    parallel = d.GetDlgItemText(IDC_TEST_STB_RANGE);
    time = d.GetDlgItemText(IDC_TEST_STB_TIME);
    // Unchecks the use of the printer's own strobe value, which opens the strobe controls for the
    // next click.
    d.ClickButton(IDC_TEST_USE_PRINTER_STB);
    d.ClickButton(IDC_TEST_STB_SERIAL);
    serial = d.GetDlgItemText(IDC_TEST_STB_RANGE);
    // The division changes the text only.
    EXPECT_EQ(d.GetDlgItemText(IDC_TEST_STB_TIME), time);
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(parallel, texts.at(Build()).first);
  EXPECT_EQ(serial, texts.at(Build()).second);
  // The time shown at first is the upper end of the build's parallel range.
  EXPECT_EQ(time, K9Family() && Build() == ModelId::K9 ? u"2360" : u"4720");
}

TEST_P(TestModeDialogTest, EnablingRules) {
  OpenTestMode(Record(), [&](plat::Dialog& d) {
    Snap(d, "test_mode", Build());
    auto enabled = [&](unsigned id) { return d.GetDlgItem(id)->IsWindowEnabled(); };
    EXPECT_FALSE(d.GetDlgItem(IDC_TEST_DUTY_CALC)->IsWindowVisible());
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_TEST_DUTY_PRINTER), 1);
    // While the printer sets the duty, neither the fixed value nor the table can be edited.
    EXPECT_FALSE(enabled(IDC_TEST_DUTY_FIX_VALUE));
    EXPECT_FALSE(enabled(IDC_TEST_DUTY_0C));
    EXPECT_FALSE(enabled(IDC_TEST_STB_TIME));
    EXPECT_FALSE(enabled(1192));  // history
    EXPECT_FALSE(enabled(1242));  // paper-label duty from the printer
    EXPECT_FALSE(enabled(1245));  // optional temperature off
    EXPECT_TRUE(enabled(1261));
    EXPECT_EQ(d.GetDlgItem(IDC_TEST_USE_PRINTER_BOOST)->IsWindowVisible(), K9Family());
    if (K9Family()) {
      EXPECT_FALSE(enabled(1293));
    }
    d.ClickButton(IDC_TEST_DUTY_FIX);
    EXPECT_TRUE(enabled(IDC_TEST_DUTY_FIX_VALUE));
    // The fixed method opens its single value, and the table stays closed.
    EXPECT_FALSE(enabled(IDC_TEST_DUTY_0C));
    d.ClickButton(IDC_TEST_DUTY_PRINTER);
    EXPECT_FALSE(enabled(IDC_TEST_DUTY_FIX_VALUE));
    d.ClickButton(IDC_TEST_USE_PRINTER_STB);
    EXPECT_TRUE(enabled(IDC_TEST_STB_TIME));
    d.ClickButton(IDC_TEST_USE_PRINTER_HISTORY);
    EXPECT_TRUE(enabled(1192));
    EXPECT_TRUE(enabled(1201));
    d.ClickButton(1244);
    EXPECT_TRUE(enabled(1245));
    // The optional temperature and the list 1261 take turns: opening one closes the other.
    EXPECT_FALSE(enabled(1261));
    if (K9Family()) {
      d.ClickButton(IDC_TEST_USE_PRINTER_BOOST);
      EXPECT_TRUE(enabled(1293));
    }
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST_P(TestModeDialogTest, OkStoresAtEachBuildsOffsetsDefaultAndCancel) {
  const bool a7 = Build() == ModelId::A7;
  struct Stored {
    const char* name;
    std::size_t offset;
    int value;
  };
  std::vector<Stored> stored = {
      {"duty method", a7 ? 636u : 668u, 2}, {"fixed duty", a7 ? 638u : 670u, 77},
      {"strobe time", a7 ? 658u : 690u, 9999}, {"division", a7 ? 656u : 688u, 0},
      {"use printer strobe", a7 ? 676u : 708u, 0}, {"environment", a7 ? 670u : 702u, 2},
  };
  // This field is edited in K9 and A9 alone, so it has no A7 offset.
  if (K9Family()) stored.push_back({"use printer boost", 720, 0});
  auto context = OpenTestMode(Record(), [&](plat::Dialog& d) {
    // The order matters: the fixed method and the unchecked strobe box enable the edits that are
    // typed into afterwards.
    d.ClickButton(IDC_TEST_DUTY_FIX);
    d.TypeText(IDC_TEST_DUTY_FIX_VALUE, u"77");
    d.ClickButton(IDC_TEST_USE_PRINTER_STB);
    d.ClickButton(IDC_TEST_STB_SERIAL);
    d.TypeText(IDC_TEST_STB_TIME, u"9999");
    d.Item<plat::ComboBox>(1261)->Choose(2);
    if (K9Family()) d.ClickButton(IDC_TEST_USE_PRINTER_BOOST);
    d.ClickButton(plat::IDOK);
  });
  for (const Stored& s : stored) EXPECT_EQ(RawField(context->working, s.offset), s.value) << s.name;

  // Default sets the build's defaults in the controls; Cancel keeps the record, OK stores them.
  for (bool ok : {false, true}) {
    DevmodeRecord r = Record();
    // Three values away from the defaults, so that keeping them (Cancel) and replacing them (OK)
    // can be told apart.
    r.Set(F::extDutyMethod, 2);
    r.Set(F::extStbTime, 1234);
    r.Set(F::extTableRate, 50);
    auto after = OpenTestMode(r, [&](plat::Dialog& d) {
      d.ClickButton(IDC_TEST_DEFAULT);
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_TEST_DUTY_PRINTER), 1);
      d.ClickButton(ok ? plat::IDOK : plat::IDCANCEL);
    });
    EXPECT_EQ(after->working.Get(F::extDutyMethod), ok ? 0 : 2);
    // The default strobe time is 2360 for K9 and 4720 for the other three, while the table rate
    // below goes by family: 100 for K9 and A9, 86 for W4 and A7.
    EXPECT_EQ(after->working.Get(F::extStbTime), ok ? (Build() == ModelId::K9 ? 2360 : 4720) : 1234);
    EXPECT_EQ(after->working.Get(F::extTableRate), ok ? (K9Family() ? 100 : 86) : 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, TestModeDialogTest, ::testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7));

INSTANTIATE_TEST_SUITE_P(Builds, PageInteractionTest, ::testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7));
INSTANTIATE_TEST_SUITE_P(Builds, ServiceDialogTest, ::testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7));
INSTANTIATE_TEST_SUITE_P(Builds, VersionPageTest, ::testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7));

}  // namespace
