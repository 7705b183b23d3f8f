// Arch text handles and drags: where the arc and size handles stand, the angle a drag point gives
// (snapped, mirrored), the character size handle, resizing with and without text, the guards of
// every drag, the rubber band on the view, and the tracker.

#include "design/archtext/tests/arc_text_fixture.h"
#include "design/document/document_view.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace arc_text_test {
namespace {

using plat::DisplayItem;
using plat::Point;
using plat::Rect;

// A view that hands out a recording context, so the rubber bands can be counted.
class BandView : public CDocumentView {
 public:
  std::unique_ptr<plat::Dc> CreateClientDc() override {
    auto dc = std::make_unique<plat::Dc>(plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(4000, 4000)));
    recorders.push_back(&static_cast<plat::RecordingBackend&>(dc->Backend()));
    return dc;
  }
  bool GetTrackingFlag() const override { return false; }
  std::vector<plat::RecordingBackend*> recorders;
};

class ArcTextTrack : public ArcTextTest {};

TEST_F(ArcTextTrack, HandlesStandOnTheInnerArcAndTheSizeCorner) {
  auto t = Make(u"Arc", {0, 0, 1000, 600});
  Point p;
  t->GetHandle(&p, 10, nullptr);
  EXPECT_EQ(p, (Point{100, 300})) << "start: the inner ellipse's left end";
  t->GetHandle(&p, 11, nullptr);
  EXPECT_EQ(p, (Point{900, 300}));
  t->GetHandle(&p, 12, nullptr);
  EXPECT_EQ(p, (Point{100, 100}));
  t->mirrored = 1;
  t->GetHandle(&p, 10, nullptr);
  EXPECT_EQ(p, (Point{900, 300})) << "mirrored: reflected in the box";
  t->mirrored = 0;
  t->m_nAngle = 90;
  t->GetHandle(&p, 11, nullptr);
  EXPECT_EQ(p, (Point{500, -100})) << "turned with the object";
  // Cursors of the resize handles turn with the object; the arc handles take the cross.
  t->m_nTrackAngle = 30;
  EXPECT_EQ(t->GetHandleCursor(1), kCursorSizeWE);
  EXPECT_EQ(t->GetHandleCursor(10), kCursorCross);
  EXPECT_EQ(t->GetHandleCursor(9), kCursorRotation);
}

TEST_F(ArcTextTrack, AnglesFromTheDragPoint) {
  auto t = Make(u"Arc", {0, 0, 1000, 600});
  struct Case {
    Point at;
    std::uint32_t flags;
    int mirror, expected;
  } cases[] = {
      {{40, 300}, 0, 0, 180},  {{40, 300}, 0, 1, 0},     {{500, 10}, 0, 0, 90},   {{500, 10}, 0, 1, 90},
      {{500, 590}, 0, 0, 270}, {{500, 590}, 0, 1, 270}, {{1000, 290}, 0, 0, 2}, {{900, 260}, 4, 0, 15},
      {{900, 301}, 4, 0, 0},
  };
  for (const Case& c : cases) {
    t->mirrored = c.mirror;
    int s = t->startAngle, e = t->endAngle;
    t->AngleFromPoint(10, c.at.x, c.at.y, c.flags, s, e);
    EXPECT_EQ(s, c.expected) << c.at.x << "," << c.at.y << " flags " << c.flags << " mirrored " << c.mirror;
    EXPECT_EQ(e, 0);
  }
  // Shift snaps to 15 degrees: 7 rounds down, 8 up, 353 to 0.
  for (const auto& [raw, snapped] : {std::pair{7, 0}, std::pair{8, 15}, std::pair{352, 345}, std::pair{353, 0}}) {
    const double a = -raw * 3.141592653589793 / 180;
    const Point at{500 + int(std::lround(400 * std::cos(a))), 300 + int(std::lround(200 * std::sin(a)))};
    int s = 0, e = 0;
    t->mirrored = 0;
    t->AngleFromPoint(11, at.x, at.y, 4, s, e);
    EXPECT_EQ(e, snapped) << raw;
  }
}

TEST_F(ArcTextTrack, DragsKeepTheObjectUsable) {
  auto t = Make(u"Arc", {0, 0, 400, 300});
  // The size handle: how far in from the side, within 10 and the smaller half side less 2 mm.
  EXPECT_EQ(t->CharHeightFromPoint(200, 150), 130);
  EXPECT_EQ(t->CharHeightFromPoint(0, 150), 10);
  t->MoveHandleTo(12, 80, 150, nullptr, 0);
  EXPECT_EQ(t->trackCharHeight, 80);
  EXPECT_EQ(t->charHeight, 100) << "until the drag ends";
  t->EndTrack(nullptr, 0);
  EXPECT_EQ(t->charHeight, 80);
  // A size not above twice the offset is refused.
  t->textOffset = 30;
  t->MoveHandleTo(12, 60, 150, nullptr, 0);
  EXPECT_EQ(t->trackCharHeight, 80);
  t->textOffset = 0;
  // Angle handles: onto the other angle changes nothing.
  t->MoveHandleTo(10, 400, 150, nullptr, 0);
  EXPECT_EQ(t->startAngle, 180);
  t->MoveHandleTo(10, 200, 0, nullptr, 0);
  EXPECT_EQ(t->startAngle, 90);
  // Resizing: boxes of 60 units or less are refused; 61 leaves a size of 10.
  t->MoveHandleTo(5, 60, 200, nullptr, 0);
  EXPECT_EQ(t->m_rcTrackBase, t->m_rcBase);
  t->MoveHandleTo(5, 61, 61, nullptr, 0);
  EXPECT_EQ(t->m_rcTrackBase, (Rect{0, 0, 61, 61}));
  EXPECT_EQ(t->trackCharHeight, 10);
  t->EndTrack(nullptr, 0);
  // A resize never makes the size larger than it was.
  t->MoveHandleTo(5, 2000, 2000, nullptr, 0);
  EXPECT_EQ(t->trackCharHeight, 10);
  t->EndTrack(nullptr, 0);
  // A move keeps the size.
  t->charHeight = t->trackCharHeight = 120;
  const Rect moved{500, 500, 500 + t->m_rcBase.Width(), 500 + t->m_rcBase.Height()};
  t->TrackRect(moved, nullptr);
  EXPECT_EQ(t->trackCharHeight, 120);
  EXPECT_EQ(t->m_ptTrackCenter, MiddleOf(moved));
  // With text a side handle moves one side; a new, empty arch text stays square.
  auto with = Make(u"Arc", {0, 0, 400, 300});
  EXPECT_EQ(with->ResizeRectFromHandle(4, 600, 150, 0), (Rect{0, 0, 600, 300}));
  auto empty = Make(u"", {0, 0, 400, 300});
  const Rect square = empty->ResizeRectFromHandle(4, 600, 150, 0);
  EXPECT_EQ(square.Width(), square.Height());
  // Rotation in 15-degree steps with Shift.
  with->MoveHandleTo(9, 200 + 1000, 150 - 140, nullptr, 4);
  EXPECT_EQ(with->m_nTrackAngle, 15);
}

TEST_F(ArcTextTrack, RubberBandsEraseWhatTheyDrew) {
  BandView view;
  auto t = Make(u"Ab", {0, 0, 1000, 600});
  t->MoveHandleTo(5, 1200, 700, &view, 0);
  t->MoveHandleTo(5, 1300, 800, &view, 0);
  ASSERT_EQ(view.recorders.size(), 2u);
  // Each step draws the old band and glyphs again (to erase them), then the new ones, inverting.
  const std::vector<DisplayItem>& second = view.recorders[1]->Items();
  ASSERT_FALSE(second.empty());
  for (const DisplayItem& i : second) EXPECT_EQ(i.attrs.rop2, plat::R2_NOTXORPEN);
  EXPECT_EQ(t->m_rcTrackBase, (Rect{0, 0, 1300, 800}));
  // The tracker: an empty text shows only the nine frame handles.
  plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(4000, 4000));
  auto empty = Make(u"", {0, 0, 1000, 600});
  empty->DrawTracker(dc, nullptr, 1);
  EXPECT_EQ(static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems().size(), 9u * 1);
}

}  // namespace
}  // namespace arc_text_test
