// Design Clipart with a scan program running: brought forward for the window that owns it and
// refused to any other window.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "design/shell/file_mapping.h"
#include "design/shell/tavik_app.h"
#include "design/view/scan_link_frame.h"
#include "design/view/tests/view_fixture.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "scan/app/scan_instance.h"

namespace {

namespace fs = std::filesystem;

class LinkFrame : public view_test::RecordingFrame, public CScanLinkFrame {
 public:
  CFileMapping* GetScanOwnerTable() override { return table; }
  TAG_SymbolData& GetReceivedSymbol() override { return symbol; }
  CFileMapping* table = nullptr;
  TAG_SymbolData symbol;
};

class ScanLink : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // Sockets of this test's own, apart from any scan program running beside it (a short path:
    // socket names have a small limit).
    char runtime[] = "/tmp/scanlinkXXXXXX";
    ASSERT_NE(::mkdtemp(runtime), nullptr);
    runtime_ = runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    ASSERT_TRUE(table_.Create());
    table_.Reset();
    ASSERT_TRUE(table_.Register(WindowHandle(::getpid())));
    frame_.table = &table_;
    frame_.active = view_.get();
    CTavikDoc::SetMainFrame(&frame_);
  }
  void TearDown() override {
    table_.Reset();
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    fs::remove_all(runtime_, ec);
    ViewTest::TearDown();
  }
  // Runs Design Clipart; the messages it showed.
  std::vector<std::u16string> DesignClipart() {
    std::vector<std::u16string> messages;
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return plat::IDOK;
    });
    view_->RouteCommand(ID_SYMBOLDATA);
    return messages;
  }
  fs::path runtime_;
  LinkFrame frame_;
  CFileMapping table_{u"ScanLinkTestTable" + plat::FromUtf8(std::to_string(::getpid()))};
};

TEST_F(ScanLink, TheRunningScanProgramComesForwardOnlyForItsOwner) {
  ScanInstance scan(u"scan_link_test");
  ASSERT_TRUE(scan.Claim());
  std::atomic<int> restored = 0;
  ASSERT_TRUE(scan.Listen([&] { ++restored; }));
  const int tableCount = table_.GetCount();

  // Another window's scan program: refused, the owner unchanged, nothing started.
  table_.SetScanOwner(WindowHandle(::getppid()));
  std::vector<std::u16string> messages;
  std::atomic<bool> done = false;
  std::thread other([&] {
    messages = DesignClipart();
    done = true;
  });
  while (!done) plat::ProcessPendingEvents();
  other.join();
  EXPECT_EQ(messages, std::vector<std::u16string>{u"Tavik Scan is currently in use."});
  EXPECT_EQ(table_.GetScanOwner(), WindowHandle(::getppid()));
  EXPECT_EQ(restored, 0);

  // This window's: restored and brought to the front, no second copy started.
  table_.SetScanOwnerToSelf();
  done = false;
  std::thread own([&] {
    messages = DesignClipart();
    done = true;
  });
  while (!done) plat::ProcessPendingEvents();
  own.join();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(table_.GetCount(), tableCount);
}

}  // namespace
