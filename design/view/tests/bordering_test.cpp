// The bordering command through the view's command route: the line it inserts for texts, shapes
// and groups at several widths and qualities (closed, and at the border width from the artwork by
// a brute-force distance to the artwork's own inked pixels), one undo step, the outer-border-only
// choice, the refusals and the enable rule; and the raster's growth rules on single pixels.

#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "design/document/draw_tool.h"
#include "design/picture/draw_image_obj.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/bordering_dlg.h"
#include "design/view/tests/stand_in_objects.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"

namespace view_test {
namespace {

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

struct Choices {
  const char16_t* width = u"0.08";
  int quality = 0;  // 0 Fine, 1 Normal, 2 Rough
  bool outerOnly = false;
  int accuracy = 3;
};

struct Sample {
  double x, y;
};

class BorderingTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    theApp().m_modelFlags = Bit(23);
  }

  CDrawText* Text(const plat::Rect& r, const std::u16string& s) {
    auto* t = Add<CDrawText>(r);
    t->m_strFaceName = u"Liberation Sans";
    t->SetText(s);
    t->m_rcText = r;
    t->RecalcLayout();
    return t;
  }

  // Runs the command with the dialog answered by `choices`; the messages it showed.
  std::vector<std::u16string> Border(const Choices& choices, bool ok = true) {
    std::vector<std::u16string> messages;
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return plat::IDOK;
    });
    plat::ScopedModalDialogHook dialog([&](plat::Dialog& d) {
      auto& dlg = dynamic_cast<CFuchidoreUIDlg&>(d);
      const auto press = [&](unsigned id) { plat::test::PressAt(dlg.GetDlgItem(id)->widget()); };
      if (!ok) return press(plat::IDCANCEL);
      dlg.TypeText(CFuchidoreUIDlg::IDC_WIDTH, choices.width);
      // The quality and the accuracy sit behind "Details", folded when the dialog opens.
      press(CFuchidoreUIDlg::IDC_DETAILS);
      press(CFuchidoreUIDlg::IDC_FINE + unsigned(choices.quality));
      if (choices.outerOnly) press(CFuchidoreUIDlg::IDC_OUTER_ONLY);
      // The slider taken to its first step with Home, then stepped on with Right.
      QWidget* slider = dlg.GetDlgItem(CFuchidoreUIDlg::IDC_ACCURACY)->widget();
      press(CFuchidoreUIDlg::IDC_ACCURACY);
      plat::test::HoldKeys(slider, {Qt::Key_Home}, false);
      plat::test::LetGoKeys(slider, {Qt::Key_Home}, false);
      for (int step = 1; step < choices.accuracy; ++step) {
        plat::test::HoldKeys(slider, {Qt::Key_Right}, false);
        plat::test::LetGoKeys(slider, {Qt::Key_Right}, false);
      }
      EXPECT_EQ(dlg.IsDlgButtonChecked(CFuchidoreUIDlg::IDC_FINE + unsigned(choices.quality)), 1);
      EXPECT_EQ(dlg.Item<plat::Slider>(CFuchidoreUIDlg::IDC_ACCURACY)->GetPos(), choices.accuracy);
      press(plat::IDOK);
    });
    view_->RouteCommand(ID_OBJECT_FUCHIDORE);
    return messages;
  }

  void Clear() {
    view_->Select(nullptr, false, false);
    while (!doc_->GetObjects().empty()) doc_->Remove(doc_->GetObjects().front().get());
  }

  CStandInObject* NewLine() const {
    for (const auto& obj : doc_->GetObjects())
      if (IsObjectKind(obj.get(), ObjectKind::CutFuchidore)) return static_cast<CStandInObject*>(obj.get());
    return nullptr;
  }
};

// The line's figures in document units, each sampled along its lines and curves.
std::vector<std::vector<Sample>> SampleFigures(const CStandInObject& line, bool* allClosed) {
  const OutlineFields& f = line.outline;
  const plat::Rect& r = line.m_rcPosition;
  std::vector<std::vector<Sample>> figures;
  *allClosed = true;
  Sample last{};
  bool open = false;
  auto at = [&](std::size_t i) { return Sample{double(r.left + f.points[i].x), double(r.top + f.points[i].y)}; };
  for (std::size_t i = 0; i < f.points.size(); ++i) {
    const int type = f.types[i] & ~1;
    if (type == 6) {
      if (open) *allClosed = false;
      figures.emplace_back();
      last = at(i);
      figures.back().push_back(last);
      open = true;
    } else if (type == 2) {
      const Sample p = at(i);
      for (int k = 1; k <= 8; ++k)
        figures.back().push_back({last.x + (p.x - last.x) * k / 8, last.y + (p.y - last.y) * k / 8});
      last = p;
    } else if (type == 4 && i + 2 < f.points.size()) {
      const Sample c1 = at(i), c2 = at(i + 1), p = at(i + 2);
      for (int k = 1; k <= 8; ++k) {
        const double t = k / 8.0, u = 1 - t;
        figures.back().push_back({u * u * u * last.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p.x,
                                  u * u * u * last.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p.y});
      }
      last = p;
      i += 2;
    }
    if (f.types[i] & 1) open = false;
  }
  if (open) *allClosed = false;
  return figures;
}

// The artwork as its objects ink it on a grid of `s` units a pixel whose corner is `area`'s
// top-left, and the distance in units of a point to the nearest inked pixel's centre (0 on ink).
class Artwork {
 public:
  Artwork(const std::vector<CFrame*>& objects, const plat::Rect& area, int s, int quality) : area_(area), s_(s) {
    const int w = area.Width() / s, h = area.Height() / s;
    std::vector<std::uint8_t> white(std::size_t((w + 15) / 16 * 2) * std::size_t(h), 0xFF);
    bitmap_ = plat::Bitmap::Create(w, h, 1, white);
    plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
    dc.SelectObject(bitmap_);
    dc.SetMapMode(plat::MM_ANISOTROPIC);
    dc.SetWindowExt(w * s, h * s);
    dc.SetViewportExt(w, h);
    for (CFrame* obj : objects) obj->DrawSilhouette(dc, area.left, area.top, 0, quality, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Ink(x, y) && (!Ink(x - 1, y) || !Ink(x + 1, y) || !Ink(x, y - 1) || !Ink(x, y + 1))) edge_.push_back({x, y});
  }
  bool Empty() const { return edge_.empty(); }
  double Distance(Sample p) const {
    const int px = int(std::floor((p.x - area_.left) / s_)), py = int(std::floor((p.y - area_.top) / s_));
    if (Ink(px, py)) return 0;
    double best = 1e9;
    for (const plat::Point& e : edge_)
      best = std::min(best, std::hypot(p.x - (area_.left + (e.x + 0.5) * s_), p.y - (area_.top + (e.y + 0.5) * s_)));
    return best;
  }

 private:
  bool Ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < bitmap_.Width() && y < bitmap_.Height() && bitmap_.GetPixel(x, y) == 0;
  }
  plat::Rect area_;
  int s_;
  plat::Bitmap bitmap_;
  std::vector<plat::Point> edge_;
};

TEST_F(BorderingTest, TheLineIsClosedAndStandsTheBorderWidthOffTheArtwork) {
  enum Kind { kRectangle, kEllipse, kText, kGroup };
  struct Case {
    const char* name;
    Kind artwork;
    Choices choices;
    int distance;
  } cases[] = {
      {"rectangle", kRectangle, {u"0.08", 0}, 20},
      {"ellipse at Normal", kEllipse, {u"0.20", 1, false, 5}, 51},
      {"text", kText, {u"0.12", 0}, 30},
      {"group at Rough", kGroup, {u"0.06", 2, false, 9}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    std::vector<CFrame*> artwork;
    switch (c.artwork) {
      case kRectangle: artwork = {AddRect({1000, 1000, 1400, 1250})}; break;
      case kEllipse: artwork = {AddRect({1000, 1000, 1300, 1200}, CDrawRect::kEllipse)}; break;
      case kText: artwork = {Text({1000, 1000, 1500, 1150}, u"Tag 7")}; break;
      case kGroup: {
        auto group = Group(Make<CDrawRect>({1000, 1000, 1200, 1100}), Make<CDrawRect>({1300, 1000, 1500, 1200}));
        static_cast<CDrawRect*>(group->Members()[1].get())->m_nShapeKind = CDrawRect::kEllipse;
        group->RecalcLayout();
        artwork = {doc_->AddObject(std::move(group))};
        break;
      }
    }
    view_->Select(nullptr, false, false);
    for (CFrame* obj : artwork) view_->Select(obj, true, false);
    plat::Rect box;
    ASSERT_TRUE(CTavikView::GetObjectListBounds(&box, artwork, 0));
    const std::vector<std::uint8_t> before = Saved();

    EXPECT_TRUE(Border(c.choices).empty());
    CStandInObject* line = NewLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(view_->m_selection, std::vector<CFrame*>{line});
    // The line's rectangle is the selection box grown by the width and 16 units.
    const int grow = c.distance + 16;
    EXPECT_EQ(line->m_rcPosition, (plat::Rect{box.left - grow, box.top - grow, box.right + grow, box.bottom + grow}));

    bool closed = false;
    const auto figures = SampleFigures(*line, &closed);
    EXPECT_TRUE(closed);
    ASSERT_FALSE(figures.empty());
    const int s = c.choices.quality + 1;
    const double t = 0.05 * c.choices.accuracy + 0.25;
    // Inked on the command's own pixel grid, which starts 320 units and the width off the box.
    const int margin = 320 + c.distance;
    const Artwork ink(artwork, {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin}, s,
                      c.choices.quality);
    ASSERT_FALSE(ink.Empty());
    double nearest = 1e9, farthest = 0;
    for (const auto& figure : figures)
      for (const Sample& p : figure) {
        const double d = ink.Distance(p);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
      }
    // The growth stamps a disc of 2 * (d / s) - 1 pixels on each edge pixel, so its outline
    // stands s * (d / s - 1 / 2) units off the inked pixels' centres, d / s truncated. The tracer
    // puts its points on pixel corners and its fitting lets single points stray by 2t pixels; the
    // discs' staircase and the gap closing add about a pixel more.
    const double reach = s * (c.distance / s - 0.5);
    EXPECT_GE(nearest, reach - s * (2 + 2 * t) - 1);
    EXPECT_LE(farthest, reach + s * (2 + 2 * t) + 1);

    // One undo step takes the line away again.
    doc_->OnEditUndo();
    EXPECT_EQ(Saved(), before);
  }
}

TEST_F(BorderingTest, OuterBorderOnlyDropsTheLoopInsideARing) {
  for (bool outerOnly : {false, true}) {
    SCOPED_TRACE(outerOnly);
    Clear();
    // A rectangle's frame 100 units wide round a hole that a border of 10 units leaves open.
    CDrawRect* ring = AddRect({1000, 1000, 1400, 1400});
    ring->m_nLineWidth = 100;
    SelectOnly({ring});
    ASSERT_TRUE(Border({u"0.04", 0, outerOnly}).empty());
    CStandInObject* line = NewLine();
    ASSERT_NE(line, nullptr);
    bool closed = false;
    const auto figures = SampleFigures(*line, &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(figures.size(), outerOnly ? 1u : 2u);
  }
}

// At Fine the tracer drops closed contours of up to 76 boundary steps (the start pixel counted at
// both ends). A ring drawn inside a 200 unit square with a line of 83 leaves a hole of 34, about 15
// pixels once bordered by 10 (some 60 steps round): it goes; a line of 80 leaves a hole of about 20
// pixels (some 80 steps): it stays. Ellipses with a line of 82 leave holes whose boundary takes
// exactly 75 (211 x 208), 76 (211 x 210) and 77 steps (212 x 208): the last one alone stays.
TEST_F(BorderingTest, FineDropsContoursOfUpTo76Steps) {
  struct Case {
    int kind, width, height, lineWidth;
    std::size_t figures;
  } cases[] = {
      {CDrawRect::kRectangle, 200, 200, 83, 1u}, {CDrawRect::kRectangle, 200, 200, 80, 2u},
      {CDrawRect::kEllipse, 211, 208, 82, 1u},   {CDrawRect::kEllipse, 211, 210, 82, 1u},
      {CDrawRect::kEllipse, 212, 208, 82, 2u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.width << " x " << c.height << ", line " << c.lineWidth);
    Clear();
    CDrawRect* ring = AddRect({1000, 1000, 1000 + c.width, 1000 + c.height}, c.kind);
    ring->m_nLineWidth = c.lineWidth;
    SelectOnly({ring});
    ASSERT_TRUE(Border({u"0.04", 0}).empty());
    CStandInObject* line = NewLine();
    ASSERT_NE(line, nullptr);
    bool closed = false;
    EXPECT_EQ(SampleFigures(*line, &closed).size(), c.figures);
  }
}

TEST_F(BorderingTest, RefusalsLeaveTheDocumentAlone) {
  const std::u16string outOfRange = plat::ProgramResources().String(34112);
  struct Case {
    const char* name;
    plat::Rect rect;
    int kind;
    int lineWidth;
    std::vector<std::u16string> messages;
  } cases[] = {
      {"longest accepted", {0, 100, 30000, 200}, CDrawRect::kRectangle, 10, {}},
      {"too long", {0, 100, 30001, 200}, CDrawRect::kRectangle, 10, {outOfRange}},
      {"too wide", {100, 0, 200, 2751}, CDrawRect::kRectangle, 10, {outOfRange}},
      {"thin line", {100, 100, 600, 100}, CDrawRect::kLine, 9, {outOfRange}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    CDrawRect* r = AddRect(c.rect, c.kind);
    r->m_nLineWidth = c.lineWidth;
    SelectOnly({r});
    const std::vector<std::uint8_t> before = Saved();
    // Cancelled in the dialog when the size passes, so that the large raster is never drawn.
    EXPECT_EQ(Border({}, false), c.messages);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(NewLine(), nullptr);
  }
}

TEST_F(BorderingTest, TheCommandIsOfferedForPrintedObjectsOnCutterModels) {
  CDrawRect* shape = AddRect({100, 100, 400, 300});
  auto* cut = Add<CTestCutLine>({500, 100, 700, 300});
  auto* marker = Add<CTestWireMarker>({800, 100, 900, 300});
  struct Case {
    const char* name;
    ModelFlags model;
    int layoutMode;
    std::vector<CFrame*> selection;
    bool enabled;
  } cases[] = {
      {"a shape", Bit(23), 0, {shape}, true},
      {"no cutter", 0, 0, {shape}, false},
      {"split pages", Bit(23), 1, {shape}, false},
      {"nothing selected", Bit(23), 0, {}, false},
      {"a cut line", Bit(23), 0, {shape, cut}, false},
      {"a wire marker", Bit(23), 0, {shape, marker}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theApp().m_modelFlags = c.model;
    doc_->m_layoutMode = c.layoutMode;
    view_->Select(nullptr, false, false);
    for (CFrame* obj : c.selection) view_->Select(obj, true, false);
    EXPECT_EQ(Enabled(ID_OBJECT_FUCHIDORE), c.enabled);
    if (!c.enabled && c.selection.size() < 2) {
      // Run anyway: nothing but the command-log entry.
      bool asked = false;
      plat::ScopedModalDialogHook dialog([&](plat::Dialog& d) {
        asked = true;
        d.EndDialog(plat::IDCANCEL);
      });
      view_->OnObjectFuchidore();
      EXPECT_FALSE(asked);
    }
  }
}

// The raster of one selected object, as the command would ask for it.
struct RasterRun {
  plat::Bitmap raster;
  bool ok = false;
  int Black() const {
    int n = 0;
    for (int y = 0; y < raster.Height(); ++y)
      for (int x = 0; x < raster.Width(); ++x) n += raster.GetPixel(x, y) == 0;
    return n;
  }
  plat::Rect InkBox() const {
    plat::Rect box{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < raster.Height(); ++y)
      for (int x = 0; x < raster.Width(); ++x)
        if (raster.GetPixel(x, y) == 0) box = {std::min(box.left, x), std::min(box.top, y),
                                               std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box;
  }
};

TEST_F(BorderingTest, TheRasterGrowsEachEdgePixelBySquaresOrDiscs) {
  // Below 1 mm squares, from 1 mm on discs, whose box runs from dp - 1 before an edge pixel to dp
  // after it (dp the width in pixels).
  struct Case {
    int distance, quality;
    bool disc;
  } cases[] = {{9, 0, false}, {10, 0, true}, {9, 1, false}, {10, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " at quality " << c.quality);
    Clear();
    CDrawRect* dot = AddRect({1000, 1000, 1002, 1002});
    SelectOnly({dot});
    const int ox = 1000 - 320 - c.distance, oy = ox;
    RasterRun ink, grown;
    ASSERT_TRUE(view_->BuildBorderingRaster(&ink.raster, 704, 704, ox, oy, 0, nullptr, c.quality, false));
    ASSERT_TRUE(view_->BuildBorderingRaster(&grown.raster, 704, 704, ox, oy, c.distance, nullptr, c.quality, false));
    const int s = c.quality + 1, dp = c.distance / s;
    EXPECT_EQ(grown.raster.Width(), (704 / s + 15) / 16 * 16);
    EXPECT_EQ(grown.raster.Height(), 704 / s);
    const plat::Rect dotBox = ink.InkBox(), box = grown.InkBox();
    ASSERT_GT(ink.Black(), 0);
    EXPECT_EQ(box, (plat::Rect{dotBox.left - dp + 1, dotBox.top - dp + 1, dotBox.right + dp - 1, dotBox.bottom + dp - 1}));
    // A square fills its box; a disc leaves the box's corners white.
    EXPECT_EQ(grown.Black() == box.Width() * box.Height(), !c.disc);
    EXPECT_EQ(grown.raster.GetPixel(box.left, box.top) == 0, !c.disc);
  }
}

// A white pixel pinched between two grown dots is inked from 1 mm on, left alone below it (no
// gap-closing pass): the second dot stands 2 dp past the first, so one white pixel stays between.
TEST_F(BorderingTest, GapsOfOnePixelCloseFromOneMillimetre) {
  struct Case {
    int distance;
    bool vertical, closed;
  } cases[] = {{10, false, true}, {10, true, true}, {9, false, false}, {9, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.vertical ? " vertical" : " across"));
    Clear();
    const int ox = 1000 - 320 - c.distance, oy = ox;
    CDrawRect* first = AddRect({1000, 1000, 1002, 1002});
    SelectOnly({first});
    RasterRun ink;
    ASSERT_TRUE(view_->BuildBorderingRaster(&ink.raster, 704, 704, ox, oy, 0, nullptr, 0, false));
    const plat::Rect dot = ink.InkBox();
    const int dp = c.distance, along = dot.Width() - 1 + 2 * dp;
    CDrawRect* second = AddRect(c.vertical ? plat::Rect{1000, 1000 + along, 1002, 1002 + along}
                                           : plat::Rect{1000 + along, 1000, 1002 + along, 1002});
    SelectOnly({first, second});
    RasterRun grown;
    ASSERT_TRUE(view_->BuildBorderingRaster(&grown.raster, 704, 704, ox, oy, c.distance, nullptr, 0, false));
    // The pixel between the two grown dots, and its neighbours on the line joining them.
    const int gx = c.vertical ? dot.left : dot.right - 1 + dp, gy = c.vertical ? dot.bottom - 1 + dp : dot.top;
    const int nx = c.vertical ? 0 : 1, ny = c.vertical ? 1 : 0;
    EXPECT_EQ(grown.raster.GetPixel(gx - nx, gy - ny), 0u);
    EXPECT_EQ(grown.raster.GetPixel(gx + nx, gy + ny), 0u);
    EXPECT_EQ(grown.raster.GetPixel(gx, gy) == 0, c.closed);
  }
}

// The coarse growth tests every second row and every second pixel of a row, and always stamps
// discs: of a 2 x 2 dot it grows the one pixel it tests, a disc inside a box of 2 dp (no wider
// than 2 dp - 1 once round), where the fine growth stamps squares on all four, 2 dp + 1 across.
TEST_F(BorderingTest, CoarseGrowthTestsEverySecondPixelWithDiscs) {
  CDrawRect* dot = AddRect({1000, 1000, 1002, 1002});
  SelectOnly({dot});
  const int d = 9, ox = 1000 - 320 - d, oy = ox;
  RasterRun fine, coarse;
  ASSERT_TRUE(view_->BuildBorderingRaster(&fine.raster, 704, 704, ox, oy, d, nullptr, 0, false));
  ASSERT_TRUE(view_->BuildBorderingRaster(&coarse.raster, 704, 704, ox, oy, d, nullptr, 0, true));
  const plat::Rect f = fine.InkBox(), c = coarse.InkBox();
  EXPECT_EQ(f.Width(), 2 * d + 1);
  EXPECT_EQ(fine.Black(), f.Width() * f.Height()) << "squares below 1 mm";
  EXPECT_TRUE(f.Contains(c.TopLeft()) && c.right <= f.right && c.bottom <= f.bottom);
  EXPECT_LE(c.Width(), 2 * d - 1);
  EXPECT_LE(c.Height(), 2 * d - 1);
  EXPECT_GE(c.Width(), 2 * d - 2);
  EXPECT_NE(coarse.raster.GetPixel(c.left, c.top), 0u) << "a disc leaves its box's corner white";
}

// The command's switch to the coarse growth, below the command (its inch field cannot reach 200
// units): the coarse growth from 201 units on, and in the slow-processor mode at any distance.
TEST_F(BorderingTest, TheCoarseGrowthTakesOverPast200Units) {
  struct Case {
    int distance;
    bool slowProcessor, coarse;
  } cases[] = {{200, false, false}, {201, false, true}, {10, true, true}, {10, false, false}};
  // The dot inks 3 x 3 pixels, of which only the middle one stands in a tested row and column of
  // the coarse growth: grown from it alone, the box stands one pixel less past the dot on every
  // side than the growth of all its edge pixels.
  const int ox = 1000 - 320 - 208 - 1, oy = ox, size = 2 * (320 + 208) + 16;
  CDrawRect* dot = AddRect({1000, 1000, 1002, 1002});
  SelectOnly({dot});
  RasterRun ink;
  ASSERT_TRUE(view_->BuildBorderingRaster(&ink.raster, size, size, ox, oy, 0, nullptr, 0, false));
  const plat::Rect dotBox = ink.InkBox();
  ASSERT_EQ(dotBox, (plat::Rect{529, 529, 532, 532}));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.slowProcessor ? " slow" : ""));
    const bool coarse = CTavikView::BorderingDilatesCoarsely(c.distance, c.slowProcessor);
    EXPECT_EQ(coarse, c.coarse);
    RasterRun grown;
    ASSERT_TRUE(view_->BuildBorderingRaster(&grown.raster, size, size, ox, oy, c.distance, nullptr, 0, coarse));
    const int past = c.coarse ? c.distance - 2 : c.distance - 1;
    EXPECT_EQ(grown.InkBox(), (plat::Rect{dotBox.left - past, dotBox.top - past, dotBox.right + past, dotBox.bottom + past}));
  }
}

// A picture's silhouette is every pixel that is not white, light colours too, a pixel a unit at
// Fine: the bordering raster of a picture file at the width 0 holds exactly the pixels Pillow
// reads as not white from the file.
TEST_F(BorderingTest, APicturesSilhouetteIsEveryPixelThatIsNotWhite) {
  const std::string file = testing::TempDir() + "/silhouette_" + std::to_string(::getpid()) + ".png";
  struct Removed {
    const std::string& path;
    ~Removed() { std::remove(path.c_str()); }
  } removed{file};  // however the test ends
  FILE* pipe = ::popen(("/usr/bin/python3 " TAVIK_SOURCE_DIR "/design/view/tests/data/silhouette_oracle.py '" + file + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> rows;
  char line[256];
  int w = 0, h = 0;
  if (std::fgets(line, sizeof line, pipe)) std::sscanf(line, "%d %d", &w, &h);
  while (std::fgets(line, sizeof line, pipe)) rows.emplace_back(line, std::strcspn(line, "\n"));
  ::pclose(pipe);
  ASSERT_EQ(int(rows.size()), h);
  ASSERT_GT(w, 0);

  auto* picture = Add<CDrawImageObj>({1000, 1000, 1001, 1001});
  ASSERT_EQ(picture->LoadImageFile(file), 1);
  picture->Offset(1000 - picture->m_rcPosition.left, 1000 - picture->m_rcPosition.top);
  ASSERT_EQ(picture->m_rcPosition.Width(), w);
  SelectOnly({picture});
  const int ox = 1000 - 320, oy = ox;
  RasterRun run;
  ASSERT_TRUE(view_->BuildBorderingRaster(&run.raster, 704, 704, ox, oy, 0, nullptr, 0, false));
  int differing = 0, dark = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool expected = rows[y][x] == '#';
      dark += expected;
      differing += (run.raster.GetPixel(1000 - ox + x, 1000 - oy + y) == 0) != expected;
    }
  ASSERT_GT(dark, 0);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(run.Black(), dark) << "nothing drawn outside the picture";
}

TEST_F(BorderingTest, CutObjectsDrawNothingAndCancelStops) {
  auto* cut = Add<CTestCutLine>({1000, 1000, 1200, 1200});
  SelectOnly({cut});
  RasterRun run;
  ASSERT_TRUE(view_->BuildBorderingRaster(&run.raster, 896, 896, 660, 660, 20, nullptr, 0, false));
  EXPECT_EQ(run.Black(), 0);

  CDrawRect* shape = AddRect({1000, 1000, 1200, 1200});
  SelectOnly({shape});
  CProgressFuchidoraisDlg progress;
  ASSERT_TRUE(progress.Create());
  progress.m_bCancelRequested = true;
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  EXPECT_FALSE(view_->BuildBorderingRaster(&run.raster, 896, 896, 660, 660, 20, &progress, 0, false));
  EXPECT_EQ(messages, std::vector<std::u16string>{u"Stop bordering."});
  progress.DestroyWindow();
}

}  // namespace
}  // namespace view_test
