#pragma once
// What the design application's tests share: a private settings store and runtime folder with
// an installed model definition, and the messages the program showed, by string id.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QtCore/qnamespace.h>
#include <QPoint>

#include "design/shell/tavik_app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

class CMainFrame;
class CNumbering2Dlg;
class CNumberingDlg;
class CTavikDesignApp;
class QWidget;
class QWindow;

// A key pressed and let go on `target`, as a user types it. The test library's key clicks leave
// the toolkit's keyboard state holding their modifiers, which a later program selection in a
// list then takes for Ctrl held: the modifiers are let go through the window system, as a real
// key-up reports them.
void ClickKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A left click on `control` where a user clicks it: at the middle of its widget, or at `at` on
// the widget `part` of it (a list's rows, a bar's arrow). Its window is made the active one
// first, as the user's click makes it, so that the press moves the keyboard focus the way it does
// on a desktop (the control left hears it). A control that is hidden or greyed fails the test: no
// user could click it.
void ClickControl(const plat::Window* control);
void ClickControl(const plat::Window* control, QWidget* part, QPoint at);
// A double click there: press, release, the second press, release.
void DoubleClickControl(const plat::Window* control, QWidget* part, QPoint at);
// Keys typed into `target`: what it holds selected first (Ctrl+A), then `text`, a line break
// ("\r\n") typed as Enter.
void TypeKeys(QWidget* target, std::u16string_view text);

// Every test of the program runs watched: a message box, dialog, property sheet or file dialog
// that no hook of the test answers fails the test at once with its text and ends as Cancel
// (plat::ScopedUnansweredModalWatcher). A test that drives a real modal window through the
// toolkit puts `plat::ScopedUnansweredModalWatcher realWindows(nullptr);` around it.

class TestStore {
 public:
  // A fresh store in the test's temporary folder (named after `name`); the process uses it. The
  // program moves the working folder to the folders of its files, often inside the store: the
  // store puts it back as it goes, so the next test does not start in a folder removed. A program
  // start in this process also leaves what it found of the printers and whether it was started
  // to print (a real start begins a process without them): the store puts those back too.
  explicit TestStore(const std::string& name);
  ~TestStore();
  // A model definition with the models of `installed` (bits 0..35), English, every character set.
  void InstallModelDefinition(std::uint64_t installed, std::uint32_t charsetMask = 0x7FFFF);
  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& runtime() const { return runtime_; }

 private:
  std::filesystem::path folder_, runtime_, workingFolder_;
  std::optional<std::string> dataHome_;
  struct Discovered {
    bool shellPrint;
    ModelFlags foundModels;
    std::array<std::u16string, kModelCount> driverNames;
    std::array<std::int32_t, CTavikApp::kPageLengthEntries> pageLengths;
    std::array<CTavikApp::PrinterList, CTavikApp::kPrinterLists> printerLists;
    std::int32_t printersDiscovered;
    std::uint16_t driverLayoutVersion;
  } discovered_;
};

// The family names (every name of each) that `fc-list <pattern> family` lists.
std::set<std::u16string> FcFamilies(const std::string& pattern);

// The whole content of a file (empty when it cannot be read).
std::vector<char> ReadBytes(const std::filesystem::path& path);

// Runs tavikprinters with `args` on the current store; its exit status.
int RunPrinterTool(const std::vector<std::string>& args);

// The program started, without splash or symbol socket, on the current store after tavikprinters
// installed the model definition and one K9 printer; null (after a test failure) otherwise.
std::unique_ptr<CTavikDesignApp> StartWithK9Printer(const std::u16string& tableName);

// Serial Numbering's object dialog with its first selectable object moved to the numbered ones
// and OK pressed: the settings dialog that OK opened (null when none opened).
CNumbering2Dlg* NumberFirstSelectable(CNumberingDlg& dlg);

// Answers every message box with `answer` (OK unless changed) and keeps the string ids of the texts shown (0 for a text
// that is no string of the program).
class MessageRecorder {
 public:
  MessageRecorder();
  std::vector<std::uint32_t> ids;
  std::vector<std::u16string> texts;
  int answer;

 private:
  std::unique_ptr<plat::ScopedMessageBoxHook> hook_;
};

// The application started over a fresh store whose model definition has `model` (with the
// character sets of `charsets`), its printers found without a spooler; `beforeStart` runs on the
// store before start-up.
class StartedApp {
 public:
  explicit StartedApp(const std::string& name, std::uint64_t model, std::uint32_t charsets = 0x7FFFF,
                      std::function<void()> beforeStart = nullptr);
  ~StartedApp();
  CMainFrame& frame();

  TestStore store;
  MessageRecorder messages;
  std::unique_ptr<CTavikDesignApp> app;
  bool started = false;
};
