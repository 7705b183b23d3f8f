// The record grid window: field lookups, print marks and records, column formats, and the window
// itself over the grid control (loading after it shows, the current record, the field-name
// display, the shell-print start, the number of rows and Save As of the database), and the grid's
// store of cell texts.

#include <memory>
#include <string>

#include "design/database/csv_file_save_dlg.h"
#include "design/database/csv_record_cnt_dlg.h"
#include "design/database/tests/database_fixture.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/application.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid_control.h"
#include "platform/ui/tests/window_press.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QWindow>

namespace {

// The tool bar's button of command `id` in the grid window.
QWidget* ToolButton(CCsvDlg& grid, unsigned id) {
  QWidget* bar = grid.GetToolBar().widget();
  return bar != nullptr ? bar->findChild<QWidget*>(QString::number(id)) : nullptr;
}

using Rows = std::vector<std::vector<std::string>>;

// A grid of field names and records, columns from 2 on, with the given marks in column 1.
void Fill(CCsvDlg& grid, const std::vector<std::vector<std::u16string>>& rows, std::vector<int> marked = {}) {
  grid.m_grid.SetCols(int(rows[0].size()) + 2);
  grid.m_grid.SetRows(int(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) grid.m_grid.SetTextMatrix(int(r), int(c) + 2, rows[r][c]);
  }
  grid.m_pRowFlags.assign(rows.size() - 1, 0);
  for (int r : marked) grid.MarkRow(true, r);
}

TEST_F(DatabaseTest, LookupsReadTheHeaderRowExactlyAndTheLeftmostWins) {
  Fill(grid_, {{u"Name", u"Code", u"Name", u"name"}, {u"bolt", u"", u"second", u"lower"}, {u"nut", u"7", u"", u""}});
  struct Case {
    int row;
    const char16_t* field;
    const char* value;
    const char* text;
    int found;
  } cases[] = {
      {1, u"Name", "bolt", "bolt", 1},   {2, u"Name", "nut", "nut", 1},  {1, u"name", "lower", "lower", 1},
      {1, u"Code", "", " ", 1},          {2, u"Code", "7", "7", 1},      {1, u"NAME", "", "", 0},
      {0, u"Name", "", "", 0},           {3, u"Name", "", "", 0},        {1, u"Print", "", "", 0},
  };
  for (const Case& c : cases) {
    int found = 0;
    EXPECT_EQ(plat::ToUtf8(grid_.GetFieldValue(c.row, c.field, &found)), c.value) << c.row << plat::ToUtf8(c.field);
    EXPECT_EQ(found, c.found) << c.row << plat::ToUtf8(c.field);
    EXPECT_EQ(plat::ToUtf8(grid_.GetTextFieldValue(c.row, c.field)), c.text) << c.row << plat::ToUtf8(c.field);
    found = 0;
    EXPECT_EQ(plat::ToUtf8(grid_.GetImageFieldValue(c.row, c.field, &found)), c.value);
    EXPECT_EQ(plat::ToUtf8(grid_.GetSymbolFieldValue(c.row, c.field, &found)), c.value);
  }
  EXPECT_EQ(grid_.GetFieldNameList(), u"Name\tCode\tName\tname\t");
  // Empty headers read as their default names, and lookups find those.
  grid_.m_grid.SetTextMatrix(0, 3, u"");
  grid_.FormatGrid(false);
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(0, 3), u"F2");
  EXPECT_EQ(grid_.GetTextFieldValue(2, u"F2"), u"7");
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(0, 1), u"Print");
}

TEST_F(DatabaseTest, MarkedRowsCountUnderTheInterfacesOwnMark) {
  Fill(grid_, {{u"n"}, {u"1"}, {u"2"}, {u"3"}, {u"4"}, {u"5"}}, {2, 5});
  EXPECT_EQ(grid_.CountMarkedRows(), 2);
  EXPECT_EQ(grid_.GetMarkedRow(1), 2);
  EXPECT_EQ(grid_.GetMarkedRow(2), 5);
  EXPECT_EQ(grid_.GetMarkedRow(3), -1);
  EXPECT_EQ(grid_.m_pRowFlags, (std::vector<int>{0, 1, 0, 0, 1}));
  EXPECT_EQ(grid_.GetRecordCount(), 5);
  // A mark of the other language is no mark.
  grid_.m_grid.SetTextMatrix(3, 1, u"\u25CB");
  EXPECT_EQ(grid_.CountMarkedRows(), 2);
  theApp().m_uiLanguage = 1;
  EXPECT_EQ(grid_.CountMarkedRows(), 1);
  EXPECT_EQ(grid_.GetMarkedRow(1), 3);
  theApp().m_uiLanguage = 0;
  // Row 0 marks or clears every row; a row outside the records is passed over.
  grid_.MarkRow(false, 0);
  EXPECT_EQ(grid_.CountMarkedRows(), 0);
  grid_.MarkRow(true, 9);
  grid_.MarkRow(true, -1);
  EXPECT_EQ(grid_.m_pRowFlags, (std::vector<int>{0, 0, 0, 0, 0}));
  // Only the field names: no record, no mark, no value.
  Fill(grid_, {{u"n"}});
  grid_.m_grid.SetRows(1);
  EXPECT_EQ(grid_.GetRecordCount(), 0);
  EXPECT_EQ(grid_.CountMarkedRows(), 0);
  EXPECT_EQ(grid_.GetMarkedRow(1), -1);
  EXPECT_EQ(grid_.GetTextFieldValue(1, u"n"), u"");
}

TEST_F(DatabaseTest, ColumnsAreSizedForTheirWidestTextOrTwelveSpaces) {
  Fill(grid_, {{u"a", u"header"}, {u"b", u"a much longer value"}, {u"c", u"a much longer valuf"}});
  // Equal widths: the upper row wins.
  EXPECT_EQ(grid_.FindWidestCells(), (std::vector<int>{-1, -1, -1, 1}));
  grid_.FormatGrid(true);
  const int space = grid_.m_grid.MeasureText(u" ");
  EXPECT_EQ(grid_.m_grid.GetColWidth(2), (grid_.m_grid.MeasureText(std::u16string(13, u' ')) + 2 * space) * 15);
  EXPECT_EQ(grid_.m_grid.GetColWidth(3), (grid_.m_grid.MeasureText(u"a much longer value ") + 2 * space) * 15);
  // The format string's texts are gone again: the header row keeps its names.
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(0, 2), u"a");
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(0, 0), u"");
  EXPECT_EQ(grid_.m_grid.GetColAlignment(1), CMSHFlexGrid::kAlignCenterCenter);
  EXPECT_EQ(grid_.m_grid.GetColAlignment(3), CMSHFlexGrid::kAlignLeftCenter);
}

TEST(RecordGridStore, TheDefaultMeasureCountsWideCharactersTwiceWhereverTheyStand) {
  const CMSHFlexGrid grid;
  // Seven pixels a character; a wide one (U+1100 on, surrogate halves not) takes fourteen, in the
  // first four, the next four or the last odd ones of a text.
  const struct {
    std::u16string text;
    int width;
  } cases[] = {
      {u"", 0},
      {u"abcdefghi", 63},
      {u"\u4E00bcdefghi", 70},
      {u"abcd\u1100fghi", 70},
      {u"abcdefgh\uAC00", 70},
      {u"abc\u10FFefgh\u0101", 63},
      {u"a\U0001F600bcdef", 56},
      {u"\uFF21\uFF22\uFF23\uFF24\uFF25", 70},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.MeasureText(c.text), c.width) << plat::ToUtf8(c.text);
}

// --- the window ---


TEST_F(GridWindowTest, LoadsOnceShownAndFollowsTheCurrentRecord) {
  doc_.m_recordRow = 2;
  ASSERT_TRUE(grid_.Create(nullptr));
  EXPECT_TRUE(grid_.IsWindowVisible());
  EXPECT_EQ(grid_.GetRecordCount(), 1) << "the file loads after the window shows";
  app_->PumpMessages();
  EXPECT_EQ(Cells(), (Rows{{"code", "name"}, {"A-1", "bolt"}, {"B-2", "nut"}, {"C-3", "washer"}}));
  EXPECT_EQ(grid_.GetWindowText(), u"CSV/TXT/XLSX Database  -  2 / 3");
  EXPECT_EQ(grid_.m_grid.GetBackColorSel(), 0xFFFF00u);
  auto* control = grid_.GetGridControl();
  ASSERT_NE(control, nullptr);
  tavik_test::SaveScreen(grid_, "record_grid_window");

  // Another row clicked: the document's record and the view hear of it; another column of the
  // same row changes nothing.
  view_.messages.clear();
  control->ClickCell(3, 2);
  EXPECT_EQ(doc_.m_recordRow, 3);
  EXPECT_EQ(view_.messages, std::vector<unsigned>{WM_RECORD_CHANGED});
  EXPECT_EQ(grid_.GetWindowText(), u"CSV/TXT/XLSX Database  -  3 / 3");
  control->ClickCell(3, 3);
  EXPECT_EQ(view_.messages.size(), 1u);
  // Going to a row moves the grid, not the document.
  grid_.GoToRow(1);
  EXPECT_EQ(grid_.m_grid.GetRow(), 1);
  grid_.GoToRow(4);
  EXPECT_EQ(grid_.m_grid.GetRow(), 1);
  // Neither Esc nor the close box ends the window.
  grid_.OnCancel();
  EXPECT_TRUE(grid_.IsWindowVisible());
  // The idle refresh of the active window keeps its columns at least 100 twips wide.
  grid_.m_grid.SetColWidth(2, 40);
  grid_.SendMessage(WM_REFRESH_GRID_UI);
  EXPECT_EQ(grid_.m_grid.GetColWidth(2), 100);
  EXPECT_EQ(grid_.m_grid.GetBackColorSel(), 0xFFFF00u);
}

TEST_F(GridWindowTest, PrintingFromTheShellLoadsWithoutShowing) {
  theApp().m_bShellPrint = true;
  ASSERT_TRUE(grid_.Create(nullptr));
  EXPECT_FALSE(grid_.IsWindowVisible());
  EXPECT_EQ(grid_.GetRecordCount(), 3);
  EXPECT_EQ(grid_.GetTextFieldValue(3, u"name"), u"washer");
  // A file that fails then clears the link but leaves the view alone.
  doc_.m_linkFile = u"x";
  view_.messages.clear();
  EXPECT_FALSE(grid_.LoadDatabaseFile(Write("short.csv", "ab")));
  EXPECT_TRUE(doc_.m_linkFile.empty());
  EXPECT_TRUE(view_.messages.empty());
}

TEST_F(GridWindowTest, FieldNameDisplayIsTheToolBarsCheckButton) {
  ASSERT_TRUE(grid_.Create(nullptr));
  app_->PumpMessages();
  QWidget* button = ToolButton(grid_, CCsvDlg::ID_FIELD_NAME_DISPLAY);
  ASSERT_NE(button, nullptr);
  plat::test::PressAt(button);
  EXPECT_TRUE(theApp().m_bFieldNameDisplay);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(plat::ToUtf8(boxes_[0].text).rfind("Window cannot be operated while displaying field name.\nIn order", 0), 0u);
  plat::test::PressAt(button);
  EXPECT_FALSE(theApp().m_bFieldNameDisplay);
  EXPECT_EQ(boxes_.size(), 1u) << "turning it off asks nothing";
  // A load turns it off too.
  theApp().m_bFieldNameDisplay = true;
  ASSERT_TRUE(grid_.LoadDatabaseFile(grid_.m_strFilePath));
  EXPECT_FALSE(theApp().m_bFieldNameDisplay);
}

TEST_F(GridWindowTest, ToolBarButtonsFollowTheFocusTheClipboardAndTheSelection) {
  ASSERT_TRUE(grid_.Create(nullptr));
  app_->PumpMessages();
  plat::ToolBar& bar = grid_.GetToolBar();
  // The tips are the commands' strings with their keys.
  EXPECT_EQ(bar.GetButtonTip(CCsvDlg::ID_CUT), u"Cut Ctrl+X");
  EXPECT_EQ(bar.GetButtonTip(CCsvDlg::ID_DELETE_ROW), u"Delete Row Ctrl+R");
  EXPECT_EQ(bar.GetButtonTip(CCsvDlg::ID_FIELD_NAME_DISPLAY),
            u"Display the field name of the text that has been added to the  layout. \nField Name");

  auto* control = grid_.GetGridControl();
  ASSERT_NE(control, nullptr);
  auto* view = dynamic_cast<QTableView*>(control->widget());
  ASSERT_NE(view, nullptr);
  const auto cellPoint = [&](int row, int col) {
    const plat::Rect r = control->CellRect(row, col);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  plat::test::PressAt(view, cellPoint(2, 3));
  ASSERT_EQ(grid_.m_grid.GetRow(), 2);
  struct State {
    bool cut, paste, deleteRow;
  };
  const auto refreshed = [&] {
    grid_.SendMessage(WM_REFRESH_GRID_UI);
    return State{bar.IsButtonEnabled(CCsvDlg::ID_CUT), bar.IsButtonEnabled(CCsvDlg::ID_PASTE),
                 bar.IsButtonEnabled(CCsvDlg::ID_DELETE_ROW)};
  };
  // One cell: no whole record to delete; Paste only while the clipboard holds text.
  ASSERT_TRUE(plat::SetClipboardText(u"x"));
  State s = refreshed();
  EXPECT_TRUE(s.cut);
  EXPECT_TRUE(s.paste);
  EXPECT_FALSE(s.deleteRow);
  const std::uint8_t bytes[] = {1, 2};
  ASSERT_TRUE(plat::SetClipboardData(plat::RegisterClipboardFormat(u"Tavik grid test"), bytes));
  EXPECT_FALSE(refreshed().paste);
  ASSERT_TRUE(plat::SetClipboardText(u"x"));

  // A record's caption pressed: its whole row is selected and can go.
  QHeaderView* captions = view->verticalHeader();
  plat::test::PressAt(captions->viewport(), QPoint(captions->width() / 2, captions->sectionViewportPosition(0) +
                                                                              captions->sectionSize(0) / 2));
  int sel[4];
  grid_.GetSelection(sel);
  EXPECT_EQ(std::vector<int>(sel, sel + 4), (std::vector<int>{2, 1, 3, 1}));
  s = refreshed();
  EXPECT_TRUE(s.deleteRow);
  EXPECT_TRUE(s.paste);
  // The mark column is fixed too: a click there picks the record, whose mark it turns over.
  plat::test::PressAt(view, cellPoint(2, 1));
  grid_.GetSelection(sel);
  EXPECT_EQ(std::vector<int>(sel, sel + 4), (std::vector<int>{2, 2, 3, 2}));
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(2, 1), u"") << "every record was marked by the load";
  EXPECT_TRUE(refreshed().deleteRow);
  // and the record the caption picked goes by the button.
  plat::test::PressAt(captions->viewport(), QPoint(captions->width() / 2, captions->sectionViewportPosition(0) +
                                                                              captions->sectionSize(0) / 2));
  grid_.MarkRow(false, 1);
  plat::test::PressAt(ToolButton(grid_, CCsvDlg::ID_DELETE_ROW));
  EXPECT_EQ(Cells(), (Rows{{"code", "name"}, {"B-2", "nut"}, {"C-3", "washer"}}));
  EXPECT_TRUE(boxes_.empty());

  // Editing a cell: the editing buttons wait for the editor.
  grid_.MarkRow(false, 0);
  plat::test::PressAt(view, cellPoint(2, 2));
  grid_.BeginCellEdit();
  auto* edit = grid_.Item<plat::Edit>(CCsvDlg::IDC_EDIT_CELL);
  ASSERT_TRUE(edit->IsWindowVisible());
  ASSERT_EQ(plat::Window::GetFocus(), edit);
  s = refreshed();
  EXPECT_FALSE(s.cut);
  EXPECT_FALSE(s.paste);
  EXPECT_FALSE(s.deleteRow);
  EXPECT_FALSE(bar.IsButtonEnabled(CCsvDlg::ID_ADD_TO_LAYOUT));
  EXPECT_TRUE(bar.IsButtonEnabled(CCsvDlg::ID_FIELD_NAME_DISPLAY));
}

TEST_F(GridWindowTest, TheWindowsKeysActOnTheGridAndLeaveTheCellEditorAlone) {
  ASSERT_TRUE(grid_.Create(nullptr));
  app_->PumpMessages();
  grid_.MarkRow(false, 0);
  auto* control = grid_.GetGridControl();
  auto* view = dynamic_cast<QTableView*>(control->widget());
  ASSERT_NE(view, nullptr);
  QHeaderView* captions = view->verticalHeader();
  plat::test::PressAt(captions->viewport(), QPoint(captions->width() / 2, captions->sectionViewportPosition(1) +
                                                                              captions->sectionSize(1) / 2));
  QWindow* window = plat::test::ActivateWindowOf(view);
  // On the grid: Ctrl+R deletes the picked record, Delete empties the current cell.
  QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(Cells(), (Rows{{"code", "name"}, {"A-1", "bolt"}, {"C-3", "washer"}}));
  const plat::Rect cell = control->CellRect(2, 3);
  plat::test::PressAt(view, QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  QTest::keyClick(window, Qt::Key_Delete);
  EXPECT_EQ(Cells(), (Rows{{"code", "name"}, {"A-1", "bolt"}, {"C-3", ""}}));
  // In the cell editor the keys are the editor's: no record goes, Delete edits the text.
  grid_.m_grid.SetCol(2);
  grid_.BeginCellEdit();
  auto* edit = grid_.Item<plat::Edit>(CCsvDlg::IDC_EDIT_CELL);
  ASSERT_EQ(plat::Window::GetFocus(), edit);
  QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(window, Qt::Key_Home);
  QTest::keyClick(window, Qt::Key_Delete);
  EXPECT_EQ(Cells(), (Rows{{"code", "name"}, {"A-1", "bolt"}, {"C-3", ""}}));
  EXPECT_EQ(edit->GetWindowText(), u"-3");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(GridWindowTest, NumberOfRowsGrowsOrCutsAtTheEndWithinTheCellLimit) {
  ASSERT_TRUE(grid_.Create(nullptr));
  app_->PumpMessages();
  grid_.MarkRow(false, 2);
  struct Step {
    const char16_t* typed;
    int answer;  // to the question before rows go
    int records;
    std::vector<std::string> said;
  } steps[] = {
      {u"5", plat::IDOK, 5, {}},
      {u"0", plat::IDOK, 5, {"Please enter an integer between 1 and 65535."}},
      {u"2", plat::IDCANCEL, 5, {"The current value is less than the number of rows. \nThe remain rows will be deleted, do you wish to proceed? "}},
      {u"2", plat::IDOK, 2, {"The current value is less than the number of rows. \nThe remain rows will be deleted, do you wish to proceed? "}},
      // 4 columns: 350000 / 4 - 1 = 87499 records at most, above the dialog's own 65535.
      {u"65535", plat::IDOK, 65535, {}},
  };
  for (const Step& s : steps) {
    boxes_.clear();
    int answer = s.answer;
    plat::ScopedMessageBoxHook answers([&](const plat::MessageBoxRequest& r) {
      boxes_.push_back(r);
      return r.flags & plat::MB_OKCANCEL ? answer : plat::IDOK;
    });
    plat::ScopedModalDialogHook typing([&](plat::Dialog& d) {
      EXPECT_EQ(d.templateId(), CCsvRecordCntDlg::IDD);
      d.TypeText(CCsvRecordCntDlg::IDC_ROWS, s.typed);
      d.ClickButton(plat::IDOK);
    });
    grid_.SetModified(false);
    grid_.OnNumberOfRows();
    EXPECT_EQ(grid_.GetRecordCount(), s.records) << plat::ToUtf8(s.typed);
    EXPECT_EQ(Shown(), s.said) << plat::ToUtf8(s.typed);
  }
  // New rows come unmarked; the marks kept stay where they were.
  EXPECT_EQ(grid_.m_pRowFlags.size(), 65535u);
  EXPECT_EQ(grid_.m_pRowFlags[0], 1);
  EXPECT_EQ(grid_.m_pRowFlags[1], 0);
  EXPECT_EQ(grid_.m_pRowFlags[2], 0);
  EXPECT_EQ(grid_.CountMarkedRows(), 1);
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(65535, 0), u"Row 65535");
  EXPECT_TRUE(grid_.m_bModified);
}

TEST(RecordGridStore, CellTextsSurviveReplacementAppendsAndCompaction) {
  CMSHFlexGrid grid;
  ASSERT_TRUE(grid.SetRows(4));
  ASSERT_TRUE(grid.SetCols(5));
  auto file = std::make_shared<std::u16string>(u"alpha,beta gamma,delta");
  grid.AdoptText(file, *file);
  grid.SetTextMatrix(1, 2, std::u16string_view(*file).substr(0, 5));
  grid.SetTextMatrix(1, 3, std::u16string_view(*file).substr(6, 10));
  file.reset();  // the grid's reference keeps the text
  grid.SetTextMatrix(2, 2, u"a text that stays");
  grid.AppendTextMatrix(1, 2, u" and more");
  // A cell set from another cell's text, and from its own.
  grid.SetTextMatrix(3, 4, grid.GetTextMatrix(2, 2));
  grid.SetTextMatrix(2, 2, grid.GetTextMatrix(2, 2).substr(2));
  // Many replacements of one cell: the store compacts itself again and again meanwhile.
  for (int i = 0; i < 200'000; ++i) grid.SetTextMatrix(3, 2, u"replaced text number " + plat::FromAscii(std::to_string(i)));
  grid.AppendTextMatrix(2, 2, u"!");
  EXPECT_EQ(grid.GetTextMatrix(1, 2), u"alpha and more");
  EXPECT_EQ(grid.GetTextMatrix(1, 3), u"beta gamma");
  EXPECT_EQ(grid.GetTextMatrix(2, 2), u"text that stays!");
  EXPECT_EQ(grid.GetTextMatrix(3, 4), u"a text that stays");
  EXPECT_EQ(grid.GetTextMatrix(3, 2), u"replaced text number 199999");
  // Rows and columns cut and removed give their texts up; the rest stay.
  ASSERT_TRUE(grid.SetCols(4));
  EXPECT_TRUE(grid.RemoveItem(1));
  for (int i = 0; i < 100'000; ++i) grid.SetTextMatrix(1, 3, plat::FromAscii(std::to_string(i)) + u" again");
  EXPECT_EQ(grid.GetTextMatrix(1, 2), u"text that stays!");
  EXPECT_EQ(grid.GetTextMatrix(1, 3), u"99999 again");
  EXPECT_EQ(grid.GetTextMatrix(2, 2), u"replaced text number 199999");
  EXPECT_EQ(grid.GetTextMatrix(2, 4), u"");
}

TEST_F(DatabaseTest, GrowthPastTheCellLimitIsRefused) {
  // Seven columns allow 49999 records when growing, not 50000.
  for (const auto& [typed, closes] : {std::pair{u"49999", true}, std::pair{u"50000", false}}) {
    CCsvRecordCntDlg dialog;
    dialog.m_nRows = 3;
    dialog.m_nCurrentRows = 4;
    dialog.m_nCurrentCols = 7;
    boxes_.clear();
    plat::ScopedModalDialogHook typing([&](plat::Dialog& d) {
      d.TypeText(CCsvRecordCntDlg::IDC_ROWS, typed);
      d.ClickButton(plat::IDOK);
      EXPECT_EQ(d.IsRunning(), !closes);
    });
    dialog.DoModal();
    EXPECT_EQ(boxes_.empty(), closes);
    if (!closes) {
      EXPECT_EQ(Shown(), std::vector<std::string>{"Not displayed because there is too much data."});
    }
  }
}

TEST_F(DatabaseTest, SaveAsOffersTheEncodingsAndWritesTheChosenType) {
  grid_.m_strFilePath = Write("parts.csv", "\xEF\xBB\xBF" "code,name\nA-1,\"b,olt\"\n");
  ASSERT_TRUE(grid_.LoadDatabaseFile(grid_.m_strFilePath));
  grid_.SetModified(true);
  plat::FileDialogRequest asked;
  std::u16string answer;
  int filter = 2, choice = kEncodingUtf16;
  bool confirmed = true;
  plat::ScopedCommonDialogHooks hooks{{.file = [&](const plat::FileDialogRequest& request) {
                                         asked = request;
                                         confirmed = !request.confirm || request.confirm(answer, choice);
                                         plat::FileDialogResult result{confirmed, {answer}, filter};
                                         result.choice = choice;
                                         return result;
                                       },
                                       .folder = nullptr,
                                       .color = nullptr}};
  // A text file with tabs in UTF-16.
  answer = plat::FromUtf8((dir_ / "out.txt").string());
  ASSERT_TRUE(grid_.SaveDatabaseAs());
  EXPECT_EQ(asked.title, u"Save Database");
  EXPECT_EQ(asked.filterIndex, 1) << "a .csv file proposes the CSV type";
  EXPECT_EQ(asked.fileName, u"parts.csv");
  EXPECT_EQ(asked.choice, kEncodingUtf8) << "the file's own encoding is proposed";
  ASSERT_EQ(asked.choiceItems.size(), 4u);
  EXPECT_EQ(asked.choiceItems[2].second, u"Utf-8");
  EXPECT_EQ(asked.choiceItems[3].second, u"ANSI (Windows-1252)");
  EXPECT_TRUE(asked.choiceActive(u"x.csv"));
  EXPECT_FALSE(asked.choiceActive(u"x.XLSX"));
  EXPECT_EQ(Read(dir_ / "out.txt"), std::string("\xFF\xFE" "c\0o\0d\0e\0\t\0n\0a\0m\0e\0\r\0\n\0", 24) +
                                        std::string("A\0-\0" "1\0\t\0\"\0b\0,\0o\0l\0t\0\"\0\r\0\n\0", 26));
  EXPECT_FALSE(grid_.m_bModified);
  EXPECT_EQ(grid_.m_strFilePath, dir_ / "parts.csv") << "the grid's own file stays";

  // The code page without a mark asks first; No keeps the dialog.
  filter = 1;
  choice = kEncodingAnsi;
  plat::ScopedMessageBoxHook no([&](const plat::MessageBoxRequest& r) {
    boxes_.push_back(r);
    return plat::IDNO;
  });
  answer = plat::FromUtf8((dir_ / "ansi.csv").string());
  EXPECT_FALSE(grid_.SaveDatabaseAs());
  EXPECT_EQ(Shown().back().rfind("In the case that Shift-JIS is chosen", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ansi.csv"));

  // A workbook name writes a workbook, whatever encoding; a workbook's data proposes UTF-16.
  answer = plat::FromUtf8((dir_ / "out.xlsx").string());
  grid_.m_strSheetName = u"Parts";
  ASSERT_TRUE(grid_.SaveDatabaseAs());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out.xlsx"));
  grid_.m_bExcelSource = true;
  grid_.m_strFilePath = dir_ / "out.xlsx";
  grid_.SaveDatabaseAs();
  EXPECT_EQ(asked.choice, kEncodingUtf16);
  EXPECT_EQ(asked.filterIndex, 3);
}

}  // namespace
