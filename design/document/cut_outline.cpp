// The cut outline's width by device.
#include "design/document/cut_outline.h"

#include "design/document/document_view.h"

int CutOutlineWidth(const plat::Dc& dc) { return dc.IsPrinting() && g_nPrintKind != 9 ? g_nCutPenWidth : 0; }
