#pragma once
// The browser's preview: a symbol fitted into the preview area and drawn with its drawing codes.

#include "platform/gdi/dc.h"
#include "symbolfile/symbol_data.h"

namespace tvsymbolrw {

// Rewrites the points in place as pixels of a `width` x `height` area, y downwards: 90 % of the
// area along the tighter side, centred.
void FitSymbolToPreview(TAG_SymbolData& symbol, int width, int height);
// Moves, lines, Bezier curves and closing lines along the codes, with the Dc's pen.
void DrawSymbolPreview(plat::Dc& dc, const TAG_SymbolData& symbol);

}  // namespace tvsymbolrw
