// The record grid's workbook access over the platform's workbook reader and writer.

#include "design/database/excel_facade.h"

#include "platform/base/text.h"

CExcelFacade::~CExcelFacade() { Close(); }

// Lets go of what was read. The sheet name and rows collected for writing stay, as do the row and
// column counts.
void CExcelFacade::Close() {
  m_workbook.reset();
  m_names.clear();
  m_range = {};
}

// The second parameter has no effect: the workbook is opened the same way for reading and for
// saving. m_names keeps the reader's sheet order, as positions in it serve as sheet indexes.
bool CExcelFacade::OpenWorkbook(const std::filesystem::path& path, bool) {
  m_error.clear();
  m_workbook = plat::Workbook::Open(path, &m_error);
  if (!m_workbook) return false;
  m_names = m_workbook->SheetNames();
  return true;
}

// Creates no file, only notes the sheet name. The default name is also put into the caller's
// string, so caller and file agree on it.
bool CExcelFacade::NewWorkbook(std::u16string& sheetName) {
  if (sheetName.empty()) sheetName = u"Sheet1";
  m_writeSheet = sheetName;
  return true;
}

bool CExcelFacade::GetSheetNames(std::vector<std::u16string>& names) {
  names.clear();
  if (!m_workbook) return false;
  names = m_names;
  return true;
}

// Without a match the current sheet and the write name stay as they were.
bool CExcelFacade::SelectWorksheet(const std::u16string& name) {
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (plat::EqualsNoCase(m_names[i], name)) {
      m_worksheet = i;
      m_writeSheet = m_names[i];
      return MeasureUsedRange();
    }
  }
  return false;
}

bool CExcelFacade::IsSheetProtected(const std::u16string& name, bool* isProtected) {
  if (!m_workbook) return false;
  // A protected structure answers for every name, even one the workbook does not have.
  if (m_workbook->IsStructureProtected()) {
    *isProtected = true;
    return true;
  }
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (plat::EqualsNoCase(m_names[i], name)) {
      *isProtected = m_workbook->IsSheetProtected(i);
      return true;
    }
  }
  return false;
}

bool CExcelFacade::MeasureUsedRange() {
  if (!m_workbook) return false;
  m_error.clear();
  // Hidden rows and columns are read like the others: the reader does not look at them.
  if (!m_workbook->ReadSheet(m_worksheet, &m_range, &m_error)) return false;
  m_nRows = m_range.rows;
  m_nColumns = m_range.cols;
  return true;
}

// Gives exactly `columns` texts, padding a short row: 2 stored cells with `columns` at 4 yield two
// texts and two empty strings.
bool CExcelFacade::ReadRowText(int row, int columns, std::vector<std::u16string>& texts) {
  texts.clear();
  if (row < 0 || row >= m_nRows) return false;
  const auto& line = m_range.cells[std::size_t(row)];
  for (int c = 0; c < columns; ++c) texts.push_back(std::size_t(c) < line.size() ? line[std::size_t(c)] : std::u16string());
  return true;
}

bool CExcelFacade::AddWorksheet(const std::u16string& name) {
  m_writeSheet = name;
  return true;
}

// Removes nothing itself: it only confirms that a target name is set, normally by SelectWorksheet.
// The exchange happens in SaveWorkbookAs.
bool CExcelFacade::ReplaceWorksheet() { return !m_writeSheet.empty(); }

// Starts a fresh set of empty rows, so a row never passed to WriteRow is saved empty. Finish
// reading first: m_nRows is also the bound that ReadRowText checks against.
bool CExcelFacade::SetWriteRange(int rows, int columns) {
  m_writeRows.assign(std::size_t(std::max(rows, 0)), {});
  m_nRows = rows;
  m_nColumns = columns;
  return true;
}

bool CExcelFacade::WriteRow(int row, const std::vector<std::u16string>& values) {
  if (row < 0 || std::size_t(row) >= m_writeRows.size()) return false;
  m_writeRows[std::size_t(row)] = values;
  return true;
}

// The extension picks the writer. For any other extension `protectedRefusal` is left untouched, so
// the caller has to initialise it.
bool CExcelFacade::SaveWorkbookAs(const std::filesystem::path& path, bool* protectedRefusal) {
  const std::u16string ext = plat::FromUtf8(path.extension().string());
  std::string error;
  plat::WorkbookSaveResult result;
  if (plat::EqualsNoCase(ext, u".xlsx")) result = plat::SaveXlsxSheet(path, m_writeSheet, m_writeRows, &error);
  else if (plat::EqualsNoCase(ext, u".xls")) result = plat::SaveXlsSheet(path, m_writeSheet, m_writeRows, &error);
  else return false;
  if (protectedRefusal != nullptr) *protectedRefusal = result == plat::WorkbookSaveResult::protectedSheet;
  return result == plat::WorkbookSaveResult::saved;
}

std::u16string CExcelFacade::GetCellName(int row, int column) {
  return plat::ColumnLetters(column) + plat::FromUtf8(std::to_string(row));
}
