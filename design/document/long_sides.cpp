// The properties dialogs' cut of over-long sides.
#include "design/document/long_sides.h"

#include <cstdint>

bool CutBackLongSides(plat::Rect& base) {
  bool cut = false;
  // In 64 bits: the sides of a damaged file's rectangle may span more than 32 bits can hold.
  if (std::int64_t(base.bottom) - base.top > kMaxDialogSide) {
    base.bottom = base.top + kMaxDialogSide;
    cut = true;
  }
  if (std::int64_t(base.right) - base.left > kMaxDialogSide) {
    base.right = base.left + kMaxDialogSide;
    cut = true;
  }
  return cut;
}
