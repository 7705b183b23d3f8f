/*
 * Gives wizard tests a private world and ways to look at the result. Constructing WizardFolders
 * builds a fresh folder tree, points the environment at it and resets process-wide state;
 * destroying it undoes the hooks and deletes the tree. A test then writes a description, often the
 * one from K9Description, runs the wizard against setup(), and reads message boxes from a
 * BoxRecorder. The pixel helpers render a control through Qt and compare colours, so they need no
 * reference screenshots.
 */
#include "setup/wizard/tests/wizard_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/system/settings_store.h"
#include "platform/system/user_service.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "platform/ui/ui_runtime.h"
#include "setup/wizard/install_engine.h"
#include "setup/wizard/progress_sheet.h"
#include "setup/wizard/setup_app.h"

namespace kpssetup::testing {

namespace fs = std::filesystem;

namespace {

// A missing control or widget gives a null image of size 0 by 0, so callers' loops simply do not
// run. The fixed RGB32 format makes pixel values comparable whatever the grab returned.
QImage Shown(const plat::Control* control) {
  return control != nullptr && control->widget() != nullptr ? control->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32)
                                                            : QImage();
}

}  // namespace

// A null control also counts 0, so an expectation of 0 does not prove that the control exists.
int ShownPixels(const plat::Control* control, plat::COLORREF color) {
  const QImage image = Shown(control);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      count += plat::RgbColor(qRed(p), qGreen(p), qBlue(p)) == color;
    }
  return count;
}

int PixelsUnlikePicture(const plat::Control* control, const std::string& file) {
  const QImage picture(QString::fromStdString(std::string(TAVIK_RESOURCE_DIR) + "/kpssetup64/Eng/" + file));
  const QImage shown = Shown(control);
  EXPECT_FALSE(picture.isNull()) << file;
  // This must precede the offsets: with a smaller control they would go negative and the reads
  // below would leave the image.
  if (picture.isNull() || shown.width() < picture.width() || shown.height() < picture.height()) return -1;
  const plat::COLORREF face = plat::GetSysColorFace();
  // Integer division puts an odd spare pixel at the right or bottom: a control 101 wide with a
  // picture 90 wide gives left = 5, leaving 6 on the right.
  const int left = (shown.width() - picture.width()) / 2, top = (shown.height() - picture.height()) / 2;
  int unlike = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y), s = shown.pixel(left + x, top + y);
      // The mask drops alpha, so magenta matches at any opacity.
      const plat::COLORREF want = (p & 0xFFFFFF) == 0xFF00FF ? face : plat::RgbColor(qRed(p), qGreen(p), qBlue(p));
      unlike += plat::RgbColor(qRed(s), qGreen(s), qBlue(s)) != want;
    }
  return unlike;
}

// A picture that fails to load has no pixels and yields 0, not an error.
int ColoursOf(const std::string& file) {
  const QImage picture(QString::fromStdString(std::string(TAVIK_RESOURCE_DIR) + "/kpssetup64/Eng/" + file));
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFF00FF) colours.insert(picture.pixel(x, y) & 0xFFFFFF);
  return int(colours.size());
}

WizardFolders::WizardFolders(const std::string& name) {
  // The process id keeps test processes running side by side apart; the name separates fixtures
  // within one process.
  root_ = fs::path(::testing::TempDir()) / ("kpssetup_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(root_);
  for (const char* f : {"settings", "spool", "setup", "system", "color"}) fs::create_directories(root_ / f);
  fs::create_directories(TAVIK_SCREEN_DIR);
  // This throws if the link already exists, which is why the tree is cleared first.
  fs::create_symlink(fs::path(TAVIK_BIN_DIR) / "libdazivivw64.so", setup() / "libdazivivw64.so");
  ::setenv("TAVIK_SETTINGS_DIR", (root_ / "settings").c_str(), 1);
  ::setenv("TAVIK_SPOOL_DIR", (root_ / "spool").c_str(), 1);
  ::setenv("TAVIK_COLOR_DIR", color().c_str(), 1);
  ::setenv("TAVIK_SYSTEM_DIR", system().c_str(), 1);
  ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
  // The option-UI service installs as a user service of this folder.
  fs::create_directories(root_ / "runtime");
  // The XDG rules demand that the runtime folder be accessible to its owner alone, so the mode is
  // replaced rather than extended.
  fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  plat::ResetSettingsCache();
  // Waits take no time in tests; the sheet still handles its messages.
  CIWzMain::SetSleeper([](int) {});
  // Parsed option flags only gain bits, so a fresh object keeps one test's switches out of the
  // next.
  CKPSSetupApp::Get() = CKPSSetupApp();
  plat::EnsureUiRuntime();
}

WizardFolders::~WizardFolders() {
  // Stopped first, while the XDG variables and the folders still stand.
  plat::StopUserService(kServiceName, 5000);
  CIWzMain::SetSleeper(nullptr);
  CPrgSheet::SetHook(nullptr);
  for (const char* v : {"TAVIK_SETTINGS_DIR", "TAVIK_SPOOL_DIR", "TAVIK_COLOR_DIR", "TAVIK_SYSTEM_DIR", "XDG_RUNTIME_DIR",
                        "XDG_CONFIG_HOME"})
    ::unsetenv(v);
  plat::ResetSettingsCache();
  std::error_code ec;
  // A test may have taken write permission from this folder, and its entries could not be deleted
  // without it. The error code keeps both calls from throwing out of the destructor.
  fs::permissions(root_ / "settings", fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

void WizardFolders::WriteDescription(const std::string& text) const { std::ofstream(setup() / "KPSSetup.MIF") << text; }

// Sections refer to each other by name: Name1 under [PrinterDriver] names K9, whose OS1 names
// K9_10, whose DependFiles names K9Files. Renaming a section means changing each reference to it.
std::string K9Description(const std::string& deviceKey) {
  // The program folder is the medium: its files are already in place, so nothing is copied
  // over them; the colour profiles go from its colour folder to the test's.
  const std::string bin = TAVIK_BIN_DIR;
  std::string medium;
  for (char c : bin) medium += c == '/' ? '\\' : c;
  return "[Information]\nVersion=1.50\nProducts=QLP series\n"
         "[OS]\nEntry=1\nOS1=Win10,Win1064\n"
         "[DiskInfo]\nEntry=1\n1=Medium," + medium + "\n"
         "[WDM]\nEntry=1\nName1=Kel USB printer,WdmK9\n"
         "[WdmK9]\nOS1=WdmK9_10,1:\n"
         "[WdmK9_10]\nWDMFile=libtavikusbmon.so\nWDMIDs=USB\\VID_1A2B&PID_00C3\n"
         "[PortMonitor]\nEntry=2\nFlag=0\nName1=Kel QLP-K9 TCP/IP Port,PmLan\nName2=USB Monitor,PmUsb,1\n"
         "[PmLan]\nOS1=PmLan_10,1:\n"
         "[PmLan_10]\nPortMonFile=libqlk9port.so\n"
         "[PmUsb]\nOS1=PmUsb_10,1:\n"
         "[PmUsb_10]\nPortMonFile=libtavikusbmon.so\n"
         "[PrinterDriver]\nEntry=1\nName1=Kel QLP-K9,K9,1,2\n"
         "[K9]\nOS1=K9_10,1:,USB/LAN\n"
         "[K9_10]\nDriverFile=libqlk9gdi.so\nUserInterfaceFile=libqlk9ui.so\nDataType=RAW\n"
         "DeviceKey=" + deviceKey + "\n"
         "DependFiles=K9Files,1:color\nPrinterOptionUI=K9Service\nICMDependFiles=K9Files,1:color\n"
         "[K9Files]\nqlk9icm.icm=\nqlk9icmg.icm=\n"
         "[K9Service]\nServiceName=KelOuSvQLPW4\nOptionUIFile=qlw4optsvc\n";
}

// The hook captures this, so the recorder must stay at its address while it lives. The lists are
// declared before hook_, hence built before it and destroyed after it. Each box adds one entry to
// every list, so one index describes one box.
BoxRecorder::BoxRecorder(int answer)
    : hook_([this, answer](const plat::MessageBoxRequest& r) {
        texts.push_back(r.text);
        captions.push_back(r.caption);
        flags.push_back(r.flags);
        return answer;
      }) {}

}  // namespace kpssetup::testing
