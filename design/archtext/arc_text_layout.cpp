// Arch text layout: glyphs recorded at the face's em height and fitted into the character band,
// points at equal distances along the inner ellipse, the characters spread over them (the slack
// shared over the gaps, or packed when the text is longer than the arc), each glyph turned to
// face away from the centre, then mirrored and turned with the object.
#include <algorithm>
#include <cmath>

#include "design/archtext/draw_arc_text.h"
#include "design/document/geometry_helpers.h"
#include "design/text/glyph_run.h"

using plat::Point;
using plat::Rect;

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

void CDrawArcText::ClearGlyphs() {
  glyphs.clear();
  glyphTurns.clear();
}

void CDrawArcText::BuildGlyphs(std::u16string_view characters, std::size_t count, const plat::Dc* reference) {
  ClearGlyphs();
  if (count == 0) return;
  const plat::TextMetrics tm =
      BuildGlyphRun(glyphs, characters, count, reference, faceName, bold != 0, vertical != 0, false);
  if (tm.tmHeight == tm.tmAscent) return;
  // The fourth cell point becomes the baseline point of the cell's left edge: where device text
  // draws the character.
  for (CMoji& g : glyphs)
    if (g.m_nCount >= kGlyphCellPoints) g.m_pPoints[3].y = WrapInt((long long)g.m_pPoints[0].y + tm.tmAscent);
}

int CDrawArcText::GetFontEmSquare(const std::u16string& face) const { return FaceEmSquare(face, bold != 0); }

void CDrawArcText::FitGlyphs(double cellHeight, int percent, bool slant, bool upright) {
  // A stored count past the text never reaches here (the record cuts it), but a count set by
  // hand is held to the text all the same.
  const std::size_t count = std::min<std::size_t>(textLength, text.size());
  std::u16string t = text.substr(0, count);
  if (reverseOrder) std::reverse(t.begin(), t.end());
  BuildGlyphs(t, count, nullptr);
  const int em = GetFontEmSquare(faceName);
  for (CMoji& g : glyphs) g.FitToCell(cellHeight, percent, slant, upright, em);
}

bool CDrawArcText::PrepareGlyphs(int* percent) {
  if (textLength == 0 || text.empty()) return false;
  const double cell = std::max(1.0, double(trackCharHeight) - 2.0 * textOffset);
  FitGlyphs(cell, widthPercent, italic != 0, vertical != 0);
  if (percent != nullptr) *percent = widthPercent;
  return true;
}

double CDrawArcText::ComputeArcPoints(int rx, int ry, int cx, int cy, int aStart, int aEnd, int n,
                                      std::vector<Point>& out) {
  out.clear();
  if (n <= 0) return 0.0;
  const int N = 10 * n;
  const long long A = (360LL - NormalAngle(aStart)) * 10, E = 3600 - 10LL * NormalAngle(aEnd);
  long long span = E - A;
  if (A > E) span += 3600;
  const double theta0 = double(A) * kPi / 1800, step = double(span) * kPi / 1800 / (N - 1);
  const double cd = std::cos(step), sd = std::sin(step);
  double c = std::cos(theta0), s = std::sin(theta0);
  std::vector<Point> samples(static_cast<std::size_t>(N));
  std::vector<double> lengths(static_cast<std::size_t>(N));
  double px = 0, py = 0;
  for (int k = 0; k < N; ++k) {
    const double x = rx * c + cx, y = ry * s + cy;
    samples[std::size_t(k)] = {RoundDoubleClamped(x), RoundDoubleClamped(y)};
    lengths[std::size_t(k)] = k == 0 ? 0.0 : lengths[std::size_t(k - 1)] + GetDistance(px, py, x, y);
    px = x, py = y;
    // The next angle by the addition formulas: no cosine or sine per sample.
    const double nc = c * cd - s * sd;
    s = s * cd + c * sd;
    c = nc;
  }
  const double total = lengths.back();
  out.resize(std::size_t(n));
  out[0] = samples[0];
  const double D = total / n;
  std::size_t k = 1;
  for (int j = 1; j < n; ++j) {
    const double t = j * D;
    while (k + 1 < samples.size() && lengths[k] < t) ++k;
    out[std::size_t(j)] = t - lengths[k - 1] >= lengths[k] - t ? samples[k] : samples[k - 1];
  }
  out[std::size_t(n - 1)] = samples.back();
  return total;
}

bool CDrawArcText::PlaceGlyphs(const Rect& rect, int angle, int cx0, int cy0, bool finish) {
  const int n = Sweep();
  // Equal angles (only a damaged record holds them) leave no arc to stand on.
  if (!PrepareGlyphs(nullptr) || n <= 0) {
    ClearGlyphs();
    return false;
  }
  struct Cell {
    long long left, width, height;
  };
  std::vector<Cell> cells;
  cells.reserve(glyphs.size());
  long long total = 2LL * textOffset;
  for (const CMoji& g : glyphs) {
    const bool whole = g.m_nCount >= 3;
    const long long w = whole ? g.m_pPoints[2].x : 0, h = whole ? (long long)g.m_pPoints[2].y - g.m_pPoints[0].y : 0;
    cells.push_back({0, w, h});
    total += w;
  }
  const int rx = WrapInt((WidthOf(rect)) / 2 - trackCharHeight), ry = WrapInt(HeightOf(rect) / 2 - trackCharHeight);
  const int cx = WrapInt(((long long)rect.left + rect.right) / 2), cy = WrapInt(((long long)rect.top + rect.bottom) / 2);
  std::vector<Point> arc;
  const long long arcLen = RoundDoubleClamped(ComputeArcPoints(rx, ry, cx, cy, startAngle, endAngle, n, arc));
  long long slack = arcLen - total;
  std::vector<long long> index(cells.size());
  long long pos = textOffset;
  if (slack >= 0 && cells.size() == 1) pos = textOffset + slack / 2;
  long long gapsLeft = (long long)cells.size() - 1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Cell& c = cells[i];
    c.left = pos;
    if (slack < 0) {
      index[i] = total == 0 ? 0 : (c.width / 2 + c.left) * n / total;
      pos += c.width;
      continue;
    }
    index[i] = arcLen == 0 ? 0 : (c.width / 2 + c.left) * n / arcLen;
    long long gap = 0;
    if (gapsLeft > 1) {
      gap = slack / gapsLeft;
      slack -= gap;
      --gapsLeft;
    } else if (gapsLeft == 1) {
      gap = slack;
      gapsLeft = 0;
    }
    pos += c.width + gap;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    index[i] = std::max(index[i], index[0]);
    // A last glyph of no width can reach one past the last arc point.
    index[i] = std::clamp<long long>(index[i], 0, n - 1);
  }
  const double rx2 = double(rx) * rx, ry2 = double(ry) * ry;
  glyphTurns.assign(glyphs.size(), 0);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    CMoji& g = glyphs[i];
    const Point p = arc[std::size_t(index[i])];
    g.Offset(WrapInt(p.x - cells[i].width / 2), WrapInt(p.y - cells[i].height - textOffset));
    if (outward) g.Rotate180();
    // The direction of the ellipse's outward normal at the arc point, counter-clockwise on paper.
    const double phi = std::atan2(-(double(p.y) - cy) * rx2, (double(p.x) - cx) * ry2);
    const int deg = RoundDoubleClamped(phi * 180 / kPi);
    g.Rotate(p.x, p.y, deg - 90);
    glyphTurns[i] = outward ? deg + 90 : deg - 90;
  }
  if (!finish) return true;
  const int middle = WrapInt(((long long)rect.left + rect.right) / 2);
  for (CMoji& g : glyphs) {
    if (mirrored) g.Mirror(middle);
    if (m_nTrackAngle != 0) g.Rotate(cx0, cy0, angle);
  }
  return true;
}
