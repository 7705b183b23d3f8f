// Workbooks written by openpyxl and xlwt into the record grid, and the grid saved back into a
// workbook that openpyxl reads with every other sheet as it was.

#include <cstdlib>

#include "design/database/excel_sheet_select_dlg.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/zip_package.h"
#include "design/database/tests/database_fixture.h"
#include "platform/ui/dialog.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

constexpr const char* kScripts = TAVIK_SOURCE_DIR "/platform/workbook/tests/";

class WorkbookGridTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    RunCommand(std::string("/usr/bin/python3 ") + kScripts + "make_workbooks.py " + dir_.string());
  }
  std::string ReadBack(const fs::path& p) { return RunCommand(std::string("/usr/bin/python3 ") + kScripts + "read_workbook.py " + p.string()); }
  // The sheet chooser answered with the sheet of that name, or cancelled when empty.
  plat::ScopedModalDialogHook Choose(std::u16string name) {
    return plat::ScopedModalDialogHook([this, name](plat::Dialog& dialog) {
      auto* list = dialog.Item<plat::ListBox>(CExcelSheetSelectDlg::IDC_SHEET_LIST);
      ASSERT_NE(list, nullptr);
      offered_.clear();
      for (int i = 0; i < list->GetCount(); ++i) offered_.push_back(plat::ToUtf8(list->GetText(i)));
      if (name.empty()) return dialog.ClickButton(plat::IDCANCEL);
      for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetText(i) == name) list->Choose(i);
      }
      dialog.ClickButton(plat::IDOK);
    });
  }
  std::vector<std::string> offered_;
};

TEST_F(WorkbookGridTest, SheetsReadAsDisplayedWithTheChooserWhenThereAreSeveral) {
  {
    auto chooser = Choose(u"Parts");
    ASSERT_TRUE(grid_.LoadDatabaseFile(dir_ / "parts.xlsx"));
  }
  EXPECT_EQ(offered_, (std::vector<std::string>{"Parts", "Other", "Empty"}));
  EXPECT_TRUE(grid_.m_bExcelSource);
  EXPECT_EQ(doc_.m_linkKey, u"Parts");
  const Rows cells = Cells();
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"Name", "Price", "Date", "Share", "Count", "F6", "F7"}));
  // Formats applied, the hidden row and column read, the line break removed.
  EXPECT_EQ(cells[2], (std::vector<std::string>{"NutM8", "(5)", "29-Feb-24 18:30", "zero", "012", "", ""}));
  EXPECT_EQ(grid_.CountMarkedRows(), 4);

  // The stored sheet name is taken without asking when it matches exactly; an empty sheet is one
  // empty field.
  offered_.clear();
  grid_.m_strSheetName = u"Empty";
  ASSERT_TRUE(grid_.LoadDatabaseFile(dir_ / "parts.xlsx"));
  EXPECT_TRUE(offered_.empty());
  EXPECT_EQ(Cells(), (Rows{{"F1"}, {""}}));
  // A name that differs in case asks; cancelling fails the load and drops the link.
  grid_.m_strSheetName = u"other";
  doc_.m_linkFile = u"/x.xlsx";
  {
    auto cancel = Choose(u"");
    EXPECT_FALSE(grid_.LoadDatabaseFile(dir_ / "parts.xlsx"));
  }
  EXPECT_FALSE(offered_.empty());
  EXPECT_TRUE(doc_.m_linkFile.empty());
  EXPECT_TRUE(boxes_.empty());
}

// The grid holds each number as the sheet shows it (percentages, zero-padded codes, dates,
// fractions, halves rounded up), from the .xls xlwt wrote and the .xlsx openpyxl wrote: the
// first column the number, the second the text a spreadsheet shows for it.
TEST_F(WorkbookGridTest, NumbersComeAsTheSheetShowsThem) {
  for (const char* name : {"shown.xls", "shown.xlsx"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(grid_.LoadDatabaseFile(dir_ / name));
    const Rows cells = Cells();
    ASSERT_GE(cells.size(), 18u);
    for (std::size_t r = 0; r < cells.size(); ++r) {
      ASSERT_EQ(cells[r].size(), 2u) << r;
      EXPECT_EQ(cells[r][0], cells[r][1]) << "sheet row " << r + 1;
    }
  }
}

TEST_F(WorkbookGridTest, XlsWorkbooksAndOneSheetBooksOpenWithoutAsking) {
  grid_.m_strSheetName = u"Labels";
  ASSERT_TRUE(grid_.LoadDatabaseFile(dir_ / "labels.xls"));
  EXPECT_EQ(Cells(), (Rows{{"Code", "Qty", "Note"}, {"A-1", "3", "first"}, {"B-2", "2.5", ""}}));
  grid_.m_strSheetName.clear();
  ASSERT_TRUE(grid_.LoadDatabaseFile(dir_ / "structure_protected.xlsx"));
  EXPECT_EQ(grid_.m_strSheetName, u"Sheet");
  EXPECT_EQ(Cells(), (Rows{{"y"}, {""}}));
  // Broken or hostile workbooks fail with the open error, naming the file and the reader's reason.
  boxes_.clear();
  std::ofstream(dir_ / "broken.xlsx") << "PK not a zip";
  EXPECT_FALSE(grid_.LoadDatabaseFile(dir_ / "broken.xlsx"));
  ASSERT_EQ(Shown(), std::vector<std::string>{"Unexpected error occurred when opening CSV/TXT/XLSX data.\n" +
                                              (dir_ / "broken.xlsx").string() + "\nnot a readable workbook package"});
  boxes_.clear();
  grid_.m_strSheetName.clear();
  EXPECT_FALSE(grid_.LoadDatabaseFile(dir_ / "huge.xlsx"));
  EXPECT_EQ(boxes_.size(), 1u);
  // A workbook whose only entry names no sheet part lists no sheet: it says so and offers no choice.
  boxes_.clear();
  offered_ = {"not asked"};
  const auto hook = Choose(u"");
  ASSERT_TRUE(plat::workbook_detail::WriteZip(
      dir_ / "no_sheets.xlsx",
      {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"Chart\" sheetId=\"1\"/></sheets></workbook>"}}));
  EXPECT_FALSE(grid_.LoadDatabaseFile(dir_ / "no_sheets.xlsx"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Unexpected error occurred when opening CSV/TXT/XLSX data.\n" +
                                              (dir_ / "no_sheets.xlsx").string()});
  EXPECT_EQ(offered_, std::vector<std::string>{"not asked"});
}

TEST_F(WorkbookGridTest, SavingReplacesTheGridsSheetAndKeepsTheOthers) {
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("list.csv", "code,qty\nA,1\nB,2\n")));
  grid_.m_strSheetName = u"OTHER";
  const fs::path book = dir_ / "parts.xlsx";
  const std::string before = ReadBack(book);
  ASSERT_TRUE(grid_.SaveTextFile(book));
  const std::string after = ReadBack(book);
  EXPECT_NE(after.find("\"Other\": [[\"code\", \"qty\"], [\"A\", \"1\"], [\"B\", \"2\"]]"), std::string::npos) << after;
  EXPECT_EQ(after.substr(after.find("\"Parts\"")), before.substr(before.find("\"Parts\"")));
  EXPECT_EQ(after.substr(0, after.find("\"Other\"")), before.substr(0, before.find("\"Other\"")));
  // A new workbook holds the grid's sheet alone.
  ASSERT_TRUE(grid_.SaveTextFile(dir_ / "new.xlsx"));
  EXPECT_EQ(ReadBack(dir_ / "new.xlsx"), "{\"OTHER\": [[\"code\", \"qty\"], [\"A\", \"1\"], [\"B\", \"2\"]]}\n");
}

// An .xls is written through the office suite: the grid's sheet replaced, the other sheet kept, as
// libfreexl reads the file back.
TEST_F(WorkbookGridTest, XlsIsSavedThroughTheOfficeSuiteWhenOneIsInstalled) {
  if (plat::FindOfficeConverter().empty())
    GTEST_SKIP() << "LibreOffice (soffice) is not installed, so .xls cannot be written here; the setup does not "
                    "install it (several hundred MB for this one converter)";
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("list.csv", "code,qty\nA,1\nB,2\n")));
  grid_.m_strSheetName = u"Labels";
  const fs::path book = dir_ / "labels.xls";
  ASSERT_TRUE(grid_.SaveTextFile(book)) << (Shown().empty() ? "" : Shown()[0]);
  ASSERT_TRUE(grid_.LoadDatabaseFile(book));
  EXPECT_EQ(Cells(), (Rows{{"code", "qty"}, {"A", "1"}, {"B", "2"}}));
  grid_.m_strSheetName = u"Second";
  ASSERT_TRUE(grid_.LoadDatabaseFile(book));
  ASSERT_FALSE(Cells().empty());
  EXPECT_EQ(Cells()[0], std::vector<std::string>{"only"});
}

TEST_F(WorkbookGridTest, ProtectedWorkbooksAndXlsWithoutAnOfficeSuiteAreRefused) {
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("list.csv", "code\nA\n")));
  grid_.SetModified(true);
  grid_.m_strSheetName = u"Locked";
  const fs::path locked = dir_ / "sheet_protected.xlsx";
  std::string before;
  plat::ReadWholeFile(locked, before);
  EXPECT_FALSE(grid_.SaveTextFile(locked));
  EXPECT_EQ(Shown(), std::vector<std::string>{"The Excel file is locked and unable to save the changes. \nTo save, save as a new file."});
  EXPECT_EQ(Read(locked), before);
  EXPECT_TRUE(grid_.m_bModified);

  boxes_.clear();
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", dir_.c_str(), 1);
  EXPECT_FALSE(grid_.SaveTextFile(dir_ / "out.xls"));
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(Shown()[0].find("xlsx"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "out.xls"));
}

}  // namespace
