// The view's clipboard and drops: Copy in drawing order, Paste with its offsets, undo step and
// clean-ups, Cut through the Delete command, the enable rules and keys, damaged data, and drops
// with their effects, placement and menu.

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <fstream>

#include "design/document/clip_format.h"
#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/tests/stand_in_objects.h"
#include "design/view/tests/view_fixture.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

// Objects of kinds whose classes come with other modules: a cut frame (kind 1, corner 0), a flag
// wire marker and a text whose bordering flag rides in the extra field, so that the record
// carries it across the clipboard.
#define CLIP_TEST_OBJECT(cls)                                            \
  class cls : public CFrame {                                            \
    PLAT_SERIAL(cls, CFrame, 0)                                          \
   public:                                                               \
    using CFrame::CFrame;                                                \
    std::unique_ptr<CFrame> CloneForUndo() const override {              \
      auto copy = std::make_unique<cls>(m_rcTrackPosition);              \
      CopyAttributes(copy.get(), this);                                  \
      return copy;                                                       \
    }                                                                    \
  };
// These classes add no data of their own. What makes one a cut frame, a flag or a bordered text is
// the traits registered for its runtime class, so each role needs a class of its own. CloneForUndo
// builds the same class again, so a copy kept for undo is still found under the same traits.
CLIP_TEST_OBJECT(CClipTestCutFrame)
CLIP_TEST_OBJECT(CClipTestFlag)
CLIP_TEST_OBJECT(CClipTestBordered)

namespace view_test {
namespace {

// KeyRecordingView maps the whole range from kCopy to kPaste, so kCut must keep a value between
// the two.
constexpr unsigned kCopy = 57634, kCut = 57635, kPaste = 57637;

// Traits are looked up by runtime class and outlive a test, so SetUp calls this each time and
// TearDown takes the entries out again.
void RegisterClipTestKinds() {
  ObjectTraits cut;
  cut.kinds = {ObjectKind::CutFrame};
  // A fixed answer for every object of the class: kind 1 with corner 0, which agrees with the
  // m_sheetCorner of 0 that the outline test gives its label.
  cut.cutFrameKind = [](const CFrame*) { return 1; };
  cut.cutFrameCorner = [](const CFrame*) { return 0; };
  RegisterObjectTraits(CClipTestCutFrame::runtimeClass, cut);
  RegisterObjectTraits(CClipTestFlag::runtimeClass, ObjectTraits{.kinds = {ObjectKind::FlagTypeP}});
  ObjectTraits bordered;
  bordered.kinds = {ObjectKind::FrameText};
  // The flag is simply a non-zero m_nExtra, and clearing it writes 0. A paste that clears the flag
  // can therefore be checked on the pasted object with HasCutOutlineFlag.
  bordered.cutOutlineFlag = [](const CFrame* f) { return f->m_nExtra != 0; };
  bordered.clearCutOutlineFlag = [](CFrame* f) { f->m_nExtra = 0; };
  RegisterObjectTraits(CClipTestBordered::runtimeClass, bordered);
}

// A clipboard without the drawing object format gives an empty vector, so tests can compare bytes
// directly; a missing format and one with no bytes read the same here.
std::vector<std::uint8_t> ClipboardBytes() {
  return plat::DataObject::FromClipboard().GetData(DrawObjectClipFormat).value_or(std::vector<std::uint8_t>{});
}

// The clipboard and the traits table are shared by the whole process, so the fixture resets the
// first before each test and registers and unregisters the second around it.
class ClipboardTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterClipTestKinds();
    // Replaces whatever an earlier test left with a format the view does not paste, so each test
    // starts with no drawing objects on offer.
    plat::SetClipboardData(plat::RegisterClipboardFormat(u"Nothing Here"), {});
  }
  void TearDown() override {
    // Unregistering goes by class, not by kind, so it also removes the entry of a test that
    // registered CClipTestFlag again under another kind.
    for (const auto* cls : {&CClipTestCutFrame::runtimeClass, &CClipTestFlag::runtimeClass,
                            &CClipTestBordered::runtimeClass}) {
      UnregisterObjectTraits(*cls);
    }
    ViewTest::TearDown();
  }
  template <class T>
  T* Add(const plat::Rect& r) {
    auto obj = std::make_unique<T>(r);
    T* raw = obj.get();
    doc_->AddObject(std::move(obj));
    return raw;
  }
  // Puts objects made here on the clipboard as another document's copy would.
  void PutOnClipboard(std::vector<std::unique_ptr<CFrame>> objects) {
    // The list only borrows the objects, which die when this function returns. The bytes written
    // from them are all that a later paste has to work with.
    std::vector<CFrame*> list;
    for (const auto& o : objects) list.push_back(o.get());
    ASSERT_TRUE(plat::SetClipboardData(DrawObjectClipFormat, WriteClipObjects(list)));
  }
  // Asks the view's update handlers for the state without running the command.
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    view_->UpdateCommand(ui);
    return ui.enabled();
  }
  std::vector<CFrame*> Objects() const { return doc_->GetObjectPointers(); }
  // The fixture's view replaced by one of a test class (with commands of its own).
  template <class View>
  View& ReplaceView() {
    // The old view goes before the new one is attached to the same document.
    view_.reset();
    auto view = std::make_unique<View>();
    view->AttachDocument(doc_.get());
    EXPECT_TRUE(view->CreateView(nullptr, {0, 0, 900, 700}));
    // The frame must point at the new view, as the one it had is destroyed.
    frame_.active = view.get();
    // Taken before the move. Moving the unique_ptr does not move the view itself, so the reference
    // stays good as long as view_ holds it.
    View& v = *view;
    view_ = std::move(view);
    return v;
  }
  // The step of a plain paste is 12 by 12 pixels in document units, so it is asked of the view
  // when needed and not written as a fixed number.
  plat::Size PasteOffset() const { return view_->PixelsToDoc(12, 12); }
};

// Selects in the order 5, 2, 9 and expects 2, 5, 9 on the clipboard, in the pasted objects and in
// the new selection, so an implementation that follows the order of selecting fails.
TEST_F(ClipboardTest, CopyWritesTheSelectionInDrawingOrderAndPasteKeepsIt) {
  std::vector<CDrawRect*> rects;
  for (int i = 0; i < 10; ++i) rects.push_back(AddRect({100 * i, 0, 100 * i + 50, 50}));
  // With true as the second argument the selection grows; with false, as in other tests, the
  // object replaces it.
  for (int i : {5, 2, 9}) view_->Select(rects[std::size_t(i)], true, false);
  view_->OnEditCopy();
  // Compares with the bytes the writer gives for the expected order, so both the content and the
  // order of the records count.
  EXPECT_EQ(ClipboardBytes(), WriteClipObjects(std::vector<CFrame*>{rects[2], rects[5], rects[9]}));
  // The clipboard offers that format alone.
  EXPECT_EQ(QApplication::clipboard()->mimeData()->formats(), QStringList{"application/x-tavik-st-draw-object-format"});

  view_->OnEditPaste();
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 13u);
  // Pasted objects go to the end of the drawing order: ten were there, so the copies are at 10, 11
  // and 12.
  const std::vector<CFrame*> pasted(objects.begin() + 10, objects.end());
  EXPECT_EQ(view_->GetSelection(), pasted);
  const plat::Size d = PasteOffset();
  // Without this, a zero offset would let the position checks below pass for a paste that moves
  // nothing.
  EXPECT_GT(d.cx, 0);
  for (std::size_t k = 0; k < 3; ++k) {
    // For k = 1 this is rectangle 5, at {500, 0, 550, 50} before the offset is added.
    plat::Rect expected = rects[std::size_t(std::array{2, 5, 9}[k])]->m_rcPosition;
    expected.Offset(d);
    EXPECT_EQ(pasted[k]->m_rcPosition, expected) << k;
    EXPECT_EQ(pasted[k]->m_pDocument, doc_.get());
  }
  EXPECT_TRUE(doc_->IsModified());
  // Rectangle 2 starts at 200 and rectangle 9 ends at 950, so the set is 750 wide and 50 high
  // wherever it was pasted.
  EXPECT_EQ(view_->GetObjectSizeText(), FormatInchPair(750, 50)) << "the pasted set's size";
}

// A paste copies its result back to the clipboard, so the next one starts from the moved copy. The
// left edge goes from 100 to 100 + dx and then to 100 + 2dx with no new Copy in between.
TEST_F(ClipboardTest, EachPasteStepsOnAndIsOneUndoStep) {
  CDrawRect* a = AddRect({100, 100, 300, 200});
  view_->Select(a, false, false);
  view_->OnEditCopy();
  const auto before = Saved();
  view_->OnEditPaste();
  // The state between the two pastes; the first undo must come back to exactly this, which shows
  // that each paste has a step of its own.
  const auto once = Saved();
  view_->OnEditPaste();
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 3u);
  const plat::Size d = PasteOffset();
  EXPECT_EQ(objects[2]->m_rcPosition, (plat::Rect{100 + 2 * d.cx, 100 + 2 * d.cy, 300 + 2 * d.cx, 200 + 2 * d.cy}));
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), once);
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  // Two undos use up the history, so the Copy before the pastes left no step.
  EXPECT_FALSE(doc_->m_canUndo);
}

// The set moves as one, but an object that would pass 32000 on either axis keeps its old place on
// both. With a shift of (700, 300), the right edge 31990 would become 32690 and the bottom 31900
// would become 32200, so those two stay, while 31300 becomes exactly 32000 and is moved.
TEST_F(ClipboardTest, PasteMovesRemapsAndKeepsOutOfRangeObjectsInPlace) {
  std::vector<std::unique_ptr<CFrame>> objects;
  auto red = std::make_unique<CDrawRect>(plat::Rect{500, 600, 700, 800});
  red->m_nColorIndex = 12;  // a colour the model has not
  red->m_bCmykPrint = 1;
  objects.push_back(std::move(red));
  objects.push_back(std::make_unique<CDrawRect>(plat::Rect{31000, 500, 31990, 900}));
  objects.push_back(std::make_unique<CDrawRect>(plat::Rect{900, 500, 1000, 1000}));
  objects.push_back(std::make_unique<CDrawRect>(plat::Rect{30800, 600, 31300, 700}));  // ends at 32000: moved
  objects.push_back(std::make_unique<CDrawRect>(plat::Rect{600, 31800, 700, 31900}));  // would pass at the bottom
  PutOnClipboard(std::move(objects));
  // From the context menu: the set's top-left corner (500, 500) goes to the cursor.
  view_->m_ptCursorDoc = {1200, 800};
  // Chooses the cursor in place of the stepped offset. The corner (500, 500) is put together from
  // several objects: the smallest left is that of the first, the smallest top that of the second
  // and third.
  view_->m_bPasteAtCursor = true;
  view_->OnEditPaste();
  const auto pasted = view_->GetSelection();
  ASSERT_EQ(pasted.size(), 5u);
  EXPECT_EQ(pasted[0]->m_rcPosition, (plat::Rect{1200, 900, 1400, 1100})) << "moved by (700, 300)";
  EXPECT_EQ(pasted[3]->m_rcPosition, (plat::Rect{31500, 900, 32000, 1000}));
  EXPECT_EQ(pasted[4]->m_rcPosition, (plat::Rect{600, 31800, 700, 31900}));
  EXPECT_EQ(pasted[1]->m_rcPosition, (plat::Rect{31000, 500, 31990, 900})) << "would pass 32000";
  EXPECT_EQ(pasted[2]->m_rcPosition, (plat::Rect{1600, 800, 1700, 1300}));
  // The unknown colour 12 falls back to index 1.
  EXPECT_EQ(pasted[0]->m_nColorIndex, 1);
  EXPECT_EQ(dynamic_cast<CDrawRect*>(pasted[0])->m_bCmykPrint, 0) << "not a full-colour model";
  // The flag serves one paste that reads objects, so the next paste steps by the usual offset
  // unless the flag is set again.
  EXPECT_FALSE(view_->m_bPasteAtCursor);
  // A full-colour model keeps the process-colour flag.
  theApp().m_modelFlags = Flag(ModelBit::QLPK9);
  // The same colour index and flag as before; only the model differs, so a changed result comes
  // from the model alone.
  auto process = std::make_unique<CDrawRect>(plat::Rect{500, 600, 700, 800});
  process->m_nColorIndex = 12;
  process->m_bCmykPrint = 1;
  std::vector<std::unique_ptr<CFrame>> one;
  one.push_back(std::move(process));
  PutOnClipboard(std::move(one));
  view_->OnEditPaste();
  ASSERT_EQ(view_->GetSelection().size(), 1u);
  EXPECT_EQ(dynamic_cast<CDrawRect*>(view_->GetSelection()[0])->m_bCmykPrint, 1);
}

// An object counts as the label's outline when it matches the label's size, corner and place. The
// label here is 600 by 400 with corner 0, and the outlines are built to the same numbers.
TEST_F(ClipboardTest, PasteTakesTheLabelsOwnOutlineOutAndNotesItsColour) {
  // A model with a cutter and a label that prints and cuts keep cut frames, in groups too.
  theApp().m_modelFlags = Flag(ModelBit::QLPK9);
  doc_->m_outputMode = 4;
  doc_->m_sheetLabelWidth = 600;
  doc_->m_sheetLabelLength = 400;
  doc_->m_sheetCorner = 0;
  std::vector<std::unique_ptr<CFrame>> objects;
  // A plain rectangle inside the label, which has to survive.
  objects.push_back(std::make_unique<CDrawRect>(plat::Rect{50, 50, 200, 100}));
  // An outline can also be an ordinary drawn rectangle. Its colour 3 is what the document has to
  // note when the paste takes it out.
  auto outline = std::make_unique<CDrawRect>(plat::Rect{0, 0, 600, 400});
  outline->m_nShapeKind = CDrawRect::kRoundRect;
  outline->m_nLineStyle = 1;
  outline->m_nCornerWidth = 0;
  outline->m_nColorIndex = 3;
  objects.push_back(std::move(outline));
  objects.push_back(std::make_unique<CClipTestCutFrame>(plat::Rect{0, 0, 600, 400}));
  // A group of the outline and a plain rectangle leaves the rectangle in its place; a group that
  // holds other content (here a text box) is kept whole, outline and all.
  auto outlined = std::make_unique<CGroupFrame>();
  outlined->AddMember(std::make_unique<CClipTestCutFrame>(plat::Rect{0, 0, 600, 400}));
  outlined->AddMember(std::make_unique<CDrawRect>(plat::Rect{10, 10, 20, 20}));
  objects.push_back(std::move(outlined));
  auto content = std::make_unique<CGroupFrame>();
  content->AddMember(std::make_unique<CClipTestCutFrame>(plat::Rect{0, 0, 600, 400}));
  content->AddMember(std::make_unique<CDrawText>(plat::Rect{10, 10, 200, 100}));
  objects.push_back(std::move(content));
  PutOnClipboard(std::move(objects));
  // At the cursor (0, 0) the copies land on the label's own outline.
  view_->m_ptCursorDoc = {0, 0};
  // The set's own corner is (0, 0), so pasting at (0, 0) shifts nothing. The usual offset would
  // move the copies off the label's edge and they would no longer match its outline.
  view_->m_bPasteAtCursor = true;
  view_->OnEditPaste();
  const auto left = Objects();
  // Five objects go in and three stay: the drawn outline and the lone cut frame are taken out, and
  // the first group shrinks to its one remaining member.
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0]->m_rcPosition, (plat::Rect{50, 50, 200, 100}));
  EXPECT_EQ(left[1]->m_rcPosition, (plat::Rect{10, 10, 20, 20}));
  EXPECT_NE(dynamic_cast<CDrawRect*>(left[1]), nullptr) << "the group's only member in its place";
  ASSERT_NE(dynamic_cast<CGroupFrame*>(left[2]), nullptr);
  EXPECT_EQ(dynamic_cast<CGroupFrame*>(left[2])->m_members.size(), 2u);
  // The selection is not in drawing order here: the member that replaced its group comes last,
  // though it stands second in the document.
  EXPECT_EQ(view_->GetSelection(), (std::vector<CFrame*>{left[0], left[2], left[1]}));
  EXPECT_EQ(doc_->m_labelOutlineColorTaken, 1);
  EXPECT_EQ(doc_->m_labelOutlineColor, 3);
  EXPECT_EQ(doc_->m_labelCutFrameRemoved, 1);
  // A lone cut frame notes its removal; a group of outlines alone goes whole; an outline in a
  // process colour is removed without noting a colour.
  doc_->m_labelCutFrameRemoved = 0;
  // Both notes are cleared so that the checks below speak for the next pastes and not for the
  // first one.
  doc_->m_labelOutlineColorTaken = 0;
  std::vector<std::unique_ptr<CFrame>> lone;
  lone.push_back(std::make_unique<CClipTestCutFrame>(plat::Rect{0, 0, 600, 400}));
  PutOnClipboard(std::move(lone));
  view_->m_ptCursorDoc = {0, 0};
  // Set again for each paste, because the one before used it up.
  view_->m_bPasteAtCursor = true;
  view_->OnEditPaste();
  EXPECT_EQ(doc_->m_labelCutFrameRemoved, 1);
  doc_->m_labelCutFrameRemoved = 0;
  std::vector<std::unique_ptr<CFrame>> more;
  auto outlines = std::make_unique<CGroupFrame>();
  outlines->AddMember(std::make_unique<CClipTestCutFrame>(plat::Rect{0, 0, 600, 400}));
  outlines->AddMember(std::make_unique<CClipTestCutFrame>(plat::Rect{0, 0, 600, 400}));
  more.push_back(std::move(outlines));
  // The same shape as the first drawn outline, but with the process colour flag, which this model
  // keeps; so it is removed and its colour 12 is not noted.
  auto process = std::make_unique<CDrawRect>(plat::Rect{0, 0, 600, 400});
  process->m_nShapeKind = CDrawRect::kRoundRect;
  process->m_nLineStyle = 1;
  process->m_nCornerWidth = 0;
  process->m_nColorIndex = 12;
  process->m_bCmykPrint = 1;
  more.push_back(std::move(process));
  PutOnClipboard(std::move(more));
  view_->m_ptCursorDoc = {0, 0};
  view_->m_bPasteAtCursor = true;
  view_->OnEditPaste();
  // The three are those of the first paste; neither the lone frame nor this set added one.
  EXPECT_EQ(Objects().size(), 3u) << "nothing of them stays";
  EXPECT_EQ(doc_->m_labelOutlineColorTaken, 0);
}

// On such a page cut data goes wherever it lies, not just where it matches the label's outline.
// Five objects go in and two stay: the bordered text without its flag, and the text that was
// grouped with a cut frame.
TEST_F(ClipboardTest, PasteOnAMultiStripPageDropsCutData) {
  // A model with a cutter and a label that prints and cuts: only the strip rule takes cut data.
  theApp().m_modelFlags = Flag(ModelBit::QLPK9);
  doc_->m_outputMode = 4;
  // This setting turns the strip rule on. The model and the output mode alone would let cut frames
  // stay.
  doc_->m_layoutMode = 1;
  std::vector<std::unique_ptr<CFrame>> objects;
  objects.push_back(std::make_unique<CClipTestCutFrame>(plat::Rect{0, 0, 100, 100}));
  objects.push_back(std::make_unique<CClipTestFlag>(plat::Rect{0, 0, 100, 100}));
  auto bordered = std::make_unique<CClipTestBordered>(plat::Rect{200, 0, 300, 100});
  // Sets the bordering flag. The object itself is text and must stay; only the flag is cut data.
  bordered->m_nExtra = 1;
  objects.push_back(std::move(bordered));
  auto group = std::make_unique<CGroupFrame>();
  group->AddMember(std::make_unique<CDrawText>(plat::Rect{400, 0, 500, 100}));
  group->AddMember(std::make_unique<CClipTestCutFrame>(plat::Rect{600, 0, 700, 100}));
  objects.push_back(std::move(group));
  // Both members are cut data of different kinds, so nothing is left to stand in for the group.
  auto cutOnly = std::make_unique<CGroupFrame>();
  cutOnly->AddMember(std::make_unique<CClipTestCutFrame>(plat::Rect{0, 200, 100, 300}));
  cutOnly->AddMember(std::make_unique<CClipTestFlag>(plat::Rect{200, 200, 300, 300}));
  objects.push_back(std::move(cutOnly));
  PutOnClipboard(std::move(objects));
  view_->OnEditPaste();
  const auto left = Objects();
  ASSERT_EQ(left.size(), 2u) << "a group of cut data alone goes whole";
  EXPECT_NE(dynamic_cast<CClipTestBordered*>(left[0]), nullptr);
  EXPECT_FALSE(HasCutOutlineFlag(left[0]));
  // The group's only member took its place, and its selection.
  ASSERT_NE(dynamic_cast<CDrawText*>(left[1]), nullptr);
  // A member that leaves its group must end with 1.0 here, as the group no longer applies to it.
  EXPECT_EQ(left[1]->m_dGroupRight, 1.0);
  EXPECT_EQ(view_->GetSelection(), left);
  // Bordering lines and wire markers are cut data too.
  for (ObjectKind kind : {ObjectKind::CutFuchidore, ObjectKind::WrapAround}) {
    SCOPED_TRACE(int(kind));
    // Registering the class again under another kind lets one test class stand for each kind of
    // cut data in turn.
    RegisterObjectTraits(CClipTestFlag::runtimeClass, ObjectTraits{.kinds = {kind}});
    std::vector<std::unique_ptr<CFrame>> one;
    one.push_back(std::make_unique<CClipTestFlag>(plat::Rect{0, 0, 100, 100}));
    PutOnClipboard(std::move(one));
    view_->OnEditPaste();
    // The count stays at the two objects of the first paste, so the new object was dropped.
    EXPECT_EQ(Objects().size(), 2u);
  }
}

// A refused paste must leave the document, its undo history and the clipboard as they were, and
// show one message. The selection is the exception: paste clears it before it reads the data.
TEST_F(ClipboardTest, DamagedOrForeignDataIsRefusedWithoutHarm) {
  CDrawRect* a = AddRect({100, 100, 300, 200});
  view_->Select(a, false, false);
  view_->OnEditCopy();
  // Taken before the paste below, which puts its own copy on the clipboard.
  const auto good = ClipboardBytes();
  view_->OnEditPaste();  // an undo step to keep
  const auto before = Saved();
  const bool couldUndo = doc_->m_canUndo;
  std::vector<std::u16string> said;
  // Answers each message box at once, so the test does not wait for a user, and keeps the text for
  // the count at the end.
  plat::ScopedMessageBoxHook hook([&said](const plat::MessageBoxRequest& r) {
    said.push_back(r.text);
    return plat::IDOK;
  });
  const std::vector<std::vector<std::uint8_t>> payloads = {
      {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)},  // cut short
      {1, 0, 0xFF, 0xFF, 0, 0, 9, 0, 'C', 'T', 'a', 'v', 'i', 'k', 'D', 'o', 'c'},  // not a drawing object
      {'h', 'e', 'l', 'l', 'o'},
  };
  for (const auto& payload : payloads) {
    ASSERT_TRUE(plat::SetClipboardData(DrawObjectClipFormat, payload));
    view_->OnEditPaste();
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(view_->GetSelection().empty());
    EXPECT_EQ(doc_->m_canUndo, couldUndo);
    // Paste needs a snapshot for its undo step. One left behind after a failure would show up here
    // even when m_canUndo is unchanged.
    EXPECT_EQ(doc_->m_snapshotObjects.size(), 0u) << "no undo step left open";
  }
  // One message for each payload, neither silent nor repeated.
  ASSERT_EQ(said.size(), payloads.size());
  EXPECT_EQ(said.front(), CTavikApp::LoadStringRes(61720));
  // A paste that succeeds writes its objects back to the clipboard; a refused one must not.
  EXPECT_EQ(ClipboardBytes(), payloads.back()) << "the refused data stays where it was";
}

// Cut is Copy followed by Delete. Only the Delete changes the document, so one undo brings both
// objects back and uses up the history.
TEST_F(ClipboardTest, CutCopiesThenDeletesTheSelectionAsOneUndoStep) {
  CDrawRect* a = AddRect({0, 0, 100, 100});
  CDrawRect* b = AddRect({200, 0, 300, 100});
  CDrawRect* c = AddRect({400, 0, 500, 100});
  const auto before = Saved();
  // Selected last object first, while the expected bytes hold a before c, so Cut keeps to drawing
  // order as Copy does.
  view_->Select(c, false, false);
  view_->Select(a, true, false);
  // Built before the cut, because a and c leave the document with it and must not be used
  // afterwards.
  const auto copied = WriteClipObjects(std::vector<CFrame*>{a, c});
  EXPECT_TRUE(view_->RouteCommand(kCut));
  EXPECT_EQ(ClipboardBytes(), copied);
  EXPECT_EQ(Objects(), std::vector<CFrame*>{b});
  EXPECT_TRUE(view_->GetSelection().empty());
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc_->m_canUndo);
}

// Commands made of others log each part after their own name. Both go through RouteCommand, as a
// direct call of the handler would not show how a routed command is logged.
TEST_F(ClipboardTest, TheLogShowsCutAsCopyAndDeleteAndPasteWithItsCopyBack) {
  CDrawRect* a = AddRect({0, 0, 100, 100});
  view_->Select(a, false, false);
  view_->RouteCommand(kCut);
  view_->RouteCommand(kPaste);
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(theApp().m_logFolder)) {
    std::ifstream in(entry.path());
    text.append(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t at = 0;
  for (const char* name : {"ID_EDIT_CUT", "ID_EDIT_COPY", "ID_EDIT_DELETE", "ID_EDIT_PASTE", "ID_EDIT_COPY"}) {
    // Each search starts after the last match, so the second ID_EDIT_COPY must come after the
    // paste and cannot be the one that Cut logged. The commas and the line end make sure the whole
    // name matches.
    at = text.find(std::string(",") + name + ",\n", at);
    ASSERT_NE(at, std::string::npos) << name << " in order\n" << text;
    ++at;
  }
}

// Copy and Cut need a selection, Paste needs drawing objects on the clipboard, and the cell shape
// blocks the first two but not Paste.
TEST_F(ClipboardTest, EnableRules) {
  CDrawRect* a = AddRect({0, 0, 100, 100});
  struct Case {
    int shape;
    bool selected;
    bool objectsOnClipboard;
    bool copy, paste;
  };
  // The last two rows set two shapes apart: kCellShape turns Copy off in spite of a selection,
  // while shape 1 leaves it on.
  const Case cases[] = {
      {0, false, false, false, false}, {0, true, false, true, false},  {0, false, true, false, true},
      {0, true, true, true, true},     {kCellShape, true, true, false, true}, {1, true, false, true, false},
  };
  for (const Case& c : cases) {
    CDrawTool::s_nCurrentShape = c.shape;
    // A null object empties the selection.
    view_->Select(c.selected ? a : nullptr, false, false);
    // An empty list still puts the format on the clipboard, and the format alone is enough to
    // enable Paste.
    if (c.objectsOnClipboard) PutOnClipboard({});
    else plat::SetClipboardData(plat::RegisterClipboardFormat(u"Nothing Here"), {});
    const std::string label = "shape " + std::to_string(c.shape) + (c.selected ? " selected" : "") +
                              (c.objectsOnClipboard ? " objects" : "");
    EXPECT_EQ(Enabled(kCopy), c.copy) << label;
    EXPECT_EQ(Enabled(kCut), c.copy) << label;
    EXPECT_EQ(Enabled(kPaste), c.paste) << label;
  }
  // A table's single selected cell (the table and its cell selected) takes neither.
  CDrawTool::s_nCurrentShape = 0;
  RegisterStandInObjects();
  auto table = std::make_unique<CTestTable>(plat::Rect{0, 200, 100, 300});
  // The table reports one selected cell, and the rectangle a, selected along with it below, plays
  // the part of that cell.
  table->selectedCells = 1;
  CTestTable* t = table.get();
  doc_->AddObject(std::move(table));
  view_->Select(t, false, false);
  view_->Select(a, true, false);
  PutOnClipboard({});
  EXPECT_FALSE(Enabled(kCopy));
  EXPECT_FALSE(Enabled(kPaste));
  // With two cells the same selection enables both commands again, so the rule holds for exactly
  // one cell.
  t->selectedCells = 2;
  EXPECT_TRUE(Enabled(kCopy));
  EXPECT_TRUE(Enabled(kPaste));
  // TearDown takes out only the three clipboard test classes, so these have to be removed here.
  UnregisterStandInObjects();
}

// Records the clipboard commands the keys send, and enables them as told.
class KeyRecordingView : public CTavikView {
 public:
  // The map is built once and chained to the view's own, so commands outside the clipboard range
  // still reach CTavikView.
  const plat::CommandMap& GetCommandMap() const override {
    static const plat::CommandMap map(&CTavikView::GetCommandMap(),
                                      {plat::on::CommandRange(kCopy, kPaste, &KeyRecordingView::OnClipboardCommand),
                                       plat::on::UpdateRange(kCopy, kPaste, &KeyRecordingView::OnUpdateClipboard)});
    return map;
  }
  void OnClipboardCommand(unsigned id) { sent.push_back(id); }
  void OnUpdateClipboard(plat::CmdUI& ui) { ui.Enable(enabled); }
  std::vector<unsigned> sent;
  bool enabled = true;
};

TEST_F(ClipboardTest, KeysSendTheirCommandWhenItIsEnabled) {
  KeyRecordingView& v = ReplaceView<KeyRecordingView>();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    unsigned command;  // 0: not a clipboard key
  };
  // Modifiers must match exactly: C and Delete alone send nothing here, and neither does Ctrl+V
  // with Shift added.
  const Case cases[] = {
      {Qt::Key_C, Qt::ControlModifier, kCopy},     {Qt::Key_Insert, Qt::ControlModifier, kCopy},
      {Qt::Key_X, Qt::ControlModifier, kCut},      {Qt::Key_Delete, Qt::ShiftModifier, kCut},
      {Qt::Key_V, Qt::ControlModifier, kPaste},    {Qt::Key_Insert, Qt::ShiftModifier, kPaste},
      {Qt::Key_C, Qt::NoModifier, 0},              {Qt::Key_Delete, Qt::NoModifier, 0},
      {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, 0},
  };
  for (const Case& c : cases) {
    v.sent.clear();
    QTest::keyClick(v.widget(), c.key, c.mods);
    // Compares the whole list, so a key that sends its command twice fails as well.
    EXPECT_EQ(v.sent, c.command != 0 ? std::vector<unsigned>{c.command} : std::vector<unsigned>{}) << c.key;
  }
  // The update handler now says no, which shows that a key asks for the command's state before it
  // sends it.
  v.enabled = false;
  v.sent.clear();
  QTest::keyClick(v.widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(v.sent.empty()) << "a disabled command does not run";
}

// Leaving the cell shape and clearing the selection come before the clipboard is read. SetUp left
// no drawing objects there, so the paste stops after those two steps and makes no undo step.
TEST_F(ClipboardTest, PasteWithNothingToPasteStillLeavesTheCellShapeAndTheSelection) {
  CDrawRect* a = AddRect({0, 0, 100, 100});
  view_->Select(a, false, false);
  CDrawTool::s_nCurrentShape = kCellShape;
  view_->m_bPasteAtCursor = true;
  view_->OnEditPaste();
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
  EXPECT_TRUE(view_->GetSelection().empty());
  EXPECT_TRUE(view_->m_bPasteAtCursor) << "kept for a paste that reads objects";
  EXPECT_FALSE(doc_->m_canUndo);
}

// --- drops ---

class DropTest : public ClipboardTest {
 protected:
  // Fills the fixture's own QMimeData, since the events only point to their data and it must
  // outlive them. Each call replaces what the last one set.
  QMimeData* ObjectsData(std::vector<std::unique_ptr<CFrame>> objects) {
    std::vector<CFrame*> list;
    for (const auto& o : objects) list.push_back(o.get());
    const auto bytes = WriteClipObjects(list);
    data_.setData("application/x-tavik-st-draw-object-format",
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return &data_;
  }
  // The drag's answer at a client point: accepted with copy or move, or not accepted.
  std::optional<Qt::DropAction> DragOver(QMimeData* data, plat::Point p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The drag offers both copy and move, so the action read back is the view's choice. sendEvent
    // returns after the event is handled, so the answer can be read at once.
    QDragEnterEvent e(QPoint(p.x, p.y), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, mods);
    QApplication::sendEvent(view_->widget(), &e);
    if (!e.isAccepted()) return std::nullopt;
    return e.dropAction();
  }
  void Drop(QMimeData* data, plat::Point p) {
    // A drop follows an accepted drag, as on a real desktop; when the drag is refused, no drop is
    // sent.
    ASSERT_TRUE(DragOver(data, p).has_value());
    QDropEvent e(QPointF(p.x, p.y), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view_->widget(), &e);
  }
  QMimeData data_;
};

TEST_F(DropTest, OnlyDrawingObjectsDropCopiedWithCtrlElseMoved) {
  // No objects are needed: the view answers a drag by the format it offers.
  QMimeData* objects = ObjectsData({});
  EXPECT_EQ(DragOver(objects, {100, 100}), Qt::MoveAction);
  EXPECT_EQ(DragOver(objects, {100, 100}, Qt::ControlModifier), Qt::CopyAction);
  const auto label = dir_ / "a.lpb";
  // The label file really exists, so its refusal comes from the kind of data and not from a
  // missing file.
  doc_->SaveToFile(label);
  std::ofstream(dir_ / "b.txt") << "text";
  QMimeData oneLabel, twoFiles, text;
  oneLabel.setUrls({QUrl::fromLocalFile(QString::fromStdString(label.string()))});
  twoFiles.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir_ / "b.txt").string())),
                    QUrl::fromLocalFile(QString::fromStdString(label.string()))});
  text.setText("plain text");
  EXPECT_EQ(DragOver(&oneLabel, {100, 100}), std::nullopt);
  EXPECT_EQ(DragOver(&twoFiles, {100, 100}), std::nullopt);
  EXPECT_EQ(DragOver(&text, {100, 100}), std::nullopt);
}

class DropMenuView : public CTavikView {
 public:
  // The range takes in all four commands of the drop menu, 32913, 32914, 32931 and 32994, so none
  // of them runs the view's own handler.
  const plat::CommandMap& GetCommandMap() const override {
    static const plat::CommandMap map(&CTavikView::GetCommandMap(),
                                      {plat::on::CommandRange(32913, 32994, &DropMenuView::OnDropCommand)});
    return map;
  }
  // Notes how many dropped objects the view holds at the moment the command arrives, which shows
  // that they are in place before the menu's choice is sent.
  void OnDropCommand(unsigned id) {
    chosen = id;
    droppedWhenChosen = m_droppedObjects.size();
  }
  unsigned chosen = 0;
  std::size_t droppedWhenChosen = 0;
};

// A drop only holds the objects in m_droppedObjects and clears the selection; adding them is left
// to the command chosen from the menu.
TEST_F(DropTest, DropPlacesTheObjectsAndOffersTheDropMenu) {
  DropMenuView& v = ReplaceView<DropMenuView>();
  CDrawRect* selected = AddRect({0, 0, 100, 100});
  v.Select(selected, false, false);

  std::vector<std::string> menus;
  unsigned pick = 32913;
  // Stands in for the user. It reads pick by reference, so the second drop can choose another
  // item, and it writes each menu as text, with "-off" after a greyed id.
  plat::ScopedPopupMenuHook hook([&](const plat::Menu& menu) {
    std::string items;
    for (const auto& item : menu.items()) {
      items += std::to_string(item.id) + ((item.flags & plat::MF_GRAYED) != 0 ? "-off " : " ");
    }
    menus.push_back(items);
    return pick;
  });
  std::vector<std::unique_ptr<CFrame>> objects;
  objects.push_back(std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 50}));
  objects.push_back(std::make_unique<CDrawRect>(plat::Rect{0, 0, 400, 50}));
  // The drop point goes to the grid.
  doc_->m_gridSnap = 1;
  doc_->m_gridPitch = 254;
  // With a pitch of 254, 1030 is nearest to 4 steps (1016) and 490 to 2 steps (508), which gives
  // the point p below.
  const plat::Point at = v.DocToClient(plat::Point{1030, 490});
  Drop(ObjectsData(std::move(objects)), at);
  const plat::Point p{1016, 508};
  // The grid is off for the second drop, whose expected positions come straight from the client
  // point.
  doc_->m_gridSnap = 0;
  ASSERT_EQ(v.m_droppedObjects.size(), 2u);
  EXPECT_EQ(v.m_droppedObjects[0]->m_rcPosition, (plat::Rect{p.x, p.y, p.x + 100, p.y + 50}));
  EXPECT_EQ(v.chosen, 32913u);
  EXPECT_EQ(v.droppedWhenChosen, 2u);
  EXPECT_TRUE(v.GetSelection().empty());
  EXPECT_EQ(Objects().size(), 1u) << "a drop adds nothing by itself";

  // Cut only: Barcode and Image are off. Near the range's end the objects are pulled back in.
  doc_->m_outputMode = 2;
  // Picks the item that is greyed in this mode, so the view has to ignore the answer; chosen is
  // set to 0 to show that no command came.
  pick = 32914;
  v.chosen = 0;
  std::vector<std::unique_ptr<CFrame>> far;
  far.push_back(std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 50}));
  far.push_back(std::make_unique<CDrawRect>(plat::Rect{0, 0, 400, 50}));
  far.push_back(std::make_unique<CDrawRect>(plat::Rect{0, 0, 50, 31500}));  // passes at the bottom
  v.SetZoomPercent(10);
  const plat::Point end = v.DocToClient(plat::Point{31800, 600});
  Drop(ObjectsData(std::move(far)), end);
  // At 10 percent one pixel covers many document units, so the point is read back from the client
  // position and not assumed to be (31800, 600).
  const plat::Point q = v.ClientToDoc(end);
  ASSERT_EQ(v.m_droppedObjects.size(), 3u);
  EXPECT_EQ(v.m_droppedObjects[0]->m_rcPosition.left, q.x) << "inside the range";
  // Near 31800 a width of 400 would end at about 32200, so the object is moved left until it ends
  // at 32000. Each object is pulled back by itself: the first, 100 wide, keeps the drop point.
  EXPECT_EQ(v.m_droppedObjects[1]->m_rcPosition, (plat::Rect{32000 - 400, q.y, 32000, q.y + 50}));
  // The same on the other axis: from about 600, a height of 31500 would end near 32100, so the top
  // becomes 500.
  EXPECT_EQ(v.m_droppedObjects[2]->m_rcPosition, (plat::Rect{q.x, 32000 - 31500, q.x + 50, 32000}));
  EXPECT_EQ(v.chosen, 0u) << "a greyed item cannot be chosen";
  EXPECT_EQ(menus, (std::vector<std::string>{"32913 32914 32931 32994 ", "32913 32914-off 32931 32994-off "}));
}

TEST_F(DropTest, ADamagedDropIsReportedAndLeavesNothing) {
  int boxes = 0, menus = 0;
  plat::ScopedMessageBoxHook boxHook([&boxes](const plat::MessageBoxRequest&) { return ++boxes, plat::IDOK; });
  // Returning 0 chooses nothing, so no command follows the menu.
  plat::ScopedPopupMenuHook menuHook([&menus](const plat::Menu&) { return ++menus, 0u; });
  std::vector<std::unique_ptr<CFrame>> objects;
  objects.push_back(std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 50}));
  // A good drop first, so that the damaged one has held objects to clear away.
  Drop(ObjectsData(std::move(objects)), {100, 100});
  ASSERT_EQ(view_->m_droppedObjects.size(), 1u);
  ASSERT_EQ(menus, 1);
  data_.setData("application/x-tavik-st-draw-object-format", QByteArray("\x05\x00\xFF\xFF", 4));
  // The drag is still accepted, as the format is right; the damage shows only when the drop reads
  // the bytes.
  Drop(&data_, {100, 100});
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(menus, 1) << "no menu for data that could not be read";
  EXPECT_TRUE(view_->m_droppedObjects.empty()) << "the last drop's objects went";
}

}  // namespace
}  // namespace view_test
