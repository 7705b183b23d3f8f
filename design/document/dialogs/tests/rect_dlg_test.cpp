// The rectangle properties dialog: controls per shape kind, the line layout, the check-box and
// spin handlers, and OK's rotation, length and range rules.

#include <gtest/gtest.h>

#include "design/document/dialogs/rect_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"

namespace {

// Returns the lowest single flag that is a CMYK model, or 0 if there is none. Fill uses it so that
// the CMYK box is shown unless a test changes the models.
ModelFlags AnyCmykModel() {
  for (int bit = 0; bit < 36; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}

// Kind 3 is the line, the only kind given a length. The base rectangle agrees with the sizes at
// 254 units to the inch: 3.0 inches are 762 units and 1.5 inches are 381.
void Fill(CRectDlg& dlg, int kind) {
  dlg.m_nShapeKind = kind;
  dlg.m_strTitle = kind == 3 ? u"Line Properties" : u"Rectangle Properties";
  dlg.m_fWidth = 3.0f;
  dlg.m_fHeight = 1.5f;
  dlg.m_fLineWidth = 0.02f;
  dlg.m_fCircleRadius = 0.25f;
  dlg.m_fLength = kind == 3 ? 2.0f : 0.0f;
  dlg.m_nRotation = 90;
  dlg.m_rcBase = {0, 0, 762, 381};
  dlg.m_modelFlags = AnyCmykModel();
}

template <class Drive>
std::intptr_t RunDialog(CRectDlg& dlg, Drive drive) {
  // Calls `drive` from within DoModal. Each `drive` has to close the dialog with a button, and
  // that button's id is the result.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CRectDlg&>(d)); });
  return dlg.DoModal();
}

bool Shown(CRectDlg& d, unsigned id) { return d.GetDlgItem(id)->IsWindowVisible(); }

// Kinds 1 and 3 have a radius, kind 2 alone the perfect circle box, and kind 3 alone a length. The
// line also loses width, height, the internal line box and the spin.
TEST(RectDlgTest, EachShapeKindShowsItsOwnControls) {
  const struct {
    int kind;
    bool radius, circle, length, width, noInternalLine, spin;
  } cases[] = {
      {0, false, false, false, true, true, true},
      {1, true, false, false, true, true, true},
      {2, false, true, false, true, true, true},
      {3, true, false, true, false, false, false},
  };
  for (const auto& c : cases) {
    CRectDlg dlg;
    Fill(dlg, c.kind);
    RunDialog(dlg, [&](CRectDlg& d) {
      // `d` and `dlg` are the same object, seen from inside and outside the run.
      EXPECT_EQ(d.GetWindowText(), dlg.m_strTitle);
      EXPECT_EQ(Shown(d, CRectDlg::IDC_RADIUS), c.radius) << c.kind;
      EXPECT_EQ(Shown(d, CRectDlg::IDC_RADIUS_LABEL), c.radius) << c.kind;
      EXPECT_EQ(Shown(d, CRectDlg::IDC_PERFECT_CIRCLE), c.circle) << c.kind;
      EXPECT_EQ(Shown(d, CRectDlg::IDC_LENGTH), c.length) << c.kind;
      EXPECT_EQ(Shown(d, CRectDlg::IDC_WIDTH), c.width) << c.kind;
      EXPECT_EQ(Shown(d, CRectDlg::IDC_HEIGHT), c.width) << c.kind;
      EXPECT_EQ(Shown(d, CRectDlg::IDC_NO_INTERNAL_LINE), c.noInternalLine) << c.kind;
      EXPECT_EQ(Shown(d, CRectDlg::IDC_LINE_WIDTH_SPIN), c.spin) << c.kind;
      // There are two labels for the line width at different places, and exactly one may be
      // visible: the second belongs to the line's layout.
      EXPECT_NE(Shown(d, CRectDlg::IDC_LINE_WIDTH_LABEL), Shown(d, CRectDlg::IDC_LINE_WIDTH_LABEL2)) << c.kind;
      EXPECT_TRUE(Shown(d, CRectDlg::IDC_ROTATION)) << c.kind;
      EXPECT_TRUE(Shown(d, CRectDlg::IDC_CMYK_PRINT)) << c.kind;
      EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_WIDTH), u"3.00");
      EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_LINE_WIDTH), u"0.02");
      EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_ROTATION), u"90");
      // The line moves controls about, so the layout is checked for every kind and has to come
      // back without a single fault.
      EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{}) << c.kind;
      tavik_test::SaveScreen(d, "rect_dlg_kind" + std::to_string(c.kind));
      d.ClickButton(plat::IDCANCEL);
    });
  }
}

TEST(RectDlgTest, ALineTakesTheRowsOfTheHiddenSizeControls) {
  CRectDlg dlg;
  Fill(dlg, 3);
  dlg.m_bNoInternalLine = true;  // hidden for a line: the line width stays editable
  RunDialog(dlg, [](CRectDlg& d) {
    // Created without a modal run and without Fill, so its controls stay where the template puts
    // them.
    CRectDlg plain;  // the template's own places, for comparison
    ASSERT_TRUE(plain.Create());
    auto at = [](plat::Dialog& dl, unsigned id) { return dl.GetDlgItem(id)->GetWindowRect(); };
    // The rotation moves into the radius row and the line width into the height row.
    EXPECT_EQ(at(d, CRectDlg::IDC_ROTATION), at(plain, CRectDlg::IDC_RADIUS));
    EXPECT_EQ(at(d, CRectDlg::IDC_LINE_WIDTH), at(plain, CRectDlg::IDC_HEIGHT));
    EXPECT_EQ(at(d, CRectDlg::IDC_LINE_WIDTH_LABEL2), at(plain, CRectDlg::IDC_HEIGHT_LABEL));
    // The radius changes its row but keeps its own column, hence the separate checks of top and
    // left.
    EXPECT_EQ(at(d, CRectDlg::IDC_RADIUS).top, at(plain, CRectDlg::IDC_HEIGHT).top);
    EXPECT_EQ(at(d, CRectDlg::IDC_RADIUS).left, at(plain, CRectDlg::IDC_RADIUS).left);
    EXPECT_TRUE(d.GetDlgItem(CRectDlg::IDC_LINE_WIDTH)->IsWindowEnabled());
    // Tab goes OK, Cancel, Length, Rotation, Line Width, Circle Radius, CMYK Print, Fix Position.
    const std::vector<unsigned> tabs = d.GetTabOrder();
    const std::vector<unsigned> expected{plat::IDOK, plat::IDCANCEL, CRectDlg::IDC_LENGTH, CRectDlg::IDC_ROTATION,
                                         CRectDlg::IDC_LINE_WIDTH, CRectDlg::IDC_RADIUS, CRectDlg::IDC_CMYK_PRINT,
                                         CRectDlg::IDC_FIX_POSITION};
    // Tab order is a ring, and the list may begin at any control. Turning it to start at OK makes
    // the comparison independent of that start.
    auto start = std::find(tabs.begin(), tabs.end(), unsigned(plat::IDOK));
    // Without this stop a missing OK button would leave the range below starting at the end.
    ASSERT_NE(start, tabs.end());
    std::vector<unsigned> fromOk(start, tabs.end());
    fromOk.insert(fromOk.end(), tabs.begin(), start);
    EXPECT_EQ(fromOk, expected);
    // The comparison dialog was opened by Create, so it has to be closed here by hand.
    plain.EndDialog(plat::IDCANCEL);
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST(RectDlgTest, NoInternalLineDisablesTheLineWidthOfOtherShapes) {
  CRectDlg dlg;
  Fill(dlg, 0);
  RunDialog(dlg, [](CRectDlg& d) {
    EXPECT_TRUE(d.GetDlgItem(CRectDlg::IDC_LINE_WIDTH)->IsWindowEnabled());
    // Each click must update the line width box at once, in both directions and without waiting
    // for OK.
    d.ClickButton(CRectDlg::IDC_NO_INTERNAL_LINE);
    EXPECT_FALSE(d.GetDlgItem(CRectDlg::IDC_LINE_WIDTH)->IsWindowEnabled());
    d.ClickButton(CRectDlg::IDC_NO_INTERNAL_LINE);
    EXPECT_TRUE(d.GetDlgItem(CRectDlg::IDC_LINE_WIDTH)->IsWindowEnabled());
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST(RectDlgTest, PerfectCircleMakesBothSidesTheSmallerOneOnEveryClick) {
  CRectDlg dlg;
  Fill(dlg, 2);
  const auto result = RunDialog(dlg, [](CRectDlg& d) {
    // The sides are 3.00 and 1.50, so both become 1.50.
    d.ClickButton(CRectDlg::IDC_PERFECT_CIRCLE);
    EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_WIDTH), u"1.50");
    EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_HEIGHT), u"1.50");
    // The height is now the smaller side, 0.70 against 1.50. The next click clears the box and
    // still copies 0.70 into the width.
    d.SetDlgItemText(CRectDlg::IDC_HEIGHT, u"0.70");
    d.ClickButton(CRectDlg::IDC_PERFECT_CIRCLE);  // unchecking does the same
    EXPECT_EQ(d.IsDlgButtonChecked(CRectDlg::IDC_PERFECT_CIRCLE), 0);
    EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_WIDTH), u"0.70");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_FLOAT_EQ(dlg.m_fWidth, 0.7f);
}

TEST(RectDlgTest, ThePerfectCircleSetByTheCallerShowsTheSmallerSide) {
  CRectDlg dlg;
  Fill(dlg, 2);
  // No click happens here: the smaller side has to be applied while the dialog opens.
  dlg.m_bPerfectCircle = true;
  RunDialog(dlg, [](CRectDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_WIDTH), u"1.50");
    d.ClickButton(plat::IDCANCEL);
  });
}

// The step is 0.01 and the result is clamped afterwards. Empty text counts as 0 and steps up to
// 0.01; 200 steps down to 199.99 and is cut to 125.98.
TEST(RectDlgTest, TheLineWidthSpinStaysWithin001And12598) {
  const struct {
    const char16_t* text;
    bool up;
    const char16_t* shown;
  } cases[] = {
      {u"0.02", false, u"0.01"}, {u"0.01", false, u"0.01"}, {u"125.98", true, u"125.98"},
      {u"0.50", true, u"0.51"},  {u"", true, u"0.01"},      {u"200", false, u"125.98"},
  };
  CRectDlg dlg;
  Fill(dlg, 0);
  RunDialog(dlg, [&](CRectDlg& d) {
    auto* spin = d.Item<plat::SpinButton>(CRectDlg::IDC_LINE_WIDTH_SPIN);
    for (const auto& c : cases) {
      d.SetDlgItemText(CRectDlg::IDC_LINE_WIDTH, c.text);
      if (c.up) spin->ClickUp();
      else spin->ClickDown();
      EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_LINE_WIDTH), c.shown);
    }
    // The handler stores the value in the member as well as in the box, before any OK. The number
    // is that of the last case, so the order of the table matters.
    EXPECT_FLOAT_EQ(d.m_fLineWidth, 125.98f);
    d.ClickButton(plat::IDCANCEL);
  });
}

// The stored angle is always in 0..359. For -9999999, the lowest value accepted, the remainder
// after 27777 full turns is -279, and one more turn makes it 81.
TEST(RectDlgTest, OkNormalisesTheRotation) {
  const struct {
    const char16_t* text;
    int stored;
  } cases[] = {{u"-90", 270}, {u"720", 0}, {u"359", 359}, {u"361", 1}, {u"-9999999", 81}};
  for (const auto& c : cases) {
    CRectDlg dlg;
    Fill(dlg, 0);
    const auto result = RunDialog(dlg, [&](CRectDlg& d) {
      d.SetDlgItemText(CRectDlg::IDC_ROTATION, c.text);
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(dlg.m_nRotation, c.stored);
  }
}

TEST(RectDlgTest, ANewLengthScalesTheLinesWidthAndHeight) {
  CRectDlg dlg;
  Fill(dlg, 3);
  // The length starts at 2.0, so typing 4.00 gives a factor of 2: the width goes from 1.0 to 2.0
  // and the height from 0.5 to 1.0.
  dlg.m_fWidth = 1.0f;
  dlg.m_fHeight = 0.5f;
  const auto result = RunDialog(dlg, [](CRectDlg& d) {
    d.SetDlgItemText(CRectDlg::IDC_LENGTH, u"4.00");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_FLOAT_EQ(dlg.m_fWidth, 2.0f);
  EXPECT_FLOAT_EQ(dlg.m_fHeight, 1.0f);
  EXPECT_FLOAT_EQ(dlg.m_fLength, 4.0f);
}

TEST(RectDlgTest, ALineWithoutLengthKeepsItsSizeInsteadOfScalingByInfinity) {
  CRectDlg dlg;
  Fill(dlg, 3);
  // The factor would be 1.00 divided by 0. With no old length to compare with, width and height
  // must stay as they were.
  dlg.m_fLength = 0;
  RunDialog(dlg, [](CRectDlg& d) {
    d.SetDlgItemText(CRectDlg::IDC_LENGTH, u"1.00");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_FLOAT_EQ(dlg.m_fWidth, 3.0f);
  EXPECT_FLOAT_EQ(dlg.m_fHeight, 1.5f);
}

// The line width starts at 0.01 but the width may be 0, and a fraction in the rotation gets
// another message than a whole number out of range. Only one field is spoiled in each case, so the
// message and the focus must belong to it.
TEST(RectDlgTest, RefusalsKeepTheDialogOpen) {
  const struct {
    unsigned id;
    const char16_t* text;
    const char16_t* message;
  } cases[] = {
      {CRectDlg::IDC_LINE_WIDTH, u"0.00", u"Please enter a number between 0.01 and 125.98."},
      {CRectDlg::IDC_WIDTH, u"126", u"Please enter a number between 0 and 125.98."},
      {CRectDlg::IDC_ROTATION, u"10000000", u"Please enter an integer between -9999999 and 9999999."},
      {CRectDlg::IDC_ROTATION, u"1.5", u"Please enter an integer."},
  };
  for (const auto& c : cases) {
    CRectDlg dlg;
    Fill(dlg, 1);
    tavik_test::MessageBoxes boxes;
    RunDialog(dlg, [&](CRectDlg& d) {
      d.SetDlgItemText(c.id, c.text);
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_TRUE(d.GetDlgItem(c.id)->HasFocus());
      d.ClickButton(plat::IDCANCEL);
    });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.message);
  }
}

TEST(RectDlgTest, TheCoordinateRangeTestGetsTheTurnedSize) {
  CRectDlg dlg;
  Fill(dlg, 0);
  std::vector<std::pair<plat::Rect, int>> asked;
  // Answers false on the first call and true afterwards, so the first OK is refused and the second
  // goes through. It keeps what it was asked, and `asked` has to outlive the run because it is
  // captured by reference.
  dlg.m_isInCoordinateRange = [&](const plat::Rect& r, int angle) {
    asked.emplace_back(r, angle);
    return asked.size() > 1;
  };
  tavik_test::MessageBoxes boxes;
  const auto result = RunDialog(dlg, [](CRectDlg& d) {
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  ASSERT_EQ(asked.size(), 2u);
  // The sizes were not edited, so 3.00 by 1.50 inches give back the base rectangle.
  EXPECT_EQ(asked[0].first, (plat::Rect{0, 0, 762, 381}));
  // The angle is handed over in the opposite sense: 360 - 90 = 270.
  EXPECT_EQ(asked[0].second, 270);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
}

TEST(RectDlgTest, ModelsDecideTheFillLabelAndTheCmykBox) {
  CRectDlg dlg;
  Fill(dlg, 0);
  // The document's model decides the wording of the box: bit 2 gives "Fill In", while bit 1 below
  // gives "No internal line".
  dlg.m_documentModelFlags = ModelFlags{1} << 2;
  RunDialog(dlg, [](CRectDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_NO_INTERNAL_LINE), u"Fill In");
    d.ClickButton(plat::IDCANCEL);
  });
  CRectDlg second;
  Fill(second, 0);
  // Fill has set a CMYK model in m_modelFlags, so here it is the document's model alone that hides
  // the CMYK box.
  second.m_documentModelFlags = ModelFlags{1} << 1;
  RunDialog(second, [](CRectDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(CRectDlg::IDC_NO_INTERNAL_LINE), u"No internal line");
    EXPECT_FALSE(d.GetDlgItem(CRectDlg::IDC_CMYK_PRINT)->IsWindowVisible());
    d.ClickButton(plat::IDCANCEL);
  });
  // A model without CMYK printing has no CMYK box either.
  CRectDlg third;
  Fill(third, 1);
  third.m_modelFlags = ModelFlags{1} << 1;
  // If bit 1 ever became a CMYK model, this case would no longer test what it is meant to, so it
  // stops here.
  ASSERT_FALSE(IsCmykModel(third.m_modelFlags));
  // The document's model is changed from the one that hid the box above, leaving m_modelFlags to
  // account for it.
  third.m_documentModelFlags = ModelFlags{1} << 23;
  RunDialog(third, [](CRectDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CRectDlg::IDC_CMYK_PRINT)->IsWindowVisible());
    d.ClickButton(plat::IDCANCEL);
  });
}

}  // namespace
