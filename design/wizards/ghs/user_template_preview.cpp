// The user template preview's page arithmetic.
#include "design/wizards/ghs/user_template_preview.h"

#include <algorithm>

namespace {

constexpr ModelFlags Bit(int n) { return ModelFlags{1} << n; }
// The models whose labels keep their strip count and print only.
constexpr ModelFlags kStripModels = Bit(0) | Bit(1) | Bit(2) | Bit(4) | Bit(9) | Bit(10);

}  // namespace

// The minimum is applied last; at 30 or 10 it lies below each maximum, so it cannot undo the cut.
// A length of 20 becomes 30 on a wide-format model and stays 20 elsewhere.
int PreviewLabelLength(int lengthMm, ModelFlags model) {
  int length = std::clamp(lengthMm, 10, 3000);
  if (IsMaxLength2000Model(model)) length = std::min(length, 2000);
  else if (model & Bit(6)) length = std::min(length, 1000);
  return std::max(length, IsWideFormatModel(model) ? 30 : 10);
}

int PreviewStripCount(int stripCount, ModelFlags model) { return (model & kStripModels) != 0 ? stripCount : 2; }

// The order settles models with several bits: the strip models win first, and bit 11 with the
// cutter option falls through, so bits 19 and 26 can still force 4.
int PreviewOutputMode(int fileMode, ModelFlags model, bool md16CutterOption) {
  if (model & kStripModels) return 2;
  if ((model & Bit(11)) && !md16CutterOption) return 4;
  if (model & (Bit(19) | Bit(26))) return 4;
  return fileMode;
}

plat::Rect PreviewCompositeRect(int length, int width, bool layout, int strips, int orientation) {
  int across = width;
  // Any count other than 3 is laid out as two strips. A width of 500 gives 900 for two and 1300
  // for three.
  if (layout) across = strips == 3 ? 3 * width - 200 : 2 * width - 100;
  return orientation == 1 ? plat::Rect{0, 0, across, length} : plat::Rect{0, 0, length, across};
}

// Both lists have the same length, and each start lies 100 before the end at the same index, which
// is the overlap. Width 500 with three strips gives ends 500 and 900, starts 400 and 800.
PreviewStripDivisions GetPreviewStripDivisions(int width, bool layout, int strips) {
  PreviewStripDivisions d;
  if (!layout) return d;
  d.ends.push_back(width);
  d.starts.push_back(width - 100);
  if (strips == 3) {
    d.ends.push_back(2 * width - 100);
    d.starts.push_back(2 * width - 200);
  }
  return d;
}

plat::Size PreviewMargins(int clientWidth, int clientHeight, int orientation) {
  // Worked on the label's length along x; a vertical label exchanges the sides.
  const bool vertical = orientation == 1;
  const int along = vertical ? clientHeight : clientWidth, across = vertical ? clientWidth : clientHeight;
  const int alongMargin = along / 20;
  int acrossMargin = across / 20;
  if (across > 2 * along / 3) {
    // For 600 x 500 in orientation 2 the limit is 400, so this branch runs: (500 - 50 - 360) / 2 +
    // 25 = 70, leaving 360 of height for 540 of length. The 2.0 keeps the fractions until the
    // final cast.
    acrossMargin = int((across - across / 10 - 2.0 * (along - along / 10) / 3) / 2 + across / 20);
  }
  return vertical ? plat::Size{acrossMargin, alongMargin} : plat::Size{alongMargin, acrossMargin};
}
