#pragma once
// Key tables of a window, read from ACCELERATORS blocks of the resources (one key a line:
// "Ctrl+Z", 57643). Each key sends its command to the window as a menu item does, while the
// window or any window inside it has the focus; a command whose update rule greys it out is not
// sent. Fields with keys of their own (text boxes) keep them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class Window;

// The keys and commands of a table; nullopt when the resources lack it or a line is malformed.
std::optional<std::vector<std::pair<std::u16string, unsigned>>> LoadAcceleratorTable(unsigned resourceId);

// Installs table `resourceId` on `window`; false when it cannot be loaded or a key is not
// understood.
bool InstallAccelerators(Window& window, unsigned resourceId);

}  // namespace plat
