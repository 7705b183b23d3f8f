/*
 * Answers a modal message box from one of three sources, tried in order: the installed hook, the
 * watcher for unanswered modals, and finally a real QMessageBox. Hook and watcher live in
 * function-local statics; the Scoped classes swap a value in on construction and put the former
 * one back on destruction, so nested scopes must end in reverse order of creation. The type bits
 * of the flags pick both the buttons shown and the answer given when nobody is there to click.
 */
#include "platform/ui/message_box.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

UnansweredModalWatcher& Watcher() {
  static UnansweredModalWatcher watcher;
  return watcher;
}

// MB_ABORTRETRYIGNORE has no Cancel, so Abort stands in for it. MB_OK and unknown types end in the
// default, which agrees with the single OK button that ButtonsOf gives them.
int LeastAnswer(unsigned flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
  }
}

struct ButtonSpec {
  int id;
  QMessageBox::StandardButton button;
};

// The order counts: MessageBox uses the position in this list for the default button and to turn
// the clicked button back into its id. The list has at least one entry for every type.
std::vector<ButtonSpec> ButtonsOf(unsigned flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
    case MB_YESNOCANCEL: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
    case MB_RETRYCANCEL: return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
    default: return {{IDOK, QMessageBox::Ok}};
  }
}

}  // namespace

int MessageBox(Window* owner, std::u16string_view text, std::u16string_view caption, unsigned flags) {
  MessageBoxRequest request{owner, std::u16string(text), std::u16string(caption), flags};
  // Filled in before the hook and the watcher are asked, so both see the caption a user would see.
  if (request.caption.empty())
    if (Application* app = Application::Current()) request.caption = app->appName();
  if (Hook()) return Hook()(request);
  if (TellUnansweredModal(u"message box \"" + request.caption + u"\": " + request.text)) return LeastAnswer(flags);

  EnsureUiRuntime();
  QMessageBox box(owner ? owner->widget() : nullptr);
  box.setWindowTitle(ToQString(request.caption));
  box.setText(ToQString(request.text));
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
  }
  const auto buttons = ButtonsOf(flags);
  std::vector<QPushButton*> made;
  for (const auto& b : buttons) made.push_back(box.addButton(b.button));
  // The default-button bits, shifted down by 8, are a zero-based index: MB_DEFBUTTON2 (0x100)
  // gives 1. An index past the set falls on the last button, so MB_DEFBUTTON3 (0x200) with
  // MB_YESNO gives min(2, 1) = 1, which is No.
  const std::size_t def = std::min<std::size_t>((flags & MB_DEFMASK) >> 8, made.size() - 1);
  box.setDefaultButton(made[def]);
  // Escape answers Cancel where there is one, else the only button; the platform does the same.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].id == IDCANCEL || buttons.size() == 1) box.setEscapeButton(made[i]);
  // A key held since before the box came up (the press that led to it) answers nothing, and a
  // key held in the box answers once.
  HeldKeyFilter heldKeys;
  // A Qt event filter sees just the events of the objects it is installed on, and the key goes to
  // whichever button has the focus, so the buttons need it as well as the box.
  box.installEventFilter(&heldKeys);
  for (QPushButton* b : made) b->installEventFilter(&heldKeys);
  box.exec();
  for (std::size_t i = 0; i < made.size(); ++i)
    if (box.clickedButton() == made[i]) return buttons[i].id;
  return buttons.size() == 1 ? IDOK : IDCANCEL;
}

int AnswerOnStandardError(const MessageBoxRequest& request) {
  // Caption "Save" with text "Disk\nfull" is printed as "Save: Disk full".
  std::u16string line = request.caption.empty() ? request.text : request.caption + u": " + request.text;
  std::replace(line.begin(), line.end(), u'\n', u' ');
  std::fprintf(stderr, "%s\n", ToUtf8(line).c_str());
  std::fflush(stderr);
  return LeastAnswer(request.flags);
}

int MessageBoxById(unsigned stringId, unsigned flags, Window* owner) {
  return MessageBox(owner, ProgramResources().String(stringId), {}, flags);
}

// The old watcher is moved out in the initialiser, before the body overwrites the slot with the
// new one.
ScopedUnansweredModalWatcher::ScopedUnansweredModalWatcher(UnansweredModalWatcher watcher) : previous_(std::move(Watcher())) {
  Watcher() = std::move(watcher);
}
ScopedUnansweredModalWatcher::~ScopedUnansweredModalWatcher() { Watcher() = std::move(previous_); }

bool TellUnansweredModal(const std::u16string& what) {
  // False tells the caller that nobody heard the text, so it goes on to show its window.
  if (!Watcher()) return false;
  Watcher()(what);
  return true;
}

ScopedMessageBoxHook::ScopedMessageBoxHook(MessageBoxHook hook) : previous_(std::move(Hook())) { Hook() = std::move(hook); }
ScopedMessageBoxHook::~ScopedMessageBoxHook() { Hook() = std::move(previous_); }

}  // namespace plat

namespace plat {

namespace {
// Atomic, so that beeps from different threads are all counted.
std::atomic<int> g_beeps{0};
}  // namespace

void MessageBeep(unsigned) {
  ++g_beeps;
  QApplication::beep();
}

int MessageBeepCount() { return g_beeps.load(); }

}  // namespace plat
