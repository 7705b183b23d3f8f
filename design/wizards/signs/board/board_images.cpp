// The print image and the board image of the construction-board wizard.
#include "design/wizards/signs/board/board_images.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "design/wizards/signs/board/board_print_layout.h"
#include "platform/ui/ui_types.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr char16_t kRectangleName[] = u"Rectangle ";
constexpr char16_t kLineName[] = u"Straight Line ";

// Halves round away from zero, unlike the plain int cast, which cuts towards zero.
int Round(double v) { return int(std::lround(v)); }

// Colour is an index, not an RGB value. The caller owns the object, and here it lives only as long
// as its drawing.
std::unique_ptr<CDrawRect> Rectangle(const Rect& r, int colour, int lineStyle) {
  auto rect = std::make_unique<CDrawRect>(r);
  rect->m_nOutputMode = 4;
  rect->m_nLineStyle = lineStyle;
  rect->m_nColorIndex = colour;
  rect->m_strName = kRectangleName;
  return rect;
}

void DrawLine(plat::Dc& dc, Point from, Point to, int colour) {
  CDrawRect line(Rect{from.x, from.y, to.x, to.y});
  line.m_nShapeKind = CDrawRect::kLine;
  line.m_nLineWidth = 0;
  line.m_nOutputMode = 4;
  line.m_nColorIndex = colour;
  line.m_ptLineStart = from;
  line.m_strName = kLineName;
  line.Draw(dc);
}

struct Margins {
  int horizontal, vertical;
  Rect inner;
};
// An eightieth of the width is left free on each side and a quarter of the height above and below,
// so the tape fills about half the control. A client of 800 x 100 gives margins 10 and 25 and an
// inner area of 780 x 50.
Margins PrintMargins(const Rect& client) {
  const int h = (client.right - client.left) / 80, v = (client.bottom - client.top) / 4;
  return {h, v, Rect{client.left + h, client.top + v, client.right - h, client.bottom - v}};
}

}  // namespace

PrintImageScroll SetupPrintImageScroll(const Rect& client, int length, int tapeWidth) {
  const Margins m = PrintMargins(client);
  const int innerH = m.inner.bottom - m.inner.top;
  // Each of these is divided by or scales the tape below; with nothing to show, the result is the
  // default range 0 with the bar hidden.
  if (tapeWidth <= 0 || innerH <= 0 || length <= 0) return {};
  // Logical units per device unit along the tape.
  const double scale = double(length) / Round(double(length) / tapeWidth * innerH);
  const int visible = Round((client.right - client.left) * scale);
  const int margin = Round(m.horizontal * scale);
  // On a client 800 wide with margins of 10, that scale makes 8000 visible and the margin 100: 200
  // - 8000 + 10000 = 2200 to scroll. A length of 3000 gives a negative number, so the bar is
  // hidden.
  const int range = 2 * margin - visible + length;
  return range > 0 ? PrintImageScroll{range, true} : PrintImageScroll{0, false};
}

PrintImage DrawPrintImage(plat::Dc& dc, const Rect& client, plat::ColorRef background, const BoardLayout& board,
                          int tapeWidth, int scroll, ModelFlags model) {
  plat::SavedDc saved(dc);
  // The client rectangle is in device units, so it is filled before the mapping is set up; the
  // clip further down has to convert it first.
  dc.FillSolidRect(client, background);
  const Margins m = PrintMargins(client);
  BoardPrintLayout layout(board, tapeWidth);
  PrintImage result;
  int length = layout.MeasureBoard();
  // The range uses the measured length, before the model's limit is applied to it for the drawing.
  result.scroll = SetupPrintImageScroll(client, length - 10, tapeWidth);
  length = ClampBoardPrintLength(length, model);
  if (tapeWidth <= 0) return result;
  const int innerH = m.inner.bottom - m.inner.top;
  // Only this mode, with MM_ISOTROPIC, takes extents from the caller, so it must be set before
  // them; here x and y may also scale independently.
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(length - 10, tapeWidth);
  dc.SetWindowOrg(0, 0);
  const int viewportW = std::max(1, Round(double(length - 10) / tapeWidth * innerH));
  dc.SetViewportExt(viewportW, std::max(1, innerH));
  // Turns the scroll from tape units into pixels. The product is formed in 64 bits because it can
  // outgrow an int before the division: 2200 * 1000 / 10000 moves the image 220 pixels left.
  const int scrollDevice = int(std::int64_t(scroll) * viewportW / std::max(1, length - 10));
  dc.SetViewportOrg(client.left + m.horizontal - scrollDevice, client.top + m.vertical);
  dc.IntersectClipRect(dc.DPtoLP(client));
  Rectangle(Rect{0, 0, length - 10, tapeWidth}, 0, 1)->Draw(dc);
  std::vector<BoardPiece> pieces = layout.BuildPieces();
  // The order is the stacking: the background would cover the cut frame and the text if it came
  // later. A piece without text has a null pointer here.
  for (BoardPiece& p : pieces) {
    p.background->Draw(dc);
    p.cutFrame->Draw(dc);
    if (p.text) p.text->Draw(dc);
  }
  result.printable = !pieces.empty();
  return result;
}

void DrawBoardImage(plat::Dc& dc, const Rect& client, plat::ColorRef background, const BoardLayout& stored,
                    const BoardLayout& working) {
  plat::SavedDc saved(dc);
  dc.FillSolidRect(client, background);
  const int W = stored.width, H = stored.height;
  // Both sides serve as divisors for the proportions below; a board without a size leaves just the
  // background.
  if (W <= 0 || H <= 0) return;
  const int mx = (client.right - client.left) / 20, my = (client.bottom - client.top) / 20;
  const int innerW = client.right - client.left - 2 * mx, innerH = client.bottom - client.top - 2 * my;
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(W, H);
  dc.SetViewportOrg(client.left + mx, client.top + my);
  // The board keeps its proportions inside the margins.
  if (double(W) / H < double(innerW) / innerH) dc.SetViewportExt(std::max(1, Round(double(innerH) * W / H)), innerH);
  else dc.SetViewportExt(innerW, std::max(1, Round(double(innerW) * H / W)));
  const BoardPieceColours colours = BoardColours(stored.colour);
  Rectangle(Rect{0, 0, W, H}, colours.background, 1)->Draw(dc);
  auto border = Rectangle(Rect{10, 10, W, H}, colours.text, 0);
  border->m_nLineWidth = 20;
  border->Draw(dc);

  // The content row takes what the other rows leave of the board.
  int others = 0;
  // The content row is counted from 1 and the index from 0, hence the + 1 here and in the loop
  // below.
  for (std::size_t i = 0; i < stored.frames.size(); ++i)
    if (int(i) + 1 != stored.contentRow) others += stored.frames[i].height;
  // Serves only to lay out caption text with the working board's settings; no pieces are built
  // from it.
  BoardPrintLayout captions(working, 1);
  int t = 10;
  for (std::size_t i = 0; i < stored.frames.size(); ++i) {
    const BoardWizardTextItem& f = stored.frames[i];
    const bool content = int(i) + 1 == stored.contentRow;
    // Rows start at 10 and end at H, so they share H - 10. With H = 900 and 500 taken by the
    // others, the content row is 390 high.
    const int h = content ? (H - 10) - others : f.height;
    const auto caption = [&](int left, int right, const std::u16string& text) {
      CDrawText box(Rect{left, t + 20, right, t + h - 20});
      // The text keeps 20 clear of the row's top and bottom, and the box is drawn only when the
      // layout reports 1; otherwise the caption is left out.
      if (captions.LayoutPieceText(Rect{left, t + 20, right, t + h - 20}, &box, text, colours.text) == 1) box.Draw(dc);
    };
    if (!content) {
      const int w1 = f.width, w2 = f.secondWidth;
      if (f.split == 1) {
        // A split row holds caption, field, caption, field, and m is the width of each caption.
        // For W = 1000 and both fields 200 wide, m is 290: the lines fall at 300, 500 and 790, the
        // second field ends at 990, and the first caption runs from 30 to 280.
        const int m = (W - w1 - w2 - 20) / 2;
        caption(30, W - w2 - m - w1 - 30, f.caption);
        DrawLine(dc, {W - w2 - m - w1 - 10, t}, {W - w2 - m - w1 - 10, t + h}, colours.text);
        caption(w1 + m + 30, W - w2 - 30, f.secondCaption);
        DrawLine(dc, {w1 + m + 10, t}, {w1 + m + 10, t + h}, colours.text);
        DrawLine(dc, {W - w2 - 10, t}, {W - w2 - 10, t + h}, colours.text);
      } else {
        // Unsplit, the field of width w1 sits at the right, ending at W - 10, and the caption
        // takes the rest with 20 clear on either side.
        caption(30, W - w1 - 30, f.caption);
        DrawLine(dc, {W - w1 - 10, t}, {W - w1 - 10, t + h}, colours.text);
      }
    }
    DrawLine(dc, {10, t + h}, {W - 10, t + h}, colours.text);
    // Must come after the drawing, since the caption lambda reads t and h by reference.
    t += h;
  }
}

int ScrollPrintImage(int code, int position, int maximum, int thumb) {
  // A range of 2200 gives a page of 220 and a line of 44. The lower bound of 1 keeps the arrows
  // working on short ranges, where a range of 30 has a page of 3 and 3 / 5 would be 0.
  const int page = std::max(1, maximum / 10);
  const int line = std::max(1, page / 5);
  int to = position;
  switch (code) {
    case plat::SB_LINELEFT: to = position - line; break;
    case plat::SB_LINERIGHT: to = position + line; break;
    case plat::SB_PAGELEFT: to = position - page; break;
    case plat::SB_PAGERIGHT: to = position + page; break;
    case plat::SB_THUMBPOSITION:
    // The thumb codes give an absolute position, not a step, so the current one plays no part.
    case plat::SB_THUMBTRACK: to = thumb; break;
    case plat::SB_LEFT: to = 0; break;
    case plat::SB_RIGHT: to = maximum; break;
    default: return position;
  }
  // A negative maximum is raised to 0 because std::clamp requires its lower bound not to exceed
  // the upper one. The default case above returns before this, so its position is not limited.
  return std::clamp(to, 0, std::max(0, maximum));
}
