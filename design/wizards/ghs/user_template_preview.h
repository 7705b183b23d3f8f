#pragma once
// What the user template open dialogs' preview makes of a template's page record, without the
// dialog: the label length and strip count the bound model allows, the output mode its objects
// are drawn in, the composite sheet of overlapping strips with its strip divisions, and the
// margins of the drawing area. Shared by the GHS and safety-sign open dialogs.

#include <vector>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"

// The label length (mm) clamped to 10..3000, then to the model's maximum (2000 or 1000) and
// minimum (30 on wide-format models, else 10).
int PreviewLabelLength(int lengthMm, ModelFlags model);
// The strip count read from the file on models of bits 0, 1, 2, 4, 9 or 10, else 2.
int PreviewStripCount(int stripCount, ModelFlags model);
// The output mode the objects are drawn in: 2 on models of bits 0, 1, 2, 4, 9 or 10, 4 on bit
// 11 without the cutter option (MD16) and on bits 19 and 26, else the file's.
int PreviewOutputMode(int fileMode, ModelFlags model, bool md16CutterOption);
// The sheet (1/10 mm) of a label `length` long on a tape `width` wide: strips overlapping by 100
// with the layout flag on (2 W - 100, 3 W - 200); the sides exchanged in vertical orientation (1).
plat::Rect PreviewCompositeRect(int length, int width, bool layout, int strips, int orientation);
// Where the strip divisions cross the label (across it, from the sheet's edge): the ends of the
// strips (blue) and the starts of the next ones (red); none with the layout flag off.
struct PreviewStripDivisions {
  std::vector<int> ends, starts;
};
PreviewStripDivisions GetPreviewStripDivisions(int width, bool layout, int strips);
// The margins (pixels) of a preview control of `clientWidth` x `clientHeight`: a twentieth of
// each side, the cross margin widened so that the drawing area is two thirds as high (or wide,
// in vertical orientation) as it is long.
plat::Size PreviewMargins(int clientWidth, int clientHeight, int orientation);
