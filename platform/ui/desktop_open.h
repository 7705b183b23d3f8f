#pragma once
// Opening a file or an address with the desktop's handler for the user of a window: what goes
// wrong is told in a box, not lost.

#include <string_view>

namespace plat {

class Window;

// Opens `fileOrAddress` (an absolute file path, or an address such as https://...). A file that
// is not there is told at once; a handler that does not start, or that ends refusing the target,
// is told once it has ended, in a box over `owner` (the window goes on meanwhile).
void OpenForUser(Window* owner, std::u16string_view fileOrAddress);

}  // namespace plat
