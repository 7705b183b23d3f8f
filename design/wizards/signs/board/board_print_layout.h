#pragma once
// The construction board's print layout: one piece per printable frame, a text on the board's
// colour inside a cut frame, laid in columns across the tape. The wizard draws the pieces as its
// print image and, when the user places the board, appends them to the document.

#include <memory>
#include <string>
#include <vector>

#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/shell/model_flags.h"
#include "design/text/draw_text.h"
#include "design/wizards/signs/board/board_model_list.h"

class CTavikDoc;

// The colour indices of a board's pieces.
struct BoardPieceColours {
  int background = 6;
  int text = 0;
};
BoardPieceColours BoardColours(int boardColour);

struct BoardPiece {
  std::unique_ptr<CDrawRect> background;
  std::unique_ptr<CDrawCutFrame> cutFrame;
  std::unique_ptr<CDrawText> text;  // null when the text cannot be fitted into the piece
};

class BoardPrintLayout {
 public:
  BoardPrintLayout(const BoardLayout& board, int tapeWidth) : board_(board), tapeWidth_(tapeWidth) {}

  // The length of the laid-out pieces along the tape (0.1 mm).
  int MeasureBoard();
  // Every printable frame's piece, in frame order.
  std::vector<BoardPiece> BuildPieces();
  // Fits `content` into `box` on `text` with the board's face and largest character size: 1 when
  // it fits, 0 when it cannot be fitted (1 without a text object).
  int LayoutPieceText(const plat::Rect& box, CDrawText* text, const std::u16string& content, int colour);

  // Written by the text layout and the piece walk: the width of the last piece's text.
  int lastPieceWidth = 0;

 private:
  // The walk over the frames both the measure and the pieces take; `pieces` null measures.
  int Walk(std::vector<BoardPiece>* pieces);

  const BoardLayout& board_;
  int tapeWidth_;
};

// The print length kept within the model's page: at most 2000 mm, 1000 mm or 3000 mm by model,
// at least 30 mm on wide-format models, else 10 mm.
int ClampBoardPrintLength(int length, ModelFlags model);

// The board's pieces appended to `doc` (no background on a white board); false when no frame
// is printable.
bool PlaceBoardPieces(CTavikDoc& doc, const BoardLayout& board, int tapeWidth);
