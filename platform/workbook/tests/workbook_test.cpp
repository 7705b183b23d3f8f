// Workbooks written by outside writers (openpyxl, xlwt) read as their sheets display them;
// sheets saved into packages that openpyxl reads back with every other sheet untouched; hostile
// packages refused within bounds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/zip_package.h"

namespace {

namespace fs = std::filesystem;

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

std::string Bytes(const fs::path& p) {
  std::string bytes;
  plat::ReadWholeFile(p, bytes);
  return bytes;
}

class WorkbookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/workbook-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    RunCommand("/usr/bin/python3 " TAVIK_SOURCE_DIR "/platform/workbook/tests/make_workbooks.py " + folder_.string());
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path Copy(const char* name) {
    const fs::path to = folder_ / (std::string("copy-") + name);
    fs::copy_file(folder_ / name, to, fs::copy_options::overwrite_existing);
    return to;
  }
  static std::string ReadBack(const fs::path& p) {
    return RunCommand("/usr/bin/python3 " TAVIK_SOURCE_DIR "/platform/workbook/tests/read_workbook.py " + p.string());
  }
  static std::vector<std::string> Row(const plat::SheetCells& cells, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < cells.cols; ++c) {
      const auto& line = cells.cells[std::size_t(r)];
      out.push_back(std::size_t(c) < line.size() ? plat::ToUtf8(line[std::size_t(c)]) : "");
    }
    return out;
  }
  static inline fs::path folder_;
};

TEST_F(WorkbookTest, XlsxCellsReadAsDisplayedWithHiddenRowsAndColumns) {
  std::string error;
  auto book = plat::Workbook::Open(folder_ / "parts.xlsx", &error);
  ASSERT_TRUE(book) << error;
  ASSERT_EQ(book->SheetNames().size(), 3u);
  EXPECT_EQ(book->SheetNames()[0], u"Parts");
  EXPECT_EQ(book->SheetNames()[2], u"Empty");
  plat::SheetCells cells;
  ASSERT_TRUE(book->ReadSheet(0, &cells, &error)) << error;
  // Anchored at A1, out to the last row and column holding a value (G5).
  EXPECT_EQ(cells.rows, 5);
  EXPECT_EQ(cells.cols, 7);
  EXPECT_EQ(Row(cells, 0), (std::vector<std::string>{"Name", "Price", "Date", "Share", "Count", "", ""}));
  EXPECT_EQ(Row(cells, 1), (std::vector<std::string>{"Bolt", "1,234.50", "2023-03-15", "25.6%", "1,234,567", "", ""}));
  EXPECT_EQ(Row(cells, 2), (std::vector<std::string>{"Nut\nM8", "(5)", "29-Feb-24 18:30", "zero", "012", "", ""}));
  EXPECT_EQ(Row(cells, 4)[6], "far");
  // A formula's cached value is what the sheet shows; openpyxl stores none, so nothing shows.
  ASSERT_TRUE(book->ReadSheet(1, &cells, &error));
  EXPECT_EQ(Row(cells, 0)[0], "kept");
  EXPECT_EQ(Row(cells, 1)[1], "42");
  // An empty sheet is one empty cell.
  ASSERT_TRUE(book->ReadSheet(2, &cells, &error));
  EXPECT_EQ(cells.rows, 1);
  EXPECT_EQ(cells.cols, 1);
}

TEST_F(WorkbookTest, XlsSheetsReadThroughTheLibrary) {
  std::string error;
  auto book = plat::Workbook::Open(folder_ / "labels.xls", &error);
  ASSERT_TRUE(book) << error;
  EXPECT_EQ(book->SheetNames(), (std::vector<std::u16string>{u"Labels", u"Second"}));
  plat::SheetCells cells;
  ASSERT_TRUE(book->ReadSheet(0, &cells, &error)) << error;
  EXPECT_EQ(cells.rows, 3);
  EXPECT_EQ(Row(cells, 0), (std::vector<std::string>{"Code", "Qty", "Note"}));
  EXPECT_EQ(Row(cells, 1), (std::vector<std::string>{"A-1", "3", "first"}));
  EXPECT_EQ(Row(cells, 2), (std::vector<std::string>{"B-2", "2.5", ""}));
}

TEST_F(WorkbookTest, SavingReplacesOnlyThatSheetOrAddsIt) {
  const fs::path path = Copy("parts.xlsx");
  const std::string before = ReadBack(path);
  std::string error;
  const std::vector<std::vector<std::u16string>> rows = {{u"Name", u"Qty"}, {u"a<b&\"c\"", u"007"}, {u"", u"x"}};
  ASSERT_EQ(plat::SaveXlsxSheet(path, u"parts", rows, &error), plat::WorkbookSaveResult::saved) << error;
  const std::string after = ReadBack(path);
  // The sheet of that name (any case) holds the grid's texts; the other sheets are as they were.
  EXPECT_NE(after.find("\"Parts\": [[\"Name\", \"Qty\"], [\"a<b&\\\"c\\\"\", \"007\"], [null, \"x\"]]"), std::string::npos)
      << after;
  const auto otherOf = [](const std::string& json) { return json.substr(json.find("\"Other\"")); };
  const auto partsAt = before.find("\"Parts\"");
  EXPECT_EQ(otherOf(after).substr(0, otherOf(after).find("\"Parts\"")),
            otherOf(before).substr(0, otherOf(before).find("\"Parts\"")));
  EXPECT_NE(partsAt, std::string::npos);

  ASSERT_EQ(plat::SaveXlsxSheet(path, u"New one", {{u"n"}}, &error), plat::WorkbookSaveResult::saved) << error;
  const std::string added = ReadBack(path);
  EXPECT_NE(added.find("\"New one\": [[\"n\"]]"), std::string::npos) << added;
  EXPECT_NE(added.find("\"Other\""), std::string::npos);
  auto book = plat::Workbook::Open(path, &error);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->SheetNames().back(), u"New one");

  const fs::path fresh = folder_ / "fresh.xlsx";
  ASSERT_EQ(plat::SaveXlsxSheet(fresh, u"Sheet", {{u"a", u"b"}, {u"1", u"2"}}, &error), plat::WorkbookSaveResult::saved);
  EXPECT_EQ(ReadBack(fresh), "{\"Sheet\": [[\"a\", \"b\"], [\"1\", \"2\"]]}\n");
}

TEST_F(WorkbookTest, ProtectedWorkbooksAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* file;
    const char16_t* sheet;
    plat::WorkbookSaveResult expected;
  } cases[] = {
      {"sheet_protected.xlsx", u"LOCKED", plat::WorkbookSaveResult::protectedSheet},
      {"structure_protected.xlsx", u"Sheet", plat::WorkbookSaveResult::protectedSheet},
      {"sheet_protected.xlsx", u"Open", plat::WorkbookSaveResult::saved},
  };
  for (const Case& c : cases) {
    const fs::path path = Copy(c.file);
    const std::string before = Bytes(path);
    std::string error;
    EXPECT_EQ(plat::SaveXlsxSheet(path, c.sheet, {{u"z"}}, &error), c.expected) << c.file;
    if (c.expected != plat::WorkbookSaveResult::saved) {
      EXPECT_EQ(Bytes(path), before) << c.file;
    }
  }
}

TEST_F(WorkbookTest, HostilePackagesAreRefusedWithinBounds) {
  std::string error;
  plat::SheetCells cells;
  // A cell at the last column and row makes a range past the cell limit.
  auto huge = plat::Workbook::Open(folder_ / "huge.xlsx", &error);
  ASSERT_TRUE(huge);
  EXPECT_FALSE(huge->ReadSheet(0, &cells, &error));

  const auto packageWith = [&](const char* name, const std::string& sheet) {
    const fs::path source = folder_ / "fresh-source.xlsx";
    fs::remove(source);
    EXPECT_EQ(plat::SaveXlsxSheet(source, u"S", {{u"a"}}, &error), plat::WorkbookSaveResult::saved);
    auto zip = plat::workbook_detail::ZipPackage::Open(source, 100);
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& part : zip->Names()) {
      parts.emplace_back(part, part == "xl/worksheets/sheet1.xml" ? sheet : *zip->Read(part, 1 << 20));
    }
    const fs::path to = folder_ / name;
    EXPECT_TRUE(plat::workbook_detail::WriteZip(to, parts));
    return to;
  };
  const std::string head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  // A part that inflates past the bound (a zip bomb in small).
  std::string bomb = head + "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(8 << 20, 'a') +
                     "</t></is></c></row></sheetData></worksheet>";
  const struct {
    const char* name;
    std::string sheet;
  } hostile[] = {
      {"bomb.xlsx", bomb},
      {"broken.xlsx", head + "<row><c r=\"A1\"><v>1</v></row>"},
      {"laughs.xlsx", "<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>" + head +
                          "<row><c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>"},
      {"badref.xlsx", head + "<row r=\"1\"><c r=\"ZZZZ1\"><v>1</v></c></row></sheetData></worksheet>"},
  };
  plat::WorkbookLimits limits;
  limits.maxPartBytes = 1 << 20;
  for (const auto& h : hostile) {
    auto book = plat::Workbook::Open(packageWith(h.name, h.sheet), &error, limits);
    ASSERT_TRUE(book) << h.name;
    EXPECT_FALSE(book->ReadSheet(0, &cells, &error)) << h.name;
  }
  // Not a zip at all.
  const fs::path text = folder_ / "text.xlsx";
  std::ofstream(text) << "Name,Qty\n";
  EXPECT_FALSE(plat::Workbook::Open(text, &error));
}

TEST(ColumnLetters, CountInBijectiveBase26) {
  const std::pair<int, const char16_t*> cases[] = {{1, u"A"}, {26, u"Z"}, {27, u"AA"}, {702, u"ZZ"}, {703, u"AAA"}, {16384, u"XFD"}};
  for (const auto& [column, letters] : cases) {
    EXPECT_EQ(plat::ColumnLetters(column), letters);
    EXPECT_EQ(plat::ColumnNumber(plat::ToUtf8(letters)), column);
  }
}

}  // namespace
