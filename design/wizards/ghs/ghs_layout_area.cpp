#include "design/wizards/ghs/ghs_layout_area.h"

#include <cmath>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/ui_types.h"

namespace {

bool WithinLimits(int side) {
  const float value = float(side);
  return value >= float(GhsLayoutArea::kMinSide) && value <= float(GhsLayoutArea::kMaxSide);
}

void ShowMinimum(std::uint32_t sideName) {
  const std::u16string text =
      CTavikApp::LoadStringRes(sideName) + u":" +
      plat::Format(CTavikApp::LoadStringRes(GhsLayoutArea::kMsgMinimum), CTavikApp::TenthMmToInch(GhsLayoutArea::kMinSide));
  CTavikDoc::ShowMessage(sideName, plat::MB_OK | plat::MB_ICONEXCLAMATION, text);
}

}  // namespace

void GhsLayoutArea::Store(int width, int height) {
  m_height = height;
  m_width = width;
  m_area.right = m_area.left + width;
  m_area.bottom = m_area.top + height;
}

int GhsLayoutArea::SetSize(int width, int height) {
  if (!WithinLimits(width) || !WithinLimits(height)) return 0;
  Store(width, height);
  m_aspectRatio = double(height) / double(width);
  return 1;
}

bool GhsLayoutArea::FitToHeight(int height, const CTavikDoc* document) {
  if (!document) return false;
  if (!(m_aspectRatio > 0.0)) {
    CTavikDoc::ShowMessage(0, plat::MB_OK | plat::MB_ICONEXCLAMATION, u"Error:Layout Aspect Ratio Error.");
    return false;
  }
  const int width = int(std::lround(double(height) / m_aspectRatio));
  if (height < kMinSide) {
    ShowMinimum(kMsgHeight);
    return false;
  }
  if (width < kMinSide) {
    ShowMinimum(kMsgWidth);
    return false;
  }
  int strips = 0, length = 0, across = 0;
  if (!document->CalcPageLengthForExtent(0, 0, width, height, &strips, &length, &across)) return false;
  Store(width, height);
  return true;
}

bool GhsLayoutArea::SetRoundedFromCorners(int first, int second) {
  m_rounded = first >= 1 && second >= 1 ? 1 : 0;
  return true;
}

bool GhsLayoutArea::GetSize(int* width, int* height) const {
  *width = m_width;
  *height = m_height;
  return true;
}
