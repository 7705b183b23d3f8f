// The design program and the real scan program together: Design Clipart starts tavikscan, which
// takes this window as its owner; a second Design Clipart brings it forward, while for another
// window's request it is in use; a scan program closing with an outline sends it here, where it
// becomes one selected outline picture, closed, at the middle of the view, in one undo step.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/tavik_doc.h"
#include "design/picture/draw_pict.h"
#include "design/shell/file_mapping.h"
#include "design/view/tavik_view.h"
#include "libs/scanlink/scan_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/tests/x_display.h"

namespace {

namespace fs = std::filesystem;
using plat::testing::Quoted;
using plat::testing::ReadText;

constexpr unsigned ID_SYMBOLDATA = 32792;

bool PumpUntil(const std::function<bool()>& ready, int milliseconds) {
  return plat::testing::WaitUntil(
      [&] {
        plat::ProcessPendingEvents();
        return ready();
      },
      milliseconds);
}

class ScanProgramLink : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--null"}), 0);
    // The shared window table under its own name, as tavikscan looks for it; the runtime folder
    // keeps it apart from other programs.
    StartupServices services;
    services.showSplash = false;
    app_ = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
    ASSERT_TRUE(app_->InitInstance());
  }
  void TearDown() override {
    if (const int scan = FindRunningScanProgram(); scan > 0) {
      ::kill(scan, SIGTERM);
      PumpUntil([&] { return FindRunningScanProgram() == 0; }, 20000);
    }
    if (app_) app_->ExitInstance();
  }
  CMainFrame& frame() { return *app_->GetMainFrame(); }
  CTavikView& view() { return *frame().GetLayoutView(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  CFileMapping& table() { return *frame().GetScanOwnerTable(); }

  TestStore store_{"scan_program_link"};
  MessageRecorder messages_;
  std::unique_ptr<CTavikDesignApp> app_;
};

TEST_F(ScanProgramLink, DesignClipartStartsTheScanProgramAndAClosingScanProgramSendsItsOutlineHere) {
  const WindowHandle self = table().m_ownWindow;
  ASSERT_NE(self, 0u);
  ASSERT_EQ(FindRunningScanProgram(), 0);

  // Design Clipart starts the program from the program folder; this window owns it.
  frame().SendMessage(plat::WM_COMMAND, ID_SYMBOLDATA);
  ASSERT_TRUE(PumpUntil([] { return FindRunningScanProgram() != 0; }, 20000)) << "tavikscan did not start";
  EXPECT_TRUE(messages_.texts.empty());
  EXPECT_EQ(table().GetScanOwner(), self);

  // For a request of a window that is not its owner the running program is in use.
  table().SetScanOwner(WindowHandle(::getppid()));
  frame().SendMessage(plat::WM_COMMAND, ID_SYMBOLDATA);
  EXPECT_EQ(messages_.texts, std::vector<std::u16string>{u"Tavik Scan is currently in use."});
  EXPECT_EQ(table().GetScanOwner(), WindowHandle(::getppid()));
  table().SetScanOwner(self);

  // A scan program closing with an outline, its question answered Yes, sends it to this window.
  const std::size_t before = doc().GetObjectPointers().size();
  const fs::path out = store_.folder() / "send.out";
  const std::string command = Quoted(TAVIKSCAN_SEND_PEER) + " >" + Quoted(out) + " 2>&1";
  FILE* peer = ::popen(command.c_str(), "r");
  ASSERT_NE(peer, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ReadText(out).find("closed") != std::string::npos; }, 30000)) << ReadText(out);
  ::pclose(peer);
  EXPECT_NE(ReadText(out).find("message: Do you want to paste symbol data ?"), std::string::npos) << ReadText(out);
  EXPECT_NE(ReadText(out).find("closed 1"), std::string::npos) << ReadText(out);
  ASSERT_TRUE(PumpUntil([&] { return doc().GetObjectPointers().size() == before + 1; }, 5000));
  auto* pict = dynamic_cast<CDrawPict*>(doc().GetObjectPointers().back());
  ASSERT_NE(pict, nullptr);
  // The loop's box starts at 0,0 and is its extent plus one: 401 x 201.
  const plat::Point anchor = view().GetInsertAnchor();
  EXPECT_EQ(pict->m_rcPosition.left, anchor.x - 200);
  EXPECT_EQ(pict->m_rcPosition.top, anchor.y - 100);
  EXPECT_EQ(pict->m_rcPosition.Width(), 401);
  EXPECT_EQ(pict->m_rcPosition.Height(), 201);
  EXPECT_EQ(pict->m_outline.types, (std::vector<std::uint8_t>{6, 2, 2, 3}));
  EXPECT_EQ(view().GetSelection(), std::vector<CFrame*>{pict});
  doc().OnEditUndo();
  EXPECT_EQ(doc().GetObjectPointers().size(), before);
}

}  // namespace
