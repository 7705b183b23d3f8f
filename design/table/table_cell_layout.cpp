// How a cell lays its text: the content rectangle turned with the table and less the margins,
// the character height and line gaps from the lines, the pitch searched or the characters
// squeezed until the text fits, and the box placed by the alignment codes and turned.
#include <algorithm>
#include <cmath>

#include "design/table/table_cell.h"

using plat::Point;
using plat::Rect;

namespace {

// Fits a cell's text into its content rectangle and places the text box. LayoutText turns the cell
// corners upright, takes off the margins, calls FitText, then turns the resulting box back with
// the table. FitText settles height and line gaps first, then the width by measuring, and works
// through the text object's own fields, so each Measure sees the pitch, ratio and height set just
// before it.
Point Centre(const Rect& r) { return {int((r.left + (long long)r.right) / 2), int((r.top + (long long)r.bottom) / 2)}; }

// The text box's geometry from its base rectangle.
void PlaceTextBase(CDrawText& t, const Rect& base) {
  // Also overwrites the measured m_rcText, so a measured width has to be read before this runs.
  t.m_rcBase = t.m_rcTrackBase = t.m_rcPosition = t.m_rcTrackPosition = t.m_rcText = base;
  t.m_ptCorners = {Point{base.left, base.top}, Point{base.right, base.top}, Point{base.right, base.bottom},
                   Point{base.left, base.bottom}};
  t.m_ptCenter = t.m_ptTrackCenter = Centre(base);
}

// The laid-out width of the text on a line from `left`; the measured rectangle is kept.
int Measure(CDrawText& t, int left, int top, int right, int bottom) {
  Rect r{left, top, right, bottom};
  t.FitRectToText(r);
  t.m_rcText = r;
  return r.right - r.left;
}

// The largest pitch, in steps of 0.1 up to the cell's, at which the text stays within `avail`.
void SearchPitch(CDrawText& t, double cellPitch, int avail, const Rect& box) {
  // Needs a text that fits at pitch 0. With a cell pitch of 1.0 and room up to 0.37, the probes
  // are 0.5 (too wide), 0.2 and 0.35, and 0.35 stays.
  double lo = 0.0, hi = cellPitch, p = 0.0;
  bool tooWide = false;
  while (lo <= hi) {
    p = lo + (hi - lo) * 0.5;
    t.m_dPitch = p;
    tooWide = Measure(t, box.left, box.top, box.right, box.bottom) > avail;
    if (tooWide) hi = p - 0.1;
    else lo = p + 0.1;
  }
  // Steps of 0.1 rarely land on 0.0 exactly: the walk down stops at 0 instead of going on.
  while (tooWide && p > 0.0) {
    // The last probe may be one that was too wide. With room up to 0.32 the search ends on 0.35,
    // and one step down gives 0.25.
    p = std::max(0.0, p - 0.1);
    t.m_dPitch = p;
    tooWide = Measure(t, box.left, box.top, box.right, box.bottom) > avail;
  }
}

}  // namespace

void CTableCellBase::LayoutText() {
  CDrawText& t = *m_pText;
  int q = m_nQuarterTurns;
  // Mirrored text turns the other way, so one and three quarter turns change places.
  if (t.m_bMirror && (q == 1 || q == 3)) q = 4 - q;
  std::array<Point, 4> p = m_ptCorners;
  RotatePoints(p.data(), 4, m_ptTurnCenter.x, m_ptTurnCenter.y, q * 90);
  // Names the corners that stand at the top left and bottom right once the cell is upright, for
  // each number of turns.
  static constexpr int kFrom[4][2] = {{0, 2}, {1, 3}, {2, 0}, {3, 1}};
  const Point a = p[std::size_t(kFrom[q & 3][0])], b = p[std::size_t(kFrom[q & 3][1])];
  Rect content{a.x, a.y, b.x, b.y};
  const int hm = int(m_dHorzMargin), vm = int(m_dVertMargin);
  content = {content.left + hm, content.top + vm, content.right - hm, content.bottom - vm};
  // Margins wider than the cell give an empty rectangle, not a reversed one: 0 to 10 less 6 on
  // each side becomes 6 to 6.
  if (content.right <= content.left) content.right = content.left;
  if (content.bottom <= content.top) content.bottom = content.top;
  FitText(&t, content, m_nHorzAlign, m_nVertAlign);
  // FitText turns just m_rcBase for rotated text, so the position has to be copied from it
  // afterwards.
  t.m_rcPosition = t.m_rcBase;
  t.m_rcTrackPosition = t.m_rcTrackBase;
  int angle = 0;
  switch (m_nTextRotation) {
    case 1: angle = t.m_bMirror ? 90 : 270; break;
    case 2: angle = 180; break;
    case 3: angle = t.m_bMirror ? 270 : 90; break;
    default: break;
  }
  t.m_nAngle = t.m_nTrackAngle = angle;
  t.m_ptCenter = Centre(t.m_rcBase);
  t.m_ptTrackCenter = Centre(t.m_rcTrackBase);
  for (int i = 0; i < (m_nQuarterTurns & 3); ++i) t.Rotate90(t.m_rcPosition);
  Point c = t.m_ptCenter;
  // The box was placed in the upright frame; its centre goes the remaining way round the circle,
  // 270 degrees after 90, and the box is shifted by the difference.
  RotatePoints(&c, 1, m_ptTurnCenter.x, m_ptTurnCenter.y, (4 - q) * 90);
  t.Offset(c.x - t.m_ptCenter.x, c.y - t.m_ptCenter.y);
}

void CTableCellBase::FitText(CDrawText* text, const Rect& rect, int H, int V) {
  if (text == nullptr) return;
  CDrawText& T = *text;
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  if (T.m_bMirror) {
    auto swap02 = [](int& code) { code = code == 0 ? 2 : code == 2 ? 0 : code; };
    // H and V are copies, so the swap of codes 0 and 2 leaves the cell's stored alignment alone.
    if (m_nQuarterTurns == 0 || m_nQuarterTurns == 2) swap02(H);
    else swap02(V);
  }
  const int n = std::max(1, T.m_nLineCount);
  const int s = m_nCharHeight;
  const bool turned = m_nTextRotation == 1 || m_nTextRotation == 3;
  // The line stack runs down the cell, or across it for turned text.
  const int A = turned ? r - l : b - t;
  const bool distribute = turned ? H == 3 : V == 3;
  int h = s;
  double g = 0.0;
  if (A < (long long)s * n) {
    // Lines too tall for the stack are shrunk and lose their gaps: 3 lines of 20 in 50 become 16
    // high.
    h = A / n;
  } else if (n < 2) {
    g = m_dLineSpacing;
  } else {
    // The gap that would fill the stack exactly. Three lines of 20 in 100 allow 20; a cell spacing
    // of 5 keeps 5 unless the lines are distributed.
    const double f = double(A - s * n) / (n - 1);
    g = distribute ? f : std::min(f, m_dLineSpacing);
  }
  T.m_nCharHeight = T.m_nNominalHeight = h;
  T.m_dLineSpacing = T.m_dNominalLineSpacing = g;
  // Gaps count in whole units: 3 lines of 20 with gaps of 5 are 70 deep.
  const int B = h * n + (n >= 2 ? int(std::trunc(g)) * (n - 1) : 0);
  T.m_bAlignBorder = 0;
  T.m_nWidthRatio = m_nCharWidth;
  T.m_dPitch = m_dCharSpacing;
  int left = l, right = r, top = t, bottom = t + B;

  if (!turned) {
    switch (V) {
      case 0: top = t; break;
      case 1: top = t + (A - B) / 2; break;
      case 2: top = b - B; break;
      case 3: top = n < 2 ? t + (A - B) / 2 : t; break;
      default: break;
    }
    bottom = V == 3 && n >= 2 ? b : top + B;
    const int avail = r - l;
    int W = Measure(T, l, top, r, bottom);
    if (W <= avail) {
      switch (H) {
        case 0: T.m_nAlign = 0; left = l; right = l + W; break;
        case 1: T.m_nAlign = 1; left = l + (avail - W) / 2; right = left + W; break;
        case 2: T.m_nAlign = 2; right = r; left = r - W; break;
        case 3: {
          left = l;
          right = r;
          T.m_bAlignBorder = 1;
          // CalcFittedFont gets no rectangle as an argument, so the box is put into the text
          // object first.
          PlaceTextBase(T, {left, top, right, bottom});
          int ratio = T.m_nWidthRatio;
          double pitch = T.m_dPitch;
          if (T.CalcFittedFont(&ratio, &pitch)) T.m_dPitch = pitch;
          break;
        }
        default: break;
      }
    } else {
      // Character spacing is given up before the characters are squeezed. If pitch 0 fits,
      // SearchPitch wins back what it can; if not, the width ratio shrinks.
      T.m_dPitch = 0.0;
      W = Measure(T, l, top, r, bottom);
      if (W > avail) {
        left = l;
        right = r;
        T.m_bAlignBorder = 1;
        PlaceTextBase(T, {left, top, right, bottom});
        int ratio = 0;
        double pitch = 0.0;
        if (avail >= 1 && T.CalcFittedFont(&ratio, &pitch)) {
          T.m_nWidthRatio = ratio;
          T.m_dPitch = pitch;
        } else {
          T.m_nWidthRatio = 0;
          T.m_dPitch = 0.0;
        }
      } else {
        SearchPitch(T, m_dCharSpacing, avail, {l, top, r, bottom});
        // Measured again at the final pitch, since the edges below come from m_rcText.
        Measure(T, l, top, r, bottom);
        left = T.m_rcText.left;
        right = T.m_rcText.right;
      }
      if (H == 3) {
        T.m_bAlignBorder = 1;
      } else {
        T.m_bAlignBorder = 0;
        T.m_nAlign = H;
      }
    }
  } else {
    const int C = b - t;
    top = t;
    bottom = t + B;
    int W = Measure(T, l, top, r, bottom);
    if (W > C) {
      T.m_dPitch = 0.0;
      W = Measure(T, l, top, r, bottom);
      if (W > C) {
        left = l;
        right = l + C;
        T.m_bAlignBorder = 1;
        top = t + (C - B) / 2;
        bottom = top + B;
        PlaceTextBase(T, {left, top, right, bottom});
        int ratio = 0;
        double pitch = 0.0;
        if (C > 0 && T.CalcFittedFont(&ratio, &pitch)) {
          T.m_nWidthRatio = ratio;
          T.m_dPitch = pitch;
        } else {
          T.m_nWidthRatio = 0;
          T.m_dPitch = 0.0;
        }
        T.m_bAlignBorder = 0;
        W = C;
      } else {
        SearchPitch(T, m_dCharSpacing, C, {l, top, r, bottom});
        W = Measure(T, l, top, r, bottom);
        top = t + (C - B) / 2;
        bottom = top + B;
      }
      if (V == 3) T.m_bAlignBorder = 1;
      else T.m_nAlign = V;
    } else {
      switch (V) {
        // The box is still lying flat, W wide and B high, so its centre is set for the later turn.
        // With t = 0, W = 60 and B = 20 it spans 20 to 40, and upright about the same centre 0 to
        // 60.
        case 0: top = t + (W - B) / 2; T.m_nAlign = 0; break;
        case 1: top = t + (C - B) / 2; T.m_nAlign = 1; break;
        case 2: top = b - (B + W) / 2; T.m_nAlign = 2; break;
        case 3: {
          top = t + (C - B) / 2;
          W = C;
          T.m_bAlignBorder = 1;
          PlaceTextBase(T, {l, top, l + C, top + B});
          int ratio = T.m_nWidthRatio;
          double pitch = T.m_dPitch;
          if (T.CalcFittedFont(&ratio, &pitch)) T.m_dPitch = pitch;
          break;
        }
        default: break;
      }
      bottom = top + B;
    }
    switch (H) {
      // The same correction across the cell: for l = 0, W = 60, B = 20 the flat box starts at -20,
      // and after the turn its left edge is at 0.
      case 0: left = l - (W - B) / 2; break;
      case 2: left = r - (W + B) / 2; break;
      default: left = l + ((r - l) / 2 - W / 2); break;
    }
    right = left + W;
  }
  PlaceTextBase(T, {left, top, right, bottom});
  if (turned) T.Rotate90(T.m_rcBase);
}
