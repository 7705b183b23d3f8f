// The board's pieces: the walk over the frames, the text fitted into each piece, the colours by
// board colour and the print length.
#include "design/wizards/signs/board/board_print_layout.h"

#include <algorithm>

#include "design/document/tavik_doc.h"

using plat::Point;
using plat::Rect;

namespace {

// An unturned object on `r`: base, tracking rectangles, corners and centres.
void Place(CFrame& f, const Rect& r) {
  // Base and tracking geometry are set together so that none keeps values of an earlier placement;
  // LayoutPieceText places the same object up to three times.
  f.m_rcBase = f.m_rcTrackBase = f.m_rcPosition = f.m_rcTrackPosition = r;
  f.m_nAngle = f.m_nTrackAngle = 0;
  f.m_ptCenter = f.m_ptTrackCenter = MiddleOf(r);
  f.m_ptCorners = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}};
}

// The content's lines at every CR LF, at least one.
std::vector<std::u16string> Lines(const std::u16string& content) {
  // A break at the end counts: "A" followed by CR LF gives "A" and an empty line. An empty content
  // gives one empty line.
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = content.find(u"\r\n", start)) != std::u16string::npos; start = at + 2)
    lines.push_back(content.substr(start, at - start));
  lines.push_back(content.substr(start));
  return lines;
}

constexpr char16_t kRectangleName[] = u"Rectangle ";

}  // namespace

BoardPieceColours BoardColours(int boardColour) {
  // The colour comes unchecked from the list file, so any number other than 1 and 2 falls to the
  // default pair.
  switch (boardColour) {
    case 1: return {0, 1};
    case 2: return {1, 0};
    default: return {6, 0};
  }
}

// Fits the text by height first, then by width, and leaves the resulting width in lastPieceWidth
// for Walk. Returns 0 when no fitting size was found; a null `text` returns 1 and leaves
// lastPieceWidth as it was.
int BoardPrintLayout::LayoutPieceText(const Rect& box, CDrawText* text, const std::u16string& content, int colour) {
  if (text == nullptr) return 1;
  CDrawText& t = *text;
  t.m_nOutputMode = 4;
  t.m_strFaceName = board_.fontFace;
  t.m_nCharHeight = board_.largestCharacterSize;
  t.m_nColorIndex = colour;
  t.m_nWidthRatio = 100;
  t.m_strText = content;
  t.m_nCharCount = std::uint16_t(std::min<std::size_t>(content.size(), 0xFFFF));
  t.m_aLines = Lines(content);
  t.m_nLineCount = int(t.m_aLines.size());
  const int lines = t.Lines();
  const int boxHeight = box.bottom - box.top, boxWidth = box.right - box.left;
  // A box 380 high with three lines of 400 gives characters of 380 / 3 = 126; the lines then take
  // 378, and the 2 left over put the top 1 below the box's.
  if (boxHeight < t.m_nCharHeight * lines) t.m_nCharHeight = boxHeight / lines;
  const int top = box.top + (boxHeight - t.m_nCharHeight * lines) / 2;
  const int bottom = top + t.m_nCharHeight * lines;
  Rect measured{box.left, top, box.right, bottom};
  Place(t, measured);
  t.m_bAlignBorder = 0;
  // Measures the natural width, with border alignment off; the result decides between keeping the
  // text as it is and fitting it to the box.
  t.FitRectToText(measured);
  const int width = measured.right - measured.left;
  if (boxWidth >= width && board_.evenSpacing != 1) {
    const Rect r{box.left, top, measured.right, bottom};
    Place(t, r);
    t.m_rcText = r;
    lastPieceWidth = width;
    return 1;
  }
  // Too wide, or spread over the piece: the size and pitch that fill the box's width.
  const Rect spread{box.left, top, box.right, bottom};
  Place(t, spread);
  t.m_rcText = measured;
  t.m_bAlignBorder = 1;
  int ratio = t.m_nWidthRatio;
  double pitch = t.m_dPitch;
  // Works on copies, so a failed fit leaves the text's own ratio and pitch unchanged.
  const bool fitted = t.CalcFittedFont(&ratio, &pitch);
  if (fitted) {
    t.m_nWidthRatio = ratio;
    t.m_dPitch = pitch;
  }
  if (board_.evenSpacing == 1) {
    // A spread text fills its piece: the piece is as wide as the box.
    t.m_rcText = spread;
    lastPieceWidth = boxWidth;
    return fitted ? 1 : 0;
  }
  t.m_bAlignBorder = 0;
  Rect again = spread;
  // Measured again because the new ratio and pitch change the width the text takes.
  t.FitRectToText(again);
  const Rect r{box.left, top, again.right, bottom};
  Place(t, r);
  t.m_rcText = r;
  lastPieceWidth = again.right - again.left;
  return fitted ? 1 : 0;
}

// Measuring and building share this walk so that the length always agrees with the pieces; a null
// `pieces` only measures. Frames are stacked down the tape, then in further columns, and the last
// column's right edge is returned, 0 when no frame is printed.
int BoardPrintLayout::Walk(std::vector<BoardPiece>* pieces) {
  const BoardPieceColours colours = BoardColours(board_.colour);
  int x = 10, y = 10, columnRight = 0;
  const int count = std::min<int>(board_.frameCount, int(board_.frames.size()));
  for (int i = 0; i < count; ++i) {
    const BoardWizardTextItem& f = board_.frames[std::size_t(i)];
    // An unprinted frame takes no room: y does not advance.
    if (f.noPrint == 1) continue;
    // On a tape of 1000 with frames 400 high, y runs 10, 430, 850; the third would need 850 + 420
    // = 1270, so it opens a new column. An exact fit stays in the column.
    if (i > 0 && tapeWidth_ < y + f.height + 20) {
      // A new column at the last one's right edge, for the measure as for the pieces.
      y = 10;
      x = columnRight;
      columnRight = board_.overlay == 1 ? x + f.width + 20 : 0;
    }
    const Rect box{x + 10, y + 10, x + 10 + f.width - 20, y + 10 + f.height - 20};
    auto text = std::make_unique<CDrawText>(box);
    const int fits = LayoutPieceText(box, text.get(), f.text, pieces != nullptr ? colours.text : 0);
    // Overlaid pieces, and those whose text could not be fitted, take the frame's full width
    // instead of the text's.
    if (board_.overlay == 1 || fits == 0) lastPieceWidth = f.width - 20;
    const int peel = f.peelOff == 1 ? 30 : 0;
    if (pieces != nullptr) {
      BoardPiece piece;
      // The background reaches 10 beyond the cut frame on every side. As the next piece starts 20
      // after the cut frame, neighbouring backgrounds meet without a gap; change these margins
      // together with the steps of x and y.
      piece.background = std::make_unique<CDrawRect>(Rect{x - 10, y - 10, x - 10 + lastPieceWidth + 40 + peel,
                                                          y - 10 + f.height + 20});
      piece.background->m_nShapeKind = CDrawRect::kRectangle;
      piece.background->m_nCornerWidth = piece.background->m_nCornerHeight = 0;
      piece.background->m_bCmykPrint = 0;
      piece.background->m_nOutputMode = 4;
      piece.background->m_nLineStyle = 1;
      piece.background->m_nColorIndex = colours.background;
      piece.background->m_strName = kRectangleName;
      piece.cutFrame = std::make_unique<CDrawCutFrame>(Rect{x, y, x + lastPieceWidth + 20 + peel, y + f.height});
      piece.cutFrame->m_nKind = f.peelOff == 1 ? CDrawCutFrame::kTabbedRect : CDrawCutFrame::kRectangle;
      // A text that could not be fitted is dropped, leaving the piece with background and cut
      // frame only.
      if (fits == 1) piece.text = std::move(text);
      pieces->push_back(std::move(piece));
    }
    columnRight = std::max(columnRight, x + lastPieceWidth + 40 + peel);
    y += f.height + 20;
  }
  return columnRight;
}

int BoardPrintLayout::MeasureBoard() { return Walk(nullptr); }

std::vector<BoardPiece> BoardPrintLayout::BuildPieces() {
  std::vector<BoardPiece> pieces;
  Walk(&pieces);
  return pieces;
}

int ClampBoardPrintLength(int length, ModelFlags model) {
  // The 2000 test comes first and so outranks bit 6: a length of 25000 becomes 20000, 10000 or
  // stays 25000.
  const int longest = IsMaxLength2000Model(model) ? 20000 : (model & (ModelFlags{1} << 6)) ? 10000 : 30000;
  const int shortest = IsWideFormatModel(model) ? 300 : 100;
  return std::max(std::min(length, longest), shortest);
}

bool PlaceBoardPieces(CTavikDoc& doc, const BoardLayout& board, int tapeWidth) {
  BoardPrintLayout layout(board, tapeWidth);
  std::vector<BoardPiece> pieces = layout.BuildPieces();
  for (BoardPiece& p : pieces) {
    // A white board is the tape itself: no background is printed.
    if (board.colour != 1) doc.AddObject(std::move(p.background));
    doc.AddObject(std::move(p.cutFrame));
    if (p.text) doc.AddObject(std::move(p.text));
  }
  // Moving the objects out does not shrink the vector, so this still tells whether any frame gave
  // a piece.
  return !pieces.empty();
}
