/*
 * Gives the design program's tests a private environment to start the program in, and drives its
 * windows through widget events as a user would. A TestStore points the settings, runtime and data
 * folders at a directory of its own before anything reads them, and undoes its changes to the
 * application object when it goes. StartedApp brings its own store, while StartWithK9Printer and
 * the printer tool work on the one the caller has already made. The click and typing helpers check
 * or repair toolkit state around each event, and a globally registered environment watches for
 * modal windows throughout the run.
 */
#include "design/app/tests/app_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/user_input.h"
#include "design/numbering/numbering_dlg.h"
#include "libs/modelinfo/model_definition.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

// No window of a test waits for a click nobody makes: a modal window that no hook of the test
// answers fails the test at once with what it says, and ends as Cancel.
class UnexpectedModalWindows : public testing::Environment {
 public:
  // Google Test calls this once before the first test and TearDown after the last, so one watcher
  // covers all fixtures and tests. ADD_FAILURE records the failure without leaving the callback,
  // so the watcher can still end the window.
  void SetUp() override {
    watcher_ = std::make_unique<plat::ScopedUnansweredModalWatcher>([](const std::u16string& what) {
      ADD_FAILURE() << "A modal window the test did not expect: " << plat::ToUtf8(what);
    });
  }
  void TearDown() override { watcher_.reset(); }

 private:
  std::unique_ptr<plat::ScopedUnansweredModalWatcher> watcher_;
};

// Google Test takes ownership of the environment, so nothing deletes it here. The constant exists
// for its initialiser, which registers the environment during static initialisation, before main
// can run the tests.
const auto* const kUnexpectedModalWindows = testing::AddGlobalTestEnvironment(new UnexpectedModalWindows);

}  // namespace

// The working folder and the application's discovery state are captured here, before a program
// start can change them. The braces fill Discovered in its declaration order, so a field added
// there needs its value at the same position here and a line in the destructor.
TestStore::TestStore(const std::string& name)
    : workingFolder_(std::filesystem::current_path()),
      discovered_{theApp().m_bShellPrint,       theApp().m_foundModels,      theApp().DRIVER_NAME_TABLE,
                  theApp().PAGE_LENGTH_TABLE,   theApp().PRINTER_LIST_TABLE, theApp().PrintersDiscovered,
                  theApp().DriverLayoutVersion} {
  // One folder per process: test programs run side by side.
  folder_ = std::filesystem::path(testing::TempDir()) / ("tavikdesign_" + name + "_" + std::to_string(::getpid()));
  std::error_code ec;
  // Clears what an earlier store of the same name in this process, or an earlier process with the
  // same id, left behind. The error code keeps a failed removal from throwing.
  std::filesystem::remove_all(folder_, ec);
  runtime_ = folder_ / "run";
  // This creates folder_ as well, as the parent of "run". The XDG rules want a runtime folder open
  // to its owner alone, hence the mode set next.
  std::filesystem::create_directories(runtime_);
  ::chmod(runtime_.c_str(), 0700);
  ::setenv("TAVIK_SETTINGS_DIR", folder_.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  // The user's data folder (user templates, the library copies, link data) is the store's too, so
  // nothing a test writes lands in the home folder or reaches the next test.
  if (const char* data = std::getenv("XDG_DATA_HOME")) dataHome_ = data;
  ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  // Comes after the variables are set, so that settings cached from here on belong to the new
  // folder.
  plat::ResetSettingsCache();
}

TestStore::~TestStore() {
  plat::ResetSettingsCache();
  // An empty dataHome_ means the variable did not exist, which differs from one set to an empty
  // text, so it is removed again.
  if (dataHome_) ::setenv("XDG_DATA_HOME", dataHome_->c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  std::error_code ec;
  // The process leaves the store's folder before the folder is deleted. Both calls take an error
  // code because an exception leaving a destructor would end the whole test program.
  std::filesystem::current_path(workingFolder_, ec);
  std::filesystem::remove_all(folder_, ec);
  CTavikApp& app = theApp();
  app.m_bShellPrint = discovered_.shellPrint;
  app.m_foundModels = discovered_.foundModels;
  app.DRIVER_NAME_TABLE = discovered_.driverNames;
  app.PAGE_LENGTH_TABLE = discovered_.pageLengths;
  app.PRINTER_LIST_TABLE = discovered_.printerLists;
  app.PrintersDiscovered = discovered_.printersDiscovered;
  app.DriverLayoutVersion = discovered_.driverLayoutVersion;
}

// Builds the record from zeros, so each field not written below is 0. The ASSERT at the end
// returns from this method only; the calling test goes on unless it checks for a fatal failure.
void TestStore::InstallModelDefinition(std::uint64_t installed, std::uint32_t charsetMask) {
  std::array<std::uint8_t, modelinfo::kRecordSize> record{};
  // Writes the lowest byte first whatever the host's byte order: 1 << 23 becomes 00 00 80 00.
  auto put32 = [&record](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) record[at + std::size_t(k)] = std::uint8_t(v >> (8 * k));
  };
  // The 64 model bits are split into two words, so model 23 lands in the first and model 32 is bit
  // 0 of the second.
  put32(0, std::uint32_t(installed));
  put32(4, std::uint32_t(installed >> 32));
  put32(140, charsetMask);
  put32(420, 2);  // English only
  put32(424, 2);
  put32(448, 0x3);  // serial numbering of ASCII digits and letters, as the printer tool installs
  put32(452, 1);  // cutter
  ASSERT_EQ(modelinfo::WriteModelDefinition(record), plat::RegStatus::Success);
}

// Quoting keeps an argument with a space, such as "Label printer", in one piece. The result is
// what std::system gives, a wait status on Linux: 0 is success, but exit code 1 arrives as 256, so
// compare with 0 only.
int RunPrinterTool(const std::vector<std::string>& args) {
  std::string command = TAVIKPRINTERS_PATH;
  for (const auto& a : args) command += " '" + a + "'";
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// The hook captures this object's address, so a recorder must stay where it was built. It reads
// the answer anew for each box, which lets a test change it between two messages.
MessageRecorder::MessageRecorder() : answer(plat::IDOK) {
  hook_ = std::make_unique<plat::ScopedMessageBoxHook>([this](const plat::MessageBoxRequest& box) {
    texts.push_back(box.text);
    // Stays 0 for a text whose id is not in the list below, even if it is one of the program's
    // strings. A test that expects another message by id has to add it there.
    std::uint32_t id = 0;
    // A file's messages go on with its path and the reason.
    for (std::uint32_t candidate : {43318u, 43276u, 34020u, 34289u, 34008u, 43319u, 34011u, 34079u, 43339u, 61697u, 61699u,
                                    34000u, 34127u, 34026u, 34054u, 34146u, 34149u, 34030u, 34144u}) {
      // The line break is part of the comparison so that a string which merely begins like a
      // longer one does not match it.
      const std::u16string known = plat::ProgramResources().String(candidate);
      if (box.text == known || box.text.starts_with(known + u"\n")) id = candidate;
    }
    ids.push_back(id);
    return answer;
  });
}

// Returns a value, so it uses EXPECT and ADD_FAILURE, as ASSERT needs a void function. Nothing
// here calls ExitInstance; that is left to the caller who receives the program.
std::unique_ptr<CTavikDesignApp> StartWithK9Printer(const std::u16string& tableName) {
  EXPECT_EQ(RunPrinterTool({"install-model"}), 0);
  EXPECT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--null"}), 0);
  StartupServices services;
  services.tableName = tableName + plat::FromUtf8(std::to_string(::getpid()));
  services.showSplash = false;
  services.listenForSymbols = false;
  auto app = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
  if (!app->InitInstance()) {
    ADD_FAILURE() << "the program did not start";
    return nullptr;
  }
  return app;
}

// The explicit idle passes do the control updates that a running message loop would do. Without
// them a button could still be greyed when ClickControl checks it.
CNumbering2Dlg* NumberFirstSelectable(CNumberingDlg& dlg) {
  ClickRow(*dlg.Item<plat::ListBox>(CNumberingDlg::IDC_SELECTABLE), 0);
  dlg.OnIdleUpdateCmdUI();
  ClickControl(dlg.GetDlgItem(CNumberingDlg::IDC_RIGHT));
  dlg.OnIdleUpdateCmdUI();
  ClickControl(dlg.GetDlgItem(plat::IDOK));
  return dlg.GetSettingsDialog();
}

std::set<std::u16string> FcFamilies(const std::string& pattern) {
  std::set<std::u16string> names;
  FILE* pipe = ::popen(("fc-list '" + pattern + "' family 2>/dev/null").c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    // For a line of nothing but line ends the search gives npos, and npos + 1 is 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of("\r\n") + 1);
    // A font with several names has them on one line: "A,B" adds A and B. The set drops the
    // repeats that come from several styles of one family.
    std::stringstream families(text);
    for (std::string name; std::getline(families, name, ',');) names.insert(plat::FromUtf8(name));
  }
  ::pclose(pipe);
  return names;
}

// A stream that did not open is at its end at once, so a missing file and an empty one give the
// same result.
std::vector<char> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The members are built in the order store, messages, app, so message boxes during start-up are
// already recorded. A failed start only leaves started false; the test has to check it.
StartedApp::StartedApp(const std::string& name, std::uint64_t model, std::uint32_t charsets,
                       std::function<void()> beforeStart)
    : store(name) {
  store.InstallModelDefinition(model, charsets);
  if (beforeStart) beforeStart();
  StartupServices services;
  services.discoverPrinters = [model] { return model; };
  services.applyModelPrinter = [](std::uint64_t) {};
  services.tableName = u"TavikFrameTest" + plat::FromUtf8(std::to_string(::getpid()));
  services.showSplash = false;
  app = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
  started = app->InitInstance();
}

// After this the members go in reverse order, so the program is destroyed while its store's folder
// still exists.
StartedApp::~StartedApp() { app->ExitInstance(); }

CMainFrame& StartedApp::frame() { return *app->GetMainFrame(); }

void ClickKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // The key may close the window and delete it; the QPointer then turns null instead of dangling.
  const QPointer<QWidget> window = target->window();
  QTest::keyClick(target, key, modifiers);
  if (QGuiApplication::keyboardModifiers() == Qt::NoModifier) return;
  // The release needs some window to arrive at: the target's own if it survived, else the focused
  // one, else the first top-level window.
  QWindow* handle = window && window->windowHandle() ? window->windowHandle() : QGuiApplication::focusWindow();
  if (handle == nullptr && !QGuiApplication::topLevelWindows().isEmpty()) handle = QGuiApplication::topLevelWindows().front();
  ASSERT_NE(handle, nullptr);
  const std::pair<Qt::KeyboardModifier, Qt::Key> keys[] = {
      {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
  // After Ctrl+A only the Control key is released. Going through a QWindow, not the widget, makes
  // the release update the toolkit's keyboard state.
  for (const auto& [modifier, modifierKey] : keys)
    if (modifiers & modifier) QTest::keyRelease(handle, modifierKey, Qt::NoModifier);
  EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier) << "a key's modifiers outlive it";
}

namespace {

// A false result tells the caller to send no press, so a failed check does not go on to a null or
// greyed widget. Qt counts a widget as visible and enabled only if its parents are too.
bool Clickable(const plat::Window* control, QWidget* part) {
  EXPECT_NE(control, nullptr);
  if (control == nullptr || part == nullptr) return false;
  EXPECT_TRUE(part->isVisible()) << "a hidden control, control " << control->GetDlgCtrlID();
  EXPECT_TRUE(part->isEnabled()) << "a greyed control, control " << control->GetDlgCtrlID();
  return part->isVisible() && part->isEnabled();
}

}  // namespace

void ClickControl(const plat::Window* control) {
  // A null control is passed on as a null widget, so that Clickable reports it as a test failure.
  QWidget* w = control ? control->widget() : nullptr;
  ClickControl(control, w, w ? w->rect().center() : QPoint());
}

void ClickControl(const plat::Window* control, QWidget* part, QPoint at) {
  if (Clickable(control, part)) plat::test::PressAt(part, at);
}

void DoubleClickControl(const plat::Window* control, QWidget* part, QPoint at) {
  if (Clickable(control, part)) plat::test::DoubleClickAt(part, at);
}

void TypeKeys(QWidget* target, std::u16string_view text) {
  // Uses ClickKey so that Ctrl is no longer held when the characters follow. An empty text stops
  // at the selection and deletes nothing.
  ClickKey(target, Qt::Key_A, Qt::ControlModifier);
  std::u16string_view rest = text;
  for (;;) {
    const std::size_t end = rest.find(u"\r\n");
    // Each character as a key carrying its text: the test library's own typing knows Latin-1 only.
    for (char16_t c : rest.substr(0, end))
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(QChar(c)), Qt::NoModifier);
    // For "ab\r\nc" the first pass types a and b, presses Enter and drops four characters; the
    // second finds no break, types c and ends here.
    if (end == std::u16string_view::npos) break;
    QTest::keyClick(target, Qt::Key_Return);
    rest.remove_prefix(end + 2);
  }
}
