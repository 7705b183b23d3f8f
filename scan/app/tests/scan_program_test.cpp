// The scan application in one process: start-up over a private store (bars, zoom box, threshold
// slider, scan owner), a picture written by Pillow read and saved as a 1-bit BMP that Pillow reads
// back thresholded, the zoom list, and closing with an outline that goes to a listening design
// window or is refused; and the real program run twice, the second start ending at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <tuple>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/tests/watchdog.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/local_server.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"
#include "scan/app/main_frame.h"
#include "scan/app/scan_view.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/app/tests/design_acceptance.h"
#include "scan/app/tests/scan_program_fixture.h"

namespace {

namespace fs = std::filesystem;

using scan_test::ScanProgram;
using scan_test::WaitFor;

TEST(ScanStartup, TheReadSymbolSwitch) {
  struct Case {
    std::vector<std::string> args;
    bool read;
  } cases[] = {{{"-SR"}, true}, {{"/SRH"}, true}, {{"-SRC"}, true}, {{"x", "a-SRb"}, true}, {{"-sr"}, false},
               {{"-Sr"}, false}, {{"-S", "R"}, false}, {{}, false}, {{"SR"}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CTavikScanApp::HasReadSymbolSwitch(c.args), c.read) << (c.args.empty() ? "" : c.args.front());
}

TEST_F(ScanProgram, StartsWithItsBarsAndClaimsTheLoneDesignWindow) {
  CFileMapping design(u"ScanProgramTestTable");
  ASSERT_TRUE(design.Create());
  ASSERT_TRUE(design.Register(WindowHandle(::getppid())));
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(design.GetScanOwner(), WindowHandle(::getppid()));
  CMainFrame& frame = *app.GetMainFrame();
  EXPECT_EQ(frame.GetClassName(), u"tavikscan");
  for (int bar = 0; bar < 4; ++bar) EXPECT_EQ(frame.GetBarStyle(bar), unsigned(plat::WS_VISIBLE)) << bar;
  EXPECT_EQ(frame.GetBarStyle(4), 0u);
  EXPECT_EQ(frame.m_wndToolBar.GetComboItems(ID_ZOOM_BOX).size(), 14u);
  EXPECT_EQ(frame.m_wndToolBar.GetComboText(ID_ZOOM_BOX), u"100%");
  struct Case {
    int percent;
    std::u16string shown;
  } zooms[] = {{10, u" 10%"}, {150, u"150%"}, {25, u"100%"}, {800, u"800%"}};
  for (const Case& c : zooms) {
    frame.SetZoomBox(c.percent);
    EXPECT_EQ(frame.m_wndToolBar.GetComboText(ID_ZOOM_BOX), c.shown) << c.percent;
  }
  EXPECT_EQ(frame.m_wndImageBar.GetSliderPos(ID_THRESHOLD_SLIDER), 128);
  frame.SetThresholdSlider(0x10090);
  EXPECT_EQ(frame.m_wndImageBar.GetSliderPos(ID_THRESHOLD_SLIDER), 144);
  // The Image Bar command hides its bar and shows it again.
  frame.SendMessage(plat::WM_COMMAND, ID_VIEW_IMAGE_BAR);
  EXPECT_EQ(frame.GetBarStyle(0), 0u);
  frame.SendMessage(plat::WM_COMMAND, ID_VIEW_IMAGE_BAR);
  EXPECT_EQ(frame.GetBarStyle(0), unsigned(plat::WS_VISIBLE));
  // The image bar docks in the tool bar's row, to its right, and the symbol bar to the right of
  // the image bar, while the window is wide enough; hidden, the image bar leaves its place to the
  // symbol bar; a narrow window wraps the row.
  const auto rects = [&] {
    frame.RecalcLayout();
    return std::tuple<plat::Rect, plat::Rect, plat::Rect>{frame.m_wndToolBar.GetWindowRect(), frame.m_wndImageBar.GetWindowRect(),
                                                          frame.m_wndSymbolBar.GetWindowRect()};
  };
  frame.MoveWindow({0, 0, 2400, 760});
  auto [tool, image, symbol] = rects();
  EXPECT_EQ(image.top, tool.top);
  EXPECT_EQ(image.left, tool.right + 1);
  EXPECT_EQ(symbol.top, tool.top);
  EXPECT_EQ(symbol.left, image.right + 1);
  frame.SendMessage(plat::WM_COMMAND, ID_VIEW_IMAGE_BAR);
  std::tie(tool, image, symbol) = rects();
  EXPECT_EQ(symbol.top, tool.top);
  EXPECT_EQ(symbol.left, tool.right + 1);
  frame.SendMessage(plat::WM_COMMAND, ID_VIEW_IMAGE_BAR);
  frame.MoveWindow({0, 0, 1000, 760});
  std::tie(tool, image, symbol) = rects();
  EXPECT_GE(image.top, tool.bottom);
  EXPECT_EQ(image.left, tool.left);
  fs::create_directories(TAVIK_SCREEN_DIR);
  EXPECT_TRUE(frame.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "tavikscan_main_window.png"));
  app.ExitInstance();
  // Ending clears the owner: no design window counts as served any more.
  EXPECT_EQ(design.GetScanOwner(), 0u);
}

TEST_F(ScanProgram, ReadsAPictureAndSavesItThresholdedAsA1BitBmp) {
  const fs::path picture = folder_ / "grey.png", saved = folder_ / "saved";
  const std::string make = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.new('L', (300, 200)); "
                           "im.putdata([(x * 255) // 299 for y in range(200) for x in range(300)]); "
                           "im.save(sys.argv[1], dpi=(300, 300))\" '" + picture.string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDNO;
  });
  std::u16string chosen = plat::FromUtf8(picture.string());
  plat::CommonDialogHooks hooks;
  hooks.file = [&](const plat::FileDialogRequest&) {
    plat::FileDialogResult r;
    r.ok = true;
    r.files = {chosen};
    return r;
  };
  plat::ScopedCommonDialogHooks dialogs(hooks);
  frame.SendMessage(plat::WM_COMMAND, ID_FILE_READ_IMAGE);
  ASSERT_TRUE(frame.GetDocument()->HasPicture()) << (messages.empty() ? "" : plat::ToUtf8(messages[0]));
  EXPECT_EQ(app.m_settings.ImagePath, plat::FromUtf8(folder_.path().string()) + u"/");
  // The zoom list holds the levels the view can show.
  EXPECT_FALSE(frame.m_wndToolBar.GetComboItems(ID_ZOOM_BOX).empty());

  // Save Image: a PNG name is refused, a name without extension gets ".bmp".
  chosen = plat::FromUtf8((folder_ / "x.png").string());
  frame.SendMessage(plat::WM_COMMAND, ID_FILE_SAVE_IMAGE);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], u"Can only save in bitmap form.");
  chosen = plat::FromUtf8(saved.string());
  frame.SendMessage(plat::WM_COMMAND, ID_FILE_SAVE_IMAGE);
  ASSERT_TRUE(fs::exists(fs::path(saved.string() + ".bmp")));
  // Pillow reads it back: 1 bit, the source's size, each pixel the source at the threshold 128.
  const std::string check = "/usr/bin/python3 -c \"import sys; from PIL import Image; s = Image.open(sys.argv[1]); "
                            "b = Image.open(sys.argv[2]); assert b.mode == '1', b.mode; assert b.size == s.size; "
                            "bad = sum(1 for p, q in zip(s.getdata(), b.getdata()) if (p >= 128) != (q != 0)); "
                            "sys.exit(0 if bad == 0 else 1)\" '" + picture.string() + "' '" + saved.string() + ".bmp'";
  EXPECT_EQ(std::system(check.c_str()), 0);
  EXPECT_FALSE(frame.GetDocument()->IsPictureModified());
  app.ExitInstance();
}

// A picture too wide to show at 400 % ends the zoom list at 200 %; turned by a tilt it becomes
// narrower, and the box offers 400 % once it takes the focus again.
TEST_F(ScanProgram, TheZoomListHoldsTheLevelsTheViewCanShowWhenTheBoxTakesTheFocus) {
  const fs::path picture = folder_ / "wide.png";
  const std::string make = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                           "Image.new('1', (7500, 20), 1).save(sys.argv[1], dpi=(300, 300))\" '" + picture.string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  plat::CommonDialogHooks hooks;
  hooks.file = [&](const plat::FileDialogRequest&) {
    plat::FileDialogResult r;
    r.ok = true;
    r.files = {plat::FromUtf8(picture.string())};
    return r;
  };
  plat::ScopedCommonDialogHooks dialogs(hooks);
  frame.SendMessage(plat::WM_COMMAND, ID_FILE_READ_IMAGE);
  ASSERT_TRUE(frame.GetDocument()->HasPicture());
  std::vector<std::u16string> levels = frame.m_wndToolBar.GetComboItems(ID_ZOOM_BOX);
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.back(), u"200%");
  ASSERT_EQ(frame.GetDocument()->TiltPicture(2000), 1);
  frame.GetView()->RebuildDisplay(1);
  EXPECT_EQ(frame.m_wndToolBar.GetComboItems(ID_ZOOM_BOX).back(), u"200%");
  QWidget* box = frame.m_wndToolBar.widget()->findChild<QWidget*>(QString::number(ID_ZOOM_BOX));
  ASSERT_NE(box, nullptr);
  plat::test::PressAt(box);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  levels = frame.m_wndToolBar.GetComboItems(ID_ZOOM_BOX);
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.back(), u"400%");
  app.ExitInstance();
}

TEST_F(ScanProgram, ANameThatIsNoPictureFileIsRefusedAtOnceNamingItAndWhy) {
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  std::u16string chosen;
  plat::CommonDialogHooks hooks;
  hooks.file = [&](const plat::FileDialogRequest&) {
    plat::FileDialogResult r;
    r.ok = true;
    r.files = {chosen};
    return r;
  };
  plat::ScopedCommonDialogHooks dialogs(hooks);
  const char* const reasons[] = {"not a regular file", "is a folder", "not a regular file", "larger than"};
  const std::vector<plat::testing::HostileFile> files = plat::testing::MakeHostileFiles(folder_.path(), ".tif");
  ASSERT_EQ(files.size(), std::size(reasons));
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].what);
    chosen = plat::FromFileSystemPath(files[i].path);
    messages.clear();
    {
      const plat::testing::HangGuard guard(files[i].what, files[i].release);
      frame.SendMessage(plat::WM_COMMAND, ID_FILE_READ_IMAGE);
    }
    ASSERT_EQ(messages.size(), 1u);
    const std::string text = plat::ToUtf8(messages[0]);
    EXPECT_NE(text.find(files[i].path.string() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(reasons[i]), std::string::npos) << text;
    EXPECT_FALSE(frame.GetDocument()->HasPicture());
  }
  app.ExitInstance();
}

TEST_F(ScanProgram, ClosingWithAnOutlineSendsItToTheOwnerOrSaysWhyNot) {
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  scan::CTavikScanDoc& doc = *frame.GetDocument();
  // A symbol of one square loop, as a read symbol file gives it.
  TAG_SymbolData record{};
  std::memcpy(record.header.bytes, "Tavik PictSign", 15);
  std::vector<TAG_SymbolPoint> points = {{100, 100}, {400, 100}, {400, 300}, {100, 300}};
  std::vector<std::uint8_t> codes = {6, 2, 2, 3};
  record.count = 4;
  record.points = points.data();
  record.codes = codes.data();
  ASSERT_EQ(doc.SetSymbol(record, std::u16string_view(u"square")), 1);
  ASSERT_TRUE(doc.HasOutline());

  std::vector<std::u16string> messages;
  int exitAnswer = plat::IDNO;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    if (r.text == u"Do you want to paste symbol data ?") return plat::IDYES;
    return exitAnswer;
  });
  // No owner: told, and the answer to the exit question keeps the program open.
  EXPECT_FALSE(frame.OnClose());
  EXPECT_EQ(messages, (std::vector<std::u16string>{u"Do you want to paste symbol data ?",
                                                   u"Cannot find application. TavikStudio", u"Do you wish to exit?"}));

  // A design window that owns the scan application takes the symbol, normalised to 0,0.
  ASSERT_TRUE(app.fileMapping().Register(WindowHandle(::getpid())));
  app.fileMapping().SetScanOwner(WindowHandle(::getpid()));
  std::optional<AcceptedSymbol> received;
  plat::LocalMessageServer design;
  ASSERT_TRUE(design.Listen(SymbolSocketPathOf(WindowHandle(::getpid())), DesignWindowMessageLimit(),
                            [&](std::span<const std::uint8_t> block) {
                              received = AcceptLikeTheDesignWindow(block);
                              return std::vector<std::uint8_t>{std::uint8_t(received ? 1 : 0), 0, 0, 0};
                            }));
  messages.clear();
  std::atomic<int> sent = -1;
  std::thread closer([&] { sent = frame.TransmitSymbol(); });
  while (sent < 0) plat::ProcessPendingEvents();
  closer.join();
  EXPECT_EQ(sent, 1);
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(received.has_value());
  ASSERT_EQ(received->count, 4);
  const plat::Point margin = doc.GetMargin();
  EXPECT_EQ(received->xs, (std::vector<std::int32_t>{0, 300, 300, 0})) << margin.x;
  EXPECT_EQ(received->ys, (std::vector<std::int32_t>{0, 0, 200, 200}));
  EXPECT_EQ(received->types, codes);

  // 7,253 points make a block the design window refuses: told, then asked whether to end anyway.
  std::vector<TAG_SymbolPoint> many;
  std::vector<std::uint8_t> manyCodes(7253, 2);
  for (int i = 0; i < 7253; ++i) many.push_back({100 + (i % 100) * 5, 100 + (i / 100) * 5});
  manyCodes.front() = 6;
  manyCodes.back() = 3;
  record.count = 7253;
  record.points = many.data();
  record.codes = manyCodes.data();
  ASSERT_EQ(doc.SetSymbol(record, std::u16string_view(u"many")), 1);
  messages.clear();
  received.reset();
  std::atomic<int> closed = -1;
  std::thread closing([&] { closed = frame.OnClose() ? 1 : 0; });
  while (closed < 0) plat::ProcessPendingEvents();
  closing.join();
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(received.has_value());
  EXPECT_EQ(messages, (std::vector<std::u16string>{u"Do you want to paste symbol data ?", u"Failed to tranfer data.",
                                                   u"Do you wish to exit?"}));
  app.fileMapping().Unregister();
  app.ExitInstance();
}

TEST_F(ScanProgram, TheRealProgramRunsOncePerUserAndKeepsItsSettings) {
  const auto start = [&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::execl(TAVIKSCAN_PATH, TAVIKSCAN_PATH, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  };
  const pid_t first = start();
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(ScanSocketPath(first)); }, 20000));
  EXPECT_EQ(FindRunningScanProgram(), int(first));
  const pid_t second = start();
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(::kill(first, 0), 0) << "the first instance ended too";
  ASSERT_EQ(::kill(first, SIGTERM), 0);
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_FALSE(fs::exists(ScanSocketPath(first)));
  // Its settings were written at the end: the grid's values beside the defaults of the start.
  const std::string hive = plat::testing::ReadFile(folder_ / "user.reg");
  EXPECT_NE(hive.find("\"GridCnt\"=dword:00000014"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"TransmitClass\"=\"TavikStudio\""), std::string::npos);
}

}  // namespace
