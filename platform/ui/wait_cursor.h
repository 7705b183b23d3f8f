#pragma once
// The wait cursor over every window of the program while a long operation runs on the
// user-interface thread, and the Escape key that stops such an operation.

#include <chrono>
#include <memory>

namespace plat {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool shown_ = false;
};

// While it lives, a long operation on the user-interface thread lets the program repaint (its
// progress shows as it goes) and keeps the Escape key as its cancel. Every other input to the
// program's windows is dropped meanwhile: a click or key must not start another command under
// the operation, nor close a window it works in.
class EscapeWatch {
 public:
  EscapeWatch();
  ~EscapeWatch();
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;
  // Delivers what is queued, at most every few hundredths of a second (the first call always);
  // true once Escape was pressed, from the keyboard or as a WM_KEYDOWN posted to a window.
  bool Poll();

 private:
  struct Filter;
  std::unique_ptr<Filter> filter_;
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace plat
