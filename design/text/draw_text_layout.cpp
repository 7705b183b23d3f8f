// Text box layout: glyphs recorded at the face's em height, run lengths, fitting the width ratio
// and spacing to the frame, the frame following the text, replacing the text, the italic switch
// and the inner margins.
#include <algorithm>
#include <climits>
#include <cmath>

#include "design/document/document_view.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/text/glyph_run.h"
#include "design/text/text_fields.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text_metrics.h"

using plat::Point;
using plat::Rect;

namespace {

std::u16string Reversed(std::u16string_view s) { return {s.rbegin(), s.rend()}; }

}  // namespace

int CDrawText::GetEmHeight(const std::u16string& faceName) { return FaceEmSquare(faceName); }

void CDrawText::BuildGlyphs(std::u16string_view text, std::uint16_t count, const plat::Dc* reference) {
  // With several lines this is called once per line from MeasureText, which is filling
  // m_lineGlyphs at that time, so the list is dropped only for a single line.
  if (Lines() < 2) FreeLineGlyphs();
  FreeGlyphs();
  const bool vertical = m_bVertical != 0;
  BuildGlyphRun(m_glyphs, text, count, reference, m_strFaceName, m_bBold != 0, vertical, vertical);
}

int CDrawText::RunLength(const std::vector<CMoji>& glyphs, bool vertical) const {
  return GlyphRunWidth(glyphs, vertical);
}

// Rebuilds the glyphs at the em height, scales them to height h and width ratio w, and returns the
// run length without letter spacing. For several lines it also refills the line widths and picks
// the reference line, whose length is returned.
int CDrawText::MeasureText(double h, double w, bool italic, bool vertical) {
  if (m_nCharCount == 0) return 0;
  const int em = GetEmHeight(m_strFaceName);
  auto fit = [&] {
    for (CMoji& g : m_glyphs) g.FitToCell(h, w, italic, vertical, em);
  };
  if (m_nLineCount < 2) {
    const std::u16string_view text = std::u16string_view(m_strText).substr(0, m_nCharCount);
    BuildGlyphs(m_bReverse ? Reversed(text) : std::u16string(text), m_nCharCount, nullptr);
    fit();
    return RunLength(m_glyphs, vertical);
  }
  FreeLineGlyphs();
  // The stored line count and the line list are both respected, so a count larger than the list
  // cannot read past its end.
  const std::size_t lines = std::min<std::size_t>(std::size_t(m_nLineCount), m_aLines.size());
  m_lineGlyphs.assign(lines, {});
  m_aLineWidth.clear();
  m_nRefLine = 0;
  long long widest = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    const std::u16string& line = m_aLines[i];
    if (line.empty()) {
      // The zero keeps m_aLineWidth parallel to m_aLines, since later code uses the same index for
      // both.
      m_aLineWidth.push_back(0);
      continue;
    }
    const auto chars = std::uint16_t(std::min<std::size_t>(line.size(), 0xFFFF));
    BuildGlyphs(m_bReverse ? Reversed(line) : line, chars, nullptr);
    fit();
    // The widest line is chosen with its letter spacing included: a pitch of 9.2 is rounded up to
    // 10, so five characters add 40. A line with many narrow letters can therefore win over one
    // with a longer bare run.
    long long width = TruncToInt(std::ceil(m_dPitch) * (chars - 1));
    for (const CMoji& g : m_glyphs) width += g.m_nAdvance;
    // Ties go to the later line.
    if (width >= widest) {
      widest = width;
      m_nRefLine = int(i);
      m_nRefLineChars = chars;
    }
    m_lineGlyphs[i] = m_glyphs;
    m_aLineWidth.push_back(RunLength(m_glyphs, vertical));
  }
  FreeGlyphs();
  if (lines == 0) return 0;
  // The reference line is copied back so that the fitting, and the bordering line after it, can
  // treat m_glyphs as the line that matters.
  m_glyphs = m_lineGlyphs[std::size_t(m_nRefLine)];
  return m_aLineWidth[std::size_t(m_nRefLine)];
}

bool CDrawText::ItalicFits(const Rect& frame, double w) const {
  if (!m_bItalic) return false;
  double h = HeightOf(frame);
  if (m_nLineCount >= 2) h = std::max(h / m_nLineCount - m_dLineSpacing / 10.0, 0.1);
  // The slant is used only if its overhang fits the frame's width, or the line height in vertical
  // writing. Otherwise the text is measured upright although m_bItalic stays set.
  return ItalicOverhang(h, std::max(w, 1.0), m_bVertical != 0) <= (m_bVertical ? h : double(WidthOf(frame)));
}

bool CDrawText::FitTextToFrame(const Rect& frame, const Rect& reference, int* widthRatio, int* leftover) {
  const long long W = WidthOf(frame), H = HeightOf(frame), QW = WidthOf(reference), QH = HeightOf(reference);
  // Each size is tested on its own: their product can wrap to zero.
  if (m_nCharCount == 0 || W == 0 || H == 0 || QW == 0 || QH == 0) return false;
  const int L = Lines();
  double h, qh;
  if (L < 2) {
    h = double(H);
    qh = double(QH);
  } else if (m_bAlignBorder) {
    // Aligned lines keep their stored height and the spacing takes up the rest. Three lines of 100
    // in a frame 360 high get (360 - 300) / 2 = 30 between them; in a frame 240 high the spacing
    // is 0 and each line shrinks to 80.
    h = qh = m_nCharHeight;
    if (H > h * L) {
      m_dNominalLineSpacing = (double(H) - h * L) / (L - 1);
    } else {
      m_dNominalLineSpacing = 0;
      h = std::max<long long>(H / L, 1);
    }
    // The fitted height goes into m_nNominalHeight and leaves m_nCharHeight alone, so a frame that
    // grows again gets back the full letter height.
    m_nNominalHeight = TruncToInt(h);
  } else {
    double s = m_dLineSpacing;
    m_dNominalLineSpacing = s;
    // Here the spacing is fixed and the height gives way: 320 high with three lines and spacing 10
    // leaves 300, so 100 for each line.
    qh = double((long long)TruncToInt(double(QH) - s * (L - 1)) / L);
    if (qh < 1) {
      // Clearing s also drops the spacing from the frame's own line height computed next, so both
      // heights are worked out on the same basis.
      s = 0;
      m_dNominalLineSpacing = 0;
      qh = double(QH / L);
    }
    h = double((long long)TruncToInt(double(H) - s * (L - 1)) / L);
    if (h <= 0) {
      // No room for the spacing in the frame: the lines share its height without it.
      m_dNominalLineSpacing = 0;
      h = double(H / L);
      if (h <= 0) h = 1;
    }
    // Fitting unaligned lines changes the stored character height, even when the caller only wants
    // the ratio and spacing.
    m_nCharHeight = TruncToInt(h);
  }
  if (h <= 0 || qh <= 0) return false;

  const bool vertical = m_bVertical != 0;
  const double ratio = L < 2 && (m_nAlign & 0x80) && m_bAlignBorder
                           ? double(m_nWidthRatio)
                           : CarriedWidthPercent(m_nWidthRatio, vertical, double(W), h, double(QW), qh);
  // The slant is decided once, before the search, so that each trial width is measured with the
  // same setting.
  const bool italic = ItalicFits(frame, ratio);
  // Every trial measures the text again, which leaves the glyphs and line widths in the state of
  // the last measurement. The slack below is computed from those widths.
  if (!FitRunToRoom(
          ratio, W, vertical, h, m_glyphs, [&](double q) { return MeasureText(h, q, italic, vertical); }, widthRatio,
          leftover))
    return false;
  if (L >= 2) {
    m_aLineFit.clear();
    m_aLineSlack.clear();
    for (int width : m_aLineWidth) {
      m_aLineFit.push_back(*widthRatio);
      // The slack is what PlaceLines shares out between the glyphs of a spread line: a frame 300
      // wide and a line of 170 leave 130.
      m_aLineSlack.push_back(TruncToInt(double(W) - width));
    }
  }
  return true;
}

// Works out the ratio and spacing at which the current text fills the base frame. Both outputs
// start as the stored values, so callers can assign them back without testing the result.
bool CDrawText::CalcFittedFont(int* widthRatio, double* spacing) {
  *widthRatio = m_nWidthRatio;
  *spacing = m_dPitch;
  const bool several = m_nLineCount >= 2;
  if (several ? m_nRefLineChars == 0 : m_nCharCount == 0) return false;
  int ratio = 0, leftover = 0;
  const bool fitted = FitTextToFrame(m_rcBase, m_rcText, &ratio, &leftover);
  if (fitted) {
    *widthRatio = ratio;
    const int n = several ? m_nRefLineChars : m_nCharCount;
    // Leftover room of 45 over four characters gives three gaps of 15. A single character has no
    // gap, and the stored pitch stays.
    if (n > 1) *spacing = double(leftover) / (n - 1);
  }
  // Only the numbers were wanted; the glyph lists are rebuilt by the next fit.
  FreeGlyphs();
  FreeLineGlyphs();
  return fitted;
}

// The reverse of FitTextToFrame: ratio and pitch are taken as given and the right edge moves to
// suit the text. The other three edges stay, and empty text leaves the rectangle alone and returns
// false.
bool CDrawText::FitRectToText(Rect& r) {
  if (m_nCharCount == 0) return false;
  // An aligned frame has a fixed size and the text adapts to it, so the rectangle is already
  // right.
  if (m_bAlignBorder) return true;
  const int L = Lines();
  if (L < 2) {
    const bool italic = ItalicFits(r, m_nWidthRatio);
    const int m = MeasureText(m_nCharHeight, m_nWidthRatio, italic, m_bVertical != 0);
    r.right = RunRightEdge(r.left, m, m_nCharCount - 1, m_dPitch);
  } else {
    const double h = double((long long)TruncToInt(HeightOf(r) - (L - 1) * m_dLineSpacing) / L);
    const bool italic = ItalicFits(r, m_nWidthRatio);
    const int m = MeasureText(h, m_nWidthRatio, italic, m_bVertical != 0);
    // The widest line sets the width, so its gaps are counted and not those of the whole text.
    const int gaps = std::max(0, m_nRefLineChars - 1);
    r.right = RunRightEdge(r.left, m, gaps, m_dPitch);
  }
  FreeGlyphs();
  FreeLineGlyphs();
  return true;
}

void CDrawText::AdjustFrameToText() {
  Rect r = m_rcBase;
  FitRectToText(r);
  if (!(r == m_rcText)) m_rcText = r;
  // The text rectangle is updated even when the base does not change, because the next fit uses it
  // as its reference.
  if (r == m_rcBase) return;
  m_rcText = FollowTextFrame(r, EmptyFrameAt::Corner);
  if (m_bSquareCut) UpdateSquareCut();
}

void CDrawText::SetText(const std::u16string& text) {
  if (text == m_strText) return;
  int ratio;
  double spacing;
  // The old text is fitted first, to capture the ratio and spacing it is shown with. After the
  // text is replaced they could no longer be found, and the new text would not keep the look of
  // the old.
  CalcFittedFont(&ratio, &spacing);
  m_nWidthRatio = ratio;
  m_dPitch = spacing;
  const auto count = std::uint16_t(std::min<std::size_t>(text.size(), 0xFFFF));
  if (m_nLineCount <= 1) {
    m_nCharHeight = HeightOf(m_rcBase);
    m_strText = text;
    m_nCharCount = count;
    AdjustFrameToText();
    return;
  }
  const int L = m_nLineCount;
  // The line height comes from the old line count, so this must precede the recount below. A frame
  // 320 high with three lines and spacing 10 gives 100.
  m_nCharHeight = TruncToInt(double((long long)TruncToInt(HeightOf(m_rcBase) - (L - 1) * m_dLineSpacing) / L));
  m_strText = text;
  m_nCharCount = count;
  m_aLines.clear();
  m_nLineCount = 0;
  std::u16string line;
  // The loop runs one step past the end to store the last line. Carriage returns are dropped, so
  // "a\r\nb" gives two lines, while "a\n" gives "a" and an empty line; empty text still counts as
  // one line.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char16_t c = i < text.size() ? text[i] : u'\0';
    if (c == u'\n' || i == text.size()) {
      m_aLines.push_back(std::move(line));
      line.clear();
      ++m_nLineCount;
    } else if (c != u'\r') {
      line.push_back(c);
    }
  }
  AdjustFrameToText();
}

void CDrawText::ApplyTextStyle(CDocumentView* view, bool italic) {
  int ratio;
  double spacing;
  // As in SetText, the present look is captured before the style changes, because the italic flag
  // influences the fit.
  CalcFittedFont(&ratio, &spacing);
  m_nWidthRatio = ratio;
  m_dPitch = spacing;
  m_bItalic = italic;
  const int L = Lines();
  if (L < 2) {
    m_nCharHeight = HeightOf(m_rcBase);
  } else if (m_bAlignBorder == 1) {
    const long long H = HeightOf(m_rcBase);
    if (H > (long long)m_nCharHeight * L) {
      // The division is between integers, so the spacing is a whole number: 365 high with three
      // lines of 100 gives 65 / 2 = 32.
      m_dLineSpacing = double((H - (long long)m_nCharHeight * L) / (L - 1));
    } else {
      m_dLineSpacing = 0;
      m_nCharHeight = TruncToInt(double(H / L));
    }
  }
  RefitFrameToText(view);
}

void CDrawText::RefitFrameToText(CDocumentView* view) {
  m_nCharCount = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
  Rect r = m_rcBase;
  FitRectToText(r);
  m_nTrackAngle = m_nAngle;
  // The text and tracking rectangles stay unturned; the angle enters only through the corners and
  // the bounding box made from them.
  m_rcText = m_rcTrackBase = r;
  std::array<Point, 4> corners = CornersOf(r);
  if (m_nAngle != 0) {
    RotatePoints(corners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
    m_rcTrackPosition = CornersBox(corners, r);
  } else {
    m_rcTrackPosition = r;
  }
  m_ptCorners = corners;
  // The qualified call runs the base class version and bypasses this class's own EndTrack
  // override.
  CFrame::EndTrack(view, 0);
  SetDocumentModified();
  if (view != nullptr) view->InvalidateAll();
}

// --- inner margins ---

bool CDrawText::StoreMarginRatios(const Rect& reference) {
  const double rw = WidthOf(reference), rh = HeightOf(reference);
  // Stored in the order left, right, top, bottom, which differs from the order of a Rect.
  // ScaleMargins therefore reads the indexes as 0, 2, 1, 3. A left edge of 50 at width 200 is kept
  // as 0.25 and becomes 100 at width 400.
  m_dMarginRatio = {m_rcMargin.left / rw, m_rcMargin.right / rw, m_rcMargin.top / rh, m_rcMargin.bottom / rh};
  return true;
}

bool CDrawText::ScaleMargins(const Rect& reference) {
  const auto nw = std::int16_t(WidthOf(reference)), nh = std::int16_t(HeightOf(reference));
  if (nw == 0 || nh == 0) return false;
  m_rcMargin = {TruncToInt(m_dMarginRatio[0] * nw), TruncToInt(m_dMarginRatio[2] * nh), TruncToInt(m_dMarginRatio[1] * nw),
                TruncToInt(m_dMarginRatio[3] * nh)};
  ApplyMargins(m_nMarginAlign);
  return true;
}

void CDrawText::ApplyMargins(int alignment) { SetInnerMargins(m_rcMargin, alignment); }

void CDrawText::SetInnerMargins(const Rect& A, int k) {
  m_nMarginAlign = k;
  m_rcMargin = A;
  // At other angles only the area and alignment are remembered and the box itself is left as it
  // is.
  if (m_nAngle != 0 && m_nAngle != 180) return;
  const int L = Lines();
  int h;
  if (L >= 2) {
    h = m_nCharHeight;
    // Lines that are together taller than the area are reduced to an equal share of its height.
    if ((long long)h * L > HeightOf(A)) h = HeightOf(A) / L;
  } else {
    h = std::min(HeightOf(A), HeightOf(m_rcBase));
  }
  m_nCharHeight = h;
  m_nWidthRatio = 100;
  m_dPitch = 0;
  auto vertical = [&](int& top, int& bottom) {
    // Centres the block of lines in the area: three lines of 100 in a height of 400 start 50 below
    // the top.
    top = int(A.top + ((long long)HeightOf(A) - (long long)h * L) / 2);
    bottom = int(top + (long long)h * L);
  };
  int top, bottom;
  vertical(top, bottom);
  Rect r{A.left, top, A.right, bottom};
  FitRectToText(r);
  m_rcText = r;
  if (WidthOf(r) > WidthOf(A)) {
    // Too wide at the natural width: fit the text into the area to find its ratio and spacing.
    m_nWidthRatio = 100;
    m_dPitch = 0;
    m_bAlignBorder = 1;
    // The base must be placed before the fit, since CalcFittedFont reads the frame from m_rcBase
    // and m_rcText and not from a parameter.
    PlaceBase({A.left, top, A.right, bottom});
    int ratio;
    double spacing;
    CalcFittedFont(&ratio, &spacing);
    m_nWidthRatio = ratio;
    m_dPitch = spacing;
  }
  // Alignment has to be off here, or FitRectToText would return at once without moving the right
  // edge to the text.
  m_bAlignBorder = 0;
  FitRectToText(r);
  vertical(top, bottom);
  Rect base{r.left, top, r.right, bottom};
  const int free = WidthOf(A) - WidthOf(base);
  const int width = WidthOf(base);
  switch (k) {
    case 0: base.left = A.left; break;
    case 2: base.left = A.right - width; break;
    // Any value other than 0 and 2 centres the text: an area 300 wide and a text of 200 give an
    // offset of 50.
    default: base.left = A.left + free / 2; break;
  }
  base.right = base.left + width;
  PlaceBase(base);
}

void CDrawText::SetFontName(int kind, int value, int, const std::u16string& text) {
  SetTextBarStyle(*this, kind, value, text);
}

bool CDrawText::BuildFromTapeSettings(const TapeSettings& tape, const std::u16string& text, bool checkOnly) {
  CDrawText kept;
  // The whole state is saved first, because a check works by changing this box, measuring it and
  // copying the saved state back.
  kept.CopyAttributes(&kept, this);
  m_bAlignBorder = tape.autoLength ? 0 : 1;
  m_bVertical = tape.direction == 0 ? 1 : 0;
  m_bItalic = m_bMirror = m_bReverse = m_bBold = m_bUnderline = 0;
  m_nExtra = 0;
  m_strFaceName = tape.fontName;
  // Lengths here are in 0.1 mm: a pitch of 0.1 inch is 254 hundredths of a millimetre, so 25.4.
  m_dPitch = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(tape.pitch))) / 10.0;
  m_nWidthRatio = tape.widthPercent;
  m_strText = text;
  Rect r{m_rcBase.left, m_rcBase.top, m_rcBase.left + tape.printLength, m_rcBase.top + tape.printWidth};
  m_nCharHeight = HeightOf(r);
  m_nCharCount = std::uint16_t(std::min<std::size_t>(text.size(), 0xFFFF));
  // When the length does not follow the text, m_bAlignBorder is 1 and this call leaves the printed
  // length as set.
  FitRectToText(r);
  m_rcText = r;
  if (checkOnly) {
    // The margins count on both sides and only for the range check; the rectangle stored in the
    // box does not include them.
    r.right += CTavikApp::InchToHundredthMm(2 * tape.marginLR) / 10;
    r.bottom += CTavikApp::InchToHundredthMm(2 * tape.marginTB) / 10;
    const bool fits = IsInCoordinateRange(r, kept.m_ptCenter.x, kept.m_ptCenter.y, 0);
    CopyAttributes(this, &kept);
    return fits;
  }
  // The box starts unturned, so base, position and their tracking copies can all be the same
  // rectangle.
  m_nAngle = m_nTrackAngle = 0;
  m_rcBase = m_rcTrackBase = m_rcPosition = m_rcTrackPosition = r;
  m_ptCorners = CornersOf(r);
  m_ptCenter = m_ptTrackCenter = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return true;
}
