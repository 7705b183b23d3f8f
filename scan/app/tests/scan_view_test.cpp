// The scan view's tables (zoom steps, the grid's smallest interval per zoom, the tilt of a drawn
// line) and its loops on the desktop clipboard under the private format's MIME type.
#include <gtest/gtest.h>

#include "platform/ui/clipboard.h"
#include "scan/app/scan_view.h"

namespace {

TEST(ScanViewTables, ZoomStepsGridIntervalsAndTilt) {
  struct Step {
    int zoom, up, down;
  } steps[] = {{10, 20, 10}, {90, 100, 80}, {100, 150, 90}, {150, 200, 100}, {200, 400, 150}, {800, 800, 400}, {25, 100, 100}};
  for (const Step& s : steps) {
    EXPECT_EQ(NextZoom(1, s.zoom), s.up) << s.zoom;
    EXPECT_EQ(NextZoom(-1, s.zoom), s.down) << s.zoom;
  }
  // 0.1 inch at 400 dpi: hidden from 10 to 40 %, shown from 50 %; at 150 dpi only from 80 %.
  for (int z : {10, 20, 30, 40}) EXPECT_GT(MinimumGridInterval(z, 400), 0.1) << z;
  for (int z : {50, 60, 70, 80, 100, 200, 800}) EXPECT_LE(MinimumGridInterval(z, 400), 0.1) << z;
  for (int z : {10, 50, 60, 70}) EXPECT_GT(MinimumGridInterval(z, 150), 0.1) << z;
  for (int z : {80, 90, 100, 150, 200}) EXPECT_LE(MinimumGridInterval(z, 150), 0.1) << z;
  EXPECT_DOUBLE_EQ(MinimumGridInterval(10, 199), 0.79);
  EXPECT_DOUBLE_EQ(MinimumGridInterval(10, 200), 0.39);

  struct Tilt {
    int dx, dy, direction;
  } tilts[] = {{100, 0, 0}, {-100, 0, 18000}, {0, 100, 9000}, {0, -100, 27000}, {100, 100, 4500},
               {100, -100, 31500}, {-100, 100, 13500}, {-100, -100, 22500}, {0, 0, -1}, {10000, 1, 0}};
  for (const Tilt& t : tilts) EXPECT_EQ(TiltDirection(t.dx, t.dy), t.direction) << t.dx << "," << t.dy;
}

TEST(ScanViewTables, GridSnapArrowStepsAndTheCircleSquare) {
  // The nearest grid line as (v + g/2 + 1) - that mod g, never past the picture's edge.
  struct Snap {
    int v, step, limit, snapped;
  } snaps[] = {{0, 40, 1000, 0}, {18, 40, 1000, 0}, {19, 40, 1000, 40}, {59, 40, 1000, 80}, {58, 40, 1000, 40},
               {995, 40, 1000, 1000}, {7, 0, 1000, 7}, {7, 1, 1000, 8}};
  for (const Snap& c : snaps) EXPECT_EQ(SnapToGrid(c.v, c.step, c.limit), c.snapped) << c.v << "/" << c.step;
  // Arrow keys with grid snap: from a line (or a pixel off it) a whole step, else the next line.
  struct Key {
    int v, direction, target;
  } keys[] = {{80, 1, 120}, {80, -1, 40}, {81, 1, 120}, {79, 1, 120}, {79, -1, 40}, {90, 1, 120}, {90, -1, 80}, {0, -1, -40}};
  for (const Key& k : keys) EXPECT_EQ(GridKeyTarget(k.v, 40, k.direction), k.target) << k.v << "," << k.direction;
  EXPECT_EQ(ArrowKeyStep(true, true), 160);
  EXPECT_EQ(ArrowKeyStep(false, true), 8);
  EXPECT_EQ(ArrowKeyStep(false, false), 16);
  // A circle dragged 100 right and 40 down is a 40-pixel square; each direction is kept.
  struct Square {
    plat::Point to, corner;
  } squares[] = {{{110, 50}, {50, 50}}, {{-90, -50}, {-50, -50}}, {{10, 110}, {10, 10}}, {{60, 10}, {10, 10}}};
  for (const Square& c : squares) EXPECT_EQ(SquareCorner({10, 10}, c.to), c.corner) << c.to.x << "," << c.to.y;
}

TEST(ScanViewClipboard, TheLoopsTravelUnderThePrivateMimeType) {
  EXPECT_EQ(plat::ClipboardFormatMimeType(ScanClipboardFormat()), "application/x-tavikscan-st-draw-object-format");
}

}  // namespace
