// The property-sheet entries of the four user-interface driver libraries, loaded as the spooler
// and applications load them: sizes, the sheet-less copy, argument refusals, and the document and
// printer sheets answered with OK and with Cancel by pressing the sheet's own buttons.

#include <dlfcn.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "driver/ui/property_sheets.h"
#include "driver/ui/tests/fake_printer.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/spool/devmode.h"
#include "platform/spool/devmode_change.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer_store.h"
#include "platform/ui/tools/printer_properties.h"
#include "platform/ui/tests/modal_press.h"
#include "platform/ui/tests/window_press.h"
#include "driver/ui/tests/sheet_keys.h"

namespace {

using DocumentPropertiesFn = std::int32_t (*)(void*, plat::Printer*, const char16_t*, std::uint8_t*, std::uint32_t,
                                              const std::uint8_t*, std::uint32_t, std::uint32_t);
using AdvancedFn = std::int32_t (*)(void*, plat::Printer*, const char16_t*, std::uint8_t*, std::uint32_t,
                                    const std::uint8_t*, std::uint32_t);
using PrinterPropertiesFn = int (*)(void*, plat::Printer*);
using SheetsFn = long (*)(void*, std::intptr_t);
using QueryPrintFn = int (*)(plat::Printer*, const std::uint8_t*, std::uint32_t, std::uint32_t*);
using QueryPrintExFn = int (*)(void*);
using DocumentEventFn = int (*)(plat::Printer*, void*, int, std::uint32_t, void*, std::uint32_t, void*);
using JobAttributesFn = int (*)(plat::Printer*, const std::uint8_t*, std::uint32_t, std::uint32_t, void*);

// `devmodeSize` is the whole DEVMODE, public part and driver part together. It also tells the
// models apart where field offsets differ.
struct Build {
  const char* path;
  std::int32_t devmodeSize;
  const char* name;
};

// Qt allows one application object per process, so it is made on the first call and shared by the
// fixtures. QApplication keeps references to argc and argv, which is why they are static; the
// object is deliberately left undeleted here.
QApplication& App() {
  static int argc = 1;
  static char name[] = "sheet_exports_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}


class SheetExportsTest : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    App();
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
    // RTLD_LOCAL keeps the equally named exports of the four libraries from resolving to one
    // another. RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test.
    handle_ = dlopen(GetParam().path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the handle may be null.
    if (handle_) dlclose(handle_);
  }
  template <typename Fn>
  Fn Find(const char* name) {
    // The lookup goes by name alone: nothing compares Fn with the library's real signature, so the
    // aliases above must be kept in step with the exports by hand.
    auto fn = reinterpret_cast<Fn>(dlsym(handle_, name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }
  std::size_t Size() const { return std::size_t(GetParam().devmodeSize); }
  void* handle_ = nullptr;
  // Each test gets a new printer, so values stored through one test do not reach the next.
  FakePrinter printer_{u"Label Printer"};
};

TEST_P(SheetExportsTest, SizesAndTheSheetLessCopy) {
  auto properties = Find<DocumentPropertiesFn>("DrvDocumentProperties");
  auto sheets = Find<SheetsFn>("DrvDocumentPropertySheets");
  const std::int32_t size = GetParam().devmodeSize;
  EXPECT_EQ(properties(nullptr, &printer_, u"Label Printer", nullptr, 0, nullptr, 0, 0), size);

  // Bad combinations of mode and buffers.
  plat::SetLastError(0);
  // A copy is asked for with no buffer to take it.
  EXPECT_EQ(properties(nullptr, &printer_, u"Label Printer", nullptr, 0, nullptr, 0, DM_COPY), -1);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_INVALID_PARAMETER);
  // The 0xAA fill makes bytes that the later copy leaves unwritten stand out.
  std::vector<std::uint8_t> out(Size(), 0xAA);
  plat::SetLastError(0);
  // DM_MODIFY announces an input DEVMODE, but the input pointer is null.
  EXPECT_EQ(properties(nullptr, &printer_, u"Label Printer", out.data(), size, nullptr, 0, DM_MODIFY | DM_COPY), -1);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_INVALID_PARAMETER);

  // The copy without a sheet: the printer's settings in the caller's buffer.
  ASSERT_EQ(properties(nullptr, &printer_, u"Label Printer", out.data(), size, nullptr, 0, DM_COPY), 1);
  EXPECT_EQ(plat::GetWideText(out, 0, 32), u"Label Printer");
  EXPECT_EQ(plat::GetU16(out, plat::dmoff::Size), 220);
  // The public part takes 220 bytes and the driver's part the rest: 1008 gives 788, 972 gives 752
  // and 912 gives 692.
  EXPECT_EQ(plat::GetU16(out, plat::dmoff::DriverExtra), size - 220);
  // The last four bytes hold a fixed value. A copy that stopped early would leave the fill,
  // 0xAAAAAAAA, in their place.
  EXPECT_EQ(plat::GetU32(out, Size() - 4), 0x28116119u);

  // The sheet function itself with no sheet: the size, the copy, and nothing for a prompt alone.
  DocumentPropertyHeader header;
  header.hPrinter = &printer_;
  header.pszPrinterName = u"Label Printer";
  // The header travels as an integer in the second argument. With no output buffer and no mode
  // set, the size comes back both as the result and in cbOut.
  EXPECT_EQ(sheets(nullptr, reinterpret_cast<std::intptr_t>(&header)), size);
  EXPECT_EQ(header.cbOut, std::uint32_t(size));
  std::vector<std::uint8_t> copied(Size(), 0);
  header.pdmOut = copied.data();
  header.cbOut = std::uint32_t(size);
  header.fMode = DM_COPY;
  EXPECT_EQ(sheets(nullptr, reinterpret_cast<std::intptr_t>(&header)), 1);
  // Both entries must give the same bytes for the same printer.
  EXPECT_EQ(copied, out);
  std::vector<std::uint8_t> untouched(Size(), 0x5C);
  header.pdmOut = untouched.data();
  // The result is 1 although no sheet is shown, so the untouched buffer is what proves that a
  // prompt without DM_COPY writes nothing.
  header.fMode = DM_PROMPT;
  EXPECT_EQ(sheets(nullptr, reinterpret_cast<std::intptr_t>(&header)), 1);
  EXPECT_EQ(untouched, std::vector<std::uint8_t>(Size(), 0x5C));
  // A buffer too small for the DEVMODE is refused, not overrun.
  std::vector<std::uint8_t> small(100, 0);
  header.pdmOut = small.data();
  header.cbOut = 100;
  header.fMode = DM_COPY;
  // A refusal is 0 from this entry, where DrvDocumentProperties answered -1.
  EXPECT_EQ(sheets(nullptr, reinterpret_cast<std::intptr_t>(&header)), 0);
  EXPECT_EQ(Find<SheetsFn>("DrvDevicePropertySheets")(nullptr, 0), -1);
}

TEST_P(SheetExportsTest, DocumentSheetCopiesOnOkOnly) {
  auto properties = Find<DocumentPropertiesFn>("DrvDocumentProperties");
  const std::int32_t size = GetParam().devmodeSize;
  std::vector<std::uint8_t> in(Size(), 0);
  // The input starts as a complete DEVMODE from the driver, so the copy count set next is its one
  // difference from the printer's settings.
  ASSERT_EQ(properties(nullptr, &printer_, u"Label Printer", in.data(), size, nullptr, 0, DM_COPY), 1);
  plat::PutI16(in, plat::dmoff::Copies, 7);

  std::vector<std::uint8_t> out(Size(), 0x11);
  // The press is armed before the call, because the call does not return until the sheet is
  // closed.
  plat::test::PressWhenModalUp("Cancel");
  EXPECT_EQ(properties(nullptr, &printer_, u"Label Printer", out.data(), size, in.data(), size,
                       DM_PROMPT | DM_COPY | DM_MODIFY),
            0);
  // The 0x11 fill must survive Cancel although DM_COPY was asked for.
  EXPECT_EQ(out, std::vector<std::uint8_t>(Size(), 0x11));

  QString tabs;
  plat::test::PressWhenModalUp("OK", [&](QWidget* sheet) { tabs = sheet->windowTitle(); });
  EXPECT_EQ(properties(nullptr, &printer_, u"Label Printer", out.data(), size, in.data(), size,
                       DM_PROMPT | DM_COPY | DM_MODIFY),
            1);
  EXPECT_EQ(plat::GetU16(out, plat::dmoff::Size), 220);
  // The 7 put into the input has passed through the sheet and out again; the printer's own
  // settings were not used in its place.
  EXPECT_EQ(plat::GetI16(out, plat::dmoff::Copies), 7);
  EXPECT_EQ(plat::GetU32(out, Size() - 4), 0x28116119u);
  // The document sheet never stores the printer's own block.
  EXPECT_EQ(printer_.data.count(u"Private DevMode"), 0u);

  // A prompt without a copy leaves the caller's buffer alone, OK or not; the sheet has no Apply.
  std::vector<std::uint8_t> kept(Size(), 0x22);
  // Starts as true so that the check below fails if the callback never runs. The callback clears
  // it, then sets it again if it finds an Apply button.
  bool apply = true;
  plat::test::PressWhenModalUp("OK", [&](QWidget* sheet) {
    apply = false;
    // Button texts carry '&' before their shortcut letter, so it is removed before comparing.
    for (QPushButton* b : sheet->findChildren<QPushButton*>()) apply = apply || b->text().remove('&') == "Apply";
  });
  EXPECT_EQ(properties(nullptr, &printer_, u"Label Printer", kept.data(), size, in.data(), size, DM_PROMPT | DM_MODIFY), 1);
  EXPECT_EQ(kept, std::vector<std::uint8_t>(Size(), 0x22));
  EXPECT_FALSE(apply);

  // The advanced entry always copies.
  std::vector<std::uint8_t> advanced(Size(), 0);
  plat::test::PressWhenModalUp("OK");
  // This entry has no mode argument, so the caller cannot ask for a prompt without a copy.
  EXPECT_EQ(Find<AdvancedFn>("DrvAdvancedDocumentProperties")(nullptr, &printer_, u"Label Printer", advanced.data(),
                                                              size, in.data(), size),
            1);
  EXPECT_EQ(plat::GetI16(advanced, plat::dmoff::Copies), 7);
}

// Clicks the button named `button` of the modal window whose caption holds `caption` once it is
// up.
void ClickIn(const QString& caption, const QString& button, std::function<void(QWidget*)> before = {}) {
  auto* timer = new QTimer;
  // The timer fires inside the modal window's own event loop, which is how the click happens while
  // the test is blocked in the driver call. Until both the caption and a visible button match, it
  // tries again every 5 ms.
  QObject::connect(timer, &QTimer::timeout, timer, [timer, caption, button, before] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->windowTitle().contains(caption)) return;
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
      if (b->text().remove('&') == button && b->isVisible()) {
        // Stopped before the click, since the click may open another modal loop in which the timer
        // would fire again. deleteLater keeps the timer, and the captures of the running lambda,
        // alive until control is back in the loop it was called from.
        timer->stop();
        timer->deleteLater();
        // Runs before the click so that it can arm the next ClickIn: a click that opens a dialog
        // does not return until that dialog closes.
        if (before) before(modal);
        b->click();
        return;
      }
  });
  timer->start(5);
}

TEST_P(SheetExportsTest, OutputDestinationDialogFromTheRealSheet) {
  auto properties = Find<DocumentPropertiesFn>("DrvDocumentProperties");
  const std::int32_t size = GetParam().devmodeSize;
  // The size identifies the A7 build, whose two fields lie 32 bytes lower than in the others: 884
  // - 32 = 852 and 786 - 32 = 754.
  const bool a7 = size == 912;
  const std::size_t fileOut = a7 ? 852 : 884, toFile = a7 ? 754 : 786;
  std::vector<std::uint8_t> in(Size(), 0);
  ASSERT_EQ(properties(nullptr, &printer_, u"Label Printer", in.data(), size, nullptr, 0, DM_COPY), 1);
  // The field must start at 0, or the 1 expected at the end would prove nothing.
  ASSERT_EQ(plat::GetI16(in, toFile), 0);
  plat::PutI16(in, fileOut, 1);  // the Option dialog's file output offered

  // The sheet's button opens the dialog; "File" and its OK, then the sheet's OK.
  ClickIn("Properties", "Set Output Destination", [](QWidget*) {
    // Each step arms the next before its own click. The last one is armed while the dialog is
    // still open; it waits for a caption holding "Properties", so it cannot press the dialog's OK
    // in place of the sheet's.
    ClickIn("Output Destination", "OK", [](QWidget* dialog) {
      for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text().remove('&') == "File") b->click();
      ClickIn("Properties", "OK");
    });
  });
  std::vector<std::uint8_t> out(Size(), 0);
  EXPECT_EQ(properties(nullptr, &printer_, u"Label Printer", out.data(), size, in.data(), size,
                       DM_PROMPT | DM_COPY | DM_MODIFY),
            1);
  // File output went from 0 to 1 through the dialog, while the option that offered it kept its
  // value.
  EXPECT_EQ(plat::GetI16(out, toFile), 1);
  EXPECT_EQ(plat::GetI16(out, fileOut), 1);
}

TEST_P(SheetExportsTest, PrinterSheetStoresOnOkOnly) {
  auto printerProperties = Find<PrinterPropertiesFn>("PrinterProperties");
  std::vector<std::u16string> changed;
  // The listener holds a reference to `changed`, so it is removed at the end of the test, before
  // the vector goes away.
  const int listener = plat::AddDevModeChangeListener([&](std::u16string_view name) { changed.emplace_back(name); });

  plat::test::PressWhenModalUp("Cancel");
  EXPECT_EQ(printerProperties(nullptr, &printer_), 0);
  EXPECT_EQ(printer_.data.count(u"Private DevMode"), 0u);
  EXPECT_TRUE(changed.empty());
  // The write probe stays.
  ASSERT_EQ(printer_.data.count(u"Permission"), 1u);
  EXPECT_EQ(printer_.data[u"Permission"].type, plat::REG_DWORD);
  // The number 1 as a little-endian DWORD.
  EXPECT_EQ(printer_.data[u"Permission"].data, (std::vector<std::uint8_t>{1, 0, 0, 0}));

  plat::test::PressWhenModalUp("OK");
  EXPECT_EQ(printerProperties(nullptr, &printer_), 1);
  ASSERT_EQ(printer_.data.count(u"Private DevMode"), 1u);
  EXPECT_EQ(printer_.data[u"Private DevMode"].data.size(), 192u);
  // Exactly one notice, carrying the printer's name; the earlier Cancel added none.
  EXPECT_EQ(changed, std::vector<std::u16string>{u"Label Printer"});

  // Without the right to change the printer the sheet still shows; nothing can be stored.
  FakePrinter readOnly(u"Shared Printer");
  readOnly.readOnly = true;
  plat::test::PressWhenModalUp("OK");
  // OK still answers 1 here, so the result alone does not tell that settings were stored. The
  // empty data shows that not even the write probe got through.
  EXPECT_EQ(printerProperties(nullptr, &readOnly), 1);
  EXPECT_TRUE(readOnly.data.empty());
  plat::RemoveDevModeChangeListener(listener);
}

TEST_P(SheetExportsTest, VersionPageTellsOnceThatTheMonitorIsMissing) {
  auto printerProperties = Find<PrinterPropertiesFn>("PrinterProperties");
  QString message;
  int boxes = 0;
  // The Acquire picture on the Version page pressed where it lies, the box answered, then the
  // sheet closed.
  auto* sheetTimer = new QTimer;
  // Two timers are needed because two modal loops nest: this one waits for the sheet, and the one
  // inside it for the message box that the press opens. Capturing by reference works because the
  // test's locals stay alive while PrinterProperties blocks.
  QObject::connect(sheetTimer, &QTimer::timeout, sheetTimer, [&, sheetTimer] {
    QWidget* sheet = QApplication::activeModalWidget();
    if (!sheet) return;
    QWidget* acquire = nullptr;
    for (QWidget* w : sheet->findChildren<QWidget*>())
      if (w->property("controlId").toUInt() == 1144 && w->isVisible()) acquire = w;
    if (!acquire) return;
    sheetTimer->stop();
    sheetTimer->deleteLater();
    // Armed before PressAt, which may not return until the box is answered.
    auto* boxTimer = new QTimer;
    QObject::connect(boxTimer, &QTimer::timeout, boxTimer, [&, boxTimer] {
      // The cast gives null while the sheet is still the active window, so the timer goes on
      // waiting until a message box has taken its place.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      ++boxes;
      message = box->text();
      boxTimer->stop();
      boxTimer->deleteLater();
      box->accept();
      // The sheet is still open once the box is gone, and needs its own Cancel for
      // PrinterProperties to return.
      plat::test::PressWhenModalUp("Cancel");
    });
    boxTimer->start(5);
    plat::test::PressAt(acquire);
  });
  sheetTimer->start(5);
  EXPECT_EQ(printerProperties(nullptr, &printer_), 0);
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(message.startsWith("Cannot access the status monitor.")) << message.toStdString();
}

TEST_P(SheetExportsTest, AdmissionAndJobQueries) {
  // Starts at 99 so that the 0 expected afterwards must have been written by the call.
  std::uint32_t resultId = 99;
  EXPECT_EQ(Find<QueryPrintFn>("DevQueryPrint")(&printer_, nullptr, 0, &resultId), 1);
  EXPECT_EQ(resultId, 0u);
  EXPECT_EQ(Find<QueryPrintExFn>("DevQueryPrintEx")(nullptr), 1);
  EXPECT_EQ(Find<DocumentEventFn>("DrvDocumentEvent")(&printer_, nullptr, 1, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(Find<JobAttributesFn>("DrvQueryJobAttributes")(&printer_, nullptr, 0, 4, nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, SheetExportsTest,
                         ::testing::Values(Build{QLK9UI_PATH, 1008, "K9"}, Build{QLA9UI_PATH, 1008, "A9"},
                                           Build{QLW4UI_PATH, 972, "W4"}, Build{QLA7UI_PATH, 912, "A7"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The printer-properties program's road: a printer of the store, its driver loaded from the
// driver record, the sheet answered, the settings stored.
class PrinterPropertiesProgramTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so its tests share one store and one printer, and a setting stored by
  // one test is seen by those after it.
  static void SetUpTestSuite() {
    App();
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
    // The process id keeps runs going on at the same time apart; the removal clears what an
    // earlier process with the same id may have left.
    folder_ = std::filesystem::path(::testing::TempDir()) / ("ql_ui_printer_properties_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The store is first used here, so it lives in the test's own folder.
    ::setenv("TAVIK_SETTINGS_DIR", folder_.c_str(), 1);
    ASSERT_EQ(plat::AddPrinterDriver({u"Kel QLP-W4", u"", plat::FromUtf8(QLW4UI_PATH), u"", u""}), plat::ERROR_SUCCESS);
    plat::PrinterRecord printer;
    printer.printerName = u"Sign Printer";
    printer.driverName = u"Kel QLP-W4";
    printer.portName = u"NUL:";
    ASSERT_EQ(plat::AddPrinter(printer), plat::ERROR_SUCCESS);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // disturb the results.
    std::filesystem::remove_all(folder_, ec);
  }
  // Opens the printer anew on each call, so it gives what is stored at that moment. A printer that
  // cannot be opened gives an empty vector, which the size checks then catch.
  static std::vector<std::uint8_t> StoredDevMode() {
    auto printer = plat::OpenSpoolPrinter(u"Sign Printer", plat::PrinterAccess::Default);
    return printer ? printer->GetRecord()->devMode : std::vector<std::uint8_t>{};
  }
  static inline std::filesystem::path folder_;
};

TEST_F(PrinterPropertiesProgramTest, PrinterSheetStoresOnOk) {
  std::vector<std::u16string> changed;
  const int listener = plat::AddDevModeChangeListener([&](std::u16string_view name) { changed.emplace_back(name); });
  std::string error;
  plat::test::PressWhenModalUp("Cancel");
  // The flag chooses the sheet: false for the printer's own, true for the document defaults. The
  // result is 1 for OK, 0 for Cancel and -1 for a failure described in `error`.
  EXPECT_EQ(plat::ShowPrinterProperties(u"Sign Printer", false, &error), 0) << error;
  EXPECT_TRUE(changed.empty());
  plat::test::PressWhenModalUp("OK");
  EXPECT_EQ(plat::ShowPrinterProperties(u"Sign Printer", false, &error), 1) << error;
  EXPECT_EQ(changed, std::vector<std::u16string>{u"Sign Printer"});
  plat::RemoveDevModeChangeListener(listener);
  EXPECT_EQ(plat::ShowPrinterProperties(u"No Such Printer", false, &error), -1);
  EXPECT_EQ(error, "no printer \"No Such Printer\"");
}

TEST_F(PrinterPropertiesProgramTest, DocumentDefaultsBecomeThePrintersOnOk) {
  const auto before = StoredDevMode();
  ASSERT_EQ(before.size(), 972u);
  std::string error;
  // Portrait instead of the default landscape.
  auto choosePortrait = [](QWidget* sheet) {
    for (auto* radio : sheet->findChildren<QAbstractButton*>())
      if (radio->text().remove('&') == "Portrait") radio->click();
  };
  plat::test::PressWhenModalUp("Cancel", choosePortrait);
  EXPECT_EQ(plat::ShowPrinterProperties(u"Sign Printer", true, &error), 0) << error;
  EXPECT_EQ(StoredDevMode(), before);
  plat::test::PressWhenModalUp("OK", choosePortrait);
  EXPECT_EQ(plat::ShowPrinterProperties(u"Sign Printer", true, &error), 1) << error;
  const auto after = StoredDevMode();
  ASSERT_EQ(after.size(), 972u);
  // 2 is landscape and 1 is portrait. Reading the old value as well proves that the click changed
  // something.
  EXPECT_EQ(plat::GetI16(before, plat::dmoff::Orientation), 2);
  EXPECT_EQ(plat::GetI16(after, plat::dmoff::Orientation), 1);
}

// The keys held in the program reach the driver library's sheet of the document defaults: Shift
// with D and K held while the Version tab is clicked shows the service lines. (The printer's own
// sheet has the Version page alone, shown as it opens.)
TEST_F(PrinterPropertiesProgramTest, TheChordOnTheVersionTabShowsTheServiceLines) {
  bool service = false;
  // The callback must close the sheet itself, or ShowPrinterProperties would not return. `service`
  // is read before Cancel, while the controls still exist.
  plat::test::DriveWhenModalUp([&](QWidget* sheet) {
    service = sheet_keys::TabShowsServiceLines(sheet, "Version", {Qt::Key_D, Qt::Key_K});
    plat::test::PressAt(plat::test::ButtonIn(sheet, "Cancel"));
  });
  std::string error;
  EXPECT_EQ(plat::ShowPrinterProperties(u"Sign Printer", true, &error), 0) << error;
  EXPECT_TRUE(service) << "the service lines stayed hidden";
}

// A termination signal ends a program while the driver library's sheet is open, through the
// program's own shutdown (with 128 + the signal) rather than the signal's default end.
TEST_F(PrinterPropertiesProgramTest, ATerminationSignalEndsTheProgramShowingTheDriversSheet) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    // The child turns its output into the pipe and becomes the host program at once; 127 marks a
    // failed start. It inherits TAVIK_SETTINGS_DIR, which is how it finds "Sign Printer" in this
    // suite's store.
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execl(SHEET_HOST, SHEET_HOST, "Sign Printer", nullptr);
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    ::close(out[1]);
    // Many times what showing the sheet takes; only a program that never shows it waits it out.
    pollfd ready{out[0], POLLIN, 0};
    char said[8] = {};
    // The parent has closed its own write end, so a child that dies early gives end of file and n
    // = 0 without waiting out the 60 seconds. At most 7 bytes are read, and "up\n" needs 3.
    const ssize_t n = ::poll(&ready, 1, 60000) == 1 ? ::read(out[0], said, sizeof said - 1) : 0;
    ::close(out[0]);
    // This check does not end the test, so a child that stayed silent is still signalled and
    // waited for below.
    EXPECT_EQ(std::string(said, std::size_t(n > 0 ? n : 0)), "up\n") << "the sheet did not show";
    ASSERT_EQ(::kill(pid, signal), 0);
    int status = 0;
    pid_t ended = 0;
    // waitpid with WNOHANG gives 0 while the child runs. 600 rounds of 100 ms allow it 60 seconds
    // to end.
    for (int tenths = 0; tenths < 600 && (ended = ::waitpid(pid, &status, WNOHANG)) == 0; ++tenths) ::usleep(100000);
    // A child that ignored the signal is killed and collected before the failure is reported, so
    // no process outlives the test.
    if (ended == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by its own shutdown";
    // SIGTERM is 15 and gives 143; SIGINT is 2 and gives 130.
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
  }
}

}  // namespace
