// Linked text drawing on the recording backend: the pen and pass of every output mode, device
// text against filled glyphs, the field name shown on screen only, the value of the current
// record taken before drawing; the handles; and the picture, bordering and cut shapes.

#include "design/mergetext/tests/merge_text_fixture.h"

#include "design/document/document_view.h"
#include "design/document/tests/draw_record.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace merge_text_test {
namespace {

using plat::DisplayItem;
using plat::Point;
using plat::Rect;

constexpr COLORREF kInk = RGB(200, 0, 0);

class MergeTextDrawing : public MergeTextTest {
 protected:
  void SetUp() override {
    MergeTextTest::SetUp();
    theApp().m_colorTable[3] = kInk;
    theApp().m_bFieldNameDisplay = false;
    text_test::UseDrawingSettings();
    text_test::g_cutFrameDrawings = 0;
  }
  void TearDown() override {
    theApp().m_bFieldNameDisplay = false;
    MergeTextTest::TearDown();
  }
  CDrawMergeText* Linked(const std::u16string& text, const Rect& r, int mode, const std::u16string& field = u"") {
    CDrawMergeText* t = Add(text, r, field, u"Liberation Sans");
    t->m_bFixedSize = 1;
    t->m_nOutputMode = mode;
    t->m_nColorIndex = 3;
    return t;
  }
  static std::vector<DisplayItem> Record(CFrame& t, bool printing) {
    return draw_record::Drawn(t, printing);
  }
  static int Count(const std::vector<DisplayItem>& items, DisplayItem::Kind kind) {
    return int(std::count_if(items.begin(), items.end(), [kind](const DisplayItem& i) { return i.kind == kind; }));
  }
  // The glyphs filled in the ink.
  static int Inked(const std::vector<DisplayItem>& items) {
    return int(std::count_if(items.begin(), items.end(), [](const DisplayItem& i) {
      return i.kind == DisplayItem::Kind::StrokeAndFillPath && i.attrs.brush.color == kInk;
    }));
  }
};

TEST_F(MergeTextDrawing, PenAndPassFollowTheOutputMode) {
  struct Case {
    const char* name;
    bool printing;
    int pass, kind, mode;
    bool text, filled;
    COLORREF pen;
    int penWidth;
    bool cutFrame;
  } cases[] = {
      {"screen print", false, 1, 0, 1, true, true, kInk, 0, true},
      {"screen cut", false, 1, 0, 2, true, false, RGB(0, 0, 0), 0, true},
      {"print pass, printed", true, 1, 0, 1, true, true, kInk, 0, false},
      {"print pass, print and cut", true, 1, 0, 4, true, true, kInk, 0, false},
      {"print pass, cut", true, 1, 0, 2, true, false, RGB(0, 0, 0), 7, false},
      {"output selection 9, cut", true, 1, 9, 2, true, false, RGB(0, 0, 0), 0, true},
      {"cut pass, printed", true, 2, 0, 1, false, false, 0, 0, true},
      {"cut pass, cut", true, 2, 0, 2, false, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nPrintPass = std::int16_t(c.pass);
    g_nPrintKind = std::int16_t(c.kind);
    text_test::g_cutFrameDrawings = 0;
    CDrawMergeText* t = Linked(u"Cut", {100, 100, 900, 300}, c.mode);
    t->m_bAutoBorderCut = 1;
    const std::vector<DisplayItem> items = Record(*t, c.printing);
    int filled = 0, stroked = 0;
    for (const DisplayItem& i : items) {
      if (i.kind == DisplayItem::Kind::StrokeAndFillPath) {
        ++filled;
        EXPECT_EQ(i.attrs.brush.color, kInk);
        EXPECT_EQ(i.attrs.polyFillMode, plat::WINDING);
      } else {
        ++stroked;
      }
      EXPECT_EQ(i.attrs.pen.color, c.pen);
      EXPECT_EQ(i.attrs.pen.width, c.penWidth);
    }
    EXPECT_EQ(filled, c.text && c.filled ? 3 : 0) << "one filled path per glyph";
    EXPECT_EQ(stroked > 0, c.text && !c.filled);
    EXPECT_EQ(text_test::g_cutFrameDrawings, c.cutFrame ? 1 : 0);
  }
}

// Small upright printed text goes out as device text while the option is on; italic, mirrored or
// taller text, and cut-only text, are drawn from outlines.
TEST_F(MergeTextDrawing, DeviceTextOnlyForSmallUprightPrintedText) {
  struct Case {
    const char* name;
    int textOutput, height, italic, mirror, mode;
    bool deviceText;
  } cases[] = {
      {"small", 1, 70, 0, 0, 1, true},         {"option off", 0, 70, 0, 0, 1, false},
      {"taller than the limit", 1, 71, 0, 0, 1, false}, {"italic", 1, 60, 1, 0, 1, false},
      {"mirrored", 1, 60, 0, 1, 1, false},     {"cut only", 1, 60, 0, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_bTextOutput = c.textOutput;
    CDrawMergeText* t = Linked(u"Ab", {100, 100, 900, 100 + c.height}, c.mode);
    t->m_bItalic = c.italic;
    t->m_bMirror = c.mirror;
    const std::vector<DisplayItem> items = Record(*t, true);
    const int texts = Count(items, DisplayItem::Kind::TextOut);
    EXPECT_EQ(texts, c.deviceText ? 2 : 0);
    if (c.deviceText) {
      EXPECT_EQ(items.front().text, u"A");
      EXPECT_EQ(items.front().attrs.textColor, kInk);
    }
  }
}

// The screen shows the field name in a dotted frame while the grid shows field names; the
// printer shows the value of the current record, taken before drawing.
TEST_F(MergeTextDrawing, FieldNamesOnScreenValuesOnPaper) {
  CDrawMergeText* t = Linked(u"Old", {100, 100, 900, 300}, 1, u"City");
  doc.m_recordRow = 2;
  theApp().m_bFieldNameDisplay = true;
  const std::vector<DisplayItem> screen = Record(*t, false);
  int dotted = 0;
  for (const DisplayItem& i : screen)
    if (i.attrs.pen.style == plat::PS_DOT) ++dotted;
  EXPECT_GT(dotted, 0) << "the frame outlined in dots";
  EXPECT_EQ(Inked(screen), 4) << "C, i, t, y";
  EXPECT_EQ(t->m_strText, u"Rome") << "the value was taken all the same";
  const std::vector<DisplayItem> paper = Record(*t, true);
  EXPECT_EQ(Inked(paper), 4) << "R, o, m, e";
  for (const DisplayItem& i : paper) EXPECT_NE(i.attrs.pen.style, plat::PS_DOT);
  EXPECT_EQ(t->m_rcBase, (Rect{100, 100, 900, 300})) << "drawing leaves the frame";
}

// The rotation handle reads whole degrees, in 15-degree steps with Shift; the size cursors turn
// with the object.
TEST_F(MergeTextDrawing, HandlesTurnAndSnap) {
  CDrawMergeText* t = Linked(u"Ab", {1000, 1000, 1400, 1200}, 1);
  EXPECT_EQ(t->GetHandleCount(), 9);
  EXPECT_EQ(t->GetHandleCursor(1), kCursorSizeNWSE);
  EXPECT_EQ(t->GetHandleCursor(9), kCursorRotation);
  EXPECT_EQ(t->GetHandleCursor(12), kCursorCross);
  struct Case {
    Point p;
    std::uint32_t flags;
    int angle;
  } cases[] = {
      {{1400, 1100}, 0, 0}, {{1200, 900}, 0, 90}, {{1300, 1000}, 0, 45}, {{1300, 1010}, 4, 45}, {{1300, 990}, 4, 45},
      {{1400, 1104}, 0, 359},
  };
  for (const Case& c : cases) {
    t->m_nTrackAngle = -1;
    t->MoveHandleTo(9, c.p.x, c.p.y, &view, c.flags);
    EXPECT_EQ(t->m_nTrackAngle, c.angle) << c.p.x << "," << c.p.y;
  }
  t->m_nTrackAngle = t->m_nAngle = 90;
  EXPECT_EQ(t->GetHandleCursor(1), kCursorSizeNESW);
  // A resize with Ctrl keeps the centre.
  t->m_nTrackAngle = t->m_nAngle = 0;
  EXPECT_EQ(t->CalcHandleDragRect(5, 1500, 1300, 8), (Rect{900, 900, 1500, 1300}));
  EXPECT_EQ(t->CalcHandleDragRect(5, 1500, 1300, 0), (Rect{1000, 1000, 1500, 1300}));
}

// The picture and bordering line hold the placed glyphs in page coordinates (turned and
// mirrored); the cut line holds them upright, relative to the frame, with the underline bar.
TEST_F(MergeTextDrawing, ShapesOfTheText) {
  CDrawMergeText* spaces = Linked(u"   ", {100, 100, 900, 300}, 1);
  std::unique_ptr<CFrame> picture = spaces->CreatePictObject();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(GetOutlineFields(picture.get())->points.empty());
  EXPECT_EQ(spaces->CreateBorderingShape(), nullptr);
  EXPECT_EQ(spaces->CreateCutShape(), nullptr);
  spaces->m_bUnderline = 1;
  std::unique_ptr<CFrame> bar = spaces->CreateCutShape();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetOutlineFields(bar.get())->types, (std::vector<std::uint8_t>{6, 2, 2, 3})) << "the bar alone";

  CDrawMergeText* t = Linked(u"L", {1000, 1000, 1400, 1200}, 1);
  t->m_nAlign = 0;
  t->m_bUnderline = 1;
  const std::vector<Point> upright = GetOutlineFields(t->CreatePictObject().get())->points;
  ASSERT_FALSE(upright.empty());
  EXPECT_EQ(GetOutlineFields(t->CreateBorderingShape().get())->points, upright) << "no bar in the bordering line";
  t->m_nAngle = t->m_nTrackAngle = 90;
  t->m_bMirror = 1;
  const std::unique_ptr<CFrame> turned = t->CreatePictObject();
  const std::unique_ptr<CFrame> cut = t->CreateCutShape();
  const OutlineFields* c = GetOutlineFields(cut.get());
  ASSERT_EQ(c->points.size(), upright.size() + 4);
  EXPECT_EQ(c->mirror, 1);
  EXPECT_EQ(cut->m_nAngle, 90);
  for (std::size_t i = 0; i < upright.size(); ++i) {
    EXPECT_EQ(c->points[i], (Point{upright[i].x - 1000, upright[i].y - 1000})) << "upright, from the frame's corner";
    const Point m{1200 - (upright[i].x - 1200), upright[i].y};
    Point expected = m;
    t->RotatePoints(&expected, 1, 1200, 1100, 90);
    EXPECT_NEAR(GetOutlineFields(turned.get())->points[i].x, expected.x, 1);
    EXPECT_NEAR(GetOutlineFields(turned.get())->points[i].y, expected.y, 1);
  }
  EXPECT_TRUE(t->m_glyphs.empty());
}

}  // namespace
}  // namespace merge_text_test
