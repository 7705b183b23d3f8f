/*
 * Keeps a label's layout size within the wizard's limits and in proportion, and converts its sides
 * to and from the inches shown to the user. SetSize records the height-to-width ratio that
 * FitToHeight later needs to derive a width, so a size must be set before fitting. Both write
 * through Store, which keeps the sides and the rectangle in step.
 */
#include "design/wizards/ghs/ghs_layout_area.h"

#include <cmath>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/ui_types.h"

namespace {

// The minimum in inches is a function, so the conversion runs when the message is shown and not
// during static initialisation.
const WizardLayoutLimits kGhsLimits{GhsLayoutArea::kMinSide, GhsLayoutArea::kMaxSide, GhsLayoutArea::kMsgHeight,
                                    GhsLayoutArea::kMsgWidth, GhsLayoutArea::kMsgMinimum,
                                    [] { return double(CTavikApp::TenthMmToInch(GhsLayoutArea::kMinSide)); }};

}  // namespace

GhsLayoutArea::GhsLayoutArea() : WizardLayoutArea(kGhsLimits) {}

void WizardLayoutArea::ShowMinimum(std::uint32_t sideName) const {
  const std::u16string text = CTavikApp::LoadStringRes(sideName) + u":" +
                              plat::Format(CTavikApp::LoadStringRes(m_limits->msgMinimum), m_limits->shownMinimum());
  CTavikDoc::ShowMessage(sideName, plat::MB_OK | plat::MB_ICONEXCLAMATION, text);
}

// The top-left corner stays where it is; only right and bottom move.
void WizardLayoutArea::Store(int width, int height) {
  m_height = height;
  m_width = width;
  m_area.right = m_area.left + width;
  m_area.bottom = m_area.top + height;
}

// Both sides are checked before anything is stored, so a refused size leaves the old size and
// ratio intact.
int WizardLayoutArea::SetSize(int width, int height) {
  const auto within = [this](int side) {
    const float value = float(side);
    return value >= float(m_limits->minSide) && value <= float(m_limits->maxSide);
  };
  if (!within(width) || !within(height)) return 0;
  Store(width, height);
  m_aspectRatio = double(height) / double(width);
  return 1;
}

// The ratio is left as it was, so rounding doesn't build up over repeated fits: at ratio 1.5 a
// height of 1000 gives width 667. On failure nothing is stored.
bool WizardLayoutArea::FitToHeight(int height, const CTavikDoc* document) {
  if (!document) return false;
  if (!(m_aspectRatio > 0.0)) {
    CTavikDoc::ShowMessage(0, plat::MB_OK | plat::MB_ICONEXCLAMATION, u"Error:Layout Aspect Ratio Error.");
    return false;
  }
  const int width = int(std::lround(double(height) / m_aspectRatio));
  if (height < m_limits->minSide) {
    ShowMinimum(m_limits->msgHeight);
    return false;
  }
  if (width < m_limits->minSide) {
    ShowMinimum(m_limits->msgWidth);
    return false;
  }
  // Only the call's success matters here; the three results are dropped.
  int strips = 0, length = 0, across = 0;
  if (!document->CalcPageLengthForExtent(0, 0, width, height, &strips, &length, &across)) return false;
  Store(width, height);
  return true;
}

bool WizardLayoutArea::SetRoundedFromCorners(int first, int second) {
  m_rounded = first >= 1 && second >= 1 ? 1 : 0;
  return true;
}

bool WizardLayoutArea::GetSize(int* width, int* height) const {
  *width = m_width;
  *height = m_height;
  return true;
}

std::u16string GhsInchText(int tenthMm) { return plat::Format(u"%.2f", double(CTavikApp::TenthMmToInch(tenthMm))); }

// The ratio is height over width, so a typed height is divided by it: "2" at ratio 0.5 gives
// "4.00".
std::u16string GhsOtherSideText(std::u16string_view typed, double aspectRatio, bool typedHeight) {
  if (typed.empty() || !(aspectRatio > 0.0)) return {};
  const double side = CTavikApp::InchToTenthMm(float(plat::ParseDouble(typed)));
  const double other = typedHeight ? side / aspectRatio : side * aspectRatio;
  // Written as a negated comparison so that NaN is refused too, before the value is rounded to an
  // int.
  if (!(std::fabs(other) < double(GhsLayoutArea::kMaxSide) * 1000)) return {};
  return GhsInchText(int(std::lround(other)));
}
