// The user template commands in the running application over a real template tree: a label
// saved as a template lands in its group with the bytes of a saved label and appears in the
// list; templates of several versions open as new untitled labels on the tape in use; damaged
// and linked templates; the commands are not offered for the tube printers.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/app/tests/cursor_probe.h"
#include "design/document/dialogs/save_template_dlg.h"
#include "design/document/dialogs/user_template_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/page_record.h"
#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/new_folder_dlg.h"
#include "design/shell/setting_table.h"
#include "design/view/tavik_view.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/system/tests/watchdog.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLabelFiles = fs::path(TAVIK_APP_TEST_DIR) / "../../document/tests/data";

std::vector<std::u16string> ListedFiles(plat::Dialog& d, unsigned listId) {
  auto* list = d.Item<plat::ListView>(listId);
  std::vector<std::u16string> names;
  for (int i = 0; i < list->GetItemCount(); ++i) names.push_back(list->GetItemText(i, 0));
  return names;
}

class TemplateCommands : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikTemplateTest");
    ASSERT_TRUE(app);
    // Templates of three versions, as the user's own and older programs left them.
    root = store.folder() / "templates";
    fs::create_directories(root / "Shelf");
    fs::create_directories(root / "Empty group");
    fs::copy_file(kLabelFiles / "v2300__ST2_30.lpb", root / "Shelf" / "sheet.lpb");
    fs::copy_file(kLabelFiles / "v1410__ST1_41.lpb", root / "Shelf" / "old.lpb");
    fs::copy_file(kLabelFiles / "v1700__ST1_70.lpb", root / "Shelf" / "older.lcb");
    fs::copy_file(kLabelFiles / "v3_VER3_00.lpb", root / "Shelf" / "oldest.lpb");
    CTavikDoc made;
    made.AddObject(std::make_unique<CDrawRect>(plat::Rect{100, 100, 600, 400}));
    made.SaveToFile(root / "Shelf" / "current.lpb");
    theApp().m_userTemplateFolder = plat::FromUtf8(root.string());
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }

  // Runs Custom Template choosing `name` in group Shelf; `beforeOk` runs once it is chosen. The
  // files the list offered.
  std::vector<std::u16string> OpenTemplate(const std::u16string& name, const std::function<void()>& beforeOk = {}) {
    std::vector<std::u16string> offered;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& dialog = dynamic_cast<CUserTemplateDlg&>(d);
      auto* groups = dialog.Item<plat::ComboBox>(CUserTemplateDlg::IDC_GROUPS);
      groups->Choose(groups->FindStringExact(-1, u"Shelf"));
      offered = ListedFiles(dialog, CUserTemplateDlg::IDC_FILES);
      const auto at = std::find(offered.begin(), offered.end(), name);
      if (at == offered.end()) return dialog.EndDialog(plat::IDCANCEL);
      dialog.Item<plat::ListView>(CUserTemplateDlg::IDC_FILES)->SelectItem(int(at - offered.begin()));
      if (beforeOk) beforeOk();
      dialog.ClickButton(plat::IDOK);
    });
    EXPECT_TRUE(frame().RouteCommand(ID_FILE_USERTEMPLATE));
    return offered;
  }

  // Runs Save a New Custom Template into group Shelf as `name`; `afterOk` runs once the dialog
  // has closed.
  void SaveTemplate(const std::u16string& name, const std::function<void()>& afterOk = {}) {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& dialog = dynamic_cast<CSaveTemplateDlg&>(d);
      auto* groups = dialog.Item<plat::ComboBox>(CSaveTemplateDlg::IDC_GROUPS);
      groups->Choose(groups->FindStringExact(-1, u"Shelf"));
      dialog.SetDlgItemText(CSaveTemplateDlg::IDC_FILE_NAME, name);
      dialog.ClickButton(plat::IDOK);
      if (afterOk) afterOk();
    });
    EXPECT_TRUE(frame().RouteCommand(ID_SAVE_USERTEMPLATE));
  }

  // A changed label of two rectangles on a 100 mm tape, 150 mm long.
  void MakeLabel() {
    for (int x : {100, 700}) {
      auto rect = std::make_unique<CDrawRect>(plat::Rect{x, 100, x + 400, 500});
      rect->m_nColorIndex = 1;
      doc().AddObject(std::move(rect));
    }
    doc().m_pageLength = 1500;
    doc().m_pageWidth = 1000;
    doc().UpdatePageUnits();
    doc().SetModifiedFlag(true);
  }

  TestStore store{"template_commands"};
  MessageRecorder messages;
  fs::path root;
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(TemplateCommands, SavedTemplateIsListedAndOpensAsANewLabelOnTheTapeInUse) {
  MakeLabel();
  doc().SetTitle(u"Door sign *");
  const fs::path before = fs::current_path();
  SaveTemplate(u"door sign.lcb");
  const fs::path saved = root / "Shelf" / "door sign.lpb";
  ASSERT_TRUE(fs::exists(saved)) << "the template extension is replaced by the label one";
  EXPECT_TRUE(doc().IsModified()) << "saving a template leaves the label as it was";
  EXPECT_TRUE(doc().GetPathName().empty());
  EXPECT_EQ(doc().GetTitle(), u"Door sign *");
  // The template holds exactly what saving the label writes.
  const fs::path label = store.folder() / "door sign as label.lpb";
  doc().SaveToFile(label);
  EXPECT_EQ(ReadBytes(saved), ReadBytes(label));
  doc().SetModifiedFlag(false);

  // The label now on a 50 mm tape; the template keeps its length and objects, takes the tape.
  doc().m_pageWidth = 500;
  doc().UpdatePageUnits();
  const auto offered = OpenTemplate(u"door sign.lpb");
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"older.lcb", u"current.lpb", u"door sign.lpb", u"old.lpb", u"oldest.lpb", u"sheet.lpb"}))
      << "template files first, then label files; the saved one is listed";
  EXPECT_EQ(doc().m_pageLength, 1500);
  EXPECT_EQ(doc().m_pageWidth, 500);
  EXPECT_EQ(doc().m_pageWidthMm, 50);
  EXPECT_EQ(doc().GetObjects().size(), 2u);
  EXPECT_TRUE(doc().GetPathName().empty()) << "the template itself is never the document";
  EXPECT_TRUE(doc().IsModified());
  EXPECT_EQ(doc().GetTitle(), u"Untitled(User Template) *");
  EXPECT_EQ(frame().GetWindowText(), u"Untitled(User Template) * - TavikStudio");
  EXPECT_FALSE(doc().OnUpdateEditUndo());
  EXPECT_EQ(fs::current_path(), before) << "the commands leave the current folder alone";
  EXPECT_TRUE(messages.ids.empty());
  // The screen takes the user's back colour and the sheet colour the template brought.
  std::uint32_t back = 0, sheet = 0;
  theApp().GetRegSetting(kSetBackColor, &back);
  theApp().GetRegSetting(kSetSheetColor, &sheet);
  EXPECT_EQ(frame().GetLayoutView()->m_crBack, back);
  EXPECT_EQ(frame().GetLayoutView()->m_crSheet, sheet);
  EXPECT_EQ(theApp().m_colorTable[0], sheet);
  EXPECT_EQ(theApp().m_colorTable[36], sheet);
}

TEST_F(TemplateCommands, SavingAndOpeningATemplateShowTheWaitCursorWhileTheFileIsWrittenOrRead) {
  MakeLabel();
  doc().AddObject(std::make_unique<CCursorProbe>(plat::Rect{0, 0, 100, 60}));
  CCursorProbe::whileWritten.reset();
  SaveTemplate(u"probe");
  EXPECT_EQ(CCursorProbe::whileWritten, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "gone once the template is written";
  doc().SetModifiedFlag(false);
  CCursorProbe::whileRead.reset();
  OpenTemplate(u"probe.lpb");
  EXPECT_EQ(doc().GetObjects().size(), 3u);
  EXPECT_EQ(CCursorProbe::whileRead, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "gone once the template is open";
  // A damaged template: its message comes after the cursor is gone.
  std::ofstream(root / "Shelf" / "damaged.lpb", std::ios::binary) << "not a label at all";
  std::optional<Qt::CursorShape> atMessage;
  const plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest&) {
    atMessage = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    return int(plat::IDOK);
  });
  OpenTemplate(u"damaged.lpb");
  EXPECT_EQ(atMessage, Qt::ArrowCursor) << "the message is shown, with the usual cursor";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TemplateCommands, NothingOpensWithoutThePrinterOrWhenTheChangesAreKept) {
  MakeLabel();
  const CTavikDoc* label = &doc();
  messages.answer = plat::IDNO;
  int shown = 0;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    ++shown;
    d.EndDialog(plat::IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_USERTEMPLATE));
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{43339}));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(&doc(), label);
  EXPECT_TRUE(doc().IsModified());

  // A model without an installed printer.
  doc().SetModifiedFlag(false);
  messages.ids.clear();
  theApp().m_modelFlags = ModelFlags{1} << 1;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_USERTEMPLATE));
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{34054}));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(&doc(), label);
}

TEST_F(TemplateCommands, TemplatesOfEveryVersionOpenAndBadOnesAreReported) {
  const fs::path victim = root / "Shelf" / "victim.lpb";
  fs::copy_file(root / "Shelf" / "current.lpb", victim);
  struct Case {
    std::u16string name;
    std::function<void()> beforeOk;  // what happens to the file after the preview showed it
    std::vector<std::uint32_t> messages;
  } cases[] = {
      // The older files name data files that are not beside them.
      {u"oldest.lpb", {}, {34146}},
      {u"old.lpb", {}, {34146}},
      {u"older.lcb", {}, {34146}},
      {u"current.lpb", {}, {}},
      {u"sheet.lpb", {}, {34146}},  // a label sheet, whose zoom fits the window
      {u"victim.lpb", [&] { fs::resize_file(victim, 100); }, {61697}},
      {u"victim.lpb", [&] { fs::remove(victim); }, {34026}},
  };
  for (const Case& c : cases) {
    messages.ids.clear();
    doc().SetModifiedFlag(false);
    doc().m_pageWidth = 600;
    doc().UpdatePageUnits();
    const CTavikDoc* previous = &doc();
    OpenTemplate(c.name, c.beforeOk);
    EXPECT_EQ(messages.ids, c.messages) << plat::ToUtf8(c.name);
    EXPECT_NE(&doc(), previous) << "a new label either way";
    if (!c.beforeOk) {
      EXPECT_EQ(doc().m_pageWidth, 600) << plat::ToUtf8(c.name);
      EXPECT_FALSE(doc().GetObjects().empty()) << plat::ToUtf8(c.name);
      EXPECT_TRUE(doc().IsModified());
    } else {
      EXPECT_TRUE(doc().GetObjects().empty());
      EXPECT_FALSE(doc().IsModified());
    }
  }
}

// Files that did not come from this program: names with characters the save dialog refuses, an
// empty file and a picture named as a label. The list and its preview take them; only real
// labels open.
TEST_F(TemplateCommands, OddNamesOpenAndForeignFilesAreRefusedWithoutHarm) {
  const fs::path shelf = root / "Shelf";
  fs::copy_file(shelf / "current.lpb", shelf / "Über; 50% (copy) #1.lpb");
  fs::copy_file(shelf / "current.lpb", shelf / ".hidden.lpb");
  std::ofstream(shelf / "empty.lpb", std::ios::binary).flush();
  std::ofstream(shelf / "picture.lcb", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  fs::create_directories(shelf / "folder.lpb");
  struct Case {
    std::u16string name;
    std::vector<std::uint32_t> messages;
    bool opens;
  } cases[] = {
      {u"Über; 50% (copy) #1.lpb", {}, true},
      {u".hidden.lpb", {}, true},
      {u"empty.lpb", {61697}, false},
      {u"picture.lcb", {61697}, false},
  };
  for (const Case& c : cases) {
    messages.ids.clear();
    doc().SetModifiedFlag(false);
    const auto offered = OpenTemplate(c.name);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), u"folder.lpb"), 0) << "folders are not templates";
    ASSERT_EQ(std::count(offered.begin(), offered.end(), c.name), 1) << plat::ToUtf8(c.name);
    EXPECT_EQ(messages.ids, c.messages) << plat::ToUtf8(c.name);
    EXPECT_EQ(doc().GetObjects().empty(), !c.opens) << plat::ToUtf8(c.name);
    EXPECT_EQ(doc().IsModified(), c.opens) << plat::ToUtf8(c.name);
    EXPECT_TRUE(doc().GetPathName().empty()) << plat::ToUtf8(c.name);
  }
  EXPECT_EQ(fs::file_size(shelf / "empty.lpb"), 0u) << "a refused file is left as it was";
}

TEST_F(TemplateCommands, LinkedDataIsLookedForBesideTheTemplate) {
  MakeLabel();
  SaveTemplate(u"linked");
  // The record names the data where the label was made, on another system.
  const fs::path linked = root / "Shelf" / "linked.lpb";
  std::vector<char> bytes = ReadBytes(linked);
  plat::PutWideText(plat::ByteSpan(reinterpret_cast<std::uint8_t*>(bytes.data()) + 16, PageRecord::kSize),
                    page_record::kLinkFile, page_record::kLinkFileChars, u"D:\\Data\\list.csv");
  std::ofstream(linked, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  // Asked where the data is to go, the user keeps it where it was found.
  plat::ScopedCommonDialogHooks keep{{.file = [&](const plat::FileDialogRequest&) {
                                        return plat::FileDialogResult{true, {plat::FromUtf8((root / "Shelf" / "list.csv").string())}, 1};
                                      },
                                      .folder = nullptr,
                                      .color = nullptr}};
  for (bool present : {false, true}) {
    if (present) std::ofstream(root / "Shelf" / "list.csv") << "name\nvalve\n";
    messages.ids.clear();
    doc().SetModifiedFlag(false);
    OpenTemplate(u"linked.lpb");
    EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{present ? 34149u : 34146u})) << present;
    EXPECT_EQ(doc().m_linkFile, present ? plat::FromUtf8((root / "Shelf" / "list.csv").string()) : u"") << present;
  }
  // A pipe or a folder at the data's name is refused at once, naming it; the template stays open.
  for (const bool pipe : {true, false}) {
    const fs::path data = root / "Shelf" / "list.csv";
    fs::remove_all(data);
    if (pipe) ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0);
    else fs::create_directory(data);
    messages.ids.clear();
    messages.texts.clear();
    doc().SetModifiedFlag(false);
    {
      const plat::testing::HangGuard guard("a linked template beside a pipe",
                                           [&] { plat::testing::OpenWritingEnd(data); });
      OpenTemplate(u"linked.lpb");
    }
    // The label linked before reads its data again as it goes, and is refused the same way.
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.ids, std::vector<std::uint32_t>(messages.texts.size(), 34146u)) << pipe;
    for (const std::u16string& shown : messages.texts) {
      const std::string text = plat::ToUtf8(shown);
      EXPECT_NE(text.find(data.string() + "\n" + (pipe ? "It is not a regular file" : "It is a folder")),
                std::string::npos)
          << text;
    }
    EXPECT_TRUE(doc().m_linkFile.empty());
    EXPECT_FALSE(doc().GetObjects().empty()) << "the template is open";
  }
}

TEST_F(TemplateCommands, ANewGroupMadeWhileSavingTakesTheTemplate) {
  MakeLabel();
  std::vector<std::uint32_t> refusals;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& dialog = dynamic_cast<CSaveTemplateDlg&>(d);
    // The group dialog refuses a name with a full stop and one that exists, then takes "Signs".
    plat::ScopedModalDialogHook group([&](plat::Dialog& g) {
      for (const char16_t* name : {u"v1.2", u"Shelf", u"Signs"}) {
        const std::size_t before = messages.ids.size();
        g.SetDlgItemText(CNewFolderDlg::IDC_NAME, name);
        g.ClickButton(plat::IDOK);
        if (messages.texts.size() > before) refusals.push_back(messages.ids.back());
      }
    });
    dialog.ClickButton(CSaveTemplateDlg::IDC_CREATE_FOLDER);
    EXPECT_EQ(dialog.Item<plat::ComboBox>(CSaveTemplateDlg::IDC_GROUPS)->GetWindowText(), u"Signs");
    dialog.SetDlgItemText(CSaveTemplateDlg::IDC_FILE_NAME, u"exit");
    dialog.ClickButton(plat::IDOK);
  });
  ASSERT_TRUE(frame().RouteCommand(ID_SAVE_USERTEMPLATE));
  EXPECT_EQ(refusals.size(), 2u);
  EXPECT_TRUE(fs::is_regular_file(root / "Signs" / "exit.lpb"));
}

TEST_F(TemplateCommands, AFailedTemplateSaveSaysSoAndWritesNothing) {
  MakeLabel();
  // A label file open in a window is not overwritten by a template.
  const fs::path open = root / "Shelf" / "open.lpb";
  ASSERT_TRUE(app->fileMapping().SetOwnPath(plat::FromUtf8(open.string())));
  SaveTemplate(u"open");
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{34008}));
  EXPECT_FALSE(fs::exists(open));

  messages.ids.clear();
  SaveTemplate(u"lost", [&] { fs::remove_all(root / "Shelf"); });
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{34146}));
  EXPECT_FALSE(fs::exists(root / "Shelf"));
  EXPECT_TRUE(doc().IsModified());
}

TEST_F(TemplateCommands, OpenedTemplateFollowsTheModelsLimits) {
  const auto bit = [](int n) { return ModelFlags{1} << n; };
  struct Case {
    const char* model;
    ModelFlags flags;
    int length, expected;
  } cases[] = {
      {"no 2000 mm limit", bit(1), 35000, 30000},
      {"bit 6", bit(6), 35000, 10000},
      {"2000 mm limit", bit(23), 35000, 20000},
      {"short on a narrow model", bit(23), 50, 100},
      {"short on a wide-format model", bit(16), 50, 300},
  };
  for (const Case& c : cases) {
    CTavikDoc label;
    label.m_pageLength = c.length;
    label.m_pageWidth = 1000;
    label.m_stripCount = 3;
    CTavikDesignApp::AdaptUserTemplate(label, c.flags, 500);
    EXPECT_EQ(label.m_pageLength, c.expected) << c.model;
    EXPECT_EQ(label.m_pageWidth, 500) << c.model;
    EXPECT_EQ(theApp().m_modelFlags, c.flags) << c.model;
    EXPECT_EQ(label.m_stripCount, (c.flags & 0x617) ? 3 : 2) << c.model;
  }
  // A cut-only label in the third layout goes back to the first.
  CTavikDoc cutOnly;
  cutOnly.m_outputMode = 2;
  cutOnly.m_layoutMode = 2;
  CTavikDesignApp::AdaptUserTemplate(cutOnly, ModelFlags{1} << 23, 500);
  EXPECT_EQ(cutOnly.m_layoutMode, 0);
}

TEST_F(TemplateCommands, NotOfferedForTubePrinters) {
  for (int bit : {14, 15, 23}) {
    theApp().m_modelFlags = ModelFlags{1} << bit;
    for (unsigned id : {ID_FILE_USERTEMPLATE, ID_SAVE_USERTEMPLATE}) {
      plat::CmdUI ui(id);
      frame().UpdateCommand(ui);
      EXPECT_EQ(ui.enabled(), bit == 23) << id << " on model bit " << bit;
    }
  }
}

TEST(TemplateDataPath, TakesTheTemplatesNameAndTheChosenType) {
  const fs::path t = "/t/Shelf/door sign.lpb";
  EXPECT_EQ(TemplateDataPath(t, 0), "/t/Shelf/door sign.csv");
  EXPECT_EQ(TemplateDataPath(t, 1), "/t/Shelf/door sign.txt");
  EXPECT_EQ(TemplateDataPath(t, 2), "/t/Shelf/door sign.xls");
  EXPECT_EQ(TemplateDataPath(t, 3), "/t/Shelf/door sign.xlsx");
  EXPECT_EQ(TemplateDataPath(t, -1), "/t/Shelf/door sign.txt");
}

}  // namespace
