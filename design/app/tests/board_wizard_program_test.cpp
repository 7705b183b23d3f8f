// The construction-board wizard in the running program over the models tavikprinters installs:
// the command is offered and opens on the shipped boards, a board edited on the size page is
// placed into the label as its pieces (the page fitted to them), printed through the K9 driver
// and the TCP/IP port to a listener on 127.0.0.1 dot for dot as the label draws it, kept as one
// of the user's boards that the next start lists, and Cancel leaves a fresh label of the old size.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/wizards/signs/board/board_model_list.h"
#include "design/wizards/signs/board/board_size_page.h"
#include "design/wizards/signs/board/board_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/system/atomic_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Page = CBoardWizardSizePage;

class BoardWizardProgram : public ListenedK9Program {
 protected:
  BoardWizardProgram() : ListenedK9Program("board_wizard_program") {}
  void SetUp() override {
    // The user's boards lie beside the program here (its folder is writable): the test's own
    // list, and the one there before it put back afterwards.
    userList_ = UserBoardListPath(plat::ProgramFolder());
    // The tests of this fixture run as processes side by side and share that file: one at a time.
    listLock_.emplace(fs::path(userList_).concat(".test-lock"));
    if (std::ifstream in(userList_, std::ios::binary); in) {
      std::stringstream s;
      s << in.rdbuf();
      kept_ = s.str();
      hadList_ = true;
    }
    fs::remove(userList_);
    ListenedK9Program::SetUp();
  }
  void TearDown() override {
    ListenedK9Program::TearDown();
    fs::remove(userList_);
    if (hadList_) std::ofstream(userList_, std::ios::binary) << kept_;
    listLock_.reset();
  }
  // Runs the board command; `drive` gets the wizard and its size page.
  void RunWizard(const std::function<void(CBoardWizardDlg&, Page&)>& drive) {
    bool ran = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* wizard = dynamic_cast<CBoardWizardDlg*>(&d);
      ASSERT_NE(wizard, nullptr);
      ASSERT_NE(wizard->SizePage(), nullptr);
      ran = true;
      drive(*wizard, *wizard->SizePage());
    });
    ASSERT_TRUE(frame().RouteCommand(ID_BOARD_WIZARD));
    EXPECT_TRUE(ran);
  }

  fs::path userList_;
  std::string kept_;
  bool hadList_ = false;
  std::optional<plat::FileLock> listLock_;
};

TEST_F(BoardWizardProgram, AShippedBoardIsEditedPlacedPrintedAndKept) {
  doc().m_outputMode = 4;
  plat::CmdUI ui(ID_BOARD_WIZARD);
  frame().UpdateCommand(ui);
  EXPECT_TRUE(ui.enabled()) << "the installed models offer the board wizard";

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
    page.TypeText(Page::IDC_TEXT, u"市道３号線舗装工事");
    fs::create_directories(TAVIK_SCREEN_DIR);
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "board_wizard_program.png"));
    page.TypeText(Page::IDC_TEXT + 1, u"東京都千代田区");
    firstText = d.m_workingBoard.frames[0].text;
    {
      plat::ScopedModalDialogHook names([](plat::Dialog& n) {
        n.Item<plat::ComboBox>(2716)->SetWindowText(u"私の現場");
        n.ClickButton(plat::IDOK);
      });
      d.ClickButton(CBoardWizardDlg::IDC_REGISTER);
    }
    EXPECT_EQ(page.Item<plat::ComboBox>(Page::IDC_BOARD)->GetLBText(0), u"私の現場");
    d.ClickButton(CBoardWizardDlg::IDC_PLACE);
  });
  EXPECT_EQ(firstText, u"市道３号線舗装工事");
  ASSERT_FALSE(doc().GetObjects().empty()) << "the pieces are placed";
  EXPECT_EQ(doc().m_orientation, 2);
  const plat::Point extent = CTavikDoc::GetObjectsExtent(doc().GetObjectPointers());
  EXPECT_GE(doc().m_pageLength, extent.x + 9) << "the page is fitted to the pieces";
  EXPECT_LE(doc().m_pageLength, extent.x + 9 + 40);
  // Through the driver and the port: the printer gets the label's drawing dot for dot.
  const std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
  ExpectDrawnDots(Decode(listener.connections()[before].data));

  // The next start lists the user's board first, with its texts as typed.
  Stop();
  Start();
  RunWizard([&](CBoardWizardDlg& d, Page& page) {
    EXPECT_EQ(d.m_lists.userCount, 1);
    ASSERT_FALSE(d.m_lists.boards.empty());
    EXPECT_EQ(d.m_lists.boards[0].name, u"私の現場");
    EXPECT_EQ(page.GetDlgItemText(Page::IDC_TEXT), u"市道３号線舗装工事");
    EXPECT_EQ(page.GetDlgItemText(Page::IDC_TEXT + 1), u"東京都千代田区");
    EXPECT_EQ(page.Item<plat::ComboBox>(Page::IDC_BOARD)->GetLBText(1), shippedName);
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(BoardWizardProgram, CancelLeavesAFreshLabelOfTheOldSize) {
  const int length = doc().m_pageLength, width = doc().m_pageWidth, widthMm = doc().m_pageWidthMm;
  // An unedited board cancels at once; an edited one after the question, answered Yes.
  RunWizard([&](CBoardWizardDlg& d, Page&) {
    d.ClickButton(plat::IDCANCEL);
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_TRUE(messages.texts.empty());
  messages.answer = plat::IDYES;
  RunWizard([&](CBoardWizardDlg& d, Page& page) {
    page.TypeText(Page::IDC_TEXT, u"取り消す工事");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning()) << "the hidden OK button ends nothing";
    d.ClickButton(plat::IDCANCEL);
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
