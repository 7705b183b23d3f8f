// The record grid's workbooks: a worksheet read into the grid as it is displayed, and the grid
// written back as one worksheet of a workbook with every other worksheet kept.

#include <algorithm>

#include "design/database/csv_dlg.h"
#include "design/database/excel_facade.h"
#include "design/database/excel_sheet_select_dlg.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {
constexpr unsigned kMsgProtectedWorkbook = 43329;
constexpr unsigned kMsgNoXlsWriter = 34290;
// Longer sheets show their progress in the main window's status bar.
constexpr int kRowsShownFrom = 50;
}  // namespace

// Settles which sheet to read, then hands over to ReadWorksheet. Cancelling the sheet chooser
// returns false without a message, since the user made that choice.
bool CCsvDlg::LoadWorkbook(const std::filesystem::path& path) {
  CExcelFacade excel;
  std::vector<std::u16string> names;
  // A workbook without a sheet to list (none, or only entries that name no sheet part) says so
  // rather than offering an empty choice.
  if (!excel.StartExcel() || !excel.OpenWorkbook(path, true) || !excel.GetSheetNames(names) || names.empty()) {
    plat::MessageBox(this, OpenErrorText(path, plat::FromUtf8(excel.GetLastError())), {}, plat::MB_OK);
    return false;
  }
  // The remembered name is kept only on an exact match, case included. Otherwise a sole sheet is
  // taken without asking, and several sheets bring up the chooser.
  if (m_strSheetName.empty() || std::find(names.begin(), names.end(), m_strSheetName) == names.end()) {
    if (names.size() == 1) {
      m_strSheetName = names.front();
    } else {
      CExcelSheetSelectDlg chooser(this);
      chooser.SetSheetNames(names);
      if (chooser.DoModal() != plat::IDOK) return false;
      m_strSheetName = chooser.GetSelectedSheet();
    }
  }
  // Set by ReadWorksheet when it has shown its own message or the user cancelled, so that a
  // failure is not reported twice.
  bool reported = false;
  if (!ReadWorksheet(excel, path, m_strSheetName, &reported)) {
    if (!reported) plat::MessageBox(this, OpenErrorText(path, plat::FromUtf8(excel.GetLastError())), {}, plat::MB_OK);
    return false;
  }
  return true;
}

bool CCsvDlg::ReadWorksheet(CExcelFacade& excel, const std::filesystem::path& path, const std::u16string& name,
                            bool* reported) {
  *reported = false;
  if (!excel.SelectWorksheet(name)) return false;
  const int rows = excel.GetRowCount(), columns = excel.GetColumnCount();
  m_grid.SetRedraw(false);
  // The grid is cut to 2 rows first because SetCols checks columns times current rows against the
  // cell limit, and the rows of the previous records must not count. Two columns in front belong
  // to the grid, so sheet column c lands in grid column c + 2: a sheet of 3 rows by 5 columns
  // needs 3 by 7. The grid has at least 2 rows, even for an empty sheet.
  if (!m_grid.SetRows(2) || !m_grid.SetCols(columns + 2) || !m_grid.SetRows(std::max(rows, 2))) {
    m_grid.SetRedraw(true);
    plat::MessageBox(this, CTavikApp::LoadStringRes(kMsgTooManyRows), {}, plat::MB_OK);
    *reported = true;
    return false;
  }
  // Needed because the loop below skips empty cells: without it, old text would show through
  // wherever the sheet has none.
  m_grid.Clear();
  CStatusProgress progress(rows > kRowsShownFrom, rows);
  std::vector<std::u16string> texts;
  for (int r = 0; r < rows; ++r) {
    progress.SetPos(r);
    if (progress.CancelRequested()) {
      m_bLoadCancelled = *reported = true;
      return false;
    }
    if (!excel.ReadRowText(r, columns, texts) || int(texts.size()) < columns) {
      m_grid.SetRedraw(true);
      plat::MessageBox(this, OpenErrorText(path, {}), {}, plat::MB_OK);
      FailLoad(true);
      *reported = true;
      return false;
    }
    for (int c = 0; c < columns; ++c) {
      std::u16string& text = texts[std::size_t(c)];
      // The pieces of a cell with line breaks are joined into one line.
      text.erase(std::remove(text.begin(), text.end(), u'\n'), text.end());
      if (!text.empty()) m_grid.SetTextMatrix(r, c + 2, std::move(text));
    }
  }
  // Passes the sheet's own row count, which can be lower than the grid's minimum of 2.
  FinishLoad(rows);
  return true;
}

// Until SaveWorkbookAs the facade only collects the sheet name and the rows in memory, so a
// failure before that call leaves the file at `path` as it was.
bool CCsvDlg::SaveWorkbook(const std::filesystem::path& path) {
  const auto fail = [this](unsigned id) {
    ShowMessageById(id);
    return false;
  };
  const bool xls = plat::EqualsNoCase(plat::FromUtf8(path.extension().string()), u".xls");
  if (xls && !CExcelFacade::CanSaveXls()) return fail(kMsgNoXlsWriter);
  CExcelFacade excel;
  if (!excel.StartExcel()) return fail(kMsgWriteError);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::vector<std::u16string> names;
    if (!excel.OpenWorkbook(path, false) || !excel.GetSheetNames(names)) return fail(kMsgOpenError);
    const bool present = std::any_of(names.begin(), names.end(),
                                     [&](const std::u16string& n) { return plat::EqualsNoCase(n, m_strSheetName); });
    if (present) {
      bool isProtected = false;
      // Asked before the sheet is selected, so that a protected workbook gets its own message
      // rather than a general write error. Protection of the workbook's structure counts too.
      if (!excel.IsSheetProtected(m_strSheetName, &isProtected)) return fail(kMsgWriteError);
      if (isProtected) return fail(kMsgProtectedWorkbook);
      // Besides finding the sheet, this takes over the file's spelling of its name: with "records"
      // in m_strSheetName and "Records" in the file, "Records" is written.
      if (!excel.SelectWorksheet(m_strSheetName)) return fail(kMsgOpenError);
      if (!excel.ReplaceWorksheet()) return fail(kMsgWriteError);
    } else if (!excel.AddWorksheet(m_strSheetName)) {
      return fail(kMsgWriteError);
    }
  } else if (!excel.NewWorkbook(m_strSheetName)) {
    return fail(kMsgWriteError);
  }
  // Must come before the rows, since WriteRow refuses a row outside this range. The two leading
  // grid columns are not saved: 7 grid columns give 5 in the sheet.
  excel.SetWriteRange(m_grid.GetRows(), m_grid.GetCols() - 2);
  CStatusProgress progress(m_grid.GetRows() > kRowsShownFrom, m_grid.GetRows());
  for (int r = 0; r < m_grid.GetRows(); ++r) {
    progress.SetPos(r);
    std::vector<std::u16string> values;
    for (int c = 2; c < m_grid.GetCols(); ++c) values.emplace_back(m_grid.GetTextMatrix(r, c));
    if (!excel.WriteRow(r, values)) return fail(kMsgWriteError);
  }
  bool refusedForProtection = false;
  if (!excel.SaveWorkbookAs(path, &refusedForProtection)) {
    return fail(refusedForProtection ? kMsgProtectedWorkbook : kMsgWriteError);
  }
  return true;
}
