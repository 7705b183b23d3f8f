// Workbooks written by outside writers (openpyxl, xlwt) read as their sheets display them;
// sheets saved into packages that openpyxl reads back with every other sheet untouched; hostile
// packages refused within bounds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/zip_package.h"
#include "platform/system/tests/processor_time.h"
#include "platform/system/tests/watchdog.h"

namespace {

namespace fs = std::filesystem;

// Runs the workbook reader and writer on real files. The fixture has a Python script fill one
// temporary folder with sample workbooks, which its tests share and which is deleted at the end.
// Tests that save into a sample work on a copy, since the others still read the original, and a
// second Python script reports what a saved file holds. Broken or oversized packages are built
// here, by swapping a part of a valid package or writing the parts directly.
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

// For comparing a file before and after a refused save, where any rewriting must show, even if the
// sheets would read the same.
std::string Bytes(const fs::path& p) {
  std::string bytes;
  plat::ReadWholeFile(p, bytes);
  return bytes;
}

class WorkbookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/workbook-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    // RunCommand expects exit status 0, so a script that fails is reported here and not only by
    // the tests that miss its files.
    RunCommand("/usr/bin/python3 " TAVIK_SOURCE_DIR "/platform/workbook/tests/make_workbooks.py " + folder_.string());
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // Overwriting is needed because one sample may be copied more than once, as sheet_protected.xlsx
  // is.
  static fs::path Copy(const char* name) {
    const fs::path to = folder_ / (std::string("copy-") + name);
    fs::copy_file(folder_ / name, to, fs::copy_options::overwrite_existing);
    return to;
  }
  static std::string ReadBack(const fs::path& p) {
    return RunCommand("/usr/bin/python3 " TAVIK_SOURCE_DIR "/platform/workbook/tests/read_workbook.py " + p.string());
  }
  // Lines may hold fewer cells than the sheet has columns; the missing ones count as empty, so a
  // row can be compared whole. The row index must lie within the sheet.
  static std::vector<std::string> Row(const plat::SheetCells& cells, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < cells.cols; ++c) {
      const auto& line = cells.cells[std::size_t(r)];
      out.push_back(std::size_t(c) < line.size() ? plat::ToUtf8(line[std::size_t(c)]) : "");
    }
    return out;
  }
  // Static because the suite's set-up and tear-down run without a test object; inline lets it be
  // defined inside the class.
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

// Each number as the sheet shows it through its cell's format, in the workbook openpyxl wrote
// and in the one xlwt wrote (its formats read from the workbook stream's records).
TEST_F(WorkbookTest, NumbersReadAsTheSheetShowsThemThroughTheirFormats) {
  for (const char* name : {"shown.xlsx", "shown.xls"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto book = plat::Workbook::Open(folder_ / name, &error);
    ASSERT_TRUE(book) << error;
    plat::SheetCells cells;
    ASSERT_TRUE(book->ReadSheet(0, &cells, &error)) << error;
    // Each row is its own check: its two cells must read as the same text. The lower bound keeps a
    // sheet that was read short from passing with few rows compared.
    ASSERT_GE(cells.rows, 18);
    for (int r = 0; r < cells.rows; ++r) {
      const std::vector<std::string> row = Row(cells, r);
      ASSERT_EQ(row.size(), 2u) << r;
      EXPECT_EQ(row[0], row[1]) << "row " << r + 1;
    }
  }
}

TEST_F(WorkbookTest, SavingReplacesOnlyThatSheetOrAddsIt) {
  const fs::path path = Copy("parts.xlsx");
  const std::string before = ReadBack(path);
  std::string error;
  // Characters that XML must escape, a text that would lose its zeros as a number, and an empty
  // cell, which reads back as null.
  const std::vector<std::vector<std::u16string>> rows = {{u"Name", u"Qty"}, {u"a<b&\"c\"", u"007"}, {u"", u"x"}};
  ASSERT_EQ(plat::SaveXlsxSheet(path, u"parts", rows, &error), plat::WorkbookSaveResult::saved) << error;
  const std::string after = ReadBack(path);
  // The sheet of that name (any case) holds the grid's texts; the other sheets are as they were.
  EXPECT_NE(after.find("\"Parts\": [[\"Name\", \"Qty\"], [\"a<b&\\\"c\\\"\", \"007\"], [null, \"x\"]]"), std::string::npos)
      << after;
  // Cuts the report from "Other" up to "Parts" where that comes later, so that the comparison
  // leaves out the sheet that was meant to change, whichever order the two are in.
  const auto otherOf = [](const std::string& json) { return json.substr(json.find("\"Other\"")); };
  const auto partsAt = before.find("\"Parts\"");
  EXPECT_EQ(otherOf(after).substr(0, otherOf(after).find("\"Parts\"")),
            otherOf(before).substr(0, otherOf(before).find("\"Parts\"")));
  EXPECT_NE(partsAt, std::string::npos);

  // No sheet has this name yet, so it is added, and after the existing ones, as the last check on
  // the reopened book shows.
  ASSERT_EQ(plat::SaveXlsxSheet(path, u"New one", {{u"n"}}, &error), plat::WorkbookSaveResult::saved) << error;
  const std::string added = ReadBack(path);
  EXPECT_NE(added.find("\"New one\": [[\"n\"]]"), std::string::npos) << added;
  EXPECT_NE(added.find("\"Other\""), std::string::npos);
  auto book = plat::Workbook::Open(path, &error);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->SheetNames().back(), u"New one");

  // The file does not exist beforehand: saving creates a workbook with this one sheet and nothing
  // else.
  const fs::path fresh = folder_ / "fresh.xlsx";
  ASSERT_EQ(plat::SaveXlsxSheet(fresh, u"Sheet", {{u"a", u"b"}, {u"1", u"2"}}, &error), plat::WorkbookSaveResult::saved);
  EXPECT_EQ(ReadBack(fresh), "{\"Sheet\": [[\"a\", \"b\"], [\"1\", \"2\"]]}\n");
}

TEST_F(WorkbookTest, ProtectedWorkbooksAreRefusedAndLeftAsTheyWere) {
  // The first and third cases use the same file: protection of one sheet must not stop a save to
  // another, whereas a protected structure refuses even a sheet that is not locked itself.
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
    // Refusing is not enough; the file must also be byte for byte what it was.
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
  // The book itself opens; the refusal comes only when the sheet is read.
  EXPECT_FALSE(huge->ReadSheet(0, &cells, &error));

  // Saves a valid one-sheet package and writes it again with the given text as its sheet part, so
  // that everything but the sheet is sound and a refusal must come from the sheet.
  const auto packageWith = [&](const char* name, const std::string& sheet) {
    const fs::path source = folder_ / "fresh-source.xlsx";
    // Without this the second call would save into the package left by the first instead of making
    // a new one.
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
  // In turn: a text of 8 MiB against a limit of 1 MiB; XML that ends with elements open; entities
  // that expand to just 80 characters, so it is not the size limit that refuses them; and column
  // ZZZZ, number 475254, far beyond the last column, 16384.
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
  // Below the default, under which another test here reads a text of 4 MiB.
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

// A package of a workbook part, its relationships, a sheet part and shared strings, as given.
fs::path WritePackage(const fs::path& to, const std::string& sheets, const std::string& sheet, const std::string& shared) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  EXPECT_TRUE(plat::workbook_detail::WriteZip(
      to, {{"xl/workbook.xml", "<workbook " + ns + "><sheets>" + sheets + "</sheets></workbook>"},
           {"xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
           {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData>" + sheet + "</sheetData></worksheet>"},
           {"xl/sharedStrings.xml", "<sst " + ns + ">" + shared + "</sst>"}}));
  return to;
}

TEST_F(WorkbookTest, OneLargePartListedManyTimesOpensAtOnceAndItsProtectionIsReadWhenAsked) {
  std::string sheets;
  // 3000 different names all lead to the same part. Reading its 4 MiB once for each would mean
  // about 12 GB of XML.
  for (int i = 0; i < 3000; ++i) sheets += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"1\" r:id=\"rId1\"/>";
  // Closes the sheetData that WritePackage opened, to place the protection element after it, and
  // opens another for the closing tag that WritePackage adds.
  const std::string big = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(4 << 20, 'a') +
                          "</t></is></c></row></sheetData><sheetProtection sheet=\"1\"/><sheetData>";
  const fs::path path = WritePackage(folder_ / "listed.xlsx", sheets, big, "");
  std::string error;
  // Processor time of this thread, not clock time, so a busy machine does not fail the test.
  const double start = plat::testing::ThreadProcessorSeconds();
  auto book = plat::Workbook::Open(path, &error);
  ASSERT_TRUE(book) << error;
  EXPECT_EQ(book->SheetNames().size(), 3000u);
  for (std::size_t i : {0u, 1500u, 2999u}) EXPECT_TRUE(book->IsSheetProtected(i)) << i;
  // An index one past the end answers false rather than failing.
  EXPECT_FALSE(book->IsSheetProtected(3000));
  // Reading the part for every listed sheet would take a minute of the processor.
  EXPECT_LT(plat::testing::ThreadProcessorSeconds() - start, 5.0);
  // Saving asks the same question and refuses the protected sheet.
  EXPECT_EQ(plat::SaveXlsxSheet(path, u"S7", {{u"z"}}, &error), plat::WorkbookSaveResult::protectedSheet);
}

TEST_F(WorkbookTest, OneLongSharedStringShownByManyCellsPassesTheTextBound) {
  // 4 MB of one string: a few cells may show it, 200 would copy 1.6 GB of text.
  const std::string shared = "<si><t>" + std::string(4 << 20, 'a') + "</t></si>";
  // One row whose cells all point at shared string 0, so the sheet part stays tiny while the text
  // it shows grows with the count; 200 cells run from A to GR.
  const auto cellsShowingIt = [](int count) {
    std::string sheet = "<row r=\"1\">";
    for (int c = 1; c <= count; ++c) sheet += "<c r=\"" + plat::ToUtf8(plat::ColumnLetters(c)) + "1\" t=\"s\"><v>0</v></c>";
    return sheet + "</row>";
  };
  const std::string sheets = "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>";
  std::string error;
  plat::SheetCells cells;
  auto few = plat::Workbook::Open(WritePackage(folder_ / "few.xlsx", sheets, cellsShowingIt(8), shared), &error);
  ASSERT_TRUE(few);
  ASSERT_TRUE(few->ReadSheet(0, &cells, &error)) << error;
  EXPECT_EQ(cells.cols, 8);
  // The size counts UTF-16 units, one for each letter, so the string arrived whole.
  EXPECT_EQ(cells.cells[0][7].size(), 4u << 20);
  auto many = plat::Workbook::Open(WritePackage(folder_ / "many.xlsx", sheets, cellsShowingIt(200), shared), &error);
  // Opening succeeds again, as the text is counted only when the sheet is read.
  ASSERT_TRUE(many);
  EXPECT_FALSE(many->ReadSheet(0, &cells, &error));
  EXPECT_EQ(error, "the sheet is too large");
}

TEST_F(WorkbookTest, ANameThatIsNoWorkbookFileIsRefusedBeforeTheLibrariesSeeIt) {
  // Matched by position with the files from MakeHostileFiles, so the order here must follow that
  // function; the size check below catches a file added on one side only.
  const char* const reasons[] = {"not a regular file", "is a folder", "not a regular file", "larger than"};
  for (const char* extension : {".xlsx", ".xls"}) {
    const fs::path folder = folder_ / (std::string("hostile") + extension);
    fs::create_directory(folder);
    const std::vector<plat::testing::HostileFile> files = plat::testing::MakeHostileFiles(folder, extension);
    ASSERT_EQ(files.size(), std::size(reasons));
    for (std::size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(std::string(extension) + ": " + files[i].what);
      std::string error;
      // Starts as true so that a call which never gets to store its result cannot pass for a
      // refusal.
      bool opened = true;
      EXPECT_TRUE(plat::testing::ReturnsWithoutWaiting(
          files[i].what, [&] { opened = plat::Workbook::Open(files[i].path, &error) != nullptr; }, files[i].release));
      EXPECT_FALSE(opened);
      EXPECT_NE(error.find(reasons[i]), std::string::npos) << error;
    }
    fs::remove_all(folder);
  }
}

// There is no digit for zero, so Z is 26 and AA is 27. ZZ is 26 * 26 + 26 = 702, and XFD is 24 *
// 676 + 6 * 26 + 4 = 16384. Each pair is checked in both directions.
TEST(ColumnLetters, CountInBijectiveBase26) {
  const std::pair<int, const char16_t*> cases[] = {{1, u"A"}, {26, u"Z"}, {27, u"AA"}, {702, u"ZZ"}, {703, u"AAA"}, {16384, u"XFD"}};
  for (const auto& [column, letters] : cases) {
    EXPECT_EQ(plat::ColumnLetters(column), letters);
    EXPECT_EQ(plat::ColumnNumber(plat::ToUtf8(letters)), column);
  }
}

}  // namespace
