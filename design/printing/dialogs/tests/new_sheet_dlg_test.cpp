// The product label setup: model limits, the checks on OK and the page length they give, the
// direction the preview decides, and the dialog driven by control id with its painted preview.

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "design/printing/dialogs/new_sheet_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace {

using LabelSetup = new_sheet::Setup;
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

TEST(NewSheetLayout, ModelLimits) {
  struct Case {
    ModelFlags model;
    int width, length;
  } cases[] = {
      {Bit(4), 275, 2000}, {Bit(10), 275, 3000}, {Bit(25), 274, 2000}, {Bit(9), 200, 3000},
      {Bit(32), 200, 2000}, {Bit(23), 100, 2000}, {Bit(6), 100, 1000}, {Bit(14), 100, 1000},
      {Bit(16) | Bit(24), 100, 2000},  // two bits are no model of the wide tables
  };
  for (const Case& c : cases) {
    EXPECT_EQ(new_sheet::MaxPrintWidthMm(c.model), c.width) << std::hex << c.model;
    EXPECT_EQ(new_sheet::MaxPrintLengthMm(c.model), c.length) << std::hex << c.model;
  }
  struct LengthCase {
    float inches;
    ModelFlags model;
    bool multiStrip;
    int stripKind;
    float limited;
  } lengths[] = {
      {0.1f, Bit(23), false, -1, 0.4f},     {1.0f, Bit(25), false, -1, 1.18f},  // wide formats
      {1.0f, Bit(23), false, -1, 1.0f},     {100, Bit(23), false, -1, 78.74f},
      {50, Bit(6), false, -1, 39.37f},      {200, Bit(9), false, -1, 118.11f},
      {50, Bit(9), true, 2, 39.37f},        {50, Bit(9), true, 1, 50},
  };
  for (const LengthCase& c : lengths) {
    EXPECT_FLOAT_EQ(new_sheet::LimitLengthInches(c.inches, c.model, c.multiStrip, c.stripKind), c.limited)
        << c.inches << " on " << std::hex << c.model;
  }
  const std::pair<int, int> previewLengths[] = {{25000, 20000}, {50, 120}, {150, 150}};
  for (const auto& [in, out] : previewLengths) EXPECT_EQ(new_sheet::LimitPreviewLength(in, Bit(23)), out);
  EXPECT_EQ(new_sheet::LimitPreviewLength(200, Bit(25)), 320);
  EXPECT_EQ(new_sheet::LimitPreviewLength(25000, Bit(6)), 10000);
  EXPECT_EQ(new_sheet::LimitPreviewLength(35000, Bit(9)), 30000);
}

TEST(NewSheetLayout, ChecksCorrectValuesAndGiveTheLength) {
  struct Case {
    const char* what;
    LabelSetup in;
    ModelFlags model;
    unsigned focus;
    std::string message;
    int lengthMm;
    LabelSetup out;  // values after the check (only width, height, radius, gaps and counts)
  } cases[] = {
      {"narrow label", {0.2, 1.97, 0.12, 0, 0, 1, 1, 0}, Bit(23), 2170, "Input a number from 0.39 to 3.94", 0,
       {0.39, 1.97, 0.12, 0, 0, 1, 1}},
      {"narrow and low: the height's message wins", {0.2, 0.2, 0, 0, 0, 1, 1, 0}, Bit(23), 2172,
       "Input a number from 0.39 to 78.74", 0, {0.39, 0.39, 0, 0, 0, 1, 1}},
      {"low in direction 1", {1, 0.2, 0, 0, 0, 1, 1, 1}, Bit(23), 2172, "Input a number from 0.39 to 3.94", 0,
       {1, 0.39, 0, 0, 0, 1, 1}},
      {"radius over half the smaller side", {1.0, 1.5, 1.0, 0, 0, 1, 1, 0}, Bit(23), 2218,
       "Input a number from 0.00 to 0.50", 0, {1.0, 1.5, 0.5, 0, 0, 1, 1}},
      {"negative radius", {1.0, 1.5, -1, 0, 0, 1, 1, 0}, Bit(23), 2218, "Input a number from 0.00 to 0.50", 0,
       {1.0, 1.5, 0, 0, 0, 1, 1}},
      {"negative gap", {1.0, 1.5, 0, -0.1, 0, 1, 1, 0}, Bit(23), 2174, "Input a number from 0.00 to 3.94", 0,
       {1.0, 1.5, 0, 0, 0, 1, 1}},
      {"gap too wide", {1.0, 1.5, 0, 0, 5, 1, 1, 0}, Bit(23), 2176, "Input a number from 0.00 to 3.94", 0,
       {1.0, 1.5, 0, 0, 3.94, 1, 1}},
      {"no rows", {1.0, 1.5, 0, 0, 0, 1, 0, 0}, Bit(23), 2183, "Input a number from 1 to 300", 0,
       {1.0, 1.5, 0, 0, 0, 1, 1}},
      {"too many columns", {1.0, 1.5, 0, 0, 0, 301, 1, 0}, Bit(23), 2181, "Input a number from 1 to 300", 0,
       {1.0, 1.5, 0, 0, 0, 300, 1}},
      {"one row of 50 mm", {3.0, 1.97, 0.12, 0, 0, 1, 1, 0}, Bit(23), 0, "", 52, {3.0, 1.97, 0.12, 0, 0, 1, 1}},
      {"three rows with gaps", {1.0, 1.0, 0, 0, 0.1, 1, 3, 0}, Bit(23), 0, "", 84, {1.0, 1.0, 0, 0, 0.1, 1, 3}},
      {"columns along in direction 1", {1.0, 1.0, 0, 0.1, 0, 3, 1, 1}, Bit(23), 0, "", 84,
       {1.0, 1.0, 0, 0.1, 0, 3, 1}},
      {"exactly the longest page", {1.0, 78.74, 0, 0, 0, 1, 1, 0}, Bit(23), 0, "", 2000,
       {1.0, 78.74, 0, 0, 0, 1, 1}},
      {"longer than the page", {1.0, 78.75, 0, 0, 0, 1, 1, 0}, Bit(23), 2172,
       "Exceeds maximum printing length.\nRevise the label dimensions, margin, the number of columns and/or the "
       "number of labels.",
       0, {1.0, 78.75, 0, 0, 0, 1, 1}},
      {"wider than the tape", {2.0, 1.0, 0, 0, 0, 2, 1, 0}, Bit(23), 2170,
       "Exceeds maximum printing width.\nRevise the label dimensions, margin, the number of rows and/or the number "
       "of labels.",
       0, {2.0, 1.0, 0, 0, 0, 2, 1}},
      {"two columns fit a wide tape", {2.0, 1.0, 0, 0, 0, 2, 1, 0}, Bit(9), 0, "", 28, {2.0, 1.0, 0, 0, 0, 2, 1}},
      {"too long in direction 1 focuses the width", {2.0, 1.0, 0, 0, 0, 300, 1, 1}, Bit(23), 2170,
       "Exceeds maximum printing length.\nRevise the label dimensions, margin, the number of columns and/or the "
       "number of labels.",
       0, {2.0, 1.0, 0, 0, 0, 300, 1}},
  };
  for (Case& c : cases) {
    LabelSetup s = c.in;
    const new_sheet::Check check = new_sheet::CheckSetup(s, c.model);
    EXPECT_EQ(check.focus, c.focus) << c.what;
    EXPECT_EQ(plat::ToUtf8(check.message), c.message) << c.what;
    EXPECT_EQ(check.lengthMm, c.lengthMm) << c.what;
    EXPECT_DOUBLE_EQ(s.width, c.out.width) << c.what;
    EXPECT_DOUBLE_EQ(s.height, c.out.height) << c.what;
    EXPECT_DOUBLE_EQ(s.radius, c.out.radius) << c.what;
    EXPECT_DOUBLE_EQ(s.gapColumns, c.out.gapColumns) << c.what;
    EXPECT_DOUBLE_EQ(s.gapRows, c.out.gapRows) << c.what;
    EXPECT_EQ(s.columns, c.out.columns) << c.what;
    EXPECT_EQ(s.rows, c.out.rows) << c.what;
  }
}

TEST(NewSheetLayout, PreviewDecidesTheDirectionAndDrawingSizes) {
  struct Case {
    double width, height, radius;
    int directionBefore;
    int direction, w, h, corner, length;
  } cases[] = {
      {3.94, 1.97, 0.12, 0, 1, 1001, 500, 61, 1021},   // 50 mm high: the height lies across
      {1.97, 4.72, 0, 1, 0, 500, 1199, 0, 1219},       // 120 mm high, 50 mm wide
      {4.72, 4.72, 0, 0, 0, 1199, 1199, 0, 1219},      // neither fits: kept
      {4.72, 4.72, 0, 1, 1, 1199, 1199, 0, 1219},
      {0.2, 0.2, 0.1, 0, 1, 100, 100, 51, 120},        // drawn 10 mm; the corner follows the value
      {1.0, 1.0, 5.0, 0, 1, 254, 254, 254, 274},      // corner larger than the label: the side
  };
  for (const Case& c : cases) {
    LabelSetup s;
    s.width = c.width;
    s.height = c.height;
    s.radius = c.radius;
    const auto p = new_sheet::LayOut(s, Bit(23), c.directionBefore);
    EXPECT_EQ(p.direction, c.direction) << c.width << "x" << c.height;
    EXPECT_EQ(p.width, c.w) << c.width;
    EXPECT_EQ(p.height, c.h) << c.height;
    EXPECT_EQ(p.corner, c.corner) << c.radius;
    EXPECT_EQ(p.length, c.length) << c.width << "x" << c.height;
    EXPECT_EQ(p.across, 1000);
  }
}

// What the tape setup does: fill, run, take the values after OK.
template <class Drive>
std::intptr_t RunDialog(CNewSheetDlg& dlg, Drive drive) {
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CNewSheetDlg&>(d)); });
  return dlg.DoModal();
}

// A new label's values on the K9.
void FillNewLabel(CNewSheetDlg& dlg) {
  dlg.m_nModelFlags = Bit(23);
  dlg.m_dLabelWidth = 3.94;
  dlg.m_dLabelHeight = 1.97;
  dlg.m_dRadius = 0.12;
  dlg.m_nColumns = 1;
  dlg.m_nRows = 1;
  dlg.m_dMarginH = dlg.m_dMarginV = 0.08;
  dlg.m_previewBackColor = RGB(0, 125, 197);
  dlg.m_previewLabelColor = RGB(255, 255, 200);
}

// The colours painted in the preview, with how many pixels each.
std::map<COLORREF, int> PreviewColours(const CNewSheetDlg& d) {
  const plat::Window* preview = d.GetDlgItem(CNewSheetDlg::IDC_PREVIEW);
  const plat::Rect r = preview->GetClientRect();
  std::map<COLORREF, int> seen;
  for (int y = 0; y < r.Height(); y += 5)
    for (int x = 0; x < r.Width(); x += 5) ++seen[preview->GetPaintedPixel({x, y})];
  return seen;
}

TEST(NewSheetDlgTest, ANewLabelOpensWithItsDefaultsAndAPreview) {
  theApp().m_modelFlags = Bit(23);
  CNewSheetDlg dlg;
    FillNewLabel(dlg);
  const auto result = RunDialog(dlg, [](CNewSheetDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Product Label Setup");
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_LABEL_WIDTH), u"3.94");
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_LABEL_HEIGHT), u"1.97");
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_RADIUS), u"0.12");
    EXPECT_EQ(d.IsDlgButtonChecked(CNewSheetDlg::IDC_CUT_FRAME), 1);
    EXPECT_FALSE(d.GetDlgItem(CNewSheetDlg::IDC_INVERSE_COLOR)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(CNewSheetDlg::IDC_OPEN_TEMPLATE)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(plat::IDCANCEL)->IsWindowEnabled());
    const auto colours = PreviewColours(d);
    EXPECT_GT(colours.count(RGB(0, 125, 197)), 0u);    // the view's background
    EXPECT_GT(colours.count(RGB(128, 128, 128)), 0u);  // the sheet
    EXPECT_GT(colours.count(RGB(255, 255, 200)), 0u);  // the one label in the view's label colour
    EXPECT_GT(colours.count(RGB(51, 204, 204)), 0u);   // its cut frame
    EXPECT_EQ(colours.count(RGB(212, 212, 212)), 0u);  // no second label
    EXPECT_EQ(d.m_nDirection, 1);                      // 50 mm high: the height lies across
    tavik_test::SaveScreen(d, "new_sheet_dlg");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_nOutputMode, 4);
  // Direction 1: one column of 100.1 mm along the page, 2 mm more.
  EXPECT_FLOAT_EQ(dlg.m_fLength, CTavikApp::TenthMmToInch(1030));
}

TEST(NewSheetDlgTest, InverseColourCutFrameAndMoreLabelsRedrawThePreview) {
  theApp().m_modelFlags = Bit(23);
  CNewSheetDlg dlg;
    FillNewLabel(dlg);
  dlg.m_nColumns = 3;
  dlg.m_nRows = 1;
  dlg.m_dLabelWidth = 1.0;
  dlg.m_dLabelHeight = 1.5;
  RunDialog(dlg, [](CNewSheetDlg& d) {
    d.ClickButton(CNewSheetDlg::IDC_INVERSE);
    d.ClickButton(CNewSheetDlg::IDC_CUT_FRAME);  // off
    plat::ProcessPendingEvents();
    EXPECT_TRUE(d.GetDlgItem(CNewSheetDlg::IDC_INVERSE_COLOR)->IsWindowVisible());
    auto* list = d.Item<plat::ComboBox>(CNewSheetDlg::IDC_INVERSE_COLOR);
    ASSERT_EQ(list->GetCount(), 10);
    list->Choose(1);  // colour index 2
    plat::ProcessPendingEvents();
    EXPECT_EQ(d.m_nInverseColor, 2);
    const auto colours = PreviewColours(d);
    EXPECT_GT(colours.count(theApp().GetColorRgb(2)), 0u);  // the first label
    EXPECT_GT(colours.count(RGB(212, 212, 212)), 0u);       // the others
    EXPECT_EQ(colours.count(RGB(51, 204, 204)), 0u);        // no cut frame: black outlines
    EXPECT_EQ(colours.count(RGB(255, 255, 200)), 0u);
    tavik_test::SaveScreen(d, "new_sheet_dlg_inverse");
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(dlg.m_nOutputMode, 0);  // cancelled: nothing taken
}

TEST(NewSheetDlgTest, ColourChoicesFollowTheModel) {
  struct Case {
    ModelFlags model;
    std::set<int> missing;
  } cases[] = {{Bit(23), {}}, {Bit(30), {5, 6, 9}}, {Bit(16), {5, 9}}, {Bit(25), {6, 9, 10}}};
  for (const Case& c : cases) {
    theApp().m_modelFlags = c.model;
    CNewSheetDlg dlg;
    FillNewLabel(dlg);
    dlg.m_bInverse = 1;
    dlg.m_nInverseColor = 7;
    RunDialog(dlg, [&c](CNewSheetDlg& d) {
      auto* list = d.Item<plat::ComboBox>(CNewSheetDlg::IDC_INVERSE_COLOR);
      std::set<int> offered;
      for (int i = 0; i < list->GetCount(); ++i) offered.insert(static_cast<int>(list->GetItemData(i)));
      for (int index = 1; index <= 10; ++index) EXPECT_EQ(offered.count(index), c.missing.count(index) ? 0u : 1u) << index;
      EXPECT_EQ(static_cast<int>(list->GetItemData(list->GetCurSel())), 7);
      EXPECT_TRUE(d.GetDlgItem(CNewSheetDlg::IDC_INVERSE_COLOR)->IsWindowVisible());
      d.ClickButton(plat::IDCANCEL);
    });
  }
}

TEST(NewSheetDlgTest, OkReportsAndFocusesABadValueAndStaysOpen) {
  theApp().m_modelFlags = Bit(23);
  tavik_test::MessageBoxes boxes;
  CNewSheetDlg dlg;
    FillNewLabel(dlg);
  const auto result = RunDialog(dlg, [&boxes](CNewSheetDlg& d) {
    d.SetDlgItemText(CNewSheetDlg::IDC_LABEL_WIDTH, u"0.2");
    d.SetDlgItemText(CNewSheetDlg::IDC_RADIUS, u"1");
    d.ClickButton(plat::IDOK);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(plat::ToUtf8(boxes.shown[0].text), "Input a number from 0.00 to 0.20");
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_LABEL_WIDTH), u"0.39");
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_RADIUS), u"0.195");
    EXPECT_EQ(plat::Window::GetFocus(), d.GetDlgItem(CNewSheetDlg::IDC_RADIUS));
    // A text that is no number is refused by the exchange, as typed and again on OK.
    d.SetDlgItemText(CNewSheetDlg::IDC_LABEL_HEIGHT, u"abc");
    d.ClickButton(plat::IDOK);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(plat::ToUtf8(boxes.shown[2].text), "Please enter a number.");
    EXPECT_TRUE(d.IsWindowVisible());
    d.SetDlgItemText(CNewSheetDlg::IDC_LABEL_HEIGHT, u"1.97");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_DOUBLE_EQ(dlg.m_dLabelWidth, 0.39);
}

TEST(NewSheetDlgTest, AnEmptyDimensionStopsThePreview) {
  theApp().m_modelFlags = Bit(23);
  CNewSheetDlg dlg;
    FillNewLabel(dlg);
  RunDialog(dlg, [](CNewSheetDlg& d) {
    d.SetDlgItemText(CNewSheetDlg::IDC_LABEL_HEIGHT, u"");
    d.SetDlgItemText(CNewSheetDlg::IDC_LABEL_WIDTH, u"1.00");
    EXPECT_DOUBLE_EQ(d.m_dLabelWidth, 3.94);  // not taken while the height is empty
    d.SetDlgItemText(CNewSheetDlg::IDC_LABEL_HEIGHT, u"5.00");
    EXPECT_DOUBLE_EQ(d.m_dLabelWidth, 1.0);
    EXPECT_DOUBLE_EQ(d.m_dLabelHeight, 5.0);
    plat::ProcessPendingEvents();
    (void)PreviewColours(d);
    EXPECT_EQ(d.m_nDirection, 0);  // 127 mm high, 25.4 mm wide
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST(NewSheetDlgTest, TheTemplateButtonHandsOverToTheTemplates) {
  theApp().m_modelFlags = Bit(23);
  CNewSheetDlg dlg;
    FillNewLabel(dlg);
  dlg.m_bCancelAllowed = 0;
  const auto result = RunDialog(dlg, [](CNewSheetDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(plat::IDCANCEL)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(CNewSheetDlg::IDC_OPEN_TEMPLATE)->IsWindowVisible());
    d.ClickButton(CNewSheetDlg::IDC_OPEN_TEMPLATE);
  });
  EXPECT_EQ(result, plat::IDCANCEL);
  EXPECT_TRUE(dlg.m_templateRequested);
}

}  // namespace
