// What both wire-marking labels share: the load checks and the layouts' common steps.
#include "design/wiremarking/wire_label_checks.h"

#include <cmath>
#include <memory>

#include "design/document/frame.h"
#include "design/text/draw_text.h"
#include "platform/archive/archive_exception.h"

namespace wire_label {

// Does not return, so the checks below need no result: whatever follows a passed check can rely on
// the value.
void Refuse() { throw plat::ArchiveException(plat::ArchiveCause::generic); }

void CheckSection(std::int32_t shape, double diameter, double thickness, double width, plat::Size cornerRadius,
                  double circumference) {
  CheckRange(shape, 0, 3);
  // The finiteness test is needed beside the sign test, because NaN compares false with `v < 0`
  // and would pass it. Zero is accepted.
  for (double v : {diameter, thickness, width, circumference})
    if (!std::isfinite(v) || v < 0) Refuse();
  if (cornerRadius.cx < 0 || cornerRadius.cy < 0) Refuse();
}

void CheckColor(std::int32_t color) { CheckRange(color, 0, 40); }

// Both bounds are inclusive. The 64-bit parameters keep an unsigned 32-bit argument as it is:
// 4294967295 stays above `high` instead of wrapping to -1.
void CheckRange(std::int64_t value, std::int64_t low, std::int64_t high) {
  if (value < low || value > high) Refuse();
}

void CheckPlaced(const CFrame& part) {
  if (!part.IsPlaced()) Refuse();
}

void ReadPair(plat::Archive& ar, plat::Size& pair) {
  std::uint8_t raw[8];
  if (ar.Read(raw, sizeof raw) != sizeof raw) throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  // Puts four bytes together, lowest first, whatever the host's byte order: 2C 01 00 00 gives 300.
  // Each byte is widened to unsigned before its shift, so a top byte of 80 or more does not shift
  // into the sign of an int.
  auto word = [&](int at) {
    return std::int32_t(std::uint32_t(raw[at]) | std::uint32_t(raw[at + 1]) << 8 | std::uint32_t(raw[at + 2]) << 16 |
                        std::uint32_t(raw[at + 3]) << 24);
  };
  pair = {word(0), word(4)};
}

std::int32_t ReadUnsigned(plat::Archive& ar) {
  std::uint32_t v = 0;
  ar >> v;
  // A stored FFFFFFFF comes back as -1, so a range check has to follow the conversion.
  return std::int32_t(v);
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
#include "design/text/draw_text.h"

namespace wire_label {

void MarkLabelColors(UsedColorRecord* used, std::int32_t labelColor, std::int32_t textColor) {
  for (std::int32_t c : {labelColor, textColor}) {
    // Entry c + 1 of the table, whose first value comes before the flags: the colour's own slot,
    // as every object marks it (38 to 40 share the slots 11 to 13).
    if (c >= 0 && c <= 10) used->flags[std::size_t(c)] = 1;
    else if (c >= 38 && c <= 40) used->flags[std::size_t(c - 27)] = 1;
  }
}

void PlaceUnturned(CFrame& f, const plat::Rect& r) {
  f.m_rcBase = f.m_rcTrackBase = f.m_rcPosition = f.m_rcTrackPosition = r;
  f.m_nAngle = f.m_nTrackAngle = 0;
  f.m_ptCenter = f.m_ptTrackCenter = MiddleOf(r);
  f.m_ptCorners = {plat::Point{r.left, r.top}, plat::Point{r.right, r.top}, plat::Point{r.right, r.bottom},
                   plat::Point{r.left, r.bottom}};
}

void TurnInPlace(CFrame& f, int quarters) {
  for (int i = 0; i < quarters; ++i) f.Rotate90(f.m_rcPosition);
}

// Only the child's position changes here, by the whole-unit shift of its centre. Its own angle
// stays, which is why TurnChildAround turns the child first.
void CarryAround(const CFrame& label, CFrame& child, plat::Point centre, int angle) {
  plat::Point c = child.m_ptCenter;
  label.RotatePoints(&c, 1, centre.x, centre.y, angle);
  child.Offset(c.x - child.m_ptCenter.x, c.y - child.m_ptCenter.y);
}

void TurnQuarter(CFrame& label, const plat::Rect& bounds, std::initializer_list<CFrame*> children) {
  // The qualified call turns the frame's geometry alone; a label's own Rotate90 override also
  // carries its children, which the loop below does here.
  label.CFrame::Rotate90(bounds);
  for (CFrame* child : children) TurnChildAround(label, *child);
}

void TurnChildAround(const CFrame& label, CFrame& child) {
  child.Rotate90(child.m_rcPosition);
  // 270 is one step of marker rotation, matching the (4 - 1) * 90 that TurnLabel sets for rotation
  // 1.
  CarryAround(label, child, label.m_ptCenter, 270);
}

void TrackLabel(CFrame& label, const plat::Rect& rect, CDocumentView* view, const std::vector<CFrame*>& children) {
  if (rect == label.m_rcTrackBase) return;
  // The old base is read before the next statement replaces it; afterwards the children's offset
  // would come out as 0.
  const plat::Rect n = rect.Normalized(), old = label.m_rcTrackBase.Normalized();
  label.m_rcTrackBase = rect;
  label.m_ptCorners = {plat::Point{n.left, n.top}, plat::Point{n.right, n.top}, plat::Point{n.right, n.bottom},
                       plat::Point{n.left, n.bottom}};
  label.m_ptTrackCenter = MiddleOf(n);
  // TurnLabel stores 360 for rotation 0, so a full turn has to count as unturned too.
  if (label.m_nTrackAngle % 360 == 0) {
    label.m_rcTrackPosition = n;
  } else {
    label.RotatePoints(label.m_ptCorners.data(), 4, label.m_ptTrackCenter.x, label.m_ptTrackCenter.y, label.m_nTrackAngle);
    label.m_rcTrackPosition = PointsBox(label.m_ptCorners.data(), 4);
  }
  // The offset follows the top left corner alone: a left edge going from 100 to 130 moves each
  // child by 30, and a change of size does not reach them.
  const int dx = n.left - old.left, dy = n.top - old.top;
  for (CFrame* child : children) {
    plat::Rect moved = child->m_rcTrackBase;
    moved.Offset(dx, dy);
    child->TrackRect(moved, view);
  }
  label.SetDocumentModified();
}

plat::Point CornerAtRotation(const CFrame& label, int rotation) {
  // Inverse of the angle TurnLabel sets: 270 gives 1, 90 gives 3, and both 0 and 360 describe an
  // unturned label, as 4 and 0.
  const int current = (360 - label.m_nAngle) / 90;
  if (current == rotation) return label.m_ptCorners[0];
  std::unique_ptr<CFrame> turned = label.CFrame::CloneForUndo();
  // First completes the circle back to unturned, then turns on to the wanted rotation. From angle
  // 90 (current 3) to rotation 1 that is 1 + 1 = 2 turns, made on the copy so that the label keeps
  // its geometry.
  for (int i = 0; i < (4 - current) + rotation; ++i) turned->Rotate90(turned->m_rcTrackPosition);
  return turned->m_ptCorners[0];
}

void TurnLabel(CFrame& label, const plat::Rect& base, int rotation, std::initializer_list<CFrame*> children) {
  // Has to come first, since it resets the angles to 0. `m_rcBase` keeps the unturned rectangle,
  // while the position below becomes the box round the turned corners: a 200 by 100 base at
  // rotation 1 takes a box 100 wide and 200 high.
  PlaceUnturned(label, base);
  label.m_nAngle = label.m_nTrackAngle = (4 - rotation) * 90;
  label.m_ptCorners = {plat::Point{base.left, base.top}, plat::Point{base.right, base.top},
                       plat::Point{base.right, base.bottom}, plat::Point{base.left, base.bottom}};
  label.RotatePoints(label.m_ptCorners.data(), 4, label.m_ptCenter.x, label.m_ptCenter.y, label.m_nAngle);
  label.m_rcPosition = label.m_rcTrackPosition = PointsBox(label.m_ptCorners.data(), 4);
  // Expects children laid out for the unturned base; calling this twice without a new layout would
  // carry them round twice.
  for (CFrame* child : children) CarryAround(label, *child, label.m_ptCenter, label.m_nAngle);
}

// Leaves the text changed: height, ratio, placement and text rectangle stay as last measured, and
// any earlier turn is undone.
plat::Rect MeasureText(CDrawText& t, const plat::Rect& frame, int h, int percent) {
  t.m_nCharHeight = h;
  t.m_nWidthRatio = percent;
  PlaceUnturned(t, frame);
  plat::Rect r = frame;
  t.FitRectToText(r);
  t.m_rcText = r;
  return r;
}

// The last height tried need not be the one returned. With 30 and 31 fitting and 32 not, the
// result is 31 but `fits` last saw 32, so a predicate that alters a text leaves it at 32.
int SearchTextHeight(int start, int ceiling, int untested, const std::function<bool(int)>& fits) {
  int h = start;
  if (fits(h)) {
    // The run widens with the height, so it stops fitting below the ceiling; the bound keeps a
    // run that measures nothing from searching for ever.
    while (h + 1 <= ceiling && fits(h + 1)) ++h;
    return h;
  }
  h = start - 1;
  // Looks at the first step down only: start 30 with `untested` 29 returns 29 without asking
  // `fits`, while later steps may pass below `untested` and are tested.
  if (h <= untested) return h;
  while (h > 9 && !fits(h)) --h;
  // A 9 reached by the loop is returned without being tested; it lies just under
  // `kSmallestNumberedTextHeight`, so a caller can tell that nothing fitted.
  return h;
}

}  // namespace wire_label
