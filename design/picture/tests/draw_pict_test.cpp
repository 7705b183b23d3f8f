// The outline picture: its record in every file version against fixtures written by an
// independent script, damaged records, the outline stretched, mirrored and turned into the
// object, drawing in print and cut, the Symbol Properties values, the handles, and the outline
// objects it converts to and from.

#include <gtest/gtest.h>

#include <cmath>

#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/picture/draw_pict.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;

using record_io::Read;
using record_io::ReadData;
using record_io::Write;

class OutlinePicture : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("pict_");
    RegisterPictTraits();
    RegisterCutFuchidoreTraits();
    g_nPrintKind = 0;
    g_nCutPenWidth = 0;
  }
  // A square frame with a triangle inside, in a symbol space of 100 x 100, on `base`.
  static std::unique_ptr<CDrawPict> Make(const Rect& base) {
    auto p = std::make_unique<CDrawPict>(base);
    p->m_outline.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {20, 20}, {80, 50}, {20, 80}};
    p->m_outline.types = {6, 2, 2, 3, 6, 2, 3};
    p->m_outline.extentWidth = p->m_outline.extentHeight = 100;
    return p;
  }
};

const std::vector<Point> kSquare = {{1000, 1000}, {1200, 1000}, {1200, 1100}, {1000, 1100}};

TEST_F(OutlinePicture, EveryFileVersionReadsTheFieldsItHasAndStoresTheNewestByteForByte) {
  struct Case {
    const char* file;
    int code;
    int cmyk;
  } cases[] = {{"pict_6.bin", 6, 0},      {"pict_1000.bin", 1000, 1}, {"pict_2300.bin", 2300, 1},
               // A process colour set the flag in files before it was kept, but for 1310 and 1410.
               {"pict_color20_1200.bin", 1200, 1}, {"pict_color20_1310.bin", 1310, 0},
               {"pict_color20_1410.bin", 1410, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadData(c.file);
    ASSERT_FALSE(bytes.empty());
    CDrawPict p;
    EXPECT_EQ(Read(p, bytes, c.code), bytes.size()) << "the whole record and no more";
    EXPECT_EQ(p.m_outline.points.size(), 7u);
    EXPECT_EQ(p.m_outline.points[5], (Point{80, 50}));
    EXPECT_EQ(p.m_outline.types, (std::vector<std::uint8_t>{6, 2, 2, 3, 6, 2, 3}));
    EXPECT_EQ(p.m_outline.extentWidth, 100);
    EXPECT_EQ(p.m_outline.mirror, 1);
    EXPECT_EQ(p.m_bCmykPrint, c.cmyk);
    EXPECT_EQ(p.m_rcBase, (Rect{1000, 1000, 1200, 1100}));
  }
  const auto newest = ReadData("pict_2300.bin");
  CDrawPict p;
  Read(p, newest, 2300);
  EXPECT_EQ(Write(p), newest);
  // A picture without points stores an empty outline, and reads it back as one.
  const auto empty = ReadData("pict_empty.bin");
  CDrawPict e;
  EXPECT_EQ(Read(e, empty, 2300), empty.size());
  EXPECT_FALSE(e.HasOutline());
  EXPECT_EQ(Write(e), empty);
}

TEST_F(OutlinePicture, DamagedRecordsAreRefusedNotReadPast) {
  for (const char* name : {"damaged_pict_count.bin", "damaged_pict_points.bin", "damaged_pict_types.bin",
                           "damaged_pict_extents.bin"}) {
    SCOPED_TRACE(name);
    const auto bytes = ReadData(name);
    ASSERT_FALSE(bytes.empty());
    CDrawPict p;
    try {
      Read(p, bytes, 2300);
      ADD_FAILURE() << "read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
    }
  }
}

// The outline is stretched from its symbol space into the base rectangle, reflected inside it
// with the mirror flag and turned about the centre; extents of 0 count as 1.
TEST_F(OutlinePicture, TheOutlineFollowsTheRectangleMirrorAndAngle) {
  struct Case {
    std::vector<Point> points;
    int extent;
    bool mirror;
    int angle;
    std::vector<Point> shown;
  } cases[] = {
      {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 100, false, 0, kSquare},
      {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 100, true, 0,
       {{1200, 1000}, {1000, 1000}, {1000, 1100}, {1200, 1100}}},
      // A triangle is reflected about x = 1100.
      {{{0, 0}, {50, 100}, {0, 100}}, 100, true, 0, {{1200, 1000}, {1100, 1100}, {1200, 1100}}},
      {{{0, 0}, {1, 1}}, 0, false, 0, {{1000, 1000}, {1200, 1100}}},
      // A quarter turn counter-clockwise about the centre (1100, 1050).
      {{{0, 0}, {100, 100}}, 100, false, 90, {{1050, 1150}, {1150, 950}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle * 10 + c.mirror);
    auto p = Make({1000, 1000, 1200, 1100});
    p->m_outline.points = c.points;
    p->m_outline.types.assign(c.points.size(), 2);
    p->m_outline.extentWidth = p->m_outline.extentHeight = c.extent;
    p->m_outline.mirror = c.mirror;
    p->m_nAngle = c.angle;
    EXPECT_EQ(p->ShownOutline(), c.shown);
  }
  auto p = Make({1000, 1000, 1200, 1100});
  const auto before = p->ShownOutline();
  p->Mirror({0, 0, 5000, 5000});
  EXPECT_EQ(p->m_outline.mirror, 1);
  p->Mirror({0, 0, 5000, 5000});
  EXPECT_EQ(p->m_outline.mirror, 0);
  EXPECT_EQ(p->ShownOutline(), before) << "mirroring twice gives the outline back";
}

// Print modes fill the outline in the ink through one path, so the triangle leaves a hole; the
// cut mode strokes it black; an object without points draws nothing.
TEST_F(OutlinePicture, DrawsFilledInPrintModesAndAsALineInCutMode) {
  for (int mode : {1, 2, 4}) {
    SCOPED_TRACE(mode);
    auto p = Make({100, 100, 300, 200});
    p->m_nOutputMode = mode;
    p->m_nColorIndex = 3;
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(400, 400);
    caps.technology = plat::DT_RASPRINTER;
    g_nCutPenWidth = 7;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    p->Draw(dc);
    const auto items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    int filled = 0, stroked = 0;
    for (const plat::DisplayItem& i : items) {
      if (i.kind == plat::DisplayItem::Kind::StrokeAndFillPath) {
        ++filled;
        EXPECT_EQ(i.path.points.size(), 9u) << "both figures in one path, each closed";
        EXPECT_EQ(i.attrs.brush.color, theApp().GetColorRgb(3));
      } else if (i.kind == plat::DisplayItem::Kind::LineTo || i.kind == plat::DisplayItem::Kind::StrokePath) {
        ++stroked;
        EXPECT_EQ(i.attrs.pen.color, RGB(0, 0, 0));
        EXPECT_EQ(i.attrs.pen.width, 7) << "the cut pen of two printer dots";
      }
    }
    EXPECT_EQ(filled, mode == 2 ? 0 : 1);
    EXPECT_EQ(stroked > 0, mode == 2);
  }
  CDrawPict empty({0, 0, 100, 100});
  empty.m_nOutputMode = 1;
  plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(400, 400));
  empty.Draw(dc);
  EXPECT_TRUE(static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems().empty());
}

// Symbol Properties: sizes in inches, the rotation clockwise on the screen, the process colour
// dropped with the CMYK flag, the turned rectangle settled about the same centre.
TEST_F(OutlinePicture, PropertiesApplySizeRotationAndFlags) {
  auto p = Make({1000, 1000, 1200, 1100});
  p->m_nColorIndex = 15;
  p->m_bCmykPrint = 1;
  p->ApplyProperties(nullptr, 0.79f, 1.57f, 270, 1, 0, true);
  EXPECT_EQ(p->m_nAngle, 90);
  EXPECT_EQ(p->m_nTrackAngle, 90);
  EXPECT_EQ(p->m_nColorIndex, 1) << "clearing CMYK Print takes the process colour away";
  EXPECT_EQ(p->m_bCmykPrint, 0);
  EXPECT_EQ(p->m_nFixPosition, 1);
  EXPECT_EQ(p->m_rcBase.Width(), 399);
  EXPECT_EQ(p->m_rcBase.Height(), 201);
  // Turned a quarter, the position exchanges width and height about the base's middle.
  EXPECT_EQ(p->m_rcPosition.Width(), p->m_rcBase.Height());
  EXPECT_EQ(p->m_rcPosition.Height(), p->m_rcBase.Width());
  EXPECT_EQ(p->m_ptCenter, MiddleOf(p->m_rcBase));
  EXPECT_NEAR(p->m_ptCenter.x, MiddleOf(p->m_rcPosition).x, 1);
  EXPECT_NEAR(p->m_ptCenter.y, MiddleOf(p->m_rcPosition).y, 1);
  p->ApplyProperties(nullptr, 0.79f, 1.57f, 0, 0, 1, true);
  EXPECT_EQ(p->m_nAngle, 0);
  EXPECT_EQ(p->m_rcPosition, p->m_rcBase);
}

// The rotation handle snaps to 15 degrees with Shift; resizing by a corner with Shift keeps the
// aspect; a picture without points tracks nothing.
TEST_F(OutlinePicture, HandlesTurnAndResizeTheTrackingCopies) {
  auto p = Make({1000, 1000, 1200, 1100});
  EXPECT_EQ(p->GetHandleCount(), 9);
  const Point c = p->m_ptCenter;
  struct Turn {
    int degrees;
    std::uint32_t flags;
    int expected;
  } turns[] = {{352, 4, 345}, {353, 4, 0}, {7, 4, 0}, {8, 4, 15}, {40, 0, 40}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.degrees);
    const double a = t.degrees * 3.141592653589793 / 180;
    p->m_nTrackAngle = -1;
    p->MoveHandleTo(9, c.x + int(std::lround(1000 * std::cos(a))), c.y - int(std::lround(1000 * std::sin(a))), nullptr,
                    t.flags);
    EXPECT_EQ(p->m_nTrackAngle, t.expected);
  }
  auto q = Make({0, 0, 200, 100});
  q->MoveHandleTo(5, 300, 120, nullptr, 4);
  EXPECT_EQ(q->m_rcTrackBase, (Rect{0, 0, 300, 150}));
  CDrawPict empty({0, 0, 200, 100});
  empty.MoveHandleTo(5, 300, 120, nullptr, 0);
  EXPECT_EQ(empty.m_rcTrackBase, (Rect{0, 0, 200, 100}));
}

// From a turned, mirrored picture to its cut line and back to a printable picture: each shows
// the same outline in the same place.
TEST_F(OutlinePicture, ConvertsToCutLinesAndBackWithTheSameOutline) {
  auto p = Make({1000, 1000, 1200, 1100});
  p->m_outline.mirror = 1;
  p->m_nAngle = p->m_nTrackAngle = 30;
  p->SetPosition(1000, 1000, 1200, 1100);
  p->m_nColorIndex = 4;
  const auto shown = p->ShownOutline();

  std::unique_ptr<CFrame> cut = p->CreateCutShape();
  auto* line = dynamic_cast<CDrawCutFuchidore*>(cut.get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ShownOutline(), shown);
  EXPECT_EQ(line->m_nAngle, 30);

  std::unique_ptr<CFrame> back = line->CreatePrintShape(18);
  auto* printable = dynamic_cast<CDrawPict*>(back.get());
  ASSERT_NE(printable, nullptr);
  EXPECT_EQ(printable->ShownOutline(), shown);
  EXPECT_EQ(printable->m_nColorIndex, 18);
  EXPECT_EQ(printable->m_bCmykPrint, 1) << "a process colour sets the flag";

  // The bordering shape and the outline picture carry the outline in document coordinates.
  std::unique_ptr<CFrame> border = p->CreateBorderingShape();
  ASSERT_NE(dynamic_cast<CDrawCutFuchidore*>(border.get()), nullptr);
  EXPECT_EQ(static_cast<CDrawCutFuchidore&>(*border).m_outline.points, shown);
  std::unique_ptr<CFrame> pict = p->CreatePictObject();
  EXPECT_EQ(static_cast<CDrawPict&>(*pict).m_outline.points, shown);

  CDrawPict empty({0, 0, 10, 10});
  EXPECT_EQ(empty.CreateCutShape(), nullptr);
  EXPECT_EQ(empty.CreateBorderingShape(), nullptr);
}

// Copies carry the outline and flags; an undo copy is independent of its source.
TEST_F(OutlinePicture, CopiesCarryTheOutline) {
  auto p = Make({10, 10, 110, 60});
  p->m_bCmykPrint = 1;
  std::unique_ptr<CFrame> copy = p->CloneForUndo();
  auto& c = dynamic_cast<CDrawPict&>(*copy);
  EXPECT_EQ(Write(c), Write(*p));
  p->m_outline.points.clear();
  EXPECT_EQ(c.m_outline.points.size(), 7u);
  EXPECT_EQ(c.m_bCmykPrint, 1);
}

}  // namespace
