#pragma once
// Shared by the user-interface tests: the test resource set and a place for pictures.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

namespace plat::test {

// Where the tests write the pictures of the screens they render.
std::filesystem::path ScreenFolder();

// Answers every message box with `answer` and keeps what they said.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = IDOK);
  std::vector<MessageBoxRequest> boxes;

 private:
  ScopedMessageBoxHook hook_;
};

}  // namespace plat::test
