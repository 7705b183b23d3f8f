// The stand-in object classes' registration and the editing tests' fixture.

#include "design/view/tests/stand_in_objects.h"

#include "design/document/draw_tool.h"
#include "design/shell/tavik_app.h"

namespace view_test {

std::vector<BatchCall>& BatchCalls() {
  static std::vector<BatchCall> calls;
  return calls;
}

// Handed out by reference so that the table trait can count up and registration can set it back to
// 0. One counter serves all tables.
int& CellTextEdits() {
  static int edits = 0;
  return edits;
}

namespace {

using enum ObjectKind;

const CStandInObject& Values(const CFrame* obj) { return dynamic_cast<const CStandInObject&>(*obj); }

// The list must not be empty, since the class noted is that of its first object. The pointers are
// kept without ownership and are only good while the objects live. Two text classes share this
// function, and the noted class tells their calls apart.
bool RecordBatch(CDocumentView*, const std::vector<CFrame*>& objects) {
  BatchCalls().push_back({objects.front()->GetRuntimeClass(), objects});
  return true;
}

// The printable shape of a cut object: a rectangle on its place in the colour asked for.
std::unique_ptr<CFrame> PrintShape(const CFrame* obj, int color) {
  auto shape = std::make_unique<CDrawRect>(obj->m_rcPosition);
  shape->m_nShapeKind = CDrawRect::kRectangle;
  shape->m_nColorIndex = color;
  return shape;
}

// UnregisterStandInObjects walks this list, so a class registered below has to be here as well or
// its traits would outlive the test.
const plat::RuntimeClass* const kClasses[] = {
    &CTestBarCode::runtimeClass,  &CTestPicture::runtimeClass, &CTestMergeText::runtimeClass,
    &CTestFrameText::runtimeClass, &CTestCutFrame::runtimeClass, &CTestCutLine::runtimeClass,
    &CTestWireMarker::runtimeClass, &CTestTable::runtimeClass};

}  // namespace

void RegisterStandInObjects() {
  RegisterObjectTraits(CTestBarCode::runtimeClass, {.kinds = {BarCode}});
  RegisterObjectTraits(CTestPicture::runtimeClass, {.kinds = {ImageObj}});
  RegisterObjectTraits(CTestMergeText::runtimeClass, {.kinds = {MergeText}, .batchEdit = RecordBatch});
  RegisterObjectTraits(CTestFrameText::runtimeClass,
                       {.kinds = {FrameText},
                        .frameTextRecalcLayout =
                            [](CFrame* o, const void* report) {
                              // The report is an untyped pointer to a 32-bit flag. It is only ever
                              // set to 1, never cleared, so one overflowing text among several
                              // keeps the flag up.
                              if (Values(o).overflow) *static_cast<std::int32_t*>(const_cast<void*>(report)) = 1;
                            },
                        .lineCount = [](const CFrame* o) { return Values(o).lines; },
                        .frameTextLayout = [](const CFrame* o) { return Values(o).layout; },
                        .batchEdit = RecordBatch});
  RegisterObjectTraits(CTestCutFrame::runtimeClass,
                       {.kinds = {CutFrame},
                        .drawLabelBody = [](CFrame* o, plat::Dc& dc,
                                            std::uint32_t colour) { dc.FillSolidRect(o->m_rcPosition, colour); },
                        .printShape = PrintShape});
  // The outline trait returns the address of the object's own field, so changes made through it
  // land in the object directly, and the pointer is good only as long as the object.
  RegisterObjectTraits(CTestCutLine::runtimeClass,
                       {.kinds = {CutFuchidore},
                        .createOutline = [](const plat::Rect& r) { return std::make_unique<CTestCutLine>(r); },
                        .outlineFields = [](CFrame* o) { return &dynamic_cast<CStandInObject&>(*o).outline; },
                        .printShape = PrintShape});
  RegisterObjectTraits(CTestWireMarker::runtimeClass, {.kinds = {WrapAround}});
  RegisterObjectTraits(CTestTable::runtimeClass,
                       {.kinds = {Table},
                        .tableSelectedCellCount = [](const CFrame* o) { return Values(o).selectedCells; },
                        .tableCellState = [](const CFrame* o) { return Values(o).cells; },
                        .tablePickCell = [](CFrame* o, plat::Point p, CDocumentView*) {
                          auto& table = dynamic_cast<CStandInObject&>(*o);
                          // The first rectangle containing the point wins when cells overlap.
                          for (std::size_t i = 0; i < table.cellRects.size(); ++i) {
                            if (!table.cellRects[i].Contains(p)) continue;
                            // Picking a different cell makes it the only selected one, while
                            // picking the same cell again keeps the count: with pickedCell 2 and
                            // three cells selected, a pick in cell 2 leaves 3, and a pick in cell
                            // 0 gives 1.
                            if (table.pickedCell != int(i)) table.selectedCells = 1;
                            table.pickedCell = int(i);
                            return true;
                          }
                          // A miss drops the cell selection. With pickedCell at -1, the next hit
                          // on any cell counts as a new one.
                          table.selectedCells = 0;
                          table.pickedCell = -1;
                          return false;
                        },
                        .tableEditCellText = [](CFrame*, CDocumentView*) { ++CellTextEdits(); }});
  BatchCalls().clear();
  CellTextEdits() = 0;
}

void UnregisterStandInObjects() {
  for (const plat::RuntimeClass* cls : kClasses) UnregisterObjectTraits(*cls);
}

void EditingTest::SetUp() {
  ViewTest::SetUp();
  RegisterStandInObjects();
}

void EditingTest::TearDown() {
  ViewTest::TearDown();
  UnregisterStandInObjects();
}

void EditingTest::SelectOnly(std::initializer_list<CFrame*> objects) {
  // Clearing first lets every object be added with the adding flag, in the order given; an empty
  // list just leaves nothing selected.
  view_->Select(nullptr, false, false);
  for (CFrame* obj : objects) view_->Select(obj, true, false);
}

bool EditingTest::Enabled(unsigned id) {
  // A fresh CmdUI for each question keeps an earlier answer from leaking in. Only the update
  // handler runs, not the command.
  plat::CmdUI ui(id);
  view_->UpdateCommand(ui);
  return ui.enabled();
}

int EditingTest::Checked(unsigned id) {
  plat::CmdUI ui(id);
  view_->UpdateCommand(ui);
  return ui.checked();
}

}  // namespace view_test
