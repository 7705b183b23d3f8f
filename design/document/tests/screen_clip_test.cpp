/*
 * Gives a recording device context a clip of 100..200 and asks whether boxes lie outside it, with
 * pairs of boxes one unit apart on either side of the limit.
 */
#include "design/document/screen_clip.h"

#include <gtest/gtest.h>

#include "platform/gdi/recording_backend.h"

namespace {

// The clip box 100..200 grown by two reaches 98..202; a box grown by one must reach into it.
TEST(ScreenClip, ABoxIsSkippedOnlyWhenItsGrownEdgesMissTheGrownClip) {
  // Touching is not reaching: a left edge at 202 grows to 201 and enters 98..202, while 203 grows
  // to 202 and just meets the edge, so it counts as outside.
  const struct {
    const char* name;
    plat::Rect box;
    bool printing;
    bool outside;
  } cases[] = {
      {"inside", {120, 120, 180, 180}, false, false},
      {"right edge within reach", {202, 150, 260, 160}, false, false},
      {"right edge one past reach", {203, 150, 260, 160}, false, true},
      {"left edge within reach", {40, 150, 98, 160}, false, false},
      {"left edge one past reach", {40, 150, 97, 160}, false, true},
      {"reversed box is normalised", {260, 160, 202, 150}, false, false},
      {"far below", {120, 900, 180, 950}, false, true},
      {"far below, printing", {120, 900, 180, 950}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(1000, 1000);
    // For a printer nothing is skipped: the same far box must then be reported as not outside.
    if (c.printing) caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    dc.IntersectClipRect({100, 100, 200, 200});
    EXPECT_EQ(OutsideScreenClip(dc, c.box), c.outside);
  }
}

}  // namespace
