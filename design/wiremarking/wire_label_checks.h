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
