#pragma once
// How wide an object draws its cut outline: the cut pen's width in a print job, so the job
// carries the line the cutter follows; 0 (one pixel) on the screen and in the print preview.

#include "platform/gdi/dc.h"

int CutOutlineWidth(const plat::Dc& dc);
