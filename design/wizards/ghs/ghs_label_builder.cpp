// The GHS label in the result document: loading templates, reading the tags back, writing the
// answers into the tagged objects, resizing, finishing and saving as a user template.
#include "design/wizards/ghs/ghs_label_builder.h"

#include <cmath>
#include <exception>
#include <vector>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/page_record.h"
#include "design/picture/color_clipart.h"
#include "design/shell/model_flags.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/file_stream.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;
using plat::Rect;

namespace {

constexpr unsigned kNotice = plat::MB_OK | plat::MB_ICONEXCLAMATION;
constexpr unsigned kMsgNowEditing = 34008;

void Say(const char16_t* text) { CTavikDoc::ShowMessage(0, kNotice, text); }

// The item the state holds for a text kind, and the setter that stores it.
GhsTextItem* ItemOfKind(GhsLabelState& state, int kind) {
  // The pointer leads into the given state, so writing through it changes that state.
  // ReadStateFromDocument takes null to mean a box without a GHS role.
  switch (kind) {
    case kGhsSubstanceName: return &state.m_substanceName;
    case kGhsSignalWord: return &state.m_signalWord;
    case kGhsHazardStatements: return &state.m_hazardStatements;
    case kGhsPrecautionaryStatements: return &state.m_precautionaryStatements;
    case kGhsSupplierInformation: return &state.m_supplierInformation;
    case kGhsProductIdentifier: return &state.m_productIdentifier;
    default: return nullptr;
  }
}

// False means that the setter refused the values or that the kind is unknown; the callers then
// drop the whole change.
bool StoreItem(GhsLabelState& state, const GhsTextItem& i) {
  const auto t = i.m_text;
  switch (i.m_kind) {
    case kGhsSubstanceName: return state.SetSubstanceName(i.m_present, i.m_kind, t, i.m_value1, i.m_value2);
    case kGhsSignalWord: return state.SetSignalWord(i.m_present, i.m_kind, t, i.m_value1, i.m_value2);
    case kGhsHazardStatements: return state.SetHazardStatements(i.m_present, i.m_kind, t, i.m_value1, i.m_value2);
    case kGhsPrecautionaryStatements:
      return state.SetPrecautionaryStatements(i.m_present, i.m_kind, t, i.m_value1, i.m_value2);
    case kGhsSupplierInformation: return state.SetSupplierInformation(i.m_present, i.m_kind, t, i.m_value1, i.m_value2);
    case kGhsProductIdentifier: return state.SetProductIdentifier(i.m_present, i.m_kind, t, i.m_value1, i.m_value2);
    default: return false;
  }
}

// The box's text and its lines as the item holds them; false (box untouched) for an empty text.
bool WriteText(CDrawFrameText& box, const std::u16string& text) {
  std::vector<std::u16string> lines;
  if (!GhsSplitLines(text, &lines)) return false;
  box.m_strText = text;
  box.m_nTextLength = std::uint16_t(text.size());
  box.m_lines = std::move(lines);
  box.m_nLineCount = int(box.m_lines.size());
  return true;
}

// Cuts toward zero rather than rounding: 7 at a ratio of 0.5 gives 3.
int TruncScaled(int value, double ratio) { return int(std::trunc(value * ratio)); }

}  // namespace

// Replaces the document's contents but keeps the session's model, output mode and page width,
// which are put back after the load. Returns 0 for a null document or, after a message, for a file
// that fails to load.
int LoadLabelFileIntoDocument(CTavikDoc* document, const fs::path& path) {
  if (document == nullptr) return 0;
  CTavikApp& app = theApp();
  // These three are copied before LoadFromFile; read afterwards, they could already be the file's
  // values.
  const ModelFlags model = app.m_modelFlags;
  const int outputMode = document->m_outputMode;
  const int pageHeight = document->m_pageWidth;
  // The file is read aside and taken whole: a file that does not load leaves the label as it was.
  try {
    document->LoadFromFile(path);
  } catch (const plat::ArchiveException& e) {
    CTavikDoc::ShowOpenFailed(path, e);
    return 0;
  } catch (const plat::FileException& e) {
    CTavikDoc::ShowOpenFailed(path, e);
    return 0;
  }
  document->SetModifiedFlag(false);
  // The screen shows the sheet in the colour of the settings, which the file may have changed.
  std::uint32_t sheet = 0;
  // Entries 0 and 36 both take the sheet colour. Without a stored setting the table stays as the
  // load left it.
  if (app.GetRegSetting(kSetSheetColor, &sheet)) app.m_colorTable[0] = app.m_colorTable[36] = sheet;
  app.m_modelFlags = model;
  document->m_pageWidth = pageHeight;
  // Must follow the two lines that restore the model and the width, because the page is limited
  // for that model.
  document->ClampPageLengthForModel(model);
  document->RemoveObjectsForOutputMode(outputMode, false);
  for (const auto& o : document->GetObjects()) {
    o->AdjustColorIndexForModel(1, model);
    if (!IsCmykModel(model)) o->SetCmykPrint(0);
  }
  document->UpdatePageUnits();
  for (CDocumentView* view : document->GetViews()) {
    view->UpdateSizeIndicator({}, false);
    view->ResetToPage(100);
  }
  // Undo steps from before the load belong to objects that have been replaced.
  document->ClearUndoHistory();
  if (app.m_hDevMode) app.BindModelPrinter(model, model);
  return 1;
}

// Reads a template's sheet colour and objects without loading them into the document, which only
// lends the archive its context. The objects are appended to the caller's list, so anything
// already in it stays. Returns 1 for a file read to the end and 0 for anything else, without a
// message.
int ReadTemplateObjects(CTavikDoc* document, const fs::path& path, COLORREF* sheetColor, CTavikDoc::ObjectList* objects) {
  if (document == nullptr || objects == nullptr) return 0;
  const int code = document->m_versionCode;
  const bool extended = document->m_extendedRecords;
  int result = 0;
  try {
    plat::FileStream file(path, plat::FileStream::Mode::read);
    if (file.IsRegularFile()) {
      plat::Archive ar(file, plat::Archive::Mode::load);
      ar.SetDocument(document);
      ar.SetCodePage(theApp().m_ansiCodePage);
      document->m_extendedRecords = true;
      std::uint8_t header[CTavikDoc::kHeaderSize];
      ar.ReadExact(header, sizeof header);
      const int version = document->GetFileVersionCode(header);
      // The size of the page record depends on the version, so a file of another version is
      // refused before its record is read.
      if (version == 2000 || version == 2100 || version == 2200 || version == 2300) {
        std::vector<std::uint8_t> record(page_record::SizeForVersion(version));
        ar.ReadExact(record.data(), record.size());
        if (sheetColor != nullptr) *sheetColor = plat::GetU32(record, page_record::kSheetColor);
        // Read into a local list first: if the archive throws halfway, the caller's list has
        // gained nothing.
        CTavikDoc::ObjectList read;
        ar.ReadObjectList(read);
        for (auto& o : read)
          if (o) objects->push_back(std::move(o));
        result = 1;
      }
    }
  } catch (const plat::ArchiveException&) {
    result = 0;
  } catch (const plat::FileException&) {
    result = 0;
  }
  // Reached after a caught exception too, so the document gets its own version and record form
  // back whether or not the file was readable.
  document->m_versionCode = code;
  document->m_extendedRecords = extended;
  return result;
}

int DeleteObjectList(CTavikDoc::ObjectList* objects) {
  if (objects != nullptr) objects->clear();
  return 1;
}

// Goes through three loads. The sub-template is loaded to measure its cut frame, the template to
// read its tagged answers, and ApplyState then loads the sub-template again and writes the answers
// into it. On success the document therefore holds the filled sub-template, not the template file
// itself.
int GhsLabelBuilder::OpenTemplate(const std::u16string& fileName, const std::u16string& folder) {
  if (m_state.m_templateName.SetFromFileName(fileName, folder) <= 0) return 0;
  if (m_pResultDocument == nullptr) {
    Say(u"Error:Failed to Get Template Cutsize(Layoutsize).");
    return 0;
  }
  // Without its sub-template the label has no objects to take the answers.
  if (!LoadLabelFileIntoDocument(m_pResultDocument, plat::ToFileSystemPath(m_state.m_templateName.GetSubTemplatePath())))
    return 0;
  Rect cut;
  // Measured now, because the next load replaces the objects.
  GetCutFrameRect(&cut);
  if (!LoadLabelFileIntoDocument(m_pResultDocument, plat::ToFileSystemPath(m_state.GetTemplatePath()))) {
    Say(u"Error:Failed to Open RazEzuruzo File.");
    return 0;
  }
  // Has to come before the state is read: ReadStateFromDocument asks the state for its label size
  // and fails without one.
  m_state.SetLabelRect(cut);
  if (!ReadStateFromDocument(&m_state, true) || !ApplyState(m_state)) {
    CTavikDoc::ShowMessage(kMsgCannotLoadUserTemplate, kNotice);
    return 0;
  }
  return 1;
}

// With several cut frames the last in the list wins; with none, the rectangle is left as the
// caller set it and the result is still 1.
int GhsLabelBuilder::GetCutFrameRect(Rect* rect) const {
  if (m_pResultDocument == nullptr) return 0;
  for (const CDrawCutFrame* cut : ObjectsOf<CDrawCutFrame>(*m_pResultDocument)) *rect = cut->m_rcPosition;
  return 1;
}

int GhsLabelBuilder::GetLayoutSize(int* width, int* height) const {
  // In start mode the call succeeds without writing width or height, so the caller's values stand.
  if (m_bStartMode) return 1;
  m_state.GetLayoutArea().GetSize(width, height);
  return 1;
}

// Collects the answers from the tagged boxes and symbols of the document. The work is done on
// copies, so a failure leaves both the caller's state and m_state as they were; success writes the
// result to both.
int GhsLabelBuilder::ReadStateFromDocument(GhsLabelState* state, bool fromTemplate) {
  if (state == nullptr || !state->IsValid() || m_pResultDocument == nullptr) return 0;
  const CTavikDoc& doc = *m_pResultDocument;
  GhsLayoutArea area = state->GetLayoutArea();
  if (fromTemplate) {
    int width = 0, height = 0;
    if (!state->GetLabelSize(&width, &height)) {
      Say(u"Faild to Get Template Size.");
      return 0;
    }
    // The area starts from the state's label size and is then fitted to the height of the
    // template's cut frame, whose corner sizes also decide whether it counts as rounded.
    area.SetSize(width, height);
    for (const CDrawCutFrame* cut : ObjectsOf<CDrawCutFrame>(doc)) {
      if (!area.FitToHeight(cut->m_rcPosition.bottom - cut->m_rcPosition.top, &doc)) return 0;
      area.SetRoundedFromCorners(cut->m_nCornerWidth, cut->m_nCornerHeight);
    }
  }
  GhsLabelState read = *state;
  for (const auto& o : doc.GetObjects()) {
    if (const auto* box = dynamic_cast<const CDrawFrameText*>(o.get())) {
      GhsTextItem* item = ItemOfKind(read, box->m_nGhsTextKind);
      // A box of no known kind is ordinary text and holds no answer.
      if (item == nullptr) continue;
      *item = {1, box->m_nGhsTextKind, box->m_strText, GhsLayoutValueFromTextBox(box->m_bJustifyH, box->m_nAlignH),
               GhsLayoutValueFromTextBox(box->m_bJustifyV, box->m_nAlignV)};
      // For the signal word the two values hold colour codes instead of alignments, so they
      // overwrite what was just stored. The order, value 2 before value 1, matches the
      // SetColorSetting call in UpdateSignalWordObjects.
      if (box->m_nGhsTextKind == kGhsSignalWord)
        GhsReadTextBoxColor(box->m_nFrameStyle, box->m_nColorIndex, box->m_nFrameColor, &item->m_value2, &item->m_value1);
    } else if (const auto* symbol = dynamic_cast<const CColorSymbol*>(o.get())) {
      // Setting A carries the pictogram's slot, setting B its colour-symbol code, the draw flag
      // whether it is shown.
      const std::uint32_t n = symbol->m_nSettingA;
      // Slots are numbered from 1 but stored from 0: setting A of 3 fills m_pictograms[2]. A
      // symbol with a number outside 1 to 9 is plain artwork and is passed over.
      if (n < 1 || n > 9) continue;
      GhsPictogramSlot& slot = read.m_pictograms[n - 1];
      slot.m_available = 1;
      slot.m_number = std::int32_t(n);
      slot.m_enabled = symbol->m_nDrawFlag != 0 ? 1 : 0;
      // A code of no known pictogram must not become one: the label would show a wrong hazard.
      if (!slot.SetTypeFromSymbolCode(std::int32_t(symbol->m_nSettingB))) {
        Say(u"The template holds a pictogram of no known type.");
        return 0;
      }
    }
  }
  std::int32_t sheet = GhsLabelState::kWhiteSheet;
  GhsCodeFromColor(&sheet, theApp().m_colorTable[0]);
  // In start mode the document is still checked, but nothing read from it is stored.
  if (m_bStartMode) return 0;
  // Stored in the state's order; an item no box names keeps its value.
  GhsLabelState copy = *state;
  bool stored = copy.SetLayoutArea(area) && copy.SetPictogramSlots(read.m_pictograms);
  // An item whose kind is still 0 has never been filled; it is passed over instead of making the
  // read fail.
  for (const GhsTextItem* item : {&read.m_signalWord, &read.m_hazardStatements, &read.m_precautionaryStatements,
                                  &read.m_supplierInformation, &read.m_productIdentifier, &read.m_substanceName})
    stored = stored && (item->m_kind == 0 || StoreItem(copy, *item));
  stored = stored && copy.SetSheetColorIndex(sheet);
  if (!stored) return 0;
  *state = copy;
  // The getters pass in a copy, so this line is what brings the builder's own state up to date
  // with the document.
  m_state = copy;
  return 1;
}

// Reads the document afresh instead of answering from m_state, and a successful call refreshes
// m_state as well. The output is written only on success. GetLayout and GetPictogramSlots work the
// same way.
int GhsLabelBuilder::GetTextItem(int kind, GhsTextItem* item, bool fromTemplate) {
  GhsLabelState copy = m_state;
  if (item == nullptr || ItemOfKind(copy, kind) == nullptr || !ReadStateFromDocument(&copy, fromTemplate)) return 0;
  *item = *ItemOfKind(copy, kind);
  return 1;
}

int GhsLabelBuilder::GetLayout(GhsLayoutArea* area, bool fromTemplate) {
  GhsLabelState copy = m_state;
  if (area == nullptr || !ReadStateFromDocument(&copy, fromTemplate)) return 0;
  *area = copy.GetLayoutArea();
  return 1;
}

int GhsLabelBuilder::GetPictogramSlots(GhsPictogramSlots* slots, bool fromTemplate) {
  GhsLabelState copy = m_state;
  if (slots == nullptr || !ReadStateFromDocument(&copy, fromTemplate)) return 0;
  *slots = copy.m_pictograms;
  return 1;
}

// Rebuilds the label from a freshly loaded sub-template each time. Scaling thus starts from the
// sub-template's own sizes, and repeated changes do not pile up rounding losses. The document must
// already hold objects when this is called.
int GhsLabelBuilder::ApplyState(const GhsLabelState& state) {
  if (!state.IsValid() || m_pResultDocument == nullptr || m_pResultDocument->GetObjects().empty()) return 0;
  // The setters pass m_state itself, which makes this a self-assignment. The new answers stay in
  // m_state even if a later step fails.
  m_state = state;
  // Nothing is written into a label whose sub-template did not load: the answers would land in
  // whatever the document held before.
  if (!LoadLabelFileIntoDocument(m_pResultDocument, plat::ToFileSystemPath(m_state.m_templateName.GetSubTemplatePath())))
    return 0;
  if (m_bStartMode) return 0;
  // Every step runs, so that one failing part leaves the others written.
  const int steps[] = {ResizeLabel(m_state.GetLayoutArea()),
                       UpdateTextObjects(m_state.m_substanceName),
                       UpdateAllPictograms(),
                       UpdateSignalWordObjects(m_state.m_signalWord),
                       UpdateTextObjects(m_state.m_hazardStatements),
                       UpdateTextObjects(m_state.m_precautionaryStatements),
                       UpdateTextObjects(m_state.m_supplierInformation),
                       UpdateTextObjects(m_state.m_productIdentifier)};
  // Initialisers in braces run in order, so the resize is finished before the pictograms are
  // exchanged, and each new symbol takes over a position that is already scaled.
  for (int s : steps)
    if (s != 1) return 0;
  return 1;
}

// A value the state refuses stops here before the document is touched. An accepted one rebuilds
// the whole label, not just the boxes of this kind; SetLayout and SetPictogramSlots do the same.
int GhsLabelBuilder::SetTextItem(GhsTextItem item) {
  if (!StoreItem(m_state, item) || !ApplyState(m_state)) {
    CTavikDoc::ShowMessage(kMsgCannotChange, kNotice);
    return 0;
  }
  return 1;
}

int GhsLabelBuilder::SetLayout(GhsLayoutArea area) {
  if (!m_state.SetLayoutArea(area) || !ApplyState(m_state)) {
    CTavikDoc::ShowMessage(kMsgCannotChange, kNotice);
    return 0;
  }
  return 1;
}

int GhsLabelBuilder::SetPictogramSlots(GhsPictogramSlots slots) {
  if (!m_state.SetPictogramSlots(slots) || !ApplyState(m_state)) {
    CTavikDoc::ShowMessage(kMsgCannotChange, kNotice);
    return 0;
  }
  return 1;
}

int GhsLabelBuilder::UpdateTextObjects(const GhsTextItem& item) {
  if (m_pResultDocument == nullptr || item.m_kind == 0) return 0;
  for (CDrawFrameText* box : ObjectsOf<CDrawFrameText>(*m_pResultDocument)) {
    // An empty answer makes WriteText return false, so the box keeps the text and alignment of the
    // sub-template. That does not count as a failure.
    if (box->m_nGhsTextKind != item.m_kind || !WriteText(*box, item.m_text)) continue;
    // Value 3 stands for justified and also sets the flag: 3 is passed as (1, 3), while 1 is
    // passed as (0, 1).
    box->SetHorzLayout(item.m_value1 == 3 ? 1 : 0, item.m_value1);
    box->SetVertLayout(item.m_value2 == 3 ? 1 : 0, item.m_value2);
  }
  return 1;
}

// Kept apart from UpdateTextObjects because this item's values are colour codes, which would be
// taken for alignments there.
int GhsLabelBuilder::UpdateSignalWordObjects(const GhsTextItem& item) {
  if (m_pResultDocument == nullptr || item.m_kind == 0) return 0;
  for (CDrawFrameText* box : ObjectsOf<CDrawFrameText>(*m_pResultDocument)) {
    if (box->m_nGhsTextKind != item.m_kind || !WriteText(*box, item.m_text)) continue;
    box->SetColorSetting(item.m_value2, item.m_value1);
  }
  return 1;
}

// Works in two passes: the first exchanges each symbol of this slot for the clipart of the chosen
// type, the second writes the shown flag and the code. A slot without a symbol in the document
// still gives 1; a slot numbered 0 gives 0.
int GhsLabelBuilder::UpdatePictogramObjects(const GhsPictogramSlot& slot) {
  if (m_pResultDocument == nullptr) return 0;
  if (slot.m_number == 0) return 0;
  CTavikDoc& doc = *m_pResultDocument;
  auto& list = doc.m_objects;
  for (auto& entry : list) {
    auto* old = dynamic_cast<CColorSymbol*>(entry.get());
    if (old == nullptr || std::int32_t(old->m_nSettingA) != slot.m_number) continue;
    // A pictogram that cannot be drawn as the slot's type must not stay as another one.
    if (slot.GetSymbolCode() == 0) {
      Say(u"The pictogram chosen is of no known type.");
      return 0;
    }
    std::unique_ptr<CColorSymbol> fresh =
        LoadColorClipart(plat::ToFileSystemPath(slot.GetClipartPath()), &doc, false, true, true, {0, 0, 500, 500});
    if (!fresh) return 0;
    fresh->m_pDocument = &doc;
    fresh->SetOutputMode(doc.m_outputMode);
    // The new symbol takes over the old one's place, rotation, tracking frame and group fractions,
    // so it appears exactly where the sub-template put the old one.
    fresh->m_rcPosition = old->m_rcPosition;
    fresh->m_ptCorners = old->m_ptCorners;
    fresh->m_rcBase = old->m_rcBase;
    fresh->m_nAngle = old->m_nAngle;
    fresh->m_ptCenter = old->m_ptCenter;
    fresh->m_rcTrackPosition = old->m_rcTrackPosition;
    fresh->m_rcTrackBase = old->m_rcTrackBase;
    fresh->m_nTrackAngle = old->m_nTrackAngle;
    fresh->m_ptTrackCenter = old->m_ptTrackCenter;
    fresh->m_dGroupLeft = old->m_dGroupLeft;
    fresh->m_dGroupTop = old->m_dGroupTop;
    fresh->m_dGroupRight = old->m_dGroupRight;
    fresh->m_dGroupBottom = old->m_dGroupBottom;
    // The second pass finds symbols by setting A, so without this copy the new symbol would be
    // missed. Setting B and the draw flag are only carried over until that pass sets them.
    fresh->m_nSettingA = old->m_nSettingA;
    fresh->m_nSettingB = old->m_nSettingB;
    fresh->m_nDrawFlag = old->m_nDrawFlag;
    // The views must let go of the old symbol first, because the assignment below destroys it.
    for (CDocumentView* view : doc.GetViews()) view->Deselect(old);
    // Replacing the entry in place keeps the symbol's position in the drawing order and leaves the
    // running loop valid.
    entry = std::move(fresh);
  }
  for (CColorSymbol* symbol : ObjectsOf<CColorSymbol>(doc)) {
    if (std::int32_t(symbol->m_nSettingA) != slot.m_number) continue;
    // A disabled pictogram is only hidden here; RemoveHiddenPictograms takes it out of the
    // document. ReadStateFromDocument reads both fields back into the slot.
    symbol->m_nDrawFlag = slot.m_enabled != 0 ? 1 : 0;
    symbol->m_nSettingB = std::uint32_t(slot.GetSymbolCode());
  }
  doc.SetModifiedFlag(true);
  return 1;
}

int GhsLabelBuilder::UpdateAllPictograms() {
  int result = 1;
  // The product keeps going after a failure, so the other slots are still updated, and a single 0
  // makes the result 0.
  for (const GhsPictogramSlot& slot : m_state.m_pictograms) result *= UpdatePictogramObjects(slot);
  return result;
}

int GhsLabelBuilder::ResizeLabel(const GhsLayoutArea& area) {
  if (m_pResultDocument == nullptr || m_pResultDocument->GetObjects().empty()) return 0;
  // The page is fitted first, so a size it cannot take is refused before any object has been
  // scaled.
  if (!m_pResultDocument->FitPageToExtent(area.GetRect())) {
    CTavikDoc::ShowMessage(kMsgOutOfRange, kNotice);
    return 0;
  }
  if (!ScaleObjectsToRect(area.GetRect())) {
    Say(u"Faild to Resize Objects.");
    return 0;
  }
  // If the state has no label size, these stay 0 and ScaleObjectAttributes refuses them.
  int width = 0, height = 0;
  m_state.GetLabelSize(&width, &height);
  if (!ScaleObjectAttributes(area, {0, 0, width, height})) {
    Say(u"Faild to Resize GhsWizard AdditionalData.");
    return 0;
  }
  return 1;
}

// Scales all objects as one temporary group, so their places relative to each other are kept. Only
// the size of the given rectangle counts: a group at (10,20)-(110,70) with a 200 by 100 rectangle
// becomes (10,20)-(210,120).
int ScaleObjectsToRect(CTavikDoc& doc, const Rect& rect) {
  auto group = std::make_unique<CGroupFrame>();
  // The exchange empties the document's list and hands its objects to the group;
  // AddUngroupedMembers below must give them back.
  for (auto& o : std::exchange(doc.m_objects, {})) group->AddMember(std::move(o));
  group->RecalcLayout();
  const Rect old = group->m_rcPosition;
  const Rect wanted{old.left, old.top, old.left + (rect.right - rect.left), old.top + (rect.bottom - rect.top)};
  if (wanted != old) group->ScaleToRect(nullptr, wanted, old);
  // Ungrouped again at once: the label's objects stay at the top of the list.
  AddUngroupedMembers(doc, *group);
  return 1;
}

// Moves the members back into the document in the group's order. The group fractions return to the
// full range of 0 to 1, as the objects no longer lie inside a group.
void AddUngroupedMembers(CTavikDoc& doc, CGroupFrame& group) {
  for (auto& member : group.ReleaseMembers()) {
    member->m_dGroupLeft = member->m_dGroupTop = 0.0;
    member->m_dGroupRight = member->m_dGroupBottom = 1.0;
    doc.AddObject(std::move(member))->Invalidate();
  }
}

int GhsLabelBuilder::ScaleObjectsToRect(const Rect& rect) { return ::ScaleObjectsToRect(*m_pResultDocument, rect); }

// Scales the sizes that are stored as plain numbers beside an object's rectangle: corners, line
// widths and character heights. The ratios are new size over label size, so a label going from
// 1000 to 1500 wide gives rx = 1.5.
int GhsLabelBuilder::ScaleObjectAttributes(const GhsLayoutArea& area, const Rect& labelRect) {
  const int labelWidth = labelRect.right - labelRect.left, labelHeight = labelRect.bottom - labelRect.top;
  int width = 0, height = 0;
  // Sizes below 1 are refused, which also keeps the divisions below from dividing by zero.
  if (labelWidth < 1 || labelHeight < 1 || !area.GetSize(&width, &height)) return 0;
  const double rx = double(width) / labelWidth, ry = double(height) / labelHeight;
  for (const auto& o : m_pResultDocument->GetObjects()) {
    if (auto* cut = dynamic_cast<CDrawCutFrame*>(o.get())) {
      // A layout without rounding sets the corners to 0 instead of scaling them.
      cut->m_nCornerWidth = area.IsRounded() ? TruncScaled(cut->m_nCornerWidth, rx) : 0;
      cut->m_nCornerHeight = area.IsRounded() ? TruncScaled(cut->m_nCornerHeight, ry) : 0;
    } else if (auto* r = dynamic_cast<CDrawRect*>(o.get())) {
      // A line never gets thinner than 2: width 3 gives 4 at 1.5, but at 0.25 it would be cut to 0
      // and is held at 2.
      r->m_nLineWidth = std::uint16_t(std::max(TruncScaled(r->m_nLineWidth, rx), 2));
      if (r->m_nShapeKind == CDrawRect::kRoundRect) {
        r->m_nCornerWidth = TruncScaled(r->m_nCornerWidth, rx);
        r->m_nCornerHeight = TruncScaled(r->m_nCornerHeight, ry);
      }
    } else if (auto* box = dynamic_cast<CDrawFrameText*>(o.get())) {
      // The width ratio sets the character height, with a floor of 10: 30 at 0.25 gives 7, raised
      // to 10.
      box->m_nCharHeight = std::max(TruncScaled(box->m_nCharHeight, rx), 10);
    }
  }
  return 1;
}

int GhsLabelBuilder::RemoveHiddenPictograms() {
  if (!m_state.IsValid() || m_pResultDocument == nullptr || m_pResultDocument->GetObjects().empty()) return 0;
  // Gathered first and removed together, so the object list does not change while it is being
  // walked. The choice follows m_state, not the symbols' draw flags; the next ApplyState brings
  // the symbols back by reloading the sub-template.
  std::vector<CFrame*> hidden;
  for (CColorSymbol* symbol : ObjectsOf<CColorSymbol>(*m_pResultDocument)) {
    const std::uint32_t n = symbol->m_nSettingA;
    if (n >= 1 && n <= 9 && m_state.m_pictograms[n - 1].m_enabled == 0) hidden.push_back(symbol);
  }
  m_pResultDocument->RemoveObjects(hidden);
  return 1;
}

std::u16string GhsLabelBuilder::GetUserTemplatePrefix() const {
  std::u16string base = plat::FromFileSystemPath(plat::ToFileSystemPath(m_state.GetTemplatePath()).stem());
  if (base.size() > 256) base.resize(256);
  // The prefix runs through the end tag, so a saved name still carries the tags of its template:
  // with [END] as the tag, "A_[S]_[END]_old" gives "A_[S]_[END]". Without the tag, the first four
  // characters are used.
  const std::size_t end = base.find(kGhsEndTag);
  return end != std::u16string::npos ? base.substr(0, end + kGhsEndTag.size()) : base.substr(0, 4);
}

// The name follows the prefix directly, and no extension is added here. Failure is -1, unlike the
// 0 of the other methods.
int GhsLabelBuilder::SaveUserTemplate(const fs::path& root, const std::u16string& group, const std::u16string& name) {
  if (m_pResultDocument == nullptr) return -1;
  return SaveUserTemplateFile(*m_pResultDocument,
                              root / plat::ToFileSystemPath(group) / plat::ToFileSystemPath(GetUserTemplatePrefix() + name));
}

int SaveUserTemplateFile(CTavikDoc& document, const fs::path& path) {
  PageRecord record;
  // The page settings are gathered into the record first, since SaveTemplateFile takes them
  // separately from the document.
  document.FillPageRecord(&record);
  // Another window's open label is not written over behind its back.
  if (CTavikDoc::IsOpenInAnotherInstance(path)) {
    CTavikDoc::ShowMessage(kMsgNowEditing, kNotice);
    return -1;
  }
  try {
    document.SaveTemplateFile(path, record);
  } catch (const std::exception& e) {
    // The exception's own text is shown, read as UTF-8; the caller learns only that the save
    // failed.
    CTavikDoc::ShowMessage(0, kNotice, plat::FromUtf8(e.what()));
    return -1;
  }
  return 1;
}
