#pragma once
// What every cut object draws with: the cut pen (the cut colour on screen, two printer dots wide
// when printing, 0 wide in the print preview) and the models whose cutter cannot follow free
// lines.

#include "platform/gdi/dc.h"

// Selects the cut pen, the hollow brush and COPYPEN; the caller restores the context. On the
// screen the display's depth picks the colour and is remembered for printing.
void SelectCutPen(plat::Dc& dc);
// Bit 11 without the cutter option, bit 19 and bit 26 cut no straight or traced lines.
bool CutsFreeLines();
