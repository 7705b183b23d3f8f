// DXF texts on the label: TEXT and MTEXT measured in the import face, MTEXT formatting codes
// removed and its lines wrapped at the reference width, each text placed by its justification
// or attachment point and added to the document as a text object of its own.
#include <algorithm>
#include <cmath>

#include "design/dxf/draw_dxf_text.h"
#include "design/dxf/dxf_import_context.h"
#include "design/dxf/dxf_values.h"
#include "design/text/moji.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr double kPi = 3.141592653589793;

int Trunc32(double v) { return std::isfinite(v) ? int(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)) : 0; }

// RotateVector of the drawing-object helpers.
std::pair<double, double> RotateVector(double x, double y, double a) {
  return {std::cos(a) * x - std::sin(a) * y, std::sin(a) * x + std::cos(a) * y};
}

// Remainder that keeps the sign of the dividend, as the frame angle takes it.
int AngleOf(double theta) { return Trunc32(theta) % 360; }

}  // namespace

std::int32_t CDxfImportContext::GetDxfVersionNumber(std::u16string_view version) {
  if (version.size() < 2 || version.substr(0, 2) != u"AC") return -1;
  int value = 0;
  return TryParseIntValue(version.substr(2), value) ? value : -1;
}

void CDxfImportContext::SplitMTextLines(const CMText& r, std::vector<std::u16string>& lines) {
  std::u16string text;
  for (std::int32_t i = 0; i < r.m_chunkCount && std::size_t(i) < r.m_chunks.size(); ++i) text += r.m_chunks[std::size_t(i)].value;
  lines.emplace_back();
  enum { kNormal, kCode, kParameter } state = kNormal;
  for (const char16_t c : text) {
    switch (state) {
      case kNormal:
        if (c == u'{' || c == u'}') break;
        if (c == u'\\') state = kCode;
        else lines.back().push_back(c);
        break;
      case kCode:
        if (std::u16string_view(u"ACHQSTWf").find(c) != std::u16string_view::npos) {
          state = kParameter;
        } else if (std::u16string_view(u"LOlo").find(c) != std::u16string_view::npos) {
          state = kNormal;
        } else if (c == u'P') {
          lines.emplace_back();
          state = kNormal;
        } else if (c == u'\\' || c == u'{' || c == u'}') {
          lines.back().push_back(c);
          state = kNormal;
        } else if (c == u'~') {
          lines.back().push_back(u' ');
          state = kNormal;
        }
        break;
      case kParameter:
        if (c == u';') state = kNormal;
        break;
    }
  }
}

plat::Size CDxfImportContext::MeasureTextExtent(std::u16string_view text, double height) const {
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  // Character set 130 and true-type precision: the face chosen in the import settings.
  dc.SelectObject(plat::Font::Create(Trunc32(m_settings.FontRate * height), 0, 0, 0, 0, false, false, false, 130, 4,
                                     16, 2, 0, m_settings.FontName));
  plat::Size size{0, 0};
  dc.GetTextExtentPoint32(text, &size);
  return size;
}

void CDxfImportContext::AddText(std::unique_ptr<CFrame> text) {
  // A text costs what a run of points does: a drawing of endless attributes stays bounded.
  TakePoints(100);
  m_texts.push_back(std::move(text));
}

namespace {

// What both converters set on a new text object after its constructor.
void SetTextFields(CDrawDxfText& t, const DxfImportSettings& s, const std::vector<std::u16string>& lines,
                   std::u16string text, CTavikDoc* document, int color) {
  t.m_strFaceName = s.FontName;
  t.m_dPitch = 0.0;
  t.m_nWidthRatio = s.FontWidth;
  t.m_strText = std::move(text);
  t.m_nCharCount = std::uint16_t(std::min<std::size_t>(t.m_strText.size(), 0xFFFF));
  t.m_nLineCount = int(lines.size());
  t.m_aLines = lines.size() > 1 ? lines : std::vector<std::u16string>{};
  t.m_dLineSpacing = 1.0;
  t.m_bNoSquareCut = 1;
  t.m_nColorIndex = color;
  if (IsProcessColor(color)) t.m_bCmykPrint = 1;
  t.m_pDocument = document;
}

// Sets text, tracking and position rectangles, corners and centres from the fitted rectangle.
void PlaceFitted(CDrawDxfText& t, const Rect& r, int trackAngle) {
  t.m_rcText = r;
  t.m_rcTrackBase = r;
  t.m_nTrackAngle = trackAngle;
  t.m_ptCorners = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}};
  if (trackAngle != 0) t.RotatePoints(t.m_ptCorners.data(), 4, t.m_ptTrackCenter.x, t.m_ptTrackCenter.y, trackAngle);
  if (trackAngle == 0) {
    t.m_rcTrackPosition = r;
  } else {
    Rect box{t.m_ptCorners[0].x, t.m_ptCorners[0].y, t.m_ptCorners[0].x, t.m_ptCorners[0].y};
    for (const Point& c : t.m_ptCorners) {
      box.left = std::min(box.left, c.x), box.right = std::max(box.right, c.x);
      box.top = std::min(box.top, c.y), box.bottom = std::max(box.bottom, c.y);
    }
    t.m_rcTrackPosition = box;
  }
  t.m_rcPosition = r;
  t.m_rcBase = r;
  t.m_ptCenter = t.m_ptTrackCenter = {int((std::int64_t(r.left) + r.right) / 2), int((std::int64_t(r.top) + r.bottom) / 2)};
}

// The rectangle of a box in drawing units (relative to the base point) at the placement.
Rect DocumentRect(const DxfPlacement& p, double xa, double xb, double ya, double yb) {
  // Each edge is saturated on its own; their sums with the base point wrap as 32-bit
  // arithmetic does, like the layout of every other text.
  const long long x0 = Trunc32(p.x0), y0 = Trunc32(p.y0);
  return {WrapInt(x0 + Trunc32(10 * p.sx * xa)), WrapInt(y0 - Trunc32(10 * p.sy * yb)),
          WrapInt(x0 + Trunc32(10 * p.sx * xb)), WrapInt(y0 - Trunc32(10 * p.sy * ya))};
}

// The insertion point relative to the base point, in the block's own scaled units: where the
// placement puts the point, taken back through its scales (so a turned block places it too).
std::pair<double, double> RelativeInsert(const DxfPlacement& p, double x, double y) {
  return {p.OffsetX(x, y) / (10 * p.sx), p.OffsetY(x, y) / (10 * p.sy)};
}

double TurnDegrees(const DxfPlacement& p) { return p.Turn() * 180 / kPi; }

}  // namespace

void CDxfImportContext::ConvertText(const CText& r, const DxfPlacement& p) {
  if (!PassesGates(r, p) || r.m_text.value.empty()) return;
  const double h = r.m_height.value;
  const double L = double(r.m_text.value.size());
  const plat::Size extent = MeasureTextExtent(r.m_text.value, h);
  double W, H;
  if (extent.cy > h) W = L * h, H = h;
  else H = extent.cy, W = std::max(double(extent.cx), L * extent.cy);
  const double Wp = m_settings.FontWidth * W / 100;
  const double theta = r.m_rotation.value + p.rotation + TurnDegrees(p);
  const int hj = r.m_hJustify.value, vj = r.m_vJustify.value;
  const double dx = hj == 1 ? 0.0 : hj == 2 ? Wp / 2 : -Wp / 2;
  const double dy = vj == 2 ? 0.0 : vj == 3 ? H / 2 : -H / 2;
  const auto [rvx, rvy] = RotateVector(dx, dy, theta * kPi / 180);
  const auto [ix, iy] = RelativeInsert(p, r.m_align1.x.value, r.m_align1.y.value);
  const double x1 = ix - (rvx - dx), y1 = iy - (rvy - dy);
  const double xa = hj == 1 ? x1 - Wp / 2 : hj == 2 ? x1 - Wp : x1;
  const double xb = hj == 1 ? x1 + Wp / 2 : hj == 2 ? x1 : x1 + Wp;
  const double ya = vj == 2 ? y1 - H / 2 : vj == 3 ? y1 - H : y1;
  const double yb = vj == 2 ? y1 + H / 2 : vj == 3 ? y1 : y1 + H;
  const Rect rect = DocumentRect(p, xa, xb, ya, yb);
  const int angle = AngleOf(theta);
  auto t = std::make_unique<CDrawDxfText>(rect, angle, r.m_lineWeight.value >= 0 ? std::uint16_t(r.m_lineWeight.value) : 1,
                                          1, 1, r.m_lineTypeScale.value);
  SetTextFields(*t, m_settings, {r.m_text.value}, r.m_text.value, m_pDocument, m_currentColor);
  Rect fitted = t->m_rcBase;
  fitted.bottom = fitted.top + Trunc32(10 * m_settings.FontRate * h * p.sy);
  t->m_nCharHeight = std::max(1, fitted.bottom - fitted.top);
  t->FitRectToText(fitted);
  PlaceFitted(*t, fitted, angle);
  AddText(std::move(t));
}

void CDxfImportContext::ConvertMText(const CMText& r, const DxfPlacement& p) {
  if (!PassesGates(r, p) || r.m_chunkCount == 0 || r.m_width.value == 0.0) return;
  std::vector<std::u16string> split;
  SplitMTextLines(r, split);
  if (std::all_of(split.begin(), split.end(), [](const std::u16string& l) { return l.empty(); })) return;
  const double w = r.m_width.value, nominal = r.m_height.value;
  std::vector<std::u16string> lines;
  for (const std::u16string& line : split) {
    // An empty line between others stays an empty line of the text.
    if (line.empty()) {
      lines.emplace_back();
      continue;
    }
    std::size_t start = 0;
    while (start < line.size()) {
      // The longest run from `start` that is narrower than the reference width.
      std::size_t lo = 0, hi = line.size() - start;
      while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (w > MeasureTextExtent(std::u16string_view(line).substr(start, mid), nominal).cx) lo = mid;
        else hi = mid - 1;
      }
      if (lo == 0) {
        ShowMessage(IDS_MTEXT_TOO_LONG, CTavikApp::LoadStringRes(IDS_MTEXT_TOO_LONG));
        return;
      }
      lines.push_back(line.substr(start, lo));
      start += lo;
    }
  }
  const double n = double(lines.size());
  const double W = w, H = n * nominal + n / p.sy;
  const double theta = std::atan2(r.m_xAxis.y.value, r.m_xAxis.x.value) * 180 / kPi + p.rotation + TurnDegrees(p);
  const int a = r.m_attachment.value;
  const bool centre = a == 2 || a == 5 || a == 8, right = a == 3 || a == 6 || a == 9;
  const bool top = a == 1 || a == 2 || a == 3, middle = a == 4 || a == 5 || a == 6;
  const double dx = centre ? 0.0 : right ? W / 2 : -W / 2;
  const double dy = top ? H / 2 : middle ? 0.0 : -H / 2;
  const auto [rvx, rvy] = RotateVector(dx, dy, theta * kPi / 180);
  const auto [ix, iy] = RelativeInsert(p, r.m_insert.x.value, r.m_insert.y.value);
  const double x1 = ix - (rvx - dx), y1 = iy - (rvy - dy);
  const double xa = centre ? x1 - W / 2 : right ? x1 - W : x1;
  const double xb = centre ? x1 + W / 2 : right ? x1 : x1 + W;
  const double ya = top ? y1 - H : middle ? y1 - H / 2 : y1;
  const double yb = top ? y1 : middle ? y1 + H / 2 : y1 + H;
  const Rect rect = DocumentRect(p, xa, xb, ya, yb);
  std::u16string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i == 0 ? u"" : u"\r\n") + lines[i];
  auto t = std::make_unique<CDrawDxfText>(rect, Trunc32(theta), r.m_lineWeight.value >= 0 ? std::uint16_t(r.m_lineWeight.value) : 1,
                                          1, 1, 1.0);
  SetTextFields(*t, m_settings, lines, std::move(joined), m_pDocument, m_currentColor);
  Rect fitted = t->m_rcBase;
  t->m_nCharHeight = std::max(1, int((std::int64_t(fitted.bottom) - fitted.top) / std::int64_t(lines.size())) - 10);
  t->FitRectToText(fitted);
  PlaceFitted(*t, fitted, AngleOf(theta));
  AddText(std::move(t));
}
