// Convert to Cut and Convert to Print: which selections they take, what replaces what and in
// which order, the question about characters outside a bordered text box, and one undo step.

#include <gtest/gtest.h>

#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/tests/stand_in_objects.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/message_box.h"

namespace view_test {
namespace {

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

class ConvertTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // A model that can cut. The rules test uses Bit(3) for one that can't.
    theApp().m_modelFlags = Bit(23);
  }
  // Adds a text that has real glyph outlines to convert. The layout is computed last because it
  // depends on the face, the string and the text box set before it.
  CDrawText* Text(const plat::Rect& r, const std::u16string& s = u"Cut me") {
    auto* t = Add<CDrawText>(r);
    t->m_strFaceName = u"Liberation Sans";
    t->SetText(s);
    t->m_rcText = r;
    t->RecalcLayout();
    return t;
  }
  int IndexOf(const CFrame* obj) const { return doc_->GetObjectIndex(obj); }
  // The pointer still belongs to the document and is good only until that object is converted or
  // undone. The index isn't checked here, so callers make sure that there are enough objects.
  CFrame* At(int i) const { return doc_->GetObjects()[std::size_t(i)].get(); }
  // Class names in document order, from back to front.
  std::vector<std::string> ClassesInOrder() const {
    std::vector<std::string> names;
    for (const auto& o : doc_->GetObjects()) names.push_back(o->GetRuntimeClass()->name);
    return names;
  }
};

TEST_F(ConvertTest, TextBecomesItsCutLineWhileBarcodesAndPicturesStaySelected) {
  CDrawText* text = Text({100, 100, 700, 300});
  auto* barcode = Add<CTestBarCode>({100, 400, 500, 600});
  auto* picture = Add<CTestPicture>({100, 700, 500, 900});
  SelectOnly({text, barcode, picture});
  // Copied before the command, as the text object is no longer in the document afterwards.
  const plat::Rect place = text->m_rcPosition;
  const std::vector<std::uint8_t> before = Saved();
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_CHN_CUTF));
  // The text was first. Removing it moves the other two up to 0 and 1, and its cut line is
  // appended at 2.
  EXPECT_EQ(ClassesInOrder(), (std::vector<std::string>{"CTestBarCode", "CTestPicture", "CTestCutLine"}));
  auto* line = dynamic_cast<CTestCutLine*>(At(2));
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->outline.points.empty()) << "the glyph outlines";
  EXPECT_EQ(line->m_rcPosition, place);
  // Objects that can't be converted stay selected, and the new line takes the place of the text in
  // the selection.
  EXPECT_EQ(view_->m_selection, (std::vector<CFrame*>{barcode, picture, line}));
  // One step: undo gives the text back, byte for byte.
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
}

TEST_F(ConvertTest, ObjectsAreConvertedInDocumentOrderAndTheirShapesAppended) {
  std::vector<CDrawRect*> rects;
  // Each left edge is 100 times the index, so a converted shape can be traced back to its
  // rectangle: 500 comes from rects[5].
  for (int i = 0; i < 10; ++i) rects.push_back(AddRect({100 * i, 0, 100 * i + 80, 80}));
  // Selected as 5, 2, 9: converted (and appended) as 2, 5, 9.
  SelectOnly({rects[5], rects[2], rects[9]});
  view_->ConvertSelectionToCut(true, true);
  // Three are removed and three appended. The seven others close up to 0 to 6, which puts the new
  // shapes at 7, 8 and 9.
  ASSERT_EQ(doc_->GetObjects().size(), 10u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(dynamic_cast<CTestCutLine*>(At(7 + i)), nullptr) << i;
  EXPECT_EQ(At(7)->m_rcPosition.left, 200);
  EXPECT_EQ(At(8)->m_rcPosition.left, 500);
  EXPECT_EQ(At(9)->m_rcPosition.left, 900);
}

TEST_F(ConvertTest, AGroupIsConvertedInPlaceAndMovesToTheFront) {
  auto text = Make<CDrawText>({100, 100, 700, 300});
  text->m_strFaceName = u"Liberation Sans";
  text->SetText(u"In a group");
  // Set by hand because this text goes straight into a group, while the Text helper would add it
  // to the document.
  text->m_rcText = text->m_rcBase;
  CGroupFrame* g = AddGroup(std::move(text), Make<CTestPicture>({100, 400, 500, 600}));
  // Added after the group, so at first the group is at index 0 and this rectangle in front of it
  // at 1.
  CDrawRect* behind = AddRect({900, 900, 1000, 1000});
  SelectOnly({g});
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_CHN_CUTF));
  EXPECT_EQ(IndexOf(g), 1) << "in front of the rectangle now";
  EXPECT_EQ(IndexOf(behind), 0);
  // The group object itself is kept, so g is still valid. Its members keep their places: the cut
  // line takes over slot 0 from the text and the picture remains in slot 1.
  ASSERT_EQ(g->Members().size(), 2u);
  EXPECT_NE(dynamic_cast<CTestCutLine*>(g->Members()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<CTestPicture*>(g->Members()[1].get()), nullptr);
  EXPECT_TRUE(view_->IsSelected(g));
}

TEST_F(ConvertTest, TheCommandsFollowTheirRules) {
  CDrawRect* rect = AddRect({100, 100, 300, 300});
  auto* barcode = Add<CTestBarCode>({400, 100, 600, 300});
  auto* cutLine = Add<CTestCutLine>({100, 400, 300, 600});
  auto* cutFrame = Add<CTestCutFrame>({400, 400, 600, 600});
  // The only object that can be cut is a rectangle in a group within the group, so the rule has to
  // search all the way down.
  CFrame* deepGroup = AddGroup(Make<CTestBarCode>({0, 700, 100, 800}), Group(Make<CDrawRect>({200, 700, 300, 800})));
  CFrame* noConvertible = AddGroup(Make<CTestBarCode>({0, 900, 100, 1000}), Make<CTestCutLine>({200, 900, 300, 1000}));
  struct Case {
    const char* name;
    std::vector<CFrame*> selection;
    ModelFlags model;
    int layoutMode, outputMode, shape;
    // The parent menu is on exactly when one of its two conversions is on.
    bool cut, print, menu;
  } cases[] = {
      {"rectangle", {rect}, Bit(23), 0, 1, 0, true, false, true},
      {"nothing", {}, Bit(23), 0, 1, 0, false, false, false},
      {"barcode", {barcode}, Bit(23), 0, 1, 0, false, false, false},
      {"no cutter", {rect}, Bit(3), 0, 1, 0, false, false, false},
      {"multi-strip page", {rect}, Bit(23), 1, 1, 0, false, false, false},
      {"split mode 2", {rect}, Bit(23), 2, 1, 0, true, false, true},
      {"cell tool", {rect}, Bit(23), 0, 1, kCellShape, false, false, false},
      {"group with a rectangle two deep", {deepGroup}, Bit(23), 0, 1, 0, true, false, true},
      {"group of a barcode and a cut line", {noConvertible}, Bit(23), 0, 1, 0, false, false, false},
      {"cut line", {cutLine}, Bit(23), 0, 1, 0, false, true, true},
      {"cut frame on a printer without cutter", {cutFrame}, Bit(3), 0, 1, 0, false, true, true},
      {"cut frame, cut-only document", {cutFrame}, Bit(23), 0, 2, 0, false, false, false},
  };
  for (const Case& c : cases) {
    // Clears what the case before had selected, since the loop below only adds.
    view_->Select(nullptr, false, false);
    for (CFrame* obj : c.selection) view_->Select(obj, true, false);
    theApp().m_modelFlags = c.model;
    doc_->m_layoutMode = c.layoutMode;
    doc_->m_outputMode = c.outputMode;
    CDrawTool::s_nCurrentShape = c.shape;
    EXPECT_EQ(Enabled(ID_OBJECT_CHN_CUTF), c.cut) << c.name;
    EXPECT_EQ(Enabled(ID_OBJECT_CHN_PRINTDATA), c.print) << c.name;
    EXPECT_EQ(Enabled(ID_OBJECT_CHN_MENU), c.menu) << c.name;
  }
  CDrawTool::s_nCurrentShape = 0;
  // The command itself does nothing where its rule is off.
  for (auto [model, layout] : {std::pair{Bit(3), 0}, std::pair{Bit(23), 1}}) {
    theApp().m_modelFlags = model;
    doc_->m_layoutMode = layout;
    view_->Select(rect, false, false);
    // The route still reports the command as handled; the check is that the rectangle, the first
    // object added, stays at index 0.
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_CHN_CUTF));
    EXPECT_EQ(IndexOf(rect), 0) << std::hex << model;
  }
}

TEST_F(ConvertTest, PrintDataTakesTheCurrentColourAndReplacesTheCutObjects) {
  auto* line = Add<CTestCutLine>({100, 100, 500, 300});
  auto* frame = Add<CTestCutFrame>({100, 400, 500, 600});
  CDrawRect* printed = AddRect({700, 100, 900, 300});
  // Selected with the frame first, the reverse of their order in the document, to show that the
  // document's order decides.
  SelectOnly({frame, line, printed});
  ASSERT_TRUE(view_->RouteCommand(32842));  // Blue
  // Taken after the colour command, which is an undo step of its own. The single undo below
  // therefore has to end here and not at the earlier colours.
  const std::vector<std::uint8_t> before = Saved();
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_CHN_PRINTDATA));
  ASSERT_EQ(doc_->GetObjects().size(), 3u);
  // The two cut objects in front of it in the list are gone, so the printed rectangle moves from 2
  // to 0 and the new shapes follow at 1 and 2.
  EXPECT_EQ(At(0), printed);
  for (int i : {1, 2}) {
    auto* shape = dynamic_cast<CDrawRect*>(At(i));
    ASSERT_NE(shape, nullptr);
    // Blue is colour index 3, the current colour when the conversion ran.
    EXPECT_EQ(shape->m_nColorIndex, 3);
    EXPECT_TRUE(view_->IsSelected(shape));
  }
  EXPECT_EQ(At(1)->m_rcPosition, (plat::Rect{100, 100, 500, 300})) << "the line came first in the document";
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
}

TEST_F(ConvertTest, TextOutsideABorderedBoxIsAskedAboutOnlyByTheCommand) {
  auto* box = Add<CTestFrameText>({100, 100, 500, 300});
  box->overflow = true;
  CDrawRect* rect = AddRect({700, 100, 900, 300});
  const std::u16string question = CTavikApp::LoadStringRes(34301);
  ASSERT_EQ(question, u"Characters out of scope of the text box are deleted.");
  std::vector<std::u16string> asked;
  // The hook captures this by reference, so changing it later changes the reply to the next
  // question.
  int answer = plat::IDCANCEL;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    asked.push_back(r.text);
    // Only this flag is compared, so the other button and icon flags are left open.
    EXPECT_EQ(r.flags & plat::MB_DEFBUTTON2, plat::MB_DEFBUTTON2) << "Cancel is the default";
    return answer;
  });
  SelectOnly({box, rect});
  // Adding the objects may have marked the document as modified; cleared, so that the check after
  // Cancel speaks for the command alone.
  doc_->SetModifiedFlag(false);
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_CHN_CUTF));
  // Asked exactly once, though two objects are selected.
  EXPECT_EQ(asked, std::vector<std::u16string>{question});
  EXPECT_EQ(IndexOf(rect), 1) << "Cancel converts nothing";
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  // Inside a group the box is asked as well.
  auto inner = Make<CTestFrameText>({0, 700, 100, 800});
  inner->overflow = true;
  CGroupFrame* g = AddGroup(std::move(inner), Make<CDrawRect>({200, 700, 300, 800}));
  SelectOnly({g});
  asked.clear();
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_CHN_CUTF));
  EXPECT_EQ(asked, std::vector<std::u16string>{question});
  // OK converts the box and what else is selected.
  answer = plat::IDOK;
  // After Cancel the group is still unchanged and selected, so the same command can simply be run
  // again.
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_CHN_CUTF));
  EXPECT_NE(dynamic_cast<CTestCutLine*>(g->Members()[1].get()), nullptr);
  // Converting without the question and the undo step (freshly inserted clipart) never asks.
  SelectOnly({box, rect});
  asked.clear();
  // Read before the history is cleared. The group conversion just done has left a step, which
  // shows that the later "no undo" isn't merely how things were.
  const bool couldUndo = doc_->OnUpdateEditUndo();
  // With an empty history, a step found afterwards could come only from the conversion below.
  doc_->ClearUndoHistory();
  view_->ConvertSelectionToCut(false, false);
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(doc_->OnUpdateEditUndo()) << "the caller brackets the step";
  EXPECT_TRUE(couldUndo);
  // There are still three objects, and the rectangle's shape is appended last, at index 2.
  EXPECT_NE(dynamic_cast<CTestCutLine*>(At(2)), nullptr) << "the rectangle was converted";
}

}  // namespace
}  // namespace view_test
