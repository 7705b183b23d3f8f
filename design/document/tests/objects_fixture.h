#pragma once
// Test support for the drawing objects: a clean application per test, a view that records what
// the objects ask of it, stand-ins for the outline picture and the cut line, and stand-ins for
// object classes of other subsystems that the group tells apart by name.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/object_seams.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/memory_file.h"
#include "platform/gdi/dc.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace obj_test {

// Stand-in objects alive now; every test ends with none.
int& Live();
struct LiveCounter {
  LiveCounter() { ++Live(); }
  LiveCounter(const LiveCounter&) { ++Live(); }
  LiveCounter& operator=(const LiveCounter&) = default;
  ~LiveCounter() { --Live(); }
};

// Every Draw of a stand-in, by tag.
std::vector<std::string>& DrawLog();

// A stand-in of another subsystem's class: a tag, a cut-outline flag, a barcode type, a cut
// frame kind, and an outline of its own rectangle that it answers bordering and cut requests with.
#define OBJ_TEST_FRAME(cls, base)                                                   \
  class cls : public base {                                                         \
    PLAT_SERIAL(cls, base, 0)                                                       \
   public:                                                                          \
    cls() = default;                                                                \
    explicit cls(const plat::Rect& r) : base(r) {}                                  \
    std::unique_ptr<CFrame> CloneForUndo() override {                               \
      auto copy = std::make_unique<cls>(m_rcTrackPosition);                         \
      CopyAttributes(copy.get(), this);                                             \
      CopyStandIn(*copy);                                                           \
      return copy;                                                                  \
    }                                                                               \
    CFrame* Clone(CTavikDoc* doc) override {                                        \
      auto copy = CloneForUndo();                                                   \
      if (doc != nullptr) return doc->AddObject(std::move(copy));                   \
      return copy.release();                                                        \
    }                                                                               \
  };

class CStandIn : public CFrame {
  PLAT_SERIAL(CStandIn, CFrame, 0)
 public:
  CStandIn() = default;
  explicit CStandIn(const plat::Rect& r) : CFrame(r) {}
  LiveCounter live;
  std::string tag;
  int cmyk = -1;
  bool cutOutline = false;
  int barcodeType = 0;
  int cutKind = 0;
  int corner = 0;
  // Points of the bordering line: -1 the rectangle's four corners, 0 none (an empty line),
  // -2 no line at all.
  int borderPoints = -1;
  int IsCmykPrint() override { return cmyk; }
  void Draw(plat::Dc&) override { DrawLog().push_back(tag); }
  void DrawInColorZero(plat::Dc&, std::int32_t pass) override { DrawLog().push_back(tag + "@" + std::to_string(pass)); }
  void SetCmykPrint(int flag) override {
    if (cmyk != -1) cmyk = flag;
  }
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  void CopyStandIn(CStandIn& to) const {
    to.tag = tag;
    to.cmyk = cmyk;
    to.cutOutline = cutOutline;
    to.barcodeType = barcodeType;
    to.cutKind = cutKind;
    to.corner = corner;
    to.borderPoints = borderPoints;
  }
};

OBJ_TEST_FRAME(CDrawText, CStandIn)
OBJ_TEST_FRAME(CDrawTimeBox, CDrawText)
OBJ_TEST_FRAME(CDrawDxfText, CDrawText)
OBJ_TEST_FRAME(CDrawMergeText, CStandIn)
OBJ_TEST_FRAME(CDrawFrameText, CStandIn)
OBJ_TEST_FRAME(CDrawBarCode, CStandIn)
OBJ_TEST_FRAME(CDrawImageObj, CStandIn)
OBJ_TEST_FRAME(CDrawOleObj, CStandIn)
OBJ_TEST_FRAME(CDrawWakuCut, CStandIn)
OBJ_TEST_FRAME(CSenbunCut, CStandIn)
OBJ_TEST_FRAME(CDrawCutFrame, CStandIn)
OBJ_TEST_FRAME(CWrapAround, CStandIn)
OBJ_TEST_FRAME(CFlagTypeP, CStandIn)
OBJ_TEST_FRAME(CDrawTable, CStandIn)
OBJ_TEST_FRAME(CDrawTora, CStandIn)

// The outline objects: an outline picture and a bordering or cut line.
class COutlineStandIn : public CFrame {
  PLAT_SERIAL(COutlineStandIn, CFrame, 0)
 public:
  COutlineStandIn() = default;
  explicit COutlineStandIn(const plat::Rect& r) : CFrame(r) {}
  LiveCounter live;
  OutlineFields outline;
};
class CDrawPict : public COutlineStandIn {
  PLAT_SERIAL(CDrawPict, COutlineStandIn, 0)
 public:
  using COutlineStandIn::COutlineStandIn;
};
class CDrawCutFuchidore : public COutlineStandIn {
  PLAT_SERIAL(CDrawCutFuchidore, COutlineStandIn, 0)
 public:
  using COutlineStandIn::COutlineStandIn;
};

void RegisterOutlineShapes();
void UnregisterOutlineShapes();
OutlineFields* Outline(CFrame* obj);

// A view with a raster client area in document units, counting what it was asked.
class TestView : public CDocumentView {
 public:
  bool IsLayoutView() const override { return true; }
  CTavikDoc* GetDocument() const override { return doc; }
  std::vector<CFrame*> GetSelection() const override { return selection; }
  bool IsSelected(const CFrame* obj) const override {
    return std::find(selection.begin(), selection.end(), obj) != selection.end();
  }
  void Select(CFrame* obj, bool add, bool) override {
    if (!add) selection.clear();
    if (obj != nullptr && !IsSelected(obj)) selection.push_back(obj);
  }
  void Deselect(CFrame* obj) override { std::erase(selection, obj); }
  void InvalObj(CFrame*) override { ++invalidations; }
  void InvalidateDocRect(const plat::Rect& r) override { invalidated.push_back(r); }
  void InvalidateAll() override { ++invalidations; }
  bool GetTrackingFlag() const override { return tracking; }
  std::unique_ptr<plat::Dc> CreateClientDc() override {
    if (!client) return nullptr;
    return std::make_unique<plat::Dc>(plat::Dc::CreateOnBitmap(client->GetCurrentBitmap()));
  }
  void BeginUndoStep() override { ++undoSteps; }
  void EndUndoStep(bool) override { ++undoSteps; }

  CTavikDoc* doc = nullptr;
  std::vector<CFrame*> selection;
  std::vector<plat::Rect> invalidated;
  int invalidations = 0;
  int undoSteps = 0;
  bool tracking = false;
  std::unique_ptr<plat::Dc> client;
};

class ObjectsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::vector<std::uint8_t> Save(CTavikDoc& doc) {
    plat::MemoryFile file;
    doc.Store(file);
    return file.Detach();
  }
  static void LoadBytes(CTavikDoc& doc, std::vector<std::uint8_t> bytes) {
    plat::MemoryFile file(std::move(bytes));
    doc.Load(file);
  }
  std::filesystem::path dir_;
};

// Object trees written as text, e.g. "text,G(barcode,rect)": a name per class, G(...) a group.
std::unique_ptr<CFrame> MakeObject(const std::string& name, const plat::Rect& r);
std::unique_ptr<CGroupFrame> MakeGroup(const std::string& members);
std::string Describe(const CFrame* obj);
std::string DescribeList(const std::vector<std::unique_ptr<CFrame>>& list);

}  // namespace obj_test
