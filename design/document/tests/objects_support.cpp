#include <sstream>

#include "design/document/tests/objects_fixture.h"

namespace obj_test {

void ObjectsTest::SetUp() {
  DocumentTest::SetUp();
  RegisterDocumentObjectTraits();
  g_nPrintKind = 0;
  g_nPrintPass = 0;
  g_nCutPenWidth = 0;
  Live() = 0;
}

void ObjectsTest::TearDown() {
  EXPECT_EQ(Live(), 0) << "stand-in objects leaked or deleted twice";
  DocumentTest::TearDown();
}

std::unique_ptr<CFrame> MakeObject(const std::string& name, const plat::Rect& r) {
  std::unique_ptr<CStandIn> s;
  if (name == "rect" || name == "ellipse" || name == "line" || name == "round") {
    auto rect = std::make_unique<CDrawRect>(r);
    // These numbers must keep the order of kNames in Describe. This branch returns early because a
    // CDrawRect is no CStandIn and has no tag to set.
    rect->m_nShapeKind = name == "rect" ? 0 : name == "round" ? 1 : name == "ellipse" ? 2 : 3;
    return rect;
  }
  if (name == "text") s = std::make_unique<CDrawText>(r);
  else if (name == "ctext") s = std::make_unique<CDrawText>(r), s->cutOutline = true;
  else if (name == "timebox") s = std::make_unique<CDrawTimeBox>(r);
  else if (name == "dxftext") s = std::make_unique<CDrawDxfText>(r);
  else if (name == "merge") s = std::make_unique<CDrawMergeText>(r);
  else if (name == "lmerge") s = std::make_unique<CDrawMergeText>(r), s->linked = true;
  else if (name == "frametext") s = std::make_unique<CDrawFrameText>(r);
  else if (name == "barcode") s = std::make_unique<CDrawBarCode>(r), s->barcodeType = 7;
  else if (name == "qr") s = std::make_unique<CDrawBarCode>(r), s->barcodeType = 90;
  else if (name == "image") s = std::make_unique<CDrawImageObj>(r);
  else if (name == "ole") s = std::make_unique<CDrawOleObj>(r);
  else if (name == "waku") s = std::make_unique<CDrawWakuCut>(r);
  else if (name == "senbun") s = std::make_unique<CSenbunCut>(r);
  else if (name == "cutframe") s = std::make_unique<CDrawCutFrame>(r);
  else if (name == "cutframe6") s = std::make_unique<CDrawCutFrame>(r), s->cutKind = 6;
  else if (name == "wrap") s = std::make_unique<CWrapAround>(r);
  else if (name == "flag") s = std::make_unique<CFlagTypeP>(r);
  else if (name == "table") s = std::make_unique<CDrawTable>(r);
  else if (name == "tora") s = std::make_unique<CDrawTora>(r);
  else if (name == "border") s = std::make_unique<CDrawCutFuchidore>(r);
  else {
    ADD_FAILURE() << "unknown object " << name;
    s = std::make_unique<CStandIn>(r);
  }
  s->tag = name;
  return s;
}

namespace {

// Splits "a,G(b,c),d" at the top-level commas.
std::vector<std::string> SplitTop(const std::string& text) {
  std::vector<std::string> parts;
  int depth = 0;
  std::string cur;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(cur);
      cur.clear();
    } else if (c != ' ') {
      cur += c;
    }
  }
  // The last item has no comma after it. Empty text gives no parts, hence an empty group.
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Runs on across calls, so an object's absolute position depends on how many were made before it.
int g_nextX = 0;

std::unique_ptr<CFrame> MakeTree(const std::string& item) {
  // Drops "G(" and the closing bracket: "G(b,c)" has 6 characters, so substr(2, 3) gives "b,c".
  if (item.rfind("G(", 0) == 0) return MakeGroup(item.substr(2, item.size() - 3));
  const int x = g_nextX;
  g_nextX += 100;
  return MakeObject(item, {x, 0, x + 80, 50});
}

}  // namespace

std::unique_ptr<CGroupFrame> MakeGroup(const std::string& members) {
  auto group = std::make_unique<CGroupFrame>();
  for (const std::string& item : SplitTop(members)) group->AddMember(MakeTree(item));
  group->RecalcLayout();
  return group;
}

std::string Describe(const CFrame* obj) {
  if (const auto* g = dynamic_cast<const CGroupFrame*>(obj)) return "G(" + DescribeList(g->m_members) + ")";
  // Must precede the CStandIn test, which would also match and return the tag instead.
  if (dynamic_cast<const CDrawCutFuchidore*>(obj) != nullptr) return "border";
  if (const auto* s = dynamic_cast<const CStandIn*>(obj)) return s->tag;
  if (const auto* r = dynamic_cast<const CDrawRect*>(obj)) {
    static const char* kNames[] = {"rect", "round", "ellipse", "line"};
    return r->m_nShapeKind >= 0 && r->m_nShapeKind <= 3 ? kNames[r->m_nShapeKind] : "rect?";
  }
  return obj->GetRuntimeClass()->name;
}

std::string DescribeList(const std::vector<std::unique_ptr<CFrame>>& list) {
  std::string out;
  for (const auto& m : list) {
    if (!out.empty()) out += ",";
    out += Describe(m.get());
  }
  return out;
}

}  // namespace obj_test
