#pragma once
// Spreadsheet workbooks without a spreadsheet program: .xls read through libfreexl, .xlsx read and
// written as a zip package of XML parts (minizip, expat). Cells come as the sheet displays them
// (number and date formats applied). Hostile files are refused within fixed bounds of memory and
// work: the size of each unpacked part, the number of parts, the number of cells and their text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct WorkbookLimits {
  std::uint64_t maxFileBytes = 1ull << 30;    // the workbook file
  std::uint64_t maxPartBytes = 256ull << 20;  // one unpacked XML part
  std::int64_t maxCells = 50'000'000;         // rows x columns of the range read
  int maxParts = 10'000;
  // The text of all cells read, in UTF-16 units: one long shared string that many cells show
  // would otherwise be copied into each of them.
  std::int64_t maxTextUnits = 64ll << 20;
};

// A sheet's range from A1 to the last row and column that hold a value; a row may hold fewer
// cells than `cols` (the rest are empty).
struct SheetCells {
  int rows = 0, cols = 0;
  std::vector<std::vector<std::u16string>> cells;
};

class Workbook {
 public:
  virtual ~Workbook() = default;
  // Opens an .xls or .xlsx file by its extension; null, with the reason in `error`, when it cannot
  // (a name that is no regular file, or a file past maxFileBytes, is refused before it is read).
  static std::unique_ptr<Workbook> Open(const std::filesystem::path& path, std::string* error,
                                        const WorkbookLimits& limits = {});
  const std::vector<std::u16string>& SheetNames() const { return names_; }
  bool IsStructureProtected() const { return structureProtected_; }
  // Whether a sheet is protected; a reader may look only when asked.
  virtual bool IsSheetProtected(std::size_t index) { return index < sheetProtected_.size() && sheetProtected_[index]; }
  // The displayed cells of a sheet; false with the reason when it cannot be read or passes the limits.
  virtual bool ReadSheet(std::size_t index, SheetCells* out, std::string* error) = 0;

 protected:
  std::vector<std::u16string> names_;
  std::vector<bool> sheetProtected_;
  bool structureProtected_ = false;
};

enum class WorkbookSaveResult { saved, unreadable, protectedSheet, failed };

// Writes `rows` as the sheet `sheetName` of the .xlsx workbook `target`. An existing workbook keeps
// every other part: the sheet of that name (letter case ignored) is replaced, or added when there
// is none; a protected workbook structure or sheet is refused and the file left as it was. A
// missing file becomes a new workbook with that one sheet. The file is replaced atomically.
WorkbookSaveResult SaveXlsxSheet(const std::filesystem::path& target, std::u16string_view sheetName,
                                 const std::vector<std::vector<std::u16string>>& rows, std::string* error,
                                 const WorkbookLimits& limits = {});

// The .xls format has no writer here: the sheet goes through an .xlsx written as above and the
// office suite's headless converter, found on the PATH as "soffice" or "libreoffice".
std::filesystem::path FindOfficeConverter();
WorkbookSaveResult SaveXlsSheet(const std::filesystem::path& target, std::u16string_view sheetName,
                                const std::vector<std::vector<std::u16string>>& rows, std::string* error);

// Column letters of a 1-based column (1 A, 26 Z, 27 AA) and the 1-based column of letters (0 for none).
std::u16string ColumnLetters(int column);
int ColumnNumber(std::string_view letters);

}  // namespace plat
