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

TEST(ScanViewClipboard, TheLoopsTravelUnderThePrivateMimeType) {
  EXPECT_EQ(plat::ClipboardFormatMimeType(ScanClipboardFormat()), "application/x-tavikscan-st-draw-object-format");
}

}  // namespace
