// Shapes made from a text box: the square cut frame, the outline picture, the bordering line and
// the cut line, their refusals, and the cut line turned back onto the picture.

#include "design/text/tests/text_fixture.h"

namespace text_test {
namespace {

using plat::Point;
using plat::Rect;

class TextShapes : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    RegisterTestShapes();
  }
  void TearDown() override { UnregisterTestShapes(); }

  static std::unique_ptr<CDrawText> Box(const std::u16string& text, const Rect& r) {
    auto t = std::make_unique<CDrawText>(r);
    t->m_strFaceName = u"Liberation Sans";
    t->m_strText = text;
    t->m_nCharCount = std::uint16_t(text.size());
    t->m_rcText = r;
    return t;
  }
  static OutlineFields* Fields(const std::unique_ptr<CFrame>& shape) { return GetOutlineFields(shape.get()); }
};

TEST_F(TextShapes, SquareCutFrameKeepsItsMarginsAroundTheBox) {
  auto t = Box(u"Cut", {0, 0, 100, 50});
  t->m_bSquareCut = 1;
  ASSERT_NE(t->m_pCutFrame, nullptr);
  EXPECT_EQ(t->m_pCutFrame->m_nOutputMode, 2) << "a cut object";
  t->UpdateSquareCut();
  EXPECT_EQ(t->m_pCutFrame->m_rcBase, (Rect{-20, -20, 120, 70}));
  EXPECT_EQ(t->m_pCutFrame->m_rcPosition, (Rect{-20, -20, 120, 70}));
  // Turned a quarter about the box's centre (50, 25): the frame's corners turn with it.
  t->m_nAngle = 90;
  t->m_dCutMarginX = 10.9;
  t->RecalcLayout();
  EXPECT_EQ(t->m_pCutFrame->m_rcBase, (Rect{-10, -20, 110, 70})) << "margins truncated";
  EXPECT_EQ(t->m_pCutFrame->m_rcPosition, (Rect{5, -35, 95, 85}));
  EXPECT_EQ(t->m_pCutFrame->m_rcTrackPosition, t->m_pCutFrame->m_rcPosition);
}

TEST_F(TextShapes, RefusalsAndEmptyPictures) {
  struct Case {
    const char* name;
    std::u16string text;
    Rect frame;
    bool noSquareCut;
    // expected: -1 null, 0 no points, 1 points
    int picture, bordering, cut;
  } cases[] = {
      {"text", u"Ab", {0, 0, 400, 100}, false, 1, 1, 1},
      {"cutting forbidden", u"Ab", {0, 0, 400, 100}, true, 1, -1, -1},
      {"spaces only", u"   ", {0, 0, 400, 100}, false, 0, -1, -1},
      {"does not fit", u"Ab", {0, 0, 400, 0}, false, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Box(c.text, c.frame);
    t->m_bNoSquareCut = c.noSquareCut;
    auto expect = [](const std::unique_ptr<CFrame>& shape, int what, const Rect& on) {
      if (what < 0) {
        EXPECT_EQ(shape, nullptr);
        return;
      }
      ASSERT_NE(shape, nullptr);
      const OutlineFields* f = Fields(shape);
      EXPECT_EQ(f->points.empty(), what == 0);
      EXPECT_EQ(f->points.size(), f->types.size());
      EXPECT_EQ(f->extentWidth, on.Width());
      EXPECT_EQ(f->extentHeight, on.Height());
    };
    expect(t->CreatePictObject(), c.picture, t->m_rcPosition);
    expect(t->CreateBorderingShape(), c.bordering, t->m_rcPosition);
    expect(t->CreateCutShape(), c.cut, t->m_rcBase);
    EXPECT_TRUE(t->m_glyphs.empty());
  }
}

// The cut line holds the outlines unturned, relative to the base's top-left, and carries the
// turn: turned back about its centre it is the picture, point for point.
TEST_F(TextShapes, CutLineTurnedBackIsThePicture) {
  for (int angle : {0, 30, 90, 245}) {
    SCOPED_TRACE(angle);
    auto t = Box(u"Turn\u00e9", {1000, 2000, 1800, 2200});
    t->m_nAngle = t->m_nTrackAngle = angle;
    t->m_bUnderline = 1;
    const auto picture = t->CreatePictObject();
    const auto cut = t->CreateCutShape();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->m_nAngle, angle);
    EXPECT_EQ(cut->m_ptCenter, t->m_ptCenter);
    EXPECT_EQ(cut->m_rcPosition, t->m_rcPosition);
    CMoji back;
    back.m_pPoints = Fields(cut)->points;
    back.Offset(1000, 2000);
    back.Rotate(t->m_ptCenter.x, t->m_ptCenter.y, angle);
    EXPECT_EQ(back.m_pPoints, Fields(picture)->points);
    EXPECT_EQ(Fields(cut)->types, Fields(picture)->types);
    // The underline closes the run: four points typed move, line, line, line-and-close.
    const auto& types = Fields(picture)->types;
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(types.end() - 4, types.end()), (std::vector<std::uint8_t>{6, 2, 2, 3}));
  }
}

TEST_F(TextShapes, MirroredTextCutsUnmirroredAndCarriesTheFlag) {
  auto plain = Box(u"Ab", {0, 0, 800, 200});
  auto mirrored = Box(u"Ab", {0, 0, 800, 200});
  mirrored->m_bMirror = 1;
  const auto a = plain->CreateCutShape(), b = mirrored->CreateCutShape();
  EXPECT_EQ(Fields(a)->points, Fields(b)->points);
  EXPECT_EQ(Fields(a)->mirror, 0);
  EXPECT_EQ(Fields(b)->mirror, 1);
  // The picture and the bordering line are mirrored about the frame's middle.
  const auto pa = plain->CreatePictObject(), pb = mirrored->CreatePictObject();
  ASSERT_EQ(Fields(pa)->points.size(), Fields(pb)->points.size());
  EXPECT_EQ(Fields(pb)->points[0].x, 800 - Fields(pa)->points[0].x);
  EXPECT_EQ(Fields(mirrored->CreateBorderingShape())->points, Fields(pb)->points);
}

TEST_F(TextShapes, SeveralLines) {
  auto t = Box(u"Ab\n\nCDE", {0, 0, 2000, 500});
  t->m_aLines = {u"Ab", u"", u"CDE"};
  t->m_nLineCount = 3;
  t->m_bUnderline = 1;
  const auto picture = t->CreatePictObject();
  t->m_bUnderline = 0;
  const auto plain = t->CreatePictObject();
  // Underline figures for the two lines that have glyphs, none for the empty one.
  EXPECT_EQ(Fields(picture)->points.size(), Fields(plain)->points.size() + 8);
  // The bordering line is the widest line alone, laid out as one line.
  auto widest = Box(u"CDE", {0, 0, 2000, 100});
  EXPECT_EQ(Fields(t->CreateBorderingShape())->types, Fields(widest->CreatePictObject())->types);
  // Lines step by the stored height and spacing: (500 - 2 x 10) / 3 + 10.
  const auto cut = t->CreateCutShape();
  int lowest = 0;
  for (const Point& p : Fields(cut)->points) lowest = std::max(lowest, p.y);
  EXPECT_GT(lowest, 2 * 170);
}

}  // namespace
}  // namespace text_test
