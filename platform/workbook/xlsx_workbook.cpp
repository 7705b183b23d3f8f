// .xlsx workbooks: the package's workbook part, relationships, shared strings, styles and sheets
// read with bounds; a sheet written back into the package with every other part kept.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/workbook/number_format.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_internal.h"
#include "platform/workbook/zip_package.h"

namespace plat {

using namespace workbook_detail;

namespace {

// Loads a spreadsheet package in stages and saves one sheet back as text cells. Load reads the
// sheet list; ReadSheet later brings in the shared strings and number formats, then turns one
// part's XML into a grid of displayed text. SaveXlsxSheet uses the same class to find the sheet to
// replace, copies the remaining parts, and patches the package's listings when a sheet is added.
// Sheets are addressed by their position in sheets_, and the limits given to Load govern each
// later read.
constexpr int kMaxRow = 1'048'576, kMaxColumn = 16'384;
constexpr const char* kWorkbookPart = "xl/workbook.xml";

// XML booleans come in two spellings, so both "1" and "true" count; an absent attribute counts as
// false.
bool IsTrue(const std::map<std::string, std::string>& a, const char* key) {
  const auto it = a.find(key);
  return it != a.end() && (it->second == "1" || it->second == "true");
}

std::string Get(const std::map<std::string, std::string>& a, const char* key) {
  const auto it = a.find(key);
  return it != a.end() ? it->second : std::string();
}

// "B12" -> row 12, column 2; false for anything else or past the sheet's limits.
bool ParseCellRef(const std::string& ref, int* row, int* col) {
  std::size_t i = 0;
  while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) ++i;
  // One to three letters must be followed by something, so "12", "ABCD1" and "B" all fail here. A
  // "$" is not a letter, which makes "$B$12" fail too.
  if (i == 0 || i > 3 || i == ref.size()) return false;
  *col = ColumnNumber(std::string_view(ref).substr(0, i));
  long r = 0;
  for (std::size_t j = i; j < ref.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(ref[j]))) return false;
    r = r * 10 + (ref[j] - '0');
    // Checked after each digit, so a long run of digits is refused before r can overflow.
    if (r > kMaxRow) return false;
  }
  *row = int(r);
  // The letters alone can reach past the last column: "ZZZ" would be 18278, over 16384. Row 0, as
  // in "A0", is refused here as well.
  return *row >= 1 && *col >= 1 && *col <= kMaxColumn;
}

// One listed sheet: the name shown to users, and the path of its part inside the package without a
// leading slash. Two entries may name the same part.
struct SheetEntry {
  std::u16string name;
  std::string part;
};

}  // namespace

// Load has to succeed before anything else is called, since the other methods use zip_ without
// checking it. The package stays open for the object's whole life because sheets are read on
// demand.
class XlsxWorkbook : public Workbook {
 public:
  bool Load(const std::filesystem::path& path, std::string* error, const WorkbookLimits& limits) {
    limits_ = limits;
    zip_ = ZipPackage::Open(path, limits.maxParts);
    if (!zip_) return Fail(error, "not a readable workbook package");
    if (!ReadWorkbookPart(error)) return false;
    // Filled from sheets_ in the same order, so an index into the names is also a valid index for
    // ReadSheet and IsSheetProtected.
    for (const auto& sheet : sheets_) names_.push_back(sheet.name);
    return true;
  }

  // A sheet's protection is read from its part only when asked, and once for each part: opening
  // a workbook that lists one large part many times reads none of them.
  bool IsSheetProtected(std::size_t index) override {
    if (index >= sheets_.size()) return false;
    const std::string& part = sheets_[index].part;
    const auto known = protectedParts_.find(part);
    if (known != protectedParts_.end()) return known->second;
    return protectedParts_[part] = ReadProtection(index);
  }

  // Collects the cells in a flat list first and builds the grid once the extent is known. *out is
  // assigned only at the end, so a failed read leaves the caller's cells as they were.
  bool ReadSheet(std::size_t index, SheetCells* out, std::string* error) override {
    if (index >= sheets_.size()) return Fail(error, "no such sheet");
    if (!LoadSharedParts(error)) return false;
    const auto xml = zip_->Read(sheets_[index].part, limits_.maxPartBytes);
    if (!xml) return Fail(error, "the sheet cannot be read or is too large");
    SheetCells cells;
    // The XML callbacks cannot stop the parser, so they raise this flag; later cells are then
    // skipped and the failure is reported after the parse.
    bool tooLarge = false;
    int row = 0, col = 0, nextRowInSheet = 1, nextCol = 1;
    std::string type, style, value, inlineText;
    bool inValue = false, inInline = false, inCell = false, hasValue = false;
    int lastRow = 0, lastCol = 0;
    // Running total of UTF-16 units over all cells. A shared string counts again for each cell
    // that uses it, because each cell gets its own copy.
    std::int64_t textUnits = 0;
    std::vector<std::tuple<int, int, std::u16string>> found;
    XmlHandlers h;
    h.start = [&](const std::string& name, const std::map<std::string, std::string>& a) {
      if (name == "row") {
        const std::string r = Get(a, "r");
        // The row number is optional. After a row with r="5", a row without one is taken as row 6.
        nextRowInSheet = r.empty() ? nextRowInSheet : std::atoi(r.c_str());
        if (nextRowInSheet < 1 || nextRowInSheet > kMaxRow) tooLarge = true;
        row = nextRowInSheet++;
        nextCol = 1;
      } else if (name == "c") {
        const std::string ref = Get(a, "r");
        int r = row, c = nextCol;
        // r and c already hold the position that follows the previous cell, so a cell without a
        // reference lands there. After "C5", an unmarked cell in the same row is D5.
        if (!ref.empty() && !ParseCellRef(ref, &r, &c)) tooLarge = true;
        row = r;
        col = c;
        nextCol = c + 1;
        type = Get(a, "t");
        style = Get(a, "s");
        value.clear();
        inlineText.clear();
        inCell = true;
        hasValue = false;
      } else if (inCell && name == "v") {
        inValue = true;
        // Marks a cell that has a value element, even an empty one. Cells that carry only a style
        // never set it and are dropped at their end tag.
        hasValue = true;
      } else if (inCell && name == "is") {
        inInline = true;
        hasValue = true;
      }
    };
    h.text = [&](std::string_view t) {
      // Appended, because the parser may deliver one run of text in several calls. Text outside
      // these elements, such as a formula's, is ignored, so a formula cell shows its stored
      // result.
      if (inValue) value += t;
      else if (inInline) inlineText += t;
    };
    h.end = [&](const std::string& name) {
      if (name == "v") inValue = false;
      else if (name == "is") inInline = false;
      else if (name == "c" && inCell) {
        inCell = false;
        if (!hasValue || tooLarge) return;
        // A shared string is measured before it is copied into the cell.
        textUnits += type == "s" ? std::int64_t(SharedText(value).size()) : 0;
        // Stops before Display makes the copy: a short sheet can point at one long shared string
        // from a great many cells.
        if (textUnits > limits_.maxTextUnits) {
          tooLarge = true;
          return;
        }
        std::u16string shown = Display(type, style, value, inlineText);
        // Shared strings were counted above; the other kinds are known in length only once they
        // are formatted.
        if (type != "s") textUnits += std::int64_t(shown.size());
        if (shown.empty()) return;
        // Tested before the cell is added, so the list never grows past maxCells.
        if (std::int64_t(found.size()) >= limits_.maxCells || textUnits > limits_.maxTextUnits) {
          tooLarge = true;
          return;
        }
        lastRow = std::max(lastRow, row);
        lastCol = std::max(lastCol, col);
        found.emplace_back(row, col, std::move(shown));
      }
    };
    if (!ParseXml(*xml, h)) return Fail(error, "the sheet's XML is broken");
    // Limits the bounding rectangle as well as the filled cells: two cells at A1 and XFD1048576
    // would span 1,048,576 x 16,384, about 17 billion places. That product does not fit in 32
    // bits, hence the wider type.
    if (tooLarge || std::int64_t(lastRow) * lastCol > limits_.maxCells) return Fail(error, "the sheet is too large");
    // A sheet with no filled cells comes back as one row by one column, with the single line left
    // empty.
    cells.rows = std::max(lastRow, 1);
    cells.cols = std::max(lastCol, 1);
    cells.cells.resize(std::size_t(cells.rows));
    for (auto& [r, c, text] : found) {
      auto& line = cells.cells[std::size_t(r - 1)];
      // Lines are only as long as their last filled cell. With cells at D1 and B2, cols is 4, the
      // first line has 4 entries and the second has 2, so callers must check a line's own size.
      if (line.size() < std::size_t(c)) line.resize(std::size_t(c));
      // When two cells claim the same position, the later one in the part wins.
      line[std::size_t(c - 1)] = std::move(text);
    }
    *out = std::move(cells);
    return true;
  }

  // Whether the sheet's own part says it is protected.
  bool ReadProtection(std::size_t index) {
    const auto xml = zip_->Read(sheets_[index].part, limits_.maxPartBytes);
    if (!xml) return false;
    bool isProtected = false;
    XmlHandlers h;
    h.start = [&](const std::string& name, const std::map<std::string, std::string>& a) {
      // The element alone is not enough: its sheet attribute has to be on for the sheet to count
      // as protected.
      if (name == "sheetProtection" && IsTrue(a, "sheet")) isProtected = true;
    };
    ParseXml(*xml, h);
    return isProtected;
  }

  // In workbook order. SaveXlsxSheet uses the part paths here to decide which package entry to
  // replace.
  const std::vector<SheetEntry>& Sheets() const { return sheets_; }
  // Hands out the open package without giving up ownership; the reference is valid only while this
  // workbook lives and after a successful Load.
  ZipPackage& Zip() { return *zip_; }

 private:
  // Sets the message if the caller wants one and returns false, so a failing method can report and
  // leave in one statement.
  static bool Fail(std::string* error, const char* why) {
    if (error != nullptr) *error = why;
    return false;
  }

  // Joins two parts: the workbook lists sheets by name and relationship id, and the relationships
  // map each id to a target. With id "rId1" and target "worksheets/sheet1.xml", the sheet's part
  // becomes "xl/worksheets/sheet1.xml".
  bool ReadWorkbookPart(std::string* error) {
    const auto xml = zip_->Read(kWorkbookPart, limits_.maxPartBytes);
    if (!xml) return Fail(error, "the workbook part is missing");
    std::vector<std::pair<std::u16string, std::string>> listed;  // name, relationship id
    XmlHandlers h;
    h.start = [&](const std::string& name, const std::map<std::string, std::string>& a) {
      // The attribute is written r:id in the file; ParseXml strips the prefix, so it arrives as
      // "id" and stays distinct from "sheetId".
      if (name == "sheet") listed.emplace_back(FromUtf8(Get(a, "name")), Get(a, "id"));
      else if (name == "workbookProtection" && IsTrue(a, "lockStructure")) structureProtected_ = true;
    };
    if (!ParseXml(*xml, h)) return Fail(error, "the workbook part is broken");
    std::map<std::string, std::string> targets;
    // Without a relationships part no id can be resolved, and the workbook loads with an empty
    // sheet list.
    if (const auto rels = zip_->Read("xl/_rels/workbook.xml.rels", limits_.maxPartBytes)) {
      XmlHandlers r;
      r.start = [&](const std::string& name, const std::map<std::string, std::string>& a) {
        if (name == "Relationship") targets[Get(a, "Id")] = Get(a, "Target");
      };
      if (!ParseXml(*rels, r)) return Fail(error, "the workbook relationships are broken");
    }
    for (const auto& [name, id] : listed) {
      const auto it = targets.find(id);
      if (it == targets.end()) continue;  // a chart sheet or a dangling entry: no cells
      sheets_.push_back({name, ResolvePart(kWorkbookPart, it->second)});
    }
    return true;
  }

  // Fills shared_ and styles_ on the first ReadSheet, so listing sheets or asking about protection
  // does not pay for them. Both parts are optional: a workbook with neither still reads.
  bool LoadSharedParts(std::string* error) {
    if (sharedLoaded_) return true;
    sharedLoaded_ = true;
    if (const auto xml = zip_->Read("xl/sharedStrings.xml", limits_.maxPartBytes)) {
      bool inItem = false, inText = false, inPhonetic = false;
      std::string text;
      XmlHandlers h;
      h.start = [&](const std::string& name, const std::map<std::string, std::string>&) {
        if (name == "si") {
          inItem = true;
          text.clear();
        } else if (name == "rPh") {
          // Phonetic runs hold a reading aid for the text beside them; taking their text in would
          // repeat the string in another script.
          inPhonetic = true;
        } else if (name == "t" && inItem && !inPhonetic) {
          inText = true;
        }
      };
      h.text = [&](std::string_view t) {
        // A formatted string is split into several text elements within one item; joining them
        // gives the whole string.
        if (inText) text += t;
      };
      h.end = [&](const std::string& name) {
        if (name == "t") inText = false;
        else if (name == "rPh") inPhonetic = false;
        else if (name == "si") {
          inItem = false;
          // Pushed even when the text is empty, because cells refer to strings by position and a
          // skipped item would shift all later ones.
          shared_.push_back(FromUtf8(text));
        }
      };
      if (!ParseXml(*xml, h)) return Fail(error, "the shared strings are broken");
    } else if (zip_->Has("xl/sharedStrings.xml")) {
      // Tells a part that exists but failed to read from one that is absent. Going on without it
      // would silently show blank cells.
      return Fail(error, "the shared strings cannot be read or are too large");
    }
    if (const auto xml = zip_->Read("xl/styles.xml", limits_.maxPartBytes)) {
      std::map<int, std::u16string> custom;
      // Cell styles are counted only inside cellXfs. The same xf element also appears under
      // cellStyleXfs, and including those would shift the indexes that cells use.
      bool inCellXfs = false;
      XmlHandlers h;
      h.start = [&](const std::string& name, const std::map<std::string, std::string>& a) {
        // Custom formats stand ahead of cellXfs in a styles part, so they are in the map by the
        // time the xf elements look them up.
        if (name == "numFmt") custom[std::atoi(Get(a, "numFmtId").c_str())] = FromUtf8(Get(a, "formatCode"));
        else if (name == "cellXfs") inCellXfs = true;
        else if (name == "xf" && inCellXfs) {
          const int id = std::atoi(Get(a, "numFmtId").c_str());
          const auto it = custom.find(id);
          // A format defined in the file takes precedence over the built-in one with the same id.
          // The position in styles_ is the number in a cell's s attribute.
          styles_.push_back(it != custom.end() ? it->second : std::u16string(BuiltInNumberFormat(id)));
        }
      };
      h.end = [&](const std::string& name) {
        if (name == "cellXfs") inCellXfs = false;
      };
      if (!ParseXml(*xml, h)) return Fail(error, "the styles are broken");
    }
    return true;
  }

  // The shared string a cell's value names; empty for none.
  const std::u16string& SharedText(const std::string& value) const {
    // A lasting empty string lets the function return a reference in both cases, so ReadSheet can
    // measure a string without copying it.
    static const std::u16string none;
    const long i = std::strtol(value.c_str(), nullptr, 10);
    return i >= 0 && std::size_t(i) < shared_.size() ? shared_[std::size_t(i)] : none;
  }

  // Turns a cell's raw text into what is shown, chosen by its t attribute. Types not handled by
  // name, including the usual absent one, go on to the number path.
  std::u16string Display(const std::string& type, const std::string& style, const std::string& value,
                         const std::string& inlineText) const {
    if (type == "s") return SharedText(value);
    if (type == "inlineStr") return FromUtf8(inlineText);
    if (type == "str") return FromUtf8(value);
    if (type == "e") return FromUtf8(value);
    if (type == "b") return value == "1" ? u"TRUE" : u"FALSE";
    if (value.empty()) return {};
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // Nothing at the start could be read as a number, so the raw text is shown rather than a
    // made-up 0.
    if (end == value.c_str()) return FromUtf8(value);
    // A cell without a style uses the first entry. With style "2" the format is styles_[2]; an
    // index past the end gives an empty format code.
    const long s = style.empty() ? 0 : std::strtol(style.c_str(), nullptr, 10);
    const std::u16string code = s >= 0 && std::size_t(s) < styles_.size() ? styles_[std::size_t(s)] : std::u16string();
    return FormatCellNumber(number, code);
  }

  WorkbookLimits limits_;
  std::unique_ptr<ZipPackage> zip_;
  std::vector<SheetEntry> sheets_;
  // Keyed by part path rather than sheet index, so entries that share a part share one answer.
  std::map<std::string, bool> protectedParts_;
  bool sharedLoaded_ = false;
  std::vector<std::u16string> shared_;
  std::vector<std::u16string> styles_;
};

// Returns null with the reason in *error when loading fails. Success covers only the sheet list; a
// damaged sheet or shared part shows up later, in ReadSheet.
std::unique_ptr<Workbook> OpenXlsx(const std::filesystem::path& path, std::string* error, const WorkbookLimits& limits) {
  auto book = std::make_unique<XlsxWorkbook>();
  if (!book->Load(path, error, limits)) return nullptr;
  return book;
}

// --- writing ---

namespace {

// Serves both element text and the sheet name's attribute, which is why quotes are escaped too. It
// works on UTF-8 bytes, and those of 0x80 and above pass through unchanged.
std::string Escape(std::u16string_view text) {
  std::string out;
  for (const char c : ToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Written as a character reference because an XML parser turns a plain carriage return into
      // a line feed, and the cell would not come back the same.
      case '\r': out += "&#13;"; break;
      default:
        // Control characters XML cannot carry are left out.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') break;
        out += c;
    }
  }
  return out;
}

// The sheet's cells as text cells (inline strings): what the grid holds is text, and it comes back
// as the same text.
std::string SheetXml(const std::vector<std::vector<std::u16string>>& rows) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // Empty cells need no element, since each written cell carries its own reference: rows[2][1]
      // becomes "B3" whatever was left out before it.
      if (rows[r][c].empty()) continue;
      const std::string ref = ToUtf8(ColumnLetters(int(c) + 1)) + std::to_string(r + 1);
      // The preserve mark keeps leading and trailing spaces from being dropped by programs that
      // trim text.
      line += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + Escape(rows[r][c]) + "</t></is></c>";
    }
    if (!line.empty()) xml += "<row r=\"" + std::to_string(r + 1) + "\">" + line + "</row>";
  }
  xml += "</sheetData></worksheet>";
  return xml;
}

// The content type goes into the package's type list and the relationship type into the workbook's
// relationships. New packages and added sheets share both.
constexpr const char* kSheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kSheetRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

// Builds the smallest package with one sheet. The parts form a chain: the root relationships lead
// to the workbook, its sheet entry names rId1, and the workbook's relationships map rId1 to
// sheet1.xml. Changing an id or path means changing both ends.
std::vector<std::pair<std::string, std::string>> NewPackage(std::u16string_view sheetName, std::string sheet) {
  return {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + std::string(kSheetType) + "\"/>"
       "</Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
       "<sheet name=\"" + Escape(sheetName) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" + std::string(kSheetRel) + "\" Target=\"worksheets/sheet1.xml\"/>"
       "</Relationships>"},
      {"xl/worksheets/sheet1.xml", std::move(sheet)},
  };
}

// Inserts `text` before the closing tag of `element` ("</sheets>" or with a prefix, "</x:sheets>");
// false when the part has no such tag.
bool InsertBeforeClose(std::string& xml, const std::string& element, const std::string& text) {
  // Searches from the end, so the text becomes the last child of the outermost such element.
  std::size_t at = xml.rfind("</" + element + ">");
  if (at == std::string::npos) {
    // For "</x:sheets>" this finds ":sheets>" and then steps back to the "</" before the prefix. A
    // self-closed element has no closing tag and gives false.
    const std::size_t name = xml.rfind(":" + element + ">");
    if (name == std::string::npos) return false;
    at = xml.rfind("</", name);
    if (at == std::string::npos) return false;
  }
  xml.insert(at, text);
  return true;
}

}  // namespace

// Builds the complete list of parts in memory and touches the target only in the last step, so the
// earlier returns leave the existing file as it was.
WorkbookSaveResult SaveXlsxSheet(const std::filesystem::path& target, std::u16string_view sheetName,
                                 const std::vector<std::vector<std::u16string>>& rows, std::string* error,
                                 const WorkbookLimits& limits) {
  std::vector<std::pair<std::string, std::string>> parts;
  std::error_code exists;
  if (!std::filesystem::exists(target, exists)) {
    parts = NewPackage(sheetName, SheetXml(rows));
  } else {
    // Lives only inside this block, so its handle on the target is closed before the target is
    // replaced.
    XlsxWorkbook book;
    if (!book.Load(target, error, limits)) return WorkbookSaveResult::unreadable;
    // An index equal to the sheet count stands for "not found"; the checks below rely on that.
    std::size_t index = book.Sheets().size();
    for (std::size_t i = 0; i < book.Sheets().size(); ++i) {
      if (EqualsNoCase(book.Sheets()[i].name, sheetName)) {
        index = i;
        break;
      }
    }
    // Protection refuses the save before any part is copied. A locked structure blocks even
    // replacing an existing sheet's cells.
    if (book.IsStructureProtected() || (index < book.Sheets().size() && book.IsSheetProtected(index))) {
      if (error != nullptr) *error = "the workbook or the sheet is protected";
      return WorkbookSaveResult::protectedSheet;
    }
    ZipPackage& zip = book.Zip();
    // Exactly one of replaced and added ends up non-empty, and the rest of the function uses that
    // to tell the two cases apart.
    std::string replaced = index < book.Sheets().size() ? book.Sheets()[index].part : std::string();
    std::string added;
    if (replaced.empty()) {
      // A new sheet part under a free name.
      std::set<std::string> taken(zip.Names().begin(), zip.Names().end());
      for (int n = 1; added.empty(); ++n) {
        const std::string candidate = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
        // Takes the lowest free number: with sheet1.xml and sheet3.xml present, the new part is
        // sheet2.xml.
        if (!taken.count(candidate)) added = candidate;
      }
    }
    std::string addedId;
    std::string sheetRels;
    if (!replaced.empty()) {
      const auto slash = replaced.rfind('/');
      // For "xl/worksheets/sheet2.xml" this gives "xl/worksheets/_rels/sheet2.xml.rels", the place
      // where a part's relationships are kept.
      sheetRels = replaced.substr(0, slash + 1) + "_rels/" + replaced.substr(slash + 1) + ".rels";
    }
    for (const std::string& name : zip.Names()) {
      // Names ending in a slash are folder entries with no content to carry over.
      if (!name.empty() && name.back() == '/') continue;
      // The replaced sheet's own relationships went with its drawings and comments; the formula
      // chain named its formulas.
      if (name == sheetRels || name == "xl/calcChain.xml") continue;
      if (name == replaced) {
        parts.emplace_back(name, SheetXml(rows));
        continue;
      }
      auto bytes = zip.Read(name, limits.maxPartBytes);
      if (!bytes) {
        if (error != nullptr) *error = "a part of the workbook cannot be read";
        return WorkbookSaveResult::unreadable;
      }
      if (name == "[Content_Types].xml") {
        // The calculation chain is left out of the new package, so its entry must go as well; the
        // whole element around the name is cut, from "<" to ">".
        const auto chain = bytes->find("/xl/calcChain.xml");
        if (chain != std::string::npos) {
          const auto open = bytes->rfind('<', chain), close = bytes->find('>', chain);
          if (open != std::string::npos && close != std::string::npos) bytes->erase(open, close - open + 1);
        }
        if (!added.empty() &&
            !InsertBeforeClose(*bytes, "Types", "<Override PartName=\"/" + added + "\" ContentType=\"" + kSheetType + "\"/>")) {
          if (error != nullptr) *error = "the content types are broken";
          return WorkbookSaveResult::unreadable;
        }
      } else if (name == "xl/_rels/workbook.xml.rels") {
        const auto chain = bytes->find("calcChain.xml");
        if (chain != std::string::npos) {
          const auto open = bytes->rfind('<', chain), close = bytes->find('>', chain);
          if (open != std::string::npos && close != std::string::npos) bytes->erase(open, close - open + 1);
        }
        if (!added.empty()) {
          std::string id;
          for (int n = 1; id.empty(); ++n) {
            const std::string candidate = "rIdT" + std::to_string(n);
            // The quotes are part of the search, so an existing "rIdT10" does not make "rIdT1"
            // look taken.
            if (bytes->find("\"" + candidate + "\"") == std::string::npos) id = candidate;
          }
          addedId = id;
          if (!InsertBeforeClose(*bytes, "Relationships", "<Relationship Id=\"" + id + "\" Type=\"" + kSheetRel +
                                                              "\" Target=\"/" + added + "\"/>")) {
            if (error != nullptr) *error = "the workbook relationships are broken";
            return WorkbookSaveResult::unreadable;
          }
        }
      }
      parts.emplace_back(name, std::move(*bytes));
    }
    // Done after the loop because entries can come in any order: the workbook part may be copied
    // before the relationships have settled addedId.
    if (!added.empty()) {
      // The workbook part lists the new sheet last, under a sheet id no other sheet has.
      for (auto& [name, bytes] : parts) {
        if (name != kWorkbookPart) continue;
        int maxId = 0;
        for (std::size_t at = bytes.find("sheetId=\""); at != std::string::npos; at = bytes.find("sheetId=\"", at + 1)) {
          // Skips the nine characters of sheetId=" and reads up to the closing quote. With ids 1
          // and 4 present, the new sheet gets 5.
          maxId = std::max(maxId, std::atoi(bytes.c_str() + at + 9));
        }
        // Declares the r prefix on the element itself, so the entry does not depend on the
        // prefixes the workbook part happens to use.
        const std::string entry = "<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                                  "name=\"" + Escape(sheetName) + "\" sheetId=\"" + std::to_string(maxId + 1) +
                                  "\" r:id=\"" + addedId + "\"/>";
        if (!InsertBeforeClose(bytes, "sheets", entry)) {
          if (error != nullptr) *error = "the workbook part is broken";
          return WorkbookSaveResult::unreadable;
        }
      }
      parts.emplace_back(added, SheetXml(rows));
    }
  }
  std::filesystem::path temporary;
  std::FILE* file = CreateTemporaryFile("tavik-xlsx-", &temporary);
  if (file == nullptr) {
    if (error != nullptr) *error = "no temporary file";
    return WorkbookSaveResult::failed;
  }
  // Only the reserved name is needed; WriteZip opens the path itself.
  std::fclose(file);
  std::string bytes;
  // The zip library writes to a path, so the finished file is read back into memory for the atomic
  // replacement. ReadWholeFile and ReplaceFileAtomically both signal failure with a true value.
  const bool written = WriteZip(temporary, parts) && !ReadWholeFile(temporary, bytes);
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  if (!written || ReplaceFileAtomically(target, bytes)) {
    if (error != nullptr) *error = "the workbook cannot be written";
    return WorkbookSaveResult::failed;
  }
  return WorkbookSaveResult::saved;
}

}  // namespace plat
