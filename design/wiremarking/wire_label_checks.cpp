// The load checks of the wire-marking labels.
#include "design/wiremarking/wire_label_checks.h"

#include <cmath>

#include "platform/archive/archive_exception.h"

namespace wire_label {

void Refuse() { throw plat::ArchiveException(plat::ArchiveCause::generic); }

void CheckSection(std::int32_t shape, double diameter, double thickness, double width, plat::Size cornerRadius,
                  double circumference) {
  CheckRange(shape, 0, 3);
  for (double v : {diameter, thickness, width, circumference})
    if (!std::isfinite(v) || v < 0) Refuse();
  if (cornerRadius.cx < 0 || cornerRadius.cy < 0) Refuse();
}

void CheckColor(std::int32_t color) { CheckRange(color, 0, 40); }

void CheckRange(std::int64_t value, std::int64_t low, std::int64_t high) {
  if (value < low || value > high) Refuse();
}

void ReadPair(plat::Archive& ar, plat::Size& pair) {
  std::uint8_t raw[8];
  if (ar.Read(raw, sizeof raw) != sizeof raw) throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  auto word = [&](int at) {
    return std::int32_t(std::uint32_t(raw[at]) | std::uint32_t(raw[at + 1]) << 8 | std::uint32_t(raw[at + 2]) << 16 |
                        std::uint32_t(raw[at + 3]) << 24);
  };
  pair = {word(0), word(4)};
}

std::int32_t ReadUnsigned(plat::Archive& ar) {
  std::uint32_t v = 0;
  ar >> v;
  return std::int32_t(v);
}

std::int32_t ReadByte(plat::Archive& ar) {
  std::uint8_t v = 0;
  ar >> v;
  return v;
}

}  // namespace wire_label

#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"

namespace wire_label {

bool ModelDrawsLabels() {
  const CTavikApp& app = theApp();
  const ModelFlags f = app.m_modelFlags;
  if ((f & Flags(ModelBit::VN1AJ, ModelBit::VN1AJ2)) != 0) return false;
  return (f & Flag(ModelBit::QLPA13)) == 0 || app.m_modelInfo.GetMD16() != 0;
}

}  // namespace wire_label

#include "design/document/frame.h"
#include "platform/gdi/dc.h"

namespace wire_label {

bool OutsideScreenClip(const plat::Dc& dc, const plat::Rect& position) {
  if (dc.IsPrinting()) return false;
  plat::Rect clip;
  dc.GetClipBox(&clip);
  clip.Inflate(2, 2);
  plat::Rect pos = position.Normalized();
  pos.Inflate(1, 1);
  return plat::Rect::Intersection(clip, pos).IsEmpty();
}

void MarkLabelColors(UsedColorRecord* used, std::int32_t labelColor, std::int32_t textColor) {
  for (std::int32_t c : {labelColor, textColor}) {
    if (c >= 0 && c <= 10) used->flags[std::size_t(c + 1)] = 1;
    else if (c >= 38 && c <= 40) used->flags[std::size_t(c - 26)] = 1;
  }
}

}  // namespace wire_label
