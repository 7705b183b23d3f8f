#pragma once
// Runs "Symbol Properties" for an outline shape (the outline picture, the multi-colour symbol).

#include "design/document/outline_shape.h"
#include "design/picture/pict_dlg.h"

// Selects the shape alone, cuts a side beyond 32000 units back, fills the dialog (the CMYK box
// with `cmyk`: 0, 1 or 2 mixed) and runs it; true when its values are to be applied: after OK,
// or after a cut side even on Cancel.
bool RunSymbolProperties(COutlineShape& shape, CDocumentView* view, int cmyk, CPictDlg& dlg);
