// The per-class registry of object traits and its look-ups along the base-class chain.

#include "design/document/object_traits.h"

#include <algorithm>
#include <array>

#include "design/document/frame.h"
#include "platform/archive/pointer_index.h"

namespace {

struct Entry {
  const plat::RuntimeClass* cls;
  ObjectTraits traits;
  // The place of the nearest base class with traits of its own (0: none), so that a question
  // goes on from class to class with traits, not through every class between.
  std::uint32_t basePlace = 0;
};

// In registration order, so that the first registered maker of an outline kind is found first.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

// Where the traits that answer for each class begin: the place in the registry (counted from 1)
// of the class itself or of its nearest base with traits, or 0 when no class on its chain has
// any; stored plus one. Every drawing, hit test and save asks along the class chain of every
// object, so the look-up must not walk the registry, nor the chain each time: a class without
// traits of its own (a plain rectangle) is entered with its answer the first time it is asked
// about. The registry lives on the program's thread, as the documents do.
plat::PointerIndex& Places() {
  static plat::PointerIndex places;
  return places;
}

std::uint32_t PlaceOf(const plat::RuntimeClass* cls) {
  if (cls == nullptr) return 0;
  plat::PointerIndex& places = Places();
  if (const std::uint32_t stored = places.Find(cls)) return stored - 1;
  const std::uint32_t place = PlaceOf(cls->base);
  places.Insert(cls, place + 1);
  return place;
}

// The place in the registry (counted from 1; 0 none) of the first class registered with a maker
// of each outline kind, by the kind's value: every text box read from a file makes its cut frame,
// and a walk over the registry for each was a good part of making the box.
std::array<std::uint32_t, 256>& OutlineMakers() {
  static std::array<std::uint32_t, 256> makers{};
  return makers;
}

void IndexRegistry() {
  plat::PointerIndex places;
  auto& entries = Registry();
  for (std::size_t i = 0; i < entries.size(); ++i) places.Insert(entries[i].cls, std::uint32_t(i + 2));
  Places() = std::move(places);
  for (Entry& e : entries) e.basePlace = PlaceOf(e.cls->base);
  auto& makers = OutlineMakers();
  makers.fill(0);
  // From the last to the first, so that the first registered maker of a kind is the one kept.
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (!entries[i].traits.createOutline) continue;
    for (ObjectKind kind : entries[i].traits.kinds) makers[std::size_t(kind)] = std::uint32_t(i + 1);
  }
}

// The entries of the classes with traits on the object's chain, nearest first.
class ChainEntries {
 public:
  explicit ChainEntries(const plat::Object* obj) : place_(obj == nullptr ? 0 : PlaceOf(obj->GetRuntimeClass())) {}
  const Entry* Next() {
    if (place_ == 0) return nullptr;
    const Entry* e = &Registry()[place_ - 1];
    place_ = e->basePlace;
    return e;
  }

 private:
  std::uint32_t place_;
};

// The nearest class's entry for one question, or null when no class on the chain answers it.
template <class Answer>
const Answer* Nearest(const plat::Object* obj, Answer ObjectTraits::*question) {
  ChainEntries chain(obj);
  while (const Entry* e = chain.Next()) {
    if (e->traits.*question) return &(e->traits.*question);
  }
  return nullptr;
}

}  // namespace

void RegisterObjectTraits(const plat::RuntimeClass& cls, ObjectTraits traits) {
  auto& entries = Registry();
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.cls == &cls; });
  if (it != entries.end()) {
    it->traits = std::move(traits);
  } else {
    entries.push_back({&cls, std::move(traits)});
  }
  IndexRegistry();
}

void UnregisterObjectTraits(const plat::RuntimeClass& cls) {
  std::erase_if(Registry(), [&](const Entry& e) { return e.cls == &cls; });
  IndexRegistry();
}

bool IsObjectKind(const plat::Object* obj, std::initializer_list<ObjectKind> kinds) {
  ChainEntries chain(obj);
  while (const Entry* e = chain.Next()) {
    for (ObjectKind k : kinds) {
      if (std::find(e->traits.kinds.begin(), e->traits.kinds.end(), k) != e->traits.kinds.end()) return true;
    }
  }
  return false;
}

bool IsObjectKind(const plat::Object* obj, ObjectKind kind) { return IsObjectKind(obj, {kind}); }

std::span<const ObjectKind> ExactObjectKinds(const plat::Object* obj) {
  ChainEntries chain(obj);
  while (const Entry* e = chain.Next()) {
    if (!e->traits.kinds.empty()) return e->traits.kinds;
  }
  return {};
}

bool IsExactObjectKind(const plat::Object* obj, ObjectKind kind) {
  const std::span<const ObjectKind> kinds = ExactObjectKinds(obj);
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool HasCutOutlineFlag(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::cutOutlineFlag);
  return f != nullptr && (*f)(obj);
}

void ClearCutOutlineFlag(CFrame* obj) {
  if (const auto* f = Nearest(obj, &ObjectTraits::clearCutOutlineFlag)) (*f)(obj);
}

int BarcodeType(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::barcodeType);
  return f != nullptr ? (*f)(obj) : -1;
}

bool IsMatrixBarcode(const CFrame* obj) {
  if (!IsObjectKind(obj, ObjectKind::BarCode)) return false;
  const int type = BarcodeType(obj);
  return type == 0 || type == 15 || type == 16 || type == 17 || type == 90 || type == 91;
}

bool IsBarcodeBound(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::barcodeBound);
  return f != nullptr && (*f)(obj);
}

void RefreshMatrixCode(CFrame* obj) {
  if (const auto* f = Nearest(obj, &ObjectTraits::refreshMatrixCode)) (*f)(obj);
}

void DrawLabelBody(CFrame* obj, plat::Dc& dc, std::uint32_t colour) {
  if (const auto* f = Nearest(obj, &ObjectTraits::drawLabelBody)) (*f)(obj, dc, colour);
}

int CutFrameKind(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::cutFrameKind);
  return f != nullptr ? (*f)(obj) : 0;
}

int CutFrameCorner(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::cutFrameCorner);
  return f != nullptr ? (*f)(obj) : 0;
}

void SetCutFrameShape(CFrame* obj, int kind, int cornerWidth, int cornerHeight) {
  const auto* f = Nearest(obj, &ObjectTraits::setCutFrameShape);
  if (f != nullptr) (*f)(obj, kind, cornerWidth, cornerHeight);
}

CFrame* MergeSymbolChild(CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::mergeSymbolChild);
  return f != nullptr ? (*f)(obj) : nullptr;
}

bool AppendColorParts(CFrame* obj, ColorParts& parts) {
  const auto* f = Nearest(obj, &ObjectTraits::colorParts);
  if (f == nullptr) return false;
  (*f)(obj, parts);
  return true;
}

void AppendOutlinePart(ColorParts& parts, CFrame* pict, int color, int flag) {
  const OutlineFields* outline = pict != nullptr ? GetOutlineFields(pict) : nullptr;
  const std::size_t count = outline != nullptr ? outline->points.size() : 0;
  parts.counts.push_back(std::uint32_t(count));
  parts.colors.push_back(std::uint32_t(color));
  parts.flags.push_back(std::uint8_t(flag));
  if (count == 0) return;
  parts.points.insert(parts.points.end(), outline->points.begin(), outline->points.end());
  parts.types.insert(parts.types.end(), outline->types.begin(), outline->types.end());
}

bool RefitText(CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::refitText);
  return f != nullptr && (*f)(obj);
}

bool IsRefittingText(const CFrame* obj) { return Nearest(obj, &ObjectTraits::refitText) != nullptr; }

bool SetColorOfAllCells(CFrame* obj, int index) {
  const auto* f = Nearest(obj, &ObjectTraits::tableSetColorAll);
  return f != nullptr ? (*f)(obj, index) : obj->SetColorIndex(index);
}

int TableCellCount(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::tableCellCount);
  return f != nullptr ? (*f)(obj) : 0;
}

int TableSelectedCellCount(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::tableSelectedCellCount);
  return f != nullptr ? (*f)(obj) : 0;
}

void FrameTextRecalcLayout(CFrame* obj, const void* value) {
  if (const auto* f = Nearest(obj, &ObjectTraits::frameTextRecalcLayout)) (*f)(obj, value);
}

bool HasLinkedField(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::linkedField);
  return f != nullptr && (*f)(obj);
}

int TextLineCount(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::lineCount);
  return f != nullptr ? (*f)(obj) : 1;
}

void RefitTextLines(CFrame* obj) {
  if (const auto* f = Nearest(obj, &ObjectTraits::refitLines)) (*f)(obj);
}

int FrameTextLayout(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::frameTextLayout);
  return f != nullptr ? (*f)(obj) : 0;
}

bool BatchEditObjects(CDocumentView* view, const std::vector<CFrame*>& objects) {
  if (objects.empty()) return false;
  const auto* f = Nearest(objects.front(), &ObjectTraits::batchEdit);
  return f != nullptr && (*f)(view, objects);
}

std::unique_ptr<CFrame> MakePrintShape(const CFrame* obj, int colorIndex) {
  const auto* f = Nearest(obj, &ObjectTraits::printShape);
  return f != nullptr ? (*f)(obj, colorIndex) : nullptr;
}

TableCellState GetTableCellState(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::tableCellState);
  return f != nullptr ? (*f)(obj) : TableCellState{};
}

bool PickTableCell(CFrame* obj, plat::Point point, CDocumentView* view) {
  const auto* f = Nearest(obj, &ObjectTraits::tablePickCell);
  return f != nullptr && (*f)(obj, point, view);
}

bool EditTableCellText(CFrame* obj, CDocumentView* view) {
  const auto* f = Nearest(obj, &ObjectTraits::tableEditCellText);
  if (f == nullptr) return false;
  (*f)(obj, view);
  return true;
}

bool RunTableEdit(CFrame* obj, TableCommand command, CDocumentView* view) {
  const auto* f = Nearest(obj, &ObjectTraits::tableCommand);
  return f != nullptr && (*f)(obj, command, view);
}

plat::Rect TableCurrentCellRect(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::tableCurrentCell);
  return f != nullptr ? (*f)(obj) : plat::Rect{};
}

bool SelectTableCells(CFrame* obj, TableCellPick pick, plat::Point anchor, plat::Point point, CDocumentView* view) {
  const auto* f = Nearest(obj, &ObjectTraits::tableSelectCells);
  return f != nullptr && (*f)(obj, pick, anchor, point, view);
}

void TrackTableCellKey(CFrame* obj, int key, bool shift, CDocumentView* view) {
  if (const auto* f = Nearest(obj, &ObjectTraits::tableTrackKey)) (*f)(obj, key, shift, view);
}

TextStyleFlags TextStyleOf(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::textStyle);
  return f != nullptr ? (*f)(obj) : TextStyleFlags{};
}

std::vector<TextStyleFlags> TableCellStyles(const CFrame* obj, bool allCells) {
  const auto* f = Nearest(obj, &ObjectTraits::tableCellStyles);
  return f != nullptr ? (*f)(obj, allCells) : std::vector<TextStyleFlags>{};
}

void CollectOleItems(const CFrame* obj, std::vector<const plat::Object*>& items) {
  if (const auto* f = Nearest(obj, &ObjectTraits::oleItems)) (*f)(obj, items);
}

bool EditObjectProperties(CFrame* obj, CDocumentView* view) {
  const auto* f = Nearest(obj, &ObjectTraits::editProperties);
  if (f == nullptr) return false;
  (*f)(obj, view);
  return true;
}

int NumberingSlotCount(const CFrame* obj) {
  using enum ObjectKind;
  if (IsObjectKind(obj, {Text, MergeText, BarCode, WrapAround, FrameText})) return 1;
  if (IsObjectKind(obj, FlagTypeP)) return 2;
  if (IsObjectKind(obj, Table)) return TableCellCount(obj);
  return 0;
}

std::vector<std::optional<std::u16string>> NumberingTexts(const CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::numberingTexts);
  return f == nullptr ? std::vector<std::optional<std::u16string>>{} : (*f)(obj);
}

bool SetNumberingText(CFrame* obj, int slot, const std::u16string& text) {
  const auto* f = Nearest(obj, &ObjectTraits::setNumberingText);
  if (f == nullptr) return false;
  (*f)(obj, slot, text);
  return true;
}

const CFrame* NumberingFrame(const CFrame* obj, int slot) {
  const auto* f = Nearest(obj, &ObjectTraits::numberingFrame);
  const CFrame* part = f != nullptr ? (*f)(obj, slot) : nullptr;
  return part != nullptr ? part : obj;
}

bool LayoutNumberedTexts(CFrame* obj, CDocumentView* view) {
  const auto* f = Nearest(obj, &ObjectTraits::layoutNumberedTexts);
  return f == nullptr || (*f)(obj, view);
}

CFrame* FindTextSlot(CFrame* obj, int n, int* counter) {
  if (const auto* f = Nearest(obj, &ObjectTraits::textObjectAt)) return (*f)(obj, n, counter);
  const int slots = NumberingSlotCount(obj);
  if (n >= *counter && n < *counter + slots) return obj;
  *counter += slots;
  return nullptr;
}

const CFrame* LayoutCutFrame(CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::layoutCutFrame);
  return f != nullptr ? (*f)(obj) : nullptr;
}

std::optional<plat::Rect> FittedTextArea(CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::fittedTextArea);
  return f != nullptr ? (*f)(obj) : std::nullopt;
}

std::optional<plat::Point> ExtentCorner(CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::extentCorner);
  return f != nullptr ? (*f)(obj) : std::nullopt;
}

void SetCutFrameName(CFrame* obj, const std::u16string& name) {
  if (const auto* f = Nearest(obj, &ObjectTraits::setCutFrameName)) (*f)(obj, name);
}

bool IsLabelCutFrame(const CFrame* obj, int width, int height, int corner) {
  if (!IsObjectKind(obj, ObjectKind::CutFrame)) return false;
  return CutFrameKind(obj) == 1 && obj->m_rcPosition == plat::Rect{0, 0, width, height} &&
         Nearest(obj, &ObjectTraits::cutFrameCorner) != nullptr && CutFrameCorner(obj) == corner;
}

std::unique_ptr<CFrame> MakeOutlineShape(ObjectKind kind, const plat::Rect& rect) {
  const std::uint32_t place = OutlineMakers()[std::size_t(kind)];
  return place != 0 ? Registry()[place - 1].traits.createOutline(rect) : nullptr;
}

OutlineFields* GetOutlineFields(CFrame* obj) {
  const auto* f = Nearest(obj, &ObjectTraits::outlineFields);
  return f != nullptr ? (*f)(obj) : nullptr;
}
