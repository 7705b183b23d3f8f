// The page in document units and millimetres: the unit factor, the length that fits the content,
// the length limits of each model and the zoom step that fits a label into a window.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/ui_types.h"

namespace {

// A page length or width from this value on no longer fits 16-bit device coordinates at 0.1 mm.
constexpr int kLargeUnitThreshold = 32760;

// Shows a message whose text takes one inch value ("%.2lf").
void ShowInchMessage(std::uint32_t id, float inches) {
  // The format is our own resource text, never outside input.
  const std::string format = plat::ToUtf8(CTavikApp::LoadStringRes(id));
  char text[256];
  std::snprintf(text, sizeof text, format.c_str(), double(inches));
  CTavikDoc::ShowMessage(id, plat::MB_OK | plat::MB_ICONEXCLAMATION, plat::FromUtf8(text));
}

}  // namespace

int CTavikDoc::ShowMessage(std::uint32_t id, unsigned flags, std::u16string text) {
  CTavikApp& app = theApp();
  if (text.empty()) text = CTavikApp::LoadStringRes(id);
  return app.m_messageText ? app.m_messageText(id, std::move(text), flags) : plat::IDCANCEL;
}

void CTavikDoc::UpdatePageUnits() {
  const int oldFactor = m_unitFactor;
  m_unitFactor = (m_pageLength >= kLargeUnitThreshold || m_pageWidth >= kLargeUnitThreshold) ? 10 : 1;
  m_pageLengthMm = m_pageLength * m_unitFactor / 10;
  m_pageWidthMm = m_pageWidth * m_unitFactor / 10;
  m_gridPitch = static_cast<std::int16_t>(m_gridPitch * oldFactor / m_unitFactor);
}

bool CTavikDoc::CalcPageLengthForExtent(int left, int top, int right, int bottom, int* strips, int* length,
                                        int* width) const {
  *strips = *length = *width = 0;
  const int across = m_orientation == 1 ? right - left : bottom - top;
  const int along = m_orientation == 1 ? bottom - top : right - left;
  *length = along + 20;
  *width = across;
  *strips = m_pageWidth < across ? 1 : 0;
  const int capacity = (*strips + 1) * m_pageWidth - 100 * *strips;
  if (capacity < across) {
    ShowInchMessage(kMsgOutOfMaxHeight, CTavikApp::TenthMmToInch(capacity));
    return false;
  }
  const int maxLength = 20000 / (*strips + 1);
  if (*length <= maxLength) return true;
  if (*length - maxLength <= 20) {
    *length = maxLength;
    return true;
  }
  ShowInchMessage(kMsgOutOfMaxLength, CTavikApp::TenthMmToInch(maxLength));
  return false;
}

bool CTavikDoc::FitPageToExtent(const plat::Rect& extent) {
  int strips = 0, length = 0, width = 0;
  if (!CalcPageLengthForExtent(extent.left, extent.top, extent.right, extent.bottom, &strips, &length, &width)) {
    return false;
  }
  m_pageLength = length;
  m_stripCount = strips;
  m_layoutMode = strips != 0 ? 2 : 0;
  UpdatePageUnits();
  return true;
}

bool CTavikDoc::ClampPageLengthForModel(ModelFlags model) {
  const int upper = IsMaxLength2000Model(model) ? 2000 : (model & Flag(ModelBit::QLPB1)) ? 1000 : 3000;
  const int lower = IsWideFormatModel(model) ? 30 : 10;
  m_pageLengthMm = std::clamp(m_pageLengthMm, lower, upper);
  // Only the models that print in strips keep their strip setting.
  if ((model & 0x617) == 0) m_stripCount = 2;
  return true;
}

int CTavikDoc::PickFitZoom(double lengthMm, double widthMm, double roomAlongMm, double roomAcrossMm) {
  if (lengthMm == 0 || widthMm == 0) return 100;
  static constexpr std::array<int, 9> kZoom{800, 400, 200, 150, 100, 75, 50, 25, 10};
  static constexpr std::array<double, 9> kFactor{8, 4, 2, 1.5, 1, 0.75, 0.5, 0.25, 0.1};
  const auto firstFitting = [](double size, double room) {
    for (std::size_t i = 0; i < 8; ++i) {
      if (static_cast<long long>(size * kFactor[i]) < room) return i;
    }
    return std::size_t{8};
  };
  // The label must fit both ways: the smaller of the two zooms.
  return kZoom[std::max(firstFitting(lengthMm, roomAlongMm), firstFitting(widthMm, roomAcrossMm))];
}
