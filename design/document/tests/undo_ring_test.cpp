#include "design/document/draw_tool.h"
#include "design/document/tests/doc_fixture.h"
#include "platform/archive/memory_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using doc_test::CTestFrame;
using doc_test::DocTest;
using plat::Rect;

// A document whose state is told by its object count; each edit adds one object.
class UndoRing : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc = std::make_unique<CTavikDoc>();
    doc->AddView(&view);
  }
  void TearDown() override {
    // The document has to go before the count is read, since its objects and their copies are
    // counted too. The view is still alive at this point.
    doc.reset();
    EXPECT_EQ(doc_test::Live(), 0);
    DocTest::TearDown();
  }
  CFrame* Edit() {
    // The snapshot comes before the change, so the slot holds the state to go back to. With n
    // objects present, the new one gets the tag "o" plus n and the offset n, which lets later
    // checks recognise it.
    doc->TakeUndoSnapshot();
    const int n = int(doc->m_objects.size());
    auto* obj = doc->AddObject(std::make_unique<CTestFrame>(Rect{n, n, n + 10, n + 10}));
    static_cast<CTestFrame*>(obj)->tag = "o" + std::to_string(n);
    doc->PushUndoSnapshot(true);
    return obj;
  }
  std::size_t Count() const { return doc->m_objects.size(); }
  std::size_t SlotSize(int i) const { return doc->m_undoObjects[std::size_t(i)].size(); }

  doc_test::TestView view;
  std::unique_ptr<CTavikDoc> doc;
};

TEST_F(UndoRing, FiveLevelsKeepTheNewest) {
  for (int i = 0; i < 6; ++i) Edit();
  // Snapshots before edits 1..6 held 0..5 objects; the first is gone.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SlotSize(i), std::size_t(i + 1));
  EXPECT_EQ(std::count(doc->m_undoValid.begin(), doc->m_undoValid.end(), 1), 5);
  // The oldest state left has one object, so five undos lead from 6 objects to 1 and never back to
  // the empty document.
  for (int i = 0; i < 5; ++i) doc->OnEditUndo();
  EXPECT_EQ(Count(), 1u);
  EXPECT_FALSE(doc->m_canUndo);
  doc->OnEditUndo();  // nothing left
  EXPECT_EQ(Count(), 1u);
}

// Loading leaves the loaded state as the one undo step, whether the first undo comes at once or
// after edits have filled the ring past it.
TEST_F(UndoRing, TheLoadedStateIsTheFirstUndoStep) {
  for (int i = 0; i < 2; ++i) Edit();
  plat::MemoryFile saved;
  doc->Store(saved);
  const std::vector<std::uint8_t> bytes = saved.Detach();
  // The same document is loaded again in each round, so Load must also drop the history of the
  // round before.
  for (const int edits : {0, 1, 3}) {
    SCOPED_TRACE(edits);
    plat::MemoryFile file(bytes);
    doc->Load(file);
    EXPECT_TRUE(doc->m_canUndo);
    for (int i = 0; i < edits; ++i) Edit();
    // One undo more than there were edits: with 3 edits the count goes from 5 back to 2, and the
    // fourth undo restores the loaded state, again 2, and uses up the last step.
    for (int i = 0; i <= edits; ++i) doc->OnEditUndo();
    EXPECT_EQ(Count(), 2u);
    EXPECT_FALSE(doc->m_canUndo);
    EXPECT_EQ(static_cast<CTestFrame*>(doc->m_objects[1].get())->m_rcPosition, (Rect{1, 1, 11, 11}));
  }
}

// Undo and redo are logged as the user runs them.
TEST_F(UndoRing, UndoAndRedoReachTheCommandLog) {
  Edit();
  doc->OnEditUndo();
  doc->OnEditRedo();
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(theApp().m_logFolder)) {
    if (entry.path().extension() != ".log") continue;
    std::ifstream in(entry.path());
    text.append(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t undo = text.find(",ID_EDIT_UNDO,\n");
  ASSERT_NE(undo, std::string::npos) << text;
  // The search starts at the undo entry, so a redo that stands only before it in the text does not
  // count.
  EXPECT_NE(text.find(",ID_EDIT_REDO,\n", undo), std::string::npos) << text;
}

TEST_F(UndoRing, UndoTwiceThenRedoTwice) {
  Edit();
  Edit();
  // The flag is cleared so that the later check proves undo itself marks the document modified.
  doc->SetModifiedFlag(false);
  doc->OnEditUndo();
  doc->OnEditUndo();
  EXPECT_EQ(Count(), 0u);
  EXPECT_EQ(doc->m_undoValid[0], 0);
  EXPECT_EQ(doc->m_undoValid[1], 0);
  EXPECT_FALSE(doc->m_canUndo);
  EXPECT_EQ(doc->m_redoValid[0], 1);
  EXPECT_EQ(doc->m_redoValid[1], 1);
  // The redo index follows the steps: back to 0 after two undos, on to 2 after two redos.
  EXPECT_EQ(doc->m_redoIndex, 0);
  EXPECT_TRUE(doc->m_canRedo);
  EXPECT_TRUE(doc->IsModified());

  doc->OnEditRedo();
  doc->OnEditRedo();
  EXPECT_EQ(Count(), 2u);
  EXPECT_EQ(doc->m_undoValid[0], 1);
  EXPECT_EQ(doc->m_undoValid[1], 1);
  EXPECT_EQ(doc->m_redoIndex, 2);
  EXPECT_FALSE(doc->m_canRedo);
  EXPECT_TRUE(doc->m_canUndo);
  // Restored objects are copies, and each must point to this document again.
  for (const auto& obj : doc->m_objects) EXPECT_EQ(obj->m_pDocument, doc.get());

  // Nothing more to redo: the document is still marked modified.
  doc->SetModifiedFlag(false);
  doc->OnEditRedo();
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Count(), 2u);
}

TEST_F(UndoRing, SelectionComesBackOnTheCopies) {
  CFrame* a = Edit();
  Edit();
  view.Select(a, false, false);
  doc->TakeUndoSnapshot();
  // This frees the object, so the pointer a must not be used from here on. Undo brings back a
  // copy, which is known by its place in the list and its tag.
  doc->Remove(a).reset();
  doc->PushUndoSnapshot(true);
  EXPECT_TRUE(view.selection.empty());
  doc->OnEditUndo();
  ASSERT_EQ(Count(), 2u);
  ASSERT_EQ(view.selection.size(), 1u);
  EXPECT_EQ(view.selection[0], doc->m_objects[0].get());
  EXPECT_EQ(static_cast<CTestFrame*>(view.selection[0])->tag, "o0");
  // The redo slot remembers the selection at the time of the undo.
  view.Select(doc->m_objects[1].get(), false, false);
  // Goes back to the state with one object; the redo then restores two, with the second selected.
  doc->OnEditUndo();
  doc->OnEditRedo();
  ASSERT_EQ(view.selection.size(), 1u);
  EXPECT_EQ(view.selection[0], doc->m_objects[1].get());
}

TEST_F(UndoRing, PushAfterUndoDropsTheUndoneStates) {
  Edit();
  Edit();
  Edit();
  doc->OnEditUndo();
  EXPECT_TRUE(doc->m_canRedo);
  // Undo left 2 objects and slots 0 and 1 in use, so this edit's snapshot goes into slot 2. The
  // undone state no longer follows from the document and is dropped.
  Edit();
  EXPECT_FALSE(doc->m_canRedo);
  EXPECT_EQ(std::count(doc->m_redoValid.begin(), doc->m_redoValid.end(), 1), 0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(doc->m_redoObjects[std::size_t(i)].empty());
  EXPECT_EQ(SlotSize(2), 2u);  // the state before the new edit took the given-back slot

  doc->TakeUndoSnapshot();
  const auto pending = doc->m_snapshotObjects.size();
  // Pushing with false stores nothing and keeps the snapshot pending: slot 3 stays unused until a
  // push with true, and ClearUndoSnapshot is what drops the copies.
  doc->PushUndoSnapshot(false);
  EXPECT_EQ(doc->m_snapshotObjects.size(), pending);
  EXPECT_EQ(doc->m_undoValid[3], 0);
  doc->ClearUndoSnapshot();
  EXPECT_TRUE(doc->m_snapshotObjects.empty());
}

TEST_F(UndoRing, OnlyTheLayoutViewEnablesTheCommands) {
  Edit();
  doc_test::FakeFrame frame;
  CTavikDoc::SetMainFrame(&frame);
  EXPECT_FALSE(doc->OnUpdateEditUndo());
  frame.active = &view;
  EXPECT_TRUE(doc->OnUpdateEditUndo());
  EXPECT_FALSE(doc->OnUpdateEditRedo());
  class Preview : public CDocumentView {} preview;
  // The history has not changed since undo was enabled, so it is the active view alone that
  // disables it.
  frame.active = &preview;
  EXPECT_FALSE(doc->OnUpdateEditUndo());

  CDrawTool::s_nCurrentShape = 19;
  // Undo also puts the current drawing tool back to 0, a static value shared by all documents.
  doc->OnEditUndo();
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

TEST_F(UndoRing, ClearingAndDestroyingFreeEveryCopy) {
  for (int i = 0; i < 7; ++i) Edit();
  doc->OnEditUndo();
  doc->OnEditUndo();
  doc->TakeUndoSnapshot();
  doc->BuildPrintList();
  EXPECT_GT(doc_test::Live(), 7);
  // This must free the undo copies, the redo copies and the pending snapshot alike: with the print
  // list cleared too, just the document's own objects may be left.
  doc->ClearUndoHistory();
  doc->ClearPrintList();
  EXPECT_EQ(doc_test::Live(), int(Count()));
  EXPECT_FALSE(doc->m_canUndo);
  EXPECT_FALSE(doc->m_canRedo);
  // Fills the slots and the print list again, so that the destructor has copies of each sort to
  // free.
  for (int i = 0; i < 3; ++i) Edit();
  doc->OnEditUndo();
  doc->BuildPrintList();
  // TearDown checks that destroying the document frees the rest.
}

}  // namespace
