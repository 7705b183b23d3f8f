/*
 * Holds a safety marking's size and stripe within their limits and supplies the limits for symbol
 * signs. SetSize tests the fixed minimums first, then asks the document whether the page can take
 * the size, and stores both sides last, so a refusal leaves the earlier size whole.
 */
#include "design/wizards/signs/safety/safety_layout_sizes.h"

#include <string>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/ui_types.h"

namespace {

// The last entry gives the smallest side in millimetres: 500 / 10.0 = 50.0.
const WizardLayoutLimits kSafetyLimits{SafetyLayoutArea::kMinSide, SafetyLayoutArea::kMaxSide,
                                       SafetyLayoutArea::kMsgHeight, SafetyLayoutArea::kMsgWidth,
                                       SafetyLayoutArea::kMsgMinimum, [] { return SafetyLayoutArea::kMinSide / 10.0; }};

void ShowMinimum(std::uint32_t sideName, int minimum) {
  const std::u16string text = CTavikApp::LoadStringRes(sideName) + u":" +
                              plat::Format(CTavikApp::LoadStringRes(SafetyLayoutArea::kMsgMinimum), minimum / 10.0);
  CTavikDoc::ShowMessage(sideName, plat::MB_OK | plat::MB_ICONEXCLAMATION, text);
}

}  // namespace

SafetyLayoutArea::SafetyLayoutArea() : WizardLayoutArea(kSafetyLimits) {}

bool SafetyMarkingLayout::SetSize(int width, int height, const CTavikDoc* document) {
  if (float(height) < float(kMinHeight)) {
    ShowMinimum(kMsgHeight, kMinHeight);
    return false;
  }
  if (float(width) < float(kMinWidth)) {
    ShowMinimum(kMsgWidth, kMinWidth);
    return false;
  }
  if (!document) return false;
  int strips = 0, length = 0, across = 0;
  // Called for its verdict alone; the three results are dropped.
  if (!document->CalcPageLengthForExtent(0, 0, width, height, &strips, &length, &across)) return false;
  m_height = height;
  m_width = width;
  return true;
}

// Both ends are allowed: 10 and 5000 are stored, while 9 and 5001 leave the old value.
bool SafetyMarkingLayout::SetStripeValue(int value) {
  if (value < kMinStripe || value > kMaxStripe) return false;
  m_stripeValue = value;
  return true;
}

bool SafetyMarkingLayout::GetSize(int* width, int* height) const {
  *width = m_width;
  *height = m_height;
  return true;
}
