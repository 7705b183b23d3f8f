// "Table Properties", "Texts in cell" and "Table Cell Alignment" driven by control id: the
// values shown, the refusals (the framework's range messages, the grid that does not fit, the
// fields that take the focus with a beep), what the table and the view keep after OK and Apply,
// and a picture of each dialog.

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <functional>

#include "design/shell/dialogs/cell_size_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/table/dialogs/table_dlg.h"
#include "design/table/dialogs/table_text_dlg.h"
#include "design/table/tests/table_test_support.h"
#include "design/view/dialogs/table_cell_align_margin_dlg.h"
#include "design/view/tests/view_fixture.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/tests/window_press.h"

namespace {

using plat::Rect;

// A click on the upper or the lower arrow of the up-down `id`.
void PressArrow(plat::Dialog& d, unsigned id, bool up) {
  QWidget* arrows = d.GetDlgItem(id)->widget();
  plat::test::PressAt(arrows, QPoint(arrows->width() / 2, up ? arrows->height() / 4 : arrows->height() * 3 / 4));
}

template <class D>
struct Driver {
  explicit Driver(std::function<void(D&)> drive) : hook([drive](plat::Dialog& d) { drive(static_cast<D&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

ModelFlags CmykModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}

class TableDialogs : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterTableTraits();
    theApp().m_modelFlags = CmykModel();
    // A model that allows every character set.
    theApp().m_modelInfo.LoadFrom([](void* record) {
      std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
      return 0;
    });
    auto t = MakeTable(2, 2, {100, 100, 500, 400});
    t->m_pDocument = doc_.get();
    table_ = static_cast<CDrawTable*>(doc_->AddObject(std::move(t)));
  }
  CDrawTable* table_ = nullptr;
};

TEST_F(TableDialogs, TablePropertiesShowsAppliesAndRefuses) {
  tavik_test::MessageBoxes boxes;
  Driver<CTableDlg> driver([](CTableDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Table Properties");
    EXPECT_EQ(d.GetDlgItemText(CTableDlg::IDC_ROWS), u"2");
    EXPECT_EQ(d.GetDlgItemText(CTableDlg::IDC_WIDTH), u"1.57");
    EXPECT_EQ(d.GetDlgItemText(CTableDlg::IDC_LINE_WIDTH), u"0.04");
    tavik_test::SaveScreen(d, "table_dlg");
    // The line width's arrows step by 0.01 inch within 0.01 .. 1.96.
    struct Step {
      const char16_t* from;
      bool up;
      const char16_t* to;
    } steps[] = {{u"0.04", true, u"0.05"}, {u"1.96", true, u"1.96"}, {u"0.01", false, u"0.01"}, {u"0.04", false, u"0.03"}};
    for (const Step& s : steps) {
      d.SetDlgItemText(CTableDlg::IDC_LINE_WIDTH, s.from);
      PressArrow(d, CTableDlg::IDC_LINE_WIDTH_SPIN, s.up);
      EXPECT_EQ(d.GetDlgItemText(CTableDlg::IDC_LINE_WIDTH), s.to);
    }
    d.SetDlgItemText(CTableDlg::IDC_LINE_WIDTH, u"0.04");
    d.SetDlgItemText(CTableDlg::IDC_ROWS, u"21");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning()) << "rows beyond 20";
    // Two rows of cells with margins of 55 units and three more rows do not fit 1.18 inch.
    d.SetDlgItemText(CTableDlg::IDC_ROWS, u"5");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(d.GetDlgItem(CTableDlg::IDC_ROWS)->HasFocus());
    d.SetDlgItemText(CTableDlg::IDC_ROWS, u"3");
    d.SetDlgItemText(CTableDlg::IDC_LINE_WIDTH, u"0.05");
    d.CheckDlgButton(CTableDlg::IDC_ROTATION_0 + 1, 1);
    d.CheckDlgButton(CTableDlg::IDC_ROTATION_0, 0);
    d.ClickButton(plat::IDOK);
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(d.GetDlgItemText(CTableDlg::IDC_LINE_WIDTH), u"0.05");
  });
  for (auto& cell : table_->m_lstCells) cell->m_dVertMargin = 55;
  table_->OnOpen(view_.get());
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, u"Please enter an integer between 1 and 20.");
  EXPECT_EQ(boxes.shown[1].text,
            u"Inputted value cannot be displayed. \nAdjust number of rows and columns ,line width, and size.");
  EXPECT_EQ(table_->m_nLineWidth, 12) << "0.05 inch is 13 units, made even";
  EXPECT_EQ(table_->m_nQuarterTurns, 1);
  // Turned a quarter, the three rows asked for run across the screen: the table's columns.
  EXPECT_EQ(table_->m_nColumns, 3);
  EXPECT_EQ(table_->m_nRows, 2);
  EXPECT_EQ(int(table_->m_lstCells.size()), 6);
}

TEST_F(TableDialogs, CmykPrintNeverRestsMixedAndHidesWithoutProcessColours) {
  struct Case {
    ModelFlags model;
    int outputMode;
    bool shown;
  } cases[] = {{CmykModel(), 1, true}, {CmykModel(), 2, false}, {0, 1, false}};
  for (const Case& c : cases) {
    CTableDlg dlg;
    dlg.m_nRows = dlg.m_nColumns = 1;
    dlg.m_fLineWidth = 0.04f;
    dlg.m_fWidth = dlg.m_fHeight = 1.0f;
    dlg.m_nCmykState = 2;
    dlg.m_modelFlags = c.model;
    dlg.m_nOutputMode = c.outputMode;
    Driver<CTableDlg> driver([&](CTableDlg& d) {
      EXPECT_EQ(d.GetDlgItem(CTableDlg::IDC_CMYK_PRINT)->IsWindowVisible(), c.shown);
      EXPECT_EQ(d.IsDlgButtonChecked(CTableDlg::IDC_CMYK_PRINT), 2) << "a mixed table opens indeterminate";
      for (int expected : {0, 1, 0}) {
        if (!c.shown) break;
        d.ClickButton(CTableDlg::IDC_CMYK_PRINT);
        EXPECT_EQ(d.IsDlgButtonChecked(CTableDlg::IDC_CMYK_PRINT), expected);
      }
      d.ClickButton(plat::IDCANCEL);
    });
    dlg.DoModal();
  }
}

TEST_F(TableDialogs, TextsInCellChecksFieldsAndAppliesTheText) {
  CTableCellBase* cell = CellAt(*table_, 0, 0);
  cell->m_pText->m_strFaceName = u"Liberation Sans";
  table_->SelectCell(cell, false, false, nullptr);
  std::vector<std::u16string> beeps;
  Driver<CTableTextDlg> driver([&](CTableTextDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Texts in cell");
    EXPECT_FALSE(d.GetDlgItem(CTableTextDlg::IDC_APPLY)->IsWindowEnabled());
    tavik_test::SaveScreen(d, "table_text_dlg");
    d.SetDlgItemText(CTableTextDlg::IDC_TEXT, u"one\r\ntwo\r\nthree");
    EXPECT_TRUE(d.GetDlgItem(CTableTextDlg::IDC_APPLY)->IsWindowEnabled());
    // The cell is 140 units high: a vertical margin of 0.30 inch (76 units) leaves no room.
    struct Refusal {
      unsigned id;
      const char16_t* value;
    } refusals[] = {{CTableTextDlg::IDC_VERT_MARGIN, u"0.30"},
                    {CTableTextDlg::IDC_SIZE, u"0.03"},
                    {CTableTextDlg::IDC_WIDTH, u"0"}};
    for (const Refusal& r : refusals) {
      const std::u16string kept = d.GetDlgItemText(r.id);
      d.SetDlgItemText(r.id, r.value);
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning()) << r.id;
      EXPECT_TRUE(d.GetDlgItem(r.id)->HasFocus()) << r.id;
      d.SetDlgItemText(r.id, kept);
    }
    EXPECT_EQ(cell->m_pText->m_strText, u"") << "nothing applied while a field is refused";
    d.SetDlgItemText(CTableTextDlg::IDC_VERT_MARGIN, u"");
    d.SetDlgItemText(CTableTextDlg::IDC_SIZE, u"0.04");
    d.SetDlgItemText(CTableTextDlg::IDC_HORZ_MARGIN, u"0.05");
    d.ClickButton(CTableTextDlg::IDC_APPLY);
    EXPECT_TRUE(d.IsRunning()) << "Apply leaves the dialog open";
    EXPECT_EQ(d.m_nLineCount, 3);
    EXPECT_DOUBLE_EQ(cell->m_dHorzMargin, 12.7) << "Apply keeps hundredths";
    d.ClickButton(plat::IDOK);
  });
  table_->EditCellText(view_.get());
  EXPECT_EQ(cell->m_pText->m_strText, u"one\r\ntwo\r\nthree");
  EXPECT_EQ(cell->m_pText->m_aLines, (std::vector<std::u16string>{u"one", u"two", u"three"}));
  EXPECT_EQ(cell->m_nCharHeight, 10);
  EXPECT_DOUBLE_EQ(cell->m_dHorzMargin, 13.0) << "OK keeps whole tenths";
  EXPECT_DOUBLE_EQ(cell->m_dVertMargin, 0.0) << "an empty margin counts as 0";
}

// The colour list is the owner-drawn swatch list of the model's colours in the dialog's order,
// the tape's colour after the ribbon colours; the chosen swatch becomes the text's colour.
TEST_F(TableDialogs, TextsInCellListsTheModelsColoursAsSwatches) {
  CTableCellBase* cell = CellAt(*table_, 0, 0);
  cell->m_pText->m_nColorIndex = 3;
  table_->SelectCell(cell, false, false, nullptr);
  Driver<CTableTextDlg> driver([](CTableTextDlg& d) {
    auto* colors = d.Item<plat::ComboBox>(CTableTextDlg::IDC_COLOR);
    std::vector<int> listed;
    for (int i = 0; i < colors->GetCount(); ++i) {
      listed.push_back(int(colors->GetItemData(i)));
      EXPECT_EQ(colors->GetLBText(i), u"") << "a swatch, not a number";
    }
    ASSERT_GE(listed.size(), 14u);
    EXPECT_EQ(listed.front(), 1);
    const auto tape = std::find(listed.begin(), listed.end(), 0);
    ASSERT_NE(tape, listed.end());
    EXPECT_TRUE(std::all_of(listed.begin(), tape, [](int c) { return c <= 10 || c >= 38; }));
    EXPECT_TRUE(std::all_of(tape + 1, listed.end(), [](int c) { return c >= 12 && c <= 26; })) << "process colours";
    EXPECT_EQ(int(colors->GetItemData(colors->GetCurSel())), 3);
    colors->Choose(int(std::find(listed.begin(), listed.end(), 2) - listed.begin()));
    EXPECT_TRUE(d.GetDlgItem(CTableTextDlg::IDC_APPLY)->IsWindowEnabled());
    d.ClickButton(plat::IDOK);
  });
  table_->EditCellText(view_.get());
  EXPECT_EQ(cell->m_pText->m_nColorIndex, 2);
}

TEST_F(TableDialogs, CellAlignmentMarginsAreSteppedCheckedAndKept) {
  tavik_test::MessageBoxes boxes;
  Driver<CTableCellAlignMarginDlg> driver([](CTableCellAlignMarginDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Table Cell Alignment");
    EXPECT_EQ(d.GetDlgItemText(CTableCellAlignMarginDlg::IDC_TOP), u"0.00");
    EXPECT_EQ(d.GetDlgItemText(CTableCellAlignMarginDlg::IDC_LEFT), u"0.07");
    tavik_test::SaveScreen(d, "table_cell_align_margin_dlg");
    // Each margin's arrows step it by 0.01 inch within 0 .. 24.8; the upper arrow goes up.
    using M = CTableCellAlignMarginDlg;
    struct Step {
      unsigned edit, spin;
      const char16_t* from;
      bool up;
      const char16_t* to;
    } steps[] = {{M::IDC_BOTTOM, M::IDC_BOTTOM_SPIN, u"24.80", true, u"24.80"},
                 {M::IDC_TOP, M::IDC_TOP_SPIN, u"0.00", false, u"0.00"},
                 {M::IDC_LEFT, M::IDC_LEFT_SPIN, u"0.07", true, u"0.08"},
                 {M::IDC_RIGHT, M::IDC_RIGHT_SPIN, u"0.07", false, u"0.06"}};
    for (const Step& s : steps) {
      d.SetDlgItemText(s.edit, s.from);
      PressArrow(d, s.spin, s.up);
      EXPECT_EQ(d.GetDlgItemText(s.edit), s.to) << s.edit;
    }
    d.SetDlgItemText(M::IDC_BOTTOM, u"24.80");
    d.SetDlgItemText(M::IDC_LEFT, u"0.07");
    d.SetDlgItemText(CTableCellAlignMarginDlg::IDC_RIGHT, u"25");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    d.SetDlgItemText(CTableCellAlignMarginDlg::IDC_RIGHT, u"0.50");
    d.ClickButton(plat::IDOK);
  });
  view_->RouteCommand(ID_TABLECELL_MARGIN);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Please enter a number between 0 and 24.8.");
  EXPECT_EQ(view_->m_nCellMarginRight, 127);
  EXPECT_EQ(view_->m_nCellMarginBottom, 6299);
  std::uint32_t stored = 0;
  theApp().GetRegSetting(41, &stored);
  EXPECT_EQ(stored, 127u);
}

// Cancelled, Object Border Settings keeps the view's margins and the stored settings although
// the fields were changed.
TEST_F(TableDialogs, CellAlignmentMarginsCancelledChangeNothing) {
  Driver<CTableCellAlignMarginDlg> driver([](CTableCellAlignMarginDlg& d) {
    d.SetDlgItemText(CTableCellAlignMarginDlg::IDC_TOP, u"0.30");
    d.SetDlgItemText(CTableCellAlignMarginDlg::IDC_LEFT, u"0.50");
    plat::test::PressAt(plat::test::ButtonIn(d.widget()->window(), "Cancel"));
  });
  const auto stored = [](unsigned index) {
    std::uint32_t value = 7777;
    theApp().GetRegSetting(index, &value);
    return value;
  };
  const std::uint32_t top = stored(38), left = stored(40);
  ASSERT_TRUE(view_->RouteCommand(ID_TABLECELL_MARGIN));
  EXPECT_EQ(view_->m_nCellMarginTop, 0);
  EXPECT_EQ(view_->m_nCellMarginLeft, 19);
  EXPECT_EQ(stored(38), top);
  EXPECT_EQ(stored(40), left);
}

// The cell-size command asked through the menu: 0.50 inch is 127 units between the lines of the
// selected column, the columns after it move on by the difference, and the rows stay. Turned a
// quarter, the row-height command sizes the table's own columns.
TEST_F(TableDialogs, CellSizeSpacesTheSelectedLinesAndMovesTheRest) {
  struct Case {
    bool turned;
    unsigned command;
  } cases[] = {{false, menu_item::ID_TABLE_COLUMN_WIDTH}, {true, menu_item::ID_TABLE_ROW_HEIGHT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turned);
    if (c.turned) table_->Rotate90(table_->m_rcPosition);
    const auto cols = table_->m_pColLines, rows = table_->m_pRowLines;
    const int right = table_->m_rcPosition.right;
    const Rect b = CellAt(*table_, 0, 0)->m_rcBase;
    const plat::Point cell = At({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    Click(cell);
    Click(cell);
    ASSERT_EQ(table_->m_lstSelCells.size(), 1u);
    Driver<CCellSizeDlg> driver([](CCellSizeDlg& d) {
      d.SetDlgItemText(CCellSizeDlg::IDC_SIZE, u"0.50");
      d.ClickButton(plat::IDOK);
    });
    ASSERT_TRUE(view_->RouteCommand(c.command));
    const int delta = 137 - (cols[1] - cols[0]);
    EXPECT_EQ(table_->m_pColLines, (std::vector<int>{cols[0], cols[0] + 137, cols[2] + delta}));
    EXPECT_EQ(table_->m_pRowLines, rows);
    EXPECT_EQ(table_->m_rcPosition.right, right + delta);
    view_->Select(nullptr, false, true);
    CDrawTool::s_nCurrentShape = 0;
  }
}

// The character height follows the face and size only while the view's selection is the table
// alone; with another object selected beside it the field is left as it is.
TEST_F(TableDialogs, TextsInCellMeasuresTheCharacterHeightForOneSelectedObject) {
  for (bool two : {false, true}) {
    SCOPED_TRACE(two ? "two selected" : "one selected");
    view_->Select(table_, false, false);
    if (two) view_->Select(AddRect({600, 100, 700, 200}), true, false);
    ASSERT_EQ(view_->GetSelection().size(), two ? 2u : 1u);
    CTableTextDlg dlg;
    dlg.m_pView = view_.get();
    dlg.m_strFaceName = u"Liberation Sans";
    dlg.m_strSize = u"0.20";
    dlg.m_strWidth = u"100";
    dlg.m_bShowCharHeight = true;
    dlg.m_isCharsetAllowed = [](std::uint8_t) { return true; };
    Driver<CTableTextDlg> driver([&](CTableTextDlg& d) {
      const std::u16string opened = d.GetDlgItemText(CTableTextDlg::IDC_CHAR_HEIGHT);
      // Opened with two objects selected the field stays as the dialog starts it: empty.
      EXPECT_EQ(opened.empty(), two);
      d.SetDlgItemText(CTableTextDlg::IDC_SIZE, u"0.50");
      const std::u16string changed = d.GetDlgItemText(CTableTextDlg::IDC_CHAR_HEIGHT);
      EXPECT_EQ(changed.empty(), two);
      if (!two) {
        EXPECT_NE(changed, opened) << "measured again at the new size";
      }
      d.ClickButton(plat::IDCANCEL);
    });
    dlg.DoModal();
  }
}

}  // namespace
