// The screen picture: page, shadow, background, grid, label sheet and split-page limits probed at
// pixels derived from the page geometry at every zoom step, and the objects compared pixel for
// pixel with the document's own drawing of a saved label.

#include <set>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/linetext/draw_line_text.h"
#include "design/linetext/line_text_dlg.h"
#include "design/view/tests/stand_in_objects.h"
#include "design/view/tests/view_fixture.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/archive/memory_file.h"

namespace view_test {
namespace {

constexpr std::uint32_t kPageGrey = 0x808080;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBack = 0xC57D00;

class DrawTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view_->MoveWindow({0, 0, 1200, 900});
  }
  void SetPage(int length, int width) {
    doc_->m_pageLength = length;
    doc_->m_pageWidth = width;
    view_->OnInitialUpdate();
  }
  bool AnyPixelOnRow(int y, int x0, int x1, std::uint32_t colour) {
    for (int x = x0; x < x1; ++x) {
      if (Pixel({x, y}) == colour) return true;
    }
    return false;
  }
  bool AnyPixelOnColumn(int x, int y0, int y1, std::uint32_t colour) {
    for (int y = y0; y < y1; ++y) {
      if (Pixel({x, y}) == colour) return true;
    }
    return false;
  }
};

TEST_F(DrawTest, PageShadowAndBackgroundAtEveryZoomStep) {
  SetPage(300, 200);
  for (int zoom : CScaleScrollView::kZoomPresets) {
    view_->SetZoomPercent(zoom);
    view_->ScrollToDevicePos(0, 0);
    ASSERT_EQ(doc_->m_zoom, zoom);
    // The page's far corner: whole pixels per inch at the zoom, from the 50-pixel margin.
    const int perInch = 96 * zoom / 100;
    const int cx = 50 + (300 * perInch + 127) / 254, cy = 50 + (200 * perInch + 127) / 254;
    EXPECT_EQ(At({300, 200}), (plat::Point{cx, cy})) << zoom;
    EXPECT_EQ(Pixel({(50 + cx) / 2, (50 + cy) / 2}), kPageGrey) << zoom;
    EXPECT_EQ(Pixel({cx + 5, cy + 10}), kBlack) << zoom << ": shadow";
    EXPECT_EQ(Pixel({cx + 20, cy + 20}), kBack) << zoom << ": background";
    EXPECT_EQ(Pixel({30, 30}), kBack) << zoom << ": margin";
    // The shadow starts 15 pixels to the right: the row just under the page's left part is
    // background.
    EXPECT_EQ(Pixel({55, cy + 5}), kBack) << zoom;
  }
}

// While an ink-colour job prints, a paint of the view draws nothing of the label.
TEST_F(DrawTest, AnInkJobLeavesTheViewBlankUntilItEnds) {
  SetPage(300, 200);
  view_->ShowWindow(plat::SW_SHOW);
  const auto shown = [this] { return view_->widget()->grab().toImage().pixel(60, 60) & 0xFFFFFF; };
  EXPECT_EQ(shown(), kPageGrey);
  theApp().m_bInkJobRunning = true;
  EXPECT_EQ(shown(), CTavikView::kViewBackgroundErase);
  theApp().m_bInkJobRunning = false;
  EXPECT_EQ(shown(), kPageGrey);
}

TEST_F(DrawTest, GridDrawnOnlyWhenThePitchReachesTheZoomsMinimum) {
  doc_->m_gridVisible = 1;
  struct Case {
    int zoom, pitch;
    bool drawn;
  };
  const Case cases[] = {{10, 200, true}, {10, 199, false}, {25, 50, false}, {25, 80, true}, {50, 39, false},
                        {100, 20, true}, {100, 19, false}, {200, 10, true}, {400, 50, true}, {800, 50, true}};
  SetPage(300, 200);
  for (const Case& c : cases) {
    doc_->m_gridPitch = std::int16_t(c.pitch);
    view_->SetZoomPercent(c.zoom);
    view_->ScrollToDevicePos(0, 0);
    view_->InvalidateAll();
    const plat::Point line = At({GridLine(c.pitch, 1), 100});
    const plat::Point corner = At({300, 200});
    if (line.x >= corner.x) continue;  // the first line lies beyond a small page
    EXPECT_EQ(Pixel(line) == 0xE0E0E0, c.drawn) << c.zoom << " " << c.pitch;
  }
}

TEST_F(DrawTest, LabelSheetFillsTheFirstLabelOnlyAndDropsColumnsBeyondTheGap) {
  doc_->m_sheetEnabled = 1;
  doc_->m_sheetLabelWidth = 200;
  doc_->m_sheetLabelLength = 100;
  doc_->m_sheetGapWidth = 20;
  doc_->m_sheetGapLength = 20;
  doc_->m_sheetCountLength = 3;
  doc_->m_sheetCountWidth = 2;
  view_->m_crLabel = 0x00FFFF;
  struct Case {
    int pageLength;
    bool third;
  };
  // The third column runs 440 ... 640: kept while the page reaches 620 (one gap short).
  for (const Case& c : {Case{630, true}, Case{620, true}, Case{619, false}, Case{700, true}}) {
    SetPage(c.pageLength, 300);
    view_->m_crLabel = 0x00FFFF;
    view_->InvalidateAll();
    EXPECT_EQ(Pixel(At({100, 50})), 0x00FFFFu) << c.pageLength;
    EXPECT_EQ(Pixel(At({320, 50})), 0xD4D4D4u) << c.pageLength;
    EXPECT_EQ(Pixel(At({100, 170})), 0xD4D4D4u) << c.pageLength;
    EXPECT_EQ(Pixel(At({540, 50})) == 0xD4D4D4u, c.third) << c.pageLength;
  }
  // A page narrower than one label shows none, even within a gap of it.
  SetPage(190, 300);
  view_->InvalidateAll();
  EXPECT_EQ(Pixel(At({100, 50})), 0x808080u);
}

// A label sheet whose cut outline was taken out of its template shows every label's outline
// tinted; the fill stays as it was.
TEST_F(DrawTest, ALabelSheetThatLostItsCutOutlineShowsTheOutlineTinted) {
  doc_->m_sheetEnabled = 1;
  doc_->m_sheetLabelWidth = 200;
  doc_->m_sheetLabelLength = 100;
  doc_->m_sheetCountLength = 2;
  doc_->m_sheetCountWidth = 2;
  SetPage(700, 300);
  view_->m_crLabel = 0x00FFFF;
  const plat::Point first = At({200, 50}), second = At({420, 170});
  for (int removed : {0, 1}) {
    doc_->m_labelCutFrameRemoved = removed;
    view_->InvalidateAll();
    EXPECT_EQ(AnyPixelOnRow(first.y, first.x - 2, first.x + 3, 0xCCCC33u), removed == 1);
    EXPECT_EQ(AnyPixelOnRow(second.y, second.x - 2, second.x + 3, 0xCCCC33u), removed == 1);
    EXPECT_EQ(AnyPixelOnRow(first.y, first.x - 2, first.x + 3, kBlack), removed == 0);
    EXPECT_EQ(Pixel(At({100, 50})), 0x00FFFFu);
  }
}

// A label cut out by a cut frame (a wizard's sign on the page) stands in the labels' colour, as a
// label sheet's label does, under the grid and the objects; a label that took the label outline
// colour stands in that colour. Objects that cut out no label leave the page grey.
TEST_F(DrawTest, ACutFramesLabelStandsInTheLabelColourUnderTheGridAndTheObjects) {
  RegisterStandInObjects();
  SetPage(600, 300);
  doc_->AddObject(std::make_unique<CTestCutFrame>(plat::Rect{100, 50, 400, 250}));
  CDrawRect* over = AddRect({300, 60, 350, 240});
  over->m_nColorIndex = 1;
  over->m_nLineStyle = 1;
  over->SetOutputMode(1);
  AddRect({450, 50, 550, 250})->m_nLineStyle = 0;
  doc_->m_gridVisible = 1;
  doc_->m_gridPitch = 100;
  view_->SetZoomPercent(100);
  view_->m_crLabel = 0x00FFFF;
  view_->InvalidateAll();
  EXPECT_EQ(Pixel(At({150, 150})), 0x00FFFFu) << "the label's body";
  EXPECT_EQ(Pixel(At({GridLine(100, 2), 150})), 0xE0E0E0u) << "the grid over it";
  EXPECT_EQ(Pixel(At({325, 150})), kBlack) << "an object over it";
  EXPECT_EQ(Pixel(At({50, 150})), kPageGrey) << "outside the frame";
  EXPECT_EQ(Pixel(At({500, 150})), kPageGrey) << "inside a shape that cuts nothing";
  doc_->m_labelOutlineColorTaken = 1;
  doc_->m_labelOutlineColor = 3;
  view_->InvalidateAll();
  EXPECT_EQ(Pixel(At({150, 150})), theApp().GetColorRgb(3));
  UnregisterStandInObjects();
}

TEST_F(DrawTest, SplitPageLimitsBlueAtStripEndsRedAtStarts) {
  doc_->m_layoutMode = 1;
  doc_->m_stripCount = 3;
  struct Case {
    bool turned;
  };
  for (bool turned : {false, true}) {
    doc_->m_orientation = turned ? 1 : 2;
    SetPage(600, 300);
    // Three strips of 300 overlapping by 100: the page is 700 across the strips.
    EXPECT_EQ(view_->GetPageExtent(), turned ? (plat::Size{700, 600}) : (plat::Size{600, 700}));
    for (auto [at, colour] : {std::pair{300, 0xFF0000u}, {500, 0xFF0000u}, {200, 0x0000FFu}, {400, 0x0000FFu}}) {
      if (turned) {
        const plat::Point p = At({at, 0});
        bool found = false;
        for (int dx = -1; dx <= 1; ++dx) found = found || AnyPixelOnColumn(p.x + dx, p.y + 2, p.y + 40, colour);
        EXPECT_TRUE(found) << "turned " << at;
      } else {
        const plat::Point p = At({0, at});
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy) found = found || AnyPixelOnRow(p.y + dy, p.x + 2, p.x + 40, colour);
        EXPECT_TRUE(found) << at;
      }
    }
  }
}

TEST_F(DrawTest, ScreenShowsASavedLabelAsTheDocumentDrawsIt) {
  SetPage(800, 500);
  AddRect({50, 40, 300, 200}, CDrawRect::kRectangle);
  AddRect({350, 60, 600, 300}, CDrawRect::kEllipse);
  AddRect({100, 250, 300, 450}, CDrawRect::kRoundRect);
  CDrawRect* line = AddRect({400, 400, 700, 400}, CDrawRect::kLine);
  line->m_nLineWidth = 30;
  const std::vector<std::uint8_t> bytes = Saved();
  auto loaded = std::make_unique<CTavikDoc>();
  plat::MemoryFile file(bytes);
  loaded->Load(file);
  loaded->m_gridVisible = 0;
  view_->AttachDocument(loaded.get());
  for (int zoom : {50, 100, 200}) {
    view_->SetZoomPercent(zoom);
    view_->ScrollToDevicePos(0, 0);
    view_->InvalidateAll();
    const plat::Bitmap& screen = view_->ScreenPicture();
    // The document's own picture at the same scale on the page colour.
    plat::Dc reference = plat::Dc::CreateRaster(screen.Width(), screen.Height());
    reference.FillSolidRect({0, 0, screen.Width(), screen.Height()}, kPageGrey);
    view_->OnPrepareDC(reference);
    loaded->Draw(reference, view_.get(), 0);
    const plat::Bitmap drawn = reference.GetCurrentBitmap();
    const plat::Point a = At({0, 0}), b = At({800, 500});
    int differing = 0, inked = 0;
    for (int y = a.y + 1; y < b.y - 1; ++y) {
      for (int x = a.x + 1; x < b.x - 1; ++x) {
        const auto want = drawn.GetPixel(x, y);
        if (want != kPageGrey) ++inked;
        if (screen.GetPixel(x, y) != want) ++differing;
      }
    }
    EXPECT_GT(inked, 1000) << zoom;
    EXPECT_EQ(differing, 0) << zoom;
  }
  view_->AttachDocument(doc_.get());
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(DrawTest, ALineDrawnWithTheLineToolShowsOnScreen) {
  SetPage(1000, 800);
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_LINE));
  Drag(At({200, 600}), At({700, 600}));
  ASSERT_EQ(doc_->GetObjects().size(), 1u);
  view_->Select(nullptr, false, false);
  EXPECT_NE(Pixel(At({450, 600})), kPageGrey);
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(DrawTest, SplitPageLegendStandsAboveThePageOnGrey) {
  for (int split : {0, 1}) {
    doc_->m_layoutMode = split;
    SetPage(600, 300);
    view_->ScrollToDevicePos(0, 0);
    view_->InvalidateAll();
    int grey = 0, blue = 0, red = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 50; x < 600; ++x) {
        const std::uint32_t c = Pixel({x, y});
        grey += c == 0xC0C0C0;
        blue += c == 0xFF0000;
        red += c == 0x0000FF;
      }
    }
    EXPECT_EQ(grey > 0, split == 1);
    EXPECT_EQ(blue > 0, split == 1);
    EXPECT_EQ(red > 0, split == 1);
  }
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

// The handles of a selected object stay whole where its outline runs under them: they are drawn
// over it, not by inverting what lies there (which broke them into pieces over a line). They lie
// where the handle rectangles are at the zoom and scroll position of the paint, also when the
// view was painted before at another scroll position (a paint takes the mapping afresh); at 400 %
// a document unit is more than a pixel, so the rectangles' round trip through document units
// shows.
TEST_F(DrawTest, HandlesAreWholeOverTheSelectedObjectsOutline) {
  SetPage(800, 500);
  CDrawRect* rect = AddRect({100, 100, 500, 300}, CDrawRect::kRectangle);
  rect->m_nLineWidth = 10;
  view_->Select(rect, false, true);
  struct Case {
    int zoom;
    plat::Point scroll;
  };
  for (const Case& c : {Case{100, {0, 0}}, Case{100, {37, 23}}, Case{400, {0, 0}}, Case{400, {53, 41}}}) {
    SCOPED_TRACE(testing::Message() << c.zoom << "% scrolled " << c.scroll.x << "," << c.scroll.y);
    view_->SetZoomPercent(c.zoom);
    view_->ScrollToDevicePos(0, 0);
    view_->ScreenPicture();
    view_->ScrollToDevicePos(c.scroll.x, c.scroll.y);
    ASSERT_EQ(view_->GetScrollPosition(), c.scroll);
    for (int n = 1; n <= 8; ++n) {
      plat::Rect handle;
      rect->GetHandleRect(&handle, n, view_.get());
      const plat::Rect box = plat::Rect::FromPoints(At(handle.TopLeft()), At(handle.BottomRight())).Normalized();
      std::set<std::uint32_t> inside, border;
      for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
          const bool edge = y == box.top || y == box.bottom - 1 || x == box.left || x == box.right - 1;
          (edge ? border : inside).insert(Pixel({x, y}));
        }
      EXPECT_EQ(border, (std::set<std::uint32_t>{0x000000})) << "handle " << n;
      EXPECT_EQ(inside, (std::set<std::uint32_t>{0xFFFFFF})) << "handle " << n;
      // Just outside the handle: the object's outline or the page, never the handle's frame.
      EXPECT_NE(Pixel({box.left - 1, box.top + box.Height() / 2}), 0xFFFFFFu) << "handle " << n;
    }
  }
}


// The pixels the window shows (what its paints left on the screen) that differ from the view's
// picture, once the pending paints are done: handles or outlines an edit left behind.
int Leftovers(CTavikView& view) {
  QApplication::processEvents();
  QWidget* widget = view.widget();
  const QImage shown = QGuiApplication::primaryScreen()->grabWindow(widget->window()->winId()).toImage();
  const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
  const plat::Bitmap& picture = view.ScreenPicture();
  int differ = 0;
  for (int y = 0; y < picture.Height() && y + origin.y() < shown.height(); ++y)
    for (int x = 0; x < picture.Width() && x + origin.x() < shown.width(); ++x) {
      const QRgb s = shown.pixel(x + origin.x(), y + origin.y());
      differ += (std::uint32_t(qBlue(s)) << 16 | qGreen(s) << 8 | qRed(s)) != picture.GetPixel(x, y);
    }
  return differ;
}

// Selecting, growing and shrinking by a handle, deselecting, and a line text that grows by its
// handle or its dialog leave nothing of the old handles on the screen, at every zoom.
TEST_F(DrawTest, EditsLeaveNoOldHandlesOnTheScreen) {
  RegisterLineTextTraits();
  view_->ShowWindow(plat::SW_SHOW);
  SetPage(800, 500);
  CDrawRect* rect = AddRect({100, 100, 500, 300}, CDrawRect::kRectangle);
  auto owned = std::make_unique<CDrawLineText>(plat::Rect{100, 350, 400, 450});
  CDrawLineText* text = owned.get();
  text->m_strText = u"Road";
  doc_->AddObject(std::move(owned));
  plat::ScopedMessageBoxHook boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
  plat::ScopedModalDialogHook longer([](plat::Dialog& dialog) {
    dialog.SetDlgItemText(1005, u"Road to the far away town");
    dialog.ClickButton(plat::IDOK);
  });
  // The probe sees a change drawn without telling the window.
  view_->InvalidateAll();
  ASSERT_EQ(Leftovers(*view_), 0);
  rect->Offset(100, 0);
  view_->InvalidateDocRect({0, 0, 10, 10});
  ASSERT_GT(Leftovers(*view_), 0);
  rect->Offset(-100, 0);
  view_->InvalidateAll();
  for (int zoom : {50, 100, 200}) {
    SCOPED_TRACE(zoom);
    view_->SetZoomPercent(zoom);
    view_->ScrollToDevicePos(0, 0);
    view_->Select(rect, false, true);
    EXPECT_EQ(Leftovers(*view_), 0) << "selected";
    plat::Point h;
    rect->GetHandle(&h, 4, view_.get());
    Drag(At(h), {At(h).x + 60, At(h).y});
    EXPECT_EQ(Leftovers(*view_), 0) << "grown";
    rect->GetHandle(&h, 4, view_.get());
    Drag(At(h), {At(h).x - 40, At(h).y});
    EXPECT_EQ(Leftovers(*view_), 0) << "shrunk";
    view_->Select(text, false, true);
    EXPECT_EQ(Leftovers(*view_), 0) << "another selected";
    text->GetHandle(&h, 4, view_.get());
    Drag(At(h), {At(h).x + 50, At(h).y});
    EXPECT_EQ(Leftovers(*view_), 0) << "line text grown by its handle";
    text->OnOpen(view_.get());
    EXPECT_EQ(Leftovers(*view_), 0) << "line text grown by its dialog";
    view_->Select(nullptr, false, true);
    EXPECT_EQ(Leftovers(*view_), 0) << "deselected";
  }
}

}  // namespace
}  // namespace view_test
