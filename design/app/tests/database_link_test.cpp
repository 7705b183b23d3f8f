// The database link in the running program: a workbook connected from the view's command (its
// sheet chosen), the grid's number of rows changed, the label saved with its link and reopened
// with its data file and sheet without asking, the changed data saved through the grid's Save As
// when the label is dropped, a template's data file taken and written back, and Disconnect.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/database/csv_dlg.h"
#include "design/database/csv_record_cnt_dlg.h"
#include "design/database/excel_sheet_select_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

namespace {

namespace fs = std::filesystem;

// A rectangle that says it is linked to a field, so that the label stores its link (the linked
// object kinds come with their own modules).
class CLinkedProbe : public CDrawRect {
  PLAT_SERIAL(CLinkedProbe, CDrawRect, 0)

 public:
  using CDrawRect::CDrawRect;
  CLinkedProbe() = default;
};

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

class DatabaseLink : public testing::Test {
 protected:
  void SetUp() override {
    RegisterObjectTraits(CLinkedProbe::runtimeClass, {.linkedField = [](const CFrame*) { return true; }});
    app = StartWithK9Printer(u"TavikDatabaseTest");
    ASSERT_TRUE(app);
    RunCommand(std::string("/usr/bin/python3 ") + kScripts + "make_workbooks.py " + store.folder().string());
  }
  void TearDown() override {
    if (app) app->ExitInstance();
    UnregisterObjectTraits(CLinkedProbe::runtimeClass);
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  CTavikView& view() { return *frame().GetLayoutView(); }
  CCsvDlg* grid() { return view().GetRecordGrid(); }
  std::u16string Cell(int row, int col) { return std::u16string(grid()->m_grid.GetTextMatrix(row, col)); }

  TestStore store{"database_link"};
  MessageRecorder messages;
  // The answers of the file prompts by title, in turn, and the prompts seen.
  std::vector<fs::path> answers;
  std::vector<plat::FileDialogRequest> prompts;
  plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest& request) {
                                           prompts.push_back(request);
                                           if (answers.empty()) return plat::FileDialogResult{};
                                           const fs::path chosen = answers.front();
                                           answers.erase(answers.begin());
                                           return plat::FileDialogResult{true, {plat::FromFileSystemPath(chosen)}, 3};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};
  // Modal dialogs: the sheet chooser takes "Parts", the row count 6; the page setup is cancelled.
  std::vector<unsigned> modals;
  plat::ScopedModalDialogHook modal{[this](plat::Dialog& d) {
    modals.push_back(d.templateId());
    if (d.templateId() == CExcelSheetSelectDlg::IDD) {
      auto* list = d.Item<plat::ListBox>(CExcelSheetSelectDlg::IDC_SHEET_LIST);
      for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetText(i) == u"Parts") list->Choose(i);
      }
      d.ClickButton(plat::IDOK);
    } else if (d.templateId() == CCsvRecordCntDlg::IDD) {
      d.TypeText(CCsvRecordCntDlg::IDC_ROWS, u"6");
      d.ClickButton(plat::IDOK);
    } else {
      d.EndDialog(plat::IDCANCEL);
    }
  }};
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(DatabaseLink, ConnectedWorkbookIsSavedWithTheLabelAndReopensWithItsSheet) {
  const fs::path book = store.folder() / "parts.xlsx";
  answers = {book};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(prompts.back().title, u"CSV/TXT/XLSX database selection");
  EXPECT_NE(prompts.back().filter.find(u"*.xlsx"), std::u16string::npos);
  app->PumpMessages();
  EXPECT_EQ(modals, std::vector<unsigned>{CExcelSheetSelectDlg::IDD});
  EXPECT_EQ(doc().m_linkFile, plat::FromFileSystemPath(book));
  EXPECT_EQ(doc().m_linkKey, u"Parts");
  EXPECT_EQ(grid()->GetRecordCount(), 4);
  EXPECT_EQ(Cell(1, 3), u"1,234.50");
  EXPECT_EQ(doc().m_recordRow, 1);
  EXPECT_TRUE(doc().IsModified());
  std::u16string folder;
  theApp().GetRegString(1, &folder);
  EXPECT_EQ(folder, plat::FromFileSystemPath(store.folder()) + u"/");

  // The grid's own command: six records now, the new ones unmarked.
  grid()->PostMessage(plat::WM_COMMAND, CCsvDlg::ID_NUMBER_OF_ROWS);
  app->PumpMessages();
  EXPECT_EQ(grid()->GetRecordCount(), 6);
  EXPECT_EQ(grid()->CountMarkedRows(), 4);
  grid()->MarkRow(false, 2);  // a record of the file the user leaves out
  EXPECT_EQ(grid()->CountMarkedRows(), 3);
  EXPECT_TRUE(grid()->m_bModified);

  // The label keeps the link: a linked object, saved. Saving the label offers the grid's changed
  // data too (Save As and Save); No keeps them in the grid alone.
  doc().AddObject(std::make_unique<CLinkedProbe>(plat::Rect{0, 0, 100, 60}));
  const fs::path label = store.folder() / "linked.lpb";
  const std::u16string question = u"Database file has been changed. \nDo you want to save the changed data to parts.xlsx?";
  answers = {label};
  messages.answer = plat::IDNO;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  ASSERT_TRUE(fs::exists(label));
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{question});
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE));
  EXPECT_EQ(messages.texts, (std::vector<std::u16string>{question, question}));
  EXPECT_TRUE(grid()->m_bModified);

  // Dropping the label offers the grid's changed data; Yes saves it through the grid's Save As.
  const fs::path edited = store.folder() / "edited.xlsx";
  answers = {edited};
  messages.answer = plat::IDYES;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
  EXPECT_EQ(messages.texts.back(), question);
  EXPECT_EQ(prompts.back().title, u"Save Database");
  EXPECT_EQ(prompts.back().filterIndex, 3) << "a workbook proposes the workbook type";
  EXPECT_EQ(prompts.back().choice, 0) << "a workbook's data is offered as UTF-16";
  EXPECT_EQ(grid(), nullptr) << "a new label has no link";
  EXPECT_TRUE(doc().m_linkFile.empty());
  const std::string saved = RunCommand(std::string("/usr/bin/python3 ") + kScripts + "read_workbook.py " + edited.string());
  EXPECT_NE(saved.find("\"Parts\": [[\"Name\", \"Price\", \"Date\", \"Share\", \"Count\", \"F6\", \"F7\"], [\"Bolt\", \"1,234.50\""),
            std::string::npos)
      << saved;
  // The grid's records as they are: the new empty ones add nothing to the sheet.
  EXPECT_NE(saved.find("[null, null, null, null, null, null, \"far\"]]}"), std::string::npos) << saved;

  // Reopened: the grid comes back with the same file and sheet, without the chooser.
  modals.clear();
  answers = {label};
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  app->PumpMessages();
  ASSERT_NE(grid(), nullptr);
  EXPECT_TRUE(modals.empty());
  EXPECT_EQ(grid()->m_strFilePath, book);
  EXPECT_EQ(doc().m_linkKey, u"Parts");
  EXPECT_EQ(grid()->GetRecordCount(), 4);
  EXPECT_EQ(grid()->CountMarkedRows(), 4) << "the label keeps its link, not the marks: a load marks every record";
  EXPECT_EQ(Cell(2, 2), u"NutM8");
  EXPECT_FALSE(grid()->m_bModified);

  // Disconnect: the grid goes, the link too, and the label is changed.
  ASSERT_TRUE(frame().RouteCommand(ID_DB_OFFLINE));
  app->PumpMessages();
  EXPECT_EQ(grid(), nullptr);
  EXPECT_TRUE(doc().m_linkFile.empty());
  EXPECT_EQ(doc().m_recordRow, 0);
  EXPECT_TRUE(doc().IsModified());
}

// A long data file shows "Reading file data..." and its progress in the main window's status bar
// while it loads; both are hidden again afterwards.
TEST_F(DatabaseLink, ALongFileShowsItsProgressInTheStatusBar) {
  plat::StatusBar& bar = *frame().GetStatusBar();
  EXPECT_FALSE(bar.IsPaneVisible(ID_STATUS_LABEL));
  EXPECT_FALSE(bar.IsPaneVisible(ID_STATUS_PROGRESS));
  ASSERT_TRUE(CCsvDlg::ShowStatusProgress(&bar, u"Reading file data..."));
  EXPECT_TRUE(bar.IsPaneVisible(ID_STATUS_LABEL));
  EXPECT_TRUE(bar.IsPaneVisible(ID_STATUS_PROGRESS));
  EXPECT_EQ(bar.GetPaneText(ID_STATUS_LABEL), u"Reading file data...");
  bar.ShowPane(ID_STATUS_LABEL, false);
  bar.ShowPane(ID_STATUS_PROGRESS, false);
  EXPECT_FALSE(CCsvDlg::ShowStatusProgress(nullptr, u"Reading file data..."));

  // 600 lines of 10 characters and a line feed: 6,600 bytes, each line counted with two more.
  const fs::path file = store.folder() / "long.csv";
  {
    std::ofstream out(file);
    out << "code,count\n";
    for (int i = 1; i < 600; ++i) out << "item" << std::to_string(100000 + i).substr(1) << ",\n";
  }
  ASSERT_EQ(fs::file_size(file), 6600u);
  answers = {file};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
  app->PumpMessages();
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(grid()->GetRecordCount(), 599);
  EXPECT_EQ(bar.GetProgressMax(ID_STATUS_PROGRESS), 6600);
  // Each line counts two characters more than it has: the count runs past the end and stops there.
  EXPECT_EQ(bar.GetProgressPos(ID_STATUS_PROGRESS), 6600);
  EXPECT_FALSE(bar.IsPaneVisible(ID_STATUS_LABEL));
  EXPECT_FALSE(bar.IsPaneVisible(ID_STATUS_PROGRESS));
}

// Escape while a long file loads stops it: a Change keeps the records shown and the label's link,
// a Connect ends as a failed load; either way the progress ran and is hidden again.
TEST_F(DatabaseLink, EscapeStopsALongLoadAndLeavesTheRecordsAsTheyWere) {
  plat::StatusBar& bar = *frame().GetStatusBar();
  const fs::path first = store.folder() / "first.csv";
  const fs::path big = store.folder() / "big.csv";
  std::ofstream(first) << "code,qty\nA,1\nB,2\n";
  {
    std::ofstream out(big);
    out << "name,size\n";
    for (int i = 0; i < 20000; ++i) out << "x" << i << "," << i << "\n";
  }
  answers = {first};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
  app->PumpMessages();
  ASSERT_NE(grid(), nullptr);
  doc().SetModifiedFlag(false);

  // The key reaches the program while the load delivers what is queued.
  answers = {big};
  grid()->PostMessage(plat::WM_KEYDOWN, plat::VK_ESCAPE);
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CHANGE));
  ASSERT_NE(grid(), nullptr);
  EXPECT_TRUE(grid()->m_bLoadCancelled);
  EXPECT_GT(bar.GetProgressPos(ID_STATUS_PROGRESS), 0);
  EXPECT_LT(bar.GetProgressPos(ID_STATUS_PROGRESS), bar.GetProgressMax(ID_STATUS_PROGRESS));
  EXPECT_FALSE(bar.IsPaneVisible(ID_STATUS_PROGRESS));
  EXPECT_EQ(grid()->GetRecordCount(), 2);
  EXPECT_EQ(Cell(0, 2), u"code");
  EXPECT_EQ(Cell(2, 3), u"2");
  EXPECT_EQ(grid()->m_strFilePath, first);
  EXPECT_EQ(grid()->m_strSheetName, u"first");
  EXPECT_EQ(doc().m_linkFile, plat::FromFileSystemPath(first));
  EXPECT_FALSE(doc().IsModified());

  // Without the key the same file loads whole.
  answers = {big};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CHANGE));
  ASSERT_NE(grid(), nullptr);
  EXPECT_FALSE(grid()->m_bLoadCancelled);
  EXPECT_EQ(grid()->GetRecordCount(), 20000);

  // A new link stopped while it loads is no link.
  ASSERT_TRUE(frame().RouteCommand(ID_DB_OFFLINE));
  app->PumpMessages();
  answers = {big};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
  ASSERT_NE(grid(), nullptr);
  grid()->PostMessage(plat::WM_KEYDOWN, plat::VK_ESCAPE);
  app->PumpMessages();
  EXPECT_EQ(grid(), nullptr);
  EXPECT_EQ(doc().m_linkFile, u"");
  EXPECT_FALSE(bar.IsPaneVisible(ID_STATUS_PROGRESS));
}

TEST_F(DatabaseLink, ChangeReloadsAnotherFileAndAFailedLoadDropsTheLink) {
  const fs::path first = store.folder() / "first.csv";
  const fs::path second = store.folder() / "second.txt";
  std::ofstream(first) << "code,qty\nA,1\nB,2\n";
  std::ofstream(second) << "name\tsize\nx\t1\n";
  answers = {first};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
  app->PumpMessages();
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(doc().m_linkKey, u"");

  answers = {second};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CHANGE));
  EXPECT_EQ(prompts.back().fileName, u"first.csv");
  EXPECT_EQ(prompts.back().defaultExtension, u"csv");
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(grid()->m_strFilePath, second);
  EXPECT_EQ(doc().m_linkFile, plat::FromFileSystemPath(second));
  EXPECT_EQ(doc().m_linkKey, u"second");
  EXPECT_EQ(Cell(1, 3), u"1");

  // A file that cannot be read: the grid closes and the label loses its link.
  const fs::path bad = store.folder() / "bad.csv";
  std::ofstream(bad) << "ab";
  answers = {bad};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CHANGE));
  app->PumpMessages();
  EXPECT_EQ(messages.texts.back(), u"Incompatible character encoding.");
  EXPECT_EQ(grid(), nullptr);
  EXPECT_TRUE(doc().m_linkFile.empty());
}

// Change to the file already shown: a CSV file is not read again and the undo history stays; a
// workbook is read again (its sheet asked anew), which clears the history. The prompt proposes the
// workbook's name as a CSV file in its folder, and the folder the database dialogs open in stays.
TEST_F(DatabaseLink, ChangeToTheSameFileReloadsOnlyAWorkbook) {
  const fs::path csv = store.folder() / "first.csv";
  std::ofstream(csv) << "code,qty\nA,1\n";
  const fs::path book = store.folder() / "parts.xlsx";
  const std::u16string folder = plat::FromFileSystemPath(store.folder()) + u"/";
  struct Case {
    fs::path file;
    bool reloads;
    std::u16string proposed;
  } cases[] = {{csv, false, u"first.csv"}, {book, true, u"parts.csv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    answers = {c.file};
    ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
    app->PumpMessages();
    ASSERT_NE(grid(), nullptr);
    const int records = grid()->GetRecordCount();
    // The file grows meanwhile: only a reload shows the new record.
    if (!c.reloads) std::ofstream(csv, std::ios::app) << "B,2\n";
    view().BeginUndoStep();
    doc().AddObject(std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 60}));
    view().EndUndoStep(true);
    ASSERT_TRUE(doc().OnUpdateEditUndo());
    doc().SetModifiedFlag(false);
    theApp().SetRegString(1, u"/elsewhere/");
    modals.clear();

    answers = {c.file};
    ASSERT_TRUE(frame().RouteCommand(ID_DB_CHANGE));
    app->PumpMessages();
    EXPECT_EQ(prompts.back().fileName, c.proposed);
    EXPECT_EQ(prompts.back().initialFolder, folder);
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->GetRecordCount(), records);
    EXPECT_EQ(modals.empty(), !c.reloads) << "a workbook's sheet is chosen again";
    EXPECT_EQ(doc().OnUpdateEditUndo(), !c.reloads);
    EXPECT_EQ(doc().IsModified(), c.reloads);
    EXPECT_EQ(doc().m_linkFile, plat::FromFileSystemPath(c.file));
    std::u16string setting;
    theApp().GetRegString(1, &setting);
    EXPECT_EQ(setting, u"/elsewhere/");

    ASSERT_TRUE(frame().RouteCommand(ID_DB_OFFLINE));
    app->PumpMessages();
    ASSERT_EQ(grid(), nullptr);
  }
}

// Connect keeps the label's record row when the file has that row (the load makes it current).
TEST_F(DatabaseLink, ConnectKeepsTheRecordRow) {
  const fs::path csv = store.folder() / "rows.csv";
  std::ofstream(csv) << "code\nA\nB\nC\n";
  doc().m_recordRow = 2;
  answers = {csv};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
  app->PumpMessages();
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(doc().m_recordRow, 2);
  EXPECT_EQ(grid()->m_grid.GetRow(), 2);
}

// A data file whose path is longer than the label stores is refused by every command that links
// one, with the open error naming it: Connect links nothing, Change keeps the file shown, and a
// template's data file is not written there and the label is left without a link.
TEST_F(DatabaseLink, APathLongerThanTheLabelStoresIsRefused) {
  const fs::path deep = store.folder() / std::string(120, 'd');
  fs::create_directories(deep);
  const fs::path tooLong = deep / (std::string(140, 'n') + ".csv");
  ASSERT_GT(plat::FromFileSystemPath(tooLong).size(), 255u);
  const std::u16string refused = u"Unexpected error occurred when opening CSV/TXT/XLSX data.\n" + plat::FromFileSystemPath(tooLong);
  std::ofstream(tooLong) << "code\nA\n";

  answers = {tooLong};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
  app->PumpMessages();
  EXPECT_EQ(messages.texts.back(), refused);
  EXPECT_EQ(grid(), nullptr);
  EXPECT_TRUE(doc().m_linkFile.empty());

  const fs::path shown = store.folder() / "shown.csv";
  std::ofstream(shown) << "code\nA\n";
  answers = {shown};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
  app->PumpMessages();
  messages.texts.clear();
  answers = {tooLong};
  ASSERT_TRUE(frame().RouteCommand(ID_DB_CHANGE));
  app->PumpMessages();
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{refused});
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(grid()->m_strFilePath, shown);
  EXPECT_EQ(doc().m_linkFile, plat::FromFileSystemPath(shown));

  ASSERT_TRUE(frame().RouteCommand(ID_DB_OFFLINE));
  app->PumpMessages();
  fs::remove(tooLong);
  answers = {tooLong};
  doc().m_linkKey = u"kept";
  view().LinkDatabaseFile(shown);
  app->PumpMessages();
  EXPECT_EQ(messages.texts.back(), refused);
  EXPECT_FALSE(fs::exists(tooLong));
  EXPECT_EQ(grid(), nullptr);
  EXPECT_TRUE(doc().m_linkFile.empty());
  EXPECT_TRUE(doc().m_linkKey.empty());
}

// A saved label whose data file has since become too large to hold (a text file past its size
// bound, a workbook whose one long shared string many cells show): the label opens with its
// objects, the message names the data file, and the grid stays closed.
TEST_F(DatabaseLink, ALabelLinkedToAnOversizedDataFileStillOpens) {
  const fs::path csv = store.folder() / "grown.csv";
  const fs::path book = store.folder() / "grown.xlsx";
  std::ofstream(csv) << "code,qty\nA,1\n";
  fs::copy_file(store.folder() / "parts.xlsx", book);
  struct Case {
    fs::path data;
    // The reader's reason the message gives.
    std::u16string reason;
    // Makes the data file too large to hold.
    std::function<void()> grow;
  } cases[] = {
      {csv, u"larger than a file of this kind may be", [&] { fs::resize_file(csv, 200ull << 20); }},
      {book, u"the sheet is too large",
       [&] {
         // Python's own zip writer: one 4 Mi string shown by 200 cells of the sheet.
         const fs::path script = store.folder() / "long_shared_string.py";
         std::ofstream(script) << R"(import sys, zipfile
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
cells = "".join('<c r="A%d" t="s"><v>0</v></c>' % r for r in range(1, 201))
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", '<workbook %s><sheets><sheet name="Parts" sheetId="1" r:id="rId1"/></sheets></workbook>' % ns)
    z.writestr("xl/_rels/workbook.xml.rels",
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr("xl/worksheets/sheet1.xml", '<worksheet %s><sheetData><row r="1">%s</row></sheetData></worksheet>' % (ns, cells))
    z.writestr("xl/sharedStrings.xml", '<sst %s><si><t>%s</t></si></sst>' % (ns, "a" * (4 << 20)))
)";
         RunCommand("/usr/bin/python3 " + script.string() + " " + book.string());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.string());
    answers = {c.data};
    ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
    app->PumpMessages();
    ASSERT_NE(grid(), nullptr);
    doc().AddObject(std::make_unique<CLinkedProbe>(plat::Rect{0, 0, 100, 60}));
    const fs::path label = store.folder() / (c.data.stem().string() + c.data.extension().string().substr(1) + ".lpb");
    answers = {label};
    ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
    ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
    c.grow();

    messages.texts.clear();
    answers = {label};
    ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
    app->PumpMessages();
    EXPECT_EQ(doc().GetPathName(), label);
    ASSERT_EQ(doc().m_objects.size(), 1u);
    EXPECT_NE(dynamic_cast<CLinkedProbe*>(doc().m_objects.front().get()), nullptr);
    EXPECT_EQ(grid(), nullptr);
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::u16string& text = messages.texts.front();
    EXPECT_EQ(text.rfind(u"Unexpected error occurred when opening CSV/TXT/XLSX data.", 0), 0u) << plat::ToUtf8(text);
    EXPECT_NE(text.find(plat::FromFileSystemPath(c.data)), std::u16string::npos) << plat::ToUtf8(text);
    EXPECT_NE(text.find(c.reason), std::u16string::npos) << plat::ToUtf8(text);
    // The data's link went with the failed load: the label asks to be discarded.
    messages.answer = plat::IDYES;
    ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
    ASSERT_TRUE(doc().m_objects.empty());
    messages.answer = plat::IDOK;
  }
}

TEST_F(DatabaseLink, ATemplatesDataFileIsCopiedWhereTheUserSaysAndWrittenBack) {
  const fs::path source = store.folder() / "template data.csv";
  std::ofstream(source, std::ios::binary) << "code,qty\r\nA,1\r\n";
  const fs::path copy = store.folder() / "copy.csv";
  answers = {copy};
  doc().m_linkKey = u"kept";
  view().LinkDatabaseFile(source);
  EXPECT_TRUE(prompts.back().save);
  EXPECT_TRUE(prompts.back().title.empty()) << "the save dialog's own title";
  EXPECT_EQ(prompts.back().fileName, u"template data.csv");
  app->PumpMessages();
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(ReadBytes(copy), ReadBytes(source));
  EXPECT_EQ(doc().m_linkFile, plat::FromFileSystemPath(copy));
  EXPECT_EQ(grid()->GetRecordCount(), 1);
  // Written beside a saved template in the encoding chosen for it, tab-separated for .txt.
  const fs::path beside = store.folder() / "beside.txt";
  ASSERT_TRUE(view().SaveLinkedData(beside, 2));
  EXPECT_EQ(ReadBytes(beside), (std::vector<char>{'\xEF', '\xBB', '\xBF', 'c', 'o', 'd', 'e', '\t', 'q', 't', 'y', '\r',
                                                  '\n', 'A', '\t', '1', '\r', '\n'}));
  // Cancelling the location drops the link with a warning.
  answers.clear();
  view().LinkDatabaseFile(source);
  EXPECT_EQ(messages.texts.back(), u"Disconnects CSV/TXT/XLSX database link.");
  EXPECT_TRUE(doc().m_linkFile.empty());
}

}  // namespace
