// The right button on the real widget: how it adjusts the selection, which items of the context
// menu its rules enable, that the chosen item reaches the view as its command, and the zoom
// tool's step out.

#include <algorithm>
#include <map>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "design/document/dialogs/rect_dlg.h"
#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/tests/stand_in_objects.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/tests/window_press.h"

// An object whose kind each case registers, for the kinds the bordering rule names.
class CBorderingKindProbe : public CFrame {
  // Gives the class a runtimeClass of its own, the key under which the bordering test registers
  // one kind after another.
  PLAT_SERIAL(CBorderingKindProbe, CFrame, 0)

 public:
  using CFrame::CFrame;
};

namespace view_test {
namespace {

// The 1 already has type ModelFlags, so the shift is done in that type and not in int.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

// A view whose Paste is handled: the tests see the state the command runs in.
class PastingView : public CTavikView {
 public:
  // Stands in for the clipboard: the paste command's update handler answers with it, so a test can
  // switch Paste on without copying anything.
  bool clipboardHoldsObjects = false;
  // One entry for each Paste that ran: the paste-at-cursor flag and the kept cursor point.
  std::vector<std::pair<bool, plat::Point>> pastes;
  // Both values are copied while the command runs, so later changes to the view can't alter what
  // the test sees.
  void OnEditPaste() { pastes.emplace_back(m_bPasteAtCursor, m_ptCursorDoc); }
  void OnUpdateEditPaste(plat::CmdUI& ui) { ui.Enable(clipboardHoldsObjects); }
  const plat::CommandMap& GetCommandMap() const override {
    // The base view's map is passed in as the parent, so commands other than Paste still find
    // their usual handlers. The map is static because a reference to it is returned.
    static const plat::CommandMap map(&CTavikView::GetCommandMap(), {
        plat::on::Command(menu_item::ID_EDIT_PASTE, &PastingView::OnEditPaste),
        plat::on::Update(menu_item::ID_EDIT_PASTE, &PastingView::OnUpdateEditPaste),
    });
    return map;
  }
};

class ContextMenuTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // With this model the conversion and bordering items can come on; the cases further down show
    // them off for Bit(3).
    theApp().m_modelFlags = Bit(23);
  }
  // Right-clicks at a document point; the menu shown (its items' states by id) or none.
  std::optional<std::map<unsigned, bool>> RightClick(plat::Point doc, unsigned choose = 0) {
    // Stays empty unless the hook is called, which lets a test tell "no menu came up" from a menu
    // without items.
    std::optional<std::map<unsigned, bool>> shown;
    // The hook takes the place of the user: it notes the item states and returns the id to choose.
    // The default 0 chooses nothing.
    plat::ScopedPopupMenuHook hook([&](const plat::Menu& menu) {
      shown.emplace();
      Collect(menu, *shown);
      return choose;
    });
    const plat::Point p = ViewTest::At(doc);
    // Press and release are both sent, so the tests don't depend on which of the two brings up the
    // menu.
    plat::test::HoldAt(view_->widget(), QPoint(p.x, p.y), Qt::NoModifier, Qt::RightButton);
    plat::test::ReleaseAt(view_->widget(), QPoint(p.x, p.y), Qt::NoModifier, Qt::RightButton);
    return shown;
  }
  // Flattens the menu by walking into nested pop-ups. A nested pop-up's own entry and the
  // separators are not recorded, so the size of the map is the number of distinct commands.
  static void Collect(const plat::Menu& menu, std::map<unsigned, bool>& states) {
    for (const auto& item : menu.items()) {
      if (item.popup) Collect(*item.popup, states);
      else if (!(item.flags & plat::MF_SEPARATOR)) states[item.id] = !(item.flags & plat::MF_GRAYED);
    }
  }
  // The rules for a click at `p` on the selection as it is, and the pop-up they are for.
  std::map<unsigned, bool> Rules(plat::Point p = {}, int* popup = nullptr) {
    // Starts at -1, which is neither of the pop-up numbers the tests expect (0 for editing, 1 for
    // cells), so a value that was never set shows up.
    int shown = -1;
    std::map<unsigned, bool> rules;
    // Asks the view for its rules without a click, so neither the selection nor the tool goes
    // through the click handling first.
    for (const auto& [id, on] : view_->ContextMenuRules(p, &shown)) rules[id] = on;
    if (popup != nullptr) *popup = shown;
    return rules;
  }
};

TEST_F(ContextMenuTest, EmptySpaceClearsTheSelectionAndGreysEveryItemButPaste) {
  CDrawRect* rect = AddRect({100, 100, 300, 300});
  SelectOnly({rect});
  const auto shown = RightClick({800, 800});
  ASSERT_TRUE(shown);
  EXPECT_TRUE(view_->m_selection.empty());
  // Items of nested pop-ups are counted too, as Collect flattens them.
  EXPECT_EQ(shown->size(), 23u) << "the Normal pop-up's items";
  for (const auto& [id, enabled] : *shown) EXPECT_FALSE(enabled) << id;
  // Paste follows the paste command's rule (the clipboard); nothing else changes with it.
  view_.reset();
  // The fixture's view is replaced by the derived one on the same document. The raw pointer is
  // kept because view_ only gives access to the base class.
  auto pasting = std::make_unique<PastingView>();
  PastingView* view = pasting.get();
  view_ = std::move(pasting);
  view_->AttachDocument(doc_.get());
  ASSERT_TRUE(view_->CreateView(nullptr, {0, 0, 900, 700}));
  view->clipboardHoldsObjects = true;
  // Passing the id makes the hook choose Paste, so this one click checks both the item states and
  // the command that follows.
  const auto again = RightClick({800, 800}, menu_item::ID_EDIT_PASTE);
  ASSERT_TRUE(again);
  // Compares in both directions: Paste has to be on and each other item off.
  for (const auto& [id, enabled] : *again) EXPECT_EQ(enabled, id == menu_item::ID_EDIT_PASTE) << id;
  // Chosen from the menu, Paste runs with the flag set and the click point kept.
  ASSERT_EQ(view->pastes.size(), 1u);
  EXPECT_TRUE(view->pastes[0].first);
  // The click reaches the widget in whole pixels, so the expected point makes the same trip to
  // client coordinates and back instead of being compared with {800, 800} directly.
  EXPECT_EQ(view->pastes[0].second, view_->ClientToDoc(ViewTest::At({800, 800})));
}

TEST_F(ContextMenuTest, TheClickedObjectDecidesTheSelectionAndTheRules) {
  CDrawRect* a = AddRect({100, 100, 300, 300});
  CDrawRect* b = AddRect({400, 100, 600, 300});
  CDrawRect* c = AddRect({700, 100, 900, 300});
  // An unselected object becomes the only one: the order items are on, the align items off.
  SelectOnly({a, b});
  // The point lies in c, which spans 700 to 900 across and is not selected.
  auto shown = RightClick({800, 200});
  ASSERT_TRUE(shown);
  EXPECT_EQ(view_->m_selection, std::vector<CFrame*>{c});
  // Asked after the click, so these are the rules for c alone. Indexing the map with an id it
  // lacks gives false, so an EXPECT_FALSE here holds for a greyed item and for one without a rule.
  auto rules = Rules();
  for (unsigned id : {menu_item::ID_EDIT_CUT, menu_item::ID_EDIT_COPY, menu_item::ID_OBJECT_DELETE,
                      menu_item::ID_OBJECT_TO_FRONT, menu_item::ID_OBJECT_BACKWARD})
    EXPECT_TRUE(rules[id]) << id;
  for (unsigned id : {menu_item::ID_ALIGN_FIRST, menu_item::ID_ALIGN_LAST, menu_item::ID_OBJECT_GROUP,
                      menu_item::ID_SPACING_VERTICAL, ID_OBJECT_BATCH_SETTING, menu_item::ID_OBJECT_UNGROUP})
    EXPECT_FALSE(rules[id]) << id;
  EXPECT_TRUE((*shown)[ID_OBJECT_PROPERTY]) << "one object";
  EXPECT_TRUE((*shown)[ID_OBJECT_CHN_CUTF]);
  EXPECT_FALSE((*shown)[ID_OBJECT_BATCH_SETTING]);
  EXPECT_TRUE(rules[menu_item::ID_OBJECT_BORDERING]);
  EXPECT_TRUE((*shown)[menu_item::ID_OBJECT_BORDERING]);
  // A selected object of several keeps them all: align on, order off.
  SelectOnly({a, b});
  // This point lies in a, which is already selected, so b must stay selected with it.
  shown = RightClick({200, 200});
  ASSERT_TRUE(shown);
  EXPECT_EQ(view_->m_selection, (std::vector<CFrame*>{a, b}));
  rules = Rules();
  // Counts through the ids from first to last, which relies on the align commands being numbered
  // without gaps.
  for (unsigned id = menu_item::ID_ALIGN_FIRST; id <= menu_item::ID_ALIGN_LAST; ++id) EXPECT_TRUE(rules[id]) << id;
  EXPECT_TRUE(rules[menu_item::ID_SPACING_HORIZONTAL]);
  EXPECT_FALSE(rules[menu_item::ID_OBJECT_TO_FRONT]);
  EXPECT_TRUE((*shown)[ID_OBJECT_BATCH_SETTING]);
  EXPECT_FALSE((*shown)[ID_OBJECT_PROPERTY]) << "two rectangles have no shared dialog";
  // Convert to Print needs a cut object in the selection, and both of these are printed
  // rectangles.
  EXPECT_FALSE((*shown)[ID_OBJECT_CHN_PRINTDATA]);
}

TEST_F(ContextMenuTest, PropertiesFollowTheTextLinesAndTheChosenItemRuns) {
  auto text = [this](const plat::Rect& r, int lines) {
    auto* t = Add<CDrawText>(r);
    // The line count is set directly, so the rule can be tested without laying out real text.
    t->m_nLineCount = lines;
    return t;
  };
  CDrawText* one = text({100, 100, 300, 300}, 1);
  CDrawText* two = text({400, 100, 600, 300}, 1);
  CDrawText* many = text({700, 100, 900, 300}, 3);
  // One line against three: the two texts can't share a dialog, although both are of the same
  // class.
  SelectOnly({one, many});
  auto shown = RightClick({200, 200});
  ASSERT_TRUE(shown);
  EXPECT_FALSE((*shown)[ID_OBJECT_PROPERTY]);
  // Two texts of one line each do share one, so Properties comes on for a selection of several.
  SelectOnly({one, two});
  shown = RightClick({200, 200});
  EXPECT_TRUE((*shown)[ID_OBJECT_PROPERTY]);
  // The chosen item reaches the view: a rectangle's own dialog opens.
  CDrawRect* rect = AddRect({100, 500, 300, 700});
  // Counts only rectangle dialogs. The cast gives null for another dialog class, which adds 0, and
  // each dialog is cancelled so that the test doesn't wait for input.
  int rectDialogs = 0;
  plat::ScopedModalDialogHook dialogs([&](plat::Dialog& d) {
    rectDialogs += dynamic_cast<CRectDlg*>(&d) != nullptr;
    d.EndDialog(plat::IDCANCEL);
  });
  // The rectangle isn't selected beforehand: the click has to select it before the chosen command
  // runs, or the dialog would be for the texts.
  RightClick({200, 600}, ID_OBJECT_PROPERTY);
  EXPECT_EQ(view_->m_selection, std::vector<CFrame*>{rect});
  EXPECT_EQ(rectDialogs, 1);
  // A greyed item cannot be chosen.
  RightClick({200, 600}, ID_OBJECT_BATCH_SETTING);
  EXPECT_EQ(rectDialogs, 1);
}

TEST_F(ContextMenuTest, BorderingAndConversionRules) {
  CDrawRect* rect = AddRect({100, 100, 300, 300});
  auto* cutLine = Add<CTestCutLine>({400, 100, 600, 300});
  auto* marker = Add<CTestWireMarker>({700, 100, 900, 300});
  auto* barcode = Add<CTestBarCode>({100, 400, 300, 600});
  // The cut line is one level down, so the rules must look at a group's members and not just at
  // the group.
  CFrame* outlined = AddGroup(Make<CDrawRect>({400, 400, 500, 500}), Make<CTestCutLine>({500, 500, 600, 600}));
  struct Case {
    const char* name;
    std::vector<CFrame*> selection;
    ModelFlags model;
    int layoutMode;
    // The expected states of bordering, Convert to Cut, Convert to Print and Ungroup, in this
    // order. For {rect, marker}, the rectangle can be cut, the marker rules out bordering and
    // nothing can be turned into print data: false, true, false, false.
    bool bordering, toCut, toPrint, ungroup;
  } cases[] = {
      {"rectangle", {rect}, Bit(23), 0, true, true, false, false},
      {"no cutter", {rect}, Bit(3), 0, false, false, false, false},
      {"multi-strip page", {rect}, Bit(23), 1, false, false, false, false},
      {"a cut line among them", {rect, cutLine}, Bit(23), 0, false, true, true, false},
      {"a wire marker among them", {rect, marker}, Bit(23), 0, false, true, false, false},
      {"barcode", {barcode}, Bit(23), 0, true, false, false, false},
      {"group holding a cut line", {outlined}, Bit(23), 0, false, true, false, true},
  };
  for (const Case& c : cases) {
    // The selection is assigned directly, so each case starts from exactly the listed objects and
    // nothing is left from the one before.
    view_->m_selection = c.selection;
    theApp().m_modelFlags = c.model;
    doc_->m_layoutMode = c.layoutMode;
    auto rules = Rules();
    EXPECT_EQ(rules[menu_item::ID_OBJECT_BORDERING], c.bordering) << c.name;
    EXPECT_EQ(rules[ID_OBJECT_CHN_CUTF], c.toCut) << c.name;
    EXPECT_EQ(rules[ID_OBJECT_CHN_PRINTDATA], c.toPrint) << c.name;
    EXPECT_EQ(rules[menu_item::ID_OBJECT_UNGROUP], c.ungroup) << c.name;
  }
  // Cut kinds refuse bordering beside a rectangle, alone or inside a group; DXF texts only alone.
  theApp().m_modelFlags = Bit(23);
  doc_->m_layoutMode = 0;
  auto* probe = Add<CBorderingKindProbe>({100, 700, 200, 800});
  CFrame* grouped = AddGroup(Make<CDrawRect>({300, 700, 400, 800}), Make<CBorderingKindProbe>({400, 700, 500, 800}));
  struct KindCase {
    ObjectKind kind;
    // Whether bordering is on with the probe next to a rectangle, as a group member beside a
    // rectangle, and as the only selected object.
    bool beside, inGroup, alone;
  } kindCases[] = {
      {ObjectKind::WakuCut, false, false, false},  {ObjectKind::SenbunCut, false, false, false},
      {ObjectKind::CutFrame, false, false, false}, {ObjectKind::FlagTypeP, false, false, false},
      {ObjectKind::DxfText, true, true, false},    {ObjectKind::DxfGroup, true, true, false},
  };
  for (const KindCase& k : kindCases) {
    SCOPED_TRACE(int(k.kind));
    // Traits belong to the class, so one registration changes the kind of both probes, the single
    // one and the one in the group.
    RegisterObjectTraits(CBorderingKindProbe::runtimeClass, {.kinds = {k.kind}});
    view_->m_selection = {rect, probe};
    EXPECT_EQ(Rules()[menu_item::ID_OBJECT_BORDERING], k.beside);
    view_->m_selection = {grouped};
    EXPECT_EQ(Rules()[menu_item::ID_OBJECT_BORDERING], k.inGroup);
    view_->m_selection = {probe};
    EXPECT_EQ(Rules()[menu_item::ID_OBJECT_BORDERING], k.alone);
  }
  // The registration isn't tied to the fixture's document or view, so it is taken back here, or it
  // would outlast the test.
  UnregisterObjectTraits(CBorderingKindProbe::runtimeClass);
}

TEST_F(ContextMenuTest, ZoomModeStepsOutAndADragIgnoresTheButton) {
  CDrawRect* rect = AddRect({100, 100, 300, 300});
  SelectOnly({rect});
  doc_->m_zoom = 100;
  CDrawTool::s_nCurrentShape = kZoomShape;
  EXPECT_FALSE(RightClick({200, 200})) << "no menu";
  // One step out from 100 is 75.
  EXPECT_EQ(doc_->m_zoom, 75);
  EXPECT_TRUE(view_->m_selection.empty());
  // The zoom tool stays active after the step, so further clicks go on zooming.
  EXPECT_EQ(CDrawTool::s_nCurrentShape, kZoomShape);
  // During a left-button drag the right button does nothing.
  CDrawTool::s_nCurrentShape = 0;
  const plat::Point p = ViewTest::At({200, 200});
  Press(p);
  // The view holds the mouse capture, which shows that the drag is under way before the right
  // button is tried.
  ASSERT_EQ(plat::Window::GetCapture(), view_.get());
  // On empty space this click would normally clear the selection, so the rectangle still being
  // selected shows that the click was ignored.
  EXPECT_FALSE(RightClick({800, 800}));
  EXPECT_EQ(view_->m_selection, std::vector<CFrame*>{rect});
  // Ends the drag, so the capture is not still held when the view is torn down.
  Release(p);
}

TEST_F(ContextMenuTest, CellRulesFollowTheSelectedCellsAndTheQuarterTurns) {
  struct Case {
    const char* name;
    int selected;
    // The last value is the number of quarter turns. The second and third merged cells differ in
    // nothing else: with 0 turns Distribute Rows is on, with 1 it is Distribute Columns.
    TableCellState cells;
    // Lists just the items that must be on; the loop expects each other rule to be off, so a new
    // cell command that can be on has to be added here.
    std::vector<unsigned> enabled;
  } cases[] = {
      {"no cell", 0, {}, {}},
      {"one plain cell of a 1 x 1 table",
       1,
       {false, true, 1, 1, 0, 0, 0, 0, 0},
       {menu_item::ID_TABLE_INSERT_ROW, menu_item::ID_TABLE_INSERT_COLUMN, menu_item::ID_TABLE_ROW_HEIGHT,
        menu_item::ID_TABLE_COLUMN_WIDTH}},
      {"one merged cell over two rows",
       1,
       {true, false, 3, 3, 0, 1, 2, 2, 0},
       {menu_item::ID_TABLE_INSERT_ROW, menu_item::ID_TABLE_INSERT_COLUMN, menu_item::ID_TABLE_DELETE_ROWS,
        menu_item::ID_TABLE_DELETE_COLUMNS, menu_item::ID_TABLE_DISTRIBUTE_ROWS, menu_item::ID_TABLE_UNMERGE_CELLS,
        menu_item::ID_TABLE_ROW_HEIGHT, menu_item::ID_TABLE_COLUMN_WIDTH}},
      {"the same, turned a quarter",
       1,
       {true, false, 3, 3, 0, 1, 2, 2, 1},
       {menu_item::ID_TABLE_INSERT_ROW, menu_item::ID_TABLE_INSERT_COLUMN, menu_item::ID_TABLE_DELETE_ROWS,
        menu_item::ID_TABLE_DELETE_COLUMNS, menu_item::ID_TABLE_DISTRIBUTE_COLUMNS, menu_item::ID_TABLE_UNMERGE_CELLS,
        menu_item::ID_TABLE_ROW_HEIGHT, menu_item::ID_TABLE_COLUMN_WIDTH}},
      {"four cells in a block, turned twice",
       4,
       {false, false, 2, 1, 0, 1, 0, 1, 2},
       {menu_item::ID_TABLE_INSERT_ROW, menu_item::ID_TABLE_INSERT_COLUMN, menu_item::ID_TABLE_DELETE_ROWS,
        menu_item::ID_TABLE_DISTRIBUTE_ROWS, menu_item::ID_TABLE_DISTRIBUTE_COLUMNS, menu_item::ID_TABLE_MERGE_CELLS,
        menu_item::ID_TABLE_ROW_HEIGHT, menu_item::ID_TABLE_COLUMN_WIDTH}},
  };
  for (const Case& c : cases) {
    // The rules are worked out from the count and the state alone, so no table, view or click is
    // involved.
    for (const auto& [id, enabled] : CellMenuRules(c.selected, c.cells)) {
      const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
      EXPECT_EQ(enabled, expected) << c.name << " " << id;
    }
  }
}

TEST_F(ContextMenuTest, TheCellToolPicksACellAndShowsTheCellPopup) {
  auto* table = Add<CTestTable>({100, 100, 700, 500});
  // The two cells fill only the upper half of the table, down to 300. This leaves an area inside
  // the table but outside both cells for the click at {300, 450}.
  table->cellRects = {{100, 100, 400, 300}, {400, 100, 700, 300}};
  table->cells = {false, true, 2, 2, 0, 0, 0, 0, 0};
  SelectOnly({table});
  CDrawTool::s_nCurrentShape = kCellShape;
  const auto shown = RightClick({200, 200});
  ASSERT_TRUE(shown);
  // {200, 200} lies in the first rectangle, so cell 0 is picked.
  EXPECT_EQ(table->pickedCell, 0);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, kCellShape);
  EXPECT_TRUE(shown->count(menu_item::ID_TABLE_MERGE_CELLS)) << "the cell pop-up";
  EXPECT_FALSE(shown->count(menu_item::ID_EDIT_CUT));
  int popup = -1;
  auto rules = Rules({200, 200}, &popup);
  // 1 stands for the cell pop-up, 0 for the editing one.
  EXPECT_EQ(popup, 1);
  EXPECT_TRUE(rules[menu_item::ID_TABLE_INSERT_ROW]);
  EXPECT_TRUE(rules[ID_TABLE_PROPERTIES]);
  // The alignments place an object within its cell, and here only the table is selected.
  EXPECT_FALSE(rules[menu_item::ID_CELL_ALIGN_FIRST]);
  // Outside every cell: the cell selection goes and the select tool comes back.
  RightClick({300, 450});
  // -1 means that no cell is picked.
  EXPECT_EQ(table->pickedCell, -1);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
  // Outside the table: nothing stays selected, and the select tool comes back as well.
  CDrawTool::s_nCurrentShape = kCellShape;
  RightClick({900, 900});
  EXPECT_TRUE(view_->m_selection.empty());
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

TEST_F(ContextMenuTest, ATableAndTheObjectInItsCellShareTheCellTool) {
  auto* table = Add<CTestTable>({100, 100, 700, 500});
  table->selectedCells = 1;
  table->cells = {false, true, 2, 2, 0, 0, 0, 0, 0};
  CDrawRect* inCell = AddRect({150, 150, 250, 250});
  SelectOnly({table, inCell});
  EXPECT_TRUE(view_->IsTableCellSelection());
  CDrawTool::s_nCurrentShape = kCellShape;
  // On the table: the structure items and Properties off, the nine alignments on.
  int popup = -1;
  // On the table but clear of the object, which ends at 250 both ways.
  auto rules = Rules({600, 400}, &popup);
  EXPECT_EQ(popup, 1);
  for (unsigned id = menu_item::ID_CELL_ALIGN_FIRST; id <= menu_item::ID_CELL_ALIGN_LAST; ++id)
    EXPECT_TRUE(rules[id]) << id;
  EXPECT_FALSE(rules[menu_item::ID_TABLE_INSERT_ROW]);
  EXPECT_FALSE(rules[ID_TABLE_PROPERTIES]);
  // On the object: the editing pop-up with nothing on.
  rules = Rules({200, 200}, &popup);
  EXPECT_EQ(popup, 0);
  // Without this check an empty rule list would pass the loop below unnoticed.
  ASSERT_FALSE(rules.empty());
  for (const auto& [id, enabled] : rules) EXPECT_FALSE(enabled) << id;
  // The click keeps both selected.
  RightClick({200, 200});
  // An ordinary click on one of several objects keeps them all as well, but here the cell tool has
  // to survive too.
  EXPECT_EQ(view_->m_selection, (std::vector<CFrame*>{table, inCell}));
  EXPECT_EQ(CDrawTool::s_nCurrentShape, kCellShape);
  // The current tool is static and doesn't go away with the view, so the select tool is put back.
  CDrawTool::s_nCurrentShape = 0;
}

// Ctrl and the wheel over the view zoom around the pointer; the selection goes, except a table's
// cell selection, with which the cell tool goes on at the new zoom.
TEST_F(ContextMenuTest, CtrlWheelKeepsATableCellSelectionAndClearsAnyOther) {
  auto* table = Add<CTestTable>({100, 100, 700, 500});
  auto* inCell = Add<CTestBarCode>({150, 150, 300, 250});
  auto* other = Add<CTestBarCode>({800, 100, 900, 200});
  table->selectedCells = 1;
  struct Case {
    std::vector<CFrame*> selected;
    int shape;
    std::size_t kept;
  } cases[] = {{{table, inCell}, kCellShape, 2}, {{table, inCell}, 0, 2}, {{other}, 0, 0}, {{table, other, inCell}, 0, 0}};
  for (const Case& c : cases) {
    // Each case starts again from 100, as the wheel event of the one before changed the zoom.
    view_->SetZoomPercent(100);
    view_->Select(nullptr, false, false);
    // The second argument adds to the selection; with false, as in the line above, the selection
    // is replaced.
    for (CFrame* o : c.selected) view_->Select(o, true, false);
    CDrawTool::s_nCurrentShape = c.shape;
    const int zoom = doc_->m_zoom;
    const QPointF at(300, 300);
    // An angle delta of 120 is one notch of a usual wheel, away from the user, and so one step up.
    QWheelEvent wheel(at, view_->widget()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->widget(), &wheel);
    // The expected value comes from the view's own step function, applied to the zoom read before
    // the event.
    EXPECT_EQ(doc_->m_zoom, CScaleScrollView::ZoomStepUp(zoom)) << c.selected.size();
    // In the last case the table and its object are joined by one outside the table. That is no
    // longer a cell selection, so all three are dropped.
    EXPECT_EQ(view_->GetSelection().size(), c.kept) << c.selected.size();
  }
  CDrawTool::s_nCurrentShape = 0;
}

}  // namespace
}  // namespace view_test
