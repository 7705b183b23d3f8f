// The wire-marking cut line: its record against fixtures written by an independent script, the
// length rules with values worked out by hand, each kind's outline as tables of points, drawing
// for the cutter and the rubber band that follows its owner.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/cut/draw_cut_wire_marking.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/draw_record.h"
#include "design/document/tests/object_record_io.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;
constexpr double pi = std::numbers::pi;

class WireMarking : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("wire_marking_");
    g_nPrintKind = 0;
    g_nCutPenWidth = 0;
  }
  struct Outline {
    std::vector<Point> points;
    std::vector<std::uint8_t> types;
  };
  static Outline Generate(const CDrawCutWireMarking& w, const Rect& r) {
    Outline o;
    const int count = w.GetPointCount();
    o.points.assign(std::size_t(count), Point{});
    o.types.assign(std::size_t(count), 0);
    w.GenerateOutline(o.points.data(), o.types.data(), r.left, r.top, r.right, r.bottom);
    return o;
  }
  static std::vector<plat::DisplayItem> Drawn(CFrame& obj, bool printing) {
    return draw_record::Drawn(obj, printing);
  }
};

TEST_F(WireMarking, RecordReadsWholeAndStoresByteForByte) {
  const auto newest = ReadData("wire_marking_2300.bin");
  ASSERT_FALSE(newest.empty());
  CDrawCutWireMarking w;
  EXPECT_EQ(Read(w, newest, 2300), newest.size());
  EXPECT_EQ(w.m_nKind, 10);
  EXPECT_EQ(w.m_nProfile, 2);
  EXPECT_EQ(w.m_dDiameter, 72.5);
  EXPECT_EQ(w.m_dSectionVertical, 41.25);
  EXPECT_EQ(w.m_dSectionHorizontal, 66.0);
  EXPECT_EQ(w.m_nSectionCornerRadius, 7);
  EXPECT_EQ(w.m_nSectionCornerRadius2, 7);
  EXPECT_EQ(w.m_dCircumference, 230.0);
  EXPECT_EQ(w.m_nLabelWidth, 180);
  EXPECT_EQ(w.m_nCornerRadius2, 12);
  EXPECT_EQ(w.m_bAutoCornerRadius, 1);
  EXPECT_EQ(w.m_nOverlapLength, 45);
  EXPECT_EQ(w.m_nOverlapShare, 30);
  EXPECT_EQ(w.m_nLaminateLength, 55);
  EXPECT_EQ(w.m_nLaminateTurns, 125);
  EXPECT_EQ(w.m_nTackLength, 35);
  EXPECT_EQ(w.m_nTackShare, 10);
  EXPECT_EQ(w.m_nFlagBandWidth, 60);
  EXPECT_EQ(w.m_nFlagDistance, 70);
  EXPECT_EQ(w.m_nFlagLength, 420);
  EXPECT_EQ(w.m_nSecondRadius2, 9);
  EXPECT_EQ(w.m_bAutoSecondRadius, 1);
  EXPECT_EQ(Write(w), newest);
  EXPECT_EQ(Write(w).size() - kFrameRecordSize, 104u);

  const auto old = ReadData("wire_marking_6.bin");
  CDrawCutWireMarking before;
  EXPECT_EQ(Read(before, old, 6), old.size());
  EXPECT_EQ(before.m_nKind, 13);
  EXPECT_EQ(before.m_nProfile, 3);
  EXPECT_EQ(before.m_bAutoCornerRadius, 0);
  // A drawn outline is never stored: the record stays 104 bytes.
  before.m_nOutputMode = 2;
  Drawn(before, true);
  EXPECT_EQ(before.m_nPointCount, 25u);
  EXPECT_EQ(Write(before).size() - kFrameRecordSize, 104u);

  const auto shortRecord = ReadData("damaged_wire_marking_short.bin");
  CDrawCutWireMarking hostile;
  try {
    Read(hostile, shortRecord, 2300);
    ADD_FAILURE() << "a record cut short was read";
  } catch (const plat::ArchiveException& e) {
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
}

TEST_F(WireMarking, NewLineHasTheDefaults) {
  CDrawCutWireMarking w({0, 0, 300, 200});
  EXPECT_EQ(w.m_nLineWidth, 20);
  EXPECT_EQ(w.m_nKind, 0);
  EXPECT_EQ(w.m_dDiameter, 60.0);
  EXPECT_EQ(w.m_nLabelWidth, 120);
  EXPECT_EQ(w.m_nOverlapShare, 25);
  EXPECT_EQ(w.m_nLaminateTurns, 100);
  EXPECT_EQ(w.m_nFlagLength, 400);
  EXPECT_FALSE(w.SetColorIndex(5)) << "a cut line reports no change of ink";
  EXPECT_EQ(w.m_nColorIndex, 5);
}

TEST_F(WireMarking, AutomaticCornerRadiusSteps) {
  const std::pair<int, int> cases[] = {{49, 0}, {50, 10}, {99, 10}, {100, 15}, {200, 20}, {399, 20}, {400, 30}};
  for (auto [length, radius] : cases) {
    EXPECT_EQ(AutoCornerRadius(length, 1000), radius) << length;
    EXPECT_EQ(AutoCornerRadius(1000, length), radius) << length;
  }
}

// Values worked out from the turn lengths by hand; every length rounds up.
TEST_F(WireMarking, WrapLengthsOfEachKindAndProfile) {
  struct Case {
    const char* name;
    int kind, profile;
    int overlapShare, laminateTurns, tackShare;
    int a, b, c, d;  // -1: not written
  };
  const double w1 = 62 * pi, w2 = 64 * pi, w3 = 66 * pi, w4 = 68 * pi;
  // Rotatable with 25 % overlap and a 40-unit tack: o = 48.69, t = 40 (u = o, v = t).
  const double o = 0.25 * w1, t = 40;
  const int turnA = int(std::ceil((w1 - o) + (o - t) * w2 / w1 + t * w3 / w1));
  const int turnB = int(std::ceil(t * w2 / w1 + (o - t)));
  const double outer = (w1 - o) * w2 / w1 + (o - t) * w3 / w1 + t * w4 / w1;
  const Case cases[] = {
      {"non-laminated, 25 %", 0, 0, 25, 100, 0, 197, 49, -1, -1},
      {"non-laminated, overlap length", 7, 0, 0, 100, 0, int(std::ceil(w1 - 40 + 40 * w2 / w1)), 40, -1, -1},
      {"self-laminated, 1 1/4 turns", 1, 0, 25, 125, 0, int(std::ceil(w1)), -1, int(std::ceil(w2 + 0.25 * w3)), -1},
      {"self-laminated, 3 turns", 8, 0, 25, 300, 0, int(std::ceil(w1)), -1, int(std::ceil(w2 + w3 + w4)), -1},
      {"self-laminated, laminate length", 1, 0, 25, 0, 0, int(std::ceil(w1)), -1, 40, -1},
      {"rotatable", 5, 0, 25, 100, 0, turnA, turnB, -1, 40},
      {"rotatable, laminated 2 1/2 turns", 6, 0, 25, 250, 0, turnA, turnB,
       int(std::ceil(2.5 * outer + 2 * pi * 1 + 2 * pi * 2 * 0.5)), 40},
      {"rotatable, laminate length", 13, 0, 25, 0, 0, turnA, turnB, 40, 40},
      {"flag: nothing", 3, 0, 25, 100, 0, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDrawCutWireMarking w;
    w.m_nKind = c.kind;
    w.m_nProfile = c.profile;
    w.m_nOverlapShare = c.overlapShare;
    w.m_nLaminateTurns = c.laminateTurns;
    w.m_nTackShare = c.tackShare;
    int a = -1, b = -1, cc = -1, d = -1;
    w.CalcWrapLengths(&a, &b, &cc, &d);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(cc, c.c);
    EXPECT_EQ(d, c.d);
  }
}

TEST_F(WireMarking, TurnLengthsByProfileAndFlagMeasures) {
  CDrawCutWireMarking w;
  w.m_dSectionVertical = 40;
  w.m_dSectionHorizontal = 60;
  w.m_nSectionCornerRadius = 8;
  w.m_dCircumference = 200;
  const std::pair<int, double> turns[] = {{0, 62 * pi},
                                          {1, 42 * pi + 120 - 80},
                                          {2, 9 * 2 * pi + 2 * (60 - 16) + 2 * (40 - 16)},
                                          {3, 200 + 2 * pi}};
  for (auto [profile, length] : turns) {
    w.m_nProfile = profile;
    EXPECT_NEAR(w.TurnLength(1), length, 1e-9) << profile;
  }
  // A rectangle's corner radius is at most half its smaller side.
  w.m_nProfile = 2;
  w.m_nSectionCornerRadius = 500;
  EXPECT_NEAR(w.TurnLength(1), 21 * 2 * pi + 2 * (60 - 40) + 0, 1e-9);

  struct Case {
    int kind, profile, a, b, c;
  } cases[] = {{2, 0, 195, 0, 0},  {9, 0, 0, 60, 60},  {10, 3, 0, 60, 60},
               {11, 1, 0, 60, 40}, {9, 2, 0, 73, 34}};  // sqrt(60^2 + 40^2) = 72.1; 2400 / 72.1 = 33.3
  for (const Case& c : cases) {
    w.m_nKind = c.kind;
    w.m_nProfile = c.profile;
    int a = -1, b = -1, cc = -1;
    w.CalcFlagMeasures(&a, &b, &cc);
    EXPECT_EQ(a, c.a) << c.kind << "/" << c.profile;
    EXPECT_EQ(b, c.b) << c.kind << "/" << c.profile;
    EXPECT_EQ(cc, c.c) << c.kind << "/" << c.profile;
  }
  w.m_nKind = 14;
  int a = -1, b = -1, c = -1;
  w.CalcFlagMeasures(&a, &b, &c);
  EXPECT_EQ(a + b + c, -3) << "other kinds write nothing";
}

// Every kind and profile writes exactly its count, starts with a move-to and leaves no point
// unwritten; the label outlines are closed, the wizard's bands and I-type flags are open.
TEST_F(WireMarking, EachGeneratorFillsItsCount) {
  struct Case {
    int kind, profile, count;
    bool closed;
  } cases[] = {{0, 0, 17, true},   {1, 0, 17, true},   {2, 0, 17, true},   {3, 0, 51 + 33, true},
               {4, 0, 57 + 12, true}, {5, 0, 49 + 18, true}, {6, 0, 49 + 18, true},
               {7, 0, 25, false},  {8, 1, 25, false},  {12, 2, 25, false}, {13, 3, 25, false},
               {9, 0, 33, false},  {9, 1, 37, false},  {9, 2, 37, false},  {9, 3, 33, false},
               {10, 0, 52, true},  {10, 1, 55, true},  {10, 2, 56, true},  {10, 3, 52, true},
               {11, 0, 52, true},  {11, 1, 55, true},  {11, 2, 56, true},  {11, 3, 52, true},
               {14, 0, 0, false},  {-1, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " profile " << c.profile);
    CDrawCutWireMarking w;
    w.m_nKind = c.kind;
    w.m_nProfile = c.profile;
    w.m_nSectionCornerRadius = 6;
    ASSERT_EQ(w.GetPointCount(), c.count);
    if (c.count == 0) continue;
    const Outline o = Generate(w, {1000, 1000, 1600, 2000});
    EXPECT_EQ(o.types[0], 6);
    int closes = 0;
    for (std::size_t i = 0; i < o.types.size(); ++i) {
      EXPECT_NE(o.types[i], 0) << "point " << i << " left unwritten";
      closes += o.types[i] & 1;
    }
    EXPECT_EQ(closes, c.closed ? 1 : 0);
  }
}

// Kind 0 with a 200-unit label width and an automatic radius over a label longer than 200: r =
// 20, k = 11, j = 8, the outline filling the rectangle.
TEST_F(WireMarking, RoundedRectangleOfAWrap) {
  CDrawCutWireMarking w;
  w.m_nLabelWidth = 200;
  w.m_bAutoCornerRadius = 1;
  w.m_dDiameter = 100;  // a = 327, b = 81
  const Outline o = Generate(w, {0, 0, 300, 200});
  const std::vector<Point> expected = {{0, 20},    {0, 12},    {9, 0},     {20, 0},    {280, 0},   {291, 0},
                                       {300, 12},  {300, 20},  {300, 180}, {300, 188}, {291, 200}, {280, 200},
                                       {20, 200},  {9, 200},   {0, 188},   {0, 180},   {0, 20}};
  EXPECT_EQ(o.points, expected);
  const std::vector<std::uint8_t> types = {6, 4, 4, 4, 2, 4, 4, 4, 2, 4, 4, 4, 2, 4, 4, 4, 3};
  EXPECT_EQ(o.types, types);
  // A radius of 0 collapses each corner onto its corner point.
  w.m_bAutoCornerRadius = 0;
  const Outline sharp = Generate(w, {0, 0, 300, 200});
  for (int i : {1, 2, 3}) EXPECT_EQ(sharp.points[std::size_t(i)], (Point{0, 0}));
  for (int i : {9, 10, 11}) EXPECT_EQ(sharp.points[std::size_t(i)], (Point{300, 200}));
}

// A 60-unit cable with a 200-unit label: the end figure 45 wide, the band 245 across and 60 down.
TEST_F(WireMarking, WizardBandSpansEndFigureAndLabel) {
  CDrawCutWireMarking w;
  w.m_nKind = 7;
  w.m_nLabelWidth = 200;
  const Outline o = Generate(w, {100, 50, 900, 900});
  int minX = 1 << 30, maxX = -minX, minY = minX, maxY = maxX;
  for (const Point& p : o.points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  EXPECT_EQ(minX, 100);
  EXPECT_EQ(maxX, 345);
  EXPECT_EQ(minY, 50);
  EXPECT_EQ(maxY, 110);
  // h = 22, v = 30, k = 12, j = 13.
  EXPECT_EQ(o.points[0], (Point{123, 50}));
  EXPECT_EQ(o.points[1], (Point{135, 50}));
  EXPECT_EQ(o.points[2], (Point{145, 67}));
  EXPECT_EQ(o.points[16], (Point{323, 50}));
  EXPECT_EQ(o.points[24], (Point{122, 110}));
  // The rectangle's radius is the cross-section corner radius; its band ends at L + E.
  w.m_nProfile = 2;
  w.m_nSectionCornerRadius = 10;  // E = ceil(30) = 30, H = 60
  const Outline rect = Generate(w, {100, 50, 900, 900});
  EXPECT_EQ(rect.points[0], (Point{120, 50}));
  EXPECT_EQ(rect.points[24], (Point{130, 110}));
}

// The fold line: 20 units or less is one move-to; over that, 24-unit cuts fitted between the
// ends (a usable length of 100 has two).
TEST_F(WireMarking, FoldLineDashes) {
  CDrawCutWireMarking w;
  w.m_nKind = 4;
  w.m_nFlagBandWidth = 100;  // g = 0: no corner radii
  struct Case {
    int width;
    std::vector<int> xs;
    std::vector<std::uint8_t> types;
  } cases[] = {
      {100, {0, 10, 18, 42, 50, 58, 82, 90, 100}, {6, 6, 6, 2, 6, 6, 2, 6, 6}},
      {20, {0}, {6}},
      {70, {0, 10, 18, 42, 50, 55, 60, 60, 70}, {6, 6, 6, 2, 6, 6, 2, 6, 6}},
      {45, {0, 10, 18, 35, 35, 45}, {6, 6, 6, 2, 6, 6}},
      {35, {0, 10, 17, 24, 24, 35}, {6, 6, 6, 2, 6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    w.m_nLabelWidth = c.width;
    w.m_nFlagLength = 100;
    const Outline o = Generate(w, {1000, 500, 1000 + c.width, 800});
    ASSERT_EQ(o.points.size(), 57 + c.xs.size());
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_EQ(o.points[57 + i], (Point{1000 + c.xs[i], 600})) << i;
      EXPECT_EQ(o.types[57 + i], c.types[i]) << i;
    }
  }
}

// The P-type flag: band, body notched at the fold, the second band's inner corners; a flag only
// 2 r2 + 20 long has no dashes (52 points).
TEST_F(WireMarking, FlagPOutline) {
  CDrawCutWireMarking w;
  w.m_nKind = 3;
  w.m_nLabelWidth = 200;
  w.m_nFlagBandWidth = 80;   // m = 80, g = 120
  w.m_nCornerRadius = 20;    // r2 = min(20, 30, 30) = 20
  w.m_nSecondRadius = 10;    // r1 = min(10, 50, 30) = 10
  w.m_nFlagLength = 60;
  w.m_nFlagDistance = 50;
  w.m_nOverlapLength = 40;
  ASSERT_EQ(w.GetPointCount(), 52);
  const Outline o = Generate(w, {0, 0, 0, 0});
  const int X = 40 + 195 + 100;  // overlap + one turn of the 60-unit cable + 2 distances
  EXPECT_EQ(o.points[0], (Point{0, 60}));
  EXPECT_EQ(o.points[1], (Point{X - 10, 60}));
  EXPECT_EQ(o.points[4], (Point{X, 50}));
  EXPECT_EQ(o.points[8], (Point{X + 20, 0}));
  EXPECT_EQ(o.points[12], (Point{X + 60, 20}));
  EXPECT_EQ(o.points[16], (Point{X + 40, 200}));
  EXPECT_EQ(o.points[24], (Point{X + 40, 400}));
  EXPECT_EQ(o.points[32], (Point{X - 10, 340}));
  EXPECT_EQ(o.points[33], (Point{X - 10, 260}));
  EXPECT_EQ(o.points[49], (Point{0, 140}));
  EXPECT_EQ(o.points[50], (Point{0, 60}));
  EXPECT_EQ(o.types[50], 3);
  EXPECT_EQ(o.points[51], (Point{X + 20, 200})) << "the fold line is one move-to";
  EXPECT_EQ(o.types[51], 6);
  for (int i = 1; i <= 49; ++i) EXPECT_EQ(o.types[std::size_t(i)], (i - 1) % 4 == 0 ? 2 : 4) << i;
}

// The rotatable label: two columns, the second from the tack line down past the first by the
// overlap; the fold runs down the middle over the label length.
TEST_F(WireMarking, RotatableColumns) {
  CDrawCutWireMarking w;
  w.m_nKind = 5;
  w.m_nLabelWidth = 100;
  w.m_nCornerRadius = 10;
  int a = 0, b = 0, c = 0, d = 0;
  w.CalcWrapLengths(&a, &b, &c, &d);
  const Outline o = Generate(w, {0, 0, 0, 0});
  ASSERT_EQ(o.points.size(), std::size_t(49 + 3 * ((a - 20 + 39) / 40) + 3));
  EXPECT_EQ(o.points[4], (Point{90, 0}));
  EXPECT_EQ(o.points[8], (Point{100, d}));
  EXPECT_EQ(o.points[20], (Point{200, d}));
  EXPECT_EQ(o.points[27], (Point{190, d + a + std::min(a, b)}));
  EXPECT_EQ(o.points[32], (Point{100, d + a}));
  EXPECT_EQ(o.points[36], (Point{0, d + a}));
  EXPECT_EQ(o.points[40], (Point{0, d}));
  EXPECT_EQ(o.points[48], (Point{0, 10}));
  EXPECT_EQ(o.points[49], (Point{100, d}));
  EXPECT_EQ(o.points.back(), (Point{100, d + a}));
  // Laminated, the second column grows by the laminate.
  w.m_nKind = 6;
  w.CalcWrapLengths(&a, &b, &c, &d);
  const Outline lami = Generate(w, {0, 0, 0, 0});
  EXPECT_EQ(lami.points[27], (Point{190, d + a + c + std::min(a, b)}));
}

// The I-type wizard flag of a 60-unit cable: the end figure at the left, the body to R.
TEST_F(WireMarking, WizardFlagIOfACircle) {
  CDrawCutWireMarking w;
  w.m_nKind = 9;
  w.m_nLabelWidth = 200;
  w.m_nCornerRadius = 20;  // r = min(200, 100, 20)
  const Outline o = Generate(w, {0, 0, 500, 400});
  // D = 60, E = 45, a = 30, b = 22, ka = 16, jb = 9, k = 11, j = 8.
  const std::vector<std::pair<int, Point>> expected = {
      {0, {0, 22}},   {1, {0, 13}},    {2, {14, 0}},    {4, {30, 0}},    {7, {60, 22}},   {8, {480, 22}},
      {11, {500, 42}}, {12, {500, 358}}, {15, {480, 378}}, {16, {60, 378}}, {19, {30, 400}}, {23, {0, 378}},
      {26, {14, 44}}, {28, {30, 45}},  {31, {60, 23}},  {32, {60, 222}}};
  for (auto [i, p] : expected) EXPECT_EQ(o.points[std::size_t(i)], p) << i;
  EXPECT_EQ(o.types[32], 2);
}

TEST_F(WireMarking, DrawsForTheCutterOnlyInCutModes) {
  CDrawCutWireMarking w({1000, 1000, 1400, 1300});
  for (int mode : {1, 3}) {
    w.m_nOutputMode = mode;
    EXPECT_TRUE(Drawn(w, true).empty()) << mode;
    EXPECT_EQ(w.m_nPointCount, 17u) << "the outline is rebuilt even when not drawn";
  }
  g_nCutPenWidth = 5;
  for (int mode : {2, 4}) {
    w.m_nOutputMode = mode;
    const auto items = Drawn(w, true);
    ASSERT_EQ(items.size(), 1u) << mode;
    EXPECT_EQ(items[0].kind, plat::DisplayItem::Kind::StrokePath);
    EXPECT_EQ(items[0].attrs.pen.width, 5);
  }
  // Two sizes of the same label give two outlines; the record does not change.
  const auto before = Write(w);
  const std::vector<Point> first = w.m_pPoints;
  w.m_rcBase = w.m_rcPosition = {1000, 1000, 1600, 1300};
  Drawn(w, true);
  EXPECT_NE(w.m_pPoints, first);
  EXPECT_EQ(w.m_pPoints[4], (Point{1600, 1000}));
  w.m_rcBase = w.m_rcPosition = {1000, 1000, 1400, 1300};
  EXPECT_EQ(Write(w), before);
  // Turned, the outline turns about the centre.
  Point corner = first[4];
  w.RotatePoints(&corner, 1, 1200, 1150, 90);
  w.m_nAngle = 90;
  w.m_ptCenter = {1200, 1150};
  Drawn(w, true);
  EXPECT_EQ(w.m_pPoints[4], corner);
  EXPECT_NE(corner, first[4]);
}

TEST_F(WireMarking, RubberBandFollowsTheMoveAndCopiesRebuild) {
  CDrawCutWireMarking w({1000, 1000, 1400, 1300});
  w.m_nKind = 2;
  w.TrackRect({1100, 1050, 1500, 1350}, nullptr);
  EXPECT_EQ(w.m_rcTrackBase, (Rect{1100, 1050, 1500, 1350}));
  EXPECT_EQ(w.m_rcTrackPosition, (Rect{1100, 1050, 1500, 1350}));
  ASSERT_EQ(w.m_nPointCount, 17u);
  EXPECT_EQ(w.m_pPoints[0].x, 1100) << "the outline follows the new rectangle";
  w.EndTrack(nullptr, 2);
  EXPECT_EQ(w.m_rcBase, (Rect{1100, 1050, 1500, 1350}));

  w.m_nProfile = 1;
  w.m_nFlagLength = 333;
  w.m_bAutoSecondRadius = 1;
  std::unique_ptr<CFrame> copy = w.CloneForUndo();
  auto* c = dynamic_cast<CDrawCutWireMarking*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_nKind, 2);
  EXPECT_EQ(c->m_nProfile, 1);
  EXPECT_EQ(c->m_nFlagLength, 333);
  EXPECT_EQ(c->m_bAutoSecondRadius, 1);
  EXPECT_EQ(c->m_nPointCount, 0u) << "a copy rebuilds its outline when drawn";
  EXPECT_EQ(Write(*c), Write(w));
}

}  // namespace
