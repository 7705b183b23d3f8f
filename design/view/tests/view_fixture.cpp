// The view tests' fixture: application, document, view window and input helpers.

#include "design/view/tests/view_fixture.h"

#include <QTest>
#include <QWidget>

#include "design/document/group_frame.h"
#include "design/document/tests/app_environment.h"
#include "design/document/draw_tool.h"
#include "platform/archive/memory_file.h"
#include "platform/ui/tests/window_press.h"

namespace view_test {

// Builds a document and a view window for each test, feeds the window mouse and key events, and
// reads back its pixels or the document's saved bytes. The document must be attached before the
// window is created, and the frame learns of the view only once that has succeeded. Client points
// go unscaled to both the input helpers and the pixel reader, so a document point has to pass
// through At first.
void ViewTest::SetUp() {
  dir_ = PrepareTestApplication("view_");
  RegisterDocumentObjectTraits();
  CTavikDoc::SetMainFrame(&frame_);
  doc_ = std::make_unique<CTavikDoc>();
  // The labels here print (a document of no model cuts only).
  doc_->m_outputMode = 1;
  doc_->m_gridVisible = 0;
  view_ = std::make_unique<CTavikView>();
  view_->AttachDocument(doc_.get());
  // A failure here returns from SetUp at once; the test body is skipped, but TearDown still runs.
  ASSERT_TRUE(view_->CreateView(nullptr, {0, 0, 900, 700}));
  frame_.active = view_.get();
  // This static outlives a test, so a shape picked in one would otherwise carry over to the next.
  CDrawTool::s_nCurrentShape = 0;
}

void ViewTest::TearDown() {
  // The view goes first because it holds a plain pointer to the document; the static frame pointer
  // is cleared before frame_ itself is destroyed.
  view_.reset();
  doc_.reset();
  CTavikDoc::SetMainFrame(nullptr);
}

CDrawRect* ViewTest::AddRect(const plat::Rect& rect, int kind) {
  auto obj = std::make_unique<CDrawRect>(rect);
  obj->m_nShapeKind = kind;
  obj->m_nLineWidth = 10;
  // Taken before the move empties obj; the document owns the rectangle, so the returned pointer is
  // valid only while the object stays there.
  auto* raw = obj.get();
  doc_->AddObject(std::move(obj));
  view_->InvalidateAll();
  return raw;
}

void ViewTest::ClearObjects() {
  // The selection holds raw pointers, so it must be emptied before the objects are destroyed.
  view_->Select(nullptr, false, false);
  doc_->m_objects.clear();
}

std::uint32_t ViewTest::Pixel(plat::Point client) {
  const plat::Bitmap& picture = view_->ScreenPicture();
  return picture.GetPixel(client.x, client.y);
}

std::vector<std::uint8_t> ViewTest::Saved() {
  // Saving a file clears the undo ring; the tests compare states across undo and redo.
  CTavikDoc& d = *doc_;
  // The undo and redo containers are moved out, not copied, and put back after Store, so pointers
  // to the objects they hold stay good.
  auto undo = std::move(d.m_undoObjects);
  auto undoSelection = std::move(d.m_undoSelection);
  auto redo = std::move(d.m_redoObjects);
  auto redoSelection = std::move(d.m_redoSelection);
  const auto undoValid = d.m_undoValid, redoValid = d.m_redoValid;
  const auto redoIndex = d.m_redoIndex;
  const bool canUndo = d.m_canUndo, canRedo = d.m_canRedo;
  plat::MemoryFile file;
  d.Store(file);
  d.m_undoObjects = std::move(undo);
  d.m_undoSelection = std::move(undoSelection);
  d.m_redoObjects = std::move(redo);
  d.m_redoSelection = std::move(redoSelection);
  d.m_undoValid = undoValid;
  d.m_redoValid = redoValid;
  d.m_redoIndex = redoIndex;
  d.m_canUndo = canUndo;
  d.m_canRedo = canRedo;
  return file.Detach();
}

namespace {
QPoint Q(plat::Point p) { return {p.x, p.y}; }
}  // namespace

void ViewTest::Press(plat::Point p, Qt::KeyboardModifiers mods) { plat::test::HoldAt(view_->widget(), Q(p), mods); }

void ViewTest::Move(plat::Point p, Qt::KeyboardModifiers mods) { plat::test::MoveTo(view_->widget(), Q(p), mods); }

void ViewTest::Release(plat::Point p, Qt::KeyboardModifiers mods) { plat::test::ReleaseAt(view_->widget(), Q(p), mods); }

void ViewTest::Drag(plat::Point from, plat::Point to, Qt::KeyboardModifiers mods, int steps) {
  // DragAt takes the step count before the modifiers, the reverse of this method's order.
  plat::test::DragAt(view_->widget(), Q(from), Q(to), steps, mods);
}

void ViewTest::Click(plat::Point p, Qt::KeyboardModifiers mods) {
  Press(p, mods);
  Release(p, mods);
}

void ViewTest::Key(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(view_->widget(), key, mods); }

}  // namespace view_test
