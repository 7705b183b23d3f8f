// The shared test support: the stand-ins' logs, outlines and registered traits, and the fixture.

#include "design/document/tests/test_support.h"

namespace doc_test {

// A function-local static gives one counter, built on first use. Copy construction counts as a new
// object, while assignment leaves the number alone.
int& Live() {
  static int live = 0;
  return live;
}

std::vector<std::string>& DrawLog() {
  static std::vector<std::string> log;
  return log;
}

// A value added to CStandIn must be added here too, or undo copies lose it. The live counter is
// left out because the copy has already counted itself when it was constructed.
void CStandIn::CopyValues(const CStandIn& from) {
  tag = from.tag;
  cmyk = from.cmyk;
  cutOutline = from.cutOutline;
  barcodeType = from.barcodeType;
  cutKind = from.cutKind;
  corner = from.corner;
  linked = from.linked;
  borderPoints = from.borderPoints;
}

// CloneForUndo is virtual, so the clone has the object's own class and not CStandIn.
CFrame* CStandIn::Clone(CTavikDoc* doc) { return HandOverClone(CloneForUndo(), doc); }

OutlineFields* Outline(CFrame* obj) {
  auto* o = dynamic_cast<COutlineStandIn*>(obj);
  return o != nullptr ? &o->outline : nullptr;
}

namespace {

// Builds the shape through the registry, so the outline classes must be registered for it to be
// filled. A count of -1 turns a rectangle 0, 0, 10, 20 into the points (0,0), (10,0), (10,20),
// (0,20), with one type per point; a count of 0 returns the shape with no points added.
std::unique_ptr<CFrame> OutlineOf(const CStandIn& s, ObjectKind kind, int count) {
  if (count == -2) return nullptr;
  std::unique_ptr<CFrame> shape = MakeOutlineShape(kind, s.m_rcPosition);
  if (OutlineFields* f = GetOutlineFields(shape.get()); f != nullptr && count == -1) {
    const plat::Rect& r = s.m_rcPosition;
    f->points = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    f->types = {6, 2, 2, 3};
  }
  return shape;
}

const CStandIn& Values(const CFrame* obj) { return dynamic_cast<const CStandIn&>(*obj); }

// The answers every stand-in gives from its own values.
bool CutOutlineOf(const CFrame* o) { return Values(o).cutOutline; }
void ClearCutOutline(CFrame* o) { dynamic_cast<CStandIn&>(*o).cutOutline = false; }
bool LinkedOf(const CFrame* o) { return Values(o).linked; }

// Traits not named here keep their defaults, and a caller can add to the returned value before
// registering it, as is done for merge text.
ObjectTraits TextLike(ObjectKind kind) {
  return {.kinds = {kind}, .cutOutlineFlag = CutOutlineOf, .clearCutOutlineFlag = ClearCutOutline};
}

template <class T>
ObjectTraits Outlines(ObjectKind kind) {
  return {.kinds = {kind},
          .createOutline = [](const plat::Rect& r) { return std::make_unique<T>(r); },
          .outlineFields = Outline};
}

}  // namespace

// borderPoints steers the bordering, cut and picture outlines together, so a test that sets it
// changes all three. The bordering and cut shapes are also of the same kind.
std::unique_ptr<CFrame> CStandIn::CreateBorderingShape() {
  return OutlineOf(*this, ObjectKind::CutFuchidore, borderPoints);
}
std::unique_ptr<CFrame> CStandIn::CreateCutShape() { return OutlineOf(*this, ObjectKind::CutFuchidore, borderPoints); }
std::unique_ptr<CFrame> CStandIn::CreatePictObject() { return OutlineOf(*this, ObjectKind::Pict, borderPoints); }

// Every class registered here must also be removed in UnregisterStandIns, or its traits stay on
// into the next test. CTestFrame is not registered and so serves as an object without traits.
void RegisterStandIns() {
  using enum ObjectKind;
  RegisterObjectTraits(CDrawText::runtimeClass, TextLike(Text));
  RegisterObjectTraits(CDrawTimeBox::runtimeClass, {.kinds = {TimeBox}});
  RegisterObjectTraits(CDrawDxfText::runtimeClass, {.kinds = {DxfText}});
  ObjectTraits merge = TextLike(MergeText);
  merge.linkedField = LinkedOf;
  RegisterObjectTraits(CDrawMergeText::runtimeClass, merge);
  RegisterObjectTraits(CDrawFrameText::runtimeClass, TextLike(FrameText));
  RegisterObjectTraits(CDrawTora::runtimeClass, TextLike(Tora));
  RegisterObjectTraits(CDrawBarCode::runtimeClass,
                       {.kinds = {BarCode}, .barcodeType = [](const CFrame* o) { return Values(o).barcodeType; },
                        .linkedField = LinkedOf});
  RegisterObjectTraits(CDrawImageObj::runtimeClass, {.kinds = {ImageObj}});
  RegisterObjectTraits(CDrawOleObj::runtimeClass, {.kinds = {OleObj}});
  RegisterObjectTraits(CDrawWakuCut::runtimeClass, {.kinds = {WakuCut}});
  RegisterObjectTraits(CSenbunCut::runtimeClass, {.kinds = {SenbunCut}});
  RegisterObjectTraits(CDrawCutFrame::runtimeClass,
                       {.kinds = {CutFrame},
                        .cutFrameKind = [](const CFrame* o) { return Values(o).cutKind; },
                        .cutFrameCorner = [](const CFrame* o) { return Values(o).corner; }});
  RegisterObjectTraits(CWrapAround::runtimeClass, {.kinds = {WrapAround}});
  RegisterObjectTraits(CFlagTypeP::runtimeClass, {.kinds = {FlagTypeP}});
  RegisterObjectTraits(CDrawTable::runtimeClass, {.kinds = {Table}, .tableCellCount = [](const CFrame*) { return 3; }});
  RegisterObjectTraits(CColorSymbol::runtimeClass, {.kinds = {ColorSymbol}});
  RegisterObjectTraits(CMergeSymbolObj::runtimeClass, {.kinds = {MergeSymbol}});
  RegisterObjectTraits(CTestGroup::runtimeClass, {.kinds = {Group}});
  RegisterObjectTraits(CDrawPict::runtimeClass, Outlines<CDrawPict>(Pict));
  RegisterObjectTraits(CDrawCutFuchidore::runtimeClass, Outlines<CDrawCutFuchidore>(CutFuchidore));
}

// UnregisterStandIns calls this as well, so after a test that has called it the two classes are
// taken out a second time at tear-down.
void UnregisterOutlineShapes() {
  UnregisterObjectTraits(CDrawPict::runtimeClass);
  UnregisterObjectTraits(CDrawCutFuchidore::runtimeClass);
}

void UnregisterStandIns() {
  // These 18 classes and the two outline classes make up the 20 that RegisterStandIns puts in.
  for (const plat::RuntimeClass* cls :
       {&CDrawText::runtimeClass, &CDrawTimeBox::runtimeClass, &CDrawDxfText::runtimeClass,
        &CDrawMergeText::runtimeClass, &CDrawFrameText::runtimeClass, &CDrawTora::runtimeClass,
        &CDrawBarCode::runtimeClass, &CDrawImageObj::runtimeClass, &CDrawOleObj::runtimeClass,
        &CDrawWakuCut::runtimeClass, &CSenbunCut::runtimeClass, &CDrawCutFrame::runtimeClass,
        &CWrapAround::runtimeClass, &CFlagTypeP::runtimeClass, &CDrawTable::runtimeClass,
        &CColorSymbol::runtimeClass, &CMergeSymbolObj::runtimeClass, &CTestGroup::runtimeClass}) {
    UnregisterObjectTraits(*cls);
  }
  UnregisterOutlineShapes();
}

void DocumentTest::SetUp() {
  dir_ = PrepareTestApplication("document_");
  RegisterStandIns();
  // The log is shared by the whole program, so entries from an earlier test would otherwise show
  // up in this one.
  DrawLog().clear();
}

void DocumentTest::TearDown() {
  UnregisterStandIns();
  // The main frame is static, while tests pass in frames that live on their own stack; the pointer
  // must not outlast the test.
  CTavikDoc::SetMainFrame(nullptr);
}

}  // namespace doc_test
