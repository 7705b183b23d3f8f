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

#include <gtest/gtest.h>

#include "platform/spool/printer_store.h"
#include "platform/system/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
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
