#pragma once
// What every object's Draw asks first on the screen: whether its box meets what needs painting.

#include "platform/base/geometry.h"
#include "platform/gdi/dc.h"

// True when a screen paint may skip the object: its box grown by one unit misses the clip box
// grown by two (the units a pen's width or a rounding may reach past either). Never when
// printing: a printed page draws every object.
bool OutsideScreenClip(const plat::Dc& dc, const plat::Rect& position);
