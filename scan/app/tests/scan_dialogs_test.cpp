// The scan dialogs: their arithmetic as tables, and the dialogs driven by control id as a user
// would, with pictures of them checked by Pillow.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/resources.h"
#include "platform/system/tests/test_support.h"
#include "platform/ui/message_box.h"
#include "scan/app/scan_dialogs.h"
#include "scan/app/scan_settings.h"

namespace {

namespace fs = std::filesystem;

// Loads the English resources before each test, because the tests compare shown texts such as
// "Invalid input data." word for word. Tests of plain arithmetic need no dialog and stay outside
// this fixture.
class ScanDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
    plat::SetProgramResources(plat::Resources::Load(u"tavikscan/Eng", u"tavikscan/Eng"));
  }
  // No cut texts nor controls on each other (a group box around its controls is no overlap); the
  // dialog's picture saved and checked by Pillow as a drawn dialog.
  static void CheckPicture(plat::Dialog& d, const std::string& name) {
    std::vector<std::string> problems;
    for (const std::string& p : d.LayoutProblems())
      if (p.find("QGroupBox") == std::string::npos) problems.push_back(p);
    // Comparing with an empty list, not just asking whether it is empty, makes a failure print the
    // problems themselves.
    EXPECT_EQ(problems, std::vector<std::string>{}) << name;
    fs::create_directories(TAVIK_SCREEN_DIR);
    const fs::path png = fs::path(TAVIK_SCREEN_DIR) / (name + ".png");
    // A failed ASSERT here leaves only this helper; the calling test goes on and still closes its
    // dialog.
    ASSERT_TRUE(d.SaveImage(png));
    // Pillow must find a picture over 100 pixels wide and 50 high with at least three colours, so
    // a blank window fails. Above 1 << 20 colours getcolors gives None, len() then raises, and the
    // non-zero exit fails the check too.
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                "sys.exit(0 if im.size[0] > 100 and im.size[1] > 50 and len(im.getcolors(1 << 20)) > 2 else 1)\" '" +
                                png.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << png;
  }
  plat::testing::TempFolder folder_;
};

TEST(GridArithmetic, SpinAndOkFollowTheSteps) {
  // A negative change raises the value to the next multiple of 0.05 and a positive one lowers it:
  // 0.23 goes to 0.25 or 0.20, while 0.25, already on a step, goes to 0.30. Results stay within
  // 0.05 to 2.0, so 2.5 lowered gives 2.0. No change leaves even an off-step value alone.
  struct Case {
    double value;
    int change;
    double expected;
  } spins[] = {
      {0.23, -1, 0.25}, {1.97, -1, 2.0}, {0.04, -1, 0.05}, {0.25, -1, 0.30}, {1.95, -1, 2.0},
      {0.23, 1, 0.20},  {0.07, 1, 0.05}, {2.5, 1, 2.0},    {0.30, 1, 0.25},  {0.23, 0, 0.23},
  };
  for (const Case& c : spins) EXPECT_NEAR(GridSpinStep(c.value, c.change), c.expected, 1e-9) << c.value << " " << c.change;
  // OK takes the nearest step and the count is in hundredths: 0.27 becomes 0.25 and 25, 0.28
  // becomes 0.30 and 30.
  struct Ok {
    double typed;
    std::uint32_t gridCnt;
  } oks[] = {{0.27, 25}, {0.28, 30}, {0.05, 5}, {2.0, 200}, {0.1, 10}, {1.23, 125}};
  for (const Ok& c : oks) EXPECT_EQ(GridCountOf(GridSpacingOnOk(c.typed)), c.gridCnt) << c.typed;
}

TEST(NewSizeArithmetic, UnitChangesAndRanges) {
  // Pixels count 400 to the inch. Inches to millimetres rounds to one decimal (8.27 * 25.4 =
  // 210.058 gives 210.1), but millimetres to inches cuts after two (296.9 / 25.4 = 11.689 gives
  // 11.68), so a round trip can lose 0.01 inch. Converting a unit to itself cuts as well.
  struct Case {
    double value;
    int from, to;
    double expected;
  } cases[] = {
      {8.27, kUnitInch, kUnitMillimetre, 210.1},  {11.69, kUnitInch, kUnitMillimetre, 296.9},
      {210.1, kUnitMillimetre, kUnitInch, 8.27},  {296.9, kUnitMillimetre, kUnitInch, 11.68},
      {8.27, kUnitInch, kUnitPixel, 3308},        {11.69, kUnitInch, kUnitPixel, 4676},
      {3308, kUnitPixel, kUnitInch, 8.27},        {4676, kUnitPixel, kUnitInch, 11.69},
      {400, kUnitPixel, kUnitMillimetre, 25.4},   {210.1, kUnitMillimetre, kUnitPixel, 3308},
      {8.279, kUnitInch, kUnitInch, 8.27},        {210.19, kUnitMillimetre, kUnitMillimetre, 210.1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ConvertNewSizeValue(c.value, c.from, c.to), c.expected, 1e-9) << c.value << " " << c.from << "->" << c.to;
  // The smallest size is one inch in each unit: 1, 25.4 and 400 pass. The upper ends do not match
  // exactly: 11.69 inches is 4676 pixels, yet 4677 passes.
  struct Range {
    double value;
    int unit;
    bool ok;
  } ranges[] = {{1, kUnitInch, true},         {11.69, kUnitInch, true},      {0.5, kUnitInch, false},
                {11.7, kUnitInch, false},     {25.4, kUnitMillimetre, true}, {297, kUnitMillimetre, true},
                {300, kUnitMillimetre, false}, {400, kUnitPixel, true},      {4677, kUnitPixel, true},
                {5000, kUnitPixel, false},    {399, kUnitPixel, false}};
  for (const Range& r : ranges) EXPECT_EQ(IsNewSizeInRange(r.value, r.unit), r.ok) << r.value << " " << r.unit;
}

TEST_F(ScanDialogs, GridSetupTakesTheSettingsAndWritesThemOnOk) {
  ScanSettings settings;
  settings.GridCnt = 23;
  settings.GridSnap = 0;
  settings.GridDisp = 1;
  CGridSelDlg dialog(settings);
  // The hook must be in place before DoModal, since it plays the user while the dialog is open.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(CGridSelDlg::IDC_SPACING), u"0.23");
    EXPECT_EQ(d.IsDlgButtonChecked(CGridSelDlg::IDC_DISP_YES), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(CGridSelDlg::IDC_SNAP_NO), 1);
    CheckPicture(d, "tavikscan_grid_setup");
    auto* spin = d.Item<plat::SpinButton>(CGridSelDlg::IDC_SPIN);
    // ASSERT leaves the lambda only, which therefore has to return nothing.
    ASSERT_NE(spin, nullptr);
    // From the off-step 0.23 the first click lands on 0.25; the two clicks down then pass 0.20 and
    // end at 0.15.
    spin->ClickUp();
    EXPECT_EQ(d.GetDlgItemText(CGridSelDlg::IDC_SPACING), u"0.25");
    spin->ClickDown();
    spin->ClickDown();
    EXPECT_EQ(d.GetDlgItemText(CGridSelDlg::IDC_SPACING), u"0.15");
    d.ClickButton(CGridSelDlg::IDC_SNAP_YES);
    d.ClickButton(CGridSelDlg::IDC_DISP_NO);
    // An off-step value inside the range is not refused: OK rounds it to 0.30, hence the count of
    // 30 below.
    d.TypeText(CGridSelDlg::IDC_SPACING, u"0.28");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), plat::IDOK);
  EXPECT_EQ(settings.GridCnt, 30u);
  EXPECT_EQ(settings.GridSnap, 1);
  EXPECT_EQ(settings.GridDisp, 0);
}

TEST_F(ScanDialogs, GridSetupRefusesAnIntervalOutsideItsRangeAndCancelKeepsTheSettings) {
  ScanSettings settings;
  settings.GridCnt = 40;
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  CGridSelDlg dialog(settings);
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    d.TypeText(CGridSelDlg::IDC_SPACING, u"2.5");
    d.ClickButton(plat::IDOK);
    // A refused OK leaves the dialog open, so the same hook can go on and cancel it.
    EXPECT_TRUE(d.IsRunning());
    d.ClickButton(CGridSelDlg::IDC_SNAP_YES);
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
  ASSERT_EQ(messages.size(), 1u);
  // Only the lower limit is looked for, which leaves the rest of the message free to change.
  EXPECT_NE(messages[0].find(u"0.05"), std::u16string::npos);
  EXPECT_EQ(settings.GridCnt, 40u);
  EXPECT_EQ(dialog.snap, settings.GridSnap);
}

TEST_F(ScanDialogs, NewSizeConvertsBetweenUnitsAndKeepsItsValues) {
  CNewSheetDlg dialog;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_WIDTH), u"8.27");
    EXPECT_EQ(d.IsDlgButtonChecked(CNewSheetDlg::IDC_INCHES), 1);
    CheckPicture(d, "tavikscan_new_size");
    d.ClickButton(CNewSheetDlg::IDC_MILLIMETRES);
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_WIDTH), u"210.10");
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_HEIGHT), u"296.90");
    d.ClickButton(CNewSheetDlg::IDC_INCHES);
    // Each switch converts the value shown, not the first one entered, so the cuts add up: 11.69
    // inches became 296.90 mm and comes back as 11.68.
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_HEIGHT), u"11.68");
    d.ClickButton(CNewSheetDlg::IDC_PIXELS);
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_WIDTH), u"3308.00");
    // 11.68 * 400 = 4672; switching straight from 11.69 inches would have given 4676.
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_HEIGHT), u"4672.00");
    d.ClickButton(plat::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), plat::IDOK);
  EXPECT_EQ(dialog.unit, kUnitPixel);
  EXPECT_FLOAT_EQ(dialog.width, 3308.0f);
  // The values survive to the next opening, in the unit chosen.
  plat::ScopedModalDialogHook again([&](plat::Dialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(CNewSheetDlg::IDC_PIXELS), 1);
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_WIDTH), u"3308.00");
    d.ClickButton(plat::IDCANCEL);
  });
  // This opens the same dialog object again, with the newer hook answering although the first is
  // still in scope.
  EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
}

TEST_F(ScanDialogs, NewSizeRefusesValuesOutsideTheUnitsRange) {
  struct Case {
    unsigned unitButton;
    std::u16string width;
  } cases[] = {{CNewSheetDlg::IDC_INCHES, u"0.5"}, {CNewSheetDlg::IDC_MILLIMETRES, u"300"},
               {CNewSheetDlg::IDC_PIXELS, u"5000"}};
  for (const Case& c : cases) {
    std::vector<std::u16string> messages;
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return plat::IDOK;
    });
    // A new dialog for each case keeps one case's unit and values out of the next.
    CNewSheetDlg dialog;
    std::u16string shownBefore;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      d.ClickButton(c.unitButton);
      // Read after the unit button, because that click converts the width; this converted text is
      // what a refusal has to put back.
      shownBefore = d.GetDlgItemText(CNewSheetDlg::IDC_WIDTH);
      d.TypeText(CNewSheetDlg::IDC_WIDTH, c.width);
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_WIDTH), shownBefore);
      d.ClickButton(plat::IDCANCEL);
    });
    dialog.DoModal();
    // Comparing the whole list also proves that the unit switch and Cancel raised no message of
    // their own.
    EXPECT_EQ(messages, std::vector<std::u16string>{u"Invalid input data."});
  }
}

TEST_F(ScanDialogs, VersionBox) {
  CAboutDlg dialog;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    CheckPicture(d, "tavikscan_about");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), plat::IDOK);
}

TEST_F(ScanDialogs, SelectSourceLaysOutItsList) {
  // The current source is the second entry, so falling back to the first one would show in the
  // last check.
  CSelectSourceDlg dialog({"test:0", "test:1"}, "test:1");
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    CheckPicture(d, "tavikscan_select_source");
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
  EXPECT_EQ(dialog.chosen, "test:1");
}

}  // namespace
