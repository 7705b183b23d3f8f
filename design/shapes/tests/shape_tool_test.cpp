// The sign-making shapes made by their tools on a real view: a drag makes one in the view's
// colour as one undo step, with its kind, name and line width; a click makes none and selects
// what lies under it; a stripe opened by double-click is edited in one undo step and the next new
// stripe repeats it.

#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/draw_tora.h"
#include "design/shapes/tora_dlg.h"
#include "design/shapes/shape_tools.h"
#include "design/shell/tavik_app.h"
#include "design/view/tests/view_fixture.h"

#include <QTest>
#include "design/view/tools/draw_tools.h"
#include "platform/ui/tests/window_press.h"

namespace view_test {
namespace {

// Drives the shape tools through a real view and document, as a user would. SetUp registers the
// tools and sizes the window and page; a test then routes a command to choose a tool, drags or
// clicks in client coordinates, and inspects the document's objects, the selection and the undo
// state. Saved bytes taken before an action are compared with those after undo, to show that one
// step restores the whole document. Settings and model flags live in the shared application
// object.
class ShapeTools : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterShapeTools();
    view_->MoveWindow({0, 0, 1200, 900});
    doc_->m_pageLength = 2000;
    doc_->m_pageWidth = 1500;
    view_->OnInitialUpdate();
  }
  int Count() const { return int(doc_->GetObjects().size()); }
  CFrame* Object(int i) const { return doc_->GetObjects()[std::size_t(i)].get(); }
  // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper but not the
  // test that called it.
  void Choose(unsigned command) { ASSERT_TRUE(view_->RouteCommand(command)); }
};

TEST_F(ShapeTools, EachShapeIsCreatedByDragAsOneUndoStep) {
  theApp().SetRegSetting(16, 7);  // "PrintWakuWidth": arrows take it, framed shapes at least 10
  view_->m_nCurColor = 15;
  // The width setting of 7 gives arrows 7 and raises the polygon and the star to 10, while
  // balloons stay at 0. A shapeKind of -1 stands for shapes without a kind and is compared with
  // nothing.
  struct Case {
    unsigned command;
    const char* kind;
    int shapeKind;
    std::u16string name;
    int lineWidth;
  } cases[] = {{32806, "CDrawPoly", -1, u"", 10},
               {32807, "CDrawBomb", -1, u"", 10},
               {32808, "CDrawArrow", CDrawArrow::kRight, u"Right arrow", 7},
               {32809, "CDrawArrow", CDrawArrow::kLeft, u"Left arrow", 7},
               {32812, "CDrawCloud", 0, u"Talk balloon (thin outline)", 0},
               {32811, "CDrawCloud", 1, u"Talk balloon (medium outline)", 0},
               {32810, "CDrawCloud", 2, u"Talk balloon (bold outline)", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::vector<std::uint8_t> before = Saved();
    Choose(c.command);
    Drag(At({200, 200}), At({600, 500}));
    ASSERT_EQ(Count(), 1);
    CFrame* obj = Object(0);
    EXPECT_STREQ(obj->GetRuntimeClass()->name, c.kind);
    // The drag is in client coordinates and m_rcBase in document ones, so the expected corners go
    // through ClientToDoc.
    EXPECT_EQ(obj->m_rcBase.TopLeft(), view_->ClientToDoc(At({200, 200})));
    EXPECT_EQ(obj->m_rcBase.BottomRight(), view_->ClientToDoc(At({600, 500})));
    EXPECT_EQ(obj->m_nColorIndex, 15);
    EXPECT_EQ(obj->IsCmykPrint(), 1) << "a process colour prints in CMYK";
    EXPECT_EQ(obj->m_nLineWidth, c.lineWidth);
    if (auto* arrow = dynamic_cast<CDrawArrow*>(obj)) {
      EXPECT_EQ(arrow->m_nKind, c.shapeKind);
      EXPECT_EQ(arrow->m_strName, c.name);
      // The head position mirrors with the direction: 75 for the right arrow, 25 for the left.
      EXPECT_EQ(arrow->m_dHeadPosition, c.shapeKind == CDrawArrow::kRight ? 75.0 : 25.0);
    }
    if (auto* balloon = dynamic_cast<CDrawCloud*>(obj)) {
      EXPECT_EQ(balloon->m_nKind, c.shapeKind);
      EXPECT_EQ(balloon->m_strKindName, c.name);
    }
    EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{obj});
    ASSERT_TRUE(doc_->OnUpdateEditUndo());
    doc_->OnEditUndo();
    EXPECT_EQ(Saved(), before);
    // The undo has emptied the document again; dropping the history lets the next case start with
    // no steps, so Count() is 1 and the undo tested is its own.
    doc_->ClearUndoHistory();
  }
}

TEST_F(ShapeTools, AClickCreatesNothingAndSelectsWhatLiesThere) {
  CDrawRect* existing = AddRect({1000, 1000, 1300, 1200});
  for (unsigned command : {32806u, 32807u, 32808u, 32811u}) {
    SCOPED_TRACE(command);
    Choose(command);
    Click(At({1100, 1100}));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{existing});
    EXPECT_FALSE(doc_->OnUpdateEditUndo());
  }
}

// A new stripe's stored colours count only as inks 0 to 10 and 38 to 40; anything else is the
// colour's default. (A model with custom colours keeps 38 to 40.)
TEST_F(ShapeTools, ANewStripeTakesOnlyStoredColoursThatAreInks) {
  theApp().m_modelFlags = ModelFlags{1} << 32;
  struct Case {
    std::uint32_t stored1, stored2;
    // Traced: 20 falls between the two ink ranges and becomes 1, 39 is kept; 11 and 41 lie just
    // past a range and become 8; 10, 0 and 38 are kept.
    int color1, color2;
  } cases[] = {{20, 39, 1, 39}, {39, 11, 39, 8}, {10, 41, 10, 8}, {0, 38, 0, 38}};
  for (const Case& c : cases) {
    theApp().SetRegSetting(44, c.stored1);
    theApp().SetRegSetting(45, c.stored2);
    Choose(32991);
    Drag(At({200, 200}), At({600, 500}));
    ASSERT_EQ(Count(), 1);
    auto* stripe = dynamic_cast<CDrawTora*>(Object(0));
    ASSERT_NE(stripe, nullptr);
    EXPECT_EQ(stripe->m_nColor1, c.color1) << c.stored1;
    EXPECT_EQ(stripe->m_nColor2, c.color2) << c.stored2;
    // The selection is handed out as raw object pointers, so it is emptied before the objects are
    // removed.
    view_->Select(nullptr, false, false);
    doc_->RemoveObjects(doc_->GetObjectPointers());
  }
  theApp().m_modelFlags = 0;
}

TEST_F(ShapeTools, AStripeEditedByDoubleClickIsOneUndoStepAndTheNextRepeatsIt) {
  Choose(32991);
  Drag(At({200, 200}), At({600, 500}));
  ASSERT_EQ(Count(), 1);
  auto* stripe = dynamic_cast<CDrawTora*>(Object(0));
  ASSERT_NE(stripe, nullptr);
  // Drops the step that created the stripe, so the undo below can only be that of the edit.
  doc_->ClearUndoHistory();
  const std::vector<std::uint8_t> before = Saved();
  int opened = 0;
  // The hook must be in place before the double-click, since it fills in the modal dialog and
  // closes it with OK.
  plat::ScopedModalDialogHook hook([&opened](plat::Dialog& dlg) {
    ++opened;
    auto& d = static_cast<CToraDlg&>(dlg);
    d.SetDlgItemText(CToraDlg::IDC_STRIPE_WIDTH, u"0.50");
    d.CheckRadioButton(CToraDlg::IDC_DIAGONAL, CToraDlg::IDC_HORIZONTAL, CToraDlg::IDC_HORIZONTAL);
    d.ClickButton(CToraDlg::IDC_AUTO_BORDER_CUT);
    d.ClickButton(plat::IDOK);
  });
  plat::test::DoubleClickAt(view_->widget(), QPoint(At({400, 350}).x, At({400, 350}).y));
  EXPECT_EQ(opened, 1);
  // 0.50 inch is 12.7 mm, stored as 127 tenths of a millimetre.
  EXPECT_EQ(stripe->m_nStripeWidth, 127);
  EXPECT_EQ(stripe->m_nPattern, CDrawTora::kHorizontal);
  EXPECT_EQ(stripe->m_bAutoBorder, 1);
  ASSERT_TRUE(doc_->OnUpdateEditUndo());
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc_->OnUpdateEditUndo()) << "one step";

  Choose(32991);
  Drag(At({700, 200}), At({900, 400}));
  ASSERT_EQ(Count(), 2);
  auto* next = dynamic_cast<CDrawTora*>(Object(1));
  ASSERT_NE(next, nullptr);
  // The edit has been undone by now, yet the new stripe has its width and pattern: the remembered
  // values are not part of the undo step.
  EXPECT_EQ(next->m_nStripeWidth, 127);
  EXPECT_EQ(next->m_nPattern, CDrawTora::kHorizontal);
}

}  // namespace
}  // namespace view_test
