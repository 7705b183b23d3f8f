// The status window end to end: the listener opens a window for the printer of the printer store;
// the exports reach it through the service's status server and its named events; it shows the
// fake PJL printer's state with the status and remedy texts, logs the alert, reports its state
// back, and keeps its settings file. Its picture is checked by an outside decoder.

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/spool/printer_store.h"
#include "platform/system/library.h"
#include "platform/system/process.h"
#include "platform/system/profile_file.h"
#include "platform/system/shared_memory.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/user_service.h"
#include "platform/ui/application.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/tests/window_press.h"
#include "statusmonitor/info_dialogs.h"
#include "statusmonitor/settings_dialog.h"
#include "statusmonitor/smon_settings.h"
#include "statusmonitor/smon_build.h"
#include "statusmonitor/status_listener.h"
#include "statusmonitor/tests/fake_pjl_printer.h"
#include "statusmonitor/tests/scripted_status_server.h"
#include "tools/tavikprinters/printer_setup.h"

namespace smon {
namespace {

using namespace std::chrono_literals;
using NameFn = std::int32_t(const char*);
using StateFn = std::int32_t(const char*, std::uint16_t*);

class StatusWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
    plat::SetProgramResources(plat::Resources::Load(u"qlsmon/Eng"));
    ASSERT_FALSE(tavikprinters::InstallModels({tavikprinters::FindBuild("K9")}));
    tavikprinters::PortSpec port;
    port.kind = tavikprinters::PortSpec::Tcp;
    port.host = u"127.0.0.1";
    port.port = printer_.port();
    ASSERT_FALSE(tavikprinters::AddPrinterWithPort(u"Label Printer", u"Kel QLP-K9", port));
    library_ = plat::Library::Load(plat::FromUtf8(QLK9SMON));
    ASSERT_TRUE(library_);
    // The windows these tests make stand for the session's UI manager: a Show starts no other.
    uiManager_.emplace(u"KelOuSvQLPK9DupMutex");
    ASSERT_TRUE(uiManager_->try_lock());
  }
  void TearDown() override {
    if (uiManager_) uiManager_->unlock();
    uiManager_.reset();
    // Ended before the test's folders go, or it would write into them afterwards.
    EXPECT_TRUE(plat::StopUserService(u"KelOuSvQLPK9", 60000)) << "the service did not end";
  }
  // Runs the message loop until `done` holds.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      app_.PumpMessages(5);
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  // Runs an export on another thread while this one pumps the windows' messages.
  template <class F, class... A>
  std::int32_t Call(const char* name, A... args) {
    auto* fn = library_->Function<F>(name);
    auto result = std::async(std::launch::async, [=] { return fn(args...); });
    PumpUntil([&] { return result.wait_for(0ms) == std::future_status::ready; }, 30s);
    return result.get();
  }

  plat::testing::TempFolder folder_;
  plat::testing::SavedVariable savedXdgRuntimeDir_{"XDG_RUNTIME_DIR"};
  plat::testing::SavedVariable savedXdgConfigHome_{"XDG_CONFIG_HOME"};
  testing::FakePjlPrinter printer_;
  std::unique_ptr<plat::Library> library_;
  std::optional<plat::NamedLock> uiManager_;
  plat::Application app_;
};

// Whether frame `frameId` of `dialog` shows the small logo as the window system draws it: the
// shipped picture at the frame's top-left corner, its magenta pixels and the rest of the frame in
// the button-face colour.
bool ShowsSmallLogo(plat::Dialog& dialog, unsigned frameId) {
  const QImage logo(QString(TAVIK_RESOURCE_DIR) + "/qlsmon/Eng/bitmaps/10212.bmp");
  plat::Window* frame = dialog.GetDlgItem(frameId);
  EXPECT_FALSE(logo.isNull());
  EXPECT_NE(frame, nullptr);
  if (logo.isNull() || frame == nullptr) return false;
  QApplication::processEvents();
  const QImage shown = frame->widget()->grab().toImage();
  const plat::COLORREF face = plat::GetSysColorFace();
  const QRgb faceRgb = qRgb(plat::RedOf(face), plat::GreenOf(face), plat::BlueOf(face));
  int wrong = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      QRgb want = faceRgb;
      if (x < logo.width() && y < logo.height() && (logo.pixel(x, y) & 0xFFFFFF) != 0xFF00FF) want = logo.pixel(x, y);
      wrong += (shown.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
    }
  EXPECT_EQ(wrong, 0) << "pixels of frame " << frameId << " unlike the logo";
  return wrong == 0 && shown.width() >= logo.width() && shown.height() >= logo.height();
}

TEST_F(StatusWindowTest, ShownByTheExportsWithThePrintersState) {
  printer_.Set(40021, true, "COVER OPEN");
  const StatusTexts texts(plat::ProgramResources(), SmonBuild());
  auto listener = std::make_unique<CSampleDLLDlg>(texts);
  ASSERT_TRUE(listener->Create());
  ASSERT_EQ(listener->windows().size(), 1u);
  CSMONDLG& window = *listener->windows()[0];
  EXPECT_EQ(window.GetWindowText(), u"Label Printer Status Monitor");
  EXPECT_EQ(window.windowState(), kWindowHidden);
  EXPECT_FALSE(window.IsWindowVisible());

  // Show: the export asks the server, the server sets the window's event, the window shows.
  ASSERT_TRUE(PumpUntil([&] { return Call<NameFn>("SmaWakeupSmon", "Label Printer") == 1; }));
  EXPECT_EQ(Call<NameFn>("SmaSmonShow", "Label Printer"), 1);
  ASSERT_TRUE(PumpUntil([&] { return window.view() == 7; }));
  EXPECT_EQ(window.windowState(), kWindowShown);
  EXPECT_TRUE(window.IsWindowVisible());
  EXPECT_EQ(window.GetDlgItemText(10535), u"[200] \nThe door cover is open.");
  EXPECT_EQ(window.GetDlgItemText(10525), u"Close the door cover of the printer.");
  EXPECT_EQ(window.GetDlgItemText(10506), u"Settings");
  EXPECT_EQ(window.GetDlgItemText(10508), u"Close");
  EXPECT_EQ(window.GetDlgItemText(10592), u"- -");
  // The error picture of the view, drawn in its frame; the fields and buttons draw themselves.
  EXPECT_EQ(window.statusPicture(), 10203u);
  EXPECT_EQ(window.GetDlgItem(10536)->GetPaintedPixel({24, 8}), 0x1E1EDCu);
  EXPECT_EQ(window.GetDlgItem(10592)->GetPaintedPixel({0, 0}), 0x808080u);
  EXPECT_EQ(window.GetDlgItem(10506)->GetPaintedPixel({0, 0}), 0xFFFFFFu);
  EXPECT_EQ(window.GetDlgItemText(10513), u"- -");
  std::uint16_t state = 0;
  EXPECT_EQ((Call<StateFn>("SmaGetSmonStatus", "Label Printer", &state)), 1);
  EXPECT_EQ(state, kWindowShown);
  const auto errorLog = ErrorLogFile(SettingsFolder(SmonBuild()), u"Label Printer");
  const std::string log = plat::testing::ReadFile(errorLog);
  EXPECT_EQ(log.substr(0, 21), "Date,Time,ErrorCode\r\n");
  EXPECT_EQ(log.substr(log.size() - 6), ",200\r\n");

  // Remedy, pressed where a user presses it, opens the model's help; this installation ships
  // none, and the window says so instead of handing the desktop a name no file has.
  {
    std::vector<std::u16string> said;
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      said.push_back(r.text);
      return plat::IDOK;
    });
    const auto opener = folder_.path() / "opener";
    plat::testing::WriteFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.args\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("TAVIK_OPEN_COMMAND", opener.c_str(), 1);
    QWidget* remedy = window.GetDlgItem(10570)->widget();
    ASSERT_TRUE(remedy->isVisible());
    plat::testing::ProcessesStartedMeanwhile starts;
    plat::test::PressAt(remedy);
    ::unsetenv("TAVIK_OPEN_COMMAND");
    const std::u16string help = plat::FromFileSystemPath(plat::ProgramFolder() / "qlk9smhelp.CHM");
    EXPECT_EQ(said, std::vector<std::u16string>{help + u"\nis not there, so it cannot be opened."});
    // Looked at once whatever the press started has ended: an opener started anyway has written.
    EXPECT_TRUE(starts.WaitForThreadsStartedMeanwhile());
    EXPECT_TRUE(starts.WaitUntilAllEnded());
    EXPECT_FALSE(std::filesystem::exists(opener.string() + ".args"));
  }

  std::filesystem::create_directories(TAVIK_SCREEN_DIR);
  const auto png = std::filesystem::path(TAVIK_SCREEN_DIR) / "smon_status_window_cover_open.png";
  ASSERT_TRUE(window.SaveImage(png));
  const plat::Rect r = window.GetClientRect();
  // Pillow reads the picture: the window's width, more than two colours, and no magenta (the
  // pictures' transparent colour) left anywhere.
  const std::string check = "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB'); "
                            "colours=[c for n, c in (im.getcolors(1<<16) or [])]; "
                            "sys.exit(0 if im.size[0] >= " + std::to_string(r.Width() - 2) +
                            " and len(colours) > 2 and (255, 0, 255) not in colours else 1)\" '" + png.string() + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);

  // Each state of the printer, through the window's own polling while it is shown.
  struct Case {
    int pjl;
    bool online;
    std::uint16_t view;
    std::u16string status;
  };
  for (const Case& c : {Case{41000, true, 7, u"[201] \nThere is no tape."},
                        Case{50601, true, 7, u"[601] \nFailed to detect the cutter origin."},
                        Case{10001, false, 7, u"[500] \nOperating the printer."},
                        Case{10001, true, 0, u"\n          Available To Print."}}) {
    printer_.Set(c.pjl, c.online, "state");
    EXPECT_TRUE(PumpUntil([&] { return window.GetDlgItemText(10535) == c.status; })) << c.pjl;
    EXPECT_EQ(window.view(), c.view);
  }

  // The log events, and Hide.
  EXPECT_EQ(Call<NameFn>("SmaSmonLogPrint", "Label Printer"), 1);
  EXPECT_TRUE(PumpUntil([&] {
    std::error_code ec;
    return std::filesystem::exists(PrintLogFile(SettingsFolder(SmonBuild()), u"Label Printer", plat::GetLocalTime()), ec);
  }));
  EXPECT_EQ(Call<NameFn>("SmaSmonHide", "Label Printer"), 1);
  EXPECT_EQ(window.windowState(), kWindowHidden);
  EXPECT_FALSE(window.IsWindowVisible());

  // The end of the session saves every window's settings.
  const auto ini = window.settingsFile();
  listener->WindowProc(kEndSessionMessage, 1, 0);
  EXPECT_TRUE(listener->windows().empty());
  for (const char16_t* key : {u"TcpipWrite", u"MinWrite", u"DataSendLatency", u"UserLogPath"})
    EXPECT_NE(plat::GetPrivateProfileString(u"Setting", key, u"missing", ini), u"missing") << plat::ToUtf8(key);
  EXPECT_NE(plat::GetPrivateProfileString(u"Potision", u"Right", u"missing", ini), u"missing");
}

// A job printing over the port: the hidden window learns from the printer's status server that a
// job is being sent, asks the printer while it is, and shows itself with the alert when the
// printer's cover opens mid-job, the job's name among its details.
TEST_F(StatusWindowTest, ACoverOpenedWhileAJobPrintsShowsTheHiddenWindow) {
  const StatusTexts texts(plat::ProgramResources(), SmonBuild());
  auto listener = std::make_unique<CSampleDLLDlg>(texts);
  ASSERT_TRUE(listener->Create());
  ASSERT_EQ(listener->windows().size(), 1u);
  CSMONDLG& window = *listener->windows()[0];
  ASSERT_TRUE(PumpUntil([&] { return Call<NameFn>("SmaWakeupSmon", "Label Printer") == 1; }));
  // Hidden and without a job, the window leaves the printer alone.
  const int asked = printer_.queries();
  PumpUntil([] { return false; }, 1500ms);
  EXPECT_EQ(printer_.queries(), asked);
  EXPECT_FALSE(window.IsWindowVisible());

  auto spool = plat::OpenSpoolPrinter(u"Label Printer", plat::PrinterAccess::Default);
  ASSERT_TRUE(spool);
  ASSERT_NE(spool->StartDocPrinter(u"Cover job"), 0u);
  const std::string first = "\x1B%-12345X@PJL JOB NAME=\"Cover job\"\r\n";
  std::uint32_t written = 0;
  ASSERT_TRUE(spool->WritePrinter({reinterpret_cast<const std::uint8_t*>(first.data()), first.size()}, written));
  // Printing, the window asks the printer; still ready, it stays hidden.
  EXPECT_TRUE(PumpUntil([&] { return printer_.queries() > asked; }));
  EXPECT_FALSE(window.IsWindowVisible());

  printer_.Set(40021, true, "COVER OPEN");
  ASSERT_TRUE(PumpUntil([&] { return window.IsWindowVisible(); }));
  EXPECT_EQ(window.windowState(), kWindowShown);
  EXPECT_EQ(window.view(), 2) << "the alert of a job";
  EXPECT_EQ(window.GetDlgItemText(10535), u"[200] \nThe door cover is open.");
  EXPECT_TRUE(PumpUntil([&] { return window.GetDlgItemText(10517) == u"Cover job"; }));

  const std::string rest = "\x1B%-12345X";
  ASSERT_TRUE(spool->WritePrinter({reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()}, written));
  ASSERT_TRUE(spool->EndDocPrinter());
  EXPECT_TRUE(qlport::testing::WaitUntil([&] { return printer_.jobData() == first + rest; }, 10s));
  // The job ended: with the cover closed the window shows the printer ready, without job details.
  printer_.Set(10001, true, "READY");
  EXPECT_TRUE(PumpUntil([&] { return window.view() == 0; }));
}

// The road of the driver's Show on a session whose service was started on demand: no window
// process runs, so the service starts the UI manager, whose window shows itself for the pending
// Show; it stays the session's only one and ends when the service stops.
TEST_F(StatusWindowTest, ShowStartsTheUiManagerThatHostsTheWindowsUntilTheServiceStops) {
  uiManager_->unlock();
  uiManager_.reset();
  ASSERT_TRUE(PumpUntil([&] { return Call<NameFn>("SmaWakeupSmon", "Label Printer") == 1; }));
  auto uiManagerRuns = [] {
    plat::NamedLock sessionMutex(u"KelOuSvQLPK9DupMutex");
    if (sessionMutex.try_lock()) return sessionMutex.unlock(), false;
    return true;
  };
  EXPECT_FALSE(uiManagerRuns());
  EXPECT_EQ(Call<NameFn>("SmaSmonShow", "Label Printer"), 1);
  std::uint16_t state = 0;
  EXPECT_TRUE(PumpUntil([&] {
    return Call<StateFn>("SmaGetSmonStatus", "Label Printer", &state) == 1 && state == kWindowShown;
  }, 20s)) << state;
  EXPECT_TRUE(uiManagerRuns());
  // One UI manager per session.
  const std::filesystem::path program = std::filesystem::path(QLK9SMON).parent_path() / "qlk9optsvc";
  plat::ProcessOptions options;
  options.wait = true;
  EXPECT_EQ(plat::StartProcess(program, {u"-uimanage"}, options).exitCode, 1);
  // Hidden and shown again in the running window process.
  EXPECT_EQ(Call<NameFn>("SmaSmonHide", "Label Printer"), 1);
  EXPECT_EQ(Call<NameFn>("SmaSmonShow", "Label Printer"), 1);
  EXPECT_EQ(Call<StateFn>("SmaGetSmonStatus", "Label Printer", &state), 1);
  EXPECT_EQ(state, kWindowShown);
  // Stopping the service ends the UI manager's status monitor.
  ASSERT_TRUE(plat::StopUserService(u"KelOuSvQLPK9", 60000));
  EXPECT_TRUE(PumpUntil([&] { return !uiManagerRuns(); }, 20s));
}

TEST_F(StatusWindowTest, TrayMenuAndDoubleClickShowTheWindow) {
  printer_.Set(10001, true, "READY");
  const StatusTexts texts(plat::ProgramResources(), SmonBuild());
  auto listener = std::make_unique<CSampleDLLDlg>(texts);
  ASSERT_TRUE(listener->Create());
  ASSERT_EQ(listener->windows().size(), 1u);
  CSMONDLG& window = *listener->windows()[0];
  // Without a notification area the window goes on without its icon.
  if (!plat::IsTrayAvailable()) {
    EXPECT_FALSE(window.hasTrayIcon());
  }
  ASSERT_TRUE(PumpUntil([&] { return Call<NameFn>("SmaWakeupSmon", "Label Printer") == 1; }));

  // The menu's first item is the printer; it is offered only while the window is hidden.
  std::vector<std::pair<std::u16string, unsigned>> offered;
  plat::ScopedPopupMenuHook choose([&](const plat::Menu& menu) {
    offered.emplace_back(menu.GetMenuString(0), menu.items()[0].flags & plat::MF_GRAYED);
    EXPECT_EQ(menu.GetMenuItemID(0), int(kShowMonitorCommand));
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    return kShowMonitorCommand;
  });
  window.OnTrayNotify(plat::WM_LBUTTONUP);
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(window.windowState(), kWindowHidden);
  window.OnTrayNotify(plat::WM_RBUTTONUP);
  EXPECT_EQ(window.windowState(), kWindowShown);
  EXPECT_TRUE(window.IsWindowVisible());
  EXPECT_EQ(window.GetDlgItemText(10535), u"\n          Available To Print.");
  window.OnTrayNotify(plat::WM_RBUTTONUP);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], std::make_pair(std::u16string(u"Label Printer"), 0u));
  EXPECT_EQ(offered[1], std::make_pair(std::u16string(u"Label Printer"), unsigned(plat::MF_GRAYED)));
  EXPECT_EQ(window.windowState(), kWindowShown);

  // Esc hides it; a double click on the icon shows it with the printer's state read afresh.
  window.OnCancel();
  EXPECT_FALSE(window.IsWindowVisible());
  printer_.Set(41000, true, "PAPER OUT");
  window.OnTrayNotify(plat::WM_LBUTTONDBLCLK);
  EXPECT_EQ(window.windowState(), kWindowShown);
  EXPECT_TRUE(window.IsWindowVisible());
  EXPECT_EQ(window.GetDlgItemText(10535), u"[201] \nThere is no tape.");
}

TEST_F(StatusWindowTest, ListenerWaitsForPrintersThatAppearLate) {
  const StatusTexts texts(plat::ProgramResources(), SmonBuild());
  ASSERT_FALSE(tavikprinters::RemovePrinter(u"Label Printer"));
  auto listener = std::make_unique<CSampleDLLDlg>(texts);
  ASSERT_TRUE(listener->Create());
  EXPECT_TRUE(listener->windows().empty());
  EXPECT_TRUE(listener->waitingForPrinters());
  PumpUntil([] { return false; }, 1500ms);
  EXPECT_TRUE(listener->windows().empty());
  tavikprinters::PortSpec port;
  port.kind = tavikprinters::PortSpec::Tcp;
  port.host = u"127.0.0.1";
  port.port = printer_.port();
  ASSERT_FALSE(tavikprinters::AddPrinterWithPort(u"Label Printer", u"Kel QLP-K9", port));
  ASSERT_TRUE(PumpUntil([&] { return listener->windows().size() == 1u; }, 5s));
  EXPECT_EQ(listener->windows()[0]->printerName(), u"Label Printer");
  EXPECT_FALSE(listener->waitingForPrinters());
}

TEST_F(StatusWindowTest, SettingsDialogChecksAndTakesTheValues) {
  const StatusTexts texts(plat::ProgramResources(), SmonBuild());
  auto listener = std::make_unique<CSampleDLLDlg>(texts);
  ASSERT_TRUE(listener->Create());
  ASSERT_EQ(listener->windows().size(), 1u);
  CSMONDLG& window = *listener->windows()[0];
  ASSERT_TRUE(PumpUntil([&] { return Call<NameFn>("SmaWakeupSmon", "Label Printer") == 1; }));
  window.SendStatusCommand(SMON_STATUS);
  const auto logs = folder_.path() / "logs";
  std::vector<std::u16string> boxes;
  plat::ScopedMessageBoxHook answer([&](const plat::MessageBoxRequest& request) {
    boxes.push_back(request.text);
    return plat::IDOK;
  });
  int round = 0;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    EXPECT_EQ(d.templateId(), 10003u);
    EXPECT_EQ(d.GetWindowText(), u"Label Printer Status Monitor Settings");
    if (round++ == 0) {
      // An empty USB read time-out keeps the dialog open; the folder reached the window already.
      EXPECT_EQ(d.GetDlgItemText(10618), u"0.0");
      EXPECT_TRUE(ShowsSmallLogo(d, 10558));
      // The note that printing waits is red and drawn 20 pixels high: Pillow finds red ink on
      // more rows than the dialog's own font fills.
      std::filesystem::create_directories(TAVIK_SCREEN_DIR);
      const auto note = std::filesystem::path(TAVIK_SCREEN_DIR) / "smon_settings_note.png";
      ASSERT_TRUE(d.GetDlgItem(10519)->SaveImage(note));
      EXPECT_TRUE(d.SaveImage(std::filesystem::path(TAVIK_SCREEN_DIR) / "smon_settings_dialog.png"));
      const std::string rows = "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB'); "
                               "w, h = im.size; px = im.load(); "
                               "red = [y for y in range(h) if any(px[x, y][0] > 180 and px[x, y][1] < 90 and px[x, y][2] < 90 for x in range(w))]; "
                               "print(len(red), (red[-1] - red[0] + 1) if red else 0)\" '" + note.string() + "'";
      std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(rows.c_str(), "r"), ::pclose);
      int redRows = 0, span = 0;
      ASSERT_EQ(std::fscanf(pipe.get(), "%d %d", &redRows, &span), 2);
      EXPECT_GE(span, 14) << "a 20-pixel font: capitals and the descender of \"p\"";
      EXPECT_GT(redRows, 0);
      d.SetDlgItemText(10503, plat::FromUtf8(logs.string()));
      d.SetDlgItemText(10569, u"");
      d.SetDlgItemText(10573, u"1500");
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_EQ(d.GetDlgItemText(10573), u"2000");
      EXPECT_EQ(window.settings().userLogFolder, logs / "");
      d.SetDlgItemText(10569, u"1200");
      // A feed length of 4 inches is refused; 3.9 is sent.
      d.SetDlgItemText(10618, u"4");
      d.ClickButton(10510);
      d.SetDlgItemText(10618, u"3.9");
      d.ClickButton(10510);
      d.ClickButton(plat::IDOK);
      EXPECT_FALSE(d.IsRunning());
    }
  });
  window.ClickButton(10506);
  EXPECT_EQ(round, 1);
  EXPECT_EQ(window.settings().block.usbRead, 1200u);
  EXPECT_EQ(window.settings().block.tcpipWrite, 2000u);
  EXPECT_EQ(window.windowState(), kWindowShown);
  // The changed folder's note at each OK, and the range message between.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], texts.String(36));
  EXPECT_EQ(boxes[1], texts.String(32));
  EXPECT_EQ(boxes[2], texts.String(36));
  EXPECT_TRUE(std::filesystem::is_directory(logs));
  // The logs name the user's jobs: the folder made for them is the user's alone.
  EXPECT_EQ(std::filesystem::status(logs).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);

  // "Detailed Info" reads the status afresh and shows it; the state says so meanwhile.
  std::uint16_t stateDuring = 0;
  plat::ScopedModalDialogHook info([&](plat::Dialog& d) {
    EXPECT_EQ(d.templateId(), 10002u);
    EXPECT_EQ(d.GetDlgItemText(10594), u"127.  0.  0.  1");
    EXPECT_EQ(d.GetDlgItemText(10543), u"Ver  255.255");
    EXPECT_TRUE(ShowsSmallLogo(d, 10558));
    stateDuring = window.windowState();
    d.ClickButton(10521);
  });
  window.ClickButton(10572);
  EXPECT_EQ(stateDuring, kWindowInfo);
  EXPECT_EQ(window.windowState(), kWindowShown);
}

// The sheet printers' settings: the service chord shows their non-special ribbon group (and the
// latency only on the W4), an empty time-out counts as 0 and is raised to its minimum on the
// screen, and the A7, which has no latency, takes OK whatever its hidden latency edit holds.
TEST_F(StatusWindowTest, SheetPrintersSettingsDialogs) {
  for (SmonModel model : {SmonModel::W4, SmonModel::A7}) {
    const StatusTexts texts(plat::ProgramResources(), LayoutOf(model));
    CSMONDLG window(u"Nobody's Printer", texts, nullptr);
    ASSERT_TRUE(window.Create());
    window.ShowWindow(plat::SW_SHOW);
    plat::test::HoldKeys(window.widget(), {Qt::Key_S}, true);
    CSettingDlg d(window, true);
    ASSERT_TRUE(d.Create(&window));
    plat::test::LetGoKeys(window.widget(), {Qt::Key_S}, true);
    d.ShowWindow(plat::SW_SHOW);
    EXPECT_EQ(d.GetDlgItemText(10586), u"Set Non-special Ribbon Screen Display");
    EXPECT_EQ(d.GetDlgItemText(10561), u"Displays the non-special ribbon screen.");
    EXPECT_EQ(d.GetDlgItemText(10564), u"Does not display the non-special ribbon screen.");
    EXPECT_FALSE(d.GetDlgItem(10564)->widget()->isHidden()) << int(model);
    EXPECT_EQ(d.GetDlgItem(10511)->widget()->isHidden(), model == SmonModel::A7) << int(model);
    d.SetDlgItemText(10569, u"");
    d.SetDlgItemText(10511, u"");
    plat::test::PressAt(plat::test::ControlIn(d.widget(), plat::IDOK));
    EXPECT_EQ(d.GetDlgItemText(10569), u"1000") << int(model);
    if (model == SmonModel::W4) {
      EXPECT_EQ(d.GetDlgItemText(10511), u"50");
    }
    d.SetDlgItemText(10569, u"1300");
    if (model == SmonModel::W4) d.SetDlgItemText(10511, u"120");
    plat::test::PressAt(plat::test::ControlIn(d.widget(), plat::IDOK));
    EXPECT_EQ(window.settings().block.usbRead, 1300u) << int(model);
  }
}

TEST_F(StatusWindowTest, InformationDialogTexts) {
  const StatusTexts texts(plat::ProgramResources(), LayoutOf(SmonModel::K9));
  std::vector<std::uint8_t> record(148);
  plat::PutU16(record, 18, 0x0105);
  const std::uint8_t address[12] = {192, 168, 0, 5, 255, 255, 255, 0, 192, 168, 0, 1};
  std::copy(std::begin(address), std::end(address), record.begin() + 24);
  plat::PutU16(record, 114, 7000);
  record[92] = 'B';
  plat::PutU16(record, 93, 7);
  record[95] = 'A';
  plat::PutU32(record, 104, RibbonCode("Blk"));
  plat::PutU16(record, 86, 2026);
  record[85] = 4;
  record[84] = 9;
  plat::PutU16(record, 108, 's');
  auto t = BuildInfoTexts(texts, record);
  EXPECT_EQ(t[10539], u"Ver  1.30.00");
  EXPECT_EQ(t[10543], u"Ver  1.05");
  EXPECT_EQ(t[10552], u"70m");
  EXPECT_EQ(t[10553], u"RK-A7B BLACK");
  EXPECT_EQ(t[10512], u"2026 / 4 / 9 ");
  EXPECT_EQ(t[10594], u"192.168.  0.  5");
  EXPECT_EQ(t[10591], u"Kel QLP-K9 Status Monitor");
  // A European ribbon hides product and item; tag state 3 hides the ribbon but not in details.
  plat::PutU16(record, 108, 'l');
  t = BuildInfoTexts(texts, record);
  EXPECT_EQ(t[10553], u"- -");
  EXPECT_EQ(t[10552], u"70m");
  plat::PutI16(record, 120, 3);
  EXPECT_EQ(BuildInfoTexts(texts, record)[10552], u"- -");
  auto details = BuildRibbonInfoTexts(texts, record);
  EXPECT_EQ(details[10559], u"- - TP_Warn");
  EXPECT_EQ(details[10552], u"70m");
  EXPECT_EQ(details[10622], u"Base Resource");
  // No answer from the printer: every value but the monitor's version and the notice.
  plat::PutU16(record, 60, 903);
  t = BuildInfoTexts(texts, record);
  for (unsigned id : {10543u, 10552u, 10553u, 10554u, 10512u, 10593u, 10594u, 10595u, 10596u}) EXPECT_EQ(t[id], u"- -") << id;
  EXPECT_EQ(t[10539], u"Ver  1.30.00");

  CInfoDlg dialog(texts, u"Label Printer", record, nullptr);
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(dialog.GetWindowText(), u"Label Printer Detailed Info");
  EXPECT_EQ(dialog.GetDlgItemText(10543), u"- -");
  EXPECT_FALSE(dialog.GetDlgItem(10541)->IsWindowVisible());
  std::filesystem::create_directories(TAVIK_SCREEN_DIR);
  EXPECT_TRUE(dialog.SaveImage(std::filesystem::path(TAVIK_SCREEN_DIR) / "smon_info_dialog.png"));
  dialog.EndDialog(0);
  CRbnInfoDlg ribbonDialog(texts, u"Label Printer", record, nullptr);
  ASSERT_TRUE(ribbonDialog.Create());
  EXPECT_TRUE(ShowsSmallLogo(ribbonDialog, 10565));
  ribbonDialog.EndDialog(0);
}

// A window without a stored place of its size stands at the lower right, one caption height above
// the work area's bottom; a stored one of its size is kept. Enter presses the focused one of the
// four main buttons and nothing else.
// The A9 and K9 builds take their texts from the model's language set when one is installed, and
// what it lacks from the English set; the W4 and A7 builds have none to take.
TEST_F(StatusWindowTest, ListenerResourcesPreferTheModelsLanguageSet) {
  plat::testing::SavedVariable savedRoot("TAVIK_RESOURCE_DIR");
  const std::filesystem::path root = folder_ / "languages";
  for (const char* set : {"qlk9smres", "qla9smres"}) {
    std::filesystem::create_directories(root / set);
    plat::testing::WriteFile(root / set / "strings.res", std::string("STRING 9999 \"") + set + "\"\n");
  }
  ::setenv("TAVIK_RESOURCE_DIR", root.c_str(), 1);
  const struct {
    SmonModel model;
    const char16_t* base;
  } cases[] = {{SmonModel::K9, u"qlk9smres"}, {SmonModel::A9, u"qla9smres"}, {SmonModel::W4, u"Base Resource"},
               {SmonModel::A7, u"Base Resource"}};
  for (const auto& c : cases) {
    const plat::Resources resources = ListenerResources(LayoutOf(c.model));
    const StatusTexts texts(resources, LayoutOf(c.model));
    std::vector<std::uint8_t> record(LayoutOf(c.model).statusSize);
    EXPECT_EQ(BuildRibbonInfoTexts(texts, record)[10622], c.base) << int(c.model);
    EXPECT_EQ(resources.String(2200), plat::ProgramResources().String(2200)) << int(c.model);
    EXPECT_FALSE(resources.String(2200).empty());
  }
}

TEST_F(StatusWindowTest, PlacedAtTheLowerRightAndEnterPressesTheFocusedButton) {
  const StatusTexts texts(plat::ProgramResources(), SmonBuild());
  auto expectLowerRight = [](CSMONDLG& window) {
    const plat::Rect area = window.GetWorkArea(), rect = window.GetWindowRect();
    ASSERT_GT(area.Width(), rect.Width());
    EXPECT_EQ(rect.right, area.right);
    EXPECT_EQ(rect.bottom, area.bottom - plat::Window::GetCaptionHeight());
    EXPECT_GT(plat::Window::GetCaptionHeight(), 0);
  };
  {
    CSMONDLG fresh(u"Label Printer", texts, nullptr);
    ASSERT_TRUE(fresh.Create(nullptr));
    expectLowerRight(fresh);
    const plat::Rect rect = fresh.GetWindowRect();
    // Another size stored: placed afresh as well; the window's own size stored: kept.
    ASSERT_TRUE(WriteWindowPosition({10, 20, 10 + rect.Width() + 4, 20 + rect.Height()}, fresh.settingsFile()));
    fresh.DestroyWindow();
  }
  {
    CSMONDLG resized(u"Label Printer", texts, nullptr);
    ASSERT_TRUE(resized.Create(nullptr));
    expectLowerRight(resized);
    const plat::Rect rect = resized.GetWindowRect();
    ASSERT_TRUE(WriteWindowPosition({10, 20, 10 + rect.Width(), 20 + rect.Height()}, resized.settingsFile()));
    resized.DestroyWindow();
  }
  CSMONDLG window(u"Label Printer", texts, nullptr);
  ASSERT_TRUE(window.Create(nullptr));
  EXPECT_EQ(window.GetWindowRect().left, 10);
  EXPECT_EQ(window.GetWindowRect().top, 20);

  ASSERT_TRUE(PumpUntil([&] { return Call<NameFn>("SmaWakeupSmon", "Label Printer") == 1; }));
  window.ShowOnTop();
  ASSERT_EQ(window.view(), 0);
  QWidget* top = window.widget()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
  auto pressEnterOn = [&](unsigned id) {
    // The window active again after a dialog over it, the focus where Tab would have brought it.
    top->activateWindow();
    QApplication::setActiveWindow(top);
    window.GetDlgItem(id)->SetFocus();
    ASSERT_EQ(plat::Window::GetFocus(), window.GetDlgItem(id));
    QTest::keyClick(top->windowHandle(), Qt::Key_Return);
  };
  int infoDialogs = 0;
  plat::ScopedModalDialogHook info([&](plat::Dialog& d) {
    EXPECT_EQ(d.templateId(), 10002u);
    ++infoDialogs;
    d.EndDialog(0);
  });
  pressEnterOn(10572);  // Detailed Info
  EXPECT_EQ(infoDialogs, 1);
  EXPECT_EQ(window.windowState(), kWindowShown);
  pressEnterOn(10509);  // not one of the four: nothing
  EXPECT_EQ(infoDialogs, 1);
  EXPECT_EQ(window.windowState(), kWindowShown);
  EXPECT_TRUE(window.IsWindowVisible());
  pressEnterOn(10508);  // "Close" in the ready view
  EXPECT_EQ(window.windowState(), kWindowHidden);
  EXPECT_FALSE(window.IsWindowVisible());
  window.DestroyWindow();
}

// "Detailed Info" reads the ribbon-tag block afresh in every build: the 64 bytes at that build's
// offsets are cleared before the status is asked for again (here nobody answers, so they stay
// cleared), and the bytes around them are left alone.
TEST_F(StatusWindowTest, DetailedInfoClearsTheRibbonBlockOfEveryBuild) {
  for (auto [model, first] : {std::pair{SmonModel::K9, 76}, std::pair{SmonModel::W4, 72}, std::pair{SmonModel::A7, 64}}) {
    SCOPED_TRACE(int(model));
    const StatusTexts texts(plat::ProgramResources(), LayoutOf(model));
    CSMONDLG window(u"Nobody Printer", texts, nullptr);
    ASSERT_TRUE(window.Create(nullptr));
    window.ShowOnTop();
    QWidget* top = window.widget()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    std::vector<std::uint8_t> seen;
    plat::ScopedModalDialogHook info([&](plat::Dialog& d) {
      seen = window.statusRecord();
      d.EndDialog(0);
    });
    plat::test::PressAt(window.GetDlgItem(10572)->widget());
    ASSERT_EQ(seen.size(), LayoutOf(model).statusSize);
    for (int i = first; i < first + 64; ++i) EXPECT_EQ(seen[std::size_t(i)], 0xFF) << i;
    EXPECT_EQ(seen[std::size_t(first - 1)], 0);
    if (std::size_t(first + 64) < seen.size()) {
      EXPECT_EQ(seen[std::size_t(first + 64)], 0);
    }
    window.DestroyWindow();
  }
}

// The W4 ribbon details show the record's four length counters in the rows the other builds give
// to tear-off, tape and counts; the A7 information dialog has its three rows only.
TEST_F(StatusWindowTest, TheW4AndA7DialogsShowTheirOwnRows) {
  const StatusTexts w4(plat::ProgramResources(), LayoutOf(SmonModel::W4));
  std::vector<std::uint8_t> record(176);
  plat::PutI16(record, 116, 0);
  plat::PutU16(record, 18, 0x0203);
  const std::uint32_t counters[] = {120000, 3500, 0, 4000000000u};
  for (int i = 0; i < 4; ++i) plat::PutU32(record, std::size_t(144 + 4 * i), counters[i]);
  plat::PutU16(record, 136, 0x0102);  // the remaining tape is not among the details
  const auto details = BuildRibbonInfoTexts(w4, record);
  EXPECT_EQ(details.at(10611), u"120000mm");
  EXPECT_EQ(details.at(10612), u"3500mm");
  EXPECT_EQ(details.at(10613), u"0mm");
  EXPECT_EQ(details.at(10614), u"4000000000mm");
  EXPECT_EQ(BuildInfoTexts(w4, record).at(10591), u"Kel QLP-W4 Status Monitor");
  CRbnInfoDlg w4Details(w4, u"Label Printer", record, nullptr);
  ASSERT_TRUE(w4Details.Create());
  EXPECT_EQ(w4Details.templateId(), kW4RibbonInfoTemplate);
  EXPECT_EQ(w4Details.GetDlgItemText(10611), u"120000mm");
  w4Details.EndDialog(0);
  plat::PutU16(record, 58, 901);
  EXPECT_EQ(BuildRibbonInfoTexts(w4, record).at(10611), u"- -");

  const StatusTexts k9(plat::ProgramResources(), LayoutOf(SmonModel::K9));
  const StatusTexts a7(plat::ProgramResources(), LayoutOf(SmonModel::A7));
  // The sheet printers' windows label their rows for sheets; the tape printers' keep theirs.
  const struct {
    const StatusTexts& texts;
    const char16_t *autoCut, *type, *remaining;
  } labels[] = {{k9, u"Operation after printing", u"Tape Type", u"Remaining Tape"},
                {w4, u"Auto Cut", u"Sheet Type", u"Remaining Sheet"},
                {a7, u"Auto Cut", u"Sheet Type", u"Remaining Sheet"}};
  for (const auto& l : labels) {
    CSMONDLG window(u"Nobody's Printer", l.texts, nullptr);
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.GetDlgItemText(10531), l.autoCut);
    EXPECT_EQ(window.GetDlgItemText(10532), l.type);
    EXPECT_EQ(window.GetDlgItemText(10612), l.remaining);
  }
  std::vector<std::uint8_t> a7Record(136);
  plat::PutU16(a7Record, 18, 0x0107);
  CInfoDlg info(a7, u"Label Printer", a7Record, nullptr);
  ASSERT_TRUE(info.Create());
  EXPECT_EQ(info.templateId(), kA7InfoTemplate);
  EXPECT_EQ(info.GetDlgItemText(1036), u"Ver  1.40.00");
  EXPECT_EQ(info.GetDlgItemText(1038), u"Ver  1.07");
  EXPECT_EQ(info.GetDlgItemText(1062), u"Kel QLP-A7 Status Monitor");
  for (unsigned id : {10552u, 10553u, 10593u, 10594u}) EXPECT_EQ(info.GetDlgItem(id), nullptr) << id;
  // No details in the A7 build, even where the button is pressed.
  bool opened = false;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    opened = true;
    d.EndDialog(0);
  });
  info.ClickButton(10541);
  EXPECT_FALSE(opened);
  info.EndDialog(0);
  plat::PutU16(a7Record, 48, 900);
  const auto silent = BuildInfoTexts(a7, a7Record);
  EXPECT_EQ(silent.at(1038), u"- -");
  EXPECT_EQ(silent.at(1036), u"Ver  1.40.00");
}

// The window's own failure codes: a server that asks for recovery of a printer set to work
// offline gives 900; one whose printer cannot be recovered, one that asks again after the
// recovery's empty job, and a printer nobody serves give 903; both with the alert word set. A
// recovery that helps takes the second answer.
TEST_F(StatusWindowTest, RecoveryAndSilenceGiveTheWindowsOwnCodes) {
  const StatusTexts texts(plat::ProgramResources(), SmonBuild());
  ASSERT_TRUE(testing::AddOfflineCopy(u"Label Printer", u"Offline Printer"));
  for (const char* name : {"Label Printer", "Offline Printer"})
    ASSERT_TRUE(PumpUntil([&] { return Call<NameFn>("SmaWakeupSmon", name) == 1; })) << name;
  auto recover = [](std::uint8_t) { return std::vector<std::uint8_t>{kSmonRecover}; };
  struct Case {
    const char16_t* printer;
    testing::ScriptedStatusServer::Script script;  // none: nobody serves the name
    std::uint16_t code;
    std::int16_t alert;
    int jobs;  // empty jobs that reached the printer
  };
  const Case cases[] = {
      {u"Offline Printer", recover, kStatusOfflineOrPaused, -1, 0},
      {u"Ghost Printer", recover, kStatusNoReply, -1, 0},
      {u"Label Printer", recover, kStatusNoReply, -1, 2},  // once for each of the window's two requests
      {u"Nobody Printer", nullptr, kStatusNoReply, -1, 0},
      {u"Label Printer", testing::AskToRecover(1), 123, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.printer));
    std::optional<testing::ScriptedStatusServer> server;
    if (c.script) {
      server.emplace(c.printer, c.script);
      ASSERT_TRUE(server->serving());
    }
    const int jobs = printer_.jobs();
    // Opening, the window reports its state and asks for the printer's status.
    CSMONDLG window(c.printer, texts, nullptr);
    ASSERT_TRUE(window.Create(nullptr));
    EXPECT_EQ(plat::GetU16(window.statusRecord(), 60), c.code);
    EXPECT_EQ(plat::GetI16(window.statusRecord(), 56), c.alert);
    EXPECT_TRUE(qlport::testing::WaitUntil([&] { return printer_.jobs() == jobs + c.jobs; }, 10s));
    EXPECT_EQ(printer_.jobs(), jobs + c.jobs);
    window.DestroyWindow();
  }
}

}  // namespace
}  // namespace smon
