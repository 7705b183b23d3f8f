#pragma once
// Shared by the wrap-around and flag labels. What a label read from a file must hold before anything lays it out: the
// values no wizard stores and the layout would divide by, loop on or index with are refused as a
// damaged file, and an 8-byte pair must be read whole.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/base/geometry.h"

class CFrame;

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
// A part the label keeps (body, cut lines, a text box) placed as the program keeps objects: at
// an angle of 0 to 359, its corners within the coordinate range, so that drawing it cannot run
// past the integers.
void CheckPlaced(const CFrame& part);
// Reads a raw pair of two 32-bit values; fewer than 8 bytes is the end of the file.
void ReadPair(plat::Archive& ar, plat::Size& pair);
// A 32-bit field stored unsigned, read back as the signed value the label holds.
std::int32_t ReadUnsigned(plat::Archive& ar);

}  // namespace wire_label

namespace wire_label {

// A numbered marker whose text fits only below this height (1 mm) is left out of the numbering.
inline constexpr int kSmallestNumberedTextHeight = 10;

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

class CDocumentView;
class CDrawText;
class CFrame;
struct UsedColorRecord;

namespace wire_label {

// --- the layouts' common steps ---
// An unturned object on `r`: base, tracking base, position and tracking position, both centres in
// its middle, its corners those of `r`.
void PlaceUnturned(CFrame& f, const plat::Rect& r);
// `f` turned `quarters` times within its own position.
void TurnInPlace(CFrame& f, int quarters);
// Carries a child round with its label: the child's centre turned by `angle` about `centre`.
void CarryAround(const CFrame& label, CFrame& child, plat::Point centre, int angle);
// A label's quarter turn within `bounds`: the label's own geometry, then each child turned in
// place and carried round the label's centre (TurnChildAround).
void TurnQuarter(CFrame& label, const plat::Rect& bounds, std::initializer_list<CFrame*> children);
void TurnChildAround(const CFrame& label, CFrame& child);
// A drag of the label to `rect`: its tracking base, corners (turned by its tracking angle about the
// tracking centre) and tracking position follow, and each child is tracked by the same offset (the
// children draw the rubber band). Nothing when `rect` is the tracking base already.
void TrackLabel(CFrame& label, const plat::Rect& rect, CDocumentView* view, const std::vector<CFrame*>& children);
// The first corner the label has at marker rotation `rotation` (0 to 3, a quarter turn each):
// its own when it is turned so already, else that of a copy turned there in its own box.
plat::Point CornerAtRotation(const CFrame& label, int rotation);
// The label's own geometry on its unturned base `base`, turned by the marker rotation about its
// middle, the children carried round with it.
void TurnLabel(CFrame& label, const plat::Rect& base, int rotation, std::initializer_list<CFrame*> children);
// The text on the unturned `frame` at height `h` a line and width `percent`: the rectangle its
// run takes (kept as the text's text rectangle).
plat::Rect MeasureText(CDrawText& t, const plat::Rect& frame, int h, int percent);
// The height a too-wide text takes, searched one tenth-mm a step from `start`: up while it fits
// (at most to `ceiling`, the height it was too wide at), else down to the first height of 10 or
// more that fits, 9 when none does; a first step down to `untested` or below is taken as it is.
int SearchTextHeight(int start, int ceiling, int untested, const std::function<bool(int)>& fits);
// The label and text colours in the used-colour table: colours 0 to 10 and 38 to 40 only.
void MarkLabelColors(UsedColorRecord* used, std::int32_t labelColor, std::int32_t textColor);

}  // namespace wire_label
