// The text tool bar's logic: the faces of its font box, the face picked going to the selection,
// and the style buttons applied to the selected text boxes.

#include "design/document/document_view.h"
#include "design/text/tests/text_fixture.h"
#include "design/text/text_tool_bar.h"

namespace text_test {
namespace {

using plat::Rect;

// Stands in for the document view: it hands out a fixed selection and counts the calls made on it.
// Beginning and ending an undo step share one counter, so a complete step adds 2. The selection
// holds plain pointers, and the objects must outlive the view's use of them.
class SelectionView : public CDocumentView {
 public:
  std::vector<CFrame*> GetSelection() const override { return selection; }
  void InvalObj(CFrame*) override { ++redrawn; }
  void BeginUndoStep() override { ++undoSteps; }
  void EndUndoStep(bool) override { ++undoSteps; }
  void SyncTextToolState() override { ++syncs; }
  std::vector<CFrame*> selection;
  int redrawn = 0, undoSteps = 0, syncs = 0;
};

class TextToolBar : public TextTest {};

TEST_F(TextToolBar, FontBoxOffersAllowedFacesOnceAndStartsDisabled) {
  CTextToolBar bar;
  bar.Create([](std::uint8_t c) { return c == 0; }, u"Liberation Sans");
  EXPECT_FALSE(bar.m_bFontBoxEnabled);
  EXPECT_TRUE(std::is_sorted(bar.m_faces.begin(), bar.m_faces.end()));
  // Comparing neighbours finds every duplicate only because the list is sorted, as checked just
  // before.
  EXPECT_EQ(std::adjacent_find(bar.m_faces.begin(), bar.m_faces.end()), bar.m_faces.end()) << "each face once";
  EXPECT_EQ(std::find(bar.m_faces.begin(), bar.m_faces.end(), u"IPAGothic"), bar.m_faces.end())
      << "a Japanese face where the model allows only Western faces";
  for (const auto& f : bar.m_faces) EXPECT_NE(f.front(), u'@');
  // Stops the test here when nothing is selected, since -1 cast to an unsigned index would read
  // far outside the list.
  ASSERT_GE(bar.m_nSelected, 0);
  EXPECT_EQ(bar.m_faces[std::size_t(bar.m_nSelected)], u"Liberation Sans");
  const std::size_t count = bar.m_faces.size();
  // Adding a face that is already listed still reports success but leaves the list's length alone.
  EXPECT_TRUE(bar.AddFontName(u"Liberation Sans"));
  EXPECT_EQ(bar.m_faces.size(), count);
  EXPECT_TRUE(bar.AddFontName(u"Zz Extra"));
  EXPECT_EQ(bar.m_faces.back(), u"Zz Extra");
  // An unknown name clears the earlier selection to -1 instead of keeping it.
  bar.SelectFontName(u"Not Installed");
  EXPECT_EQ(bar.m_nSelected, -1);
  CTextToolBar missing;
  missing.Create(nullptr, u"Not Installed");
  EXPECT_EQ(missing.m_nSelected, -1) << "a default face that is not installed: no selection";
}

TEST_F(TextToolBar, PickedFaceAndStylesGoToTheSelectedTextBoxes) {
  CDrawText a(Rect{0, 0, 400, 100}), b(Rect{0, 200, 400, 300});
  for (CDrawText* t : {&a, &b}) {
    t->m_strText = u"Style";
    t->m_nCharCount = 5;
    t->m_rcText = t->m_rcBase;
  }
  CFrame other(Rect{0, 0, 10, 10});
  SelectionView view;
  // The plain frame sits between the two text boxes, so the face and styles must pass over it and
  // still reach b.
  view.selection = {&a, &other, &b};
  CTextToolBar bar;
  bar.Create(nullptr, u"Liberation Sans");
  const auto serif = std::find(bar.m_faces.begin(), bar.m_faces.end(), u"Liberation Serif");
  ASSERT_NE(serif, bar.m_faces.end());
  bar.OnFontSelected(int(serif - bar.m_faces.begin()), &view);
  EXPECT_EQ(bar.GetFontName(), u"Liberation Serif");
  EXPECT_EQ(a.m_strFaceName, u"Liberation Serif") << "the picked face, not another box's";
  EXPECT_EQ(b.m_strFaceName, u"Liberation Serif");
  // One begin and one end: both boxes change within a single undo step.
  EXPECT_EQ(view.undoSteps, 2);
  EXPECT_EQ(view.syncs, 1);
  EXPECT_EQ(view.redrawn, 3);

  struct Case {
    unsigned command;
    std::int32_t CDrawText::*field;
  } cases[] = {{CTextToolBar::kBold, &CDrawText::m_bBold},
               {CTextToolBar::kItalic, &CDrawText::m_bItalic},
               {CTextToolBar::kUnderline, &CDrawText::m_bUnderline},
               {CTextToolBar::kReverse, &CDrawText::m_bReverse}};
  // Each style is switched on and then off again, so the next command starts with the earlier ones
  // cleared on a.
  for (const Case& c : cases) {
    EXPECT_TRUE(ApplyTextStyleCommand(&view, c.command, true)) << c.command;
    EXPECT_EQ(a.*c.field, 1) << c.command;
    EXPECT_EQ(b.*c.field, 1) << c.command;
    EXPECT_TRUE(ApplyTextStyleCommand(&view, c.command, false)) << c.command;
    EXPECT_EQ(a.*c.field, 0) << c.command;
  }
  // The loop above has already raised the counter, so the refused command is measured against its
  // present value: it must return false and open no undo step.
  const int steps = view.undoSteps;
  EXPECT_FALSE(ApplyTextStyleCommand(&view, CTextToolBar::kSelect, true)) << "not a style command";
  EXPECT_EQ(view.undoSteps, steps);
}

}  // namespace
}  // namespace text_test
