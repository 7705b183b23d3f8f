// Text box with border drawing through the recording device: the outline route draws what the
// outline picture holds, the fine text route writes one character per glyph, the frame of each
// style, the pens of each output mode and print pass, the per-colour copies, the frame outline of
// each kind, the bordering silhouette and the shapes made from the box.

#include "design/bordertext/tests/frame_text_fixture.h"
#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/draw_record.h"
#include "design/picture/color_clipart.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"
#include "platform/ui/message_box.h"

namespace frame_text_test {
namespace {

using plat::DisplayItem;
using plat::Point;
using plat::Rect;

constexpr COLORREF kInk = RGB(200, 0, 0), kFrameInk = RGB(0, 0, 180);

class FrameTextDraw : public FrameTextTest {
 protected:
  void SetUp() override {
    FrameTextTest::SetUp();
    theApp().m_colorTable[3] = kInk;
    theApp().m_colorTable[5] = kFrameInk;
    text_test::UseDrawingSettings();
  }
  static std::vector<DisplayItem> Record(CFrame& t, bool printing) {
    return draw_record::Drawn(t, printing);
  }
  // A recorded path's points in document units, without the point the device adds to close a
  // figure at its start.
  static std::vector<Point> Logical(const plat::DevicePath& path) {
    std::vector<Point> points;
    std::size_t start = 0;
    for (std::size_t k = 0; k < path.points.size(); ++k) {
      const bool opens = (path.types[k] & ~1) == 6;
      if (opens) start = k;
      const bool lastOfFigure = k + 1 == path.points.size() || (path.types[k + 1] & ~1) == 6;
      if (!opens && lastOfFigure && path.points[k] == path.points[start]) continue;
      points.push_back({path.points[k].x / 16, path.points[k].y / 16});
    }
    return points;
  }
  static int Count(const std::vector<DisplayItem>& items, DisplayItem::Kind kind) {
    return int(std::count_if(items.begin(), items.end(), [kind](const DisplayItem& i) { return i.kind == kind; }));
  }
  // A printed "Border" box of text colour 3 and frame colour 5.
  static std::unique_ptr<CDrawFrameText> Printed(const std::u16string& text, const Rect& base, int height) {
    auto t = Make(text, base, height, u"Liberation Sans");
    t->m_nOutputMode = 1;
    t->m_nColorIndex = 3;
    t->m_nFrameColor = 5;
    return t;
  }
};

// The outline route fills each glyph (and each underline) in the text colour, point for point
// the outline picture's figures, turned and mirrored or not.
TEST_F(FrameTextDraw, OutlineRouteDrawsWhatThePictureHolds) {
  struct Case {
    int angle, mirrored, underline;
  } cases[] = {{0, 0, 0}, {30, 0, 1}, {0, 1, 0}, {245, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle * 100 + c.mirrored * 10 + c.underline);
    auto t = Printed(u"Ab\r\ncd", {1000, 1000, 1600, 1300}, 100);
    t->m_nAngle = t->m_nTrackAngle = c.angle;
    t->m_ptCenter = {1300, 1150};
    t->m_rcPosition = {700, 700, 1900, 1600};
    t->m_bMirrored = c.mirrored;
    t->m_bUnderline = c.underline;
    std::vector<Point> drawn;
    int fills = 0;
    for (const DisplayItem& i : Record(*t, false)) {
      if (i.kind != DisplayItem::Kind::StrokeAndFillPath) continue;
      ++fills;
      EXPECT_EQ(i.attrs.brush.color, kInk);
      const auto points = Logical(i.path);
      drawn.insert(drawn.end(), points.begin(), points.end());
    }
    EXPECT_EQ(fills, 4 + 2 * c.underline) << "one fill per glyph and per underline";
    const auto pict = t->CreatePictObject();
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(drawn, GetOutlineFields(pict.get())->points);
  }
}

// The fine text route: small printed text is written one character per glyph at the glyph's first
// path point, with the face, escapement and text colour; mirrored or italic text never is, nor
// text above the size limit.
TEST_F(FrameTextDraw, SmallPrintedTextIsWrittenWithTheFont) {
  g_bTextOutput = 1;
  struct Case {
    int boxHeight, charHeight, mirrored, italic;
    bool written;
  } cases[] = {{50, 50, 0, 0, true}, {100, 50, 0, 0, true}, {100, 80, 0, 0, false}, {50, 50, 1, 0, false},
               {50, 50, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxHeight * 1000 + c.charHeight * 10 + c.mirrored + c.italic);
    auto t = Printed(u"Tag", {0, 0, 2000, c.boxHeight}, c.charHeight);
    t->m_bMirrored = c.mirrored;
    t->m_bItalic = c.italic;
    t->ComputeTextRects();
    t->MeasureTextBoxStep();
    std::vector<Point> origins;
    for (const auto& line : t->PlaceGlyphs(t->m_textRect, t->m_textBox, 0, t->m_ptCenter, true, 1, nullptr))
      for (const CMoji& g : *line.glyphs) origins.push_back(g.m_pPoints[0]);
    t->ClearGlyphs();
    std::u16string printed;
    for (const DisplayItem& i : Record(*t, true)) {
      if (i.kind != DisplayItem::Kind::TextOut) continue;
      // The device keeps the base line point: the cell's top left lowered by the font's ascent.
      const Point origin = origins.at(printed.size());
      EXPECT_EQ(i.from.x, origin.x);
      EXPECT_EQ(i.from.y - origin.y, i.from.y - origins.front().y);
      EXPECT_EQ(i.attrs.textColor, kInk);
      ASSERT_NE(i.attrs.font, nullptr);
      EXPECT_EQ(i.attrs.font->GetLogFont().lfFaceName, u"Liberation Sans");
      printed += i.text;
    }
    EXPECT_EQ(printed, c.written ? u"Tag" : u"");
  }
  // Turned, the font turns with the box.
  auto turned = Printed(u"Tag", {0, 0, 2000, 50}, 50);
  turned->m_nAngle = turned->m_nTrackAngle = 30;
  for (const DisplayItem& i : Record(*turned, true)) {
    if (i.kind == DisplayItem::Kind::TextOut) {
      EXPECT_EQ(i.attrs.font->GetLogFont().lfEscapement, 300);
    }
  }
}

// The frame: "Border" fills the ring of the outer and inner rectangle in the frame colour (one
// path, alternate fill), "Inverse" the whole box, "No effect" nothing; a box without text draws
// nothing at all; a cut-only box strokes black outlines and fills nothing.
TEST_F(FrameTextDraw, TheFrameFollowsItsStyleAndTheOutputMode) {
  struct Case {
    int style, mode;
    int frameFills, points;
  } cases[] = {{1, 1, 1, 8}, {2, 1, 1, 4}, {0, 1, 0, 0}, {1, 2, 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style * 10 + c.mode);
    auto t = Printed(u"ab", {0, 0, 600, 200}, 60);
    t->m_nFrameStyle = c.style;
    t->m_nOutputMode = c.mode;
    const auto items = Record(*t, false);
    int frameFills = 0;
    for (const DisplayItem& i : items) {
      if (i.kind == DisplayItem::Kind::StrokeAndFillPath && i.attrs.brush.color == kFrameInk) {
        ++frameFills;
        EXPECT_EQ(Logical(i.path).size(), std::size_t(c.points));
        EXPECT_EQ(i.attrs.polyFillMode, plat::ALTERNATE);
      }
      if (c.mode == 2) {
        EXPECT_NE(i.kind, DisplayItem::Kind::StrokeAndFillPath) << "a cut box fills nothing";
        if (i.kind == DisplayItem::Kind::StrokePath || i.kind == DisplayItem::Kind::LineTo) {
          EXPECT_EQ(i.attrs.pen.color, RGB(0, 0, 0));
        }
      }
    }
    EXPECT_EQ(frameFills, c.frameFills);
  }
  auto empty = Printed(u"", {0, 0, 600, 200}, 60);
  empty->m_bSquareCut = 1;
  EXPECT_TRUE(Record(*empty, false).empty());
}

// Print passes: the printed pass draws frame and text; the cut pass of a print job draws only the
// square cut frame; the preview strokes a cut box with 0-wide black pens.
TEST_F(FrameTextDraw, EachPrintPassDrawsItsPart) {
  auto t = Printed(u"ab", {0, 0, 600, 200}, 60);
  t->m_nFrameStyle = 1;
  t->m_bSquareCut = 1;
  g_nPrintPass = 2;
  const auto cutPass = Record(*t, true);
  EXPECT_EQ(Count(cutPass, DisplayItem::Kind::StrokeAndFillPath), 0);
  EXPECT_GT(cutPass.size(), 0u) << "the square cut frame";
  g_nPrintPass = 1;
  const auto printPass = Record(*t, true);
  EXPECT_EQ(Count(printPass, DisplayItem::Kind::StrokeAndFillPath), 3) << "frame and two glyphs, no cut frame";
  t->m_nOutputMode = 2;
  g_nPrintKind = 9;
  for (const DisplayItem& i : Record(*t, true)) {
    if (i.kind == DisplayItem::Kind::StrokePath) {
      EXPECT_EQ(i.attrs.pen.width, 0);
    }
  }
  g_nPrintKind = 0;
  bool wide = false;
  for (const DisplayItem& i : Record(*t, true))
    wide = wide || (i.kind == DisplayItem::Kind::StrokePath && i.attrs.pen.width == 7);
  EXPECT_TRUE(wide) << "the cut line width of a print job";
}

// A copy with one colour class suppressed: pass 0 keeps the CMYK-printed colours, pass 1 the
// others; the suppressed colour draws as colour 0.
TEST_F(FrameTextDraw, ColourZeroCopiesSuppressOneClass) {
  theApp().m_colorTable[0] = RGB(255, 255, 255);
  struct Case {
    int cmyk, pass;
    COLORREF text;
  } cases[] = {{0, 0, RGB(255, 255, 255)}, {1, 0, kInk}, {0, 1, kInk}, {1, 1, RGB(255, 255, 255)}};
  for (const Case& c : cases) {
    auto t = Printed(u"ab", {0, 0, 600, 200}, 60);
    t->m_nFrameStyle = 0;
    t->m_bCmykPrint = c.cmyk;
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(4000, 4000));
    t->DrawInColorZero(dc, c.pass);
    const auto items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    ASSERT_EQ(Count(items, DisplayItem::Kind::StrokeAndFillPath), 2);
    for (const DisplayItem& i : items) EXPECT_EQ(i.attrs.brush.color, c.text) << c.cmyk << c.pass;
    EXPECT_EQ(t->m_nColorIndex, 3) << "the box itself keeps its colour";
  }
}

// The frame outline of each kind: "Border" the outer and inner rectangles (8 points), "Inverse"
// the outer one (4), a border wider than half the box an inner rectangle equal to the outer;
// turned with the box.
TEST_F(FrameTextDraw, FrameOutlineOfEachKind) {
  using Points = std::vector<Point>;
  struct Case {
    int style;
    double border;
    int angle;
    Points points;
  } cases[] = {
      {1, 2.0, 0, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {2, 2}, {98, 2}, {98, 48}, {2, 48}}},
      {2, 2.0, 0, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}},
      {1, 30.0, 0, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}, {100, 0}, {100, 50}, {0, 50}}},
      {1, 2.0, 90, {{25, 75}, {25, -25}, {75, -25}, {75, 75}, {27, 73}, {27, -23}, {73, -23}, {73, 73}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style * 1000 + c.angle);
    CDrawFrameText t(Rect{0, 0, 100, 50});
    t.m_nFrameStyle = c.style;
    t.m_dBorderWidth = c.border;
    t.m_nAngle = c.angle;
    t.m_ptCenter = {50, 25};
    Point points[8];
    std::uint8_t types[8];
    const int count = t.BuildFrameOutline(points, types, 8);
    EXPECT_EQ(Points(points, points + count), c.points);
    EXPECT_EQ(std::vector<std::uint8_t>(types, types + 4), (std::vector<std::uint8_t>{6, 2, 2, 3}));
  }
  CDrawFrameText none(Rect{0, 0, 100, 50});
  none.m_nFrameStyle = 0;
  Point points[8];
  std::uint8_t types[8];
  EXPECT_EQ(none.BuildFrameOutline(points, types, 8), 8) << "the default count";
}

// The bordering silhouette: the frame and the text in black, shifted by the raster's origin; text
// of colour 0 in a printed box in white; a cut-only box black throughout.
TEST_F(FrameTextDraw, TheBorderingSilhouetteIsBlackOrWhite) {
  struct Case {
    int style, mode, color;
    COLORREF text;
  } cases[] = {{2, 1, 0, RGB(255, 255, 255)}, {2, 1, 3, RGB(0, 0, 0)}, {1, 2, 0, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style * 100 + c.mode * 10 + c.color);
    auto t = Printed(u"ab", {100, 100, 700, 300}, 60);
    t->m_nFrameStyle = c.style;
    t->m_nOutputMode = c.mode;
    t->m_nColorIndex = c.color;
    t->m_nFrameColor = 5;
    auto silhouette = [&](int dx, int dy) {
      plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(2000, 2000));
      t->DrawForBordering(&dc, dx, dy, 10, 0, 0);
      return static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    };
    const auto items = silhouette(0, 0);
    ASSERT_EQ(Count(items, DisplayItem::Kind::StrokeAndFillPath), 3) << "the frame and two glyphs";
    EXPECT_EQ(items.front().attrs.brush.color, RGB(0, 0, 0)) << "the frame";
    for (std::size_t k = 1; k < items.size(); ++k) EXPECT_EQ(items[k].attrs.brush.color, c.text);
    const auto shifted = silhouette(100, 50);
    ASSERT_EQ(shifted.size(), items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
      ASSERT_EQ(shifted[k].path.points.size(), items[k].path.points.size());
      for (std::size_t p = 0; p < items[k].path.points.size(); ++p) {
        EXPECT_EQ(items[k].path.points[p].x - shifted[k].path.points[p].x, 100 * 16);
        EXPECT_EQ(items[k].path.points[p].y - shifted[k].path.points[p].y, 50 * 16);
      }
    }
  }
}

// The shapes: the frame picture of each style, the picture with the frame after the text, the
// cut line unturned and unmirrored relative to the base carrying the box's placement, and no
// bordering line for several lines or for an empty text.
TEST_F(FrameTextDraw, ShapesHoldTextAndFrame) {
  auto t = Printed(u"ab", {1000, 2000, 1600, 2200}, 60);
  t->m_nFrameStyle = 1;
  t->m_nAngle = t->m_nTrackAngle = 30;
  t->m_ptCenter = {1300, 2100};
  t->m_bMirrored = 1;
  const auto frame = t->CreateFramePict();
  const OutlineFields* f = GetOutlineFields(frame.get());
  ASSERT_EQ(f->points.size(), 8u);
  Point expected[8];
  std::uint8_t types[8];
  t->BuildFrameOutline(expected, types, 8);
  EXPECT_EQ(f->points, std::vector<Point>(expected, expected + 8)) << "turned with the box";
  const auto text = t->CreateTextPict();
  const auto pict = t->CreatePictObject();
  const auto* tp = GetOutlineFields(text.get());
  const auto* pp = GetOutlineFields(pict.get());
  ASSERT_EQ(pp->points.size(), tp->points.size() + 8);
  EXPECT_EQ(std::vector<Point>(pp->points.end() - 8, pp->points.end()), f->points);
  const auto bordering = t->CreateBorderingShape();
  ASSERT_NE(bordering, nullptr);
  EXPECT_EQ(GetOutlineFields(bordering.get())->points, tp->points);
  const auto cut = t->CreateCutShape();
  ASSERT_NE(cut, nullptr);
  const auto* cp = GetOutlineFields(cut.get());
  EXPECT_EQ(cp->mirror, 1);
  EXPECT_EQ(cut->m_nAngle, 30);
  EXPECT_EQ(cut->m_rcBase, t->m_rcBase);
  EXPECT_EQ(std::vector<Point>(cp->points.end() - 8, cp->points.end()),
            (std::vector<Point>{{0, 0}, {600, 0}, {600, 200}, {0, 200}, {2, 2}, {598, 2}, {598, 198}, {2, 198}}))
      << "unturned, relative to the base";
  CMoji back;
  back.m_pPoints.assign(cp->points.begin(), cp->points.end() - 8);
  back.Offset(1000, 2000);
  back.Mirror(1300);
  back.Rotate(1300, 2100, 30);
  EXPECT_EQ(back.m_pPoints, tp->points);

  auto lines = Printed(u"a\r\nb", {0, 0, 600, 200}, 60);
  EXPECT_EQ(lines->CreateBorderingShape(), nullptr);
  auto none = Printed(u"", {0, 0, 600, 200}, 60);
  EXPECT_EQ(none->CreateBorderingShape(), nullptr);
  EXPECT_EQ(none->CreateCutShape(), nullptr);
  EXPECT_TRUE(GetOutlineFields(none->CreatePictObject().get())->points.empty()) << "no frame without text";
  none->m_nFrameStyle = 0;
  EXPECT_TRUE(GetOutlineFields(none->CreateFramePict().get())->points.empty());
}

// In a colour clipart file a box is its frame ("Border" and "Inverse") in the frame colour, then
// its text in the text colour, both with the box's CMYK answer; a box whose characters no longer
// fit asks before they go.
TEST_F(FrameTextDraw, AColourClipartTakesTheFrameAndTheTextAsParts) {
  const auto dir = PrepareTestApplication("frame_clipart_");
  auto clipart = [&](std::unique_ptr<CDrawFrameText> box) {
    CTavikDoc doc;
    doc.m_outputMode = 1;
    doc.AddObject(std::move(box));
    const auto path = dir / "box.lcb";
    doc.SaveToFile(path);
    return path;
  };
  struct Case {
    const char* what;
    int frameStyle, cmyk;
    std::size_t frameCount;  // 0: no frame part
  } cases[] = {{"Border", 1, 0, 8}, {"Inverse", 2, 1, 4}, {"No effect", 0, 0, 0}, {"mixed", 1, 2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = Printed(u"ab", {0, 0, 600, 200}, 60);
    box->m_nFrameStyle = c.frameStyle;
    box->m_bCmykPrint = c.cmyk;
    const std::size_t textCount = GetOutlineFields(box->CreateTextPict().get())->points.size();
    ASSERT_GT(textCount, 0u);
    const auto s = LoadColorClipart(clipart(std::move(box)), nullptr, true, false, false, {0, 0, 500, 500});
    ASSERT_NE(s, nullptr);
    std::vector<std::uint32_t> counts{std::uint32_t(textCount)}, colors{3};
    if (c.frameCount != 0) {
      counts.insert(counts.begin(), std::uint32_t(c.frameCount));
      colors.insert(colors.begin(), 5);
    }
    EXPECT_EQ(s->m_partCounts, counts);
    EXPECT_EQ(s->m_partColors, colors);
    EXPECT_EQ(s->m_partCmyk, std::vector<std::uint8_t>(counts.size(), std::uint8_t(c.cmyk)));
    if (c.frameCount == 8) {
      EXPECT_EQ(std::vector<Point>(s->m_outline.points.begin(), s->m_outline.points.begin() + 8),
                (std::vector<Point>{{0, 0}, {600, 0}, {600, 200}, {0, 200}, {2, 2}, {598, 2}, {598, 198}, {2, 198}}));
    }
  }

  // A fixed box with automatic line break too low for its characters.
  auto low = Printed(u"abc", {0, 0, 1000, 30}, 50);
  low->m_nFrameStyle = 1;
  low->m_bAutoLineBreak = 1;
  const auto path = clipart(std::move(low));
  for (int answer : {plat::IDCANCEL, plat::IDOK}) {
    SCOPED_TRACE(answer);
    std::vector<std::u16string> asked;
    plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
      asked.push_back(r.text);
      return answer;
    });
    const auto s = LoadColorClipart(path, nullptr, true, false, false, {0, 0, 500, 500});
    EXPECT_EQ(asked, std::vector<std::u16string>{u"Characters out of scope of the text box are deleted."});
    EXPECT_EQ(s != nullptr, answer == plat::IDOK);
  }
  plat::ScopedMessageBoxHook none([](const plat::MessageBoxRequest&) -> int {
    ADD_FAILURE() << "unexpected box";
    return plat::IDOK;
  });
  EXPECT_NE(LoadColorClipart(path, nullptr, false, false, false, {0, 0, 500, 500}), nullptr) << "not re-fitted";
}

}  // namespace
}  // namespace frame_text_test
