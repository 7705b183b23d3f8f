// .xls workbooks through libfreexl. The library gives values without their number formats, so
// numbers, dates and times are shown through the formats read from the workbook stream; a
// stream that cannot be read so shows numbers in the general format, dates in ISO form.

#include <freexl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "platform/base/text.h"
#include "platform/workbook/number_format.h"
#include "platform/workbook/xls_formats.h"
#include "platform/workbook/workbook_internal.h"

namespace plat {

namespace {

// Serves cells from a libfreexl handle that stays open as long as the object, combined with number
// texts parsed separately from the same file. OpenXls runs Load before handing the object out, so
// ReadSheet finds the handle, names and limits in place. A sheet's index addresses both the
// library and names_, and its name is the key into the parsed texts.
class XlsWorkbook : public Workbook {
 public:
  // Also covers a Load that fails after opening: its early returns leave the handle to this
  // destructor.
  ~XlsWorkbook() override {
    if (handle_ != nullptr) freexl_close(handle_);
  }

  bool Load(const std::filesystem::path& path, std::string* error, const WorkbookLimits& limits) {
    limits_ = limits;
    if (freexl_open(path.c_str(), &handle_) != FREEXL_OK) {
      if (error != nullptr) *error = "not a readable .xls workbook";
      return false;
    }
    unsigned info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
      if (error != nullptr) *error = "the workbook is encrypted";
      return false;
    }
    unsigned count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
      if (error != nullptr) *error = "the workbook lists no sheets";
      return false;
    }
    // The cap keeps each index within the unsigned short that libfreexl takes; ReadSheet's own
    // cast relies on it through the names_.size() check.
    for (unsigned i = 0; i < count && i < 65535; ++i) {
      const char* name = nullptr;
      if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK) {
        if (error != nullptr) *error = "a sheet name cannot be read";
        return false;
      }
      names_.push_back(FromUtf8(name != nullptr ? name : ""));
      sheetProtected_.push_back(false);
    }
    // An empty result does not fail the load; ReadSheet then falls back to the library's own
    // values.
    shown_ = ReadXlsShownNumbers(path);
    return true;
  }

  bool ReadSheet(std::size_t index, SheetCells* out, std::string* error) override {
    auto fail = [&](const char* why) {
      if (error != nullptr) *error = why;
      return false;
    };
    if (index >= names_.size()) return fail("no such sheet");
    // The selection is state inside the handle: the size and cell calls below name no sheet, so
    // this must come first.
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK) {
      return fail("the sheet cannot be selected");
    }
    unsigned rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK) return fail("the sheet cannot be measured");
    // Widened to 64 bits before multiplying, and checked before the rows are allocated.
    if (std::int64_t(rows) * cols > limits_.maxCells) return fail("the sheet is too large");
    // Filled locally, so `out` stays untouched when a later cell fails.
    SheetCells cells;
    const XlsShownNumbers* shown = nullptr;
    if (shown_) {
      const auto it = shown_->find(names_[index]);
      if (it != shown_->end()) shown = &it->second;
    }
    int lastRow = 0, lastCol = 0;
    cells.cells.resize(rows);
    for (unsigned r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle_, r, c, &value) != FREEXL_OK) return fail("a cell cannot be read");
        std::u16string text;
        const bool number = value.type == FREEXL_CELL_INT || value.type == FREEXL_CELL_DOUBLE || value.type == FREEXL_CELL_DATE ||
                            value.type == FREEXL_CELL_DATETIME || value.type == FREEXL_CELL_TIME;
        const std::u16string* formatted = nullptr;
        if (shown != nullptr && number) {
          // Both sides count rows and columns from 0, so the pair needs no shift.
          const auto it = shown->find({r, c});
          if (it != shown->end()) formatted = &it->second;
        }
        if (formatted != nullptr) {
          text = *formatted;
        } else switch (value.type) {
          case FREEXL_CELL_INT: text = FormatCellNumber(value.value.int_value, u""); break;
          case FREEXL_CELL_DOUBLE: text = FormatCellNumber(value.value.double_value, u""); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: text = FromUtf8(value.value.text_value != nullptr ? value.value.text_value : ""); break;
          default: break;
        }
        // Cells without text do not extend the range, even when a number's format shows nothing.
        if (text.empty()) continue;
        auto& line = cells.cells[r];
        // Columns ascend, so this only grows the row: text in A and D gives sizes 1, then 4, with
        // B and C empty.
        line.resize(std::size_t(c) + 1);
        line[c] = std::move(text);
        lastRow = std::max(lastRow, int(r) + 1);
        lastCol = std::max(lastCol, int(c) + 1);
      }
    }
    // Drops trailing empty rows; a sheet with no text still comes out as 1 x 1 with one empty row.
    cells.cells.resize(std::size_t(std::max(lastRow, 1)));
    cells.rows = std::max(lastRow, 1);
    cells.cols = std::max(lastCol, 1);
    *out = std::move(cells);
    return true;
  }

 private:
  const void* handle_ = nullptr;
  WorkbookLimits limits_;
  std::optional<std::map<std::u16string, XlsShownNumbers>> shown_;
};

}  // namespace

std::unique_ptr<Workbook> OpenXls(const std::filesystem::path& path, std::string* error, const WorkbookLimits& limits) {
  auto book = std::make_unique<XlsWorkbook>();
  if (!book->Load(path, error, limits)) return nullptr;
  return book;
}

}  // namespace plat
