#pragma once
// Shared by the tests of the application's dialogs: the English resource set of the source tree,
// answered message boxes and colour choices, pictures of the dialogs.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

namespace tavik_test {

// Answers message boxes with `answer` and keeps what they said.
class MessageBoxes {
 public:
  explicit MessageBoxes(int answer = plat::IDOK);
  std::vector<plat::MessageBoxRequest> shown;

 private:
  plat::ScopedMessageBoxHook hook_;
};

// What a user would see wrong in the window: its layout problems less the overlaps of a group box
// with the controls it frames.
std::vector<std::string> LayoutFaults(const plat::Window& window);

// Writes the dialog's picture to <build>/screens/<name>.png and returns the path.
std::filesystem::path SaveScreen(const plat::Window& window, const std::string& name);

}  // namespace tavik_test
