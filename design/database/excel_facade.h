#pragma once
// The record grid's workbook access: the operations the grid's loader and saver make on a
// workbook (open, list and select sheets, measure and read the used range as displayed text,
// replace or add a sheet, write rows, save), done by the platform's workbook reader and writer
// instead of a spreadsheet program.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/workbook.h"

class CExcelFacade {
 public:
  virtual ~CExcelFacade();

  // Whether workbooks can be read and written: the workbook libraries are part of the program.
  bool StartExcel() { return true; }
  // .xls is written only through the office suite's converter.
  static bool CanSaveXls() { return !plat::FindOfficeConverter().empty(); }

  bool OpenWorkbook(const std::filesystem::path& path, bool readOnly);
  // Why the last open or sheet read failed, in the reader's words; empty when it did not say.
  const std::string& GetLastError() const { return m_error; }
  // A workbook that does not exist yet, with one sheet; an empty name becomes "Sheet1".
  bool NewWorkbook(std::u16string& sheetName);
  bool GetSheetNames(std::vector<std::u16string>& names);
  // The sheet whose name equals `name` without regard to case becomes current, and is measured.
  bool SelectWorksheet(const std::u16string& name);
  bool IsSheetProtected(const std::u16string& name, bool* isProtected);
  bool MeasureUsedRange();
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nColumns; }
  bool ReadRowText(int row, int columns, std::vector<std::u16string>& texts);
  bool AddWorksheet(const std::u16string& name);
  bool ReplaceWorksheet();
  bool SetWriteRange(int rows, int columns);
  bool WriteRow(int row, const std::vector<std::u16string>& values);
  // Writes the sheet into the workbook at `path` (.xlsx, or .xls through the office suite);
  // false for any other extension. `protectedRefusal` tells a refusal for protection apart.
  bool SaveWorkbookAs(const std::filesystem::path& path, bool* protectedRefusal = nullptr);
  void Close();
  static std::u16string GetColumnLetters(int column) { return plat::ColumnLetters(column); }
  static std::u16string GetCellName(int row, int column);

  int m_nRows = 0;
  int m_nColumns = 0;

 private:
  std::unique_ptr<plat::Workbook> m_workbook;
  std::string m_error;
  std::vector<std::u16string> m_names;
  std::size_t m_worksheet = 0;
  plat::SheetCells m_range;
  // What SaveWorkbookAs writes: the sheet's name and its rows.
  std::u16string m_writeSheet;
  std::vector<std::vector<std::u16string>> m_writeRows;
};
