#pragma once
// Message boxes with the platform's button sets, icons and default buttons, and the hook that
// answers them in tests (and in the small tools that render screens) instead of a user.

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/ui_types.h"

namespace plat {

class Window;

struct MessageBoxRequest {
  Window* owner = nullptr;
  std::u16string text;
  std::u16string caption;
  unsigned flags = MB_OK;
};

// Returns the answer (IDOK, IDCANCEL, IDYES ...).
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;

// The answer of the user (or the hook). The caption is the application's name when empty.
int MessageBox(Window* owner, std::u16string_view text, std::u16string_view caption = {}, unsigned flags = MB_OK);
// The text is string `stringId` of the program's resources.
int MessageBoxById(unsigned stringId, unsigned flags = MB_OK, Window* owner = nullptr);

// The system's alert sound for a refused value (the kind, MB_ICONEXCLAMATION and the like, is
// accepted; there is one sound).
void MessageBeep(unsigned type = MB_ICONEXCLAMATION);
// How many alert sounds this process has made: a refusal that says nothing but the sound is seen
// by the count going up.
int MessageBeepCount();

// Message boxes of a run without a window (a script, a service, no display): the caption and
// text go to standard error as one line, and the answer is the one that goes on least (Cancel,
// No, Abort; OK when it is the only button). Nobody is left waiting for a click.
int AnswerOnStandardError(const MessageBoxRequest& request);

// A modal window that nobody is there to answer. While a watcher is set, a message box, dialog,
// property sheet or common dialog that no hook answers is never left waiting for a click: the
// watcher hears what it says (a box's caption and text, a dialog's caption and texts) and the
// window ends with the answer that goes on least (Cancel, No, Abort; OK when it is the only
// button). The design program's tests set one, so that a window a test did not expect fails it
// at once; a test that drives a real modal window sets none (nullptr) for that while.
using UnansweredModalWatcher = std::function<void(const std::u16string& what)>;
class ScopedUnansweredModalWatcher {
 public:
  explicit ScopedUnansweredModalWatcher(UnansweredModalWatcher watcher);
  ~ScopedUnansweredModalWatcher();
  ScopedUnansweredModalWatcher(const ScopedUnansweredModalWatcher&) = delete;
  ScopedUnansweredModalWatcher& operator=(const ScopedUnansweredModalWatcher&) = delete;

 private:
  UnansweredModalWatcher previous_;
};
// The watcher set now; the platform's modal windows ask it when no hook answers them. True when
// there was one (it heard `what`).
bool TellUnansweredModal(const std::u16string& what);

// Installs a hook for its lifetime; the previous one comes back afterwards.
class ScopedMessageBoxHook {
 public:
  explicit ScopedMessageBoxHook(MessageBoxHook hook);
  ~ScopedMessageBoxHook();
  ScopedMessageBoxHook(const ScopedMessageBoxHook&) = delete;
  ScopedMessageBoxHook& operator=(const ScopedMessageBoxHook&) = delete;

 private:
  MessageBoxHook previous_;
};

}  // namespace plat
