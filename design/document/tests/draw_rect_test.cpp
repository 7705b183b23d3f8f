// The rectangle object: its record in every form, its outline, drawing and derived shapes, and
// its handles, drags and properties.

#include <cmath>

#include "design/document/geometry_helpers.h"
#include "design/document/tests/objects_fixture.h"
#include "platform/archive/archive_exception.h"
#include "platform/ui/dialog.h"

namespace obj_test {
namespace {

using plat::Archive;
using plat::Point;
using plat::Rect;

// Checks the rectangle object along four paths: records written and read back, outlines computed
// as points, shapes painted to pixels, and edits made through handles or the properties dialog.
// Record tests pair Write, which stores without a document, with Read, which supplies one because
// version and form decide which fields are expected. Drag tests call MoveHandleTo, which changes
// tracking fields, and then EndTrack where the result has to reach the base rectangle or angle.
// Tests that replace the program-wide resources or model flags save them first and put them back
// at the end, since later tests use the same program state.
class RectObject : public ObjectsTest {};

// Appends the low byte first, so 0x0102 becomes 02 01. Bits above the sixteenth are dropped.
void PutU16(std::vector<std::uint8_t>& v, unsigned x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
// Lowest byte first. The value is made unsigned before the shift so that a negative number gives
// its two's complement bytes: -2 becomes FE FF FF FF.
void PutI32(std::vector<std::uint8_t>& v, std::int32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(std::uint32_t(x) >> (8 * i)));
}

// Stores the object through an archive that has no document set, so the record comes out in the
// full form that the read tests then cut down to the older ones.
std::vector<std::uint8_t> Write(CFrame& f) {
  plat::MemoryFile file;
  Archive ar(file, Archive::Mode::store);
  f.Serialize(ar);
  return file.Detach();
}

// Reads one record as a document of the given version and form; returns the bytes used.
std::size_t Read(CFrame& f, const std::vector<std::uint8_t>& bytes, int versionCode, bool extended) {
  // The document lives only for this call and exists to carry the version and the form. Both must
  // be set before Serialize runs, which reaches them through the archive.
  CTavikDoc doc;
  doc.m_versionCode = versionCode;
  doc.m_extendedRecords = extended;
  plat::MemoryFile file(bytes);
  Archive ar(file, Archive::Mode::load);
  ar.SetDocument(&doc);
  f.Serialize(ar);
  // The document is a local and dies on return, so the object must not keep a pointer to it.
  f.m_pDocument = nullptr;
  // The position after loading is the number of bytes consumed. Callers compare it with the record
  // size to catch a field skipped or read twice.
  return std::size_t(file.Position());
}

// A line with a different value in nearly every field, so that fields read or written in the wrong
// order show up. The start (110, 20) is the top right corner of the box, which is what direction 3
// stands for; -2 checks that the sign survives.
CDrawRect SampleLine() {
  CDrawRect r(Rect{10, 20, 110, 80});
  r.m_nShapeKind = 3;
  r.m_strName = u"Any";
  r.m_nCornerWidth = 0x01020304;
  r.m_nCornerHeight = -2;
  r.m_bCircle = 1;
  r.m_ptLineStart = {110, 20};
  r.m_nLineDirection = 3;
  r.m_bCmykPrint = 1;
  return r;
}

TEST_F(RectObject, RecordIsTheObjectRecordFollowedByTheShapeFields) {
  CDrawRect r = SampleLine();
  const std::vector<std::uint8_t> bytes = Write(r);
  CFrame base;
  // Copies the shared frame attributes from the rectangle into a plain frame, whose own record
  // then serves as the expected first part.
  base.CopyAttributes(&base, &r);
  std::vector<std::uint8_t> expected = Write(base);
  ASSERT_EQ(expected.size(), kFrameRecordSize);
  // The name is stored as a three-byte mark, the length in characters, then UTF-16 units with the
  // low byte first: 4 + 3 * 2 = 10 bytes.
  expected.insert(expected.end(), {0xFF, 0xFE, 0xFF, 3, 'A', 0, 'n', 0, 'y', 0});
  PutU16(expected, 3);
  PutI32(expected, 0x01020304);
  PutI32(expected, -2);
  PutU16(expected, 1);
  PutI32(expected, 110);
  PutI32(expected, 20);
  PutU16(expected, 3);
  // The CMYK flag takes one byte, while the circle flag above takes two. It comes last, so a
  // record form without it is simply shorter by one byte.
  expected.push_back(1);
  EXPECT_EQ(bytes, expected);
}

// Each file version reads the fields it has: old files neither line start nor CMYK flag,
// version 100 the line start, 1000 and later everything.
TEST_F(RectObject, EveryRecordFormReadsBack) {
  CDrawRect r = SampleLine();
  const std::vector<std::uint8_t> full = Write(r);
  const std::size_t shapeStart = kFrameRecordSize;
  const std::size_t shapeFields = full.size() - shapeStart;  // name 10 + 2 + 8 + 2 + 8 + 2 + 1
  ASSERT_EQ(shapeFields, 33u);
  // Builds an older record from the full one: the first frameSize bytes of the frame part, then
  // the first shapeSize bytes of the shape part. This works because the older forms are prefixes
  // of both parts, with later fields added at the end.
  auto form = [&](std::size_t frameSize, std::size_t shapeSize) {
    std::vector<std::uint8_t> v(full.begin(), full.begin() + std::ptrdiff_t(frameSize));
    v.insert(v.end(), full.begin() + std::ptrdiff_t(shapeStart),
             full.begin() + std::ptrdiff_t(shapeStart + shapeSize));
    return v;
  };
  // The shape sizes add up from the fields: name 10, kind 2, corners 8 and circle 2 make 22; line
  // start 8 and direction 2 make 32; the CMYK byte makes 33.
  struct Case {
    int version;
    bool extended;
    std::size_t frameSize, shapeSize;
    bool lineStart, cmyk;
  } cases[] = {
      {6, false, kFrameRecordSizeOld, 22, false, false},
      {100, true, kFrameRecordSizeExtended, 32, true, false},
      {1000, true, kFrameRecordSizeExtended, 33, true, true},
      {2300, true, kFrameRecordSize, 33, true, true},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = form(c.frameSize, c.shapeSize);
    // A new object for each form, so a field missing from the record shows its default and not a
    // value left by the previous round.
    CDrawRect back;
    EXPECT_EQ(Read(back, bytes, c.version, c.extended), bytes.size()) << c.version;
    EXPECT_EQ(back.m_nShapeKind, 3);
    EXPECT_EQ(back.m_nCornerWidth, 0x01020304);
    EXPECT_EQ(back.m_nCornerHeight, -2);
    EXPECT_EQ(back.m_bCircle, 1);
    EXPECT_EQ(back.m_strName, u"Straight Line ") << "a stored name never survives";
    EXPECT_EQ(back.m_ptLineStart, (c.lineStart ? Point{110, 20} : Point{})) << c.version;
    // Direction 4 is the default and matches none of the four corners. It stays when the record
    // has no line start to read.
    EXPECT_EQ(back.m_nLineDirection, c.lineStart ? 3 : 4) << c.version;
    EXPECT_EQ(back.m_bCmykPrint, c.cmyk ? 1 : 0) << c.version;
    EXPECT_EQ(back.m_rcBase, r.m_rcBase);
  }
  // A record cut inside the corner sizes is refused.
  const std::vector<std::uint8_t> cut = form(kFrameRecordSize, 14);
  // Fourteen bytes hold the name (10), the kind (2) and two of the four bytes of the corner width,
  // so the archive runs out in the middle of a number.
  CDrawRect back;
  try {
    Read(back, cut, 2300, true);
    // Reached only if Read returns without throwing, which would mean that the truncated record
    // was accepted.
    ADD_FAILURE() << "a short record was read";
  } catch (const plat::ArchiveException& e) {
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
}

TEST_F(RectObject, ARectangleMadeToBeReadStartsWithTheRectangleDefaults) {
  CDrawRect fresh;
  CDrawRect reset;
  // The fields are moved off their defaults first, so that ResetAttributes has something to undo.
  reset.m_nLineWidth = 7;
  reset.m_nLineStyle = 3;
  reset.m_bCmykPrint = 1;
  reset.m_nDragFlags = reset.m_nDragHandle = 2;
  reset.m_pPoints.resize(4);
  reset.m_pTypes.resize(4);
  reset.m_nPoints = 4;
  reset.ResetAttributes();
  // Equal bytes cover the stored fields. The drag state and the cached points are not among the
  // shape fields of the record, so they are compared one by one below.
  EXPECT_EQ(Write(fresh), Write(reset));
  EXPECT_EQ(fresh.m_nLineWidth, 20);
  EXPECT_EQ(fresh.m_nShapeKind, CDrawRect::kRectangle);
  EXPECT_EQ(fresh.m_nLineDirection, 4);
  EXPECT_EQ(fresh.m_nDragFlags, reset.m_nDragFlags);
  EXPECT_EQ(fresh.m_nDragHandle, reset.m_nDragHandle);
  EXPECT_EQ(fresh.m_nPoints, reset.m_nPoints);
  EXPECT_TRUE(fresh.m_pPoints.empty());
  EXPECT_TRUE(reset.m_pPoints.empty());
}

TEST_F(RectObject, LoadedShapesAreNamedInThisProgramsLanguage) {
  const char16_t* names[] = {u"Rectangle ", u"Rounded Rectangle, Oval ", u"Circle, Elipse ", u"Straight Line "};
  // Kind 4 lies just past the four known shapes. It has no name of its own, so the loaded name
  // stays "stored", while kinds 0 to 3 have theirs replaced.
  for (int kind = 0; kind < 5; ++kind) {
    CDrawRect r(Rect{0, 0, 10, 10});
    r.m_nShapeKind = kind;
    r.m_strName = u"stored";
    CDrawRect back;
    Read(back, Write(r), 2300, true);
    EXPECT_EQ(back.m_strName, kind < 4 ? names[kind] : u"stored") << kind;
  }

  // Another language set later names the shapes read after it in its own words.
  const plat::Resources english = plat::ProgramResources();
  // Only the strings for the rectangle and the line are defined. The two shapes without a string
  // come back with an empty name, not with the English one.
  auto other = std::make_shared<plat::ResourceSet>();
  ASSERT_TRUE(other->Parse("STRING 34002 \"Rechteck\"\nSTRING 43018 \"Linie\"\n", {}));
  plat::SetProgramResources(plat::Resources(other, nullptr));
  const char16_t* otherNames[] = {u"Rechteck", u"", u"", u"Linie"};
  for (int kind = 0; kind < 4; ++kind) {
    CDrawRect r(Rect{0, 0, 10, 10});
    r.m_nShapeKind = kind;
    CDrawRect back;
    Read(back, Write(r), 2300, true);
    EXPECT_EQ(back.m_strName, otherNames[kind]) << kind;
  }
  // The resources are program-wide, so the English ones must return before the test ends. The read
  // that follows also shows that the names are looked up again on each load and not kept from the
  // first language.
  plat::SetProgramResources(english);
  CDrawRect line = SampleLine();
  CDrawRect back;
  Read(back, Write(line), 2300, true);
  EXPECT_EQ(back.m_strName, u"Straight Line ");
}

TEST_F(RectObject, EveryShapeSurvivesALabelFile) {
  CTavikDoc doc;
  // The kind doubles as the object's index in the document, so the loops below can find each
  // object by its kind. The order must stay 0 to 3.
  const int kinds[] = {0, 1, 2, 3};
  for (int kind : kinds) {
    auto r = std::make_unique<CDrawRect>(Rect{10 * kind, 5, 10 * kind + 200, 105}, 30, 0, 0, 15, 12, 4, 0.5);
    r->m_nShapeKind = kind;
    r->m_nCornerWidth = 40 + kind;
    // Direction 1 belongs to a start at the top left corner, so these two fields have to agree.
    r->m_ptLineStart = r->m_rcBase.TopLeft();
    r->m_nLineDirection = 1;
    // Loading replaces the name with the display name of the kind. Giving the original that name
    // from the start is what lets the byte comparison at the end succeed.
    r->m_strName = CDrawRect::DisplayName(kind);
    doc.AddObject(std::move(r));
  }
  const std::vector<std::uint8_t> bytes = Save(doc);
  CTavikDoc back;
  LoadBytes(back, bytes);
  ASSERT_EQ(back.GetObjects().size(), 4u);
  for (int kind : kinds) {
    auto* r = dynamic_cast<CDrawRect*>(back.GetObjects()[std::size_t(kind)].get());
    ASSERT_NE(r, nullptr);
    const auto* o = static_cast<CDrawRect*>(doc.GetObjects()[std::size_t(kind)].get());
    EXPECT_EQ(r->m_nShapeKind, kind);
    EXPECT_EQ(r->m_nCornerWidth, 40 + kind);
    EXPECT_EQ(r->m_rcBase, o->m_rcBase);
    EXPECT_EQ(r->m_nAngle, 30);
    EXPECT_EQ(r->m_bCmykPrint, 1) << "colour 12 prints in CMYK";
    EXPECT_EQ(r->m_nLineWidth, 20) << "the class default replaces the constructor's width";
    EXPECT_EQ(r->m_ptLineStart, o->m_ptLineStart);
  }
  // Each object writes back the record it was read from.
  for (std::size_t i = 0; i < 4; ++i) {
    // Comparing whole records also covers the fields not checked above.
    EXPECT_EQ(Write(*back.GetObjects()[i]), Write(*doc.GetObjects()[i])) << i;
  }
}

// One contour has 4 points for a rectangle, 17 for a rounded one, 13 for an ellipse and 17 for a
// line. The first three double when the line leaves a hole: in a box 50 high, width 20 leaves 10
// and gives 8 points, while width 25 uses up the height and gives 4. Style 1 fills the shape and
// width 0 has no frame, so both give a single contour.
TEST_F(RectObject, DrawnPointsFollowTheLineWidthAndStyle) {
  struct Case {
    int kind, lineWidth, style;
    Rect box;
    int drawn;
  } cases[] = {
      {0, 20, 0, {0, 0, 100, 50}, 8},   {0, 25, 0, {0, 0, 100, 50}, 4},  {0, 20, 1, {0, 0, 100, 50}, 4},
      {0, 0, 0, {0, 0, 100, 50}, 4},    {1, 20, 0, {0, 0, 100, 50}, 34}, {1, 20, 1, {0, 0, 100, 50}, 17},
      {2, 20, 0, {0, 0, 100, 50}, 26},  {2, 30, 0, {0, 0, 100, 50}, 13}, {3, 20, 0, {0, 0, 100, 50}, 17},
  };
  for (const Case& c : cases) {
    CDrawRect r(c.box);
    r.m_nShapeKind = c.kind;
    r.m_nLineWidth = std::uint16_t(c.lineWidth);
    r.m_nLineStyle = c.style;
    EXPECT_EQ(r.GetDrawnPointCount(c.box.left, c.box.top, c.box.right, c.box.bottom), c.drawn)
        << "kind " << c.kind << " width " << c.lineWidth << " style " << c.style;
  }
}

// Sizes both arrays from GetOutlinePointCount before BuildOutline fills them, and passes that size
// along. The corner sizes come from the object, while the box is the caller's and may differ from
// the object's own.
std::vector<Point> OutlineOn(CDrawRect& r, const Rect& b) {
  std::vector<Point> pts(std::size_t(r.GetOutlinePointCount()));
  std::vector<std::uint8_t> types(pts.size());
  r.BuildOutline(pts.data(), types.data(), int(pts.size()), b.left, b.top, b.right, b.bottom, r.m_nCornerWidth,
                 r.m_nCornerHeight);
  return pts;
}

TEST_F(RectObject, OutlinesMatchTheirPointLists) {
  CDrawRect ellipse(Rect{0, 0, 200, 100});
  ellipse.m_nShapeKind = 2;
  // Four Bezier curves need 13 points, and the last repeats the first. The control points lie
  // about 0.55 of the radius from the middle of each side: 100 + 55 = 155 across, and 50 - 28 = 22
  // down from the top.
  const std::vector<Point> e = OutlineOn(ellipse, {0, 0, 200, 100});
  const std::vector<Point> outer(e.begin(), e.begin() + 13);
  EXPECT_EQ(outer, (std::vector<Point>{{200, 50}, {200, 22}, {155, 0}, {100, 0}, {45, 0}, {0, 22}, {0, 50},
                                       {0, 78}, {45, 100}, {100, 100}, {155, 100}, {200, 78}, {200, 50}}));
  // The inner contour of the frame, 20 inside.
  EXPECT_EQ(e[13], (Point{180, 50}));

  CDrawRect rect(Rect{0, 0, 100, 50});
  // The four outer corners come first, then the four inner ones, moved in by the default line
  // width of 20.
  EXPECT_EQ(OutlineOn(rect, {0, 0, 100, 50}), (std::vector<Point>{{0, 0}, {100, 0}, {100, 50}, {0, 50},
                                                                 {20, 20}, {80, 20}, {80, 30}, {20, 30}}));

  // A rounded rectangle narrower than its corners takes the smaller side as the corner size.
  CDrawRect round(Rect{0, 0, 40, 200});
  round.m_nShapeKind = 1;
  // The corner size becomes 40, the smaller side, so the radius is 20. The outline starts on the
  // right edge at y = 20, reaches the top edge at x = 20 and leaves the left edge at y = 200 - 20
  // = 180.
  const std::vector<Point> rr = OutlineOn(round, {0, 0, 40, 200});
  EXPECT_EQ(rr[0], (Point{40, 20}));
  EXPECT_EQ(rr[3], (Point{20, 0}));
  EXPECT_EQ(rr[8], (Point{0, 180}));
  std::vector<std::uint8_t> types(34);
  std::vector<Point> pts(34);
  round.BuildOutline(pts.data(), types.data(), 34, 0, 0, 40, 200, 100, 100);
  // The types are the GDI path codes: 6 moves, 2 draws a line, 4 a Bezier curve, and 3 is a line
  // that also closes the figure. The first contour therefore ends at index 16 and the second
  // starts at 17.
  EXPECT_EQ(types[0], 6);
  EXPECT_EQ(types[4], 2);
  EXPECT_EQ(types[5], 4);
  EXPECT_EQ(types[16], 3);
  EXPECT_EQ(types[17], 6);

  // A level line from (0, 0) to (100, 0), width 20: a bar 100 long and 20 thick about (50, 0),
  // turned half a turn.
  CDrawRect line(Rect{0, 0, 100, 0});
  line.m_nShapeKind = 3;
  line.m_nLineDirection = 1;
  line.m_ptLineStart = {0, 0};
  const std::vector<Point> l = OutlineOn(line, {0, 0, 100, 0});
  // Takes the smallest box around the points. Control points count too, which is harmless here
  // because they do not reach beyond the bar.
  const Rect box = [&] {
    Rect b{l[0].x, l[0].y, l[0].x, l[0].y};
    for (const Point& p : l) b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
    return b;
  }();
  EXPECT_EQ(box, (Rect{0, -10, 100, 10}));
  EXPECT_EQ(l[0], (Point{0, 0})) << "the bar's first point (right end, middle) turned to the left end";
  // Before the turn this point is (90, -10), where the rounded right end meets the edge. Half a
  // turn about (50, 0) takes it to (10, 10).
  EXPECT_EQ(l[3], (Point{10, 10}));
}

TEST_F(RectObject, SlantedLinesTurnToTheirDiagonal) {
  CDrawRect line(Rect{0, 0, 100, 100});
  line.m_nShapeKind = 3;
  line.m_ptLineStart = {0, 100};  // bottom-left: direction 0
  line.m_nLineWidth = 10;
  const std::vector<Point> l = OutlineOn(line, {0, 0, 100, 100});
  // The direction was left at its default of 4. Building the outline works it out from the start
  // point, so BuildOutline changes the object as well as the arrays.
  EXPECT_EQ(line.m_nLineDirection, 0);
  // The bar's ends sit on the diagonal from (0, 100) to (100, 0).
  EXPECT_EQ(l[0], (Point{0, 100}));
  // The far end should fall on (100, 0); rounding the turned bar to whole units puts it one unit
  // short.
  EXPECT_EQ(l[8], (Point{99, 1}));
  Rect out;
  EXPECT_TRUE(line.GetLineOutline({0, 0, 100, 100}, &out));
  // Half the width, 5, turned by 45 degrees reaches 5 / 1.414, about 3.5, along each axis, which
  // becomes 4. The upright line below needs no turn and grows by the full 5, sideways only.
  EXPECT_EQ(out, (Rect{-4, -4, 104, 104}));
  EXPECT_TRUE(line.GetLineOutline({0, 0, 0, 100}, &out));
  EXPECT_EQ(out, (Rect{-5, 0, 5, 100}));
  CDrawRect rect(Rect{0, 0, 10, 10});
  // Shapes other than lines return false, so a caller has to test the result before using the
  // rectangle.
  EXPECT_FALSE(rect.GetLineOutline({0, 0, 10, 10}, &out));
}

TEST_F(RectObject, TheDocumentExtentTakesALinesStrokeAlsoInsideAGroup) {
  // A level line 20 wide on y = 50: its stroke reaches y = 60, its frame only y = 50.
  auto line = std::make_unique<CDrawRect>(Rect{0, 50, 100, 50});
  line->m_nShapeKind = CDrawRect::kLine;
  line->m_nLineWidth = 20;
  // The frame's own corner stops at y = 50. An extent taken from corners alone would lose the
  // lower half of the stroke.
  EXPECT_EQ(line->m_ptCorners[2].y, 50);
  CDrawRect box(Rect{0, 0, 80, 30});
  std::vector<CFrame*> alone{line.get(), &box};
  // Each axis takes its own maximum: 100 from the line's right end and 50 + 20 / 2 = 60 from its
  // stroke.
  EXPECT_EQ(CTavikDoc::GetObjectsExtent(alone), (Point{100, 60}));

  CGroupFrame group;
  // The group takes ownership here, so the line is reached only through the group from now on.
  group.AddMember(std::move(line));
  group.AddMember(std::make_unique<CDrawRect>(Rect{0, 0, 40, 20}));
  std::vector<CFrame*> grouped{&group};
  EXPECT_EQ(CTavikDoc::GetObjectsExtent(grouped), (Point{100, 60}));
  std::vector<CFrame*> plain{&box};
  EXPECT_EQ(CTavikDoc::GetObjectsExtent(plain), (Point{80, 30}));
}

TEST_F(RectObject, LinesTooShortOrTooThinAreNotKept) {
  struct Case {
    Rect box;
    int width;
    bool valid;
  } cases[] = {{{0, 0, 9, 0}, 20, false}, {{0, 0, 10, 0}, 20, true}, {{0, 0, 6, 8}, 20, true}, {{0, 0, 50, 0}, 9, false}};
  for (const Case& c : cases) {
    CDrawRect line(c.box);
    line.m_nShapeKind = 3;
    line.m_nLineWidth = std::uint16_t(c.width);
    EXPECT_EQ(line.IsLineValid(), c.valid) << c.box.right << " " << c.width;
  }
  CDrawRect rect(Rect{0, 0, 1, 1});
  // The limits apply to lines only; a rectangle of one unit passes.
  EXPECT_TRUE(rect.IsLineValid());
}

// Gives the drawing tests a known red at colour index 2 and a small white canvas, so one pixel
// tells ink from empty ground.
class RectDrawing : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    theApp().m_colorTable[2] = RGB(200, 0, 0);
  }
  plat::Dc Canvas() {
    plat::Dc dc = plat::Dc::CreateRaster(120, 120);
    dc.FillSolidRect({0, 0, 120, 120}, kWhite);
    return dc;
  }
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
};

TEST_F(RectDrawing, FramesFilledShapesAndCutOutlinesAtKnownPixels) {
  const COLORREF ink = theApp().GetColorRgb(2);
  // If the ink were white, the checks for painted and for empty pixels could not be told apart.
  ASSERT_NE(ink, kWhite);
  {
    plat::Dc dc = Canvas();
    CDrawRect frame(Rect{10, 10, 110, 60});
    frame.m_nOutputMode = 1;
    frame.m_nColorIndex = 2;
    frame.m_nLineWidth = 10;
    frame.Draw(dc);
    // The band runs from x = 10 to 20, so (15, 30) lies in it. The hole spans 20 to 100 across and
    // 20 to 50 down, which contains (60, 35).
    EXPECT_EQ(dc.GetPixel(15, 30), ink) << "in the frame";
    EXPECT_EQ(dc.GetPixel(60, 35), kWhite) << "the hole";
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite);
    // Drawing leaves the outline cached in the object: two contours of four points.
    EXPECT_EQ(frame.m_nPoints, 8);
  }
  {
    plat::Dc dc = Canvas();
    CDrawRect filled(Rect{10, 10, 110, 60});
    filled.m_nOutputMode = 4;
    filled.m_nColorIndex = 2;
    filled.m_nLineStyle = 1;
    filled.Draw(dc);
    EXPECT_EQ(dc.GetPixel(60, 35), ink);
  }
  {
    plat::Dc dc = Canvas();
    CDrawRect ellipse(Rect{10, 10, 110, 110});
    ellipse.m_nShapeKind = 2;
    ellipse.m_nOutputMode = 1;
    ellipse.m_nColorIndex = 2;
    ellipse.m_nLineStyle = 1;
    ellipse.Draw(dc);
    EXPECT_EQ(dc.GetPixel(60, 60), ink);
    // The pixel is about 65 from the centre (60, 60), more than the radius of 50, though still
    // inside the box.
    EXPECT_EQ(dc.GetPixel(14, 14), kWhite) << "outside the ellipse, inside its box";
  }
  {
    // A cut object is only its outline, in black.
    plat::Dc dc = Canvas();
    CDrawRect cut(Rect{10, 10, 110, 60});
    cut.m_nOutputMode = 2;
    cut.m_nColorIndex = 2;
    cut.m_nLineWidth = 10;
    cut.Draw(dc);
    // The top edge is black although colour index 2 is set, and the band where a printed frame
    // would have ink stays white.
    EXPECT_EQ(dc.GetPixel(60, 10), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(15, 30), kWhite);
  }
  {
    // Outside the clip nothing is drawn, not even the cache.
    plat::Dc dc = Canvas();
    CDrawRect far(Rect{500, 500, 600, 600});
    far.m_nOutputMode = 1;
    far.Draw(dc);
    // A point count of zero shows that the object returned before building its outline.
    EXPECT_EQ(far.m_nPoints, 0);
  }
}

TEST_F(RectDrawing, TurnedShapesDrawTurned) {
  plat::Dc dc = Canvas();
  CDrawRect bar(Rect{10, 50, 110, 70});
  bar.m_nOutputMode = 1;
  bar.m_nColorIndex = 2;
  bar.m_nLineStyle = 1;
  bar.m_nAngle = 90;
  // SetPosition derives the base rectangle from the position and the angle, so the angle has to be
  // set first. A box of 100 by 20 about (60, 60) gives an upright base of 20 by 100.
  bar.SetPosition(10, 50, 110, 70);
  bar.Draw(dc);
  // The base stands upright; turned a quarter it fills the position again.
  EXPECT_EQ(bar.m_rcBase, (Rect{50, 10, 70, 110}));
  EXPECT_EQ(dc.GetPixel(20, 60), theApp().GetColorRgb(2));
  // This pixel lies in the base but outside the position, so a base painted without its turn would
  // fail here.
  EXPECT_EQ(dc.GetPixel(60, 20), kWhite);
}

TEST_F(RectDrawing, SilhouetteFillsTheOutlineMovedToTheMask) {
  plat::Dc dc = Canvas();
  CDrawRect r(Rect{110, 110, 160, 160});
  r.m_nOutputMode = 1;
  // The mask's origin (100, 100) is subtracted, which moves the box to 10..60. With the default
  // width of 20 the hole's corner lands on (30, 30), the first pixel checked.
  r.DrawSilhouette(dc, 100, 100, 0, 0, 0);
  EXPECT_EQ(dc.GetPixel(30, 30), RGB(0, 0, 0)) << "a frame's silhouette is its frame";
  EXPECT_EQ(dc.GetPixel(12, 30), RGB(0, 0, 0));
  plat::Dc white = Canvas();
  // A white mark can be seen only on a dark ground, so this canvas is painted black before colour
  // 0 is drawn.
  white.FillSolidRect({0, 0, 120, 120}, RGB(0, 0, 0));
  r.m_nColorIndex = 0;
  r.DrawSilhouette(white, 100, 100, 0, 0, 0);
  EXPECT_EQ(white.GetPixel(12, 30), kWhite) << "a sheet-coloured print leaves a white mark";
}

TEST_F(RectObject, PictureBorderingAndCutShapesCarryTheOutline) {
  CDrawRect r(Rect{10, 20, 110, 70});
  r.m_nLineWidth = 10;
  std::unique_ptr<CFrame> pict = r.CreatePictObject();
  ASSERT_TRUE(pict);
  EXPECT_STREQ(pict->GetRuntimeClass()->name, "CDrawPict");
  const OutlineFields* p = Outline(pict.get());
  // The picture object takes the points in document coordinates, unlike the cut shape further
  // down, whose points start from its own corner.
  EXPECT_EQ(p->points, (std::vector<Point>{{10, 20}, {110, 20}, {110, 70}, {10, 70},
                                           {20, 30}, {100, 30}, {100, 60}, {20, 60}}));
  EXPECT_EQ(p->types, (std::vector<std::uint8_t>{6, 2, 2, 3, 6, 2, 2, 3}));
  EXPECT_EQ(p->extentWidth, 100);
  EXPECT_EQ(p->extentHeight, 50);

  std::unique_ptr<CFrame> border = r.CreateBorderingShape();
  ASSERT_TRUE(border);
  EXPECT_EQ(Outline(border.get())->points, p->points);

  r.m_dGroupLeft = 0.25;
  std::unique_ptr<CFrame> cut = r.CreateCutShape();
  ASSERT_TRUE(cut);
  const OutlineFields* c = Outline(cut.get());
  EXPECT_EQ(c->points.front(), (Point{0, 0})) << "relative to the cut shape's rectangle";
  // The inner corner (100, 60) less the rectangle's corner (10, 20) gives (90, 40).
  EXPECT_EQ(c->points[6], (Point{90, 40}));
  EXPECT_EQ(cut->m_rcBase, (Rect{10, 20, 110, 70}));
  // The position within a group carries over to the cut shape, while the line width of 10 does
  // not.
  EXPECT_EQ(cut->m_dGroupLeft, 0.25);
  EXPECT_EQ(cut->m_nLineWidth, 0) << "its own defaults";

  // A line's cut shape lies on the box of its bar.
  CDrawRect line(Rect{0, 0, 100, 0});
  line.m_nShapeKind = 3;
  line.m_ptLineStart = {0, 0};
  std::unique_ptr<CFrame> lineCut = line.CreateCutShape();
  ASSERT_TRUE(lineCut);
  // The line's own box has no height. Its bar reaches half the width of 20 to each side, from -10
  // to 10, and the cut shape takes that box.
  EXPECT_EQ(lineCut->m_rcPosition, (Rect{0, -10, 100, 10}));
  EXPECT_EQ(lineCut->m_rcTrackBase, (Rect{0, -10, 100, 10}));

  // This has to come last: with the shapes unregistered, the creating methods return null, so
  // callers must be ready for that.
  UnregisterOutlineShapes();
  EXPECT_FALSE(r.CreatePictObject());
  EXPECT_FALSE(r.CreateCutShape());
}

TEST_F(RectObject, CopiesKeepTheShapeButNotTheDrag) {
  CDrawRect r = SampleLine();
  r.m_nDragFlags = 4;
  // Fills the cached outline on purpose. The empty cache in the copy then proves that it was left
  // out, not that there was nothing to copy.
  r.RebuildCache(r.m_rcBase, 0, r.m_ptCenter);
  std::unique_ptr<CFrame> copy = r.CloneForUndo();
  auto* c = dynamic_cast<CDrawRect*>(copy.get());
  ASSERT_NE(c, nullptr);
  // Unlike loading, copying keeps the name as it is.
  EXPECT_EQ(c->m_strName, u"Any");
  EXPECT_EQ(c->m_nShapeKind, 3);
  EXPECT_EQ(c->m_nCornerWidth, 0x01020304);
  EXPECT_EQ(c->m_ptLineStart, (Point{110, 20}));
  EXPECT_EQ(c->m_nLineDirection, 3);
  EXPECT_EQ(c->m_bCmykPrint, 1);
  EXPECT_EQ(c->m_nDragFlags, 0);
  EXPECT_TRUE(c->m_pPoints.empty());
  CTavikDoc doc;
  // The copy belongs to the document; the returned pointer only refers to it.
  CFrame* added = r.Clone(&doc);
  EXPECT_EQ(doc.GetObjects().size(), 1u);
  EXPECT_NE(dynamic_cast<CDrawRect*>(added), nullptr);
}

// --- handles and drags ---

TEST_F(RectObject, RotationHandleSnapsToFifteenDegreesWithShift) {
  CDrawRect r(Rect{-100, -100, 100, 100});
  // The sine is negated because y grows downward while angles count counter-clockwise. The radius
  // of 1000 keeps the rounding to whole units from changing the degree, and the rectangle is
  // centred on (0, 0), so the angle is taken from there.
  auto pointAt = [](int degrees) {
    const double a = degrees * 3.141592653589793 / 180;
    return Point{RoundDouble(1000 * std::cos(a)), RoundDouble(-1000 * std::sin(a))};
  };
  // Snapping goes to the nearest multiple of 15, with the change halfway: 22 falls to 15 and 23
  // rises to 30. Near a full turn, 355 would become 360 and wraps to 0.
  struct Case {
    int degrees, shifted;
  } cases[] = {{22, 15}, {23, 30}, {355, 0}, {7, 0}, {8, 15}, {352, 345}, {270, 270}};
  for (const Case& c : cases) {
    const Point p = pointAt(c.degrees);
    EXPECT_EQ(r.RotationFromPoint(p.x, p.y, 0), c.degrees);
    // Flag 4 stands for Shift. The unsnapped angle is checked separately through
    // RotationFromPoint.
    r.MoveHandleTo(RotationHandle, p.x, p.y, nullptr, 4);
    EXPECT_EQ(r.m_nTrackAngle, c.shifted) << c.degrees;
  }
  EXPECT_EQ(r.m_nDragHandle, RotationHandle);
  EXPECT_EQ(r.m_nAngle, 0) << "only the tracking angle moves during the drag";
}

TEST_F(RectObject, ReleasingTheRotationHandleTurnsTheRectangle) {
  TestView view;
  CDrawRect r(Rect{0, 0, 200, 100});
  r.MoveHandleTo(RotationHandle, 100, 1000, &view, 0);  // straight below the centre
  EXPECT_EQ(r.m_nTrackAngle, 270);
  r.EndTrack(&view, 3);
  EXPECT_EQ(r.m_nAngle, 270);
  EXPECT_EQ(r.m_rcBase, (Rect{0, 0, 200, 100}));
  // The base keeps its size and centre; only the position changes. 200 by 100 turned by 270
  // degrees about (100, 50) covers 100 by 200.
  EXPECT_EQ(r.m_rcPosition, (Rect{50, -50, 150, 150}));
  EXPECT_EQ(r.m_ptCenter, (Point{100, 50}));
}

TEST_F(RectObject, TheCornerHandleSetsTheRounding) {
  CDrawRect r(Rect{0, 0, 300, 200});
  r.m_nShapeKind = 1;
  EXPECT_EQ(r.GetHandleCount(), 10);
  Point h;
  r.GetHandle(&h, CornerHandle, nullptr);
  // The handle sits half the corner size in from the top right corner: (300 - 50, 0 + 50).
  EXPECT_EQ(h, (Point{250, 50}));
  // Measured from the handle at (250, 50), the size changes by twice the smaller movement. 100
  // left and 50 down adds 100; a purely sideways move adds nothing; 30 right and 20 down takes off
  // 40, leaving 60. The move to the corner itself would give 0 and is held at 6.
  struct Case {
    Point to;
    int size;
  } cases[] = {{{150, 100}, 200}, {{300, 0}, 6}, {{100, 50}, 100}, {{280, 70}, 60}};
  for (const Case& c : cases) {
    // Reset in each round, because the handle's starting place depends on the current corner size.
    r.m_nCornerWidth = r.m_nCornerHeight = 100;
    r.MoveHandleTo(CornerHandle, c.to.x, c.to.y, nullptr, 0);
    EXPECT_EQ(r.m_nCornerWidth, c.size) << c.to.x << "," << c.to.y;
    EXPECT_EQ(r.m_nCornerHeight, c.size);
  }
}

TEST_F(RectObject, CircleLockedEllipsesGrowAsCircles) {
  CDrawRect r(Rect{0, 0, 100, 100});
  r.m_nShapeKind = 2;
  r.m_bCircle = 1;
  r.MoveHandleTo(4, 180, 50, nullptr, 0);
  // Handle 4 moves only the right edge, but the lock makes the height follow the width of 180. The
  // top left corner stays where it is.
  EXPECT_EQ(r.m_rcTrackBase, (Rect{0, 0, 180, 180}));
  r.MoveHandleTo(8, -50, 70, nullptr, 0);  // acts as handle 1
  // Normalized first, because a drag can carry one edge past the opposite one and leave the sides
  // reversed.
  const Rect t = r.m_rcTrackBase.Normalized();
  EXPECT_EQ(t.Width(), t.Height());
}

TEST_F(RectObject, LinesShowAndHitOnlyTheirEnds) {
  CDrawRect line(Rect{0, 0, 100, 100});
  line.m_nShapeKind = 3;
  line.m_ptLineStart = {0, 100};
  line.m_nLineDirection = 0;
  std::vector<int> shown;
  for (int n = 1; n <= line.GetHandleCount(); ++n) {
    if (line.IsHandleShown(n)) shown.push_back(n);
  }
  // With direction 0 the line runs from the bottom left, handle 7, to the top right, handle 3. The
  // rotation handle 9 is shown as well.
  EXPECT_EQ(shown, (std::vector<int>{3, 7, 9}));
  EXPECT_EQ(line.HitTest(0, 0, nullptr, true), 0) << "handle 1 is not there";
  EXPECT_EQ(line.HitTest(100, 100, nullptr, true), 0) << "nor handle 5";
  EXPECT_EQ(line.HitTest(100, 0, nullptr, true), 3);
  line.m_nLineDirection = 1;
  EXPECT_EQ(line.HitTest(0, 0, nullptr, true), 1);
  EXPECT_EQ(line.HitTest(100, 0, nullptr, true), 0);

  // A slanted line is hit along its stroke, not in its box.
  line.m_nLineDirection = 0;
  line.m_nLineWidth = 10;
  // The line passes through (50, 50), so the first box meets it. The second lies in the object's
  // rectangle but far from the stroke.
  EXPECT_TRUE(line.Intersects({48, 48, 52, 52}));
  EXPECT_FALSE(line.Intersects({5, 5, 10, 10}));
  // A level line is widened by half its width.
  CDrawRect level(Rect{0, 50, 100, 50});
  level.m_nShapeKind = 3;
  level.m_nLineWidth = 20;
  EXPECT_TRUE(level.Intersects({40, 58, 42, 59}));
  EXPECT_FALSE(level.Intersects({40, 61, 42, 62}));
}

TEST_F(RectObject, DraggingALineEndMovesItFromItsStart) {
  CDrawRect line(Rect{0, 0, 100, 100});
  line.m_nShapeKind = 3;
  line.m_ptLineStart = {0, 100};
  line.m_nLineDirection = 0;
  line.MoveHandleTo(3, 150, -20, nullptr, 8);  // Ctrl is ignored by lines
  // The start (0, 100) stays fixed and the dragged end goes to (150, -20), so the rectangle spans
  // both points.
  EXPECT_EQ(line.m_rcTrackBase, (Rect{0, -20, 150, 100}));
  EXPECT_EQ(line.m_nLineDirection, 0);
  // With Shift a dragged line ends upright.
  line.MoveHandleTo(3, 150, -20, nullptr, 4);
  line.EndTrack(nullptr, 3);
  EXPECT_EQ(line.m_rcBase.left, line.m_rcBase.right);
  // EndTrack clears the Shift flag, so it cannot affect the next drag.
  EXPECT_EQ(line.m_nDragFlags & 4, 0);
}

TEST_F(RectObject, MirroringALineSwapsItsStart) {
  CDrawRect line(Rect{0, 0, 100, 100});
  line.m_nShapeKind = 3;
  line.m_ptLineStart = {0, 100};
  line.m_nLineDirection = 0;
  line.Mirror(line.m_rcPosition);
  // The start moves from x = 0 to x = 100 at the same height, which makes it the bottom right
  // corner, direction 2. The direction has to change together with the point or the two would
  // contradict each other.
  EXPECT_EQ(line.m_nLineDirection, 2);
  EXPECT_EQ(line.m_ptLineStart, (Point{100, 100}));
}

TEST_F(RectObject, CursorsFollowTheTrackingAngle) {
  CDrawRect r(Rect{0, 0, 10, 10});
  EXPECT_EQ(r.GetHandleCursor(1), kCursorSizeNWSE);
  EXPECT_EQ(r.GetHandleCursor(4), kCursorSizeWE);
  // The tracking angle is used, so the cursors turn during a drag. At 45 degrees counter-clockwise
  // the top left handle points left, and at 90 it points to the bottom left. The last two checks
  // show handles 9 and 10 keeping their cursors at 90.
  r.m_nTrackAngle = 45;
  EXPECT_EQ(r.GetHandleCursor(1), kCursorSizeWE);
  r.m_nTrackAngle = 90;
  EXPECT_EQ(r.GetHandleCursor(1), kCursorSizeNESW);
  EXPECT_EQ(r.GetHandleCursor(9), kCursorRotation);
  EXPECT_EQ(r.GetHandleCursor(10), kCursorArrow);
}

TEST_F(RectObject, ShapeDragsDrawTheRealOutline) {
  TestView view;
  // The drag outline is painted into this canvas, so the test can read it back as pixels while the
  // drag is still going on.
  view.client = std::make_unique<plat::Dc>(plat::Dc::CreateRaster(200, 200));
  view.client->FillSolidRect({0, 0, 200, 200}, RGB(255, 255, 255));
  view.tracking = true;
  CDrawRect r(Rect{10, 10, 60, 60});
  r.m_nShapeKind = 2;
  r.MoveHandleTo(5, 110, 110, &view, 0);
  // Only the tracking rectangle has changed so far; the base follows when EndTrack is called
  // below.
  EXPECT_EQ(r.m_rcTrackPosition, (Rect{10, 10, 110, 110}));
  EXPECT_NE(view.client->GetPixel(60, 10), RGB(255, 255, 255)) << "top of the ellipse";
  EXPECT_EQ(view.client->GetPixel(11, 11), RGB(255, 255, 255)) << "not its box corner";
  r.EndTrack(&view, 3);
  EXPECT_EQ(r.m_rcBase, (Rect{10, 10, 110, 110}));
}

// --- the properties ---

TEST_F(RectObject, DialogValuesAreClampedAndApplied) {
  CDrawRect line(Rect{0, 0, 0, 100});
  line.m_nShapeKind = 3;
  CDrawRect::DialogValues v;
  // The result says whether the object itself had to be cut down. Raising the shown width of 0 to
  // 0.01 changes only the dialog's value, so it is false here; the 40000 wide rectangle below
  // returns true.
  EXPECT_FALSE(line.PrepareDialogValues(&v));
  EXPECT_FLOAT_EQ(v.width, 0.01f);
  EXPECT_FLOAT_EQ(v.length, CTavikApp::TenthMmToInch(100));

  CDrawRect wide(Rect{0, 0, 40000, 100});
  EXPECT_TRUE(wide.PrepareDialogValues(&v));
  EXPECT_EQ(wide.m_rcBase.right, 32000);

  CDrawRect r(Rect{0, 0, 254, 254});
  r.m_nColorIndex = 15;
  r.m_bCmykPrint = 1;
  // Fills in the fields that the lines below leave alone, so ApplyDialogValues gets a complete
  // set.
  r.PrepareDialogValues(&v);
  v.width = 2.0f;
  v.height = 1.0f;
  v.rotation = 90;
  v.cmykPrint = false;
  r.ApplyDialogValues(v);
  // The dialog counts angles the other way round from the object, so 90 becomes 360 - 90 = 270.
  EXPECT_EQ(r.m_nAngle, 270);
  // Sizes are held in tenths of a millimetre, 254 to the inch: 2 inches give 508. The quarter turn
  // then swaps the sides of the position but not those of the base.
  EXPECT_EQ(r.m_rcBase.Width(), 508);
  EXPECT_EQ(r.m_rcBase.Height(), 254);
  EXPECT_EQ(r.m_rcPosition.Width(), 254);
  EXPECT_EQ(r.m_rcPosition.Height(), 508);
  EXPECT_EQ(r.m_nColorIndex, 1) << "a process colour without CMYK printing falls back to ink 1";
}

TEST_F(RectObject, CancelledPropertiesStillApplyTheClamp) {
  TestView view;
  CTavikDoc doc;
  auto* r = static_cast<CDrawRect*>(doc.AddObject(std::make_unique<CDrawRect>(Rect{0, 0, 40000, 100})));
  std::u16string title;
  {
    // The hook ends the dialog at once in place of a user and is taken away with the enclosing
    // block. The title is copied out here because the dialog is gone after OnOpen.
    plat::ScopedModalDialogHook hook([&title](plat::Dialog& dlg) {
      title = dlg.GetWindowText();
      dlg.EndDialog(plat::IDCANCEL);
    });
    // The display name ends in a space, so the title can be formed by putting "Properties"
    // straight after it.
    r->m_strName = CDrawRect::DisplayName(0);
    r->OnOpen(&view);
  }
  EXPECT_EQ(title, u"Rectangle Properties");
  EXPECT_EQ(r->m_rcBase.right, 32000);
  EXPECT_EQ(r->m_rcPosition.right, 32000);
  EXPECT_EQ(view.undoSteps, 2);
  EXPECT_EQ(view.selection, (std::vector<CFrame*>{r}));
  std::uint32_t stored = 0;
  theApp().GetRegSetting(15, &stored);
  EXPECT_EQ(stored, 20u) << "a cut rectangle's width goes to the cut frame setting";
}

// The dialog's fill label and CMYK box follow the model the label is for, whatever the label's
// output mode: a print-and-cut label of another model keeps "No internal line".
TEST_F(RectObject, PropertiesShowTheFillLabelOfTheLabelsModel) {
  const ModelFlags saved = theApp().m_modelFlags;
  // Output mode 1 appears with two models and gives two different labels, which shows that the
  // mode does not decide the text.
  struct Case {
    ModelFlags model;
    int outputMode;
    const char16_t* label;
  } const cases[] = {
      {Flag(ModelBit::QT1AR), 1, u"Fill In"},
      {Flag(ModelBit::QT2AR), 2, u"Fill In"},
      {Flag(ModelBit::QLPK9), 4, u"No internal line"},
      {Flag(ModelBit::QLPK9), 1, u"No internal line"},
  };
  for (const Case& c : cases) {
    TestView view;
    CTavikDoc doc;
    doc.m_outputMode = c.outputMode;
    theApp().m_modelFlags = c.model;
    auto* r = static_cast<CDrawRect*>(doc.AddObject(std::make_unique<CDrawRect>(Rect{0, 0, 400, 100})));
    std::u16string shown;
    {
      plat::ScopedModalDialogHook hook([&shown](plat::Dialog& dlg) {
        // The label is read before EndDialog, while the dialog still has its controls.
        shown = dlg.GetDlgItemText(1045);
        dlg.EndDialog(plat::IDCANCEL);
      });
      r->OnOpen(&view);
    }
    EXPECT_EQ(shown, c.label) << c.outputMode;
  }
  // The model flags are shared by the whole program, so the saved value goes back. The loop uses
  // only checks that continue after a failure, so this line is still reached.
  theApp().m_modelFlags = saved;
}

}  // namespace
}  // namespace obj_test
