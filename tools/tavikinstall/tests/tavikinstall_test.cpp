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

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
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

// A press where a user presses: at the control's point of the top-level window, where the
// toolkit's hit test finds it.
void PressControl(COpeningDlg& d, unsigned id) {
  QWidget* control = d.GetDlgItem(id)->widget();
  QWidget* top = control->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(top, control->rect().center()));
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
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { PressControl(static_cast<COpeningDlg&>(d), kReadme); });
    COpeningDlg launcher{fs::path(TAVIK_BIN_DIR)};
    launcher.DoModal();
  }
  ASSERT_TRUE(WaitFor([&] { return fs::exists(opener.string() + ".args"); }, 10000));
  EXPECT_EQ(ReadText(opener.string() + ".args"), shipped.string() + "\n");
  EXPECT_EQ(ReadText(shipped).rfind("Tavik Studio for Linux - Read me\n", 0), 0u);
  EXPECT_TRUE(told.empty());

  // The medium of this test has no read-me: the box names the file, nothing is handed over.
  fs::remove(opener.string() + ".args");
  RunDialog([](COpeningDlg& d) { PressControl(d, kReadme); });
  EXPECT_EQ(told, std::vector<std::u16string>{(medium_ / "ReadMe_Eng_US.txt").u16string() +
                                              u"\nis not there, so it cannot be opened."});
  EXPECT_FALSE(fs::exists(opener.string() + ".args"));

  // A desktop where nothing opens a web page: xdg-open ends with 3, and the launcher says so.
  told.clear();
  std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
  RunDialog([&](COpeningDlg& d) {
    PressControl(d, kHomePage);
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
  RunDialog([](COpeningDlg& d) {
    QWidget* button = d.GetDlgItem(kIpAddressTool)->widget();
    QWidget* top = button->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    top->activateWindow();
    QApplication::setActiveWindow(top);
    // The pointer over the entry, then the entry's focus, as Tab gives it.
    QTest::mouseMove(button, button->rect().center());
    ASSERT_EQ(d.GetDlgItemText(kDescription), u"For use with a LAN cable, set the IP address here.");
    button->setFocus();
    QWindow* window = top->windowHandle();
    // The window system's key events, as a held key sends them: one press, its repeats, one release.
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
    for (int repeat = 0; repeat < 4; ++repeat)
      qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", false);
  });
  ASSERT_TRUE(WaitFor([&] { return fs::exists(tool.string() + ".log"); }, 10000));
  // Every start the presses made has ended by now (each writes its line at once).
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(ReadText(tool.string() + ".log"), "started\n");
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
