// The shape pages' rules without their windows.
#include "design/wiremarking/shape_page_rules.h"

#include <algorithm>
#include <cmath>

#include "design/cut/draw_cut_wire_marking.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"

namespace {

// A cross-section size in 1/10 mm with its one decimal, as the labels hold it.
double SectionTenthMm(double inches) { return double(float(CTavikApp::InchToHundredthMm(float(inches))) / 10.0f); }
int TenthMm(float inches) { return CTavikApp::InchToTenthMm(inches); }
// Used on radius limits, where short lengths or a band wider than the tape could give a value
// below 0.
int NotNegative(int v) { return std::max(v, 0); }

}  // namespace

void ShapePageSection::TakeProfile(const WireShapeProfile& p, int shapeToUse) {
  // Millimetres are cut to whole 1/100 mm, then given the three decimals the size boxes show: 2.5
  // mm becomes 250 and then 0.098 inch.
  const auto inches = [](double mm) {
    return PrintedValue(CTavikApp::HundredthMmToInch(int(std::trunc(mm * 100))), "%.3f");
  };
  shape = shapeToUse;
  // Only the sizes of the chosen shape are replaced; those of the other shapes keep their values.
  switch (shape) {
    case 0: diameter = inches(p.diameter); break;
    case 1:
    case 2:
      thickness = inches(p.thickness);
      width = inches(p.width);
      if (shape == 2) {
        cornerRadius = float(PrintedValue(CTavikApp::TenthMmToInch(int(std::trunc(p.cornerRadius * 10))), "%.2f"));
      }
      break;
    case 3: circumference = inches(p.circumference); break;
    default: break;
  }
}

double ShapePageSection::SectionInches(double tenthMm) {
  // The argument is in 1/10 mm with a decimal, so 25.5 becomes 255 hundredths, which is 2.55 mm.
  return CTavikApp::HundredthMmToInch(int(std::trunc(tenthMm * 10)));
}

void ShapePageSection::TakeCornerRadius(int tenthMm) {
  // The radius is held to half the shorter side, so thickness and width must already be set when
  // this is called.
  cornerRadius = std::min(CTavikApp::TenthMmToInch(tenthMm), float(std::min(thickness, width) / 2));
  // Cuts to two decimals, but rounds to one decimal of a hundredth first, so that 28.99999 counts
  // as 29 and not 28. A radius of 0.1247 gives 12.47, then 12.5, then 0.12.
  cornerRadius = float(std::trunc(PrintedValue(cornerRadius * 100, "%.1f")) / 100);
}

void ShapePageSection::KeepSection(double inches, double& to) {
  const double v = SectionTenthMm(inches);
  // A size below 0.1 mm leaves the stored one untouched, so an empty or zero field does not wipe
  // it.
  if (v >= 1.0) to = v;
}

void ShapePageSection::KeepTenthMm(float inches, std::int32_t& to, int least) {
  const int v = TenthMm(inches);
  // As with the sections, a value under `least` keeps what was there.
  if (v >= least) to = v;
}

void ShapePageSection::KeepPair(float inches, plat::Size& to, int least) {
  const int v = TenthMm(inches);
  if (v >= least) to = {v, v};
}

std::vector<std::u16string> BuildTapeWidthList(ModelFlags flags, TapeRows rows, std::u16string_view row) {
  const int tape = IsWide200Model(flags) ? 2005 : IsWide300Model(flags) ? 2745 : 1005;
  std::vector<std::u16string> list;
  for (int i = 1;; ++i) {
    // Finds the widest label that still fits i times. On a tape of 1005 with first and step 11 and
    // one side, i = 2 gives (1005 - 11 - 11) / 2 = 491, cut to 1.93 inch and listed with 2 rows.
    const int w = (tape - rows.first - rows.step * (i - 1)) / (rows.sides * i);
    // The width shrinks as i grows, so this limit of 5 mm also ends the loop; in the same example
    // the last i is 16 with a width of 51.
    if (w < 50) break;
    // Cut, not rounded, to two decimals of an inch; the rows counted again from that width.
    const float inches = float(std::floor(CTavikApp::TenthMmToInch(100 * w))) / 100;
    const int n = tape / (rows.sides * CTavikApp::InchToTenthMm(inches) + rows.gap);
    list.push_back(plat::Format(u"%d%s(%.2finch)", n, row, double(inches)));
  }
  return list;
}

double ParseTapeWidthItem(std::u16string_view text) {
  const std::size_t open = text.find(u'(');
  const std::size_t start = open == std::u16string_view::npos ? 0 : open + 1;
  const std::size_t end = text.find(u"inch)");
  // Text without "inch)" gives 0, even a plain "1.5", so 0 means that the text is no list item.
  if (end == std::u16string_view::npos || end < start) return 0;
  return plat::ParseDouble(text.substr(start, end - start));
}

// --- the wrap-around page ---

void WrapAroundShapeFields::CalcSegmentLengths(int* printed, int* overlap, int* laminate, int* tack) const {
  // The label's own length rules (its cut line's), on the page's values.
  CDrawCutWireMarking c;
  // A temporary object receives the lengths in 1/10 mm and the percentages as they are. The tape
  // width is not passed on.
  c.m_nKind = kind;
  c.m_nProfile = shape;
  c.m_dDiameter = SectionTenthMm(diameter);
  c.m_dSectionVertical = SectionTenthMm(thickness);
  c.m_dSectionHorizontal = SectionTenthMm(width);
  c.m_nSectionCornerRadius = c.m_nSectionCornerRadius2 = TenthMm(cornerRadius);
  c.m_dCircumference = SectionTenthMm(circumference);
  c.m_nOverlapLength = TenthMm(overlapLength);
  c.m_nOverlapShare = overlapPercent;
  c.m_nLaminateLength = TenthMm(laminateLength);
  c.m_nLaminateTurns = laminatePercent;
  c.m_nTackLength = TenthMm(tackLength);
  c.m_nTackShare = tackPercent;
  c.CalcWrapLengths(printed, overlap, laminate, tack);
}

float WrapAroundShapeFields::CalcVisibleCircumference() const {
  int P = 0, O = 0, Lm = 0, Tk = 0;
  CalcSegmentLengths(&P, &O, &Lm, &Tk);
  // Only the printed length counts here; it comes in 1/10 mm, hence the factor 10.
  return CTavikApp::HundredthMmToInch(P * 10);
}

WrapAroundShapeFields::Lengths WrapAroundShapeFields::Measure() const {
  Lengths l{TenthMm(tapeWidth), 0, 0, 0, 0};
  CalcSegmentLengths(&l.P, &l.O, &l.Lm, &l.Tk);
  return l;
}

bool WrapAroundShapeFields::ApplyAutoRadius() {
  if (autoLabelCornerRadius == 0) return false;
  const Lengths l = Measure();
  int R = AutoCornerRadius(l.W, l.P);
  // The automatic radius is cut to what the kind's segments allow. For kind 5 with W 200, P 100, O
  // 60 and Tk 40 it can be at most 40.
  switch (kind) {
    case 0: R = std::min({(l.P + l.O) / 2, l.W / 2, R}); break;
    case 1: R = std::min({(l.P + l.Lm) / 2, l.W / 2, R}); break;
    case 5: R = std::min({R, l.Tk, std::min(l.P, l.O), l.W / 2}); break;
    case 6: R = std::min({R, l.Tk, std::min(l.P, l.O) + l.Lm, l.W / 2}); break;
    default: return false;
  }
  const float before = labelCornerRadius;
  labelCornerRadius = CTavikApp::TenthMmToInch(R);
  // True only if the field really changed, which tells the caller whether there is anything new to
  // show.
  return labelCornerRadius != before;
}

void WrapAroundShapeFields::ClampManualRadius() {
  if (autoLabelCornerRadius != 0) return;
  const Lengths l = Measure();
  const int halfWidth = NotNegative(l.W / 2);
  // A kind not listed below keeps this 0, and its radius then drops to 0.
  int limit = 0;
  switch (kind) {
    case 0: limit = std::min(NotNegative((l.P + l.O) / 2), halfWidth); break;
    case 1: limit = std::min(NotNegative((l.P + l.Lm) / 2), halfWidth); break;
    case 5: limit = std::min({halfWidth, NotNegative(std::min(l.P, l.O)), NotNegative(l.Tk)}); break;
    case 6: limit = std::min({halfWidth, NotNegative(std::min(l.P, l.O) + l.Lm), NotNegative(l.Tk)}); break;
    default: break;
  }
  // Only ever lowers the radius; a typed value under the limit stays as it is.
  labelCornerRadius = std::min(labelCornerRadius, CTavikApp::TenthMmToInch(limit));
}

std::vector<std::u16string> WrapAroundShapeFields::BuildTapeWidthList(ModelFlags flags, std::u16string_view row) const {
  // The `::` is needed because the member of the same name hides the free function.
  if (kind == 0 || kind == 1) return ::BuildTapeWidthList(flags, {11, 11, 1, 11}, row);
  if (kind == 5 || kind == 6) return ::BuildTapeWidthList(flags, {8, 8, 2, 8}, row);
  return {};
}

// --- the flag page ---

unsigned FlagShapeFields::UpdateAutoCornerRadius(int which) {
  const int W = TenthMm(tapeWidth), L = TenthMm(flagLength), d = TenthMm(distance);
  int b = TenthMm(bandWidth), R = TenthMm(labelCornerRadius), J = TenthMm(jointRadius);
  unsigned changed = 0;
  // Writes a radius and records its bit only when the value in inches differs from before.
  const auto store = [&changed](float& field, int value, unsigned bit) {
    const float before = field;
    field = CTavikApp::TenthMmToInch(value);
    if (field != before) changed |= bit;
  };
  // Kind 2 uses no joint radius or band, so its label radius may reach half the tape width.
  if (kind == 2) {
    if (autoLabelCornerRadius != 0) R = AutoCornerRadius(W, L);
    R = NotNegative(std::min({L / 2, W / 2, R}));
    // `which` names a radius that must not be written: 1 the label corner, 2 the joint. It is
    // still worked out, just not stored.
    if (autoLabelCornerRadius != 0 && which != 1) store(labelCornerRadius, R, kLabelCornerRadiusChanged);
    return changed;
  }
  // Without this a band wider than the tape would make q negative.
  b = std::min(b, W);
  // Each radius gets at most a quarter of the width beside the band, so both together fit on one
  // side: W 400 and b 100 give q = 75, and 75 + 75 fills the 150 there.
  const int q = (W - b) / 4;
  if (autoJointRadius != 0) J = AutoCornerRadius(d, (W - b) / 2);
  J = NotNegative(std::min({J, d, q}));
  if (autoLabelCornerRadius != 0) R = AutoCornerRadius(W, L);
  R = NotNegative(std::min({L / 2, q, R}));
  if (autoJointRadius != 0 && which != 2) store(jointRadius, J, kJointRadiusChanged);
  if (autoLabelCornerRadius != 0 && which != 1) store(labelCornerRadius, R, kLabelCornerRadiusChanged);
  return changed;
}

// The counterpart for radii that are not automatic: it lowers them to the same limits and never
// raises them.
void FlagShapeFields::ClampCornerRadius() {
  const int W = TenthMm(tapeWidth), L = TenthMm(flagLength), d = TenthMm(distance), b = TenthMm(bandWidth);
  const auto lower = [](float& field, int limit) { field = std::min(field, CTavikApp::TenthMmToInch(limit)); };
  if (kind == 2) {
    if (autoLabelCornerRadius == 0) lower(labelCornerRadius, std::min(NotNegative(L / 2), NotNegative(W / 2)));
    return;
  }
  // The band is not cut to the tape here, so a wider one is caught by the floor of 0, and radii
  // that are not automatic become 0.
  const int q = NotNegative((W - b) / 4);
  if (autoJointRadius == 0) lower(jointRadius, std::min(NotNegative(d), q));
  if (autoLabelCornerRadius == 0) lower(labelCornerRadius, std::min(NotNegative(L / 2), q));
}

std::vector<std::u16string> FlagShapeFields::BuildTapeWidthList(ModelFlags flags, std::u16string_view row) const {
  if (kind == 2 || kind == 4) return ::BuildTapeWidthList(flags, {11, 11, 1, 11}, row);
  // Kind 3 puts two widths in a row, so a tape of 1005 starts at (1005 - 11) / 2 = 497 instead of
  // 994.
  if (kind == 3) return ::BuildTapeWidthList(flags, {11, 11, 2, 11}, row);
  return {};
}
