#pragma once
// The two pictures of the construction-board wizard: the print image (the pieces of the working
// board as they print along the tape, scrolled) and the board image (a stored board with its
// frames and captions as the real board shows them). Both draw through temporary drawing objects
// onto a control's client area.

#include "design/shell/model_flags.h"
#include "design/wizards/signs/board/board_model_list.h"
#include "platform/base/geometry.h"
#include "platform/gdi/dc.h"

struct PrintImageScroll {
  int range = 0;  // 0 to range, in 0.1 mm along the tape
  bool visible = false;
};

// The scroll range of a print image of `length` on `client`: the part of the label the view
// cannot show, with its margins.
PrintImageScroll SetupPrintImageScroll(const plat::Rect& client, int length, int tapeWidth);

// Draws the working board's pieces on `client` from `scroll` (0.1 mm) on; the scroll range for
// the board's length, and whether any frame is printable.
struct PrintImage {
  PrintImageScroll scroll;
  bool printable = false;
};
PrintImage DrawPrintImage(plat::Dc& dc, const plat::Rect& client, plat::ColorRef background, const BoardLayout& board,
                          int tapeWidth, int scroll, ModelFlags model);

// Draws `stored` on `client`: the board in its colours, a row per frame with its caption, the
// content row taking the height the others leave. The captions are laid out as the working
// board's texts are (its face, largest size and spacing).
void DrawBoardImage(plat::Dc& dc, const plat::Rect& client, plat::ColorRef background, const BoardLayout& stored,
                    const BoardLayout& working);

// Where a scroll code (SB_LINELEFT .. SB_RIGHT) moves the print image from `position` in the
// range 0 to `maximum`: a page is a tenth of the range, a line a fifth of a page (at least 1 each);
// the position unchanged for a code that does not move it.
int ScrollPrintImage(int code, int position, int maximum, int thumb);
