// The cut shapes made by their tools on a real view: a drag from the button-down point makes one
// of the tool's kind, corner size and name in the view's colour and the document's output mode,
// as one undo step; a tool the model cannot cut with is greyed.

#include "design/cut/cut_tools.h"
#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_tool.h"
#include "design/shell/tavik_app.h"
#include "design/view/tests/view_fixture.h"

namespace view_test {
namespace {

class CutTools : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterCutTools();
    savedModel_ = theApp().m_modelFlags;
    theApp().m_modelFlags = ModelFlags{1} << 23;  // a model with a cutter
    view_->MoveWindow({0, 0, 1200, 900});
    doc_->m_pageLength = 2000;
    doc_->m_pageWidth = 1500;
    view_->OnInitialUpdate();
  }
  void TearDown() override {
    theApp().m_modelFlags = savedModel_;
    ViewTest::TearDown();
  }
  int Count() const { return int(doc_->GetObjects().size()); }
  bool Enabled(unsigned command) {
    plat::CmdUI ui(command);
    view_->UpdateCommand(ui);
    return ui.enabled();
  }
  ModelFlags savedModel_ = 0;
};

TEST_F(CutTools, EachToolMakesItsCutShapeByDragAsOneUndoStep) {
  doc_->m_outputMode = 4;
  view_->m_nCurColor = 3;
  struct Case {
    unsigned command;
    int kind, corner;
    std::u16string name;
  } cases[] = {{32871, CDrawCutFrame::kRectangle, 0, u"Cut-shape"},
               {32872, CDrawCutFrame::kRoundRect, 100, u"Cut-shape"},
               {32873, CDrawCutFrame::kEllipse, 0, u"Cut-shape"},
               {32874, CDrawCutFrame::kRoundTriangle, 100, u""},
               {32924, CDrawCutFrame::kRightArrow, 100, u"Right arrow"},
               {32925, CDrawCutFrame::kLeftArrow, 100, u"Left arrow"},
               {32995, CDrawCutFrame::kLine, 0, u"Line Segment"}};
  const plat::Point from = view_->ClientToDoc(At({200, 200})), to = view_->ClientToDoc(At({600, 500}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::vector<std::uint8_t> before = Saved();
    ASSERT_TRUE(Enabled(c.command));
    ASSERT_TRUE(view_->RouteCommand(c.command));
    Drag(At({200, 200}), At({600, 500}));
    ASSERT_EQ(Count(), 1);
    auto* shape = dynamic_cast<CDrawCutFrame*>(doc_->GetObjects()[0].get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_nKind, c.kind);
    EXPECT_EQ(shape->m_nCornerWidth, c.corner);
    EXPECT_EQ(shape->m_nCornerHeight, c.corner);
    EXPECT_EQ(shape->m_strName, c.name);
    EXPECT_EQ(shape->m_nColorIndex, 3);
    EXPECT_EQ(shape->m_nOutputMode, 4) << "the document's output mode";
    EXPECT_EQ(shape->m_rcBase, (plat::Rect{from.x, from.y, to.x, to.y}));
    EXPECT_EQ(shape->m_dHeadPosition, c.kind == CDrawCutFrame::kRightArrow ? 75.0 : 25.0);
    if (c.kind == CDrawCutFrame::kLine) {
      EXPECT_EQ(shape->m_ptLineStart, from) << "the line starts where the button went down";
      EXPECT_EQ(shape->m_nLineDirection, 1);
    }
    EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{shape});
    EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
    ASSERT_TRUE(doc_->OnUpdateEditUndo());
    doc_->OnEditUndo();
    EXPECT_EQ(Saved(), before);
    doc_->ClearUndoHistory();
  }
  // A click makes no shape.
  ASSERT_TRUE(view_->RouteCommand(32871));
  Click(At({300, 300}));
  EXPECT_EQ(Count(), 0);
}

TEST_F(CutTools, ToolsAreGreyedWhereTheModelCannotCutThem) {
  struct Case {
    int bit;
    bool shapes, line;
  } cases[] = {{23, true, true}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bit);
    theApp().m_modelFlags = ModelFlags{1} << c.bit;
    EXPECT_EQ(Enabled(32871), c.shapes);
    EXPECT_EQ(Enabled(32924), c.shapes);
    EXPECT_EQ(Enabled(32995), c.line);
  }
}

}  // namespace
}  // namespace view_test
