#pragma once
// The wait cursor over every window of the program while a long operation runs on the
// user-interface thread.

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

}  // namespace plat
