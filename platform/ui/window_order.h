#pragma once
// A top-level window's place in the stacking order: in the band above the other windows, or
// among them (a window that is shown stays shown).

#include "platform/ui/window.h"

namespace plat {

void SetTopmost(Window& window, bool topmost);
bool IsTopmost(const Window& window);

}  // namespace plat
