#pragma once
// The longest side the properties dialogs show and take, and the cut that brings a longer one back
// before a dialog opens.

#include "platform/base/geometry.h"

// In the document's units (tenths of a millimetre).
inline constexpr int kMaxDialogSide = 32000;

// Cuts a side of `base` longer than kMaxDialogSide back to it, keeping the top-left corner; true
// when a side was cut, which the dialogs then apply even when they are cancelled.
bool CutBackLongSides(plat::Rect& base);
