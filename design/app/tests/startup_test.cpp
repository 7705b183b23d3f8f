// Start-up and shutdown of the design application in this process, with the outside parts the
// program depends on made to fail one by one: each failure shows its message (or none) and ends
// start-up or goes on as the program's rules say; a good start registers in the shared window
// table and shutdown leaves neither its table slot nor its socket behind.

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/splash_wnd.h"
#include "design/app/tests/app_test_support.h"
#include "design/datetime/lot_number.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "libs/modelinfo/model_definition.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ddi/engine_services.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_order.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/tests/window_press.h"

namespace {

namespace fs = std::filesystem;

constexpr ModelFlags kK9 = ModelFlags{1} << 23;

std::u16string TableName() {
  return u"TavikStartupTest" + plat::FromUtf8(std::to_string(::getpid()));
}

// A label file of the K9 written by the document itself.
fs::path WriteLabel(const fs::path& folder, const std::string& name) {
  const fs::path path = folder / name;
  theApp().m_modelFlags = kK9;
  CTavikDoc doc;
  doc.m_pageWidth = 700;
  doc.m_pageLength = 300;
  doc.SaveToFile(path);
  return path;
}

struct StartResult {
  bool started = false;
  std::vector<std::uint32_t> messages;
  ModelFlags model = 0;
  std::u16string title;
  fs::path path;                      // the label's file
  std::vector<std::u16string> recent;  // the recent-file list
  int pageWidth = 0;
  bool undoEnabled = true;
  int tableCount = -1;
  int tableCountAfterExit = -1;
  bool socketWhileRunning = false;
  bool socketAfterExit = true;
};

// Starts the application with the arguments and services, notes what it did, and shuts it down.
StartResult Start(const std::vector<std::string>& args, StartupServices services) {
  StartResult run;
  MessageRecorder messages;
  // A ptrnum start makes a new label, whose page setup (with a bound printer) is cancelled.
  plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  theApp().m_modelFlags = 0;
  theApp().m_foundModels = 0;
  services.tableName = TableName();
  services.showSplash = false;
  {
    CTavikDesignApp app(args, services);
    run.started = app.InitInstance();
    if (run.started) {
      run.model = theApp().m_modelFlags;
      run.title = app.GetMainFrame()->GetWindowText();
      run.path = app.GetMainFrame()->GetDocument()->GetPathName();
      const plat::RecentFileList& recent = app.GetMainFrame()->m_recentFiles;
      for (int i = 0; i < recent.GetSize(); ++i) run.recent.push_back(recent[i]);
      run.pageWidth = app.GetMainFrame()->GetDocument()->m_pageWidth;
      run.undoEnabled = app.GetMainFrame()->GetDocument()->OnUpdateEditUndo();
      run.tableCount = app.fileMapping().GetCount();
      run.socketWhileRunning = fs::exists(CMainFrame::SymbolSocketPath(int(::getpid())));
    }
    app.ExitInstance();
    CFileMapping look(TableName());
    if (look.Create()) run.tableCountAfterExit = look.GetCount();
    run.socketAfterExit = fs::exists(CMainFrame::SymbolSocketPath(int(::getpid())));
  }
  run.messages = messages.ids;
  return run;
}

// Services with a printer of the K9 found and bound.
StartupServices WithPrinter() {
  StartupServices s;
  s.discoverPrinters = [] { return kK9; };
  s.applyModelPrinter = [](std::uint64_t) {};
  return s;
}

// A K9 printer in the store: a label named on the command line opens over the store's printers.
void AddK9Printer() {
  ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
  ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--null"}), 0);
}

TEST(Startup, FailuresEndOrGoOnAsTheRulesSay) {
  struct Case {
    const char* what;
    bool definition;
    std::function<void(StartupServices&)> change;
    bool started;
    std::vector<std::uint32_t> messages;
  } cases[] = {
      {"no model definition", false, nullptr, false, {43318}},
      {"the language has no resources", true, [](StartupServices& s) { s.loadLanguage = [](int) { return false; }; },
       true, {43276}},
      {"no model printer", true, [](StartupServices& s) { s.discoverPrinters = [] { return std::uint64_t{0}; }; },
       false, {34020}},
      {"the shared window table cannot be made", true,
       [](StartupServices& s) { s.createTable = [](CFileMapping&) { return false; }; }, false, {}},
      {"a good start", true, nullptr, true, {}},
  };
  for (const Case& c : cases) {
    TestStore store(std::string("failures_") + std::to_string(&c - cases));
    if (c.definition) store.InstallModelDefinition(kK9);
    StartupServices services = WithPrinter();
    if (c.change) c.change(services);
    const StartResult run = Start({}, services);
    EXPECT_EQ(run.started, c.started) << c.what;
    EXPECT_EQ(run.messages, c.messages) << c.what;
    EXPECT_EQ(run.tableCountAfterExit, 0) << c.what;
    EXPECT_FALSE(run.socketAfterExit) << c.what;
  }
}

// The model definition a start reads, for the cases that need another one than the installed.
std::array<std::uint8_t, modelinfo::kRecordSize> g_definition{};

// A stored language that the model definition offers but that has no resources here (13, with
// its bit in MD11) is said once; the program runs with its own texts and keeps the value read.
// A language it does not offer is replaced by its default first, so nothing more is said.
TEST(Startup, ALanguageWithoutResourcesIsSaidOnceAndKept) {
  struct Case {
    std::uint32_t offered;  // MD11
    std::uint32_t stored;
    std::vector<std::uint32_t> messages;
    int language;
  } cases[] = {{0x1002, 13, {43276}, 13}, {0x1002, 2, {}, 2}, {0x0002, 13, {43319}, 2}};
  // The settings' key is named by the program's texts, which a start loads first.
  plat::SetProgramResources(plat::Resources::Load(u"Eng"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TestStore store("language_" + std::to_string(&c - cases));
    store.InstallModelDefinition(kK9);
    CModelInfo installed;
    ASSERT_TRUE(installed.Load());
    g_definition = installed.Record();
    for (int k = 0; k < 4; ++k) g_definition[420 + std::size_t(k)] = std::uint8_t(c.offered >> (8 * k));
    theApp().SetRegSetting(kSetLanguage, c.stored);
    StartupServices services = WithPrinter();
    services.loadModelInfo = [](CModelInfo& info) {
      return info.LoadFrom([](void* out) {
        std::memcpy(out, g_definition.data(), g_definition.size());
        return 0;
      });
    };
    // Every language in range has its resources: only the range decides.
    services.loadLanguage = [](int) { return true; };
    const StartResult run = Start({}, services);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.messages, c.messages);
    EXPECT_EQ(theApp().m_uiLanguage, c.language);
  }
}

TEST(Startup, FullTableRefusesTheWindow) {
  TestStore store("full_table");
  store.InstallModelDefinition(kK9);
  CFileMapping others(TableName());
  ASSERT_TRUE(others.Create());
  for (int i = 0; i < CFileMapping::kSlots; ++i) ASSERT_TRUE(others.Register(WindowHandle(::getppid())));
  const StartResult run = Start({}, WithPrinter());
  EXPECT_FALSE(run.started);
  EXPECT_EQ(run.messages, std::vector<std::uint32_t>{34289});
  EXPECT_EQ(others.GetCount(), CFileMapping::kSlots);
  others.Reset();
}

TEST(Startup, FileOpenInAnotherWindowIsRefused) {
  TestStore store("open_elsewhere");
  AddK9Printer();
  store.InstallModelDefinition(kK9);
  const fs::path label = WriteLabel(store.folder(), "shared.lpb");
  CFileMapping other(TableName());
  ASSERT_TRUE(other.Create());
  ASSERT_TRUE(other.Register(WindowHandle(::getppid())));
  ASSERT_TRUE(other.SetOwnPath(plat::FromFileSystemPath(label)));
  const fs::path previous = fs::current_path();
  fs::current_path(store.folder());
  const StartResult run = Start({"shared.lpb"}, WithPrinter());
  fs::current_path(previous);
  EXPECT_FALSE(run.started);
  EXPECT_EQ(run.messages, std::vector<std::uint32_t>{34008});
  // Only the other window stays listed.
  EXPECT_EQ(other.GetCount(), 1);
  other.Unregister();
}

// The named label opens as File Open opens it: over the store's printers, with an empty undo
// ring.
TEST(Startup, ChoosesTheModelAndOpensTheNamedLabel) {
  TestStore store("open");
  AddK9Printer();
  store.InstallModelDefinition(kK9 | ModelFlags{1} << 22);
  const fs::path label = WriteLabel(store.folder(), "price tag.lpb");
  StartupServices services = WithPrinter();
  services.discoverPrinters = [] { return kK9 | ModelFlags{1} << 22; };
  ModelFlags bound = 0;
  services.applyModelPrinter = [&bound](std::uint64_t model) { bound = model; };

  // Absolute and relative names, unknown switches ignored.
  const fs::path previous = fs::current_path();
  fs::current_path(store.folder());
  struct Case {
    std::vector<std::string> args;
  } cases[] = {{{label.string()}}, {{"price tag.lpb"}}, {{"./price tag.lpb"}}, {{"-nosuchswitch", "price tag.lpb"}}};
  for (const Case& c : cases) {
    const StartResult run = Start(c.args, services);
    EXPECT_TRUE(run.started) << c.args.back();
    EXPECT_TRUE(run.messages.empty()) << c.args.back();
    EXPECT_EQ(run.model, kK9);
    EXPECT_EQ(bound, kK9);
    EXPECT_EQ(run.title, u"price tag.lpb - TavikStudio");
    EXPECT_EQ(run.path, label) << "saving writes the file it came from";
    ASSERT_FALSE(run.recent.empty());
    EXPECT_EQ(run.recent[0], plat::FromFileSystemPath(label));
    EXPECT_EQ(run.pageWidth, 700);
    EXPECT_FALSE(run.undoEnabled) << "nothing to undo after the start";
    EXPECT_EQ(run.tableCount, 1);
    EXPECT_TRUE(run.socketWhileRunning);
    EXPECT_EQ(run.tableCountAfterExit, 0);
    EXPECT_FALSE(run.socketAfterExit);
  }

  // A file that is no label: the start ends with the reason.
  std::ofstream(store.folder() / "notes.lpb") << "not a label";
  const StartResult run = Start({"notes.lpb"}, services);
  EXPECT_FALSE(run.started);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.tableCountAfterExit, 0);
  fs::current_path(previous);
}

TEST(Startup, ModelWordOfTheCommandLineOverridesTheChoice) {
  TestStore store("ptrnum");
  store.InstallModelDefinition(kK9);
  struct Case {
    std::vector<std::string> args;
    ModelFlags model;
  } cases[] = {
      {{"-lang", "2", "-ptrnum", "16777216"}, ModelFlags{1} << 24},
      {{"-ptrnum", "0"}, kK9},
      {{}, kK9},
  };
  for (const Case& c : cases) {
    const StartResult run = Start(c.args, WithPrinter());
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.model, c.model) << (c.args.empty() ? "" : c.args.back());
  }
}

// A start whose last own switch is "ptrnum" (the product-label mode's restart) ends with File
// New: a label it named gives way to a new untitled one. With "lang" last the label stays.
TEST(Startup, ModelWordStartEndsWithANewLabel) {
  TestStore store("ptrnum_new");
  AddK9Printer();
  store.InstallModelDefinition(kK9);
  const fs::path label = WriteLabel(store.folder(), "a.lpb");
  for (const auto& [args, kept] : std::vector<std::pair<std::vector<std::string>, bool>>{
           {{label.string(), "-lang", "2", "-ptrnum", "8388608"}, false},
           {{label.string(), "-ptrnum", "8388608", "-lang", "2"}, true}}) {
    const StartResult run = Start(args, WithPrinter());
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.path, kept ? label : fs::path()) << args.back();
    EXPECT_EQ(run.title, kept ? u"a.lpb - TavikStudio" : u"Untitled - TavikStudio") << args.back();
  }
}

TEST(Startup, PrintSwitchesPrintTheFileWithoutAWindow) {
  TestStore store("print");
  AddK9Printer();
  store.InstallModelDefinition(kK9);
  WriteLabel(store.folder(), "a.lpb");
  const fs::path previous = fs::current_path();
  fs::current_path(store.folder());
  struct Case {
    std::vector<std::string> args;
    bool printed;
  } cases[] = {{{"-p", "a.lpb"}, true}, {{"-pt", "a.lpb", "Label printer"}, true}, {{"a.lpb"}, false}};
  for (const Case& c : cases) {
    StartupServices services = WithPrinter();
    services.tableName = TableName();
    services.showSplash = false;
    std::u16string printedFile, printTo;
    services.shellPrint = [&](const CTavikCmdLineInfo& info) -> std::optional<int> {
      printedFile = info.m_strFileName;
      printTo = info.m_strPrinterName;
      return 0;
    };
    MessageRecorder messages;
    CTavikDesignApp app(c.args, services);
    const bool started = app.InitInstance();
    EXPECT_EQ(started, !c.printed) << c.args.front();
    EXPECT_EQ(app.m_shellPrintStatus.has_value(), c.printed) << c.args.front();
    EXPECT_EQ(app.GetMainFrame() != nullptr, !c.printed) << "the print needs no window";
    if (c.printed) {
      EXPECT_EQ(printedFile, u"a.lpb");
      EXPECT_EQ(printTo, c.args.size() > 2 ? u"Label printer" : u"");
      EXPECT_TRUE(messages.ids.empty());
    }
    app.ExitInstance();
  }
  fs::current_path(previous);
}

TEST(Startup, SplashShowsForOrdinaryStartsOnly) {
  TestStore store("splash");
  AddK9Printer();
  store.InstallModelDefinition(kK9);
  MessageRecorder messages;  // a ptrnum start makes a new label, which looks for printers
  plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });  // and sets its page up
  WriteLabel(store.folder(), "a.lpb");
  const fs::path previous = fs::current_path();
  fs::current_path(store.folder());
  struct Case {
    std::vector<std::string> args;
    bool splash;
    bool postsFileNew;
  } cases[] = {{{}, true, true}, {{"a.lpb"}, true, false}, {{"-lang", "2"}, false, true},
               {{"-ptrnum", "8388608"}, false, true}};
  for (const Case& c : cases) {
    StartupServices services = WithPrinter();
    services.tableName = TableName();
    CSplashWnd::SetPostFileNew(false);
    CTavikDesignApp app(c.args, services);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(CSplashWnd::c_pSplashWnd != nullptr, c.splash) << (c.args.empty() ? "" : c.args.front());
    EXPECT_EQ(CSplashWnd::c_bPostFileNew, c.postsFileNew) << (c.args.empty() ? "" : c.args.front());
    app.ExitInstance();
    CSplashWnd::HideSplashScreen();
    CSplashWnd::EnableSplashScreen(false);
  }
  CSplashWnd::SetPostFileNew(false);
  fs::current_path(previous);
}

// While the named file opens, the splash is out of the band above the other windows, so that a
// message of the open shows above it; once the file is open it goes back there.
TEST(Startup, SplashStepsBelowTheTopBandWhileTheNamedFileOpens) {
  TestStore store("splash_band");
  AddK9Printer();
  store.InstallModelDefinition(kK9);
  plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  WriteLabel(store.folder(), "a.lpb");
  {
    std::ofstream bad(store.folder() / "bad.lpb", std::ios::binary);
    bad << "not a label";
  }
  const fs::path previous = fs::current_path();
  fs::current_path(store.folder());
  struct Case {
    const char* file;
    bool starts;
  } cases[] = {{"a.lpb", true}, {"bad.lpb", false}};
  for (const Case& c : cases) {
    std::vector<bool> topmostAtMessage;
    plat::ScopedMessageBoxHook watch([&](const plat::MessageBoxRequest&) {
      topmostAtMessage.push_back(CSplashWnd::c_pSplashWnd && plat::IsTopmost(*CSplashWnd::c_pSplashWnd));
      return plat::IDOK;
    });
    StartupServices services = WithPrinter();
    services.tableName = TableName();
    CTavikDesignApp app({c.file}, services);
    ASSERT_EQ(app.InitInstance(), c.starts) << c.file;
    if (c.starts) {
      ASSERT_NE(CSplashWnd::c_pSplashWnd, nullptr);
      EXPECT_TRUE(plat::IsTopmost(*CSplashWnd::c_pSplashWnd)) << "back in the band once the file is open";
    } else {
      EXPECT_FALSE(topmostAtMessage.empty()) << "the broken file is reported";
      for (bool topmost : topmostAtMessage) EXPECT_FALSE(topmost) << "a message under the splash";
    }
    app.ExitInstance();
    CSplashWnd::HideSplashScreen();
    CSplashWnd::EnableSplashScreen(false);
  }
  CSplashWnd::SetPostFileNew(false);
  fs::current_path(previous);
}

// A plain start shows the picture centred on the screen; while it shows, a key or a click on the
// main window is lost and leaves it up; its timer closes it and asks the frame for a new label,
// after which the same key and click do what they do.
TEST(Startup, SplashSwallowsPressesUntilItsTimerAsksForANewLabel) {
  TestStore store("splash_timer");
  store.InstallModelDefinition(kK9);
  MessageRecorder messages;
  plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  StartupServices services = WithPrinter();
  services.tableName = TableName();
  CSplashWnd::SetPostFileNew(false);
  {
    CTavikDesignApp app({}, services);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(CSplashWnd::c_pSplashWnd, nullptr);
    const plat::Rect shown = CSplashWnd::c_pSplashWnd->GetWindowRect();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(shown.Width(), plat::LoadBitmapResource(102).Width());
    EXPECT_LE(std::abs((shown.left + shown.right) / 2 - screen.center().x()), 1);
    EXPECT_LE(std::abs((shown.top + shown.bottom) / 2 - screen.center().y()), 1);

    CMainFrame& frame = *app.GetMainFrame();
    CTavikDoc* first = frame.GetDocument();
    QTabBar* tabs = frame.m_wndRibbonBar.widget()->findChild<QTabWidget*>()->tabBar();
    ASSERT_GT(tabs->count(), 1);
    const int tab = tabs->currentIndex();
    const int zoom = first->m_zoom;
    frame.ShowWindow(plat::SW_SHOW);
    const auto pressBoth = [&] {
      // The user has put the main window in front and the view has the keys.
      QApplication::setActiveWindow(frame.widget());
      frame.GetLayoutView()->widget()->setFocus();
      ClickKey(frame.GetLayoutView()->widget(), Qt::Key_F2);  // zoom in
      plat::test::PressAt(tabs, tabs->tabRect(tab == 0 ? 1 : 0).center());
      app.PumpMessages(5);
    };
    pressBoth();
    EXPECT_NE(CSplashWnd::c_pSplashWnd, nullptr) << "a press does not close it";
    EXPECT_EQ(tabs->currentIndex(), tab) << "the click reached the ribbon";
    EXPECT_EQ(frame.GetDocument()->m_zoom, zoom) << "the key reached the view";

    // Many times the 1.5 s the timer takes: this only ends a hang.
    ASSERT_TRUE(QTest::qWaitFor([] { return CSplashWnd::c_pSplashWnd == nullptr; }, 30000));
    app.PumpMessages(5);
    EXPECT_NE(frame.GetDocument(), first) << "File New came with the timer";
    const int newZoom = frame.GetDocument()->m_zoom;
    pressBoth();
    EXPECT_NE(tabs->currentIndex(), tab);
    EXPECT_GT(frame.GetDocument()->m_zoom, newZoom);
    app.ExitInstance();
  }
  CSplashWnd::EnableSplashScreen(false);
  CSplashWnd::SetPostFileNew(false);
}

TEST(Startup, BecomesScanOwnerAsTheOnlyDesignWindowBesideARunningScanApplication) {
  TestStore store("scan_owner");
  store.InstallModelDefinition(kK9);
  const WindowHandle self = WindowHandle(::getpid());
  struct Case {
    const char* what;
    int scanProcess;       // pid in the scan socket's name; 0: no socket
    int otherWindows;      // design windows already in the table
    WindowHandle expected;
  } cases[] = {
      {"no scan application", 0, 0, 0},
      {"scan application running", int(::getppid()), 0, self},
      {"its program has ended", 999999, 0, 0},
      {"another design window", int(::getppid()), 1, 0},
  };
  for (const Case& c : cases) {
    const fs::path socket = plat::UserRuntimeFolder() / ("tavikscan-" + std::to_string(c.scanProcess) + ".sock");
    if (c.scanProcess) std::ofstream(socket) << "";
    CFileMapping other(TableName());
    ASSERT_TRUE(other.Create());
    if (c.otherWindows) {
      ASSERT_TRUE(other.Register(WindowHandle(::getppid())));
    }
    StartupServices services = WithPrinter();
    services.tableName = TableName();
    services.showSplash = false;
    CTavikDesignApp app({}, services);
    ASSERT_TRUE(app.InitInstance()) << c.what;
    EXPECT_EQ(app.fileMapping().GetScanOwner(), c.expected) << c.what;
    app.ExitInstance();
    other.ClearScanOwner();
    if (c.otherWindows) other.Unregister();
    fs::remove(socket);
  }
}

TEST(Startup, ReadsTheStoredLotNumberSettings) {
  TestStore store("lot");
  store.InstallModelDefinition(kK9);
  const fs::path file = store.folder() / "lot.dat";
  LoadLotNoSettings(store.folder() / "none.dat");
  g_strLotYearCodes[0] = u"Q";
  g_strLotDayCodes[30] = u"Z9";
  g_strDateLayouts[0] = u"ddmmyy";
  ASSERT_TRUE(SaveLotNoSettings(file));
  ResetLotTables();
  OverrideLotNoSettingsPath(file);
  const StartResult run = Start({}, WithPrinter());
  OverrideLotNoSettingsPath({});
  ASSERT_TRUE(run.started);
  EXPECT_EQ(g_strLotYearCodes[0], u"Q");
  EXPECT_EQ(g_strLotDayCodes[30], u"Z9");
  EXPECT_EQ(g_strDateLayouts[0], u"ddmmyy");
  EXPECT_NE(g_nLotYears[0], 0) << "the defaults are set before the file is read";
  ResetLotTables();
}

// The colour table takes the sheet colour, the wire colour codes black to gray (the program
// never writes those: the store's defaults) and the three custom colours from the settings.
TEST(Startup, FillsTheColourTableFromTheColourSettings) {
  TestStore store("colours");
  store.InstallModelDefinition(kK9);
  const auto kept = theApp().m_colorTable;
  // A first start opens the settings the program writes.
  ASSERT_TRUE(Start({}, WithPrinter()).started);
  ASSERT_TRUE(theApp().SetRegSetting(kSetSheetColor, RGB(250, 240, 230)));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(theApp().SetRegSetting(kSetColor1 + i, RGB(1, 2, 100 + i)));
  ASSERT_TRUE(Start({}, WithPrinter()).started);
  CTavikApp& app = theApp();
  EXPECT_EQ(app.GetColorRgb(0), RGB(250, 240, 230));
  EXPECT_EQ(app.GetColorRgb(37), RGB(250, 240, 230));
  for (int index = 28; index <= 36; ++index) {
    std::uint32_t wire = 0;
    ASSERT_TRUE(app.GetRegSetting(kSetColorCodeBlack + index - 28, &wire));
    EXPECT_EQ(app.GetColorRgb(index), wire) << index;
  }
  EXPECT_NE(app.GetColorRgb(29), app.GetColorRgb(28)) << "brown is not black";
  for (int index = 38; index <= 40; ++index) EXPECT_EQ(app.GetColorRgb(index), RGB(1, 2, 100 + index - 38)) << index;
  EXPECT_EQ(app.GetColorRgb(2), RGB(255, 0, 0));
  theApp().m_colorTable = kept;
}

TEST(Startup, APrinterDriversMessageIsAMessageBoxOfTheProgram) {
  TestStore store("drivermessage");
  store.InstallModelDefinition(kK9);
  plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  StartupServices services = WithPrinter();
  services.tableName = TableName();
  services.showSplash = false;
  std::vector<plat::MessageBoxRequest> shown;
  {
    CTavikDesignApp app({}, services);
    ASSERT_TRUE(app.InitInstance());
    {
      plat::ScopedMessageBoxHook answer([&](const plat::MessageBoxRequest& request) {
        shown.push_back(request);
        return plat::IDOK;
      });
      // What the graphics driver does when it refuses a job, as the engine passes it on.
      plat::EngShowUserMessage(u"Label printer", u"The total print length exceeds 2 m.", 0x10030);
    }
    app.ExitInstance();
  }
  plat::SetUserMessageHandler({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].owner, nullptr);
  EXPECT_EQ(shown[0].caption, u"Label printer");
  EXPECT_EQ(shown[0].text, u"The total print length exceeds 2 m.");
  EXPECT_EQ(shown[0].flags, 0x10030u);
}

TEST(Startup, IdlePassesRunAtLeastTen) {
  TestStore store("idle");
  store.InstallModelDefinition(kK9);
  StartupServices services = WithPrinter();
  services.tableName = TableName();
  services.showSplash = false;
  CTavikDesignApp app({}, services);
  ASSERT_TRUE(app.InitInstance());
  for (long pass = 0; pass < 10; ++pass) EXPECT_TRUE(app.OnIdle(pass)) << pass;
  EXPECT_FALSE(app.OnIdle(11));
  app.ExitInstance();
}

// The tenth idle pass refreshes the table-cell alignment panel, but not while the window is
// minimised.
TEST(Startup, TenthIdlePassRefreshesTheCellPanelUnlessTheWindowIsMinimised) {
  TestStore store("idle_refresh");
  store.InstallModelDefinition(kK9);
  StartupServices services = WithPrinter();
  services.tableName = TableName();
  services.showSplash = false;
  CTavikDesignApp app({}, services);
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.GetMainFrame();
  frame.ShowCellAlignPanel(0, {});
  // Nothing is selected: a refresh greys the alignment pictures; one is lit to see whether it came.
  auto* picture = frame.m_wndCellAlign.GetDlgItem(CTableCellAlignNewDlg::IDC_FIRST);
  ASSERT_NE(picture, nullptr);
  ASSERT_FALSE(picture->IsWindowEnabled());
  for (const bool minimised : {true, false}) {
    picture->EnableWindow(true);
    if (minimised) frame.widget()->showMinimized();
    else frame.widget()->showNormal();
    ASSERT_EQ(frame.IsIconic(), minimised);
    app.OnIdle(10);
    EXPECT_EQ(picture->IsWindowEnabled(), minimised) << (minimised ? "refreshed while minimised" : "not refreshed");
  }
  app.ExitInstance();
}

}  // namespace
