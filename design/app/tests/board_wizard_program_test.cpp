// The construction-board wizard in the running program over the models tavikprinters installs,
// worked with the mouse and the keys as a user works it: the ribbon's button opens it on the
// shipped boards; a board edited on the size page (no frame to print leaves Place off) is kept as
// one of the user's boards that the next start lists, placed into the label as its pieces (the
// page fitted to them) and printed through the K9 driver and the TCP/IP port to a listener on
// 127.0.0.1 dot for dot as the label draws it; Cancel leaves a fresh label of the old size.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/app/tests/user_input.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/wizards/signs/board/board_model_list.h"
#include "design/wizards/signs/board/board_name_dlgs.h"
#include "design/wizards/signs/board/board_size_page.h"
#include "design/wizards/signs/board/board_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Page = CBoardWizardSizePage;

// The folder the programs run from, made of links to every file of `from`: what a program
// writes beside itself (atomically, under a new name) lands in it and leaves `from` as it was.
bool LinkProgramFolder(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    const fs::path target = to / entry.path().filename();
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      if (!LinkProgramFolder(entry.path(), target)) return false;
    } else {
      fs::create_hard_link(entry.path(), target, ec);
      if (ec) fs::create_symlink(entry.path(), target, ec);
      if (ec) return false;
    }
  }
  return !ec;
}

constexpr const char* kCopyVariable = "TAVIK_TEST_PROGRAM_COPY";

class BoardWizardProgram : public ListenedK9Program {
 protected:
  BoardWizardProgram() : ListenedK9Program("board_wizard_program") {}
  void SetUp() override {
    // The user's boards lie beside the program (its folder is writable): the test runs again from
    // a copy of the program folder of its own, so that the list it writes is that copy's, never
    // the one beside the build's programs that a user of them keeps.
    const char* copy = std::getenv(kCopyVariable);
    inCopy_ = copy != nullptr && plat::ProgramFolder() == fs::path(copy);
    if (!inCopy_) {
      RunAgainFromACopy();
      return;
    }
    userList_ = UserBoardListPath(plat::ProgramFolder());
    ASSERT_EQ(userList_.parent_path(), plat::ProgramFolder());
    ASSERT_FALSE(fs::exists(userList_));
    ListenedK9Program::SetUp();
  }
  void RunAgainFromACopy() {
    const fs::path programs = store.folder() / "programs";
    ASSERT_TRUE(LinkProgramFolder(plat::ProgramFolder(), programs));
    const fs::path self = programs / fs::read_symlink("/proc/self/exe").filename();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    ::setenv(kCopyVariable, programs.c_str(), 1);
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(self.c_str(), self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::unsetenv(kCopyVariable);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run from the copy of the programs failed";
  }
  // The board button of the ribbon clicked; `drive` gets the wizard and its size page.
  void RunWizard(const std::function<void(CBoardWizardDlg&, Page&)>& drive) {
    bool ran = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* wizard = dynamic_cast<CBoardWizardDlg*>(&d);
      ASSERT_NE(wizard, nullptr);
      ASSERT_NE(wizard->SizePage(), nullptr);
      ran = true;
      drive(*wizard, *wizard->SizePage());
      if (wizard->IsRunning()) {
        ADD_FAILURE() << "the wizard was left open";
        wizard->EndDialog(plat::IDCANCEL);
      }
    });
    ClickRibbon(frame(), ID_BOARD_WIZARD);
    EXPECT_TRUE(ran);
  }
  // Whether the Place button takes a click, once the print image shows the board as it is.
  static bool PlaceEnabled(CBoardWizardDlg& d) {
    d.GetDlgItem(CBoardWizardDlg::IDC_PRINT_IMAGE)->widget()->grab();
    return d.GetDlgItem(CBoardWizardDlg::IDC_PLACE)->IsWindowEnabled();
  }
  // The print through the ribbon's print button and the print dialog's OK: the printer gets the
  // label's drawing dot for dot.
  void PrintAndExpectDrawnDots() {
    const std::size_t before = listener.connections().size();
    {
      plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
        ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
        ClickControl(d.GetDlgItem(plat::IDOK));
      });
      ClickRibbon(frame(), ID_FILE_PRINT);
    }
    ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
    ExpectDrawnDots(Decode(listener.connections()[before].data));
  }

  bool inCopy_ = false;
  fs::path userList_;
};

TEST_F(BoardWizardProgram, AShippedBoardIsEditedPlacedPrintedAndKept) {
  if (!inCopy_) return;  // the run from the copy did it
  frame().ShowWindow(plat::SW_SHOW);
  doc().m_outputMode = 4;
  app->PumpMessages(3);
  ASSERT_NE(RibbonButton(frame(), ID_BOARD_WIZARD), nullptr);
  EXPECT_TRUE(RibbonButton(frame(), ID_BOARD_WIZARD)->isEnabled()) << "the installed models offer the board wizard";

  // A shipped board with its Japanese texts, edited, kept as the user's, then placed.
  std::u16string shippedName, firstText;
  RunWizard([&](CBoardWizardDlg& d, Page& page) {
    EXPECT_EQ(d.m_lists.userCount, 0);
    ASSERT_GT(d.m_lists.boards.size(), 1u);
    auto* boards = page.Item<plat::ComboBox>(Page::IDC_BOARD);
    shippedName = boards->GetLBText(0);
    EXPECT_EQ(shippedName, d.m_lists.boards[0].name);
    EXPECT_NE(shippedName.find(u'工'), std::u16string::npos) << plat::ToUtf8(shippedName);
    EXPECT_EQ(page.Item<plat::ComboBox>(Page::IDC_FONT)->GetCurSel() >= 0, true) << "the board's face is offered";
    TypeInto(*page.GetDlgItem(Page::IDC_TEXT), u"市道３号線舗装工事");
    fs::create_directories(TAVIK_SCREEN_DIR);
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "board_wizard_program.png"));
    TypeInto(*page.GetDlgItem(Page::IDC_TEXT + 1), u"東京都千代田区");
    firstText = d.m_workingBoard.frames[0].text;

    // Every frame set not to print leaves nothing to place: Place is off until one prints again.
    const int frames = int(d.m_workingBoard.frames.size());
    ASSERT_LE(frames, Page::kRows) << "every frame on the page at once";
    EXPECT_TRUE(PlaceEnabled(d));
    const auto noPrint = [&page](int row) -> plat::Control& { return *page.GetDlgItem(Page::IDC_NO_PRINT + unsigned(row)); };
    for (int row = 0; row < frames; ++row)
      if (page.IsDlgButtonChecked(Page::IDC_NO_PRINT + unsigned(row)) != 1) ClickBox(noPrint(row));
    for (const auto& f : d.m_workingBoard.frames) EXPECT_EQ(f.noPrint, 1);
    EXPECT_FALSE(PlaceEnabled(d)) << "no printable frame";
    for (int row = 0; row < frames; ++row)
      if (row != 2) ClickBox(noPrint(row));
    EXPECT_TRUE(PlaceEnabled(d));

    {
      plat::ScopedModalDialogHook names([](plat::Dialog& n) {
        ASSERT_EQ(n.templateId(), CBoardWizardSaveNameDlg::IDD);
        TypeInto(*n.GetDlgItem(CBoardWizardSaveNameDlg::IDC_NAME), u"私の現場");
        ClickControl(n.GetDlgItem(plat::IDOK));
        EXPECT_FALSE(n.IsRunning());
      });
      ClickControl(d.GetDlgItem(CBoardWizardDlg::IDC_REGISTER));
    }
    EXPECT_EQ(page.Item<plat::ComboBox>(Page::IDC_BOARD)->GetLBText(0), u"私の現場");
    EXPECT_TRUE(messages.texts.empty());
    ClickControl(d.GetDlgItem(CBoardWizardDlg::IDC_PLACE));
    // The frame's question before it places the pieces (string 43338), answered OK.
    EXPECT_EQ(messages.texts, (std::vector<std::u16string>{CTavikApp::LoadStringRes(43338)})) << "asked, and OK";
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_EQ(firstText, u"市道３号線舗装工事");
  ASSERT_FALSE(doc().GetObjects().empty()) << "the pieces are placed";
  EXPECT_EQ(doc().m_orientation, 2);
  const plat::Point extent = CTavikDoc::GetObjectsExtent(doc().GetObjectPointers());
  EXPECT_GE(doc().m_pageLength, extent.x + 9) << "the page is fitted to the pieces";
  EXPECT_LE(doc().m_pageLength, extent.x + 9 + 40);
  // Through the driver and the port: the printer gets the label's drawing dot for dot.
  PrintAndExpectDrawnDots();

  // The next start lists the user's board first, with its texts as typed.
  Stop();
  Start();
  frame().ShowWindow(plat::SW_SHOW);
  doc().m_outputMode = 4;
  RunWizard([&](CBoardWizardDlg& d, Page& page) {
    EXPECT_EQ(d.m_lists.userCount, 1);
    ASSERT_FALSE(d.m_lists.boards.empty());
    EXPECT_EQ(d.m_lists.boards[0].name, u"私の現場");
    EXPECT_EQ(page.GetDlgItemText(Page::IDC_TEXT), u"市道３号線舗装工事");
    EXPECT_EQ(page.GetDlgItemText(Page::IDC_TEXT + 1), u"東京都千代田区");
    EXPECT_EQ(page.Item<plat::ComboBox>(Page::IDC_BOARD)->GetLBText(1), shippedName);
    ClickControl(d.GetDlgItem(plat::IDCANCEL));
  });
}

TEST_F(BoardWizardProgram, CancelLeavesAFreshLabelOfTheOldSize) {
  if (!inCopy_) return;  // the run from the copy did it
  frame().ShowWindow(plat::SW_SHOW);
  doc().m_outputMode = 4;
  const int length = doc().m_pageLength, width = doc().m_pageWidth, widthMm = doc().m_pageWidthMm;
  // An unedited board cancels at once; an edited one after the question, answered Yes.
  RunWizard([&](CBoardWizardDlg& d, Page&) {
    ClickControl(d.GetDlgItem(plat::IDCANCEL));
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_TRUE(messages.texts.empty());
  messages.answer = plat::IDYES;
  RunWizard([&](CBoardWizardDlg& d, Page& page) {
    TypeInto(*page.GetDlgItem(Page::IDC_TEXT), u"取り消す工事");
    ClickKey(d.widget(), Qt::Key_Return);
    EXPECT_TRUE(d.IsRunning()) << "Enter on the hidden OK button ends nothing";
    ClickControl(d.GetDlgItem(plat::IDCANCEL));
    EXPECT_FALSE(d.IsRunning());
  });
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CTavikApp::LoadStringRes(43341));
  EXPECT_TRUE(doc().GetObjects().empty());
  EXPECT_EQ(doc().m_pageLength, length);
  EXPECT_EQ(doc().m_pageWidth, width);
  EXPECT_EQ(doc().m_pageWidthMm, widthMm);
}

}  // namespace
