// The scan application's roads through its own window: a page scanned from SANE's `test` backend
// with the scan command and traced; Save Symbol answered in the symbol library's dialog and the
// file read back with the library; the Read Symbol switch opening the library's browser at
// start-up and taking the chosen symbol.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/settings_store.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/modal_press.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/window.h"
#include "scan/app/main_frame.h"
#include "scan/app/scan_dialogs.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/app/tests/scan_program_fixture.h"
#include "scan/editor/imaging_kit.h"
#include "symbolfile/tvsymbolrw.h"

namespace {

namespace fs = std::filesystem;
using scan_test::ScanProgram;

QWidget* Control(QDialog& dialog, unsigned id) {
  for (QWidget* child : dialog.findChildren<QWidget*>()) {
    const QVariant owner = child->property("platWindow");
    if (owner.isValid() && static_cast<plat::Window*>(owner.value<void*>())->GetDlgCtrlID() == id) return child;
  }
  return nullptr;
}

// Answers the library's next modal dialogs, one step each, through their widgets as a user would;
// the titles of the dialogs seen. A dialog past the steps (a message) is seen and cancelled.
QStringList Answer(std::vector<std::function<void(QDialog&)>> steps, const std::function<void()>& call) {
  QStringList seen;
  QTimer timer;
  std::size_t next = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    // The library reads the installed model when it is loaded, before this test's store exists:
    // its language is told missing once, and it goes on in English.
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->text().startsWith("Unable to apply the selected language")) return dialog->accept();
    seen << dialog->windowTitle();
    if (next < steps.size()) steps[next++](*dialog);
    else dialog->reject();
  });
  timer.start(5);
  call();
  return seen;
}

void Click(QDialog& dialog, unsigned id) {
  if (auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id))) button->click();
}

TEST_F(ScanProgram, APageScannedFromTheSaneTestBackendOpensAndTraces) {
  // The fixture gives SANE a configuration that enables only its `test` backend.
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  {
    CTavikScanApp app({}, Services());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.GetMainFrame();
    frame.SendMessage(plat::WM_COMMAND, ID_READ_SCANNER);
    scan::CTavikScanDoc& doc = *frame.GetDocument();
    ASSERT_TRUE(doc.HasPicture()) << (messages.empty() ? "" : plat::ToUtf8(messages[0]));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(doc.HasSourcePicture());
    // The backend's page is 80 mm wide.
    scan::IKImageInfo info;
    ASSERT_EQ(scan::IKGetImageType(doc.GetSourcePicture(), &info), 1);
    ASSERT_GT(info.xDpi, 0u);
    EXPECT_NEAR(info.width * 254.0 / info.xDpi, 800, 20);
    EXPECT_FALSE(frame.m_wndToolBar.GetComboItems(ID_ZOOM_BOX).empty());
    frame.SendMessage(plat::WM_COMMAND, 32830);  // Make Outline
    ASSERT_TRUE(doc.HasOutline()) << (messages.empty() ? "" : plat::ToUtf8(messages[0]));
    EXPECT_EQ(doc.GetOutline().front().type & 0xFF, 6u);
    app.ExitInstance();
  }
}

// New takes the size from its dialog in 0.1 mm: pixels of 1/400 inch rounded, inches and
// millimetres truncated.
TEST_F(ScanProgram, NewSymbolSizeFromTheDialogsUnit) {
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  struct Case {
    unsigned unit;
    const char16_t *width, *height;
    std::int32_t tenthsWide, tenthsHigh;
  } cases[] = {{CNewSheetDlg::IDC_PIXELS, u"3308", u"4676", 2101, 2969},  // 2100.58 and 2969.26, + 0.5
               {CNewSheetDlg::IDC_INCHES, u"8.27", u"11.69", 2100, 2969},
               {CNewSheetDlg::IDC_MILLIMETRES, u"210.1", u"296.9", 2101, 2969}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tenthsWide);
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      d.ClickButton(c.unit);
      d.SetDlgItemText(CNewSheetDlg::IDC_WIDTH, c.width);
      d.SetDlgItemText(CNewSheetDlg::IDC_HEIGHT, c.height);
      d.ClickButton(plat::IDOK);
    });
    frame.SendMessage(plat::WM_COMMAND, ID_FILE_NEW_SYMBOL);
    const plat::ConstByteSpan header{frame.GetDocument()->GetSymbol().header.bytes, sizeof(TAG_SymbolData::header.bytes)};
    EXPECT_EQ(plat::GetI32(header, tvsymbolrw::kHeaderWidthOffset), c.tenthsWide);
    EXPECT_EQ(plat::GetI32(header, tvsymbolrw::kHeaderHeightOffset), c.tenthsHigh);
  }
  app.ExitInstance();
}

TEST_F(ScanProgram, SaveSymbolWritesTheOutputCopyAndTheReadSwitchOpensItAgain) {
  const fs::path symbols = folder_ / "symbols";
  fs::create_directories(symbols / "Group");
  const std::u16string symbolPath = plat::FromUtf8(symbols.string()) + u"/";
  // A triangle and a square apart from the page's corner, with a curve's codes among them.
  scan_test::SymbolRecord shape({{300, 200}, {900, 200}, {600, 700}, {1000, 800}, {1300, 800}, {1300, 1100}, {1000, 1100}},
                                {6, 2, 3, 6, 4, 4, 5});
  {
    CTavikScanApp app({}, Services());
    ASSERT_TRUE(app.InitInstance());
    app.m_settings.SymbolPath = symbolPath;
    CMainFrame& frame = *app.GetMainFrame();
    scan::CTavikScanDoc& doc = *frame.GetDocument();
    ASSERT_EQ(doc.SetSymbol(shape.record, std::u16string_view(u"shape")), 1);
    const QStringList seen = Answer({[](QDialog& d) {
                                      if (auto* edit = qobject_cast<QLineEdit*>(Control(d, 1010))) edit->setText("Shape");
                                      Click(d, 1);
                                    }},
                                    [&] { frame.SendMessage(plat::WM_COMMAND, ID_FILE_SAVE_SYMBOL); });
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(doc.GetTitle(), u"Shape.pcf");
    app.ExitInstance();
  }
  ASSERT_TRUE(fs::exists(symbols / "Group" / "Shape.pcf"));
  TAG_SymbolData saved;
  TavikSymbolDataInit(&saved);
  ASSERT_EQ(TavikSymbolRead((symbolPath + u"Group/").c_str(), u"Shape.pcf", &saved), 1);
  // The output copy: points moved so that their box starts at 0,0; the size is the box's extent
  // plus one; the codes as they were.
  ASSERT_EQ(saved.count, 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(saved.points[i].x, shape.points[std::size_t(i)].x - 300) << i;
    EXPECT_EQ(saved.points[i].y, shape.points[std::size_t(i)].y - 200) << i;
    EXPECT_EQ(saved.codes[i], shape.codes[std::size_t(i)]) << i;
  }
  const plat::ConstByteSpan header{saved.header.bytes, sizeof saved.header.bytes};
  EXPECT_EQ(plat::GetI32(header, tvsymbolrw::kHeaderWidthOffset), 1001);
  EXPECT_EQ(plat::GetI32(header, tvsymbolrw::kHeaderHeightOffset), 901);
  TavikSymbolDataFree(&saved);

  // Started with -SR the program opens the library's browser by itself and takes the chosen symbol.
  CTavikScanApp app({"-SR"}, Services());
  ASSERT_TRUE(app.InitInstance());
  app.m_settings.SymbolPath = symbolPath;
  scan::CTavikScanDoc& doc = *app.GetMainFrame()->GetDocument();
  const QStringList seen = Answer({[](QDialog& d) { Click(d, 1); }}, [&] {
    scan_test::WaitFor(
        [&] {
          plat::ProcessPendingEvents();
          return doc.HasOutline();
        },
        10000);
  });
  EXPECT_EQ(seen, QStringList{"Select Symbol"});
  ASSERT_TRUE(doc.HasOutline());
  EXPECT_EQ(doc.GetOutline().size(), 7u);
  EXPECT_EQ(doc.GetTitle(), u"Shape.pcf");
  app.ExitInstance();
}

// The menu's keys in the window: Ctrl+I asks for a picture and Ctrl+O opens the library's browser,
// as their menu items do (the menu shows the keys, the window's key table binds them).
TEST_F(ScanProgram, TheKeysTheMenuShowsRunTheirCommands) {
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  app.m_settings.SymbolPath = plat::FromUtf8(folder_.path().string()) + u"/";
  CMainFrame& frame = *app.GetMainFrame();
  frame.ShowWindow(plat::SW_SHOW);
  QWidget* window = frame.widget();
  const auto press = [&](Qt::Key key) {
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, key, Qt::ControlModifier);
    plat::ProcessPendingEvents();
  };
  std::vector<std::u16string> asked;
  plat::CommonDialogHooks hooks;
  hooks.file = [&](const plat::FileDialogRequest& r) {
    asked.push_back(r.title);
    return plat::FileDialogResult{};
  };
  plat::ScopedCommonDialogHooks dialogs(hooks);
  press(Qt::Key_I);
  EXPECT_EQ(asked, std::vector<std::u16string>{plat::ProgramResources().String(34228)});
  const QStringList seen = Answer({[](QDialog& d) { d.reject(); }}, [&] { press(Qt::Key_O); });
  EXPECT_EQ(seen, QStringList{"Select Symbol"});
  app.ExitInstance();
}

// A fresh installation: the design program's symbol folder (its program folder's "\Symbol") cannot
// be made, so Save Symbol and Read Symbol use the folder of that name in the user's data folder,
// made on first use; a new group is made there and the symbol saved into it is offered again.
TEST_F(ScanProgram, SymbolsOnAFreshInstallationGoToTheUsersDataFolder) {
  const fs::path program = folder_ / "program";
  std::ofstream(program) << "a plain file where the program folder would be";
  {
    plat::RegKey key;
    ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio\\Path", key), plat::RegStatus::Success);
    ASSERT_EQ(key.SetString(u"SymbolPath", plat::FromUtf8(program.string()) + u"\\Symbol"), plat::RegStatus::Success);
  }
  const fs::path data = folder_ / "data";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::vector<std::u16string> messages;
  int languageTold = 0;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    // The library reads the installed model when it is loaded, before this test's store exists:
    // its language is told missing once at most, and it goes on in English.
    if (r.text.starts_with(u"Unable to apply the selected language")) ++languageTold;
    else messages.push_back(r.text);
    return plat::IDOK;
  });
  {
    CTavikScanApp app({}, Services());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.GetMainFrame();
    scan_test::SymbolRecord shape({{300, 200}, {900, 200}, {600, 700}}, {6, 2, 3});
    ASSERT_EQ(frame.GetDocument()->SetSymbol(shape.record, std::u16string_view(u"shape")), 1);
    // New Group from the save dialog (its own dialog opens from there), then the name and Save.
    const QStringList seen = Answer({[](QDialog& save) {
                                       QTimer::singleShot(0, &save, [&save] {
                                         Click(save, 1026);
                                         if (auto* edit = qobject_cast<QLineEdit*>(Control(save, 1010))) edit->setText("Shape");
                                         Click(save, 1);
                                       });
                                     },
                                     [](QDialog& make) {
                                       if (auto* edit = qobject_cast<QLineEdit*>(Control(make, 1006))) edit->setText("Mine");
                                       Click(make, 1);
                                     }},
                                    [&] { frame.SendMessage(plat::WM_COMMAND, ID_FILE_SAVE_SYMBOL); });
    EXPECT_EQ(seen.size(), 2) << seen.join(", ").toStdString();
    EXPECT_TRUE(messages.empty()) << plat::ToUtf8(messages.front());
    EXPECT_TRUE(fs::exists(data / "tavik" / "Symbol" / "Mine" / "Shape.pcf"));
    // Read Symbol offers the new group.
    QStringList groups;
    Answer({[&](QDialog& read) {
             if (auto* box = qobject_cast<QComboBox*>(Control(read, 1005)))
               for (int i = 0; i < box->count(); ++i) groups << box->itemText(i);
             read.reject();
           }},
           [&] { frame.SendMessage(plat::WM_COMMAND, ID_FILE_READ_SYMBOL); });
    EXPECT_TRUE(groups.contains("Mine")) << groups.join(", ").toStdString();
    app.ExitInstance();
  }
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(fs::exists(folder_ / "Symbol"));
  EXPECT_LE(languageTold, 1);
}

// Clicks the menu bar's `menu` and then its `item`, where a user clicks them.
void ClickMenuItem(QWidget* window, const QString& menu, const QString& item) {
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* popup = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == menu) popup = a;
  ASSERT_NE(popup, nullptr) << menu.toStdString();
  plat::test::PressAt(bar, bar->actionGeometry(popup).center());
  QMenu* shown = popup->menu();
  ASSERT_TRUE(shown != nullptr && scan_test::WaitFor(
                                      [&] {
                                        plat::ProcessPendingEvents();
                                        return shown->isVisible();
                                      },
                                      5000));
  QAction* target = nullptr;
  for (QAction* a : shown->actions())
    if (a->text() == item) target = a;
  ASSERT_NE(target, nullptr) << item.toStdString();
  ASSERT_TRUE(target->isEnabled()) << item.toStdString() << " is disabled";
  plat::test::PressAt(shown, shown->actionGeometry(target).center());
  plat::ProcessPendingEvents();
}

// File > Select Scanner lists the scanners SANE finds, the one in use selected; the one chosen
// with Select is the one Read Scanner scans from, and Cancel keeps the one before.
TEST_F(ScanProgram, SelectScannerChoosesTheSourceTheScanReadsFrom) {
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  ASSERT_TRUE(app.m_scanner);
  const std::vector<std::string> sources = scan::IKScanSources(app.m_scanner.get());
  ASSERT_GE(sources.size(), 2u);  // the test backend offers two devices
  frame.ShowWindow(plat::SW_SHOW);
  QWidget* window = frame.widget();
  const auto choose = [&](int row, const QString& button) {
    int shownRow = -2;
    plat::test::DriveWhenModalUp([&](QWidget* dialog) {
      auto* list = qobject_cast<QListWidget*>(plat::test::ControlIn(dialog, CSelectSourceDlg::IDC_SOURCES));
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->count(), int(sources.size()));
      shownRow = list->currentRow();
      plat::test::PressAt(list->viewport(), list->visualItemRect(list->item(row)).center());
      plat::test::PressAt(plat::test::ButtonIn(dialog, button));
    });
    ClickMenuItem(window, "&File", "Select Scanner...");
    return shownRow;
  };
  std::string inUse;
  EXPECT_EQ(choose(1, "Select"), 0);
  ASSERT_EQ(scan::IKScanList(app.m_scanner.get(), &inUse), 1);
  EXPECT_EQ(inUse, sources[1]);
  EXPECT_EQ(choose(0, "Cancel"), 1);
  ASSERT_EQ(scan::IKScanList(app.m_scanner.get(), &inUse), 1);
  EXPECT_EQ(inUse, sources[1]);
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  ClickMenuItem(window, "&File", "Read Scanner...");
  EXPECT_TRUE(frame.GetDocument()->HasSourcePicture()) << (messages.empty() ? "" : plat::ToUtf8(messages[0]));
  app.ExitInstance();
}

// File > Exit ends the program the way the close box does: the questions first, the symbol sent
// to the design program on Yes; No to sending closes the window.
TEST_F(ScanProgram, FileExitClosesWithTheQuestionsOfTheCloseBox) {
  CTavikScanApp app({}, Services());
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  scan_test::SymbolRecord shape({{300, 200}, {900, 200}, {600, 700}}, {6, 2, 3});
  ASSERT_EQ(frame.GetDocument()->SetSymbol(shape.record, std::u16string_view(u"shape")), 1);
  frame.GetDocument()->ClearOutlineModified();
  frame.ShowWindow(plat::SW_SHOW);
  QWidget* window = frame.widget();
  std::vector<std::u16string> asked;
  int answer = plat::IDCANCEL;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    asked.push_back(r.text);
    return answer;
  });
  ClickMenuItem(window, "&File", "E&xit");
  EXPECT_EQ(asked, std::vector<std::u16string>{u"Do you want to paste symbol data ?"});
  EXPECT_TRUE(window->isVisible()) << "Cancel keeps the program open";
  asked.clear();
  answer = plat::IDNO;
  ClickMenuItem(window, "&File", "E&xit");
  EXPECT_EQ(asked, std::vector<std::u16string>{u"Do you want to paste symbol data ?"});
  EXPECT_FALSE(window->isVisible());
  app.ExitInstance();
}

// Runs `command` as user "nobody"; what it wrote to its output, or nullopt when the test cannot act
// as another user (not root, or no setpriv).
std::optional<std::string> RunAsNobody(const std::string& command) {
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) return std::nullopt;
  FILE* pipe = ::popen(("/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups " + command).c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  ::pclose(pipe);
  return out;
}

// A user who is not root, on fresh folders, before the design program ever ran, with the library
// installed read-only: Save Symbol (Ctrl+S) offers the shipped groups with their symbols, makes a
// new group and saves into it, says where the symbol went, and the browser (Ctrl+O) lists the
// shipped symbols beside the user's own.
TEST(ScanAsAUser, SavesANewGroupBesideTheShippedLibrary) {
  const fs::path programs = fs::path(TAVIKSCAN_PATH).parent_path();
  ASSERT_TRUE(fs::exists(programs / "Symbol" / "Signs" / "Arrow.pcf"));
  char home[] = "/tmp/scanuserXXXXXX";
  ASSERT_NE(::mkdtemp(home), nullptr);
  const fs::path runtime = fs::path(home) / "runtime";
  fs::create_directory(runtime);
  ::chown(home, 65534, 65534);
  ::chown(runtime.c_str(), 65534, 65534);
  ::chmod(runtime.c_str(), 0700);
  const std::string env = "env -i PATH=/usr/bin:/bin HOME=" + std::string(home) + " XDG_RUNTIME_DIR=" + runtime.string() +
                          " QT_QPA_PLATFORM=offscreen ";
  const auto installed = RunAsNobody(env + (programs / "tavikprinters").string() + " install-model 2>&1");
  if (!installed) {
    fs::remove_all(home);
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  }
  const std::string out = RunAsNobody(env + "/usr/bin/timeout 120 " + TAVIKSCAN_USER_PEER + " 2>/dev/null").value_or("");
  const fs::path own = fs::path(home) / ".local/share/tavik/Symbol";
  const bool saved = fs::exists(own / "Mine" / "Traced.pcf");
  const bool shippedCopied = fs::exists(own / "Shapes" / "Star.pcf") && fs::exists(own / "Signs" / "Dot.pcf");
  fs::remove_all(home);
  EXPECT_EQ(out.find("message:"), std::string::npos) << out;
  EXPECT_NE(out.find("save symbols: Arrow, Dot, Triangle\n"), std::string::npos) << out;
  EXPECT_NE(out.find("status: Traced.pcf saved in the symbol library " + (own / "Mine").string() + "/\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("read Signs: Arrow, Dot, Triangle\n"), std::string::npos) << out;
  EXPECT_NE(out.find("read groups: Mine, "), std::string::npos) << out;
  EXPECT_TRUE(saved);
  EXPECT_TRUE(shippedCopied);
  EXPECT_TRUE(fs::exists(programs / "Symbol" / "Signs" / "Arrow.pcf")) << "the shipped library stays";
}

}  // namespace
