// The setup launcher: each entry starts its program from the medium (stand-in programs that
// note their arguments), the descriptions that follow the pointer, the font installer checked
// with fontconfig, and the real program on a virtual display.
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <QColor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/system/tests/test_support.h"
#include "platform/ui/tests/window_press.h"
#include "tools/tavikinstall/opening_dlg.h"

namespace tavikinstall {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool WaitFor(const std::function<bool()>& ready, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    medium_ = fs::path(::testing::TempDir()) / ("tavikinstall_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(medium_);
    fs::create_directories(medium_);
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
    plat::SetProgramResources(plat::Resources::Load(u"tavikinstall/Eng", u"tavikinstall/Eng"));
  }
  void TearDown() override {
    ::unsetenv("TAVIK_OPEN_COMMAND");
    std::error_code ec;
    fs::remove_all(medium_, ec);
  }
  // A stand-in program that writes its arguments, one a line, to `<its path>.args`.
  fs::path StandIn(const fs::path& relative) {
    const fs::path program = medium_ / relative;
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n";
    fs::permissions(program, fs::perms::owner_all);
    return program;
  }
  void RunDialog(const std::function<void(COpeningDlg&)>& drive) {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<COpeningDlg&>(d)); });
    COpeningDlg dialog(medium_);
    dialog.DoModal();
  }
  fs::path medium_;
};

TEST_F(LauncherTest, EachEntryStartsItsProgramFromTheMedium) {
  const fs::path setup = StandIn("App/setup"), driver = StandIn("Driver/kpssetup"), tool = StandIn("Tool/qlipset");
  const fs::path opener = StandIn("open");
  ::setenv("TAVIK_OPEN_COMMAND", opener.c_str(), 1);
  const std::pair<unsigned, std::pair<fs::path, std::string>> cases[] = {
      {kSetupApplication, {setup, ""}},
      {kSetupDriver, {driver, "/LANG_ENG\n"}},
      {kIpAddressTool, {tool, ""}},
      {kHomePage, {opener, "https://www.kel.example/tavik/\n"}},
  };
  for (const auto& [button, expected] : cases) {
    const fs::path args = expected.first.string() + ".args";
    fs::remove(args);
    RunDialog([&](COpeningDlg& d) { d.ClickButton(button); });
    ASSERT_TRUE(WaitFor([&] { return fs::exists(args); }, 10000)) << button;
    EXPECT_EQ(ReadText(args), expected.second) << button;
  }
  fs::remove(opener.string() + ".args");
  std::ofstream(medium_ / "ReadMe_Eng_US.txt") << "The medium's read-me.\n";
  RunDialog([](COpeningDlg& d) { d.Item<plat::StaticControl>(kReadme)->Click(); });
  ASSERT_TRUE(WaitFor([&] { return fs::exists(opener.string() + ".args"); }, 10000));
  EXPECT_EQ(ReadText(opener.string() + ".args"), (medium_ / "ReadMe_Eng_US.txt").string() + "\n");
  // A missing installer starts nothing and says so, and the launcher stays open.
  fs::remove(tool);
  std::vector<std::u16string> told;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    told.push_back(r.text);
    return plat::IDOK;
  });
  RunDialog([](COpeningDlg& d) {
    d.ClickButton(kIpAddressTool);
    EXPECT_TRUE(d.IsRunning());
  });
  EXPECT_EQ(told, std::vector<std::u16string>{u"This program is not installed beside the launcher: qlipset"});
}

// The build and an installation put the programs beside the launcher: its buttons find them there.
TEST_F(LauncherTest, EntriesFindTheirProgramsBesideTheLauncher) {
  const fs::path driver = StandIn("kpssetup"), tool = StandIn("qlipset");
  for (const auto& [button, program] : {std::pair{kSetupDriver, driver}, std::pair{kIpAddressTool, tool}}) {
    RunDialog([&](COpeningDlg& d) { d.ClickButton(button); });
    EXPECT_TRUE(WaitFor([&] { return fs::exists(program.string() + ".args"); }, 10000)) << program;
  }
  EXPECT_EQ(ReadText(driver.string() + ".args"), "/LANG_ENG\n");
}

TEST_F(LauncherTest, TheDescriptionFollowsThePointer) {
  RunDialog([](COpeningDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(kSetupFonts)->IsWindowVisible());
    d.Item<plat::Button>(kSetupApplication)->Hover(true);
    EXPECT_EQ(d.GetDlgItemText(kDescription).rfind(u"Starts setup of the TavikStudio.", 0), 0u);
    d.Item<plat::Button>(kIpAddressTool)->Hover(true);
    EXPECT_EQ(d.GetDlgItemText(kDescription), u"For use with a LAN cable, set the IP address here.");
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "tavikinstall.png"));
    d.Item<plat::Button>(kClose)->Hover(true);
    EXPECT_EQ(d.GetDlgItemText(kDescription), u"");
    d.ShowControlHint(kReadme, true);
    EXPECT_TRUE(d.readmeHot());
    d.ShowControlHint(kDescription, true);
    EXPECT_FALSE(d.readmeHot());
  });
}

// The menu as its rule draws it: the grey of column x of the gradient.
int GradientAt(int x, int width) { return 2 * (x * 63 / width); }
bool IsGrey(QRgb p, int level) { return qRed(p) == level && qGreen(p) == level && qBlue(p) == level; }
QRect RectOf(const plat::Window* control) {
  const plat::Rect r = control->GetWindowRect();
  return {r.left, r.top, r.Width(), r.Height()};
}

// What the menu shows of one of its buttons: edges, whether its face is the gradient behind it
// wherever there is no text, and the text's ink (its box in the button and its strongest colour).
struct ButtonLook {
  bool raisedEdges = true, pushedEdges = true, faceIsGradient = true;
  QRect ink;
  QRgb strongest = 0;
};
ButtonLook LookOf(const QImage& menu, const QRect& r) {
  ButtonLook look;
  auto at = [&](int x, int y) { return menu.pixel(r.left() + x, r.top() + y); };
  const QRgb light = qRgb(255, 255, 255), dark = qRgb(0x69, 0x69, 0x69);
  for (int x = 1; x < r.width() - 1; ++x) {
    const QRgb top = at(x, 0) & 0xFFFFFF, bottom = at(x, r.height() - 1) & 0xFFFFFF;
    look.raisedEdges &= top == (light & 0xFFFFFF) && bottom == (dark & 0xFFFFFF);
    look.pushedEdges &= top == (dark & 0xFFFFFF) && bottom == (light & 0xFFFFFF);
  }
  for (int y = 1; y < r.height() - 1; ++y) {
    const QRgb left = at(0, y) & 0xFFFFFF, right = at(r.width() - 1, y) & 0xFFFFFF;
    look.raisedEdges &= left == (light & 0xFFFFFF) && right == (dark & 0xFFFFFF);
    look.pushedEdges &= left == (dark & 0xFFFFFF) && right == (light & 0xFFFFFF);
  }
  int best = -1;
  for (int y = 1; y < r.height() - 1; ++y)
    for (int x = 1; x < r.width() - 1; ++x) {
      const QRgb p = at(x, y);
      const int level = GradientAt(r.left() + x, menu.width());
      if (IsGrey(p, level)) continue;
      // Text is drawn only inside the face less two pixels.
      if (x < 2 || y < 2 || x >= r.width() - 2 || y >= r.height() - 2) look.faceIsGradient = false;
      look.ink |= QRect(x, y, 1, 1);
      const int distance = std::abs(qRed(p) - level) + std::abs(qGreen(p) - level) + std::abs(qBlue(p) - level);
      if (distance > best) best = distance, look.strongest = p;
    }
  return look;
}

TEST_F(LauncherTest, TheMenuIsDrawnOverItsGradientAndFollowsThePointer) {
  const fs::path tool = StandIn("Tool/qlipset");
  RunDialog([&](COpeningDlg& d) {
    QWidget* menu = d.widget();
    plat::test::ActivateWindowOf(menu);
    QImage shown = plat::test::Picture(menu);
    const int width = shown.width();
    // Below the buttons the menu is the gradient itself, from black at the left edge.
    const int free = RectOf(d.GetDlgItem(kClose)).bottom() + 4;
    ASSERT_LT(free, shown.height());
    for (int x = 0; x < width; ++x) ASSERT_TRUE(IsGrey(shown.pixel(x, free), GradientAt(x, width))) << x;
    EXPECT_TRUE(IsGrey(shown.pixel(0, free), 0));

    // A button: raised edges, the gradient through its face, its white text centred on one line.
    const QRect home = RectOf(d.GetDlgItem(kHomePage));
    ButtonLook look = LookOf(shown, home);
    EXPECT_TRUE(look.raisedEdges);
    EXPECT_TRUE(look.faceIsGradient);
    ASSERT_FALSE(look.ink.isEmpty());
    EXPECT_NEAR(look.ink.center().x(), home.width() / 2, 2);
    EXPECT_NEAR(look.ink.center().y(), home.height() / 2, 2);
    EXPECT_LT(look.ink.height(), 20) << "one line";
    EXPECT_EQ(look.strongest & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);

    // The pointer over a button: its description in white over the gradient, the button focused
    // (cyan text).
    const QRect ip = RectOf(d.GetDlgItem(kIpAddressTool));
    plat::test::HoverAt(d.GetDlgItem(kIpAddressTool)->widget());
    EXPECT_EQ(d.GetDlgItemText(kDescription), u"For use with a LAN cable, set the IP address here.");
    shown = plat::test::Picture(menu);
    const QRect text = RectOf(d.GetDlgItem(kDescription));
    int brightest = 0, darker = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
      for (int x = text.left(); x <= text.right(); ++x) {
        const QRgb p = shown.pixel(x, y);
        brightest = std::max(brightest, qGray(p));
        darker += qGray(p) < GradientAt(x, width);
      }
    EXPECT_EQ(brightest, 255) << "white text";
    EXPECT_EQ(darker, 0) << "nothing but white ink over the gradient";
    look = LookOf(shown, ip);
    EXPECT_EQ(look.strongest & 0xFFFFFF, qRgb(0, 255, 255) & 0xFFFFFF) << "the focused button's text";

    // Held down: pushed edges and red text; let go, it starts its tool.
    plat::test::HoldAt(d.GetDlgItem(kIpAddressTool)->widget());
    look = LookOf(plat::test::Picture(menu), ip);
    EXPECT_TRUE(look.pushedEdges);
    EXPECT_TRUE(look.faceIsGradient);
    EXPECT_EQ(look.strongest & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    plat::test::ReleaseAt(d.GetDlgItem(kIpAddressTool)->widget());
    EXPECT_TRUE(WaitFor([&] { return fs::exists(tool.string() + ".args"); }, 10000));

    // Onto Close: the description goes and the gradient is drawn again behind it.
    plat::test::HoverAt(d.GetDlgItem(kClose)->widget());
    EXPECT_EQ(d.GetDlgItemText(kDescription), u"");
    shown = plat::test::Picture(menu);
    int unlike = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
      for (int x = text.left(); x <= text.right(); ++x) unlike += !IsGrey(shown.pixel(x, y), GradientAt(x, width));
    EXPECT_EQ(unlike, 0);

    // The read-me link: its hot picture while the pointer is over it, the other one after.
    const QRect link = RectOf(d.GetDlgItem(kReadme));
    auto linkShows = [&](const char* file) {
      const QImage picture(QString(TAVIK_RESOURCE_DIR) + "/tavikinstall/Eng/bitmaps/" + file);
      EXPECT_FALSE(picture.isNull()) << file;
      const QImage now = plat::test::Picture(menu);
      const int left = link.left() + link.width() / 2 - 50, top = link.top() + link.height() / 2 - 21;
      int wrong = 0;
      for (int y = std::max(top, link.top()); y <= std::min(top + picture.height() - 1, link.bottom()); ++y)
        for (int x = std::max(left, link.left()); x <= std::min(left + picture.width() - 1, link.right()); ++x) {
          const QRgb want = picture.pixel(x - left, y - top);
          const bool mask = (want & 0xFFFFFF) == 0x0000FF;
          wrong += mask ? !IsGrey(now.pixel(x, y), GradientAt(x, width)) : (now.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
        }
      return wrong;
    };
    plat::test::HoverAt(d.GetDlgItem(kReadme)->widget());
    EXPECT_TRUE(d.readmeHot());
    EXPECT_EQ(linkShows("readme_hot.png"), 0);
    plat::test::HoverAt(menu, QPoint(width - 3, free));
    EXPECT_FALSE(d.readmeHot());
    EXPECT_EQ(linkShows("readme.png"), 0);
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "tavikinstall_menu.png"));
  });
}

// Tab onto a button tells its description as the pointer does and makes it the default button;
// the launcher's own cursor is shown over its buttons and the read-me link, not the description.
TEST_F(LauncherTest, TabOntoAButtonShowsItsHintAndTheLauncherCursorIsOverItsControls) {
  RunDialog([](COpeningDlg& d) {
    plat::test::HoverAt(d.GetDlgItem(kSetupApplication)->widget());
    ASSERT_TRUE(d.GetDlgItem(kSetupApplication)->HasFocus());
    struct Step {
      unsigned focused;
      const char16_t* starts;
    };
    for (const Step& step : {Step{kSetupDriver, u"Installs/uninstalls the Tavik series printer driver."},
                             Step{kIpAddressTool, u"For use with a LAN cable, set the IP address here."},
                             Step{kHomePage, u"Open Tavik homepage."}, Step{kClose, u""}}) {
      plat::test::PressTab(d.widget());
      ASSERT_TRUE(d.GetDlgItem(step.focused)->HasFocus()) << step.focused;
      const std::u16string shown = d.GetDlgItemText(kDescription);
      EXPECT_EQ(shown.substr(0, std::u16string_view(step.starts).size()), step.starts) << step.focused;
      if (*step.starts == 0) {
        EXPECT_EQ(shown, u"");
      }
      auto* button = qobject_cast<QPushButton*>(d.GetDlgItem(step.focused)->widget());
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isDefault()) << step.focused;
    }
    for (unsigned id : {kClose, kSetupApplication, kSetupDriver, kIpAddressTool, kSetupFonts, kHomePage, kReadme}) {
      const QCursor cursor = d.GetDlgItem(id)->widget()->cursor();
      EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << id;
      EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << id;
    }
    EXPECT_FALSE(d.GetDlgItem(kDescription)->widget()->testAttribute(Qt::WA_SetCursor)) << "the arrow";
  });
}

// The read-me the build puts beside the programs opens from the ReadMe entry of the launcher
// there; a read-me that is not there, and a page that no program opens, are said, not dropped.
TEST_F(LauncherTest, TheReadMeAndTheHomePageOpenOrSayWhyNot) {
  const fs::path opener = StandIn("open");
  ::setenv("TAVIK_OPEN_COMMAND", opener.c_str(), 1);
  std::vector<std::u16string> told;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    told.push_back(r.text);
    return plat::IDOK;
  });
  const fs::path shipped = fs::path(TAVIK_BIN_DIR) / "ReadMe_Eng_US.txt";
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { plat::test::PressAt(d.GetDlgItem(kReadme)->widget()); });
    COpeningDlg launcher{fs::path(TAVIK_BIN_DIR)};
    launcher.DoModal();
  }
  ASSERT_TRUE(WaitFor([&] { return fs::exists(opener.string() + ".args"); }, 10000));
  EXPECT_EQ(ReadText(opener.string() + ".args"), shipped.string() + "\n");
  EXPECT_EQ(ReadText(shipped).rfind("Tavik Studio for Linux - Read me\n", 0), 0u);
  EXPECT_TRUE(told.empty());

  // The medium of this test has no read-me: the box names the file, nothing is handed over.
  fs::remove(opener.string() + ".args");
  RunDialog([](COpeningDlg& d) { plat::test::PressAt(d.GetDlgItem(kReadme)->widget()); });
  EXPECT_EQ(told, std::vector<std::u16string>{(medium_ / "ReadMe_Eng_US.txt").u16string() +
                                              u"\nis not there, so it cannot be opened."});
  EXPECT_FALSE(fs::exists(opener.string() + ".args"));

  // A desktop where nothing opens a web page: xdg-open ends with 3, and the launcher says so.
  told.clear();
  std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
  RunDialog([&](COpeningDlg& d) {
    plat::test::PressAt(d.GetDlgItem(kHomePage)->widget());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 10000));
  });
  EXPECT_EQ(told, std::vector<std::u16string>{u"No program on this system opens\nhttps://www.kel.example/tavik/"});
}

// Return held on an entry starts its program once: the key's repeats are no new presses.
TEST_F(LauncherTest, HoldingReturnOnAnEntryStartsItsProgramOnce) {
  const fs::path tool = medium_ / "Tool" / "qlipset";
  fs::create_directories(tool.parent_path());
  std::ofstream(tool) << "#!/bin/sh\necho started >> \"$0.log\"\n";
  fs::permissions(tool, fs::perms::owner_all);
  plat::testing::ProcessesStartedMeanwhile starts;
  RunDialog([](COpeningDlg& d) {
    QWidget* button = d.GetDlgItem(kIpAddressTool)->widget();
    QWidget* top = button->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    top->activateWindow();
    QApplication::setActiveWindow(top);
    // The pointer over the entry, then the entry's focus, as Tab gives it.
    plat::test::HoverAt(button);
    ASSERT_EQ(d.GetDlgItemText(kDescription), u"For use with a LAN cable, set the IP address here.");
    button->setFocus();
    QWindow* window = top->windowHandle();
    // The window system's key events, as a held key sends them: one press, its repeats, one release.
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
    for (int repeat = 0; repeat < 4; ++repeat)
      qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", false);
  });
  // Counted once every start the presses made has ended (each writes its line first).
  ASSERT_TRUE(starts.WaitUntilAllEnded()) << "a start of the tool did not end";
  EXPECT_EQ(ReadText(tool.string() + ".log"), "started\n");
}

// Return held on "Go to Kel home page" where no program opens web pages: the page is asked for
// once, and the box that says it cannot be opened, up while the key is still down, is not
// answered by the key's repeats; the user's next press answers it.
TEST_F(LauncherTest, HoldingReturnOnTheHomePageAsksOnceAndItsBoxWaitsForAFreshPress) {
  const fs::path opener = medium_ / "open";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> \"$0.log\"\nexit 3\n";
  fs::permissions(opener, fs::perms::owner_all);
  ::setenv("TAVIK_OPEN_COMMAND", opener.c_str(), 1);
  bool answered = false, upAfterRepeats = false;
  QTimer boxWatch;
  QObject::connect(&boxWatch, &QTimer::timeout, &boxWatch, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxWatch.stop();
    EXPECT_EQ(box->text(), "No program on this system opens\nhttps://www.kel.example/tavik/");
    // The window system gives the new box the keyboard; the key is still held.
    box->activateWindow();
    QApplication::setActiveWindow(box);
    QWindow* window = box->windowHandle();
    for (int repeat = 0; repeat < 4; ++repeat)
      qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    upAfterRepeats = box->isVisible();
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", false);
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", false);
    answered = !box->isVisible();
  });
  RunDialog([&](COpeningDlg& d) {
    QWidget* button = d.GetDlgItem(kHomePage)->widget();
    QWidget* top = button->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    top->activateWindow();
    QApplication::setActiveWindow(top);
    plat::test::HoverAt(button);
    button->setFocus();
    QWindow* window = top->windowHandle();
    boxWatch.start(10);
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
    for (int repeat = 0; repeat < 4; ++repeat)
      qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 15000));
  });
  EXPECT_TRUE(upAfterRepeats) << "the held key's repeats answered the box";
  EXPECT_TRUE(answered);
  EXPECT_EQ(ReadText(opener.string() + ".log"), "https://www.kel.example/tavik/\n");
}

TEST_F(LauncherTest, FontsGoToTheUsersFontFolderWhereFontconfigFindsThem) {
  const fs::path data = medium_ / "data", cache = medium_ / "cache";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  fs::create_directories(medium_ / "English-US" / "FONTS");
  const fs::path sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const fs::path serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  fs::copy_file(sans, medium_ / "English-US" / "FONTS" / "Kelfmrg.ttc");
  fs::copy_file(serif, medium_ / "English-US" / "FONTS" / "KelKakug.ttc");
  std::vector<std::u16string> boxes;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    boxes.push_back(r.caption + u"|" + r.text);
    return 1;
  });
  RunDialog([](COpeningDlg& d) { d.OnSetupFonts(); });
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"Set up fonts|Finish fonts set up"});
  const std::string listed = [&] {
    std::string out;
    FILE* p = ::popen("fc-list : file family", "r");
    char line[1024];
    while (p && std::fgets(line, sizeof line, p)) out += line;
    if (p) ::pclose(p);
    return out;
  }();
  EXPECT_NE(listed.find((data / "fonts" / "Kelfmrg.ttc").string() + ": DejaVu Sans"), std::string::npos) << listed;
  EXPECT_NE(listed.find((data / "fonts" / "KelKakug.ttc").string() + ": DejaVu Serif"), std::string::npos);
  // A second run copies the medium's files over those in place.
  fs::copy_file(serif, medium_ / "English-US" / "FONTS" / "Kelfmrg.ttc", fs::copy_options::overwrite_existing);
  RunDialog([](COpeningDlg& d) { d.OnSetupFonts(); });
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(fs::file_size(data / "fonts" / "Kelfmrg.ttc"), fs::file_size(serif));
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CACHE_HOME");
}

TEST_F(LauncherTest, TheProgramShowsItsMenuOnAVirtualDisplay) {
  const fs::path number = medium_ / "display";
  const pid_t xvfb = ::fork();
  if (xvfb == 0) {
    const int fd = ::open(number.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 3);
    ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24", nullptr);
    ::_exit(127);
  }
  ASSERT_TRUE(WaitFor([&] { return ReadText(number).find('\n') != std::string::npos; }, 20000));
  const std::string display = ":" + ReadText(number).substr(0, ReadText(number).find('\n'));
  const pid_t launcher = ::fork();
  if (launcher == 0) {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::execl(TAVIKINSTALL_PATH, TAVIKINSTALL_PATH, nullptr);
    ::_exit(127);
  }
  const std::string query = "DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null";
  const bool shown = WaitFor(
      [&] {
        std::string out;
        FILE* p = ::popen(query.c_str(), "r");
        char line[1024];
        while (p && std::fgets(line, sizeof line, p)) out += line;
        if (p) ::pclose(p);
        return out.find("\"Tavik Setup menu\"") != std::string::npos;
      },
      30000);
  ::kill(launcher, SIGTERM);
  ::waitpid(launcher, nullptr, 0);
  ::kill(xvfb, SIGTERM);
  ::waitpid(xvfb, nullptr, 0);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace tavikinstall
