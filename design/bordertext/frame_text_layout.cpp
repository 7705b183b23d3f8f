// Text box with border layout: the frame and text rectangles, glyphs recorded at the face's em
// square, measuring, the width percent that fits the text rectangle, automatic line breaks, the
// frame following the text, replacing the text and the placement of the glyphs.
#include <algorithm>
#include <cmath>
#include <optional>

#include "design/bordertext/draw_frame_text.h"
#include "design/text/glyph_run.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr double kPi = 3.141592653589793;

// Does not clamp: margins larger than the box give a negative width or height. LayoutGlyphs counts
// such a size as 0 and places nothing.
Rect Deflated(const Rect& r, long long dx, long long dy) {
  return {WrapInt(r.left + dx), WrapInt(r.top + dy), WrapInt(r.right - dx), WrapInt(r.bottom - dy)};
}

long long NonNegative(long long v) { return v < 0 ? 0 : v; }

// Guards the conversion to int. NaN fails the comparisons and infinity fails the upper bound, so a
// quotient with a zero divisor is rejected too.
bool UsablePercent(double q) { return q > 0 && q <= 2147483647.0; }

// Gaps that share out an integer slack over `gaps` gaps, the remainder to the last ones.
SharedGaps IntegerSharing(long long slack, int gaps) { return SharedGaps(double(slack), gaps); }

}  // namespace

// Breaks at the pair CR LF; a lone CR or LF stays inside its line. "A\r\nB\r\n" gives "A", "B" and
// an empty third line. Empty text returns false and leaves lines untouched.
bool SplitTextLines(const std::u16string& text, std::vector<std::u16string>& lines) {
  if (text.empty()) return false;
  std::vector<std::u16string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') {
      out.push_back(text.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  out.push_back(text.substr(start));
  lines = std::move(out);
  return true;
}

// Subtracting the angle turns counter-clockwise where y grows downward: (0, 10) about the origin
// by 90 degrees goes to (10, 0).
Point RotatePointAbout(int x, int y, int cx, int cy, int angle) {
  // Whole turns return the point exactly, without a trip through sine and cosine and its rounding.
  if (angle % 360 == 0) return {x, y};
  const double dx = double(x) - cx, dy = double(y) - cy;
  const double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx) - angle * kPi / 180.0;
  return {WrapInt((long long)cx + TruncToInt(r * std::cos(a) + 0.5)),
          WrapInt((long long)cy + TruncToInt(r * std::sin(a) + 0.5))};
}

// --- rectangles and the measuring step ---

void CDrawFrameText::ComputeTextRects() {
  // Just frame style 1 has a border that takes up room. A base of {0, 0, 200, 80} with border 5
  // and margins 10 and 4 gives the inner frame {5, 5, 195, 75} and the text rectangle {15, 9, 185,
  // 71}.
  m_frameInner = m_nFrameStyle == 1 ? Deflated(m_rcBase, TruncToInt(m_dBorderWidth), TruncToInt(m_dBorderWidth))
                                    : m_rcBase;
  m_textRect = Deflated(m_frameInner, TruncToInt(m_dMarginH), TruncToInt(m_dMarginV));
}

// Expects m_textRect to be current. Wrapping comes before measuring because it replaces the lines
// being measured. A free box keeps its m_textBox; a fixed one gets the natural text width and one
// character height, counted from the box's left and top.
void CDrawFrameText::MeasureTextBoxStep() {
  if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) FitText(TruncToInt(double(WidthOf(m_textRect))));
  if (m_bFixedSize == 1) {
    const int w = MeasureTextWidth(m_nCharHeight, m_nWidthPercent, m_bItalic, m_bVertical, 0);
    m_textBox.right = WrapInt((long long)m_textBox.left + w);
    m_textBox.bottom = WrapInt((long long)m_textBox.top + m_nCharHeight);
  }
  ClearGlyphs();
  ClearLineGlyphs();
}

// Wraps the text anew and returns 1, or returns 0 for empty text or a failed wrap. A negative
// width stands for the present width of the text rectangle.
int CDrawFrameText::FitText(int width) {
  if (m_nTextLength == 0) return 0;
  // ComputeTextRects overwrites both members, but here just the fallback width is wanted, so the
  // caller's rectangles are put back.
  const Rect savedInner = m_frameInner, savedText = m_textRect;
  ComputeTextRects();
  const Rect text = m_textRect;
  m_frameInner = savedInner;
  m_textRect = savedText;
  if (width < 0) width = TruncToInt(double(WidthOf(text)));
  ClearGlyphs();
  ClearLineGlyphs();
  // Starts again from m_strText, so earlier automatic breaks vanish and the typed ones remain. The
  // line count must be set before measuring, because MeasureTextWidth chooses its branch by it.
  SplitTextLines(m_strText, m_lines);
  m_nLineCount = int(m_lines.size());
  // The last argument keeps the glyphs in reading order even for a reversed box, since breaks are
  // sought in reading order. The glyphs left behind are what the wrap functions read and then
  // clear, so one measurement serves one wrap.
  MeasureTextWidth(m_nCharHeight, m_nWidthPercent, m_bItalic, m_bVertical, 1);
  std::vector<std::u16string> wrapped;
  const int ok = m_nLineCount > 1 ? WrapLines(width, &wrapped) : WrapSingleLine(width, &wrapped);
  if (ok != 1 || wrapped.empty()) return 0;
  m_lines = std::move(wrapped);
  m_nLineCount = int(m_lines.size());
  return 1;
}

// Reports the width percent and spacing with which the text now fills its rectangle. Both outputs
// start at the nominal values, so they are usable even if the layout fails.
void CDrawFrameText::GetTextBox(int* widthPercent, double* spacing) {
  if (widthPercent == nullptr || spacing == nullptr) return;
  *widthPercent = m_nWidthPercent;
  *spacing = m_dCharSpacing;
  ComputeTextRects();
  MeasureTextBoxStep();
  const int c = m_nLineCount > 1 ? m_nLongestLineLength : m_nTextLength;
  if (c == 0) return;
  int slack = 0;
  const int ok = LayoutGlyphs(m_textRect, m_textBox, widthPercent, &slack);
  // A slack of 30 over four characters is 10 for each of the three gaps. One character has no gap,
  // and leaving it out avoids dividing by zero. A fixed box that is not justified keeps its set
  // spacing.
  if (ok && c != 1) *spacing = m_bFixedSize == 1 && m_bJustifyH != 1 ? m_dCharSpacing : double(slack) / (c - 1);
  ClearGlyphs();
  ClearLineGlyphs();
}

void CDrawFrameText::SetText(const std::u16string& text) {
  if (text == m_strText) return;
  // Wraps the old text first, so that the line count tested below matches the box as it is laid
  // out now.
  if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) FitText(-1);
  // The length is a 16-bit field, so it is capped at 65535 and does not wrap round to a small
  // number.
  const auto length = std::uint16_t(std::min<std::size_t>(text.size(), 0xFFFF));
  if (m_nLineCount > 1) {
    if (m_bFixedSize == 0) {
      // Must run while the old text is still in place: the stretched look of a free box becomes
      // its nominal percent, spacing and height, and FitFrameToText then sizes the frame for the
      // new text from these.
      GetTextBox(&m_nWidthPercent, &m_dCharSpacing);
      const double h = double(HeightOf(m_textRect));
      // The gaps come off before the height is shared: height 100, three lines and spacing 5 give
      // (100 - 10) / 3 = 30.
      m_nCharHeight = TruncToInt(double((long long)TruncToInt(h - (m_nLineCount - 1) * m_dLineSpacing) / m_nLineCount));
    }
    m_strText = text;
    m_nTextLength = length;
    m_lines.clear();
    std::u16string line;
    for (char16_t c : text) {
      // A line ends at LF and CR is dropped, so both kinds of line end work here. A trailing LF
      // leaves an empty last line.
      if (c == u'\n') {
        m_lines.push_back(std::move(line));
        line.clear();
      } else if (c != u'\r') {
        line.push_back(c);
      }
    }
    m_lines.push_back(std::move(line));
    m_nLineCount = int(m_lines.size());
  } else {
    if (m_bFixedSize == 0) {
      GetTextBox(&m_nWidthPercent, &m_dCharSpacing);
      m_nCharHeight = TruncToInt(double(HeightOf(m_textRect)));
    }
    m_strText = text;
    m_nTextLength = length;
  }
  FitFrameToText();
}

// Drops the italic when the 15 degree slant would need more room than there is. At height 100 the
// slant takes 26, so a width of 40 keeps the italic and a width of 20 loses it.
int CDrawFrameText::GetEffectiveItalic(int left, int top, int right, int bottom, double p) const {
  if (m_bItalic == 0) return 0;
  double h = double(bottom) - top;
  // The lower bound keeps the height above zero when the spacing uses up the line's share.
  if (m_nLineCount > 1) h = std::max(h / m_nLineCount - m_dLineSpacing / 10.0, double(0.1f));
  const double t = std::tan(15.0 * kPi / 180.0);
  if (m_bVertical) return std::trunc(h * 100.0 * t / p) > h ? 0 : m_bItalic;
  return std::trunc(t * h) > double(right) - left ? 0 : m_bItalic;
}

// --- glyphs and measuring ---

int CDrawFrameText::GetFontEmSquare(const std::u16string& faceName) const {
  // A GDI face name holds 32 characters with its terminator, so longer names are cut to 31.
  return FaceEmSquare(faceName.substr(0, 31), m_bBold != 0);
}

void CDrawFrameText::BuildGlyphs(std::u16string_view text, std::uint16_t count, const plat::Dc* reference) {
  // With several lines the line lists must survive, because MeasureTextWidth calls this once per
  // line while it fills them.
  if (m_nLineCount <= 1) ClearLineGlyphs();
  ClearGlyphs();
  const std::size_t n = m_nLineCount <= 1 ? m_nTextLength : count;
  const bool vertical = m_bVertical != 0;
  BuildGlyphRun(m_glyphs, text, n, reference, m_strFaceName, m_bBold > 0, vertical, vertical);
}

// Returns the width of the only line or of the longest one, without the character spacing. It also
// leaves the fitted glyphs in the members, and for several lines the line widths and the longest
// line, which layout and placement go on to use.
int CDrawFrameText::MeasureTextWidth(double h, double p, int it, int v, int forWrap) {
  if (m_nTextLength == 0) return 0;
  const bool reverse = m_bReverseOrder && forWrap == 0;
  const int em = GetFontEmSquare(m_strFaceName);
  auto build = [&](std::u16string run, std::uint16_t count) {
    if (reverse) std::reverse(run.begin(), run.end());
    BuildGlyphs(run, count, nullptr);
    for (CMoji& g : m_glyphs) g.FitToCell(h, p, it != 0, v != 0, em);
  };
  if (m_nLineCount <= 1) {
    build(m_strText.substr(0, m_nTextLength), m_nTextLength);
    return GlyphRunWidth(m_glyphs, v != 0);
  }
  // Takes the smaller of the stored count and the real list size, so a count that is ahead of
  // m_lines cannot index past its end.
  const std::size_t lines = std::min<std::size_t>(std::size_t(m_nLineCount), m_lines.size());
  ClearLineGlyphs();
  m_lineGlyphs.assign(lines, {});
  m_lineWidths.clear();
  // The narrowest spacing any line can take decides which line is the widest.
  const long long room = NonNegative(WidthOf(m_textRect));
  double m = std::trunc(m_dCharSpacing);
  std::vector<long long> advances(lines, 0);
  for (std::size_t i = 0; i < lines; ++i) {
    const std::u16string& line = m_lines[i];
    if (line.empty()) continue;
    build(line, std::uint16_t(std::min<std::size_t>(line.size(), 0xFFFF)));
    for (const CMoji& g : m_glyphs) advances[i] += g.m_nAdvance;
    // Moved out before the next line is built, since BuildGlyphs clears m_glyphs.
    m_lineGlyphs[i] = std::move(m_glyphs);
    m_glyphs.clear();
    if (line.size() < 2) continue;
    // A line already wider than the room gets gap 0, which also keeps the unsigned division from
    // seeing a negative number.
    const unsigned long long gap =
        advances[i] < room ? (unsigned long long)(room - advances[i]) / (line.size() - 1) : 0;
    // With room 100 and spacing 8, a line of five characters and advances of 80 allows 20 / 4 = 5,
    // and one of two characters and 40 allows 60. The smallest, 5, is then used to compare both:
    // 100 against 45.
    m = std::min(m, double(gap));
  }
  m_nLongestLineIndex = 0;
  long long widest = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    const std::size_t chars = std::min<std::size_t>(m_lines[i].size(), 0xFFFF);
    // An empty line still gets a width of 0, so m_lineWidths keeps the same indexes as m_lines.
    if (chars == 0) {
      m_lineWidths.push_back(0);
      continue;
    }
    const long long w = advances[i] + TruncToInt(std::ceil(m) * double(chars - 1));
    // Of equally wide lines the later one wins.
    if (w >= widest) {
      widest = w;
      m_nLongestLineIndex = int(i);
      m_nLongestLineLength = std::uint16_t(chars);
    }
    m_lineWidths.push_back(GlyphRunWidth(m_lineGlyphs[i], v != 0));
  }
  if (lines == 0) return 0;
  // A copy of the longest line stays in m_glyphs, because the shrinking step in LayoutGlyphs takes
  // the overhang from its last glyph.
  m_glyphs = m_lineGlyphs[std::size_t(m_nLongestLineIndex)];
  return GlyphRunWidth(m_glyphs, v != 0);
}

// Finds the width percent at which the text fits tr, with tb as the size it has at the nominal
// percent, and the room left over. A return of 0 means no fit and leaves the outputs alone. On
// success the glyphs stay built for PlaceGlyphs.
int CDrawFrameText::LayoutGlyphs(const Rect& tr, const Rect& tb, int* widthPercent, int* slackOut) {
  if (widthPercent == nullptr || slackOut == nullptr) return 0;
  const long long W = NonNegative(WidthOf(tr)), H = NonNegative(HeightOf(tr));
  const long long wb = NonNegative(WidthOf(tb)), hb = NonNegative(HeightOf(tb));
  // Each size is tested on its own: their product can wrap to zero.
  if (m_nTextLength == 0 || W == 0 || H == 0 || wb == 0 || hb == 0) return 0;
  const long long textWidth = WidthOf(tr);
  const bool vertical = m_bVertical != 0;
  const double wp = m_nWidthPercent;
  // Relies on m_lineWidths from the latest measurement, so it has to be called after the final
  // percent has been measured.
  auto perLine = [&](int percent) {
    m_lineWidthPercents.clear();
    m_lineSlack.clear();
    for (int w : m_lineWidths) {
      m_lineWidthPercents.push_back(percent);
      m_lineSlack.push_back(WrapInt(textWidth - w));
    }
  };

  // Wrapped text is never squeezed: the lines were broken to fit at the nominal percent, and a
  // line that is still too wide counts as slack 0.
  if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) {
    const int w = MeasureTextWidth(m_nCharHeight, wp, m_bItalic, m_bVertical, 0);
    *widthPercent = m_nWidthPercent;
    *slackOut = TruncToInt(double(std::max<long long>(0, textWidth - w)));
    if (m_nLineCount >= 2) {
      m_dEffectiveLineSpacing = m_dLineSpacing;
      m_nLineCharHeight = m_nCharHeight;
      perLine(m_nWidthPercent);
    }
    return 1;
  }

  double q = 0;
  long long w = 0;
  int it = 0;
  // Shrinks q until the run measured at `cell` fits W; the vertical step grows by `reference`.
  auto shrink = [&](double cell, double reference) {
    // The part of the last glyph that reaches beyond its advance takes up room on the line but is
    // not scaled like a step to a next glyph.
    const long long overhang =
        m_glyphs.empty() ? 0 : (long long)m_glyphs.back().m_nExtent - m_glyphs.back().m_nAdvance;
    return ShrinkWidthPercent(q, w, W, vertical, overhang, reference,
                              [&](double percent) { return MeasureTextWidth(cell, percent, it, m_bVertical, 0); });
  };
  const bool several = m_nLineCount > 1;
  if (!several) {
    // Scales the percent by the change of shape. Text of 200 by 20 put into 300 by 40 doubles in
    // height and would be 400 wide, so 100 percent becomes 100 * 20 * 300 / (200 * 40) = 75.
    q = !vertical ? std::floor(wp * double(hb) * double(W) / (double(wb) * double(H)))
                  : std::ceil(wp * double(wb) * double(H) / (double(hb) * double(W)));
    // While the tracked base has the size of the text box, the nominal percent is kept exactly and
    // not replaced by a rounded quotient.
    if (WidthOf(m_rcTrackBase) == wb && HeightOf(m_rcTrackBase) == hb) q = wp;
    // Decided before measuring, because the slant changes the width of the glyphs.
    it = GetEffectiveItalic(tr.left, tr.top, tr.right, tr.bottom, q);
    if (m_bFixedSize == 0) {
      w = MeasureTextWidth(double(H), q, it, m_bVertical, 0);
      if (w > W && !shrink(double(H), double(H))) return 0;
    } else {
      // A fixed box does not stretch its text: when there is height to spare, or horizontal text
      // has width to spare, the percent stays at the nominal value.
      if (hb < H) q = wp;
      if (!vertical) q = std::min(q, wp);
      else if (W > wb) q = wp;
      const double c = double(std::min(H, hb));
      // Tries the nominal percent first. The computed q comes second, and the search for a smaller
      // one runs just when that is still too wide.
      w = MeasureTextWidth(c, wp, it, m_bVertical, 0);
      if (w > W) {
        w = MeasureTextWidth(c, q, it, m_bVertical, 0);
        const double cell = std::min(double(H), double(m_nCharHeight));
        if (w > W && !shrink(cell, double(H))) return 0;
      } else {
        q = wp;
      }
    }
  } else {
    const int N = m_nLineCount, k = N - 1;
    double G = m_dLineSpacing, r;
    if (m_bFixedSize == 1) {
      m_nLineCharHeight = m_nCharHeight;
      r = m_nCharHeight;
      if (double(H) <= k * G + double(N) * m_nCharHeight) {
        if (H <= (long long)N * m_nCharHeight) {
          m_dEffectiveLineSpacing = 0;
          m_nLineCharHeight = std::max(1, TruncToInt(double(H) / N));
        } else {
          m_dEffectiveLineSpacing = double(H - (long long)N * m_nCharHeight) / k;
        }
      } else {
        m_dEffectiveLineSpacing = G;
      }
    } else {
      m_dEffectiveLineSpacing = G;
      // r is the line height in the original text box, the measure from which the percent is
      // scaled. If the gaps leave less than 1 for a line, spacing is dropped from this and the
      // following step.
      r = double((long long)TruncToInt(double(hb) - G * k) / N);
      if (r < 1) {
        m_dEffectiveLineSpacing = 0;
        G = 0;
        r = TruncToInt(double(hb) / N);
      }
      m_nLineCharHeight = TruncToInt(double((long long)TruncToInt(double(H) - k * G) / N));
      // Lines are at least 1 high, so C can safely be used as a divisor below.
      if (m_nLineCharHeight < 1) {
        m_nLineCharHeight = std::max(1, TruncToInt(double(H) / N));
        m_dEffectiveLineSpacing = 0;
      }
    }
    const double C = m_nLineCharHeight;
    q = !vertical ? std::floor(wp * r * double(W) / (double(wb) * C)) : std::ceil(wp * double(wb) * C / (r * double(W)));
    it = GetEffectiveItalic(tr.left, tr.top, tr.right, tr.bottom, q);
    if (m_bFixedSize == 1) {
      if (r < C) q = wp;
      if (!vertical) {
        q = std::min(q, wp);
      } else {
        if (double(wb) < double(W)) q = wp;
        q = std::max(q, wp);
      }
    }
    // Tested before measuring as well as after: r can be 0 when the text box is lower than its
    // number of lines, and the quotient is then 0 or infinite.
    if (!UsablePercent(q)) return 0;
    w = MeasureTextWidth(C, q, it, m_bVertical, 0);
    if (w > W && !shrink(C, C)) return 0;
  }
  if (!UsablePercent(q)) return 0;
  const long long slack = textWidth - w;
  // A negative slack means the text is still too wide, and placing it would run over the edge.
  if (slack < 0) return 0;
  *widthPercent = TruncToInt(q);
  *slackOut = TruncToInt(double(slack));
  if (several) perLine(TruncToInt(q));
  return 1;
}

// Sets the natural right edge of a free box at its nominal size. A fixed box returns 1 with the
// rectangle untouched.
int CDrawFrameText::MeasureTextBox(Rect* r) {
  if (r == nullptr || m_nTextLength == 0) return 0;
  if (m_bFixedSize == 1) return 1;
  const int it = GetEffectiveItalic(r->left, r->top, r->right, r->bottom, m_nWidthPercent);
  if (m_nLineCount <= 1) {
    const int w = MeasureTextWidth(m_nCharHeight, m_nWidthPercent, it, m_bVertical, 0);
    ClearGlyphs();
    ClearLineGlyphs();
    // Left 10, five characters, spacing 2.5 and a glyph width of 100 give 10 + 10 + 100 = 120.
    r->right = TruncToInt(double(r->left) + std::trunc((m_nTextLength - 1) * m_dCharSpacing) + w);
    // The bottom may move up to the character height but not down, so the rectangle does not grow
    // taller here.
    if (m_nCharHeight <= HeightOf(*r)) r->bottom = WrapInt((long long)r->top + m_nCharHeight);
  } else {
    const int N = m_nLineCount;
    const double h = double((long long)TruncToInt(double(HeightOf(*r)) - (N - 1) * m_dLineSpacing) / N);
    const int w = MeasureTextWidth(h, m_nWidthPercent, it, m_bVertical, 0);
    ClearGlyphs();
    ClearLineGlyphs();
    r->right = TruncToInt(double(r->left) + std::trunc((m_nLongestLineLength - 1) * m_dCharSpacing) + w);
  }
  return 1;
}

// --- automatic line break ---

namespace {

// One source line's walk: characters go onto the current line until the next would pass
// `width`; mode 1 breaks after the line's last space when it has one.
void WrapRun(std::u16string_view chars, const std::vector<CMoji>& glyphs, int width, int mode, bool vertical,
             double spacing, std::vector<std::u16string>& out) {
  // Characters and glyphs are walked in step, so the shorter list sets the end.
  const std::size_t n = std::min(chars.size(), glyphs.size());
  const long long step = TruncToInt(std::ceil(spacing));
  std::u16string line;
  long long a = 0;
  std::optional<std::pair<std::u16string, std::size_t>> brk;
  for (std::size_t i = 0; i < n;) {
    const CMoji& g = glyphs[i];
    // Across the page the character's full extent must fit, not just its advance. A line takes at
    // least one character even if that is too wide; otherwise a very narrow width would never move
    // on.
    if (a + (vertical ? g.m_nAdvance : g.m_nExtent) > width && !line.empty()) {
      if (brk) {
        line = std::move(brk->first);
        // Goes back to the character after the space and walks the rest again. With glyphs of 30
        // and a width of 100, "AB CD" fails at C, is cut to "AB " and continues with C on the next
        // line.
        i = brk->second + 1;
        out.push_back(std::move(line));
        line.clear();
        // A break kept from the finished line would be used again and send the walk back for ever.
        brk.reset();
        a = 0;
        continue;
      }
      out.push_back(std::move(line));
      line.clear();
      a = 0;
    }
    line.push_back(chars[i]);
    if (mode == 1 && chars[i] == u' ') brk.emplace(line, i);
    a += step + g.m_nAdvance;
    ++i;
  }
  // Pushed even when empty, so a blank source line survives wrapping as a blank line.
  out.push_back(std::move(line));
}

}  // namespace

int CDrawFrameText::WrapSingleLine(int width, std::vector<std::u16string>* out) {
  if (out == nullptr) return 0;
  out->clear();
  WrapRun(std::u16string_view(m_strText).substr(0, m_nTextLength), m_glyphs, width, m_nLineBreakMode,
          m_bVertical != 0, m_dCharSpacing, *out);
  ClearGlyphs();
  ClearLineGlyphs();
  return 1;
}

// Typed line breaks stay: each source line is wrapped by itself and adds at least one line to the
// result.
int CDrawFrameText::WrapLines(int width, std::vector<std::u16string>* out) {
  if (out == nullptr) return 0;
  out->clear();
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    static const std::vector<CMoji> none;
    WrapRun(m_lines[i], i < m_lineGlyphs.size() ? m_lineGlyphs[i] : none, width, m_nLineBreakMode, m_bVertical != 0,
            m_dCharSpacing, *out);
  }
  ClearGlyphs();
  ClearLineGlyphs();
  return 1;
}

// --- placement ---

void CDrawFrameText::PlaceRun(std::vector<CMoji>& glyphs, int x, int y, int rule, double total, int slack) {
  // The meaning of total depends on the rule: for rule 2 it is one gap, for rule 1 the sum of the
  // gaps. Rule 0 ignores it and shares out slack.
  const int n = int(glyphs.size());
  if (n == 0) return;
  const int gaps = n - 1;
  if (rule == 2) {
    // Right-aligned: from the last glyph back, each gap the whole spacing.
    glyphs.back().Offset(x, y);
    for (int i = n - 2, left = gaps; i >= 0; --i, --left) {
      // The gap next to the first glyph is floored, the others truncated, which differs for
      // negative spacing: -1.5 gives -2 there and -1 elsewhere.
      const int g = TruncToInt(left == 1 ? std::floor(total) : std::trunc(total));
      x = WrapInt((long long)x - glyphs[std::size_t(i)].m_nAdvance - g);
      glyphs[std::size_t(i)].Offset(x, y);
    }
    return;
  }
  SharedGaps shared = rule == 0 ? IntegerSharing(slack, gaps) : SharedGaps(total, gaps);
  for (int i = 0; i < n; ++i) {
    CMoji& g = glyphs[std::size_t(i)];
    g.Offset(x, y);
    x = WrapInt((long long)x + g.m_nAdvance + (i < gaps ? shared.Next() : 0));
  }
}

std::vector<CDrawFrameText::PlacedLine> CDrawFrameText::PlaceGlyphs(const Rect& tr, const Rect& tb, int angle,
                                                                    Point center, bool turn, int wrapRules,
                                                                    int* widthPercentOut) {
  // Lays out and then positions the glyphs. The result points into m_glyphs or m_lineGlyphs, so it
  // is good until those are cleared or measured again. An empty result means the layout found no
  // fit.
  int q = 0, slack = 0;
  if (!LayoutGlyphs(tr, tb, &q, &slack)) {
    ClearGlyphs();
    ClearLineGlyphs();
    return {};
  }
  if (widthPercentOut != nullptr) *widthPercentOut = q;
  const bool fixed = m_bFixedSize == 1, vertical = m_bVertical != 0;
  // Rule 1 changes how wrapped text that is too high is aligned; rule 2 also marks lines that do
  // not lie fully inside.
  const bool overflow = wrapRules >= 1 && m_bAutoLineBreak == 1;
  const bool wrapping = wrapRules >= 2 && fixed && m_bAutoLineBreak == 1;
  auto inside = [&](long long x, long long y, long long advance) {
    return y >= tr.top && y + m_nCharHeight <= tr.bottom && x >= tr.left && x + advance <= tr.right;
  };
  // Gap rules of PlaceRun: 0 integer sharing of the slack, 1 spacing sharing, 2 right-aligned.
  std::vector<PlacedLine> placed;
  if (m_nLineCount <= 1) {
    const int L = m_nTextLength;
    const auto n = std::uint16_t(L - 1);
    double s = m_dCharSpacing;
    // Spacing gives way when room is short: a slack of 12 over four gaps allows 3, even if 5 is
    // set.
    if (n != 0 && double(slack) / n <= m_dCharSpacing) s = double(slack) / n;
    long long x = tr.left, y = tr.top;
    int rule = 0;
    if (!fixed) {
      if (L == 1) x += slack / 2;
    } else if (m_nAlignH == 1) {
      // Half of what the gaps leave goes in front: slack 50 with four gaps of 5 starts the line at
      // (50 - 20) / 2 = 15.
      x += L == 1 ? slack / 2 : (slack - (long long)TruncToInt(n * s)) / 2;
      rule = 1;
    } else if (m_nAlignH == 2) {
      if (L == 1) {
        x += slack;
      } else if (!m_glyphs.empty()) {
        const CMoji& last = m_glyphs.back();
        // This is the place of the last glyph, not the first; PlaceRun works back from it under
        // rule 2.
        x = (long long)tr.right - (vertical ? last.m_nAdvance : last.m_nExtent);
      }
      rule = L == 1 ? 1 : 2;
    } else {
      if (m_bJustifyH == 1 && L == 1) x += slack / 2;
      rule = m_nAlignH == 0 ? 1 : 0;
    }
    if (fixed) {
      const long long h = (long long)tr.bottom - y;
      const long long d = (long long)tr.bottom - m_nCharHeight - y;
      const bool known = m_nAlignV == 0 || m_nAlignV == 1 || m_nAlignV == 2;
      // Wrapped text higher than its rectangle stays at the top, so that its beginning can be
      // read; just vertical justification centres it.
      if (overflow && d < 0) {
        if (!known && m_bJustifyV == 1) y += d / 2;
      } else if (m_nCharHeight < h) {
        if (m_nAlignV == 1 || (!known && m_bJustifyV == 1)) y += (h - m_nCharHeight) / 2;
        else if (m_nAlignV == 2) y += h - m_nCharHeight;
      }
    }
    const bool visible = !wrapping || (!m_glyphs.empty() && inside(x, y, m_glyphs.front().m_nAdvance));
    PlaceRun(m_glyphs, WrapInt(x), WrapInt(y), rule, rule == 2 ? s : n * s, slack);
    placed.push_back({&m_glyphs, visible});
  } else {
    const int N = m_nLineCount;
    const double H = double(HeightOf(tr)), G = m_dEffectiveLineSpacing, C = m_nLineCharHeight;
    const double T = N * C + (N - 1) * G;
    const int M = m_nLongestLineLength;
    // all is the gap with which the longest line fills the width, cap the gap that still fits a
    // fixed box. The other lines take the smaller value, so that spacing looks alike from line to
    // line.
    double all = m_dCharSpacing, cap = m_dCharSpacing;
    if (M > 1 && (m_bJustifyH || !fixed)) all = double(slack) / (M - 1);
    if (M > 1 && fixed && slack < (M - 1) * m_dCharSpacing) cap = double(slack) / (M - 1);
    const std::size_t lines = std::min({std::size_t(N), m_lines.size(), m_lineGlyphs.size(), m_lineSlack.size()});
    const bool known = m_nAlignV == 0 || m_nAlignV == 1 || m_nAlignV == 2;
    for (std::size_t i = 0; i < lines; ++i) {
      std::vector<CMoji>& glyphs = m_lineGlyphs[i];
      const long long Li = (long long)m_lines[i].size();
      const auto ni = std::uint16_t(Li - 1);
      const double p = Li < 2 ? 0 : double(m_lineSlack[i]) / ni;
      double s = std::min(p, all);
      if (fixed && cap < all) s = cap;
      // In a free box the longest line fills the rectangle exactly, so it shares out the whole
      // slack as integers.
      const bool longest = !fixed && int(i) == m_nLongestLineIndex;
      long long x = tr.left;
      int rule = 1;
      double total = ni * s;
      int lineSlack = m_lineSlack[i];
      if (longest) {
        rule = 0;
        lineSlack = slack;
      } else if (m_nAlignH == 1) {
        x += ((long long)m_lineSlack[i] - TruncToInt(ni * s)) / 2;
      } else if (m_nAlignH == 2) {
        // An empty line has no last glyph to align by, and nothing to draw.
        if (glyphs.empty()) continue;
        const CMoji& last = glyphs.back();
        x = (long long)tr.right - (vertical ? last.m_nAdvance : last.m_nExtent);
        rule = 2;
        total = s;
      } else if (m_nAlignH != 0 && m_bJustifyH == 1) {
        if (Li == 1) x += m_lineSlack[i] / 2;
        rule = 0;
      }
      const long long K = i > 0 ? TruncToInt(C * double(i) + G * double(i)) : 0;
      // Shares spare height between the lines. With height 100, three lines of 20 and spacing 5,
      // 30 is spare, 15 per gap: the lines start at 0, 40 and 80, and the last ends at 100.
      const long long spread =
          (long long)tr.top + K + (i > 0 && N > 1 ? TruncToInt(((H - N * C - (N - 1) * G) / (N - 1)) * double(i)) : 0);
      long long y = (long long)tr.top + K;
      if (!fixed) {
        y = spread;
      } else if (overflow && H - T < 0) {
        if (!known && m_bJustifyV == 1) y = TruncToInt((H - T) * 0.5 + tr.top) + K;
      } else if (m_nAlignV == 1) {
        y = TruncToInt((H - T) * 0.5 + tr.top) + K;
      } else if (m_nAlignV == 2) {
        y = TruncToInt(double(tr.bottom) - T) + K;
      } else if (!known && m_bJustifyV == 1) {
        y = spread;
      }
      const bool visible = !wrapping || (!glyphs.empty() && inside(x, y, glyphs.front().m_nAdvance));
      if (rule == 0 && !glyphs.empty()) {
        // Integer sharing consumes the line's slack; what is left stays for the next pass.
        SharedGaps shared = IntegerSharing(lineSlack, int(glyphs.size()) - 1);
        long long gx = x;
        for (std::size_t j = 0; j < glyphs.size(); ++j) {
          glyphs[j].Offset(WrapInt(gx), WrapInt(y));
          gx += glyphs[j].m_nAdvance + (j + 1 < glyphs.size() ? shared.Next() : 0);
        }
        if (!longest) m_lineSlack[i] = TruncToInt(shared.Remaining());
      } else {
        PlaceRun(glyphs, WrapInt(x), WrapInt(y), rule, total, lineSlack);
      }
      placed.push_back({&glyphs, visible});
    }
  }
  // Mirrors before turning. The other order would reflect the slanted line and reverse its slope.
  if (turn) {
    const int middle = int(((long long)tr.left + tr.right) / 2);
    for (PlacedLine& line : placed) {
      for (CMoji& g : *line.glyphs) {
        if (m_bMirrored) g.Mirror(middle);
        if (m_nTrackAngle != 0) g.Rotate(center.x, center.y, angle);
      }
    }
  }
  return placed;
}
