// The page in document units and millimetres: the unit factor, the length that fits the content,
// the length limits and the page of each model, the zoom step that fits a label into a window and
// the zoom to the label sheet's label.

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <cstdio>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/shell/driver_names.h"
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

namespace {

// The one bit of a model word; -1 for none or several.
int OnlyModelBit(ModelFlags model) { return std::has_single_bit(model) ? std::countr_zero(model) : -1; }

bool IsOneOf(int bit, std::initializer_list<int> bits) { return std::find(bits.begin(), bits.end(), bit) != bits.end(); }

// The page length discovery recorded for the model's printer, 0.1 mm; 0 when none is recorded.
std::int32_t RecordedPageLength(int bit) {
  const auto slot = std::find(kDriverSlotBit.begin(), kDriverSlotBit.end(), bit) - kDriverSlotBit.begin();
  if (slot >= static_cast<long>(kDriverSlotBit.size())) return 0;
  // Slots from 22 on keep their lengths two entries further on.
  return theApp().PAGE_LENGTH_TABLE.at(std::size_t(slot < 22 ? slot : slot + 2));
}

}  // namespace

std::optional<std::int32_t> CTavikDoc::ModelPageWidth(ModelFlags model) {
  const int bit = OnlyModelBit(model);
  if (bit == 25) return 2740;
  if (IsOneOf(bit, {4, 10})) return 2750;
  if (IsOneOf(bit, {1, 2, 9, 16, 24})) return 2000;
  if (IsOneOf(bit, {0, 3, 5, 6, 7, 8, 11, 12, 13, 17, 18, 19, 22, 23, 29})) return 1000;
  // The tube printers' width is their tape's, which no discovery records here.
  return std::nullopt;
}

bool CTavikDoc::ApplyModelPageDefaults(ModelFlags model) {
  const int bit = OnlyModelBit(model);
  const auto width = ModelPageWidth(model);
  if (!width && !IsOneOf(bit, {14, 15})) return false;
  // A model whose printer reported no length keeps the page's length rather than a page of none.
  if (const std::int32_t length = RecordedPageLength(bit); length > 0) m_pageLength = length;
  if (width) m_pageWidth = *width;
  if (IsOneOf(bit, {0, 1, 2, 4, 9, 10})) m_outputMode = 2;
  else if (bit == 3 || IsOneOf(bit, {14, 15})) m_outputMode = 1;
  else m_outputMode = 4;
  return true;
}

void CTavikDoc::OnZoomToLabel() {
  theApp().m_commandLog.Write(ID_VIEW_ZOOM_OPTIMAL, u"");
  m_zoom = CalcFitZoom(m_sheetLabelLength / 10.0, m_sheetLabelWidth / 10.0);
  if (CDocumentView* view = GetFirstView()) view->ShowPageAtZoom(m_zoom);
}
