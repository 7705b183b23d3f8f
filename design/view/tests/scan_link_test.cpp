// Design Clipart with a scan program running: brought forward for the window that owns it and
// refused to any other window. A symbol the frame received: an outline picture at the middle of
// the view, closed, selected alone, one undo step.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "design/picture/draw_pict.h"
#include "design/shell/file_mapping.h"
#include "design/shell/tavik_app.h"
#include "design/view/scan_link_frame.h"
#include "design/view/tests/view_fixture.h"
#include "design/view/tools/draw_tools.h"
#include "libs/scanlink/scan_instance.h"
#include "platform/base/text.h"
#include "platform/base/le_bytes.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"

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

// A received record: a square of four points, the last without the close bit.
void Receive(TAG_SymbolData& record, std::int32_t width, std::int32_t height) {
  plat::PutI32(record.header, 80, width);
  plat::PutI32(record.header, 84, height);
  record.points = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  record.types = {6, 2, 2, 2};
  record.count = 4;
}

TEST_F(ScanLink, AReceivedSymbolBecomesOneSelectedClosedOutlineAtTheMiddleOfTheShownLabel) {
  const std::size_t before = doc_->GetObjectPointers().size();
  // A symbol arriving while the table-cell tool is chosen ends that tool.
  CDrawTool::s_nCurrentShape = kCellShape;
  Receive(frame_.symbol, 0, 50);
  view_->SendMessage(WM_SYMBOL_RECEIVED);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
  CDrawTool::s_nCurrentShape = 0;
  const auto objects = doc_->GetObjectPointers();
  ASSERT_EQ(objects.size(), before + 1);
  auto* pict = dynamic_cast<CDrawPict*>(objects.back());
  ASSERT_NE(pict, nullptr);
  const plat::Point anchor = view_->GetInsertAnchor();
  EXPECT_EQ(pict->m_rcPosition.left, anchor.x - 5);
  EXPECT_EQ(pict->m_rcPosition.top, anchor.y - 25);
  EXPECT_EQ(pict->m_rcPosition.Width(), 10);
  EXPECT_EQ(pict->m_rcPosition.Height(), 50);
  EXPECT_EQ(pict->m_outline.types, (std::vector<std::uint8_t>{6, 2, 2, 3}));
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{pict});
  // Consumed: the frame's record is empty until the next transfer.
  EXPECT_EQ(frame_.symbol.count, 0);
  EXPECT_TRUE(frame_.symbol.points.empty());

  // A second symbol makes a second object and takes the selection.
  Receive(frame_.symbol, 200, 100);
  view_->SendMessage(WM_SYMBOL_RECEIVED);
  ASSERT_EQ(doc_->GetObjectPointers().size(), before + 2);
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{doc_->GetObjectPointers().back()});
  // Each symbol is one undo step.
  doc_->OnEditUndo();
  EXPECT_EQ(doc_->GetObjectPointers().size(), before + 1);
  doc_->OnEditUndo();
  EXPECT_EQ(doc_->GetObjectPointers().size(), before);
}

TEST_F(ScanLink, ASymbolWithoutPointsIsToldAndOneDuringBorderingIsDropped) {
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  const std::size_t before = doc_->GetObjectPointers().size();
  view_->SendMessage(WM_SYMBOL_RECEIVED);
  EXPECT_EQ(messages, std::vector<std::u16string>{u"There is no clipart data."});
  EXPECT_EQ(doc_->GetObjectPointers().size(), before);

  Receive(frame_.symbol, 100, 50);
  view_->m_bBorderingBusy = true;
  view_->SendMessage(WM_SYMBOL_RECEIVED);
  view_->m_bBorderingBusy = false;
  EXPECT_EQ(doc_->GetObjectPointers().size(), before);
  EXPECT_EQ(frame_.symbol.count, 4);
  EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
