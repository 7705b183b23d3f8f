#pragma once
// Drawing-object classes that other subsystems build and this tree does not have yet (barcodes,
// pictures, linked texts, bordered text boxes, cut frames, cut lines, wire markers), as small
// stand-ins registered in the object-trait registry exactly as those classes register, so that
// the view's commands meet them through the same questions.

#include <memory>
#include <vector>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/frame.h"
#include "design/view/tests/view_fixture.h"

namespace view_test {

class CStandInObject : public CFrame {
  PLAT_SERIAL(CStandInObject, CFrame, 0)
 public:
  using CFrame::CFrame;
  // What the registered traits answer.
  int lines = 1;
  int layout = 0;
  bool overflow = false;
  int cmyk = -1;
  OutlineFields outline;
  // A table's cells: its selection state, and the cells a right click picks from.
  int selectedCells = 0;
  TableCellState cells;
  std::vector<plat::Rect> cellRects;
  int pickedCell = -1;
  int IsCmykPrint() const override { return cmyk; }
  void SetCmykPrint(int flag) override {
    if (cmyk != -1) cmyk = flag;
  }

 protected:
  template <class T>
  std::unique_ptr<CFrame> CopyAs() const {
    auto copy = std::make_unique<T>(m_rcTrackPosition);
    CopyAttributes(copy.get(), this);
    copy->lines = lines;
    copy->layout = layout;
    copy->overflow = overflow;
    copy->cmyk = cmyk;
    copy->outline = outline;
    copy->selectedCells = selectedCells;
    copy->cells = cells;
    copy->cellRects = cellRects;
    copy->pickedCell = pickedCell;
    return copy;
  }
};

#define VIEW_TEST_STAND_IN(cls)                                                               \
  class cls : public CStandInObject {                                                         \
    PLAT_SERIAL(cls, CStandInObject, 0)                                                       \
   public:                                                                                    \
    using CStandInObject::CStandInObject;                                                     \
    std::unique_ptr<CFrame> CloneForUndo() const override { return CopyAs<cls>(); }           \
  };

VIEW_TEST_STAND_IN(CTestBarCode)
VIEW_TEST_STAND_IN(CTestPicture)
VIEW_TEST_STAND_IN(CTestMergeText)
VIEW_TEST_STAND_IN(CTestFrameText)
VIEW_TEST_STAND_IN(CTestCutFrame)
VIEW_TEST_STAND_IN(CTestCutLine)
VIEW_TEST_STAND_IN(CTestWireMarker)
VIEW_TEST_STAND_IN(CTestTable)

// The batch dialogs of the stand-in text classes: each call with the objects it was given.
struct BatchCall {
  const plat::RuntimeClass* cls;
  std::vector<CFrame*> objects;
};
std::vector<BatchCall>& BatchCalls();
// How often a stand-in table opened the texts of its cells.
int& CellTextEdits();

void RegisterStandInObjects();
void UnregisterStandInObjects();

// A view test with the stand-ins registered.
class EditingTest : public ViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // An object of `T` on `rect`, appended to the document.
  template <class T>
  T* Add(const plat::Rect& rect) {
    auto obj = std::make_unique<T>(rect);
    T* raw = obj.get();
    doc_->AddObject(std::move(obj));
    return raw;
  }
  // A group of the members given, not yet in the document; the same appended to it.
  template <class... M>
  static std::unique_ptr<CGroupFrame> Group(std::unique_ptr<M>... members) {
    auto group = std::make_unique<CGroupFrame>();
    (group->AddMember(std::move(members)), ...);
    return group;
  }
  template <class... M>
  CGroupFrame* AddGroup(std::unique_ptr<M>... members) {
    return static_cast<CGroupFrame*>(doc_->AddObject(Group(std::move(members)...)));
  }
  template <class T>
  static std::unique_ptr<T> Make(const plat::Rect& r) {
    return std::make_unique<T>(r);
  }
  void SelectOnly(std::initializer_list<CFrame*> objects);
  // The update handler's answer for a command of the view.
  bool Enabled(unsigned id);
  int Checked(unsigned id);
};

}  // namespace view_test
