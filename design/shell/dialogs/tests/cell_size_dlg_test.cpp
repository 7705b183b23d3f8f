// The cell-size dialog over a stand-in table: the row and column forms, the new table rectangle,
// sizes below the line width or the least size, out of range, and sizes the table refuses.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/shell/dialogs/cell_size_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/tests/window_press.h"

namespace {

// Types sizes into the dialog and checks the table rectangle that comes out, or the message that
// refuses the size. The table here records each rectangle offered to ResizeGrid and accepts it
// when all four edges lie in -32000..32000. A test sets the selected cells and their extent, and
// TypeAndPressOk then runs the dialog and returns its result, the messages shown and where the
// focus was after OK. Expected sizes count 254 units to the inch.
class StandInTable : public CCellSizeTable {
 public:
  int GetLineWidth() const override { return lineWidth; }
  plat::Rect GetBaseRect() const override { return base; }
  bool ResizeGrid(const plat::Rect& rect) override {
    offered.push_back(rect);
    const auto in = [](int v) { return v >= -32000 && v <= 32000; };
    return in(rect.left) && in(rect.top) && in(rect.right) && in(rect.bottom);
  }
  int lineWidth = 3;
  plat::Rect base{0, 0, 1000, 500};
  std::vector<plat::Rect> offered;
};

struct Outcome {
  std::intptr_t result;
  std::vector<std::string> messages;
  bool focusOnSize = false;
};

// Types `typed` and presses OK; Cancel when the dialog stayed open.
Outcome TypeAndPressOk(CCellSizeDlg& dlg, const std::u16string& typed, const std::function<void(CCellSizeDlg&)>& look = {}) {
  // Set up before DoModal so that messages raised by OK are collected for the outcome.
  tavik_test::MessageBoxes boxes;
  Outcome outcome;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& cell = static_cast<CCellSizeDlg&>(d);
    // Runs before the typing, so it still sees the text the dialog opened with.
    if (look) look(cell);
    cell.TypeText(CCellSizeDlg::IDC_SIZE, typed);
    plat::test::PressAt(cell.GetDlgItem(plat::IDOK)->widget());
    // Read straight after the press, while the hook still holds the dialog; a refusal that returns
    // the user to the edit shows up here.
    outcome.focusOnSize = cell.GetDlgItem(CCellSizeDlg::IDC_SIZE)->HasFocus();
  });
  outcome.result = dlg.DoModal();
  for (const auto& box : boxes.shown) outcome.messages.push_back(plat::ToUtf8(box.text));
  return outcome;
}

TEST(CellSizeDlgTest, TwoRowsOfHalfAnInchGrowTheTableByTheirNewPitch) {
  StandInTable table;
  CCellSizeDlg dlg;
  dlg.m_pTable = &table;
  dlg.m_fCellSize = 0.3f;
  // The rectangle holds cell indices with both ends included, so 2..3 counts as 3 - 2 + 1 = 2
  // rows.
  dlg.m_rcSelCells = {0, 2, 4, 3};     // columns 0..4, rows 2..3
  dlg.m_rcSelExtent = {0, 100, 1000, 300};
  const Outcome outcome = TypeAndPressOk(dlg, u"0.50", [](CCellSizeDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Row Height:");
    EXPECT_EQ(d.GetDlgItemText(CCellSizeDlg::IDC_LABEL), u"Cell Height:");
    EXPECT_EQ(d.GetDlgItemText(CCellSizeDlg::IDC_SIZE), u"0.30");
    tavik_test::SaveScreen(d, "cell_size_dlg");
  });
  EXPECT_EQ(outcome.result, plat::IDOK);
  EXPECT_TRUE(outcome.messages.empty());
  // 0.50 inch is 127 units; each row takes the 3-unit line as well: 2 x 130 less the 200 before.
  ASSERT_EQ(table.offered.size(), 1u);
  // The growth of 260 - 200 = 60 goes to the bottom edge, 500 to 560; the other three edges stay.
  EXPECT_EQ(table.offered[0], (plat::Rect{0, 0, 1000, 560}));
  EXPECT_FLOAT_EQ(dlg.m_fCellSize, 0.5f);
}

TEST(CellSizeDlgTest, ColumnFormWidensTheTable) {
  StandInTable table;
  CCellSizeDlg dlg;
  dlg.m_pTable = &table;
  dlg.m_bColumnMode = true;
  dlg.m_rcSelCells = {1, 0, 1, 5};  // column 1 alone
  dlg.m_rcSelExtent = {200, 0, 400, 500};
  const Outcome outcome = TypeAndPressOk(dlg, u"1.00", [](CCellSizeDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Column Width:");
    EXPECT_EQ(d.GetDlgItemText(CCellSizeDlg::IDC_LABEL), u"Cell Width:");
    tavik_test::SaveScreen(d, "cell_size_dlg_column");
  });
  EXPECT_EQ(outcome.result, plat::IDOK);
  ASSERT_EQ(table.offered.size(), 1u);
  // One inch is 254 units, plus the 3-unit line, in place of the 200 units the column spanned: the
  // right edge moves from 1000 to 1057.
  EXPECT_EQ(table.offered[0], (plat::Rect{0, 0, 1000 + 254 + 3 - 200, 500}));
}

TEST(CellSizeDlgTest, RefusedSizesKeepTheDialogOpen) {
  struct Case {
    const char* name;
    std::u16string typed;
    // Both limits are compared in units and may be met exactly: 0.01 inch is under a line of 5 and
    // is refused, 0.02 inch is 5 and passes. The 0.00 row uses a line width and least size of 0,
    // so neither of these limits can refuse it and the range message must come.
    int lineWidth, minSize;
    // The top of the range fits because this table starts low: 125.98 inches is 31999 units, and
    // 31999 + 3 - 100 moves the bottom from -30500 to 1402. With the base at 31000, 100 inches is
    // 25400 units and pushes the bottom to 56803, which ResizeGrid refuses.
    plat::Rect base;
    std::string message;  // the start of the one message shown
    // True when the size passed the dialog's own checks and reached ResizeGrid, even if the table
    // then refused it.
    bool offered;
    bool focusOnSize;  // OK was pressed: the refusals of the range and of the table send the focus back
  } cases[] = {
      {"below the line width", u"0.01", 5, 0, {0, 0, 1000, 500}, "Cannot set a value less than the \"Line Width\"", false, false},
      {"below the least size", u"0.10", 3, 40, {0, 0, 1000, 500}, "Cannot set a value less than the \"Line Width\"", false, false},
      {"at the least size", u"0.16", 3, 41, {0, 0, 1000, 500}, "", true, false},  // 0.16 inch is 41 units
      {"at the line width", u"0.02", 5, 0, {0, 0, 1000, 500}, "", true, false},   // 0.02 inch is 5 units
      {"above the range", u"125.99", 3, 0, {0, 0, 1000, 500}, "Please enter a number between 0.01 and 125.98.", false, true},
      {"below the range", u"0.00", 0, 0, {0, 0, 1000, 500}, "Please enter a number between 0.01 and 125.98.", false, true},
      {"the range's top", u"125.98", 3, 0, {0, -31000, 1000, -30500}, "", true, false},
      {"beyond what the table can show", u"100", 3, 0, {0, 31000, 1000, 31500}, "The input value cannot be displayed", true, true},
  };
  for (const Case& c : cases) {
    StandInTable table;
    table.lineWidth = c.lineWidth;
    table.base = c.base;
    CCellSizeDlg dlg;
    dlg.m_pTable = &table;
    dlg.m_nMinSize = c.minSize;
    dlg.m_rcSelCells = {0, 0, 0, 0};
    dlg.m_rcSelExtent = {0, 0, 1000, 100};
    const Outcome outcome = TypeAndPressOk(dlg, c.typed);
    EXPECT_EQ(table.offered.empty(), !c.offered) << c.name;
    if (c.message.empty()) {
      EXPECT_EQ(outcome.result, plat::IDOK) << c.name;
      EXPECT_TRUE(outcome.messages.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(outcome.result, plat::IDCANCEL) << c.name;
    ASSERT_EQ(outcome.messages.size(), 1u) << c.name;
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(outcome.messages[0].rfind(c.message, 0), 0u) << c.name << ": " << outcome.messages[0];
    EXPECT_EQ(outcome.focusOnSize, c.focusOnSize) << c.name;
  }
}

}  // namespace
