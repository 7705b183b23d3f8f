// The cut shapes made by their tools on a real view: a drag from the button-down point makes one
// of the tool's kind, corner size and name in the view's colour and the document's output mode,
// as one undo step; the line segment and frame cut tools make theirs the same way for cut-only
// labels; a tool the model or the label cannot cut with is greyed.

#include "design/cut/cut_tools.h"
#include "design/cut/draw_cut_frame.h"
#include "design/cut/senbun_cut.h"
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

TEST_F(CutTools, TheLineAndFrameCutToolsMakeTheirCutsByDragAsOneUndoStep) {
  doc_->m_outputMode = 2;
  view_->m_nCurColor = 3;
  const plat::Point a = At({200, 200}), b = At({600, 500});
  const plat::Point from = view_->ClientToDoc(a), to = view_->ClientToDoc(b);
  const plat::Rect box{from.x, from.y, to.x, to.y};
  struct Case {
    unsigned command;
    plat::Point down, up;
    plat::Point lineStart;  // the line segment cut's start; {} for the frame
  } cases[] = {{43019, a, b, from}, {43019, b, a, to}, {32813, a, b, {}}, {32813, b, a, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << (c.down == a ? " down-right" : " up-left"));
    const std::vector<std::uint8_t> before = Saved();
    ASSERT_TRUE(Enabled(c.command));
    ASSERT_TRUE(view_->RouteCommand(c.command));
    Drag(c.down, c.up);
    ASSERT_EQ(Count(), 1);
    CFrame* obj = doc_->GetObjects()[0].get();
    EXPECT_EQ(obj->m_rcBase, box);
    EXPECT_EQ(obj->m_nOutputMode, 2);
    if (c.command == 43019) {
      auto* line = dynamic_cast<CSenbunCut*>(obj);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->m_ptLineStart, c.lineStart) << "the line starts where the button went down";
      EXPECT_EQ(line->m_nLineDirection, c.down == a ? 1 : 2);
      EXPECT_EQ(line->m_nColorIndex, 1) << "a line segment cut keeps its own colour";
    } else {
      auto* frame = dynamic_cast<CDrawWakuCut*>(obj);
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->m_nColorIndex, 3);
      EXPECT_EQ(frame->m_nLineWidth, 0);
      EXPECT_EQ(frame->m_nLineStyle, 1);
    }
    EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{obj});
    EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
    ASSERT_TRUE(doc_->OnUpdateEditUndo());
    doc_->OnEditUndo();
    EXPECT_EQ(Saved(), before);
    doc_->ClearUndoHistory();
  }
  // A drag along one axis keeps a line but makes no frame; a click makes neither.
  const plat::Point across = At({600, 200});
  ASSERT_TRUE(view_->RouteCommand(43019));
  Drag(a, across);
  EXPECT_EQ(Count(), 1);
  ASSERT_TRUE(view_->RouteCommand(32813));
  Drag(a, across);
  EXPECT_EQ(Count(), 1);
  for (unsigned command : {43019u, 32813u}) {
    ASSERT_TRUE(view_->RouteCommand(command));
    Click(At({300, 300}));
    EXPECT_EQ(Count(), 1) << command;
  }
  // Drawn with Shift held, the line runs along one edge of its box.
  ASSERT_TRUE(view_->RouteCommand(43019));
  Drag(a, b, Qt::ShiftModifier);
  ASSERT_EQ(Count(), 2);
  auto* held = dynamic_cast<CSenbunCut*>(doc_->GetObjects()[1].get());
  ASSERT_NE(held, nullptr);
  held->RebuildOutline(held->m_rcBase, 0, held->m_ptCenter);
  ASSERT_EQ(held->m_nOutlineCount, 2);
  const plat::Point p0 = held->m_pOutlinePoints[0], p1 = held->m_pOutlinePoints[1];
  EXPECT_EQ(p0, from);
  EXPECT_TRUE(p0.x == p1.x || p0.y == p1.y) << p1.x << "," << p1.y;
  EXPECT_NE(p0, p1);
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
  // The frame cut wants a cut-only label; the line segment cut a cutter and a label that cuts.
  struct CutOnly {
    int bit, mode;
    bool frame, line;
  } cutOnly[] = {{23, 2, true, true}, {23, 6, false, true}, {23, 1, false, false}, {3, 2, true, false}};
  for (const CutOnly& c : cutOnly) {
    SCOPED_TRACE(testing::Message() << c.bit << " mode " << c.mode);
    theApp().m_modelFlags = ModelFlags{1} << c.bit;
    doc_->m_outputMode = c.mode;
    EXPECT_EQ(Enabled(32813), c.frame);
    EXPECT_EQ(Enabled(43019), c.line);
  }
}

}  // namespace
}  // namespace view_test
