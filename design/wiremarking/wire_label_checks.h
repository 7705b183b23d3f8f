#pragma once
// Shared by the wrap-around and flag labels. What a label read from a file must hold before anything lays it out: the
// values no wizard stores and the layout would divide by, loop on or index with are refused as a
// damaged file, and an 8-byte pair must be read whole.

#include <cstdint>

#include "platform/archive/archive.h"
#include "platform/base/geometry.h"

namespace wire_label {

// The damaged-file error of a record.
[[noreturn]] void Refuse();
// A cross-section: shape 0 to 3, finite sizes that are not negative, a corner radius of 0 or more.
void CheckSection(std::int32_t shape, double diameter, double thickness, double width, plat::Size cornerRadius,
                  double circumference);
// A colour of the colour table (0 to 40).
void CheckColor(std::int32_t color);
// A value a wizard keeps within [low, high].
void CheckRange(std::int64_t value, std::int64_t low, std::int64_t high);
// Reads a raw pair of two 32-bit values; fewer than 8 bytes is the end of the file.
void ReadPair(plat::Archive& ar, plat::Size& pair);
// A 32-bit field stored unsigned, read back as the signed value the label holds.
std::int32_t ReadUnsigned(plat::Archive& ar);
// A flag stored as one byte, widened.
std::int32_t ReadByte(plat::Archive& ar);

}  // namespace wire_label

namespace wire_label {

// Whether the current model draws wire markers at all (the two VN-1AJ models never do, the A13
// only with its cutter option).
bool ModelDrawsLabels();

// What both labels hand their body and their cut lines alike: the kind, the cross-section, the tape
// and the label's corners and overlap (each label adds its own fields after it).
template <class Label, class Body, class Cut>
void CopySectionToChildren(const Label& l, Body& b, Cut& c) {
  b.kind = l.kind;
  b.shape = l.shape;
  b.diameter = l.diameter;
  b.thickness = l.thickness;
  b.width = l.width;
  b.cornerRadius = l.cornerRadius;
  b.circumference = l.circumference;
  b.tapeWidth = l.tapeWidth;
  b.labelCornerRadius = {l.labelCornerRadius.cx, l.labelCornerRadius.cx};
  b.autoLabelCornerRadius = l.autoLabelCornerRadius;
  b.overlapLength = l.overlapLength;
  c.m_nKind = l.kind;
  c.m_nProfile = l.shape;
  c.m_dDiameter = l.diameter;
  c.m_dSectionVertical = l.thickness;
  c.m_dSectionHorizontal = l.width;
  c.m_nSectionCornerRadius = l.cornerRadius.cx;
  c.m_nSectionCornerRadius2 = l.cornerRadius.cy;
  c.m_dCircumference = l.circumference;
  c.m_nLabelWidth = l.tapeWidth;
  c.m_nCornerRadius = c.m_nCornerRadius2 = l.labelCornerRadius.cx;
  c.m_bAutoCornerRadius = l.autoLabelCornerRadius;
  c.m_nOverlapLength = l.overlapLength;
}

}  // namespace wire_label

class CFrame;
struct UsedColorRecord;
namespace plat {
class Dc;
}

namespace wire_label {

// On screen, a label whose position (widened by 1) misses the clip box (widened by 2) draws
// nothing.
bool OutsideScreenClip(const plat::Dc& dc, const plat::Rect& position);
// The label and text colours in the used-colour table: colours 0 to 10 and 38 to 40 only.
void MarkLabelColors(UsedColorRecord* used, std::int32_t labelColor, std::int32_t textColor);

}  // namespace wire_label
