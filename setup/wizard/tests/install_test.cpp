// Installing and removing end to end against a fresh settings folder: the wizard pages driven by
// control id, the port monitor's own Add Port dialog (another library's window, found through
// the toolkit), the real support library over the printer store, the option-UI manager
// service, then `tavikprinters list` and a label printed by the design program to a
// listener on 127.0.0.1 or to a pseudo-terminal standing in for /dev/usb/lp0.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "libs/modelinfo/model_definition.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/spool/printer_store.h"
#include "platform/spool/tests/spool_test_support.h"
#include "platform/system/process.h"
#include "platform/system/settings_store.h"
#include "platform/system/user_service.h"
#include "platform/ui/controls.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/ui_types.h"
#include "portmonitor/monitor/port_property.h"
#include "portmonitor/ui/tests/port_page_keys.h"
#include "setup/wizard/progress_sheet.h"
#include "setup/wizard/setup_app.h"
#include "setup/wizard/tests/wizard_support.h"

namespace kpssetup {
namespace {

namespace fs = std::filesystem;
using testing::BoxRecorder;
using testing::WizardFolders;

fs::path Screens() { return fs::path(TAVIK_SCREEN_DIR); }

std::string Output(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  char line[512];
  while (p && std::fgets(line, sizeof line, p)) out += line;
  if (p) ::pclose(p);
  return out;
}


// The port monitor's Add Port dialog, answered through the toolkit once it is up: `first` done on
// it, the address typed into its four fields, then OK (or Cancel).
void AnswerAddPortDialog(const std::array<const char*, 4>& octets, bool ok = true,
                         std::function<void(QWidget*)> first = {}) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, octets, ok, first] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->windowTitle() != "Kel QLP-K9 TCP/IP Port") return;
    timer->stop();
    timer->deleteLater();
    if (first) first(modal);
    const unsigned fields[] = {1009, 1035, 1039, 1040};
    for (QLineEdit* e : modal->findChildren<QLineEdit*>())
      for (int i = 0; i < 4; ++i)
        if (e->property("controlId").toUInt() == fields[i]) e->setText(octets[i]);
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
      if (b->text().remove('&') == (ok ? "OK" : "Cancel") && b->isVisible()) b->click();
  });
  timer->start(5);
}

// What a user reads on a page: no sentence runs into the next ("[Install].Starts"), and the
// colons that end the labels of a column stand one under another.
void ExpectReadablePage(plat::Dialog* page) {
  QWidget* w = page->widget();
  const QImage shot = w->grab().toImage();
  std::vector<int> colons;
  for (QLabel* label : w->findChildren<QLabel*>()) {
    if (!label->isVisible()) continue;
    const QString text = label->text();
    EXPECT_FALSE(QRegularExpression("[a-z\\]\\)][.][A-Z]").match(text).hasMatch()) << text.toStdString();
    if (!text.endsWith(':')) continue;
    // The colon is the label's rightmost ink.
    const QRect r(label->mapTo(w, QPoint(0, 0)), label->size());
    const QRgb ground = shot.pixel(r.topLeft());
    int right = -1;
    for (int x = r.right(); x >= r.left() && right < 0; --x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (shot.pixel(x, y) != ground) {
          right = x;
          break;
        }
    colons.push_back(right);
  }
  for (int x : colons) EXPECT_EQ(x, colons.front()) << "a colon out of line";
}

// The wizard's own sheets go to `drive`. The sheet hook sees every sheet of the process, the port
// monitor library's too: its Add Port sheet runs until the answer through the toolkit
// (AnswerAddPortDialog) ends it, as a user's does.
plat::PropertySheetHook WizardSheets(plat::PropertySheetHook drive) {
  return [drive](plat::PropertySheet& s) {
    if (!s.GetWindowText().ends_with(u"TCP/IP Port")) return drive(s);
    while (s.IsWindowVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
}

// A wizard sheet's logo `id`: one pixel larger than the picture on every side at the left end of
// the button row, as far from the left edge as Cancel is from the right one and level with it; a
// click on it, where a user clicks, opens the version dialog.
void ExpectSheetLogo(plat::PropertySheet& s, unsigned id) {
  QWidget* sheet = s.widget();
  QWidget* logo = nullptr;
  for (QWidget* child : sheet->findChildren<QWidget*>())
    if (const plat::Window* w = plat::Window::FromWidget(child); w && w->GetDlgCtrlID() == id && w->GetParent() == &s) logo = child;
  ASSERT_NE(logo, nullptr) << id;
  QAbstractButton* cancel = nullptr;
  for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>())
    if (b->text() == "Cancel") cancel = b;
  ASSERT_NE(cancel, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
  const QImage picture(QString(TAVIK_RESOURCE_DIR) + "/kpssetup64/Eng/bitmaps/logo.png");
  EXPECT_EQ(logo->size(), picture.size() + QSize(2, 2));
  const QRect at(logo->mapTo(sheet, QPoint(0, 0)), logo->size());
  const QRect button(cancel->mapTo(sheet, QPoint(0, 0)), cancel->size());
  EXPECT_EQ(at.left(), sheet->width() - 1 - button.right()) << id;
  EXPECT_NEAR(at.center().y(), button.center().y(), 1) << id;
  // The picture one pixel in from the edges, its light grey left to the sheet behind it.
  const QImage shown = logo->grab().toImage();
  int drawn = 0, wrong = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb want = picture.pixel(x, y) & 0xFFFFFF, got = shown.pixel(x + 1, y + 1) & 0xFFFFFF;
      if (want == (qRgb(192, 192, 192) & 0xFFFFFF)) continue;
      ++drawn;
      wrong += got != want;
    }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(wrong, 0) << id;
  int versions = 0;
  plat::ScopedModalDialogHook about([&](plat::Dialog& d) {
    EXPECT_EQ(d.templateId(), 2057u);
    ++versions;
    d.EndDialog(plat::IDCANCEL);
  });
  plat::test::PressAt(logo);
  EXPECT_EQ(versions, 1) << id;
  EXPECT_TRUE(s.IsRunning());
}

// The install wizard: the first model, then the connection `radio` (2008 USB, 2009 LAN), then
// Install.
plat::ScopedPropertySheetHook* InstallThrough(unsigned radio, const std::string& shots) {
  return new plat::ScopedPropertySheetHook(WizardSheets([radio, shots](plat::PropertySheet& s) {
    auto* printer = s.GetActivePage();
    ASSERT_EQ(printer->templateId(), 108u);
    ExpectSheetLogo(s, 2038);
    printer->Item<plat::ListBox>(2004)->Choose(0);
    EXPECT_TRUE(s.SaveImage(Screens() / (shots + "_printer.png")));
    s.PressButton(plat::PSBTN_NEXT);
    auto* port = s.GetActivePage();
    ASSERT_EQ(port->templateId(), 109u);
    // No parallel port on this system; the model offers USB first.
    EXPECT_FALSE(port->GetDlgItem(2007)->IsWindowVisible());
    EXPECT_EQ(port->IsDlgButtonChecked(2008), 1);
    // The cable's picture, centred, its magenta in the face colour; another cable's after a click.
    EXPECT_EQ(testing::PixelsUnlikePicture(port->GetDlgItem(2002), "bitmaps/usb.png"), 0) << "USB";
    plat::test::PressAt(port->GetDlgItem(radio)->widget());
    EXPECT_EQ(port->IsDlgButtonChecked(radio), 1);
    EXPECT_EQ(testing::PixelsUnlikePicture(port->GetDlgItem(2002), radio == 2009 ? "bitmaps/lan.png" : "bitmaps/usb.png"), 0);
    EXPECT_EQ(testing::ShownPixels(port->GetDlgItem(2002), plat::RgbColor(255, 0, 255)), 0);
    // A drawn cable with its plug, not a flat block.
    for (const char* cable : {"bitmaps/parallel.png", "bitmaps/usb.png", "bitmaps/lan.png"})
      EXPECT_GE(testing::ColoursOf(cable), 6) << cable;
    EXPECT_TRUE(s.SaveImage(Screens() / (shots + "_port.png")));
    s.PressButton(plat::PSBTN_NEXT);
    auto* confirm = s.GetActivePage();
    ASSERT_EQ(confirm->templateId(), 110u);
    EXPECT_EQ(confirm->GetDlgItemText(2012), u"Kel QLP-K9");
    EXPECT_EQ(confirm->GetDlgItemText(2011), radio == 2009 ? u"LAN Cable" : u"USB cable");
    EXPECT_EQ(s.GetButtonText(plat::PSBTN_NEXT), u"Install");
    ExpectReadablePage(confirm);
    EXPECT_TRUE(s.SaveImage(Screens() / (shots + "_confirm.png")));
    s.PressButton(plat::PSBTN_NEXT);
  }));
}

// The progress sheet's pages as the user meets them: each wait is answered with `button`; the
// texts shown are kept.
struct ProgressAnswers {
  explicit ProgressAnswers(unsigned button, std::string shot) {
    CPrgSheet::SetHook([this, button, shot](CPrgSheet& sheet, const char* step) {
      if (std::string(step) != "wait") return;
      EXPECT_EQ(sheet.Item<plat::StaticControl>(2034)->bitmapResource(), 2034u) << "the install picture";
      texts.push_back(sheet.GetDlgItemText(2023));
      details.push_back(sheet.GetDlgItem(2026)->IsWindowVisible() ? sheet.GetDlgItemText(2026) : u"");
      std::string controls;
      for (unsigned id : {2024u, 2025u, 2027u, 12323u, 12324u, 12325u, 2u})
        if (sheet.GetDlgItem(id)->IsWindowVisible()) controls += std::to_string(id) + " ";
      shown.push_back(controls);
      if (!shot.empty()) sheet.SaveImage(Screens() / (shot + std::to_string(texts.size()) + ".png"));
      sheet.ClickButton(button);
    });
  }
  ~ProgressAnswers() { CPrgSheet::SetHook(nullptr); }
  std::vector<std::u16string> texts, details;
  std::vector<std::string> shown;  // the choices, the finishing line and the buttons on the page
};

// A one-job printer on 127.0.0.1: takes one connection and keeps what arrives until it closes.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buffer[65536];
      for (ssize_t r; (r = ::read(c, buffer, sizeof buffer)) > 0;) received_.append(buffer, std::size_t(r));
      ::close(c);
    });
  }
  ~Listener() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::uint16_t port() const { return port_; }
  std::string Wait() {
    thread_.join();
    return received_;
  }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::string received_;
};

// A label of the model of definition bit `modelBit` (the K9's by default) printed by the design
// program's print switch; its exit status.
int PrintLabel(const fs::path& folder, int modelBit = 23) {
  theApp().m_modelFlags = ModelFlags{1} << modelBit;
  CTavikDoc doc;
  doc.SaveToFile(folder / "label.lpb");
  plat::ProcessOptions options;
  options.wait = true;
  return plat::StartProcess(TAVIKDESIGN_PATH, {u"-p", plat::FromUtf8((folder / "label.lpb").string())}, options).exitCode;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint64_t InstalledModels() {
  std::array<std::uint8_t, modelinfo::kRecordSize> record{};
  if (modelinfo::ReadModelDefinition(record.data()) != modelinfo::kResultOk) return 0;
  return plat::GetU32(record, 0) | std::uint64_t{plat::GetU32(record, 4)} << 32;
}

// Points the TCP/IP port `portName` at a listener on 127.0.0.1 (the Add Port dialog refuses
// loopback addresses).
void PointPortAt(const std::u16string& portName, std::uint16_t listenerPort) {
  plat::RegKey port;
  ASSERT_EQ(plat::RegKey::Open(plat::Hive::LocalMachine,
                               std::u16string(plat::kPrintKeyPath) + u"\\Monitors\\Kel QLP-K9 TCP/IP Port\\Ports\\" + portName,
                               plat::KeyAccess::ReadWrite, port),
            plat::RegStatus::Success);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(port.QueryBinary(u"Property", bytes), plat::RegStatus::Success);
  auto property = qlport::PortProperty::FromBytes(std::span<const std::uint8_t, qlport::PortProperty::kSize>(bytes.data(), bytes.size()));
  qlport::SetFieldText(property.tcp.ipAddress, u"127.0.0.1");
  qlport::SetFieldText(property.tcp.hostAddress, u"127.0.0.1");
  property.tcp.rawPort = listenerPort;
  const auto changed = property.ToBytes();
  ASSERT_EQ(port.SetBinary(u"Property", changed.data(), changed.size()), plat::RegStatus::Success);
}

// A click on a list's row, at its point of the top-level window, where the toolkit's hit test
// finds the list.
void PressListRow(plat::ListBox* list, int row) {
  auto* widget = static_cast<QListWidget*>(list->widget());
  plat::test::PressAt(widget->viewport(), widget->visualItemRect(widget->item(row)).center());
}

// Uninstalls the first listed model, answering the page's questions with `choice` (2024 the
// first, 2025 the second) and the final page with Finish; the wizard reads the description of
// the test's setup folder, or of `description`.
int UninstallFirstModel(const WizardFolders& folders, unsigned choice = 2024, std::vector<std::u16string>* asked = nullptr,
                        const fs::path& description = {}) {
  // Option words only add to what earlier runs of the library set.
  CKPSSetupApp::Get().options = 0;
  plat::ScopedModalDialogHook mode([](plat::Dialog& d) { d.ClickButton(2003); });
  plat::ScopedPropertySheetHook hook([](plat::PropertySheet& s) {
    auto* page = s.GetActivePage();
    ExpectSheetLogo(s, 2039);
    EXPECT_EQ(s.GetButtonText(plat::PSBTN_NEXT), u"Uninstall") << page->templateId() << " " << page->Item<plat::ListBox>(2015)->GetCount();
    ExpectReadablePage(page);
    // The model picked as a user picks it: a click on its row, through the toolkit.
    EXPECT_EQ(page->GetDlgItemText(2041), u"");
    PressListRow(page->Item<plat::ListBox>(2015), 0);
    EXPECT_EQ(page->Item<plat::ListBox>(2015)->GetSelItems(), std::vector<int>{0});
    EXPECT_EQ(page->GetDlgItemText(2041).find(u"Kel QLP-K9"), 0u) << "the page names the printers it deletes";
    EXPECT_TRUE(s.SaveImage(Screens() / "kpssetup_uninstall.png"));
    s.PressButton(plat::PSBTN_NEXT);
  });
  CPrgSheet::SetHook([choice, asked](CPrgSheet& sheet, const char* step) {
    if (std::string(step) != "wait") return;
    EXPECT_EQ(sheet.Item<plat::StaticControl>(2034)->bitmapResource(), 2036u) << "the uninstall picture";
    if (sheet.GetDlgItem(2024)->IsWindowVisible() && sheet.GetDlgItem(12324)->IsWindowVisible()) {
      if (asked) {
        asked->push_back(sheet.GetDlgItemText(2023));
        asked->push_back(sheet.GetDlgItemText(2024) + u"|" + sheet.GetDlgItemText(2025));
        asked->push_back(sheet.GetDlgItemText(2026));
      }
      sheet.ClickButton(choice);
      sheet.ClickButton(12324);
    } else {
      // The last page offers no restart, as nothing removed needs one.
      if (sheet.GetDlgItem(12325)->IsWindowVisible()) {
        EXPECT_FALSE(sheet.GetDlgItem(2024)->IsWindowVisible() || sheet.GetDlgItem(2025)->IsWindowVisible());
        if (sheet.GetDlgItem(2026)->IsWindowVisible()) {
          EXPECT_EQ(sheet.GetDlgItemText(2026).find(u"restart"), std::u16string::npos);
        }
      }
      sheet.ClickButton(12325);
    }
  });
  return RunSetupWizard(nullptr, 1, "", description.empty() ? folders.setup() : description);
}

TEST(Install, LanPrinterThroughTheMonitorsDialogPrintsAndUninstalls) {
  WizardFolders folders("lan");
  folders.WriteDescription(testing::K9Description());
  BoxRecorder boxes;
  {
    std::unique_ptr<plat::ScopedPropertySheetHook> wizard(InstallThrough(2009, "kpssetup_lan"));
    AnswerAddPortDialog({"192", "0", "2", "10"});
    ProgressAnswers progress(12325, "kpssetup_lan_progress");
    ASSERT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", folders.setup()), 1);
    ASSERT_EQ(progress.texts.size(), 1u);
    EXPECT_EQ(progress.texts[0], u"Installation of the Kel QLP-K9 has been completed.");
    // Nothing here needs a restart: the last page offers none and says none is needed.
    EXPECT_EQ(progress.shown[0], "2027 12325 ");
    EXPECT_EQ(progress.details[0], u"");
  }
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(Output(std::string(TAVIKPRINTERS_PATH) + " list"),
            "Kel QLP-K9\tKel QLP-K9\tKELTCP_QLP-K9\ttcp 192.0.2.10:9100\n");
  EXPECT_EQ(InstalledModels(), std::uint64_t{1} << 23);
  // The colour profiles went where the colour transforms look, the service program into the
  // system folder, where "-install" ran.
  EXPECT_TRUE(fs::exists(folders.color() / "qlk9icm.icm"));
  EXPECT_TRUE(fs::exists(folders.color() / "qlk9icmg.icm"));
  EXPECT_TRUE(fs::exists(folders.system() / "qlw4optsvc"));
  EXPECT_TRUE(plat::UserServiceInstalled(testing::kServiceName));

  // The printer the wizard made is the one the design program binds and prints to.
  Listener listener;
  PointPortAt(u"KELTCP_QLP-K9", listener.port());
  EXPECT_EQ(PrintLabel(folders.root()), 0);
  const std::string job = listener.Wait();
  EXPECT_NE(job.find("\x1b%-12345X@PJL"), std::string::npos) << "a PJL job of " << job.size() << " bytes";

  // Removal: the printer with its driver and port, the monitors and the service's registration;
  // the files stay where install put them, for the other settings stores.
  ASSERT_EQ(UninstallFirstModel(folders), 1);
  EXPECT_EQ(Output(std::string(TAVIKPRINTERS_PATH) + " list"), "no printers\n");
  EXPECT_FALSE(plat::GetPrinterDriver(u"Kel QLP-K9"));
  EXPECT_TRUE(plat::EnumPrintMonitors().empty());
  EXPECT_EQ(InstalledModels(), 0u);
  EXPECT_TRUE(fs::exists(folders.color() / "qlk9icm.icm"));
  EXPECT_TRUE(fs::exists(folders.system() / "qlw4optsvc"));
  EXPECT_FALSE(plat::UserServiceInstalled(testing::kServiceName));
}

// The port monitor's page inside the wizard hears the keys the wizard's window hears: with
// Shift+K+E+L held, Version Info pressed at its point shows the About box with its Option button,
// and that button opens the Option dialog.
TEST(Install, ThePortPagesHiddenOptionOpensUnderTheChord) {
  WizardFolders folders("chord");
  folders.WriteDescription(testing::K9Description());
  BoxRecorder boxes;
  port_page_keys::ChordAnswer chord;
  {
    std::unique_ptr<plat::ScopedPropertySheetHook> wizard(InstallThrough(2009, "kpssetup_chord"));
    AnswerAddPortDialog({"192", "0", "2", "11"}, true,
                        [&](QWidget* sheet) { chord = port_page_keys::OpenOptionUnderTheChord(sheet); });
    ProgressAnswers progress(12325, "");
    ASSERT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", folders.setup()), 1);
  }
  EXPECT_TRUE(chord.optionShown) << "the About box showed no Option button";
  EXPECT_EQ(chord.opened, "Option");
  EXPECT_TRUE(boxes.texts.empty());
}

// The description the build puts beside the programs, read by the wizard from the programs'
// folder: every model with a driver is offered on the network; the W4 chosen from it installs
// with its own option-UI service and colour profiles and prints.
TEST(Install, TheShippedDescriptionOffersTheModelsAndOneInstallsAndPrints) {
  WizardFolders folders("shipped");
  BoxRecorder boxes;
  std::vector<std::u16string> offered;
  {
    plat::ScopedPropertySheetHook wizard(WizardSheets([&offered](plat::PropertySheet& s) {
      auto* models = s.GetActivePage()->Item<plat::ListBox>(2004);
      for (int i = 0; i < models->GetCount(); ++i) offered.push_back(models->GetText(i));
      models->Choose(2);
      s.PressButton(plat::PSBTN_NEXT);
      auto* port = s.GetActivePage();
      ASSERT_EQ(port->templateId(), 109u);
      EXPECT_FALSE(port->GetDlgItem(2008)->IsWindowEnabled());
      EXPECT_EQ(port->IsDlgButtonChecked(2009), 1);
      s.PressButton(plat::PSBTN_NEXT);
      EXPECT_EQ(s.GetActivePage()->GetDlgItemText(2012), u"Kel QLP-W4");
      s.PressButton(plat::PSBTN_NEXT);
    }));
    AnswerAddPortDialog({"192", "0", "2", "20"});
    ProgressAnswers progress(12325, "");
    ASSERT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", TAVIK_BIN_DIR), 1);
    ASSERT_EQ(progress.texts.size(), 1u);
    EXPECT_EQ(progress.texts[0], u"Installation of the Kel QLP-W4 has been completed.");
  }
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"Kel QLP-K9", u"Kel QLP-A9", u"Kel QLP-W4", u"Kel QLP-A7"}));
  EXPECT_EQ(Output(std::string(TAVIKPRINTERS_PATH) + " list"),
            "Kel QLP-W4\tKel QLP-W4\tKELTCP_QLP-K9\ttcp 192.0.2.20:9100\n");
  EXPECT_EQ(InstalledModels(), std::uint64_t{1} << 24);
  EXPECT_TRUE(fs::exists(folders.color() / "qlw4icm.icm"));
  EXPECT_TRUE(fs::exists(folders.color() / "qlw4icmg.icm"));
  EXPECT_TRUE(fs::exists(folders.system() / "qlw4optsvc"));
  EXPECT_TRUE(plat::UserServiceInstalled(testing::kServiceName));

  Listener listener;
  PointPortAt(u"KELTCP_QLP-K9", listener.port());
  EXPECT_EQ(PrintLabel(folders.root(), 24), 0);
  EXPECT_NE(listener.Wait().find("\x1b%-12345X@PJL"), std::string::npos);
}

// The files setup reads and places: the drivers, monitors and their interfaces, the option-UI
// service programs, the colour profiles, the description and the wizard's libraries.
struct FileState {
  std::string bytes;
  fs::perms perms;
  bool operator==(const FileState&) const = default;
};
std::map<fs::path, FileState> SetupFilesOf(const fs::path& programs) {
  std::map<fs::path, FileState> files;
  auto keep = [&](const fs::path& file) { files[file] = {ReadBytes(file), fs::status(file).permissions()}; };
  for (const auto& e : fs::recursive_directory_iterator(programs / "color"))
    if (e.is_regular_file()) keep(e.path());
  for (const auto& e : fs::directory_iterator(programs)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && (name.ends_with("optsvc") || (name.starts_with("libql") && name.ends_with(".so")) ||
                                name == "libdazivivw64.so" || name == "libkpssetup64.so" || name == "KPSSetup.MIF"))
      keep(e.path());
  }
  return files;
}

// Installing and uninstalling a model from the programs' own description, where the system and
// colour folders are the programs' folder (as for kpssetup itself), under a settings store of its
// own: the printer, its port and the service's registration go, and every file of the
// installation is there afterwards as it was, for every other store and user.
TEST(Install, UninstallingIntoAFreshStoreLeavesEveryFileOfTheInstallationAsItWas) {
  WizardFolders folders("fresh_store");
  struct StopService {
    ~StopService() { plat::StopUserService(u"KelOuSvQLPK9", 5000); }
  } stop;
  ::unsetenv("TAVIK_SYSTEM_DIR");
  ::unsetenv("TAVIK_COLOR_DIR");
  const fs::path programs = TAVIK_BIN_DIR;
  const auto before = SetupFilesOf(programs);
  ASSERT_TRUE(before.count(programs / "qlk9optsvc"));
  ASSERT_TRUE(before.count(programs / "color" / "qlk9icm.icm"));
  BoxRecorder boxes;
  {
    // The first model the programs' description offers, on the network (its only connection).
    plat::ScopedPropertySheetHook wizard(WizardSheets([](plat::PropertySheet& s) {
      s.GetActivePage()->Item<plat::ListBox>(2004)->Choose(0);
      s.PressButton(plat::PSBTN_NEXT);
      EXPECT_EQ(s.GetActivePage()->IsDlgButtonChecked(2009), 1);
      s.PressButton(plat::PSBTN_NEXT);
      EXPECT_EQ(s.GetActivePage()->GetDlgItemText(2012), u"Kel QLP-K9");
      s.PressButton(plat::PSBTN_NEXT);
    }));
    AnswerAddPortDialog({"192", "0", "2", "30"});
    ProgressAnswers progress(12325, "");
    ASSERT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", programs), 1);
  }
  EXPECT_TRUE(plat::UserServiceInstalled(u"KelOuSvQLPK9"));
  ASSERT_EQ(UninstallFirstModel(folders, 2024, nullptr, programs), 1);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(Output(std::string(TAVIKPRINTERS_PATH) + " list"), "no printers\n");
  EXPECT_FALSE(plat::UserServiceInstalled(u"KelOuSvQLPK9"));
  const auto after = SetupFilesOf(programs);
  for (const auto& [file, state] : before) {
    const auto it = after.find(file);
    EXPECT_TRUE(it != after.end() && it->second == state) << file << " was removed or changed";
    // Put back what a faulty uninstall took, for the other tests of this build.
    if (it == after.end() || !(it->second == state)) {
      std::ofstream(file, std::ios::binary) << state.bytes;
      fs::permissions(file, state.perms);
    }
  }
  EXPECT_EQ(after.size(), before.size());
}

// An administrator's round: the model installed through the wizard on a network port, the
// port moved to the printer's real address with tavikprinters, a label printed there, the model
// uninstalled and installed again, and printing again.
TEST(Install, InstallMovePrintUninstallAndInstallAgain) {
  WizardFolders folders("round");
  folders.WriteDescription(testing::K9Description());
  BoxRecorder boxes;
  const std::string tool = std::string(TAVIKPRINTERS_PATH);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    {
      std::unique_ptr<plat::ScopedPropertySheetHook> wizard(InstallThrough(2009, "kpssetup_round"));
      AnswerAddPortDialog({"192", "0", "2", "40"});
      ProgressAnswers progress(12325, "");
      ASSERT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", folders.setup()), 1);
    }
    EXPECT_EQ(Output(tool + " list"), "Kel QLP-K9\tKel QLP-K9\tKELTCP_QLP-K9\ttcp 192.0.2.40:9100\n");
    EXPECT_TRUE(plat::UserServiceInstalled(testing::kServiceName));
    Listener listener;
    const std::string address = "127.0.0.1:" + std::to_string(listener.port());
    EXPECT_EQ(Output(tool + " configure-port 'Kel QLP-K9' --tcp=" + address), "The port of Kel QLP-K9: tcp " + address + ".\n");
    EXPECT_EQ(PrintLabel(folders.root()), 0);
    EXPECT_NE(listener.Wait().find("\x1b%-12345X@PJL"), std::string::npos);
    ASSERT_EQ(UninstallFirstModel(folders), 1);
    EXPECT_EQ(Output(tool + " list"), "no printers\n");
    EXPECT_FALSE(plat::GetPrinterDriver(u"Kel QLP-K9"));
    EXPECT_FALSE(plat::UserServiceInstalled(testing::kServiceName));
  }
  EXPECT_TRUE(boxes.texts.empty());
}

TEST(Install, UsbPrinterAppearsAsItsPortAndPrintsToTheDevice) {
  WizardFolders folders("usb");
  folders.WriteDescription(testing::K9Description());
  plat::testing::FakeUsbPrinter device(folders.root(), 0, "1a2b", "00c3", "QK9A0001");
  BoxRecorder boxes;
  {
    std::unique_ptr<plat::ScopedPropertySheetHook> wizard(InstallThrough(2008, "kpssetup_usb"));
    ProgressAnswers progress(12325, "");
    ASSERT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START /HIDE_REBOOT", folders.setup()), 1);
  }
  EXPECT_EQ(Output(std::string(TAVIKPRINTERS_PATH) + " list"), "Kel QLP-K9\tKel QLP-K9\tUSB001\tusb USB\\VID_1A2B&PID_00C3\\QK9A0001\n");
  std::vector<std::uint8_t> received;
  std::thread reader([&] { received = device.Received(1000, 60000); });
  EXPECT_EQ(PrintLabel(folders.root()), 0);
  reader.join();
  ASSERT_GT(received.size(), 9u);
  EXPECT_NE(std::string(received.begin(), received.end()).find("\x1b%-12345X@PJL"), std::string::npos);
}

TEST(Install, AMonitorAnotherModelStillUsesIsKeptWhenTheUserSaysSo) {
  WizardFolders folders("monitor_in_use");
  folders.WriteDescription(testing::K9Description());
  BoxRecorder boxes;
  // A printer of another model on a port of the monitor the K9 installs.
  ASSERT_EQ(std::system((std::string(TAVIKPRINTERS_PATH) + " install-model --models=A9").c_str()), 0);
  ASSERT_EQ(std::system((std::string(TAVIKPRINTERS_PATH) + " add Office --model=A9 --tcp=192.0.2.12").c_str()), 0);
  {
    std::unique_ptr<plat::ScopedPropertySheetHook> wizard(InstallThrough(2009, "kpssetup_in_use"));
    AnswerAddPortDialog({"192", "0", "2", "11"});
    ProgressAnswers progress(12325, "");
    ASSERT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", folders.setup()), 1);
  }
  std::vector<std::u16string> asked;
  ASSERT_EQ(UninstallFirstModel(folders, 2025, &asked), 1);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], u"The port is being used for other printer.\nDo you want to continue uninstallation?");
  EXPECT_EQ(asked[1], u"Forces to uninstall.|Does not uninstall the port monitor.");
  // OS 24, LAN chosen at install, step 14, "failed to delete the port monitor".
  EXPECT_EQ(asked[2], u"[ E240021412 ]");
  // "Does not uninstall": the monitor stays for the other printer; the K9 is gone.
  const auto monitors = plat::EnumPrintMonitors();
  EXPECT_NE(std::find(monitors.begin(), monitors.end(), u"Kel QLP-K9 TCP/IP Port"), monitors.end());
  EXPECT_FALSE(plat::GetPrinterDriver(u"Kel QLP-K9"));
  EXPECT_EQ(Output(std::string(TAVIKPRINTERS_PATH) + " list"), "Office\tKel QLP-A9\tKELTCP_192.0.2.12_9100\ttcp 192.0.2.12:9100\n");
}

TEST(Install, AServiceTwoModelsShareStaysWhileTheOtherIsInstalled) {
  WizardFolders folders("shared_service");
  // The W4 beside the K9, with the same option-UI service, both on USB.
  std::string description = testing::K9Description();
  description.replace(description.find("[PrinterDriver]\nEntry=1\nName1=Kel QLP-K9,K9,1,2\n"),
                      std::string("[PrinterDriver]\nEntry=1\nName1=Kel QLP-K9,K9,1,2\n").size(),
                      "[PrinterDriver]\nEntry=2\nName1=Kel QLP-K9,K9,1,2\nName2=Kel QLP-W4,W4,2\n"
                      "[W4]\nOS1=W4_10,1:,USB\n[W4_10]\nDriverFile=libqlw4gdi.so\nUserInterfaceFile=libqlw4ui.so\n"
                      "DeviceKey=USB\\VID_1A2B&PID_00C3\\QK9A0001\nPrinterOptionUI=K9Service\n");
  folders.WriteDescription(description);
  plat::testing::FakeUsbPrinter device(folders.root(), 0, "1a2b", "00c3", "QK9A0001");
  BoxRecorder boxes;
  for (int model = 0; model < 2; ++model) {
    plat::ScopedPropertySheetHook hook([model](plat::PropertySheet& s) {
      s.GetActivePage()->Item<plat::ListBox>(2004)->Choose(model);
      s.PressButton(plat::PSBTN_NEXT);
      s.GetActivePage()->ClickButton(2008);
      s.PressButton(plat::PSBTN_NEXT);
      s.PressButton(plat::PSBTN_NEXT);
    });
    ProgressAnswers progress(12325, "");
    ASSERT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", folders.setup()), 1) << model;
  }
  EXPECT_TRUE(plat::UserServiceInstalled(testing::kServiceName));
  // The K9 goes; the W4 still names the service, which stays. Its USB port is in use: the
  // user keeps the monitor.
  std::vector<std::u16string> asked;
  ASSERT_EQ(UninstallFirstModel(folders, 2025, &asked), 1);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], u"The port is being used for other printer.\nDo you want to continue uninstallation?");
  EXPECT_FALSE(plat::GetPrinterDriver(u"Kel QLP-K9"));
  EXPECT_TRUE(plat::GetPrinterDriver(u"Kel QLP-W4"));
  EXPECT_TRUE(fs::exists(folders.system() / "qlw4optsvc"));
  EXPECT_TRUE(plat::UserServiceInstalled(testing::kServiceName));
  const auto monitors = plat::EnumPrintMonitors();
  EXPECT_NE(std::find(monitors.begin(), monitors.end(), u"USB Monitor"), monitors.end());
}

TEST(Install, AFailedStepShowsItsCodeAndKeepsWhatWasDone) {
  WizardFolders folders("failed_port");
  folders.WriteDescription(testing::K9Description());
  BoxRecorder boxes;
  std::unique_ptr<plat::ScopedPropertySheetHook> wizard(InstallThrough(2009, "kpssetup_failed"));
  AnswerAddPortDialog({"192", "0", "2", "10"}, false);
  ProgressAnswers progress(2, "kpssetup_failed_progress");
  EXPECT_EQ(RunSetupWizard(nullptr, 1, "/SKIP_START", folders.setup()), 0);
  ASSERT_EQ(progress.texts.size(), 1u);
  EXPECT_EQ(progress.texts[0], u"Failed to add the port.\nFinishes setup.");
  // OS 24, LAN, step 2, the support library's "no detail".
  EXPECT_EQ(progress.details[0], u"[ E240020298 ]");
  // The monitors were installed before and stay; no driver, no printer.
  EXPECT_EQ(plat::EnumPrintMonitors().size(), 2u);
  EXPECT_FALSE(plat::GetPrinterDriver(u"Kel QLP-K9"));
  EXPECT_TRUE(plat::EnumPrinters().empty());
}

}  // namespace
}  // namespace kpssetup
