#pragma once
// Stand-ins for drawing-object classes of other subsystems, shared by the document's test
// programs: each records what was asked of it, carries the values its registered traits answer
// with, and is registered in the object-trait registry exactly as a real class would be.

#include <memory>
#include <string>
#include <vector>

#include "design/document/frame.h"

namespace doc_test {

// Stand-in objects alive now: what the document makes and drops must balance.
int& Live();
struct LiveCounter {
  LiveCounter() { ++Live(); }
  LiveCounter(const LiveCounter&) { ++Live(); }
  LiveCounter& operator=(const LiveCounter&) = default;
  ~LiveCounter() { --Live(); }
};

// Every Draw and DrawInColorZero call of a stand-in, in order: "<tag>" or "<tag>@<pass>".
std::vector<std::string>& DrawLog();

class CStandIn : public CFrame {
  PLAT_SERIAL(CStandIn, CFrame, 0)
 public:
  CStandIn() = default;
  explicit CStandIn(const plat::Rect& r) : CFrame(r) {}
  LiveCounter live;
  std::string tag;
  int cmyk = -1;
  // What the registered traits answer.
  bool cutOutline = false;
  int barcodeType = 0;
  int cutKind = 0;
  int corner = 0;
  bool linked = false;
  // Points of the bordering line: -1 the rectangle's four corners, 0 none (an empty line),
  // -2 no line at all.
  int borderPoints = -1;

  void Draw(plat::Dc&) override { DrawLog().push_back(tag); }
  void DrawInColorZero(plat::Dc&, std::int32_t pass) override { DrawLog().push_back(tag + "@" + std::to_string(pass)); }
  int IsCmykPrint() const override { return cmyk; }
  void SetCmykPrint(int flag) override {
    if (cmyk != -1) cmyk = flag;
  }
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  CFrame* Clone(CTavikDoc* doc) override;

 protected:
  // An undo copy of the stand-in as a `T`, with the stand-in's values.
  template <class T>
  std::unique_ptr<CFrame> CopyAs() const {
    auto copy = std::make_unique<T>(m_rcTrackPosition);
    CopyAttributes(copy.get(), this);
    static_cast<CStandIn&>(*copy).CopyValues(*this);
    return copy;
  }

 private:
  void CopyValues(const CStandIn& from);
};

#define DOC_TEST_STAND_IN(cls, base)                                                \
  class cls : public base {                                                         \
    PLAT_SERIAL(cls, base, 0)                                                       \
   public:                                                                          \
    using base::base;                                                               \
    std::unique_ptr<CFrame> CloneForUndo() const override { return CopyAs<cls>(); }       \
  };

DOC_TEST_STAND_IN(CTestFrame, CStandIn)
DOC_TEST_STAND_IN(CDrawText, CStandIn)
DOC_TEST_STAND_IN(CDrawTimeBox, CDrawText)
DOC_TEST_STAND_IN(CDrawDxfText, CDrawText)
DOC_TEST_STAND_IN(CDrawMergeText, CStandIn)
DOC_TEST_STAND_IN(CDrawFrameText, CStandIn)
DOC_TEST_STAND_IN(CDrawBarCode, CStandIn)
DOC_TEST_STAND_IN(CDrawImageObj, CStandIn)
DOC_TEST_STAND_IN(CDrawOleObj, CStandIn)
DOC_TEST_STAND_IN(CDrawWakuCut, CStandIn)
DOC_TEST_STAND_IN(CSenbunCut, CStandIn)
DOC_TEST_STAND_IN(CDrawCutFrame, CStandIn)
DOC_TEST_STAND_IN(CWrapAround, CStandIn)
DOC_TEST_STAND_IN(CFlagTypeP, CStandIn)
DOC_TEST_STAND_IN(CDrawTable, CStandIn)
DOC_TEST_STAND_IN(CDrawTora, CStandIn)
DOC_TEST_STAND_IN(CColorSymbol, CStandIn)
DOC_TEST_STAND_IN(CMergeSymbolObj, CStandIn)
// A group as the document sees one; the real group lives in the objects library.
DOC_TEST_STAND_IN(CTestGroup, CStandIn)

// The outline objects: an outline picture and a bordering or cut line. They are made by the
// registry, not asked for outlines of their own.
class COutlineStandIn : public CStandIn {
  PLAT_SERIAL(COutlineStandIn, CStandIn, 0)
 public:
  using CStandIn::CStandIn;
  OutlineFields outline;
  std::unique_ptr<CFrame> CreateBorderingShape() override { return CFrame::CreateBorderingShape(); }
  std::unique_ptr<CFrame> CreateCutShape() override { return CFrame::CreateCutShape(); }
  std::unique_ptr<CFrame> CreatePictObject() override { return CFrame::CreatePictObject(); }
};
DOC_TEST_STAND_IN(CDrawPict, COutlineStandIn)
DOC_TEST_STAND_IN(CDrawCutFuchidore, COutlineStandIn)

// Not a drawing object: a list naming it is refused.
class CNotAFrame : public plat::Object {
  PLAT_SERIAL(CNotAFrame, plat::Object, 0)
};

// Registers every stand-in's traits, or takes them all out again; the outline classes alone are
// taken out by UnregisterOutlineShapes.
void RegisterStandIns();
void UnregisterStandIns();
void UnregisterOutlineShapes();
OutlineFields* Outline(CFrame* obj);

}  // namespace doc_test
