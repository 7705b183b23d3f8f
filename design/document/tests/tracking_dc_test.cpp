/*
 * Checks which angle and centre PreviousBandPlace reports for a drag mode, resting or tracked.
 */
#include "design/document/tracking_dc.h"

#include <gtest/gtest.h>

namespace {

TEST(TrackingDc, TheBandDrawnBeforeStandsWhereItsDragLeftIt) {
  CFrame f(plat::Rect{0, 0, 100, 50});
  f.m_nAngle = 30;
  f.m_nTrackAngle = 45;
  f.m_ptCenter = {50, 25};
  f.m_ptTrackCenter = {70, 35};
  // Mode 0 pairs the resting angle with the tracked centre. Mode 3 is unknown: it returns false
  // and leaves both outputs at -1.
  const struct {
    int mode;
    bool known;
    int angle;
    plat::Point center;
  } cases[] = {{0, true, 30, {70, 35}}, {1, true, 30, {50, 25}}, {2, true, 45, {70, 35}}, {3, false, -1, {-1, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    int angle = -1;
    plat::Point center{-1, -1};
    EXPECT_EQ(PreviousBandPlace(f, c.mode, angle, center), c.known);
    EXPECT_EQ(angle, c.angle);
    EXPECT_EQ(center, c.center);
  }
}

}  // namespace
