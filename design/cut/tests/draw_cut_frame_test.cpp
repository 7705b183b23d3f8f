// The cut shape: its record in both schemas against fixtures written by an independent script,
// the outlines of its eight kinds as the shape tables give them, drawing in each output mode and
// model, the handle drags, and the printable shapes it turns into.

#include <gtest/gtest.h>

#include <cmath>

#include "design/cut/draw_cut_frame.h"
#include "design/document/dialogs/product_templates_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_arrow.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

class CutShape : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("cut_shape_");
    RegisterPictTraits();
    RegisterCutFrameTraits();
    g_nPrintKind = 0;
    g_nCutPenWidth = 0;
  }
  static std::unique_ptr<CDrawCutFrame> Make(int kind, const Rect& r) {
    auto s = std::make_unique<CDrawCutFrame>(r);
    s->m_nKind = kind;
    return s;
  }
  struct Outline {
    std::vector<Point> points;
    std::vector<std::uint8_t> types;
  };
  static Outline Build(CDrawCutFrame& s, const Rect& r, int cw = 100, int ch = 100, double head = 25,
                       double shaft = 25) {
    Outline o;
    const int n = s.GetOutlinePointCount();
    o.points.resize(std::size_t(n));
    o.types.resize(std::size_t(n));
    s.BuildOutline(o.points.data(), o.types.data(), n, r.left, r.top, r.right, r.bottom, cw, ch, head, shaft);
    return o;
  }
};

// Reads a record behind its class record, as a label file's list holds it, so the reader learns
// the stored schema.
std::unique_ptr<CDrawCutFrame> ReadWithClass(const std::vector<std::uint8_t>& bytes, int versionCode) {
  CTavikDoc doc;
  doc.m_versionCode = versionCode;
  doc.m_extendedRecords = versionCode >= 100;
  plat::MemoryFile file(bytes);
  plat::Archive ar(file, plat::Archive::Mode::load);
  ar.SetDocument(&doc);
  std::unique_ptr<CDrawCutFrame> s = ar.ReadOwned<CDrawCutFrame>();
  EXPECT_EQ(file.Position(), std::int64_t(bytes.size()));
  s->m_pDocument = nullptr;
  return s;
}

TEST_F(CutShape, RecordReadsBothSchemasAndStoresAllElevenFields) {
  struct Case {
    const char* file;
    int code;
    bool classRecord;
    int mirror;
    double head;
    Point lineStart;
    int direction;
  } cases[] = {
      {"cut_frame_2300.bin", 2300, false, 1, 60.5, {300, -40}, 2},
      // Without the extended fields the line start and direction keep the defaults.
      {"cut_frame_6.bin", 6, false, 1, 60.5, {0, 0}, 4},
      // Schema 0 has no mirror flag nor arrow proportions.
      {"cut_frame_schema0_2300.bin", 2300, true, 0, 25.0, {0, 0}, 4},
      {"cut_frame_schema0_6.bin", 6, true, 0, 25.0, {0, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadData(c.file);
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CDrawCutFrame> s;
    if (c.classRecord) {
      s = ReadWithClass(bytes, c.code);
    } else {
      s = std::make_unique<CDrawCutFrame>();
      EXPECT_EQ(Read(*s, bytes, c.code), bytes.size());
    }
    EXPECT_EQ(s->m_strName, u"Right arrow");
    EXPECT_EQ(s->m_nKind, 4);
    EXPECT_EQ(s->m_nCornerWidth, 120);
    EXPECT_EQ(s->m_nCornerHeight, 80);
    EXPECT_EQ(s->m_bPerfectCircle, 1);
    EXPECT_EQ(s->m_bMirror, c.mirror);
    EXPECT_EQ(s->m_dHeadPosition, c.head);
    EXPECT_EQ(s->m_dShaftInset, c.mirror ? 12.25 : 25.0);
    EXPECT_EQ(s->m_ptLineStart, c.lineStart);
    EXPECT_EQ(s->m_nLineDirection, c.direction);
  }
  const auto newest = ReadData("cut_frame_2300.bin");
  CDrawCutFrame s;
  Read(s, newest, 2300);
  EXPECT_EQ(Write(s), newest);
  CDrawCutFrame damaged;
  try {
    Read(damaged, ReadData("damaged_cut_frame_corner.bin"), 2300);
    ADD_FAILURE() << "a record ending in its corner size was read";
  } catch (const plat::ArchiveException& e) {
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
}

// Points of each kind as the shape tables give them, on (100, 200)-(500, 400).
TEST_F(CutShape, OutlinesOfEveryKind) {
  const Rect r{100, 200, 500, 400};
  struct Case {
    int kind;
    std::size_t count;
    std::vector<std::pair<int, Point>> points;  // index, point
  } cases[] = {
      {0, 4, {{0, {100, 200}}, {1, {500, 200}}, {2, {500, 400}}, {3, {100, 400}}}},
      // Corner 100 x 100: rx = ry = 50, kx = 27, ky = 22.
      {1, 17, {{0, {500, 250}}, {1, {500, 222}}, {2, {477, 200}}, {3, {450, 200}}, {4, {150, 200}},
               {8, {100, 350}}, {12, {450, 400}}, {16, {500, 250}}}},
      // rx = 200, ry = 100: kx = 111, ky = 44.
      {2, 13, {{0, {500, 300}}, {1, {500, 244}}, {2, {411, 200}}, {3, {300, 200}}, {6, {100, 300}},
               {9, {300, 400}}, {12, {500, 300}}}},
      // x * 400 / 1000 + 100, (y + 60) * 200 / 1000 + 200.
      {3, 40, {{0, {300, 212}}, {11, {500, 376}}, {28, {100, 376}}, {39, {300, 212}}}},
      // Right arrow, head position 25: built pointing left with its head base at 75 % and
      // flipped, so the tip is on the right and the head's base 25 % from the left.
      {4, 8, {{0, {100, 250}}, {1, {200, 250}}, {2, {200, 200}}, {3, {500, 300}}, {6, {100, 350}}}},
      {5, 8, {{0, {500, 250}}, {1, {200, 250}}, {3, {100, 300}}, {4, {200, 400}}}},
      {6, 2, {{0, {100, 200}}, {1, {500, 400}}}},
      // Height 200: a tab of 50 centred on the right, the hinge 30 units in, two dashes.
      {7, 23, {{1, {470, 200}}, {2, {470, 275}}, {3, {500, 275}}, {4, {500, 325}}, {9, {470, 285}},
               {10, {470, 295}}, {11, {470, 305}}, {12, {470, 315}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto s = Make(c.kind, r);
    s->m_ptLineStart = {100, 200};
    ASSERT_EQ(std::size_t(s->GetOutlinePointCount()), c.count);
    const Outline o = Build(*s, r);
    for (const auto& [i, p] : c.points) EXPECT_EQ(o.points[std::size_t(i)], p) << "point " << i;
    EXPECT_EQ(o.types[0], 6);
    // Every outline closes: the last drawn point carries the close flag.
    const auto last = c.kind == 7 ? std::size_t(12) : c.count - 1;
    EXPECT_EQ(o.types[last] & 1, 1);
  }
}

// Every point and type of each kind's outline for one rectangle, (100, 200)-(1100, 1701), written
// out from the shape tables here rather than taken from the outline code. A thousandth of its width
// is a unit, so each entry of the triangle's table shows, and its height is odd.
TEST_F(CutShape, EveryPointOfEachKindsOutline) {
  const int L = 100, T = 200, R = 1100, B = 1701, w = R - L, h = B - T;
  struct Row {
    int x, y, type;
  };
  auto expect = [&](const Outline& o, const std::vector<Row>& rows, int dx, int dy) {
    ASSERT_EQ(o.points.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(o.points[i], (Point{rows[i].x + dx, rows[i].y + dy})) << "point " << i;
      EXPECT_EQ(o.types[i], rows[i].type) << "point " << i;
    }
  };
  const Rect r{L, T, R, B};
  expect(Build(*Make(0, r), r), {{L, T, 6}, {R, T, 2}, {R, B, 2}, {L, B, 3}}, 0, 0);
  {
    // Corner 120 x 80: rx 60, ry 40, kx = 555 * 60 / 1000, ky = 445 * 40 / 1000.
    const int rx = 60, ry = 40, kx = 33, ky = 17;
    expect(Build(*Make(1, r), r, 120, 80),
           {{w, ry, 6},      {w, ky, 4},      {w - rx + kx, 0, 4}, {w - rx, 0, 4}, {rx, 0, 2},      {rx - kx, 0, 4},
            {0, ky, 4},      {0, ry, 4},      {0, h - ry, 2},      {0, h - ky, 4}, {rx - kx, h, 4}, {rx, h, 4},
            {w - rx, h, 2},  {w - rx + kx, h, 4}, {w, h - ky, 4},  {w, h - ry, 4}, {w, ry, 3}},
           L, T);
  }
  {
    const int rx = 500, ry = 750, kx = 277, ky = 333;
    expect(Build(*Make(2, r), r, 120, 80),
           {{w, ry, 6},      {w, ky, 4},          {rx + kx, 0, 4},     {rx, 0, 4},     {w - rx - kx, 0, 4},
            {0, ky, 4},      {0, ry, 4},          {0, h - ky, 4},      {w - rx - kx, h, 4}, {rx, h, 4},
            {rx + kx, h, 4}, {w, h - ky, 4},      {w, ry, 5}},
           L, T);
  }
  {
    // The rounded triangle in thousandths of the rectangle, its y moved down by 60 thousandths.
    const Row thousandths[40] = {
        {500, 0, 6},   {512, 0, 4},   {523, 3, 4},   {532, 9, 4},    {541, 15, 4},  {548, 23, 4},  {554, 32, 4},
        {989, 785, 2}, {994, 793, 4}, {997, 802, 4}, {998, 811, 4},  {1000, 822, 4}, {998, 834, 4}, {994, 846, 4},
        {989, 855, 4}, {982, 864, 4}, {973, 870, 4}, {965, 875, 4},  {956, 879, 4}, {944, 879, 4}, {56, 879, 2},
        {44, 879, 4},  {35, 875, 4},  {27, 870, 4},  {18, 864, 4},   {11, 855, 4},  {6, 846, 4},   {2, 834, 4},
        {0, 822, 4},   {2, 811, 4},   {3, 802, 4},   {6, 793, 4},    {11, 785, 4},  {446, 32, 2},  {452, 23, 4},
        {459, 15, 4},  {468, 9, 4},   {477, 3, 4},   {488, 0, 4},    {500, 0, 5}};
    std::vector<Row> rows;
    for (const Row& e : thousandths) rows.push_back({e.x * w / 1000, (e.y + 60) * h / 1000, e.type});
    expect(Build(*Make(3, r), r), rows, L, T);
  }
  {
    // Head position 30, shaft inset 20: the shaft between y 500 and 1401, the tip at y 951 (half
    // the height up from the bottom), the head's base 30 % of the width from the tip.
    struct Arrow {
      int kind, mirror;
      bool tipLeft;
    } arrows[] = {{5, 0, true}, {5, 1, false}, {4, 0, false}, {4, 1, true}};
    for (const Arrow& a : arrows) {
      SCOPED_TRACE(testing::Message() << "kind " << a.kind << " mirror " << a.mirror);
      auto s = Make(a.kind, r);
      s->m_bMirror = a.mirror;
      const int xh = a.tipLeft ? 400 : 800, tip = a.tipLeft ? L : R, tail = a.tipLeft ? R : L;
      expect(Build(*s, r, 100, 100, a.kind == 5 ? 30 : 70, 20),
             {{tail, 500, 6}, {xh, 500, 2}, {xh, T, 2}, {tip, 951, 2}, {xh, B, 2}, {xh, 1401, 2}, {tail, 1401, 2},
              {tail, 500, 3}},
             0, 0);
    }
  }
  {
    struct Line {
      Point start;
      int direction;
      Point from, held, free;
    } lines[] = {{{L, B}, 0, {L, B}, {L, T}, {R, T}},
                 {{L, T}, 1, {L, T}, {R, T}, {R, B}},
                 {{R, B}, 2, {R, B}, {L, B}, {L, T}},
                 {{R, T}, 3, {R, T}, {R, B}, {L, B}}};
    for (const Line& l : lines) {
      SCOPED_TRACE(l.direction);
      auto s = Make(6, r);
      s->m_ptLineStart = l.start;
      s->m_nLastKeyFlags = 4;
      s->m_nLastHandle = 1;
      expect(Build(*s, r), {{l.from.x, l.from.y, 6}, {l.held.x, l.held.y, 3}}, 0, 0);
      EXPECT_EQ(s->m_nLineDirection, l.direction);
      s->m_nLastKeyFlags = 0;
      expect(Build(*s, r), {{l.from.x, l.from.y, 6}, {l.free.x, l.free.y, 3}}, 0, 0);
    }
  }
  // The tabbed rectangle at each height step: the tab's height s, its top, the first dash's
  // offset below the tab's top, the last dash point, then dashes of 10 with gaps of 10.
  struct Tab {
    int height, s, first, last;
  } tabs[] = {{149, 30, 10, 10}, {150, 50, 10, 12}, {299, 50, 10, 12},
              {300, 100, 15, 16}, {449, 100, 15, 16}, {450, 150, 10, 22}, {1000, 150, 10, 22}};
  for (const Tab& t : tabs) {
    SCOPED_TRACE(t.height);
    const Rect tr{L, T, R, T + t.height};
    const int xt = R - 30, yt = T + t.height / 2 - t.s / 2;
    std::vector<Row> rows = {{L, T, 6},        {xt, T, 2},        {xt, yt, 2},
                             {R, yt, 2},       {R, yt + t.s, 2},  {xt, yt + t.s, 2},
                             {xt, tr.bottom, 2}, {L, tr.bottom, 2}, {L, T, 3}};
    for (int i = 9; i <= 22; ++i) {
      if (i > t.last) rows.push_back({xt, yt, 0});
      else rows.push_back({xt, yt + t.first + 10 * (i - 9), i == t.last ? 3 : (i % 2 ? 6 : 2)});
    }
    expect(Build(*Make(7, tr), tr), rows, 0, 0);
  }
}

// The outline's edge cases: the corner limit, a zero-size rectangle, the tab's steps, arrows at
// their ends and mirrored, the straight line with Shift.
TEST_F(CutShape, OutlineLimitsAndSwitches) {
  auto round = Make(1, {0, 0, 100, 300});
  const Outline limited = Build(*round, {0, 0, 100, 300}, 200, 50);
  EXPECT_EQ(limited.points[0], (Point{100, 50})) << "both corner sizes take the shorter side";
  const Outline kept = Build(*round, {0, 0, 100, 300}, 50, 200);
  EXPECT_EQ(kept.points[0], (Point{100, 100})) << "a narrow corner is not limited";
  for (int kind : {0, 1, 2}) {
    auto s = Make(kind, {70, 80, 70, 80});
    for (const Point& p : Build(*s, {70, 80, 70, 80}).points) EXPECT_EQ(p, (Point{70, 80})) << kind;
  }
  struct Tab {
    int height, tab, lastDash;
  } tabs[] = {{149, 30, 10}, {150, 50, 12}, {299, 50, 12}, {300, 100, 16}, {449, 100, 16}, {450, 150, 22}};
  for (const Tab& t : tabs) {
    SCOPED_TRACE(t.height);
    auto s = Make(7, {0, 0, 400, t.height});
    const Outline o = Build(*s, {0, 0, 400, t.height});
    EXPECT_EQ(o.points[4].y - o.points[3].y, t.tab);
    EXPECT_EQ(o.types[std::size_t(t.lastDash)], 3);
    for (std::size_t i = std::size_t(t.lastDash) + 1; i < 23; ++i) EXPECT_EQ(o.types[i], 0);
  }
  auto left = Make(5, {0, 0, 400, 200});
  EXPECT_EQ(Build(*left, {0, 0, 400, 200}, 100, 100, 0).points[1].x, 0) << "head base on the left edge";
  auto right = Make(4, {0, 0, 400, 200});
  EXPECT_EQ(Build(*right, {0, 0, 400, 200}, 100, 100, 100).points[1].x, 400) << "head base on the right edge";
  right->m_bMirror = 1;
  EXPECT_EQ(Build(*right, {0, 0, 400, 200}).points[3], (Point{0, 100})) << "a mirrored right arrow points left";
  left->m_bMirror = 1;
  EXPECT_EQ(Build(*left, {0, 0, 400, 200}).points[3], (Point{400, 100})) << "a mirrored left arrow points right";

  auto line = Make(6, {0, 0, 400, 200});
  line->m_ptLineStart = {0, 200};
  line->m_nLastKeyFlags = 4;
  line->m_nLastHandle = 5;
  EXPECT_EQ(Build(*line, {0, 0, 400, 200}).points[1], (Point{0, 0})) << "Shift: along the left edge";
  EXPECT_EQ(line->m_nLineDirection, 0);
  line->m_nLastHandle = 9;
  EXPECT_EQ(Build(*line, {0, 0, 400, 200}).points[1], (Point{400, 0})) << "after turning: the diagonal";
}

// Cut shapes draw in output modes 2 and 4 only; a straight cut line not on models whose cutter
// follows no free lines, the other kinds on every model.
TEST_F(CutShape, DrawsInCutModesAndTheLineOnlyWhereItCanBeCut) {
  struct Case {
    int kind, mode;
    ModelFlags model;
    bool drawn;
  } cases[] = {{0, 1, 0, false}, {0, 2, 0, true}, {2, 4, 0, true}, {6, 2, 0, true},
               {6, 2, Flag(ModelBit::VN1AJ), false}, {6, 2, Flag(ModelBit::QLPA13), false},
               {0, 2, Flag(ModelBit::VN1AJ), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.mode << "/" << c.model);
    theApp().m_modelFlags = c.model;
    auto s = Make(c.kind, {100, 100, 300, 200});
    s->m_ptLineStart = {100, 100};
    s->m_nOutputMode = c.mode;
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(400, 400));
    s->Draw(dc);
    const auto items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    EXPECT_EQ(!items.empty(), c.drawn);
    for (const plat::DisplayItem& i : items) EXPECT_EQ(i.attrs.pen.color, RGB(51, 204, 204));
  }
}

// The label a cut shape cuts out, filled on the layout through the registry: where the shape
// shows (the cut modes), within its outline (the rounded corner and the ellipse's edge stay as
// they were), and never for a straight cut, which encloses nothing.
TEST_F(CutShape, FillsTheLabelItCutsOutWhereItShows) {
  struct Case {
    int kind, mode;
    bool filled;
  } cases[] = {{CDrawCutFrame::kRoundRect, 4, true}, {CDrawCutFrame::kRectangle, 2, true},
               {CDrawCutFrame::kEllipse, 4, true},   {CDrawCutFrame::kRoundRect, 1, false},
               {CDrawCutFrame::kRoundRect, 3, false}, {CDrawCutFrame::kLine, 4, false}};
  constexpr plat::ColorRef kPage = RGB(128, 128, 128), kLabel = RGB(0, 255, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.mode);
    auto s = Make(c.kind, {100, 100, 300, 200});
    s->m_nCornerWidth = s->m_nCornerHeight = 60;
    s->m_nOutputMode = c.mode;
    plat::Bitmap page = plat::Bitmap::Create(400, 300, 32);
    plat::Dc dc = plat::Dc::CreateOnBitmap(page);
    dc.FillSolidRect({0, 0, 400, 300}, kPage);
    DrawLabelBody(s.get(), dc, kLabel);
    EXPECT_EQ(page.GetPixel(200, 150), c.filled ? kLabel : kPage);
    EXPECT_EQ(page.GetPixel(50, 150), kPage) << "outside";
    EXPECT_EQ(page.GetPixel(103, 103), c.kind == CDrawCutFrame::kRectangle && c.filled ? kLabel : kPage) << "the corner";
  }
  CDrawRect shape({100, 100, 300, 200});
  plat::Bitmap page = plat::Bitmap::Create(400, 300, 32);
  plat::Dc dc = plat::Dc::CreateOnBitmap(page);
  dc.FillSolidRect({0, 0, 400, 300}, kPage);
  DrawLabelBody(&shape, dc, kLabel);
  EXPECT_EQ(page.GetPixel(200, 150), kPage) << "a shape cuts out no label";
}

// Drags: the corner never below 6 nor beyond the shorter side, a perfect circle's side handles
// act as corners, Shift turns in steps of 15 degrees, the arrow's handle sets its proportions,
// and a straight line drawn with Shift ends along one edge of its box.
TEST_F(CutShape, HandleDrags) {
  auto round = Make(1, {0, 0, 400, 200});
  EXPECT_EQ(round->GetHandleCount(), 10);
  round->MoveHandleTo(10, 500, -100, nullptr, 0);
  EXPECT_EQ(round->m_nCornerWidth, 6);
  round->MoveHandleTo(10, -300, 300, nullptr, 0);
  EXPECT_EQ(round->m_nCornerWidth, 200);
  EXPECT_EQ(round->m_nCornerHeight, 200);

  auto circle = Make(2, {0, 0, 200, 200});
  circle->m_bPerfectCircle = 1;
  circle->MoveHandleTo(2, 100, -100, nullptr, 0);
  EXPECT_EQ(circle->m_rcTrackBase.Width(), circle->m_rcTrackBase.Height());

  auto turned = Make(0, {0, 0, 200, 100});
  const Point c = turned->m_ptCenter;
  const double a = 353 * 3.141592653589793 / 180;
  turned->MoveHandleTo(9, c.x + int(std::lround(500 * std::cos(a))), c.y - int(std::lround(500 * std::sin(a))),
                       nullptr, 4);
  EXPECT_EQ(turned->m_nTrackAngle, 0);
  turned->MoveHandleTo(9, c.x, c.y - 500, nullptr, 4);
  EXPECT_EQ(turned->m_nTrackAngle, 90);

  auto arrow = Make(5, {0, 0, 400, 200});
  arrow->MoveHandleTo(10, 100, 50, nullptr, 0);
  EXPECT_DOUBLE_EQ(arrow->m_dHeadPosition, 25.0);
  EXPECT_DOUBLE_EQ(arrow->m_dShaftInset, 25.0);
  arrow->MoveHandleTo(10, 900, 900, nullptr, 0);
  EXPECT_DOUBLE_EQ(arrow->m_dHeadPosition, 100.0) << "clamped into the upper half";
  EXPECT_DOUBLE_EQ(arrow->m_dShaftInset, 50.0);

  auto line = Make(6, {100, 100, 100, 100});
  line->m_ptLineStart = {100, 100};
  line->MoveHandleTo(5, 400, 180, nullptr, 4);
  line->EndTrack(nullptr, 1);
  EXPECT_EQ(line->m_rcBase.Height(), 0) << "along the top edge";
  EXPECT_EQ(line->m_rcBase.Width(), 300);
}

// "Change to Print Data": rectangles, the ellipse and the line become rectangle objects with
// the frame line width; the tabbed rectangle a plain rectangle; the triangle an outline picture
// and the arrows printed arrows that show the same outline, turned with the shape.
TEST_F(CutShape, PrintShapes) {
  struct Case {
    int kind;
    int rectKind;
    const char16_t* name;
  } rects[] = {{0, 0, u"Rectangle "}, {7, 0, u"Rectangle "}, {1, 1, u"Rounded Rectangle, Oval "},
               {2, 2, u"Circle, Elipse "}, {6, 3, u"Straight Line "}};
  for (const Case& c : rects) {
    SCOPED_TRACE(c.kind);
    auto s = Make(c.kind, {100, 100, 300, 200});
    s->m_nCornerWidth = s->m_nCornerHeight = 40;
    std::unique_ptr<CFrame> printable = s->CreatePrintShape(20);
    auto* r = dynamic_cast<CDrawRect*>(printable.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nShapeKind, c.rectKind);
    EXPECT_EQ(r->m_strName, c.name);
    EXPECT_EQ(r->m_nLineWidth, 10) << "the print frame width setting";
    EXPECT_EQ(r->m_nLineStyle, 1);
    EXPECT_EQ(r->m_nColorIndex, 20);
    EXPECT_EQ(r->m_bCmykPrint, 1);
    EXPECT_EQ(r->m_nCornerWidth, 40);
    EXPECT_EQ(r->m_rcBase, s->m_rcBase);
  }
  struct Shaped {
    int kind, mirror;
  } shaped[] = {{3, 0}, {4, 0}, {5, 0}, {4, 1}};
  for (const Shaped& c : shaped) {
    SCOPED_TRACE(c.kind * 10 + c.mirror);
    auto s = Make(c.kind, {100, 100, 300, 200});
    s->m_bMirror = c.mirror;
    s->m_dHeadPosition = 62.5;
    s->m_dShaftInset = 12.5;
    s->m_nAngle = 30;
    s->SetPosition(100, 100, 300, 200);
    s->m_nOutputMode = 2;
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(400, 400));
    s->Draw(dc);
    const std::vector<Point> drawn = s->m_pOutlinePoints;
    std::unique_ptr<CFrame> printable = s->CreatePrintShape(3);
    ASSERT_NE(printable, nullptr);
    EXPECT_EQ(printable->m_nAngle, 30);
    std::vector<Point> shown;
    if (c.kind == 3) {
      auto* pict = dynamic_cast<CDrawPict*>(printable.get());
      ASSERT_NE(pict, nullptr);
      shown = pict->ShownOutline();
    } else {
      auto* arrow = dynamic_cast<CDrawArrow*>(printable.get());
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->m_nKind, c.kind == 5 ? CDrawArrow::kLeft : CDrawArrow::kRight);
      EXPECT_EQ(arrow->m_strName, c.kind == 5 ? u"Left arrow" : u"Right arrow");
      EXPECT_EQ(arrow->m_nLineStyle, 1) << "no inner line: filled whole";
      EXPECT_EQ(arrow->m_nLineWidth, 10) << "the print frame width setting";
      EXPECT_EQ(arrow->m_nColorIndex, 3);
      EXPECT_EQ(arrow->m_bCmykPrint, 0);
      EXPECT_EQ(arrow->m_pOutlinePoints, drawn) << "the cut outline handed over";
      // The arrow's own outline, drawn in print, is the one the cutter followed.
      arrow->m_nOutputMode = 1;
      plat::Dc printed = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(400, 400));
      arrow->Draw(printed);
      shown = arrow->m_pOutlinePoints;
    }
    ASSERT_EQ(shown.size(), drawn.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_NEAR(shown[i].x, drawn[i].x, 1) << i;
      EXPECT_NEAR(shown[i].y, drawn[i].y, 1) << i;
    }
  }
}

// A product-label template whose cut frame is the label's own rounded outline opens, read back
// from its file; any other cut frame keeps it closed.
TEST_F(CutShape, ProductLabelTemplatesTakeTheirLabelOutlineFromTheFile) {
  struct Case {
    const char* name;
    int kind;
    Rect rect;
    int corner;
    bool accepted;
  } cases[] = {{"the label's outline", CDrawCutFrame::kRoundRect, {0, 0, 600, 300}, 40, true},
               {"another size", CDrawCutFrame::kRoundRect, {0, 0, 600, 290}, 40, false},
               {"another corner", CDrawCutFrame::kRoundRect, {0, 0, 600, 300}, 30, false},
               {"a plain rectangle", CDrawCutFrame::kRectangle, {0, 0, 600, 300}, 40, false}};
  const auto dir = PrepareTestApplication("cut_template_");
  RegisterCutFrameTraits();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTavikDoc saved;
    saved.m_sheetEnabled = 1;
    saved.m_sheetLabelWidth = 600;
    saved.m_sheetLabelLength = 300;
    saved.m_sheetCorner = 40;
    auto frame = Make(c.kind, c.rect);
    frame->m_nCornerWidth = c.corner;
    saved.AddObject(std::move(frame));
    const auto path = dir / "template.lpb";
    saved.SaveToFile(path);
    const CTavikDoc::Preview preview = CTavikDoc::ReadPreview(path);
    ASSERT_TRUE(preview.doc);
    bool labelCutFrame = false;
    EXPECT_EQ(CHayawazaDlg::IsProductLabelTemplate(*preview.doc, &labelCutFrame), c.accepted);
    EXPECT_EQ(labelCutFrame, c.accepted);
  }
}

}  // namespace
