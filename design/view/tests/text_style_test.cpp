// The text style commands on the real view: the enable and check rules over selections of every
// text kind (kinds still to come stand in through the object-trait registry), the face the
// ribbon's box shows, Bold/Italic/Underline/Reverse from the text bar and the ribbon as one undo
// step each, the font box with its font list, the apply-font message, and the text printing
// options command.

#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "design/datetime/draw_time_box.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/linetext/draw_line_text.h"
#include "design/text/draw_text.h"
#include "design/text/text_options.h"
#include "design/view/tavik_font_dialog.h"
#include "design/view/tests/view_fixture.h"
#include "platform/ui/dialog.h"

namespace view_test {
namespace {

// A text-bearing object of a kind other subsystems build, answering through the registry.
class CStyledStandIn : public CFrame {
  PLAT_SERIAL(CStyledStandIn, CFrame, 0)
 public:
  CStyledStandIn() = default;
  explicit CStyledStandIn(const plat::Rect& r) : CFrame(r) {}
  // Notes the kind of each call, but carries out just kind 0, the face, and kind 1, bold. Tests
  // that need italic, underline or reverse applied have to use a real text object.
  void SetFontName(int kind, int value, int, const std::u16string& text) override {
    calls.push_back(kind);
    if (kind == 0) style.face = text;
    if (kind == 1) style.bold = value != 0;
  }
  TextStyleFlags style;
  std::vector<TextStyleFlags> cells;
  std::vector<int> selectedCells;
  std::vector<int> calls;
  // Mutable because the registry callback sees the object as const and still has to record whether
  // it was asked for all cells or for the selected ones.
  mutable std::vector<bool> askedAllCells;
};
// One class per kind: arc text, wire marker, table.
#define TEXT_STYLE_STAND_IN(cls)          \
  class cls : public CStyledStandIn {     \
    PLAT_SERIAL(cls, CStyledStandIn, 0)   \
   public:                                \
    using CStyledStandIn::CStyledStandIn; \
  };
TEXT_STYLE_STAND_IN(CStyledArcText)
TEXT_STYLE_STAND_IN(CStyledWireMarker)
TEXT_STYLE_STAND_IN(CStyledTable)

void RegisterStandIns() {
  // One callback serves the arc text and the wire marker, since both keep their style in the
  // common base. They differ in the kind they are registered under, and the rules under test
  // depend on that kind.
  auto style = [](const CFrame* o) { return static_cast<const CStyledStandIn*>(o)->style; };
  RegisterObjectTraits(CStyledArcText::runtimeClass, {.kinds = {ObjectKind::ArcText}, .textStyle = style});
  RegisterObjectTraits(CStyledWireMarker::runtimeClass, {.kinds = {ObjectKind::WrapAround}, .textStyle = style});
  RegisterObjectTraits(CStyledTable::runtimeClass,
                       {.kinds = {ObjectKind::Table}, .tableCellStyles = [](const CFrame* o, bool allCells) {
                          // A table answers with one style per judged cell instead of a single
                          // style. For cells bold, plain, bold with 0 and 1 selected, it returns
                          // bold and plain, and the third cell has no say.
                          const auto* t = static_cast<const CStyledTable*>(o);
                          t->askedAllCells.push_back(allCells);
                          if (allCells || t->selectedCells.empty()) return t->cells;
                          std::vector<TextStyleFlags> chosen;
                          // The index is not checked against the number of cells, so a test has to
                          // fill the cells to match its selection.
                          for (int i : t->selectedCells) chosen.push_back(t->cells[std::size_t(i)]);
                          return chosen;
                        }});
}

// The main frame's text controls: the text bar's buttons and the ribbon's font-name box.
class TextFrame : public RecordingFrame, public CTextToolFrame {
 public:
  // A button that was never set counts as unchecked. The count comes first because at() throws for
  // a missing key, and operator[] would insert one and cannot be used in a const method.
  bool IsTextToolBarButtonChecked(unsigned command) const override {
    return buttons.count(command) && buttons.at(command);
  }
  void CheckTextToolBarButton(unsigned command, bool checked) override { buttons[command] = checked; }
  // Gives the text of the box only if it is exactly one of the listed faces, and an empty string
  // otherwise. This is how an unknown name reaches the apply-font message as no face at all, while
  // GetRibbonFontBoxText hands out the raw text.
  std::u16string GetRibbonFontName() const override {
    return std::find(faces.begin(), faces.end(), box) != faces.end() ? box : std::u16string();
  }
  void SetRibbonFontName(std::u16string_view face) override { box = face; }
  // The text is written even when there is no box, so a caller has to go by the return value.
  bool GetRibbonFontBoxText(std::u16string* text) const override {
    *text = box;
    return hasBox;
  }
  std::vector<std::u16string> GetFontNameList() const override { return faces; }
  plat::Rect GetMainWindowScreenRect() const override { return {100, 50, 1100, 850}; }
  plat::Rect GetFontBoxButtonRect() const override { return button; }

  std::map<unsigned, bool> buttons;
  std::u16string box;
  bool hasBox = true;
  // Deliberately not in alphabetical order, so that the font dialog's list can be seen to sort
  // them.
  std::vector<std::u16string> faces{u"Liberation Serif", u"DejaVu Sans", u"Liberation Sans", u"Arial"};
  plat::Rect button{300, 60, 340, 90};
};

class TextStyleTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterStandIns();
    // The face shown when the selection names none. The tests need a fixed value here to tell this
    // fallback from an empty name for mixed faces.
    g_strCurrentFontName = u"Current Face";
  }
  void TearDown() override {
    for (const plat::RuntimeClass* c :
         {&CStyledArcText::runtimeClass, &CStyledWireMarker::runtimeClass, &CStyledTable::runtimeClass})
      UnregisterObjectTraits(*c);
    ViewTest::TearDown();
  }
  template <class T>
  T* Add(std::unique_ptr<T> obj) {
    // The pointer is taken before ownership moves to the document. It holds as long as the
    // document keeps that object, so tests look objects up again after an undo.
    T* raw = obj.get();
    doc_->AddObject(std::move(obj));
    return raw;
  }
  CDrawText* Text(const char16_t* face, bool bold = false) {
    auto t = std::make_unique<CDrawText>(plat::Rect{100, 100, 500, 300});
    t->m_strFaceName = face;
    t->m_bBold = bold;
    return Add(std::move(t));
  }
  template <class T>
  T* StandIn(const char16_t* face, bool bold = false) {
    auto s = std::make_unique<T>(plat::Rect{600, 100, 900, 300});
    // For a table this style plays no part, since its registered callback answers from the cells.
    // Table cases pass an empty face and fill the cells themselves.
    s->style = {face, bold, false, false, false};
    return Add(std::move(s));
  }
  void SelectOnly(std::initializer_list<CFrame*> objects) {
    // The first call empties the selection and the following ones add to it. The text tool state
    // is recounted once at the end, because the command states are read from those counts.
    view_->Select(nullptr, false, true);
    for (CFrame* o : objects) view_->Select(o, true, true);
    view_->SyncTextToolState();
  }
  TextCommandState State(unsigned id) {
    // Asks the view in the way a menu update does, so the test covers the routing of the command
    // as well as the rule behind it.
    plat::CmdUI ui(id);
    view_->UpdateCommand(ui);
    return {ui.enabled(), ui.checked() == 1};
  }
  int UndoSteps() {
    int n = 0;
    // Counts the occupied undo slots, not the changes ever made. Once every slot is in use the
    // number stops growing, which a comparison of before and after has to allow for.
    for (std::int32_t v : doc_->m_undoValid) n += v != 0;
    return n;
  }
};

// e: enabled, c: enabled and checked, -: disabled and unchecked, x: disabled and checked.
std::string Flags(TextStyleTest* t, auto state) {
  // Builds a string of five characters, four for the styles and one for the font box. "cee-F"
  // means bold enabled and checked, italic and underline enabled, reverse disabled, font box
  // enabled. The state comes in as a callable because State is protected, and a lambda written
  // inside a test can reach it.
  std::string out;
  for (unsigned id : {ID_TEXT_BOLD, ID_TEXT_ITALIC, ID_TEXT_UNDERLINE, ID_TEXT_REVERSE}) {
    const TextCommandState s = state(id);
    out += s.enabled ? (s.checked ? 'c' : 'e') : (s.checked ? 'x' : '-');
  }
  out += state(IDC_FONTBOX).enabled ? 'F' : '-';
  (void)t;
  return out;
}

// Each case builds its objects only when its turn comes, so the document never holds those of
// another case. A style shows as checked when everything judged has it, and the shown face is
// empty when the faces differ.
TEST_F(TextStyleTest, EnableAndCheckRulesAndTheShownFaceOverEveryKind) {
  struct Case {
    const char* name;
    std::function<std::vector<CFrame*>()> make;
    const char* flags;  // bold, italic, underline, reverse, font box
    std::u16string face;
  } cases[] = {
      {"nothing selected", [] { return std::vector<CFrame*>{}; }, "-----",
       u"Current Face"},
      {"one rectangle", [this] { return std::vector<CFrame*>{AddRect({0, 0, 100, 100})}; }, "-----", u""},
      {"two texts in Arial and a rectangle",
       [this] { return std::vector<CFrame*>{Text(u"Arial"), AddRect({0, 0, 100, 100}), Text(u"Arial")}; }, "eee-F",
       u"Arial"},
      {"a text and an arc text in another face",
       [this] { return std::vector<CFrame*>{Text(u"Arial"), StandIn<CStyledArcText>(u"Times")}; }, "eee-F", u""},
      {"two texts, one bold", [this] { return std::vector<CFrame*>{Text(u"Arial", true), Text(u"Arial")}; }, "eee-F",
       u"Arial"},
      {"two texts, both bold", [this] { return std::vector<CFrame*>{Text(u"Arial", true), Text(u"Arial", true)}; },
       "cee-F", u"Arial"},
      {"an arc text alone", [this] { return std::vector<CFrame*>{StandIn<CStyledArcText>(u"Arial")}; }, "e--eF",
       u"Arial"},
      {"a bold line text alone",
       [this] {
         // A line text alone offers bold and reverse but neither italic nor underline, the same
         // set as the arc text above. Its bold is set here, so the first letter is c.
         auto line = std::make_unique<CDrawLineText>(plat::Rect{0, 0, 800, 200});
         line->m_strFaceName = u"Arial";
         line->m_bBold = 1;
         return std::vector<CFrame*>{Add(std::move(line))};
       },
       "ce-eF", u"Arial"},
      {"a date/time stamp alone",
       [this] {
         // A stamp takes bold, italic and underline like a text box, but reverse stays disabled
         // for it.
         auto stamp = std::make_unique<CDrawTimeBox>(plat::Rect{0, 0, 400, 200});
         stamp->m_strFaceName = u"Stamp Face";
         return std::vector<CFrame*>{Add(std::move(stamp))};
       },
       "eee-F", u"Stamp Face"},
      {"a text with a reversed stamp: the stamp has no reverse order",
       [this] {
         // The plain text next to the stamp enables reverse. It still shows unchecked although the
         // stamp's own flag is set, because that flag is left out of the count.
         auto stamp = std::make_unique<CDrawTimeBox>(plat::Rect{0, 0, 400, 200});
         stamp->m_bReverse = 1;
         stamp->m_strFaceName = u"Arial";
         return std::vector<CFrame*>{Add(std::move(stamp)), Text(u"Arial")};
       },
       "eeeeF", u"Arial"},
      {"one reversed text", [this] {
         CDrawText* t = Text(u"Arial");
         t->m_bReverse = 1;
         return std::vector<CFrame*>{t};
       },
       "eeecF", u"Arial"},
      {"a group of three bold texts",
       [this] {
         auto group = std::make_unique<CGroupFrame>();
         for (int i = 0; i < 3; ++i) {
           // The three texts are stacked 300 apart with a height of 200, so they do not overlap:
           // 100 to 300, 400 to 600 and 700 to 900.
           auto t = std::make_unique<CDrawText>(plat::Rect{100, 100 + 300 * i, 500, 300 + 300 * i});
           t->m_strFaceName = u"Arial";
           t->m_bBold = 1;
           group->AddMember(std::move(t));
         }
         return std::vector<CFrame*>{Add(std::move(group))};
       },
       "cee-F", u"Arial"},
      {"a wire marker alone", [this] { return std::vector<CFrame*>{StandIn<CStyledWireMarker>(u"Wire Face", true)}; },
       "-----", u"Wire Face"},
      {"a table whose two selected cells differ in bold",
       [this] {
         auto* table = StandIn<CStyledTable>(u"");
         // The two selected cells differ, so bold is unchecked, although two of the three cells
         // are bold.
         table->cells = {{u"Arial", true}, {u"Arial", false}, {u"Arial", true}};
         table->selectedCells = {0, 1};
         return std::vector<CFrame*>{table};
       },
       "eeeeF", u"Arial"},
      {"a table whose selected cell is bold",
       [this] {
         auto* table = StandIn<CStyledTable>(u"");
         table->cells = {{u"Arial", true}, {u"Arial", false}};
         // Only the bold cell is selected, so bold shows as checked. Judged on both cells it would
         // not be.
         table->selectedCells = {0};
         return std::vector<CFrame*>{table};
       },
       "ceeeF", u"Arial"},
      {"a table without cells", [this] { return std::vector<CFrame*>{StandIn<CStyledTable>(u"")}; }, "eeeeF",
       u"Current Face"},
  };
  for (const Case& c : cases) {
    SelectOnly({});
    const std::vector<CFrame*> selection = c.make();
    // The selection is emptied once more after the objects were made, so that it holds just what
    // the case returned, whatever adding them did to it.
    view_->Select(nullptr, false, true);
    for (CFrame* o : selection) view_->Select(o, true, true);
    view_->SyncTextToolState();
    EXPECT_EQ(Flags(this, [this](unsigned id) { return State(id); }), c.flags) << c.name;
    // The ribbon forms share the rules.
    EXPECT_EQ(State(ID_OBJECT_BOLD_RIBBON).enabled, State(ID_TEXT_BOLD).enabled) << c.name;
    // The ribbon commands have ids of their own but must follow the text bar. One is compared by
    // its enabled state and the other by its check.
    EXPECT_EQ(State(ID_OBJECT_ORDER_RIBBON).checked, State(ID_TEXT_REVERSE).checked) << c.name;
    EXPECT_EQ(view_->GetTextToolState().ShownFontName(g_strCurrentFontName), c.face) << c.name;
    // The pointers in the selection list are dead after this, so it has to stay the last step of
    // the round.
    ClearObjects();
  }
}

// Mixes a table inside a group with one outside it, since the two are judged differently. The
// grouped table has its bold cell selected, so judging it by its selection would wrongly raise the
// bold count from 1 to 2.
TEST_F(TextStyleTest, CountsFollowKindsExactlyAndGroupsJudgeEveryTableCell) {
  auto group = std::make_unique<CGroupFrame>();
  auto inner = std::make_unique<CStyledTable>(plat::Rect{0, 0, 500, 500});
  inner->cells = {{u"Arial", true}, {u"Arial", false}};
  inner->selectedCells = {0};
  // The raw pointer is kept because the table moves into the group, and its record of questions is
  // read afterwards.
  CStyledTable* grouped = inner.get();
  group->AddMember(std::move(inner));
  auto stamp = std::make_unique<CDrawTimeBox>(plat::Rect{0, 600, 400, 800});
  stamp->m_strFaceName = u"Stamp Face";
  group->AddMember(std::move(stamp));
  auto* table = StandIn<CStyledTable>(u"");
  table->cells = {{u"Arial", true}};
  SelectOnly({Add(std::move(group)), table, Text(u"Arial")});
  const TextToolState& s = view_->GetTextToolState();
  EXPECT_EQ(s.m_nTableCount, 2);
  EXPECT_EQ(s.m_nTimeBoxCount, 1);
  EXPECT_EQ(s.m_nTextCount, 1) << "a stamp is not counted as a text box";
  const auto& inGroup = grouped->askedAllCells;
  // An empty record would satisfy all_of and none_of alike, so both checks first demand that the
  // table was asked at all.
  EXPECT_TRUE(!inGroup.empty() && std::all_of(inGroup.begin(), inGroup.end(), [](bool all) { return all; }))
      << "a table inside a group is judged on all its cells";
  const auto& alone = table->askedAllCells;
  EXPECT_TRUE(!alone.empty() && std::none_of(alone.begin(), alone.end(), [](bool all) { return all; }));
  EXPECT_EQ(s.m_nBoldCount, 1) << "only the table outside the group has every judged cell bold";
  EXPECT_GE(s.m_nFontNameState, 2) << "the stamp's face differs from Arial";
}

// Puts one text directly in the outer group and two in a group inside it. A count that stopped at
// the first level would find one text instead of three.
TEST_F(TextStyleTest, MembersOfGroupsCountAsSelectedAtAnyDepth) {
  auto member = [](int i) {
    auto t = std::make_unique<CDrawText>(plat::Rect{100, 100 + 300 * i, 500, 300 + 300 * i});
    t->m_strFaceName = u"Arial";
    // Texts 0 and 1 are italic and text 2 is not, which gives the count of 2 out of 3.
    t->m_bItalic = i != 2;
    return t;
  };
  auto inner = std::make_unique<CGroupFrame>();
  inner->AddMember(member(1));
  inner->AddMember(member(2));
  auto outer = std::make_unique<CGroupFrame>();
  outer->AddMember(member(0));
  outer->AddMember(std::move(inner));
  SelectOnly({Add(std::move(outer))});
  const TextToolState& s = view_->GetTextToolState();
  EXPECT_EQ(s.m_nTextCount, 3);
  EXPECT_EQ(s.m_nItalicCount, 2);
  // A state of 1 means that a single face was found throughout; the test above expects 2 or more
  // once a second face turns up.
  EXPECT_EQ(s.m_nFontNameState, 1);
}

TEST_F(TextStyleTest, StyleCommandsApplyTheButtonStateToTheSelectionAsOneUndoStep) {
  TextFrame frame;
  frame.active = view_.get();
  // The local frame replaces the fixture's frame for this test. It has to be taken out again
  // before it goes out of scope, or the document would be left with a pointer to a destroyed
  // frame.
  CTavikDoc::SetMainFrame(&frame);
  CDrawText* bold = Text(u"Arial", true);
  CDrawText* plain = Text(u"Arial");
  CStyledStandIn* arc = StandIn<CStyledArcText>(u"Arial");
  CDrawRect* rect = AddRect({0, 0, 100, 100});
  SelectOnly({bold, plain, arc, rect});
  ASSERT_FALSE(State(ID_TEXT_BOLD).checked) << "a mixed selection shows unchecked";

  // The text bar's button has toggled on before its command runs.
  frame.buttons[ID_TEXT_BOLD] = true;
  const int before = UndoSteps();
  // The command reads the button and gives its state to the whole selection instead of flipping
  // each object. The text that was bold already stays bold, and the rectangle has no style to
  // change.
  EXPECT_TRUE(view_->RouteCommand(ID_TEXT_BOLD));
  EXPECT_EQ(bold->m_bBold, 1);
  EXPECT_EQ(plain->m_bBold, 1);
  EXPECT_TRUE(arc->style.bold);
  EXPECT_EQ(UndoSteps(), before + 1);
  EXPECT_TRUE(State(ID_TEXT_BOLD).checked) << "the state is recounted";

  // The ribbon's button toggles the text bar's button and runs its command.
  EXPECT_TRUE(view_->RouteCommand(ID_OBJECT_BOLD_RIBBON));
  // The button was on from the step before, so the ribbon's toggle turns it off and the selection
  // loses its bold.
  EXPECT_FALSE(frame.buttons[ID_TEXT_BOLD]);
  EXPECT_EQ(bold->m_bBold, 0);
  EXPECT_EQ(plain->m_bBold, 0);
  EXPECT_EQ(UndoSteps(), before + 2);
  doc_->OnEditUndo();
  // The objects are looked up in the document again, since an undo may have put others in place of
  // those that the earlier pointers name.
  const auto& objects = doc_->GetObjects();
  const auto isBold = [](const auto& o) {
    const auto* t = dynamic_cast<const CDrawText*>(o.get());
    return t && t->m_bBold;
  };
  EXPECT_EQ(std::count_if(objects.begin(), objects.end(), isBold), 2) << "one undo step brings the whole change back";

  struct {
    unsigned ribbon;
    std::int32_t CDrawText::*field;
  } forms[] = {{ID_OBJECT_ITALIC_RIBBON, &CDrawText::m_bItalic},
               {ID_OBJECT_UNDERLINE_RIBBON, &CDrawText::m_bUnderline},
               {ID_OBJECT_ORDER_RIBBON, &CDrawText::m_bReverse}};
  // A new text is used from here on, with none of the three styles set. Their buttons were never
  // touched either, so one toggle turns each of them on.
  CDrawText* one = Text(u"Arial");
  SelectOnly({one});
  for (const auto& f : forms) {
    EXPECT_TRUE(view_->RouteCommand(f.ribbon)) << f.ribbon;
    EXPECT_EQ(one->*f.field, 1) << f.ribbon;
    EXPECT_TRUE(frame.buttons[ToolBarStyleCommand(f.ribbon)]) << f.ribbon;
  }
  CTavikDoc::SetMainFrame(&frame_);
}

// The fixture's own frame is the main frame here, so there is no text bar button to read and the
// command turns round the state that is shown. Nothing is underlined at first, so both texts get
// it; then both have it and the second call takes it away.
TEST_F(TextStyleTest, WithoutTheTextBarTheCommandTogglesTheShownState) {
  CDrawText* a = Text(u"Arial");
  CDrawText* b = Text(u"Arial", true);
  SelectOnly({a, b});
  EXPECT_TRUE(view_->RouteCommand(ID_TEXT_UNDERLINE));
  EXPECT_EQ(a->m_bUnderline, 1);
  EXPECT_EQ(b->m_bUnderline, 1);
  EXPECT_TRUE(view_->RouteCommand(ID_TEXT_UNDERLINE));
  EXPECT_EQ(a->m_bUnderline, 0);
}

TEST_F(TextStyleTest, FontBoxListsTheRibbonsFacesAndAppliesTheChosenOne) {
  TextFrame frame;
  frame.active = view_.get();
  CTavikDoc::SetMainFrame(&frame);
  CDrawText* a = Text(u"Arial");
  CStyledStandIn* arc = StandIn<CStyledArcText>(u"Arial");
  CDrawRect* rect = AddRect({0, 0, 100, 100});
  SelectOnly({a, arc, rect});
  // Selecting the objects has already written their common face into the ribbon's box. The box is
  // then overwritten as if a user had typed the beginning of a name.
  ASSERT_EQ(frame.box, u"Arial");
  frame.box = u"liberation";

  std::vector<std::u16string> listed;
  std::u16string chosen;
  plat::Rect placed;
  // Records the list, the preselected entry and the window's place, then double-clicks the entry
  // after the selected one. Choosing a different entry shows that the click decides and not the
  // preselection. Without a selection, -1 plus 1 gives the first entry.
  auto drive = [&](plat::Dialog& d) {
    auto& dlg = static_cast<CTavikFontDialog&>(d);
    auto* list = dlg.Item<plat::ListBox>(CTavikFontDialog::IDC_FONT_LIST);
    listed.clear();
    for (int i = 0; i < list->GetCount(); ++i) listed.push_back(list->GetText(i));
    chosen = list->GetCurSel() >= 0 ? list->GetText(list->GetCurSel()) : u"";
    placed = dlg.GetWindowRect();
    list->DoubleClick(std::max(0, list->GetCurSel() + 1));
  };
  {
    plat::ScopedModalDialogHook hook(drive);
    EXPECT_TRUE(view_->RouteCommand(IDC_FONTBOX));
  }
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"Arial", u"DejaVu Sans", u"Liberation Sans", u"Liberation Serif"}));
  EXPECT_EQ(chosen, u"Liberation Sans") << "prefix found in any case";
  // The button's rectangle is relative to the main window, so the window's corner at 100, 50 is
  // added. The dialog is centred on the button's left edge at 400, and its top lies 70 below the
  // button's bottom, at 210.
  EXPECT_EQ(placed.left, 100 + 300 - placed.Width() / 2);
  EXPECT_EQ(placed.top, 50 + 90 + 70);
  EXPECT_EQ(frame.box, u"Liberation Serif") << "a double click is OK";
  EXPECT_EQ(a->m_strFaceName, u"Liberation Serif");
  EXPECT_EQ(arc->style.face, u"Liberation Serif");
  // Exactly one call of kind 0 means that choosing a face touches no other style and does not
  // reach the object twice.
  EXPECT_EQ(arc->calls, std::vector<int>{0});

  // Cancel changes nothing; no box, no dialog.
  const int steps = UndoSteps();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
    view_->RouteCommand(IDC_FONTBOX);
  }
  frame.hasBox = false;
  // The hook still ends a dialog if one opens, so a failure shows up as a failed check and not as
  // a test that hangs.
  bool opened = false;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { opened = true; d.EndDialog(plat::IDCANCEL); });
    view_->RouteCommand(IDC_FONTBOX);
  }
  EXPECT_FALSE(opened);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(a->m_strFaceName, u"Liberation Serif");

  // The apply-font message takes a known face only: an unknown name leaves every text its face.
  frame.box = u"No Such Face";
  // The name is not among the frame's faces, so GetRibbonFontName gives an empty string. Neither
  // the text nor the undo list may change.
  view_->SendMessage(WM_APPLY_FONT);
  EXPECT_EQ(a->m_strFaceName, u"Liberation Serif");
  EXPECT_EQ(UndoSteps(), steps);
  frame.box = u"DejaVu Sans";
  view_->SendMessage(WM_APPLY_FONT);
  EXPECT_EQ(a->m_strFaceName, u"DejaVu Sans");
  // The limit is needed because the count is of occupied slots: when they are all taken, a further
  // step replaces an old one and the number stays the same.
  EXPECT_EQ(UndoSteps(), std::min(steps + 1, CTavikDoc::kUndoLevels));
  CTavikDoc::SetMainFrame(&frame_);
}

// The search begins one entry after the start, wraps round and looks at the start last. From 0,
// "arial" finds Arial Black at 1, and from 1 it passes 2 and 3 and finds Arial at 0. A start of -1
// searches from the very first entry.
TEST(FontListSearch, PrefixAnyCaseFromTheEntryAfterTheStartRoundToIt) {
  const std::vector<std::u16string> list{u"Arial", u"Arial Black", u"Courier", u"DejaVu Sans"};
  const struct {
    int start;
    const char16_t* prefix;
    int found;
  } cases[] = {
      {0, u"arial", 1},     // the first entry is looked at last
      {1, u"ARIAL", 0},     // wraps round
      {0, u"Courier", 2},   // whole name
      {0, u"Courier N", -1},
      {0, u"", -1},
      {-1, u"arial", 0},
      {3, u"dejavu", 3},    // back to the start itself
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindStringPrefix(list, c.start, c.prefix), c.found) << c.start << " " << c.found;
  // An empty list has no entry to wrap round to, and the answer is the same -1 as for a prefix
  // that is not found.
  EXPECT_EQ(FindStringPrefix({}, 0, u"a"), -1);
}

TEST_F(TextStyleTest, PrintingOptionsCommandOnlyForPrintingDocuments) {
  const struct {
    int mode;
    bool enabled;
  } modes[] = {{1, true}, {2, false}, {4, true}, {5, true}, {0, false}};
  // The command is offered in output modes 1, 4 and 5, and greyed in 2 and 0.
  for (const auto& m : modes) {
    doc_->m_outputMode = m.mode;
    EXPECT_EQ(State(ID_TEXTBOX_OPTION).enabled, m.enabled) << m.mode;
  }
  doc_->m_outputMode = 1;
  // Starts from a known setting that is switched on, so the 0 found afterwards can only come from
  // the dialog.
  SaveTextOutputOptions(true, 70);
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    d.CheckDlgButton(1208, 0);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_TRUE(view_->RouteCommand(ID_TEXTBOX_OPTION));
  EXPECT_EQ(g_bTextOutput, 0);
  // Starts at 1 so that a read which leaves the variable alone is not taken for the stored 0. Both
  // the running value and the saved setting are checked, since OK has to update the two together.
  std::uint32_t stored = 1;
  theApp().GetRegSetting(12, &stored);
  EXPECT_EQ(stored, 0u);
}

}  // namespace
}  // namespace view_test
