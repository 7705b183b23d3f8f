// The document commands of the running application over a printer store that tavikprinters set
// up: a label saved, made anew, opened and saved again keeps its bytes; a damaged file leaves
// the open label as it was; the question before changes are lost can keep the label. The
// manual and web commands say what is missing; the custom colours chosen in their dialog
// reach the colour table, the settings and the colour bar; the basic configuration is stored
// after OK only.

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "platform/base/le_bytes.h"
#include "design/shell/model_info.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/app/tests/cursor_probe.h"
#include "design/app/tests/user_input.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/about_dlg.h"
#include "design/shell/dialogs/custom_color_dlg.h"
#include "design/shell/dialogs/default_set_dlg.h"
#include "design/shell/setting_table.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"

namespace {

namespace fs = std::filesystem;

// The application started on a store with one K9 printer; file prompts answer `chosen`.
class FileCommands : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikFileTest");
    ASSERT_TRUE(app);
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  // A changed label of the K9 printer.
  void ChangeLabel() {
    doc().m_pageLength = 1500;
    doc().m_pageWidth = 1000;
    doc().UpdatePageUnits();
    doc().SetModifiedFlag(true);
  }

  TestStore store{"file_commands"};
  MessageRecorder messages;
  // A new label's page setup is cancelled unless a test drives it.
  plat::ScopedModalDialogHook cancelSetup{[](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); }};
  fs::path chosen;
  std::vector<plat::FileDialogRequest> prompts;
  plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest& request) {
                                            prompts.push_back(request);
                                            return plat::FileDialogResult{!chosen.empty(), {plat::FromFileSystemPath(chosen)}, 1};
                                          },
                                          .folder = nullptr,
                                          .color = nullptr}};
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(FileCommands, SavedNewAndReopenedLabelSavesToTheSameBytes) {
  ChangeLabel();
  chosen = store.folder() / "first";
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE));
  const fs::path first = store.folder() / "first.lpb";
  ASSERT_TRUE(fs::exists(first)) << "the default extension ends the name";
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_TRUE(prompts[0].save);
  EXPECT_NE(prompts[0].filter.find(u"*.lpb"), std::u16string::npos);
  EXPECT_FALSE(doc().IsModified());
  EXPECT_EQ(frame().GetWindowText(), u"first.lpb - TavikStudio");

  ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
  EXPECT_TRUE(doc().GetPathName().empty());
  EXPECT_NE(doc().m_pageLength, 1500);

  chosen = first;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetPathName(), first);
  EXPECT_FALSE(prompts.back().save);
  EXPECT_EQ(doc().m_pageLength, 1500);

  chosen = store.folder() / "second.lpb";
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  EXPECT_EQ(doc().GetPathName(), chosen);
  EXPECT_EQ(ReadBytes(first), ReadBytes(chosen));
  EXPECT_TRUE(messages.ids.empty()) << "no question for an unchanged label, no error";
}

// File Open starts in the folder of the last open and remembers the new one (the setting too),
// logs the opened file's name with the opened label's page, and says so when the file chosen is
// the one already open. A remembered folder that has gone is forgotten.
TEST_F(FileCommands, OpenRemembersItsFolderLogsTheFileAndKnowsTheOpenOne) {
  theApp().m_logFolder = store.folder() / "CMDLOG";
  const fs::path previous = fs::current_path();
  const fs::path shelf = store.folder() / "shelf";
  fs::create_directories(shelf);
  theApp().m_modelFlags = ModelFlags{1} << 23;
  CTavikDoc saved;
  saved.m_pageLength = 1200;
  saved.m_pageWidth = 500;
  saved.UpdatePageUnits();
  const fs::path label = shelf / "crate.lpb";
  saved.SaveToFile(label);
  theApp().m_fileFolder = plat::FromFileSystemPath(store.folder() / "gone");

  chosen = label;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetPathName(), label);
  EXPECT_EQ(prompts.back().initialFolder, u"") << "a folder that has gone is not offered";
  EXPECT_EQ(theApp().m_fileFolder, plat::FromFileSystemPath(shelf));
  std::u16string stored;
  theApp().GetRegString(kSetFilePath, &stored);
  EXPECT_EQ(stored, plat::FromFileSystemPath(shelf));
  EXPECT_EQ(fs::current_path(), shelf);
  EXPECT_TRUE(messages.ids.empty());
  // The log line: the opened label's tape width and length in millimetres, then the file's name.
  std::vector<std::string> opened;
  std::ifstream log(theApp().m_commandLog.FilePath(plat::GetLocalTime()));
  for (std::string line; std::getline(log, line);)
    if (line.find(",ID_FILE_OPEN,") != std::string::npos) opened.push_back(line.substr(line.find(',') + 1));
  EXPECT_EQ(opened, std::vector<std::string>{"50,120,-,-,-,-,-,-,-,ID_FILE_OPEN,crate.lpb"});

  // The same file again: opened afresh, and the user hears it was the open one.
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  EXPECT_EQ(prompts.back().initialFolder, plat::FromFileSystemPath(shelf));
  EXPECT_EQ(messages.ids, std::vector<std::uint32_t>{34008});
  EXPECT_FALSE(doc().OnUpdateEditUndo());
  fs::current_path(previous);
}

TEST_F(FileCommands, OpenAndSaveShowTheWaitCursorWhileTheFileIsReadOrWritten) {
  CTavikDoc saved;
  saved.AddObject(std::make_unique<CCursorProbe>(plat::Rect{0, 0, 100, 60}));
  chosen = store.folder() / "probe.lpb";
  saved.SaveToFile(chosen);
  CCursorProbe::whileRead.reset();
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetPathName(), chosen);
  EXPECT_EQ(CCursorProbe::whileRead, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "gone once the label is open";
  CCursorProbe::whileWritten.reset();
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE));
  EXPECT_EQ(CCursorProbe::whileWritten, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "gone once the label is saved";

  chosen = store.folder() / "damaged.lpb";
  std::ofstream(chosen, std::ios::binary) << "not a label at all";
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  EXPECT_EQ(messages.ids.back(), 61697u);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "gone after a failed read too";
}

TEST_F(FileCommands, DamagedFileLeavesTheOpenLabelAsItWas) {
  ChangeLabel();
  const fs::path damaged = store.folder() / "damaged.lpb";
  std::ofstream(damaged, std::ios::binary) << "not a label at all";
  chosen = damaged;
  messages.answer = plat::IDYES;
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{43339, 61697})) << "the question, then the reason";
  EXPECT_TRUE(doc().IsModified());
  EXPECT_EQ(doc().m_pageLength, 1500);
  EXPECT_TRUE(doc().GetPathName().empty());
}

TEST_F(FileCommands, TheQuestionBeforeChangesAreLostCanKeepTheLabel) {
  struct Case {
    const char* name;
    unsigned command;
    int answer;
    bool kept;
  } cases[] = {
      {"new, kept", ID_FILE_NEW, plat::IDNO, true},
      {"open, kept", ID_FILE_OPEN, plat::IDNO, true},
      {"new, discarded", ID_FILE_NEW, plat::IDYES, false},
      {"exit, kept", ID_APP_EXIT, plat::IDNO, true},
  };
  theApp().m_logFolder = store.folder() / "CMDLOG";
  CTavikDoc scratch;
  theApp().m_modelFlags = ModelFlags{1} << 23;
  const fs::path other = store.folder() / "other.lpb";
  scratch.SaveToFile(other);
  for (const Case& c : cases) {
    ChangeLabel();
    const CTavikDoc* before = &doc();
    messages.ids.clear();
    messages.answer = c.answer;
    chosen = other;
    ASSERT_TRUE(frame().RouteCommand(c.command)) << c.name;
    EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{43339})) << c.name;
    EXPECT_EQ(c.kept, &doc() == before && doc().IsModified() && doc().m_pageLength == 1500) << c.name;
  }
  // Closing the window asks the same.
  ChangeLabel();
  messages.answer = plat::IDNO;
  EXPECT_FALSE(frame().OnClose());
  messages.answer = plat::IDYES;
  EXPECT_TRUE(frame().OnClose());
  // Every close is logged as Exit, kept or not: the Exit command's and the two of the window.
  int exits = 0;
  std::ifstream log(theApp().m_commandLog.FilePath(plat::GetLocalTime()));
  for (std::string line; std::getline(log, line);) exits += line.find(",ID_APP_EXIT,") != std::string::npos;
  EXPECT_EQ(exits, 3);
}

TEST_F(FileCommands, ManualAndWebCommandsSayWhatIsMissing) {
  // No manual is installed beside the program: the command names the file it looked for.
  ASSERT_TRUE(frame().RouteCommand(CTavikApp::ID_HELP_INDEX));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(plat::ToUtf8(messages.texts[0]),
            "The manual " + plat::ToUtf8(CTavikApp::GetModuleFolder()) + "TavikStudio Manual.pdf is not installed.");
  // The model definition here names no web page: the user is told so.
  ASSERT_TRUE(frame().RouteCommand(CTavikApp::ID_KEL_WEB));
  EXPECT_EQ(messages.ids.back(), 34079u);
  EXPECT_EQ(plat::ToUtf8(messages.texts.back()), "Failed to display Kel Web\nThis printer model's definition names no web page.");
}

TEST_F(FileCommands, VersionInformationShowsTheAboutBox) {
  bool shown = false;
  // The model definition's web address shows, and a click on it runs the web command (which
  // says that this model definition names no web page).
  plat::ScopedModalDialogHook hook([&](plat::Dialog& dialog) {
    auto* about = dynamic_cast<CAboutDlg*>(&dialog);
    shown = about != nullptr;
    if (!about) return;
    EXPECT_EQ(dialog.GetDlgItemText(CAboutDlg::IDC_WEB_LINK), theApp().m_modelInfo.GetMD10Text());
    about->OnWebLink();
    EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{34079}));
    dialog.EndDialog(plat::IDOK);
  });
  plat::CmdUI ui(ID_APP_ABOUT);
  frame().UpdateCommand(ui);
  EXPECT_TRUE(ui.enabled());
  ASSERT_TRUE(frame().RouteCommand(ID_APP_ABOUT));
  EXPECT_TRUE(shown);
}

TEST_F(FileCommands, CustomColoursTakenOnlyAfterOk) {
  const COLORREF before = theApp().GetColorRgb(39);
  for (int result : {plat::IDCANCEL, plat::IDOK}) {
    std::array<COLORREF, 3> offered{};
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dialog) {
      auto& colors = dynamic_cast<CCustomColorSettingDlg&>(dialog);
      offered = colors.m_colors;
      colors.m_colors[1] = RGB(12, 34, 56);
      dialog.EndDialog(result);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_CUSTOM_COLOR_SETTING));
    EXPECT_EQ(offered[1], before) << "the dialog starts from the colour table";
    std::uint32_t stored = 0;
    theApp().GetRegSetting(kSetColor2, &stored);
    const COLORREF expected = result == plat::IDOK ? RGB(12, 34, 56) : before;
    EXPECT_EQ(theApp().GetColorRgb(39), expected) << result;
    if (result == plat::IDOK) {
      EXPECT_EQ(stored, RGB(12, 34, 56));
      EXPECT_EQ(frame().m_swatches[39]->m_color, RGB(12, 34, 56)) << "the colour bar shows it";
    }
  }
}

// A first start: the dialog offers the user's own template folder in this system's path form and
// a default font this machine has, says nothing, and OK pressed with the mouse keeps both.
TEST_F(FileCommands, BasicConfigurationOnAFreshInstallationNeedsNoFixing) {
  // Basic Configuration from the ribbon's Options.
  frame().ShowWindow(plat::SW_SHOW);
  const std::string data = std::getenv("XDG_DATA_HOME");
  MessageRecorder messages;
  std::u16string folder, font;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& dialog) {
    folder = dialog.GetDlgItemText(CDefaultSetDlg::IDC_TEMPLATE_FOLDER);
    auto* fonts = dialog.Item<plat::ComboBox>(CDefaultSetDlg::IDC_FONT);
    if (fonts->GetCurSel() >= 0) font = fonts->GetLBText(fonts->GetCurSel());
    plat::test::PressAt(dialog.GetDlgItem(plat::IDOK)->widget());
    if (dialog.IsWindowVisible()) dialog.EndDialog(plat::IDCANCEL);
  });
  ASSERT_TRUE(ChooseFromRibbon(frame(), ID_OPTIONS, ID_DEFAULT_SETTING));
  EXPECT_EQ(messages.ids, std::vector<std::uint32_t>{}) << "no \"Cannot find font\"";
  EXPECT_EQ(plat::ToUtf8(folder), data + "/tavik/MyFolder");
  EXPECT_FALSE(font.empty());
  std::u16string stored;
  theApp().GetRegString(kSetTextDefaultFont, &stored);
  EXPECT_EQ(stored, font) << "OK took the dialog";
  theApp().GetRegString(kSetUserTemplate, &stored);
  EXPECT_EQ(plat::ToUtf8(stored), data + "/tavik/MyFolder");
}

TEST_F(FileCommands, BasicConfigurationStoredAfterOkOnly) {
  // Basic Configuration from the ribbon's Options.
  frame().ShowWindow(plat::SW_SHOW);
  theApp().m_userTemplateFolder = u"/old/templates";
  for (int result : {plat::IDCANCEL, plat::IDOK}) {
    std::u16string offered;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dialog) {
      auto& setup = dynamic_cast<CDefaultSetDlg&>(dialog);
      offered = setup.m_templateFolder;
      setup.m_templateFolder = u"/new/templates";
      setup.m_fontName = u"DejaVu Sans";
      setup.m_wizardChoice = 1;
      dialog.EndDialog(result);
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_OPTIONS, ID_DEFAULT_SETTING));
    EXPECT_EQ(offered, u"/old/templates") << "the dialog starts from the folder in use";
  }
  std::u16string folder, font;
  std::uint32_t wizard = 0;
  theApp().GetRegString(kSetUserTemplate, &folder);
  theApp().GetRegString(kSetTextDefaultFont, &font);
  theApp().GetRegSetting(kSetWizardStartup, &wizard);
  EXPECT_EQ(theApp().m_userTemplateFolder, u"/new/templates");
  EXPECT_EQ(folder, u"/new/templates");
  EXPECT_EQ(font, u"DejaVu Sans");
  EXPECT_EQ(theApp().m_defaultFont, u"DejaVu Sans");
  EXPECT_EQ(wizard, 1u) << "the installed models offer the safety-sign wizard: the second item is it";

  // On a model without the safety-sign wizard the second item is the last wizard.
  ASSERT_TRUE(theApp().m_modelInfo.LoadFrom([](void* record) {
    plat::PutU32({static_cast<std::uint8_t*>(record), CModelInfo::kRecordSize}, 712, 0);
    return 256;
  }));
  plat::ScopedModalDialogHook hook([](plat::Dialog& dialog) {
    dynamic_cast<CDefaultSetDlg&>(dialog).m_wizardChoice = 1;
    dialog.EndDialog(plat::IDOK);
  });
  ASSERT_TRUE(ChooseFromRibbon(frame(), ID_OPTIONS, ID_DEFAULT_SETTING));
  theApp().GetRegSetting(kSetWizardStartup, &wizard);
  EXPECT_EQ(wizard, 2u) << "the second item is the last wizard on a model without safety signs";
}

}  // namespace
