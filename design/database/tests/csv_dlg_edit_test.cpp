// Editing the records in the grid window: the clipboard text of a copy, pastes of every shape
// (one cell, a matching block, a block of another shape, past the last row), the protection of
// rows marked for printing, rows inserted and deleted, print marks, Tab and Shift+Tab, and the
// in-place editor opened and closed with Enter.

#include <gtest/gtest.h>

#include "design/database/tests/database_fixture.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class GridEditTest : public GridWindowTest {
 protected:
  void SetUp() override {
    GridWindowTest::SetUp();
    grid_.m_strFilePath = Write("five.csv", "a,b,c,d\n1,2,3,4\n5,6,7,8\n9,10,11,12\n13,14,15,16\n17,18,19,20\n");
    ASSERT_TRUE(grid_.Create(nullptr));
    app_->PumpMessages();
    ASSERT_EQ(grid_.GetRecordCount(), 5);
    // A loaded file's records are all marked for printing; the tests mark their own.
    grid_.MarkRow(false, 0);
  }
  void Select(int row, int col, int rowSel, int colSel) {
    grid_.m_grid.SetRow(row);
    grid_.m_grid.SetCol(col);
    grid_.m_grid.SetRowSel(rowSel);
    grid_.m_grid.SetColSel(colSel);
  }
  void Command(unsigned id) { grid_.SendMessage(plat::WM_COMMAND, id); }
  std::string At(int row, int col) const { return plat::ToUtf8(grid_.m_grid.GetTextMatrix(row, col)); }
  std::vector<int> Selection() const {
    int s[4];
    grid_.GetSelection(s);
    return {s[1], s[0], s[3], s[2]};
  }
};

TEST_F(GridEditTest, CopyWritesTabsAndLineBreaksAndPasteFillsTheBlockFromTheCurrentCell) {
  Select(1, 2, 2, 3);
  Command(CCsvDlg::ID_COPY);
  EXPECT_EQ(plat::GetClipboardText(), std::u16string(u"1\t2\r\n5\t6\r\n"));
  EXPECT_FALSE(grid_.m_bModified) << "a copy changes nothing";

  // The two rows of two cells go to row 3, column 4 and stay selected.
  Select(3, 4, 3, 4);
  Command(CCsvDlg::ID_PASTE);
  EXPECT_EQ(Cells()[3], (std::vector<std::string>{"9", "10", "1", "2"}));
  EXPECT_EQ(Cells()[4], (std::vector<std::string>{"13", "14", "5", "6"}));
  EXPECT_EQ(Selection(), (std::vector<int>{3, 4, 4, 5}));
  EXPECT_TRUE(grid_.m_bModified);

  // Two lines without a final break: the only carriage return goes, one cell takes "ab".
  plat::SetClipboardText(u"a\r\nb");
  Select(1, 2, 1, 2);
  Command(CCsvDlg::ID_PASTE);
  EXPECT_EQ(At(1, 2), "ab");
  EXPECT_EQ(At(2, 2), "5");
}

TEST_F(GridEditTest, PasteShapesAndTheEdgeOfTheGrid) {
  plat::SetClipboardText(u"x\ty\tz\r\nx\ty\tz\r\nx\ty\tz\r\n");
  // A 2 x 2 selection refuses the 3 x 3 block with both messages in one box.
  Select(1, 2, 2, 3);
  Command(CCsvDlg::ID_PASTE);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Shown()[0], plat::ToUtf8(CTavikApp::LoadStringRes(34170) + CTavikApp::LoadStringRes(34171)));
  EXPECT_EQ(At(1, 2), "1");
  // A 3 x 3 selection takes it.
  Select(1, 2, 3, 4);
  Command(CCsvDlg::ID_PASTE);
  EXPECT_EQ(At(3, 4), "z");
  EXPECT_EQ(At(1, 5), "4");

  // From the next-to-last row the block is cut short: Cancel keeps the cells, OK pastes the part
  // that fits.
  boxes_.clear();
  plat::ScopedMessageBoxHook cancel{[this](const plat::MessageBoxRequest& r) {
    boxes_.push_back(r);
    return plat::IDCANCEL;
  }};
  Select(4, 4, 4, 4);
  Command(CCsvDlg::ID_PASTE);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Shown()[0], "The data source exceeds the row or column data limit. \nOnly part of the data has been pasted.\n\n");
  EXPECT_EQ(At(4, 4), "15");
  {
    plat::ScopedMessageBoxHook ok{[](const plat::MessageBoxRequest&) { return plat::IDOK; }};
    Select(4, 4, 4, 4);
    Command(CCsvDlg::ID_PASTE);
  }
  EXPECT_EQ(Cells()[4], (std::vector<std::string>{"13", "14", "x", "y"}));
  EXPECT_EQ(Cells()[5], (std::vector<std::string>{"17", "18", "x", "y"}));
}

// Marked rows are not changed by cut, paste, delete, the editor or deleting rows; inserting
// moves the marks with their rows.
TEST_F(GridEditTest, MarkedRowsAreProtectedAndInsertedRowsMoveTheMarks) {
  grid_.MarkRow(true, 4);
  plat::SetClipboardText(u"q");
  for (unsigned id : {CCsvDlg::ID_CUT, CCsvDlg::ID_PASTE, CCsvDlg::ID_DELETE_CELLS, CCsvDlg::ID_DELETE_ROW}) {
    SCOPED_TRACE(id);
    boxes_.clear();
    Select(3, 2, 4, 5);
    Command(id);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Shown()[0], "Rows that are selected for printing cannot be changed. \nPlease deselect row and try again.");
    EXPECT_EQ(Cells()[4], (std::vector<std::string>{"13", "14", "15", "16"}));
  }
  boxes_.clear();
  Select(4, 3, 4, 3);
  grid_.BeginCellEdit();
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_FALSE(grid_.Item<plat::Edit>(CCsvDlg::IDC_EDIT_CELL)->IsWindowVisible());

  // Rows 4 to 6 do not exist; rows 3 to 5 selected: an empty row at 3, the selection one lower.
  grid_.m_bModified = false;
  Select(3, 2, 5, 5);
  Command(CCsvDlg::ID_INSERT_ROW);
  EXPECT_EQ(grid_.GetRecordCount(), 6);
  EXPECT_EQ(Cells()[3], (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Cells()[4], (std::vector<std::string>{"9", "10", "11", "12"}));
  EXPECT_EQ(Selection(), (std::vector<int>{4, 2, 6, 5}));
  EXPECT_EQ(grid_.CountMarkedRows(), 1);
  EXPECT_EQ(grid_.GetMarkedRow(1), 5) << "the mark moved down with its row";
  EXPECT_EQ(grid_.m_pRowFlags, (std::vector<int>{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(At(6, 0), "Row 6");
  EXPECT_TRUE(grid_.m_bModified);
}

TEST_F(GridEditTest, DeleteRowNeedsWholeRowsAndKeepsTheLastRecordEmptied) {
  Select(2, 3, 3, 5);
  Command(CCsvDlg::ID_DELETE_ROW);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Shown()[0], "Please delete after selecting all rows.");
  EXPECT_EQ(grid_.GetRecordCount(), 5);

  Select(2, 5, 3, 2);
  Command(CCsvDlg::ID_DELETE_ROW);
  EXPECT_EQ(grid_.GetRecordCount(), 3);
  EXPECT_EQ(Cells()[2], (std::vector<std::string>{"13", "14", "15", "16"}));
  EXPECT_EQ(At(3, 0), "Row 3");
  EXPECT_EQ(grid_.m_grid.GetRow(), 2);

  Select(1, 2, 3, 5);
  Command(CCsvDlg::ID_DELETE_ROW);
  EXPECT_EQ(grid_.GetRecordCount(), 1) << "the last record stays";
  EXPECT_EQ(Cells(), (Rows{{"a", "b", "c", "d"}, {"", "", "", ""}}));
  EXPECT_EQ(At(1, 0), "Row 1");
}

TEST_F(GridEditTest, PrintMarksTabMovesAndTheCellEditor) {
  grid_.m_bModified = false;
  Select(2, 3, 4, 3);
  Command(CCsvDlg::ID_PRINT_ROW);
  EXPECT_EQ(grid_.CountMarkedRows(), 3);
  Select(3, 2, 3, 2);
  Command(CCsvDlg::ID_DO_NOT_PRINT_ROW);
  EXPECT_EQ(grid_.m_pRowFlags, (std::vector<int>{0, 1, 0, 1, 0}));
  EXPECT_FALSE(grid_.m_bModified) << "marks are no change of the data";
  // A press in the mark column reverses each selected row's mark on release.
  Select(1, 1, 2, 1);
  g_bMarkClickPending = true;
  grid_.OnMouseUpGrid(1, 0, 0, 0);
  EXPECT_EQ(grid_.m_pRowFlags, (std::vector<int>{1, 0, 0, 1, 0}));
  EXPECT_FALSE(g_bMarkClickPending);
  grid_.MarkRow(false, 0);

  struct Move {
    int row, col;
    unsigned id;
    int toRow, toCol;
  };
  const Move moves[] = {
      {5, 5, CCsvDlg::ID_NEXT_CELL, 1, 2},     {1, 2, CCsvDlg::ID_PREVIOUS_CELL, 5, 5},
      {2, 3, CCsvDlg::ID_NEXT_CELL, 2, 4},     {2, 5, CCsvDlg::ID_NEXT_CELL, 3, 2},
      {3, 2, CCsvDlg::ID_PREVIOUS_CELL, 2, 5},
  };
  for (const Move& m : moves) {
    Select(m.row, m.col, m.row, m.col);
    Command(m.id);
    EXPECT_EQ(grid_.m_grid.GetRow(), m.toRow) << m.row << "," << m.col;
    EXPECT_EQ(grid_.m_grid.GetCol(), m.toCol) << m.row << "," << m.col;
  }

  // Enter on one cell opens the editor on its text; Enter again stores it and moves down.
  Select(4, 3, 4, 3);
  grid_.OnOK();
  auto* edit = grid_.Item<plat::Edit>(CCsvDlg::IDC_EDIT_CELL);
  ASSERT_TRUE(edit->IsWindowVisible());
  EXPECT_EQ(edit->GetWindowText(), u"14");
  EXPECT_FALSE(grid_.m_bAccelEnabled) << "the keys belong to the editor";
  edit->Type(u"fourteen");
  grid_.OnOK();
  EXPECT_EQ(At(4, 3), "fourteen");
  EXPECT_FALSE(edit->IsWindowVisible());
  EXPECT_TRUE(grid_.m_bAccelEnabled);
  EXPECT_EQ(grid_.m_grid.GetRow(), 5);
  grid_.OnOK();
  grid_.OnOK();
  EXPECT_EQ(grid_.m_grid.GetRow(), 5) << "the last row stays";
  // Several cells selected: Enter does nothing.
  Select(1, 2, 2, 3);
  grid_.OnOK();
  EXPECT_FALSE(edit->IsWindowVisible());
}

TEST(ClipboardText, MeasuredByLines) {
  EXPECT_EQ(CCsvDlg::MeasureClipboardText(u"a"), std::make_pair(0, 0));
  EXPECT_EQ(CCsvDlg::MeasureClipboardText(u"a\tb\rc"), std::make_pair(1, 1));
  EXPECT_EQ(CCsvDlg::MeasureClipboardText(u"a\rb\tc\td\r"), std::make_pair(2, 2));
}

}  // namespace
