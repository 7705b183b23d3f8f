// The wizard's entry and its parts that need no installation: option words, the resource set
// of a language, the start-up refusals, the mode dialog, the diagnostic code and file versions.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <thread>

#include <filesystem>
#include <fstream>

#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/spool/printer_store.h"
#include "platform/system/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/ui_types.h"
#include "setup/support/support_lib.h"
#include "setup/wizard/install_engine.h"
#include "setup/wizard/setup_app.h"
#include "setup/wizard/tests/wizard_support.h"

namespace kpssetup {
namespace {

namespace fs = std::filesystem;
using testing::BoxRecorder;
using testing::WizardFolders;

TEST(SetupOptions, WordsFollowSlashesAndTheLastLanguageWins) {
  const std::tuple<const char*, unsigned, int> cases[] = {
      {"/SKIP_START/LANG_JPN", kSkipStart | 0x2000, 1041},
      {"/LANG_JPN /SKIP_START", kSkipStart | 0x2000, 1041},
      {"LANG_JPN SKIP_START", 0x2000, 1041},  // only the first word starts the text
      {"/skip_start", 0, 1033},
      {"/LANG_ENG /LANG_GER", 0x6000, 1031},
      {"/DIS_UNINST /HIDE_REBOOT junk /DIS_REBOOT", kDisUninst | kHideReboot | kDisReboot, 1033},
      {"/LANG_FRE/UNKNOWN", 0x7000, 1036},
  };
  for (const auto& [text, flags, language] : cases) {
    CKPSSetupApp app;
    app.ParseOptions(text);
    EXPECT_EQ(app.options, flags) << text;
    EXPECT_EQ(app.LanguageId(), language) << text;
  }
  // Flags only gain bits; a language word keeps the others.
  CKPSSetupApp app;
  app.ParseOptions("/SKIP_START /LANG_KOR");
  app.ParseOptions("/HIDE_UNINST /LANG_TCH");
  EXPECT_EQ(app.options, kSkipStart | kHideUninst | 0x3000u);
  EXPECT_EQ(app.LanguageId(), 1028);
}

TEST(SetupOptions, ResourceLibraryNames) {
  const std::pair<int, const char16_t*> cases[] = {
      {1033, u"KPSR040964.DLL"}, {1036, u"KPSR040c64.DLL"}, {2052, u"KPSR080464.DLL"}, {1031, u"KPSR040764.DLL"}};
  for (const auto& [language, name] : cases) EXPECT_EQ(CKPSSetupApp::ResourceLibraryName(language), name);
}

TEST(SetupOptions, ALanguageSetAnswersWhatItHoldsAndEnglishTheRest) {
  WizardFolders folders("language");
  const fs::path resources = folders.root() / "resources";
  fs::create_directories(resources / "kpssetup64" / "KPSR040764");
  fs::create_directory_symlink(fs::path(TAVIK_RESOURCE_DIR) / "kpssetup64" / "Eng", resources / "kpssetup64" / "Eng");
  std::ofstream(resources / "kpssetup64" / "KPSR040764" / "strings.res") << "STRING 1 \"Einrichtung\"\n";
  ::setenv("TAVIK_RESOURCE_DIR", resources.c_str(), 1);
  CKPSSetupApp& app = CKPSSetupApp::Get();
  app.ParseOptions("/LANG_ENG /LANG_GER");
  app.LoadResourceLibrary();
  EXPECT_TRUE(app.resourceLibraryLoaded());
  EXPECT_EQ(app.String(1), u"Einrichtung");
  EXPECT_EQ(app.String(5), u"KPSSetup.MIF");
  app.ReleaseResourceLibrary();
  EXPECT_EQ(app.String(1), u"Kel Print System Setup Utility");
  // No set for French: the built-in texts serve, and that is no error.
  app.options = 0x7000;
  app.LoadResourceLibrary();
  EXPECT_FALSE(app.resourceLibraryLoaded());
  EXPECT_EQ(app.String(1), u"Kel Print System Setup Utility");
}

TEST(SetupStart, ASupportLibraryWithoutEveryEntryIsRefused) {
  WizardFolders folders("binding");
  CSupportLib real;
  ASSERT_TRUE(real.Load(folders.setup()));
  PrinterSetupSupport table = real.fn();
  EXPECT_TRUE(CSupportLib().Bind(&table));
  table.removeUsbDriver = nullptr;
  EXPECT_FALSE(CSupportLib().Bind(&table));
  table = real.fn();
  table.size -= 8;
  EXPECT_FALSE(CSupportLib().Bind(&table));
}

TEST(SetupStart, AMissingSupportLibraryOrABadDescriptionStopsTheRun) {
  WizardFolders folders("start");
  BoxRecorder boxes;
  fs::remove(folders.setup() / "libdazivivw64.so");
  EXPECT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", folders.setup()), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], u"\"DAZIVIV. DLL\" is illegal.\nContact our dealer where you purchased the product.");
  EXPECT_EQ(boxes.captions[0], u"");  // a null parent gives an empty caption
  EXPECT_EQ(boxes.flags[0] & plat::MB_ICONMASK, plat::MB_ICONSTOP);

  fs::create_symlink(fs::path(TAVIK_BIN_DIR) / "libdazivivw64.so", folders.setup() / "libdazivivw64.so");
  folders.WriteDescription("[Information]\nVersion=2.0\n");
  EXPECT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", folders.setup()), 0);
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[1], u"The information file is illegal.\nContact our dealer where you purchased the product.");
}

// The mode dialog as its rule draws it: the background row by row, a picture button's bitmap at
// its top-left corner, and the colour of a caption's text over the background.
plat::COLORREF ModeBackground(int y, int split, int height) {
  if (y < split) return plat::RgbColor(0, 0, 128);
  return plat::RgbColor(0, 255 * (y - split) / (height - split), 160);
}
QRgb Rgb(plat::COLORREF c) { return qRgb(plat::RedOf(c), plat::GreenOf(c), plat::BlueOf(c)); }
QRect RectOf(const plat::Window* control) {
  const plat::Rect r = control->GetWindowRect();
  return {r.left, r.top, r.Width(), r.Height()};
}

struct ModeLook {
  QImage shown;
  int split = 0;
  // Pixels of the button's rectangle unlike the bitmap file at its top-left corner.
  int UnlikeBitmap(const plat::Window* button, const char* file) const {
    const QImage bitmap(QString(TAVIK_RESOURCE_DIR) + "/kpssetup64/Eng/bitmaps/" + file);
    EXPECT_FALSE(bitmap.isNull()) << file;
    const QRect r = RectOf(button);
    if (bitmap.isNull() || r.width() < bitmap.width() || r.height() < bitmap.height()) return -1;
    int unlike = 0;
    for (int y = 0; y < bitmap.height(); ++y)
      for (int x = 0; x < bitmap.width(); ++x)
        unlike += (shown.pixel(r.left() + x, r.top() + y) & 0xFFFFFF) != (bitmap.pixel(x, y) & 0xFFFFFF);
    return unlike;
  }
  // The caption's strongest ink: the pixel farthest from the background behind it.
  QRgb CaptionInk(const plat::Window* caption) const {
    const QRect r = RectOf(caption);
    QRgb strongest = 0;
    int best = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb p = shown.pixel(x, y), b = Rgb(ModeBackground(y, split, shown.height()));
        const int d = std::abs(qRed(p) - qRed(b)) + std::abs(qGreen(p) - qGreen(b)) + std::abs(qBlue(p) - qBlue(b));
        if (d > best) best = d, strongest = p;
      }
    return strongest & 0xFFFFFF;
  }
};

// Text is drawn smoothed: its strongest pixel lies within a few steps of its colour.
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

bool IsDefault(const plat::Window* button) {
  auto* b = dynamic_cast<QPushButton*>(button->widget());
  return b != nullptr && b->isDefault();
}

TEST(SetupStart, TheModeDialogChoosesWithoutInstallingAndHidesUninstall) {
  WizardFolders folders("mode");
  folders.WriteDescription(testing::K9Description());
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      EXPECT_EQ(d.templateId(), 107u);
      EXPECT_TRUE(d.GetDlgItem(2003)->IsWindowEnabled());
      d.ClickButton(2002);
    });
    EXPECT_EQ(RunSetupWizard(nullptr, 0, "", folders.setup()), kModeInstall);
  }
  EXPECT_TRUE(plat::EnumPrinters().empty());
  EXPECT_TRUE(plat::EnumPrintMonitors().empty());
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      EXPECT_FALSE(d.GetDlgItem(2003)->IsWindowEnabled());
      EXPECT_FALSE(d.GetDlgItem(2015)->IsWindowEnabled());
      EXPECT_EQ((ModeLook{plat::test::Picture(d.widget())}.UnlikeBitmap(d.GetDlgItem(2003), "uninstall_disabled.png")), 0);
      // The pictures' key colours are the background's: no magenta strips around the banner, no
      // grey box that looks like a button around the logo's word mark.
      EXPECT_EQ(testing::ShownPixels(d.GetDlgItem(2021), plat::RgbColor(255, 0, 255)), 0);
      EXPECT_GT(testing::ShownPixels(d.GetDlgItem(2021), plat::RgbColor(0, 0, 128)), 0) << "the banner is drawn";
      EXPECT_EQ(testing::ShownPixels(d.GetDlgItem(2012), plat::RgbColor(192, 192, 192)), 0);
      EXPECT_GT(testing::ShownPixels(d.GetDlgItem(2012), plat::RgbColor(0, 0, 128)), 50) << "the word mark";
      EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "kpssetup_mode.png"));
      d.ClickButton(2);
    });
    EXPECT_EQ(RunSetupWizard(nullptr, 1, "/DIS_UNINST", folders.setup()), 2);
  }
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      EXPECT_FALSE(d.GetDlgItem(2003)->IsWindowVisible());
      EXPECT_FALSE(d.GetDlgItem(2015)->IsWindowVisible());
      d.ClickButton(2);
    });
    EXPECT_EQ(RunSetupWizard(nullptr, 1, "/HIDE_UNINST", folders.setup()), 2);
  }
  // Mode -1 shows nothing and runs nothing.
  EXPECT_EQ(RunSetupWizard(nullptr, -1, "", folders.setup()), 0);
}

TEST(SetupStart, TheModeDialogHighlightsTheChoiceUnderThePointer) {
  WizardFolders folders("hover");
  folders.WriteDescription(testing::K9Description());
  const QRgb white = qRgb(255, 255, 255) & 0xFFFFFF, yellow = qRgb(255, 255, 0) & 0xFFFFFF;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    QWidget* dialog = d.widget();
    plat::test::ActivateWindowOf(dialog);
    const plat::Window *install = d.GetDlgItem(2002), *uninstall = d.GetDlgItem(2003), *close = d.GetDlgItem(2);
    const plat::Window *installCaption = d.GetDlgItem(2014), *uninstallCaption = d.GetDlgItem(2015);
    auto look = [&] { return ModeLook{plat::test::Picture(dialog), RectOf(d.GetDlgItem(2013)).top() - 7}; };
    ModeLook now = look();
    // The background: dark blue down to 7 pixels above the introduction, then green rising over
    // blue 160, at the dialog's left edge where no control lies.
    for (int y = 0; y < now.shown.height(); ++y)
      ASSERT_EQ(now.shown.pixel(2, y) & 0xFFFFFF, Rgb(ModeBackground(y, now.split, now.shown.height())) & 0xFFFFFF) << y;
    // Close takes its picture's size; the focus starts on Install, whose caption is yellow.
    EXPECT_EQ(RectOf(close).size(), QImage(QString(TAVIK_RESOURCE_DIR) + "/kpssetup64/Eng/bitmaps/close_up.png").size());
    EXPECT_EQ(now.UnlikeBitmap(install, "install_focus.png"), 0);
    EXPECT_EQ(now.UnlikeBitmap(uninstall, "uninstall_up.png"), 0);
    EXPECT_EQ(now.UnlikeBitmap(close, "close_up.png"), 0);
    EXPECT_TRUE(Near(now.CaptionInk(installCaption), yellow));
    EXPECT_TRUE(Near(now.CaptionInk(uninstallCaption), white));

    // Over the Uninstall caption: its caption yellow, the focus and the default on Uninstall.
    plat::test::HoverAt(uninstallCaption->widget());
    now = look();
    EXPECT_TRUE(Near(now.CaptionInk(uninstallCaption), yellow));
    EXPECT_TRUE(Near(now.CaptionInk(installCaption), white));
    EXPECT_EQ(now.UnlikeBitmap(uninstall, "uninstall_focus.png"), 0);
    EXPECT_EQ(now.UnlikeBitmap(install, "install_up.png"), 0);
    EXPECT_TRUE(IsDefault(uninstall));

    // Over Close: both captions white, Close the default button.
    plat::test::HoverAt(close->widget());
    now = look();
    EXPECT_TRUE(Near(now.CaptionInk(uninstallCaption), white));
    EXPECT_TRUE(Near(now.CaptionInk(installCaption), white));
    EXPECT_TRUE(IsDefault(close));

    // Over Install: its caption again, and held down its pressed picture; let go, it chooses.
    plat::test::HoverAt(install->widget());
    now = look();
    EXPECT_TRUE(Near(now.CaptionInk(installCaption), yellow));
    EXPECT_EQ(now.UnlikeBitmap(install, "install_focus.png"), 0);
    EXPECT_TRUE(IsDefault(install));
    plat::test::HoldAt(install->widget());
    EXPECT_EQ(look().UnlikeBitmap(install, "install_pressed.png"), 0);
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "kpssetup_mode_pressed.png"));
    plat::test::ReleaseAt(install->widget());
  });
  EXPECT_EQ(RunSetupWizard(nullptr, 0, "", folders.setup()), kModeInstall);
}

// The wizard's own cursor over the choices, their captions, Close and the logo; a left press
// anywhere else, on the background or a plain text, drags the captionless dialog.
TEST(SetupStart, TheModeDialogShowsItsCursorOverTheChoicesAndIsDraggedFromElsewhere) {
  WizardFolders folders("drag");
  folders.WriteDescription(testing::K9Description());
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    QWindow* window = plat::test::ActivateWindowOf(d.widget());
    QWidget* top = d.widget()->window();
    for (unsigned id : {2u, 2002u, 2003u, 2012u, 2014u, 2015u}) {
      const QCursor cursor = d.GetDlgItem(id)->widget()->cursor();
      EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << id;
      EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << id;
      EXPECT_EQ(cursor.hotSpot(), QPoint(15, 1)) << id << ": the finger tip";
    }
    EXPECT_FALSE(d.GetDlgItem(2013)->widget()->testAttribute(Qt::WA_SetCursor)) << "the dialog's own cursor";
    struct Drag {
      QPoint from, by;
    };
    const QPoint intro = RectOf(d.GetDlgItem(2013)).center();
    for (const Drag& drag : {Drag{{2, 2}, {30, 20}}, Drag{intro, {-12, -7}}}) {
      const plat::Rect before = d.GetWindowRect();
      // The pointer travels on the screen: each event's point is where it is over the window now.
      const QPoint start = window->mapToGlobal(drag.from);
      plat::test::HoldAt(top, drag.from);
      plat::test::MoveTo(top, window->mapFromGlobal(start + drag.by / 2));
      plat::test::MoveTo(top, window->mapFromGlobal(start + drag.by));
      plat::test::ReleaseAt(top, window->mapFromGlobal(start + drag.by));
      const plat::Rect after = d.GetWindowRect();
      EXPECT_EQ(after.left - before.left, drag.by.x()) << drag.from.x();
      EXPECT_EQ(after.top - before.top, drag.by.y()) << drag.from.x();
      EXPECT_EQ(after.Width(), before.Width());
      EXPECT_TRUE(d.IsRunning());
    }
    // Once let go, moving the pointer moves nothing.
    const plat::Rect still = d.GetWindowRect();
    plat::test::MoveTo(top, QPoint(40, 40));
    EXPECT_EQ(d.GetWindowRect().left, still.left);
    d.ClickButton(2);
  });
  EXPECT_EQ(RunSetupWizard(nullptr, 0, "", folders.setup()), 2);
}

TEST(SetupStart, WithoutTheRightToChangePrintersNothingStarts) {
  WizardFolders folders("rights");
  folders.WriteDescription(testing::K9Description());
  fs::permissions(folders.root() / "settings", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  plat::ResetSettingsCache();
  BoxRecorder boxes;
  // Skipping the mode dialog runs the install even for mode -1.
  EXPECT_EQ(RunSetupWizard(nullptr, -1, "/SKIP_START", folders.setup()), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].rfind(u"There is no authority to manage the printer.\nCancels installation.", 0), 0u);
  EXPECT_EQ(boxes.captions[0], u"Kel Print System Install");
}

TEST(SetupEngine, DiagnosticCodes) {
  const std::tuple<int, int, int, int, int, int, int> cases[] = {
      {24, 0, 0, 2, kStepPort, -1, 240020298},
      {24, 0, 0, 9, kStepDriverAndPrinter, -2, 240090399},
      {6, 2, 0, 1, kStepUsbDriver, 9, 62010009},
      {24, 0, 0, 0, kStepMonitorInUse, 12, 240001412},
  };
  for (const auto& [os, sp1, sp2, connection, step, lib, code] : cases)
    EXPECT_EQ(DiagnosticCode(os, sp1, sp2, connection, step, lib), code) << os << " " << step;
}

TEST(SetupEngine, FileVersionsByContentAndAge) {
  WizardFolders folders("versions");
  const fs::path a = folders.root() / "a", b = folders.root() / "b";
  std::ofstream(b) << "new";
  EXPECT_EQ(CompareFileVersions(a, b), -1);  // not installed
  EXPECT_EQ(CompareFileVersions(b, a), 1);   // no source
  std::ofstream(a) << "new";
  EXPECT_EQ(CompareFileVersions(a, b), 0);
  std::ofstream(a) << "old";
  fs::last_write_time(a, fs::last_write_time(b) - std::chrono::hours(1));
  EXPECT_EQ(CompareFileVersions(a, b), -1);
  EXPECT_EQ(CompareFileVersions(b, a), 1);
}

}  // namespace
}  // namespace kpssetup

namespace kpssetup {
namespace {

// The host program on a virtual display shows the mode choice; xwininfo finds its window.
TEST(SetupProgram, ShowsTheModeChoiceOnAVirtualDisplay) {
  WizardFolders folders("program");
  const fs::path number = folders.root() / "display";
  const pid_t xvfb = ::fork();
  if (xvfb == 0) {
    const int fd = ::open(number.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 3);
    ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24", nullptr);
    ::_exit(127);
  }
  auto text = [&] {
    std::ifstream in(number);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (int waited = 0; waited < 20000 && text().find('\n') == std::string::npos; waited += 20)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string display = ":" + text().substr(0, text().find('\n'));
  const pid_t program = ::fork();
  if (program == 0) {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::execl(KPSSETUP_PATH, KPSSETUP_PATH, "--choose-only", nullptr);
    ::_exit(127);
  }
  bool shown = false;
  for (int waited = 0; waited < 30000 && !shown; waited += 50) {
    std::string out;
    FILE* p = ::popen(("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null").c_str(), "r");
    char line[1024];
    while (p && std::fgets(line, sizeof line, p)) out += line;
    if (p) ::pclose(p);
    shown = out.find("\"Kel Print System Setup Utility\"") != std::string::npos;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(program, SIGTERM);
  ::waitpid(program, nullptr, 0);
  ::kill(xvfb, SIGTERM);
  ::waitpid(xvfb, nullptr, 0);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace kpssetup
