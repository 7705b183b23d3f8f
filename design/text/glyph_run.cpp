// The glyph run shared by the outline text objects: recording fonts, the run, device fonts and
// the replay of one glyph.
#include "design/text/glyph_run.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "design/document/frame.h"
#include "platform/gdi/dc.h"

namespace {
// The height at which a face is first opened to read its metrics, and the em square assumed when
// the face reports none that can be used.
constexpr int kDefaultEm = 500;
}  // namespace

std::shared_ptr<const plat::Font> GlyphFont(int height, bool bold, std::u16string_view face) {
  return plat::Font::Create(height, 0, 0, 0, bold ? plat::FW_BOLD : 0, false, false, false, plat::DEFAULT_CHARSET,
                            plat::OUT_TT_PRECIS, plat::CLIP_LH_ANGLES, plat::PROOF_QUALITY, 0, face);
}

// A face without outline metrics, or with an em square of 0 or above 16000, is treated as having
// 500 units. An em square of 2048 is returned as it is.
int EmSquareOf(const plat::Dc& dc) {
  plat::OutlineTextMetrics otm;
  if (dc.GetOutlineTextMetrics(&otm) == 0 || otm.otmEMSquare == 0 || otm.otmEMSquare > 16000) return kDefaultEm;
  return int(otm.otmEMSquare);
}

// Measured once per face and weight and kept until the process ends. The lock also covers the
// measuring, so two threads cannot measure and insert the same face at once.
int FaceEmSquare(const std::u16string& face, bool bold) {
  static std::mutex mutex;
  static std::map<std::pair<std::u16string, bool>, int> known;
  std::lock_guard lock(mutex);
  const auto key = std::make_pair(face, bold);
  if (auto it = known.find(key); it != known.end()) return it->second;
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  dc.SelectObject(GlyphFont(kDefaultEm, bold, face));
  return known[key] = EmSquareOf(dc);
}

// In horizontal text the last glyph counts with its extent, as no glyph follows its advance.
// Advances of 50 and 60 and a last glyph with advance 40 and extent 45 give 155; vertical text
// gives 150.
int GlyphRunWidth(const std::vector<CMoji>& glyphs, bool vertical) {
  long long run = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    run += !vertical && i + 1 == glyphs.size() ? glyphs[i].m_nExtent : glyphs[i].m_nAdvance;
  return TruncToInt(double(run));
}

// For vertical text the overhang is divided by the width percentage, so at 50 percent it is twice
// the horizontal value. The percentage must not be 0 there.
double ItalicOverhang(double height, double widthPercent, bool vertical) {
  return std::trunc(vertical ? height * 100.0 * kItalicSlant / widthPercent : kItalicSlant * height);
}

// Carries a percentage over to a resized box. From 400 by 200 to 600 by 200, 100 percent becomes
// 150 in horizontal text and 67 in vertical text. A larger percentage lengthens a horizontal run
// but shortens a vertical one, so floor and ceil both round towards the shorter run.
double CarriedWidthPercent(double percent, bool vertical, double width, double height, double laidWidth,
                           double laidHeight) {
  if (!vertical) return std::floor(percent * laidHeight * width / (laidWidth * height));
  return std::ceil(percent * laidWidth * height / (laidHeight * width));
}

// Tries the wanted percentage first and shrinks only if the run is too wide. The two results are
// written only on success, so after false the caller must not rely on them.
bool FitRunToRoom(double percent, long long room, bool vertical, double reference, const std::vector<CMoji>& glyphs,
                  const std::function<long long(double)>& measure, int* widthPercent, int* slack) {
  long long width = measure(percent);
  if (width > room) {
    // What the last glyph reaches beyond its advance is kept apart, so that the estimate scales
    // only the rest of the run.
    const long long overhang = glyphs.empty() ? 0 : (long long)glyphs.back().m_nExtent - glyphs.back().m_nAdvance;
    if (!ShrinkWidthPercent(percent, width, room, vertical, overhang, reference, measure)) return false;
  }
  if (width > room) return false;
  *widthPercent = TruncToInt(percent);
  *slack = TruncToInt(double(room - width));
  return true;
}

// The gaps are truncated as one sum, not one by one: three gaps of 1.5 add 4, not 3.
int RunRightEdge(int left, int run, int gaps, double pitch) {
  return TruncToInt(double(left) + run + std::trunc(gaps * pitch));
}

// Moves each glyph by an offset, so the glyphs must still stand where they were recorded; a second
// call would shift them further. The slack is the room the run leaves in the frame.
void PlaceGlyphRow(std::vector<CMoji>& glyphs, const plat::Rect& frame, long long slack, double pitch, RowAlign align,
                   bool vertical, bool byExtent) {
  const int n = int(glyphs.size());
  if (n == 0) return;
  const int gapCount = n - 1;
  // The pitch is a wish that gives way to the room: with a slack of 30 and four glyphs, a pitch of
  // 15 is cut to 10.
  const double gap = gapCount > 0 ? std::min(pitch, double(slack) / gapCount) : pitch;
  if (align == RowAlign::Right) {
    if (n == 1) {
      glyphs[0].Offset(WrapInt(frame.left + slack), frame.top);
      return;
    }
    // From the last glyph backwards, fixed gaps.
    const CMoji& last = glyphs.back();
    // The outer edge of the last glyph is set flush with the frame, by its extent in horizontal
    // text and its advance in vertical text.
    int x = WrapInt((long long)frame.right - (vertical ? last.m_nAdvance : last.m_nExtent));
    glyphs.back().Offset(x, frame.top);
    for (int i = n - 2; i >= 0; --i) {
      x = WrapInt((long long)x - glyphs[std::size_t(i)].m_nAdvance - TruncToInt(gap));
      glyphs[std::size_t(i)].Offset(x, frame.top);
    }
    return;
  }
  long long x = frame.left;
  // A single glyph has no gaps to spread and is centred for every alignment that gets here except
  // Left. For Center, a slack of 100 with three gaps of 10 moves the row by 35.
  if (n == 1 && align != RowAlign::Left) x += slack / 2;
  else if (align == RowAlign::Center) x += (slack - TruncToInt(gapCount * gap)) / 2;
  // Spread hands out the whole slack and ignores the pitch; the other alignments share only the
  // sum of the limited gaps.
  SharedGaps gaps = align == RowAlign::Spread ? SharedGaps(double(slack), gapCount) : SharedGaps(gapCount * gap, gapCount);
  for (int i = 0; i < n; ++i) {
    CMoji& g = glyphs[std::size_t(i)];
    g.Offset(WrapInt(x), frame.top);
    const int step = align == RowAlign::Spread && byExtent ? g.m_nExtent : g.m_nAdvance;
    x = WrapInt(x + step + (i < gapCount ? gaps.Next() : 0));
  }
}

void TurnGlyphs(std::vector<CMoji>& glyphs, const plat::Rect& frame, bool mirror, int angle, plat::Point center) {
  // Mirroring comes before turning, because the axis is the middle of the unturned frame. The sum
  // is taken in 64 bits so that large coordinates cannot overflow.
  const int middle = int(((long long)frame.left + frame.right) / 2);
  for (CMoji& g : glyphs) {
    if (mirror) g.Mirror(middle);
    if (angle != 0) g.Rotate(center.x, center.y, angle);
  }
}

// Changes q and width in place, also when it fails, so a caller that needs the old values must
// keep them. On success width is the measured width at the returned q and is no more than room.
bool ShrinkWidthPercent(double& q, long long& width, long long room, bool vertical, long long overhang,
                        double reference, const std::function<long long(double)>& measure) {
  // The search starts from a proportional estimate, which a label's text meets within a few steps.
  constexpr int kMaxSteps = 1000;
  auto outOfRange = [](double v) { return v <= 0 || v > 2147483647.0; };
  if (!vertical) {
    // Guards the division below. With a width of 500, an overhang of 20 and a room of 260, 100
    // percent is estimated as 240 * 100 / 480, which is 50.
    if (width - overhang <= 0) return false;
    q = std::trunc(double(room - overhang) * q / double(width - overhang));
  } else {
    // Vertical text gets shorter as the percentage grows, so the estimate goes up: 500 in a room
    // of 250 turns 100 into 200. A room of 0 gives infinity, which the range test refuses.
    q = std::trunc(double(width) * q / double(room));
  }
  for (int step = 0;; ++step) {
    if (outOfRange(q) || step > kMaxSteps) return false;
    width = measure(q);
    if (width <= room) return true;
    // The estimate is only a start; measuring decides. Horizontal text loses one percent a step.
    // Vertical text gains at least one, since q is whole and the sum is rounded up: 200 with a
    // reference of 400 becomes 201.
    q = vertical ? std::ceil(q * q / (100.0 * reference) + q) : q - 1;
  }
}

// The character sets for which a face is opened with the "@" prefix, which selects its glyphs
// turned for vertical writing. Other faces keep their plain name.
bool HasVerticalForms(int charSet) {
  return charSet == plat::SHIFTJIS_CHARSET || charSet == plat::HANGUL_CHARSET || charSet == plat::JOHAB_CHARSET ||
         charSet == plat::GB2312_CHARSET || charSet == plat::CHINESEBIG5_CHARSET;
}

namespace {

// A face as glyphs are recorded in it: its recording context with the font at the em height, the
// metrics, and every character recorded so far (one the face cannot draw as the space it is laid
// out as). Recording a character through a path is the costly part of every layout, and a face
// records a character the same way every time.
struct RecordingFace {
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  plat::TextMetrics tm;
  std::shared_ptr<const plat::FontInstance> font;
  std::map<char16_t, CMoji> glyphs;
};

// Sets a recording context up for `face`: vertical forms only where the face has them.
void PrepareRecording(plat::Dc& dc, plat::TextMetrics& tm, const std::u16string& face, bool bold, bool vertical) {
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, plat::Rgb(255, 255, 255)));
  // The face is opened twice: first at the default height to learn its character set and em
  // square, then at a height equal to that em square. The metrics are read again, since callers
  // need those of the second font.
  dc.SelectObject(GlyphFont(kDefaultEm, bold, face));
  dc.GetTextMetrics(&tm);
  const int em = EmSquareOf(dc);
  dc.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
  const std::u16string recorded = vertical && HasVerticalForms(tm.tmCharSet) ? u"@" + face : face;
  dc.SelectObject(GlyphFont(em, bold, recorded));
  dc.GetTextMetrics(&tm);
}

// A character the face cannot draw is laid out as a space.
char16_t Drawable(const std::shared_ptr<const plat::FontInstance>& font, char16_t c) {
  return font && font->Map(c).index == 0 ? u' ' : c;
}

// The cell of a recorded glyph with its extents, without the outline after it.
CMoji CellOf(const CMoji& g) {
  CMoji cell;
  // Limited to the points actually there, so a glyph recorded without a full cell is copied as far
  // as it goes.
  const std::size_t n = std::min<std::size_t>(g.m_pPoints.size(), kGlyphCellPoints);
  cell.m_pPoints.assign(g.m_pPoints.begin(), g.m_pPoints.begin() + std::ptrdiff_t(n));
  cell.m_pTypes.assign(g.m_pTypes.begin(), g.m_pTypes.begin() + std::ptrdiff_t(std::min(n, g.m_pTypes.size())));
  cell.m_nCount = std::int32_t(n);
  cell.m_nExtent = g.m_nExtent;
  cell.m_nAdvance = g.m_nAdvance;
  cell.m_ptCell = g.m_ptCell;
  cell.m_ptCorner = g.m_ptCorner;
  return cell;
}

}  // namespace

// Fills the run with one glyph per character, in recording units and not yet placed. Without a
// reference context the glyphs come from a shared cache; with one they are recorded afresh at its
// resolution. A count beyond the text is cut to its length, and a count of 0 returns default
// metrics.
plat::TextMetrics BuildGlyphRun(std::vector<CMoji>& glyphs, std::u16string_view text, std::size_t count,
                                const plat::Dc* reference, const std::u16string& face, bool bold, bool vertical,
                                bool verticalCells, GlyphParts parts) {
  glyphs.clear();
  plat::TextMetrics tm;
  if (count == 0) return tm;
  const std::size_t n = std::min(count, text.size());
  glyphs.reserve(n);
  if (reference == nullptr) {
    // On the screen's resolution: from the faces recorded so far.
    static std::mutex mutex;
    static std::map<std::tuple<std::u16string, bool, bool, bool>, std::unique_ptr<RecordingFace>> faces;
    // Held for the whole cached branch: the entry, its device context and its glyph map are
    // shared, and recording draws into that context.
    std::lock_guard lock(mutex);
    auto& entry = faces[{face, bold, vertical, verticalCells}];
    if (!entry) {
      entry = std::make_unique<RecordingFace>();
      PrepareRecording(entry->dc, entry->tm, face, bold, vertical);
      entry->font = entry->dc.RealizedFont();
    }
    for (std::size_t i = 0; i < n; ++i) {
      auto known = entry->glyphs.find(text[i]);
      if (known == entry->glyphs.end()) {
        const char16_t c = Drawable(entry->font, text[i]);
        known = entry->glyphs.emplace(text[i], CMoji()).first;
        known->second.CreateOutline(std::u16string_view(&c, 1), entry->dc, verticalCells);
      }
      // The run gets copies, so placing, mirroring or turning them later leaves the cached glyph
      // as recorded.
      glyphs.push_back(parts == GlyphParts::Cell ? CellOf(known->second) : known->second);
    }
    tm = entry->tm;
  } else {
    plat::Dc dc = plat::Dc::CreateCompatibleDc(reference);
    PrepareRecording(dc, tm, face, bold, vertical);
    const auto font = dc.RealizedFont();
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t c = Drawable(font, text[i]);
      CMoji& g = glyphs.emplace_back();
      g.CreateOutline(std::u16string_view(&c, 1), dc, verticalCells);
      if (parts == GlyphParts::Cell) g = CellOf(g);
    }
  }
  if (glyphs.empty()) return tm;
  // Only the first glyph is shifted when it starts left of zero: at -12 it moves right by 12, and
  // the glyphs after it stay put.
  if (CMoji& first = glyphs.front(); first.m_nCount > 0 && first.m_pPoints[0].x < 0)
    first.Offset(-first.m_pPoints[0].x, 0);
  return tm;
}

// The angle comes in whole degrees and the font takes tenths, so 90 is passed as 900. A width of 0
// asks for the face's natural proportions.
std::shared_ptr<const plat::Font> DeviceFont(int height, int width, int angle, bool bold, std::u16string_view face) {
  return plat::Font::Create(height, width, angle * 10, angle * 10, bold ? plat::FW_BOLD : 0, false, false, false,
                            plat::DEFAULT_CHARSET, plat::OUT_TT_PRECIS, plat::CLIP_LH_ANGLES, plat::PROOF_QUALITY, 0,
                            face.substr(0, plat::kMaxFaceNameLength));
}

// Measures the natural average width, then asks for a font scaled to the percentage. The result
// can be null, so callers need another way to draw.
std::shared_ptr<const plat::Font> FittedDeviceFont(plat::Dc& dc, bool onRaster, int height, int angle, bool bold,
                                                   const std::u16string& face, bool vertical, int percent) {
  plat::Dc screen = plat::Dc::CreateCompatibleDc(nullptr);
  plat::Dc& measure = onRaster ? dc : screen;
  plat::TextMetrics tm;
  {
    // Puts the previous font back after measuring, since the context measured may be the caller's
    // own.
    plat::SavedDc kept(measure);
    measure.SelectObject(DeviceFont(height, 0, angle, bold, face));
    measure.GetTextMetrics(&tm);
  }
  // Vertical text takes the inverse: 50 percent halves the width of horizontal text and doubles it
  // for vertical text. The width is kept at 1 or more, because 0 would select the natural width
  // again.
  const double scale = vertical ? 100.0 / std::max(percent, 1) : percent / 100.0;
  const int width = std::max(1, TruncToInt(tm.tmAveCharWidth * scale));
  // A width that falls on the same device column as 0 cannot be told apart on this device, so no
  // font is made.
  if (!onRaster && dc.LPtoDP(plat::Point{width, width}).x == dc.LPtoDP(plat::Point{0, 0}).x) return nullptr;
  return DeviceFont(height, width, angle, bold, vertical && HasVerticalForms(tm.tmCharSet) ? u"@" + face : face);
}

// The margin grows with the characters and is never under 10: 100 percent at a height of 200
// widens the area by 200 on each side.
plat::Rect TextDrawArea(const plat::Rect& position, int widthPercent, int charHeight) {
  plat::Rect area = position.Normalized();
  const int margin = std::max(10, int((long long)widthPercent * charHeight / 100));
  area.Inflate(margin, margin);
  return area;
}

bool MeetsClipBox(plat::Dc& dc, const plat::Rect& area) {
  plat::Rect clip;
  dc.GetClipBox(&clip);
  clip.Inflate(2, 2);
  return !plat::Rect::Intersection(clip, area).IsEmpty();
}

// Skips the cell points that precede the outline and only adds figures; StrokeGlyph and
// FillFigures put the path around it.
void DrawGlyph(const CFrame& frame, plat::Dc& dc, const CMoji& g) {
  if (g.m_nCount > kGlyphCellPoints)
    frame.DrawPath(dc, g.m_pPoints.data() + kGlyphCellPoints, g.m_pTypes.data() + kGlyphCellPoints,
                   g.m_nCount - kGlyphCellPoints);
}

void StrokeGlyph(const CFrame& frame, plat::Dc& dc, const CMoji& g) {
  dc.BeginPath();
  DrawGlyph(frame, dc, g);
  dc.EndPath();
  dc.StrokePath();
}

void FillGlyph(const CFrame& frame, plat::Dc& dc, const CMoji& g, std::uint32_t color, bool ownPen) {
  FillFigures(dc, color, ownPen, [&] { DrawGlyph(frame, dc, g); });
}

std::array<plat::Point, 4> UnderlineFigure(const CMoji& first, const CMoji& last) {
  return {first.m_ptCorner[0], last.m_ptCorner[1], last.m_ptCorner[2], first.m_ptCorner[3]};
}

// The line must not be empty, since its first and last glyphs supply the corners.
void AddUnderlineFigure(const CFrame& frame, plat::Dc& dc, const std::vector<CMoji>& line) {
  static constexpr std::uint8_t kTypes[4] = {6, 2, 2, 3};
  const std::array<plat::Point, 4> box = UnderlineFigure(line.front(), line.back());
  frame.DrawPath(dc, box.data(), kTypes, 4);
}

// All figures added by the callback form one path and are stroked and filled together. Without
// ownPen the outline is stroked with the pen already selected; pen and brush are put back when the
// saved state ends.
void FillFigures(plat::Dc& dc, std::uint32_t color, bool ownPen, const std::function<void()>& addFigures) {
  plat::SavedDc saved(dc);
  if (ownPen) dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color));
  dc.BeginPath();
  addFigures();
  dc.EndPath();
  dc.SelectObject(plat::Brush::Solid(color));
  dc.StrokeAndFillPath();
}

// Joins the outlines of all glyphs into one point list with a matching type list. Cell points are
// left out, so they do not turn into lines of the shape.
std::unique_ptr<CFrame> MakeGlyphShape(const CFrame& source, ObjectKind kind, bool cut, const std::vector<CMoji>& glyphs,
                                       int mirror) {
  std::vector<plat::Point> points;
  std::vector<std::uint8_t> types;
  for (const CMoji& g : glyphs) {
    if (g.m_nCount <= kGlyphCellPoints) continue;
    points.insert(points.end(), g.m_pPoints.begin() + kGlyphCellPoints, g.m_pPoints.end());
    types.insert(types.end(), g.m_pTypes.begin() + kGlyphCellPoints, g.m_pTypes.end());
  }
  return MakeShapeOfOutline(source, kind, cut, std::move(points), std::move(types), mirror);
}

// Draws characters at the first cell point of their glyphs, so runs built with cells alone are
// enough. The characters must be in the same order as the glyphs, and a line stops at the shorter
// of the two.
void TextOutGlyphs(plat::Dc& dc, const std::vector<const std::vector<CMoji>*>& lines,
                   const std::vector<std::u16string>& characters) {
  const auto font = dc.RealizedFont();
  for (std::size_t i = 0; i < lines.size() && i < characters.size(); ++i) {
    const std::u16string& chars = characters[i];
    std::size_t next = 0;
    for (const CMoji& g : *lines[i]) {
      if (next >= chars.size() || g.m_pPoints.empty()) break;
      char16_t c = chars[next++];
      // The same replacement BuildGlyphRun makes, so the character drawn matches the space that
      // was laid out.
      if (font && font->Map(c).index == 0) c = u' ';
      dc.TextOut(g.m_pPoints[0].x, g.m_pPoints[0].y, std::u16string_view(&c, 1));
    }
  }
}
