// The arrangement commands driven by command id through the view's command map: the geometry they
// give, one undo step each that restores the saved label exactly, the fixed-object refusal, the
// spacing dialogs, grouping and the enable rules.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "design/datetime/draw_time_box.h"
#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/arrange_dlg.h"
#include "design/view/tests/view_fixture.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"

// Kinds the tree does not build yet, for the enable rules that name them.
class CBarcodeLike : public CDrawRect {
  PLAT_SERIAL(CBarcodeLike, CDrawRect, 0)
};
class COleLike : public CDrawRect {
  PLAT_SERIAL(COleLike, CDrawRect, 0)
};
class CTableLike : public CDrawRect {
  PLAT_SERIAL(CTableLike, CDrawRect, 0)

 public:
  // Starts at one, the count that makes a selected table a table-cell selection and switches the
  // commands off. The traits callback reads this field at each query, so a test can change it
  // after registration.
  int selectedCells = 1;
};

namespace view_test {
namespace {

// Looks the text up by id in the program's resources, so an expected message follows the resource
// instead of repeating its wording here.
std::u16string MessageText(unsigned id) { return plat::ProgramResources().String(id); }

class ArrangeTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterTextObjectTraits();
    RegisterTimeBoxTraits();
    RegisterObjectTraits(CBarcodeLike::runtimeClass, {.kinds = {ObjectKind::BarCode}});
    RegisterObjectTraits(COleLike::runtimeClass, {.kinds = {ObjectKind::OleObj}});
    RegisterObjectTraits(CTableLike::runtimeClass,
                         {.kinds = {ObjectKind::Table},
                          .tableSelectedCellCount = [](const CFrame* t) { return static_cast<const CTableLike*>(t)->selectedCells; }});
  }
  void TearDown() override {
    // The traits are registered per class, outside any one test object, so the three test kinds
    // are taken out again before the base fixture is torn down.
    for (const auto* cls : {&CBarcodeLike::runtimeClass, &COleLike::runtimeClass, &CTableLike::runtimeClass})
      UnregisterObjectTraits(*cls);
    ViewTest::TearDown();
  }

  void Command(unsigned id) { view_->SendMessage(plat::WM_COMMAND, id); }
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(*view_, true);
    return ui.enabled();
  }
  // Counts the undo slots flagged 1. Tests that expect an absolute count clear the history between
  // cases; the others compare with a count taken beforehand.
  int UndoSteps() const { return int(std::count(doc_->m_undoValid.begin(), doc_->m_undoValid.end(), 1)); }
  template <class T>
  T* Add(std::unique_ptr<T> obj) {
    // The raw pointer has to be taken before the move, because the document owns the object from
    // then on. It is good only until the object is deleted or an undo replaces it.
    T* raw = obj.get();
    doc_->AddObject(std::move(obj));
    return raw;
  }
  // The null selection empties the list, then each object is added in the order given. Tests use
  // that order on purpose, often different from the stacking order, to show which of the two a
  // command goes by.
  void SelectOnly(std::initializer_list<CFrame*> objects) {
    view_->Select(nullptr, false, false);
    for (CFrame* o : objects) view_->Select(o, true, false);
  }
  std::vector<CFrame*> Order() const { return doc_->GetObjectPointers(); }

  // Runs `command` and checks that it took one undo step, and that undo gives back the label as
  // it was saved before.
  void ExpectOneUndoStep(const std::function<void()>& command) {
    // The label is compared in its saved form, so a field that undo fails to bring back shows up
    // even if no test names it. Undo replaces the objects with copies: pointers taken before this
    // call are stale afterwards, and checks on objects the command touched belong inside
    // `command`.
    const auto before = Saved();
    const int steps = UndoSteps();
    command();
    EXPECT_EQ(UndoSteps(), steps + 1);
    // A command that records a step without changing anything fails here, so this helper suits
    // only commands that really alter the label.
    EXPECT_NE(Saved(), before);
    doc_->OnEditUndo();
    const auto after = Saved();
    // Both ends are passed so that saves of different length can be compared. Equality needs both
    // iterators at their ends; one that stops early means a changed byte or a shorter save, and
    // the message prints -1 for the side that ran out.
    const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    EXPECT_TRUE(differ.first == before.end() && differ.second == after.end())
        << "undo gave back different bytes from offset " << (differ.first - before.begin()) << " of " << before.size()
        << ": " << int(differ.first != before.end() ? *differ.first : -1) << " became "
        << int(differ.second != after.end() ? *differ.second : -1);
  }
};

TEST_F(ArrangeTest, AlignMovesEveryObjectToTheSelectionBoxAsOneUndoStep) {
  // Centring moves an object by the difference of the two midpoints. For ID_ARRANGE_UD_CENTER the
  // box midpoint is 160 / 2 = 80; a has 25 and moves by 55 to 55..105, b has 130 and moves by -50
  // to 50..110.
  struct Case {
    unsigned id;
    plat::Rect a, b;  // after the command
  };
  // Before: a = (0, 0, 101, 50), b = (10, 100, 21, 160); the box is (0, 0, 101, 160).
  const Case cases[] = {
      {ID_ARRANGE_LEFT, {0, 0, 101, 50}, {0, 100, 11, 160}},
      {ID_ARRANGE_LR_CENTER, {0, 0, 101, 50}, {45, 100, 56, 160}},  // 50 - 15 = 35
      {ID_ARRANGE_RIGHT, {0, 0, 101, 50}, {90, 100, 101, 160}},
      {ID_ARRANGE_UP, {0, 0, 101, 50}, {10, 0, 21, 60}},
      {ID_ARRANGE_UD_CENTER, {0, 55, 101, 105}, {10, 50, 21, 110}},
      {ID_ARRANGE_DOWN, {0, 110, 101, 160}, {10, 100, 21, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ClearObjects();
    CDrawRect* a = AddRect({0, 0, 101, 50});
    CDrawRect* b = AddRect({10, 100, 21, 160}, CDrawRect::kEllipse);
    // Selected in the reverse of document order; the target is the box around both, so neither the
    // first nor the last selected object serves as the reference.
    SelectOnly({b, a});
    EXPECT_TRUE(Enabled(c.id));
    const auto before = Saved();
    Command(c.id);
    EXPECT_EQ(a->m_rcPosition, c.a);
    EXPECT_EQ(b->m_rcPosition, c.b);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_TRUE(doc_->IsModified());
    plat::Rect box;
    // The bounds are taken again after the move because the selection can shrink: ID_ARRANGE_UP
    // brings the height from 160 down to 60, and the read-out must show the new size.
    ASSERT_TRUE(CTavikView::GetObjectListBounds(&box, view_->m_selection, 0));
    EXPECT_EQ(frame_.sizeText, FormatInchPair(box.Width(), box.Height())) << "the size read-out follows";
    doc_->OnEditUndo();
    EXPECT_EQ(Saved(), before);
    // Each case expects exactly one step, so the history must be empty before the next one starts.
    doc_->ClearUndoHistory();
  }
  // A box set by one object leaves it in place and is still one undo step.
  ClearObjects();
  // Both left edges are already at 0, so the saved bytes stay equal. Align records its step even
  // then, unlike the spacing commands, which record none when nothing moves.
  AddRect({0, 0, 100, 100});
  AddRect({0, 20, 50, 60});
  view_->OnEditSelectAll();
  const auto unmoved = Saved();
  Command(ID_ARRANGE_LEFT);
  EXPECT_EQ(Saved(), unmoved);
  EXPECT_EQ(UndoSteps(), 1);
  doc_->ClearUndoHistory();
  // Halves truncate toward zero: the box (-101 .. 0) centres on -50, the object (-20 .. -10) on -15.
  ClearObjects();
  // The midpoint of the box is -101 / 2 = -50, where rounding down would give -51. The shift is
  // -50 + 15 = -35, taking -20..-10 to -55..-45; with rounding down it would end one unit further
  // left.
  AddRect({-101, 0, 0, 10});
  CDrawRect* b = AddRect({-20, 20, -10, 30});
  view_->OnEditSelectAll();
  Command(ID_ARRANGE_LR_CENTER);
  EXPECT_EQ(b->m_rcPosition, (plat::Rect{-55, 20, -45, 30}));
  // The same along y: the box (-101 .. 0) centres on -50, the object (-20 .. -10) on -15.
  ClearObjects();
  AddRect({0, -101, 10, 0});
  b = AddRect({20, -20, 30, -10});
  view_->OnEditSelectAll();
  Command(ID_ARRANGE_UD_CENTER);
  EXPECT_EQ(b->m_rcPosition, (plat::Rect{20, -55, 30, -45}));
}

TEST_F(ArrangeTest, AFixedObjectOrAGroupHoldingOneRefusesAlignAndSpacing) {
  CDrawRect* a = AddRect({0, 0, 100, 50});
  CDrawRect* b = AddRect({200, 100, 300, 150});
  CDrawRect* c = AddRect({400, 300, 500, 350});
  // Only c is fixed. Grouped with the free a and b it gives the group the mixed state 2, and that
  // is enough for the whole group to count as fixed.
  c->m_nFixPosition = 1;
  int dialogs = 0;
  // A dialog that did open would be accepted, not cancelled, so a refusal that came too late would
  // also show in the saved label.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    ++dialogs;
    d.ClickButton(plat::IDOK);
  });
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  SelectOnly({a, b, c});
  view_->OnObjectGroup();
  CFrame* group = view_->m_selection.front();
  EXPECT_EQ(static_cast<CGroupFrame*>(group)->m_nFixPositionState, 2);
  EXPECT_EQ(group->m_nFixPosition, 1);
  // d is free to move, but one fixed object in the selection refuses the whole command, so d must
  // stay where it is too.
  CDrawRect* d = AddRect({600, 600, 700, 700});
  SelectOnly({group, d});
  // Taken after grouping, which changes the label and records a step of its own.
  const auto before = Saved();
  const int steps = UndoSteps();
  for (unsigned id : {ID_ARRANGE_LEFT, ID_ARRANGE_DOWN, ID_ARRANGE_HORZ, ID_ARRANGE_VERT}) Command(id);
  // One message for each of the four commands. For the two spacing commands the refusal comes
  // before the dialog, which is why the dialog count stays 0.
  EXPECT_EQ(messages, std::vector<std::u16string>(4, MessageText(43060)));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(ArrangeTest, HorizontalSpacingOrdersByLeftEdgeThenStackingAndShowsTheGapInInches) {
  // front50 and back50 share the left edge 50, so only their stacking order can decide which is
  // placed first. The selection order below agrees with neither the left edges nor the stacking.
  CDrawRect* front50 = AddRect({50, 0, 150, 40});   // later in the list: front-most of the two
  CDrawRect* at100 = AddRect({100, 100, 130, 140});
  CDrawRect* back50 = AddRect({50, 200, 80, 240});
  // Back-most first in the document: move the one at 50 that is selected first to the back.
  view_->Select(back50, false, false);
  Command(ID_ORDER_BOTTOM);
  ASSERT_EQ(Order(), (std::vector<CFrame*>{back50, front50, at100}));
  SelectOnly({at100, front50, back50});
  std::u16string shown;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    ASSERT_NE(dynamic_cast<CArrangeHorzDlg*>(&d), nullptr);
    shown = d.GetDlgItemText(CArrangeHorzDlg::IDC_SPACING);
    d.ClickButton(plat::IDOK);
  });
  ExpectOneUndoStep([&] { Command(ID_ARRANGE_HORZ); });
  EXPECT_EQ(shown, u"0.08") << "2.0 mm";
  // The typed 0.08 inch is 2.032 mm, but the gap is kept as whole tenths of a millimetre: 20
  // units, so 2.0.
  EXPECT_FLOAT_EQ(view_->m_fHorzSpacing, 2.0f);
  // Undo put copies in place, in the same order and selection.
  back50 = static_cast<CDrawRect*>(Order()[0]);
  front50 = static_cast<CDrawRect*>(Order()[1]);
  at100 = static_cast<CDrawRect*>(Order()[2]);
  Command(ID_ARRANGE_HORZ);
  // The back one at 50 stays; 0.08 inch is 20 units.
  EXPECT_EQ(back50->m_rcPosition, (plat::Rect{50, 200, 80, 240}));
  // back50 ends at 80, so this one starts at 80 + 20 = 100 and keeps its width of 100. The next
  // starts at 200 + 20 = 220.
  EXPECT_EQ(front50->m_rcPosition, (plat::Rect{100, 0, 200, 40}));
  EXPECT_EQ(at100->m_rcPosition, (plat::Rect{220, 100, 250, 140}));
  // Spaced already: nothing moves, no undo step.
  const int steps = UndoSteps();
  Command(ID_ARRANGE_HORZ);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(at100->m_rcPosition, (plat::Rect{220, 100, 250, 140}));
  // The remembered gap is truncated to whole 1/10 mm before it is shown: 1.99 mm is 19 units.
  view_->m_fHorzSpacing = 1.99f;
  Command(ID_ARRANGE_HORZ);
  // 19 units are 1.9 mm or 0.0748 inch, shown as 0.07. Without the truncation 1.99 mm would be
  // 0.0783 inch and read 0.08.
  EXPECT_EQ(shown, u"0.07");
}

TEST_F(ArrangeTest, SpacingAbutsWithGapZeroPilesUpAtTheLimitAndCancelLeavesAll) {
  CDrawRect* a = AddRect({0, 29000, 100, 29500});
  CDrawRect* b = AddRect({100, 1000, 300, 20000});
  CDrawRect* c = AddRect({50, 500, 250, 700});
  CDrawRect* d = AddRect({200, 29900, 250, 29950});
  view_->OnEditSelectAll();
  std::u16string gap = u"0.00";
  int button = plat::IDOK;
  // gap and button are captured by reference, so this one hook serves all three runs below with
  // whatever they were last set to.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
    ASSERT_NE(dynamic_cast<CArrangeVertDlg*>(&dlg), nullptr);
    dlg.SetDlgItemText(CArrangeVertDlg::IDC_SPACING, gap);
    dlg.ClickButton(button);
  });
  // Ordered by top: c (500), b (1000), a (29000), d (29900). Gap 0: each starts at the one before's bottom.
  Command(ID_ARRANGE_VERT);
  EXPECT_EQ(c->m_rcPosition, (plat::Rect{50, 500, 250, 700}));
  // c keeps its place as the topmost object and ends at 700; b is 19000 high and so runs from 700
  // to 19700.
  EXPECT_EQ(b->m_rcPosition, (plat::Rect{100, 700, 300, 19700}));
  EXPECT_EQ(a->m_rcPosition, (plat::Rect{0, 19700, 100, 20200}));
  EXPECT_EQ(d->m_rcPosition, (plat::Rect{200, 20200, 250, 20250}));
  EXPECT_FLOAT_EQ(view_->m_fVertSpacing, 0.0f);
  // 24.8 inches (6299 units) carries a past 30000: it ends there, and d goes from there and piles too.
  gap = u"24.80";
  Command(ID_ARRANGE_VERT);
  EXPECT_EQ(b->m_rcPosition, (plat::Rect{100, 6999, 300, 25999}));
  // b ends at 25999, so a would start at 25999 + 6299 = 32298. It is held back so that its bottom
  // is at 30000, and its height of 500 puts the top at 29500.
  EXPECT_EQ(a->m_rcPosition, (plat::Rect{0, 29500, 100, 30000}));
  // d would start at 30000 + 6299 and is held at the same limit, so it overlaps a instead of being
  // squeezed or refused.
  EXPECT_EQ(d->m_rcPosition, (plat::Rect{200, 29950, 250, 30000}));
  EXPECT_FLOAT_EQ(view_->m_fVertSpacing, 629.9f);
  const auto before = Saved();
  const int steps = UndoSteps();
  // A cancelled dialog must leave the objects, the undo history and the remembered gap alone,
  // although 0.50 has been typed into it.
  button = plat::IDCANCEL;
  gap = u"0.50";
  Command(ID_ARRANGE_VERT);
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_FLOAT_EQ(view_->m_fVertSpacing, 629.9f);
}

TEST_F(ArrangeTest, SpacingDialogRefusesOutOfRangeAndTheArrowsStayInside) {
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal);
    CArrangeHorzDlg horz;
    CArrangeVertDlg vert;
    // The two dialogs are sibling types, so the cast gives the conditional their common base. The
    // reference binds to horz or vert itself, not to a copy.
    CArrangeSpacingDlg& dlg = horizontal ? static_cast<CArrangeSpacingDlg&>(horz) : vert;
    const unsigned edit = horizontal ? CArrangeHorzDlg::IDC_SPACING : CArrangeVertDlg::IDC_SPACING;
    const unsigned spin = horizontal ? CArrangeHorzDlg::IDC_SPACING_SPIN : CArrangeVertDlg::IDC_SPACING_SPIN;
    // The dialog holds its gap in inches, the same number that is typed, while the view remembers
    // the gap in millimetres.
    dlg.m_fSpacing = 24.8f;
    std::vector<std::u16string> messages;
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return plat::IDOK;
    });
    std::vector<std::u16string> steps;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      int lower = -1, upper = -1;
      d.Item<plat::SpinButton>(spin)->GetRange(lower, upper);
      EXPECT_EQ(lower, 0);
      EXPECT_EQ(upper, 25);
      EXPECT_EQ(d.GetDlgItemText(edit), u"24.80");
      // The spin button's own range goes up to 25, yet a click at 24.80 leaves the text at 24.80:
      // the upper limit holds for the arrows as well.
      d.Item<plat::SpinButton>(spin)->ClickUp();
      steps.push_back(d.GetDlgItemText(edit));
      // From 0.01 the first click down can only reach zero, and the second shows that the value
      // stays there and does not turn negative.
      d.SetDlgItemText(edit, u"0.01");
      d.Item<plat::SpinButton>(spin)->ClickDown();
      d.Item<plat::SpinButton>(spin)->ClickDown();
      steps.push_back(d.GetDlgItemText(edit));
      d.SetDlgItemText(edit, u"30");
      d.ClickButton(plat::IDOK);
      // 30 is out of range, so OK shows the one message and the dialog stays open. The 1.25 typed
      // next is accepted and closes it.
      EXPECT_TRUE(d.IsRunning());
      d.SetDlgItemText(edit, u"1.25");
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(steps, (std::vector<std::u16string>{u"24.80", u"0.00"}));
    EXPECT_EQ(messages.size(), 1u) << "the range message";
    EXPECT_FLOAT_EQ(dlg.m_fSpacing, 1.25f);
  }
}

TEST_F(ArrangeTest, OrderCommandsMoveTheOneSelectedObject) {
  struct Case {
    unsigned id;
    // The document lists objects from back to front, so index 0 is the back-most. TOP and BOTTOM
    // go all the way to an end, FRONT and REAR one place; an object already at that end stays and
    // records no step.
    int index;                   // of the selected object among a, b, c
    std::vector<int> after;      // the order afterwards
    bool step;                   // an undo step recorded
  };
  const Case cases[] = {
      {ID_ORDER_TOP, 0, {1, 2, 0}, true},     {ID_ORDER_TOP, 2, {0, 1, 2}, false},
      {ID_ORDER_BOTTOM, 2, {2, 0, 1}, true},  {ID_ORDER_BOTTOM, 0, {0, 1, 2}, false},
      {ID_ORDER_FRONT, 0, {1, 0, 2}, true},   {ID_ORDER_FRONT, 2, {0, 1, 2}, false},
      {ID_ORDER_REAR, 2, {0, 2, 1}, true},    {ID_ORDER_REAR, 0, {0, 1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " on " << c.index);
    ClearObjects();
    doc_->ClearUndoHistory();
    // Braced initialisers are evaluated from left to right, so an index in this vector is also the
    // object's place in the stacking order.
    const std::vector<CFrame*> objects{AddRect({0, 0, 10, 10}), AddRect({5, 5, 20, 20}, CDrawRect::kEllipse),
                                       AddRect({0, 0, 30, 0}, CDrawRect::kLine)};
    SelectOnly({objects[std::size_t(c.index)]});
    EXPECT_TRUE(Enabled(c.id));
    const auto before = Saved();
    Command(c.id);
    std::vector<CFrame*> expected;
    for (int i : c.after) expected.push_back(objects[std::size_t(i)]);
    // Pointers are compared before the undo below, which would put copies in place of these
    // objects.
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(UndoSteps(), c.step ? 1 : 0);
    if (c.step) {
      doc_->OnEditUndo();
      EXPECT_EQ(Saved(), before);
    }
  }
  view_->OnEditSelectAll();
  EXPECT_FALSE(Enabled(ID_ORDER_TOP)) << "exactly one object";
}

TEST_F(ArrangeTest, GroupKeepsStackingOrderBecomesFrontMostAndUngroupBringsMembersForward) {
  CDrawRect* a = AddRect({0, 0, 100, 100});
  auto text = std::make_unique<CDrawText>(plat::Rect{100, 50, 300, 150});
  CDrawText* t = Add(std::move(text));
  CDrawTimeBox* stamp = Add(std::make_unique<CDrawTimeBox>(plat::Rect{200, 100, 400, 200}));
  CDrawRect* other = AddRect({500, 500, 600, 600});
  Saved();  // a new stamp takes its line-alignment code when it is first stored
  view_->Select(nullptr, false, false);
  Command(ID_OBJECT_GROUP);
  EXPECT_EQ(Order().size(), 4u) << "nothing selected, nothing grouped";
  EXPECT_EQ(UndoSteps(), 0);
  // stamp is selected first though it lies above a and t. The members must come out as a, t,
  // stamp, which shows that grouping follows the stacking order.
  SelectOnly({stamp, a, t});
  CGroupFrame* group = nullptr;
  ExpectOneUndoStep([&] {
    Command(ID_OBJECT_GROUP);
    group = dynamic_cast<CGroupFrame*>(view_->m_selection.front());
    // A failed assertion here leaves only the lambda; the undo and its comparison in
    // ExpectOneUndoStep still run.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(view_->m_selection.size(), 1u);
    EXPECT_EQ(Order(), (std::vector<CFrame*>{other, group}));
    ASSERT_EQ(group->Members().size(), 3u);
    EXPECT_EQ(group->Members()[0].get(), a);
    EXPECT_EQ(group->Members()[1].get(), t);
    EXPECT_EQ(group->Members()[2].get(), stamp);
    EXPECT_EQ(group->m_rcPosition, (plat::Rect{0, 0, 400, 200}));
    EXPECT_EQ(group->m_nFixPositionState, 0);
    EXPECT_EQ(group->m_nFixPosition, 0);
    // Each member keeps its edges as fractions of the group box. The text spans 100..300 of 0..400
    // across and 50..150 of 0..200 down, so it gets 0.25 and 0.75 both ways.
    EXPECT_DOUBLE_EQ(t->m_dGroupLeft, 0.25);
    EXPECT_DOUBLE_EQ(t->m_dGroupTop, 0.25);
    EXPECT_DOUBLE_EQ(t->m_dGroupRight, 0.75);
    EXPECT_DOUBLE_EQ(t->m_dGroupBottom, 0.75);
  });
  // Undo put copies in place of the objects, with the same selection.
  const std::vector<CFrame*> restored = Order();
  ASSERT_EQ(restored.size(), 4u);
  CFrame *a2 = restored[0], *t2 = restored[1], *stamp2 = restored[2];
  other = static_cast<CDrawRect*>(restored[3]);
  // The next group command has no selection made for it; it relies on undo having selected the
  // three restored copies again.
  ASSERT_EQ(view_->m_selection.size(), 3u);
  Command(ID_OBJECT_GROUP);
  group = dynamic_cast<CGroupFrame*>(view_->m_selection.front());
  ASSERT_NE(group, nullptr);
  view_->Select(group, false, false);
  // Sent to the back so that ungrouping has something to show: if the members simply took the
  // group's place they would come out behind `other`.
  Command(ID_ORDER_BOTTOM);
  ASSERT_EQ(Order().front(), group);
  // The group lies behind `other`: its members come out in front, selected; other stays unselected.
  SelectOnly({group, other});
  EXPECT_TRUE(Enabled(ID_OBJECT_UN_GROUP));
  ExpectOneUndoStep([&] {
    Command(ID_OBJECT_UN_GROUP);
    // Grouping and ungrouping hand over the same objects, so the pointers taken before the group
    // was made still match here.
    EXPECT_EQ(Order(), (std::vector<CFrame*>{other, a2, t2, stamp2}));
    EXPECT_EQ(view_->m_selection, (std::vector<CFrame*>{a2, t2, stamp2}));
    // The fractions return to the whole-box values 0 and 1 when the member leaves the group. The
    // position stays as it was, since the group was never resized.
    EXPECT_DOUBLE_EQ(t2->m_dGroupLeft, 0.0);
    EXPECT_DOUBLE_EQ(t2->m_dGroupBottom, 1.0);
    EXPECT_EQ(t2->m_rcPosition, (plat::Rect{100, 50, 300, 150}));
  });
}

TEST_F(ArrangeTest, GroupMemberFixedStateFollowsTheMembers) {
  struct Case {
    std::vector<int> members;  // fixed flag of each; 2 for an inner group of mixed members
    // 0 means no member is fixed, 1 all of them, 2 a mixture. An inner group in state 2 makes the
    // outer one mixed too, even beside a fully fixed member, as in {2, 1}.
    int state;
  };
  const Case cases[] = {{{0, 0}, 0}, {{1, 1}, 1}, {{1, 0}, 2}, {{0, 1}, 2}, {{1, 1, 0}, 2}, {{2, 0}, 2}, {{0, 2}, 2}, {{2, 1}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.members.size() << " members, expect " << c.state);
    ClearObjects();
    view_->Select(nullptr, false, false);
    std::vector<CFrame*> selected;
    for (std::size_t i = 0; i < c.members.size(); ++i) {
      const int x = int(i) * 200;
      if (c.members[i] == 2) {
        CDrawRect* p = AddRect({x, 0, x + 50, 50});
        CDrawRect* q = AddRect({x + 60, 0, x + 100, 50});
        // One fixed and one free rectangle give the inner group its state 2.
        p->m_nFixPosition = 1;
        SelectOnly({p, q});
        Command(ID_OBJECT_GROUP);
        selected.push_back(view_->m_selection.front());
      } else {
        CDrawRect* r = AddRect({x, 0, x + 100, 50});
        r->m_nFixPosition = c.members[i];
        selected.push_back(r);
      }
    }
    // Building an inner group changes the selection, so it is made afresh from the collected list.
    // SelectOnly takes only an initializer list, hence the loop.
    view_->Select(nullptr, false, false);
    for (CFrame* o : selected) view_->Select(o, true, false);
    Command(ID_OBJECT_GROUP);
    auto* group = dynamic_cast<CGroupFrame*>(view_->m_selection.front());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_nFixPositionState, c.state);
    // The plain flag does not tell mixed from fully fixed: it is 1 for both.
    EXPECT_EQ(group->m_nFixPosition, c.state != 0 ? 1 : 0);
  }
}

TEST_F(ArrangeTest, MirrorAndRotateTurnEachObjectInPlace) {
  CDrawRect* box = AddRect({0, 0, 100, 50});
  CDrawRect* ellipse = AddRect({200, 0, 300, 40}, CDrawRect::kEllipse);
  SelectOnly({box, ellipse});
  ExpectOneUndoStep([&] {
    Command(ID_ROTATE);
    // Each object turns about its own centre, not that of the selection. The box has its centre at
    // (50, 25), and swapping 100 by 50 to 50 by 100 gives 25..75 across and -25..75 down.
    EXPECT_EQ(box->m_rcPosition, (plat::Rect{25, -25, 75, 75}));
    EXPECT_EQ(box->m_nAngle, 270);
    EXPECT_EQ(ellipse->m_rcPosition, (plat::Rect{230, -30, 270, 70}));
  });
  // Undo put copies in place.
  box = static_cast<CDrawRect*>(Order()[0]);
  ellipse = static_cast<CDrawRect*>(Order()[1]);
  // The first rotation was undone, so it is repeated to give Mirror an angle to work on.
  Command(ID_ROTATE);
  ExpectOneUndoStep([&] {
    Command(ID_MIRROR);
    EXPECT_EQ(box->m_rcPosition, (plat::Rect{25, -25, 75, 75})) << "in its own box";
    // Mirroring turns the angle round: 360 - 270 = 90.
    EXPECT_EQ(box->m_nAngle, 90);
    EXPECT_EQ(ellipse->m_nAngle, 90);
  });
}

TEST_F(ArrangeTest, EnableRulesFollowTheSelection) {
  CDrawRect* rect = AddRect({0, 0, 100, 100});
  CDrawRect* ellipse = AddRect({0, 0, 50, 50}, CDrawRect::kEllipse);
  CDrawText* text = Add(std::make_unique<CDrawText>(plat::Rect{0, 200, 200, 300}));
  CDrawTimeBox* stamp = Add(std::make_unique<CDrawTimeBox>(plat::Rect{0, 400, 200, 500}));
  CBarcodeLike* barcode = Add(std::make_unique<CBarcodeLike>());
  COleLike* ole = Add(std::make_unique<COleLike>());
  CTableLike* table = Add(std::make_unique<CTableLike>());
  // The OLE object sits two groups deep, so Rotate is disabled only if the search goes down
  // through nested groups.
  auto inner = std::make_unique<CGroupFrame>();
  inner->AddMember(std::make_unique<COleLike>());
  auto outer = std::make_unique<CGroupFrame>();
  outer->AddMember(std::make_unique<CDrawRect>(plat::Rect{0, 0, 10, 10}));
  outer->AddMember(std::move(inner));
  CGroupFrame* oleGroup = Add(std::move(outer));

  const unsigned ids[] = {ID_ARRANGE_LEFT, ID_ARRANGE_HORZ, ID_OBJECT_GROUP, ID_ORDER_TOP, ID_OBJECT_UN_GROUP,
                          ID_MIRROR,       ID_ROTATE,       ID_EDIT_DELETE};
  struct Case {
    const char* name;
    std::vector<CFrame*> selection;
    std::vector<bool> enabled;  // in the order of `ids`
  };
  // Align, spacing and grouping need two objects, the order commands exactly one. A barcode blocks
  // Mirror only when alone, an OLE object blocks Rotate in any company, and a one-cell table
  // switches off all eight commands.
  const Case cases[] = {
      {"nothing", {}, {false, false, false, false, false, false, false, false}},
      {"one rectangle", {rect}, {false, false, false, true, false, true, true, true}},
      {"text and stamp", {text, stamp}, {true, true, true, false, false, true, true, true}},
      {"barcode alone", {barcode}, {false, false, false, true, false, false, true, true}},
      {"barcode and text", {barcode, text}, {true, true, true, false, false, true, true, true}},
      {"OLE object", {ole, ellipse}, {true, true, true, false, false, true, false, true}},
      {"group with OLE inside", {oleGroup}, {false, false, false, true, true, true, false, true}},
      {"table with one cell", {table, rect}, {false, false, false, false, false, false, false, false}},
      {"table cell and a group", {table, oleGroup}, {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->Select(nullptr, false, false);
    for (CFrame* o : c.selection) view_->Select(o, true, false);
    for (std::size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(Enabled(ids[i]), c.enabled[i]) << ids[i];
  }
  // Every kind Mirror looks past leaves it disabled when alone.
  for (ObjectKind kind : {ObjectKind::OleObj, ObjectKind::ImageObj, ObjectKind::MergeImage, ObjectKind::FlagTypeP,
                          ObjectKind::WrapAround}) {
    SCOPED_TRACE(int(kind));
    // Registering the class again replaces its kinds, so the one barcode object can stand for each
    // kind in turn.
    RegisterObjectTraits(CBarcodeLike::runtimeClass, {.kinds = {kind}});
    view_->Select(barcode, false, false);
    EXPECT_FALSE(Enabled(ID_MIRROR));
  }
  // The barcode kind is put back before the checks that follow.
  RegisterObjectTraits(CBarcodeLike::runtimeClass, {.kinds = {ObjectKind::BarCode}});
  view_->Select(table, false, false);
  view_->Select(rect, true, false);
  // A table with two selected cells is no table-cell selection.
  table->selectedCells = 2;
  EXPECT_TRUE(Enabled(ID_ARRANGE_LEFT));
  EXPECT_TRUE(Enabled(ID_EDIT_SELECT_ALL));
  // The current tool is a static shared by all tests, so it must go back to 0 before this one
  // ends.
  CDrawTool::s_nCurrentShape = kCellShape;
  EXPECT_FALSE(Enabled(ID_EDIT_SELECT_ALL));
  EXPECT_FALSE(Enabled(ID_EDIT_DELETE));
  CDrawTool::s_nCurrentShape = 0;
  ClearObjects();
  view_->Select(nullptr, false, false);
  // Select All depends on the document having objects, not on what is selected.
  EXPECT_FALSE(Enabled(ID_EDIT_SELECT_ALL));
}

TEST_F(ArrangeTest, CtrlAAndDeleteKeysRunTheirCommandsWhenEnabled) {
  CDrawRect* a = AddRect({0, 0, 100, 100});
  AddRect({200, 0, 300, 100});
  view_->SetFocus();
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(view_->m_selection.size(), 2u);
  view_->Select(a, false, false);
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc_->GetObjects().size(), 1u);
  EXPECT_EQ(UndoSteps(), 1);
  // The cell tool disables both: the keys do nothing then.
  CDrawTool::s_nCurrentShape = kCellShape;
  Key(Qt::Key_A, Qt::ControlModifier);
  // One object is still in the document, so a Ctrl+A that got through would have selected it.
  EXPECT_TRUE(view_->m_selection.empty());
  CDrawTool::s_nCurrentShape = 0;
  Key(Qt::Key_A);
  EXPECT_TRUE(view_->m_selection.empty()) << "A alone is no command";
}

TEST_F(ArrangeTest, EveryCommandIsLoggedAsTheUserGivesIt) {
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDCANCEL); });
  const std::pair<unsigned, const char*> commands[] = {
      {ID_ARRANGE_LEFT, "ID_ARRANGE_LEFT"}, {ID_ARRANGE_LR_CENTER, "ID_ARRANGE_LR_CENTER"},
      {ID_ARRANGE_RIGHT, "ID_ARRANGE_RIGHT"}, {ID_ARRANGE_UP, "ID_ARRANGE_UP"},
      {ID_ARRANGE_UD_CENTER, "ID_ARRANGE_UD_CENTER"}, {ID_ARRANGE_DOWN, "ID_ARRANGE_DOWN"},
      {ID_ARRANGE_HORZ, "ID_ARRANGE_HORZ"}, {ID_ARRANGE_VERT, "ID_ARRANGE_VERT"}, {ID_ORDER_TOP, "ID_ORDER_TOP"},
      {ID_ORDER_BOTTOM, "ID_ORDER_BOTTOM"}, {ID_ORDER_FRONT, "ID_ORDER_FRONT"}, {ID_ORDER_REAR, "ID_ORDER_REAR"},
      {ID_OBJECT_GROUP, "ID_OBJECT_GROUP"}, {ID_OBJECT_UN_GROUP, "ID_OBJECT_UN_GROUP"}, {ID_MIRROR, "ID_MIRROR"},
      {ID_ROTATE, "ID_ROTATE"}, {ID_EDIT_SELECT_ALL, "ID_EDIT_SELECT_ALL"}, {ID_EDIT_DELETE, "ID_EDIT_DELETE"},
  };
  // With nothing selected each one stops early, after its log entry.
  for (const auto& c : commands) Command(c.first);
  std::string text;
  // The entries are gathered from every file in the log folder, so the test need not know a log
  // file's name.
  for (const auto& entry : std::filesystem::directory_iterator(theApp().m_logFolder)) {
    std::ifstream in(entry.path());
    text.append(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t at = 0;
  for (const auto& c : commands) {
    // Each search starts from the previous match, so the entries must appear in the order the
    // commands were given. The commas on both sides keep a name from matching inside a longer one.
    at = text.find(std::string(",") + c.second + ",\n", at);
    ASSERT_NE(at, std::string::npos) << c.second << " in order\n" << text;
  }
}

TEST_F(ArrangeTest, SelectAllAndDeleteAlsoClearOtherViewsSelections) {
  CDrawRect* a = AddRect({0, 0, 100, 100});
  CDrawRect* b = AddRect({200, 0, 300, 100});
  CDrawRect* c = AddRect({400, 0, 500, 100});
  CTavikView second;
  second.AttachDocument(doc_.get());
  second.Select(a, false, false);
  second.Select(c, true, false);
  view_->Select(b, false, false);
  Command(ID_EDIT_SELECT_ALL);
  // b was selected already and keeps its place at the front; the others are added behind it in
  // document order.
  EXPECT_EQ(view_->m_selection, (std::vector<CFrame*>{b, a, c}));
  EXPECT_EQ(UndoSteps(), 0);
  // Narrowed to a and b so that c survives the delete and can be looked for in both the document
  // and the second view.
  view_->Select(a, false, false);
  view_->Select(b, true, false);
  ExpectOneUndoStep([&] {
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(Order(), std::vector<CFrame*>{c});
    EXPECT_TRUE(view_->m_selection.empty());
    // The second view had a and c selected. It loses only the deleted a, since a pointer to it
    // must not stay in any view's selection.
    EXPECT_EQ(second.m_selection, std::vector<CFrame*>{c});
  });
  // second is a local attached to the fixture's document, so it is detached before it goes out of
  // scope.
  second.AttachDocument(nullptr);
}

}  // namespace
}  // namespace view_test
