// Automatic copies and serial numbering: the three commands that replace the selected object by
// copies of it (plain, numbered, one per database record) in one undo step, their layouts and the
// tool-bar pop-up that offers them.

#include <algorithm>

#include "design/database/csv_dlg.h"
#include "design/document/group_frame.h"
#include "design/numbering/numbering.h"
#include "design/numbering/numbering_dlg.h"
#include "design/numbering/place_copy_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

using enum ObjectKind;

namespace {

// Replaces the one selected object by a series of copies. The commands work from a clone of it:
// once the dialog is accepted they open an undo step, remove the original and call their layout
// method. The layouts fill a list of owned copies and hand it to PlaceObjectsOnTape, where a
// result of 0 counts as success. Numbered copies are computed from the parts that
// CollectNumberingParts finds in the clone; record copies borrow the document's current row and
// put it back afterwards.
constexpr unsigned ID_EDIT_NUMBERING = 32907, ID_EDIT_COPY_LABEL = 32915, ID_EDIT_RECORD_LABEL = 32916,
                   ID_SEQUENCE_REPEAT_MENU = 32917;
constexpr unsigned kMsgNoNumberingTarget = 34196, kMsgNumberedTooLarge = 34197, kMsgCopiesTooLarge = 34247,
                   kMsgCreatingLayout = 34248;
constexpr unsigned IDR_POPUP_MENUS = 141;
// Position of the pop-up within the IDR_POPUP_MENUS resource, so the order of the menus there must
// stay in step with it.
constexpr int kSequenceRepeatPopup = 3;
// Layouts of more objects than this show their progress.
constexpr int kProgressThreshold = 100;

// Called only before an undo step is opened or after it is closed, so the modal box never waits
// inside one.
void Say(unsigned id) {
  plat::MessageBox(nullptr, CTavikApp::LoadStringRes(id), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// The common start: unless the layout starts at the source, the source moves to the origin.
CFrame* PrepareSource(const CTavikView::OwnedFrames& source, bool startAtFirst) {
  CFrame* src = source.front().get();
  if (!startAtFirst) {
    // Normalizing makes left and top the smaller edges even when the sides are swapped; an object
    // at 120, 40 moves by -120, -40.
    const plat::Rect r = src->m_rcPosition.Normalized();
    src->Offset(-r.left, -r.top);
  }
  return src;
}

void AppendRepeated(CTavikView::OwnedFrames& out, std::unique_ptr<CFrame> copy, int repeat) {
  // Kept because the move empties copy, while the object itself stays put when the list grows. A
  // repeat of 3 gives the copy and two clones of it; 0 or 1 gives the copy alone.
  CFrame* first = copy.get();
  out.push_back(std::move(copy));
  for (int r = 1; r < repeat; ++r) out.push_back(first->CloneForUndo());
}

}  // namespace

// The tool-bar button shares the update rule of the plain copy: a single selected object, which
// the other two commands require as well.
std::vector<plat::CommandMap::Entry> CTavikView::AutoCopyCommandEntries() {
  return {
      plat::on::Command(ID_EDIT_COPY_LABEL, &CTavikView::OnEditCopyLabel),
      plat::on::Update(ID_EDIT_COPY_LABEL, &CTavikView::OnUpdateEditCopyLabel),
      plat::on::Command(ID_EDIT_NUMBERING, &CTavikView::OnEditNumbering),
      plat::on::Update(ID_EDIT_NUMBERING, &CTavikView::OnUpdateEditNumbering),
      plat::on::Command(ID_EDIT_RECORD_LABEL, &CTavikView::OnEditRecordLabel),
      plat::on::Update(ID_EDIT_RECORD_LABEL, &CTavikView::OnUpdateEditRecordLabel),
      plat::on::Command(ID_SEQUENCE_REPEAT_MENU, &CTavikView::OnSequenceRepeatMenu),
      plat::on::Update(ID_SEQUENCE_REPEAT_MENU, &CTavikView::OnUpdateEditCopyLabel),
  };
}

// --- availability ---

bool CTavikView::CanAutoCopy() const { return m_selection.size() == 1; }

bool CTavikView::CanNumber() const {
  if (m_selection.size() != 1) return false;
  const CFrame* obj = m_selection.front();
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) return group->HasNumberingTarget();
  return IsObjectKind(obj, {Text, MergeText, BarCode, FlagTypeP, WrapAround, Table, FrameText});
}

bool CTavikView::CanCopyRecords() const {
  if (m_selection.size() != 1) return false;
  const CFrame* obj = m_selection.front();
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) return group->HasLinkedMember();
  return IsObjectKind(obj, {MergeText, BarCode, MergeSymbol, MergeImage}) && HasLinkedField(obj);
}

void CTavikView::OnUpdateEditCopyLabel(plat::CmdUI& ui) { ui.Enable(CanAutoCopy()); }
void CTavikView::OnUpdateEditNumbering(plat::CmdUI& ui) { ui.Enable(CanNumber()); }
void CTavikView::OnUpdateEditRecordLabel(plat::CmdUI& ui) { ui.Enable(CanCopyRecords()); }

void CTavikView::OnSequenceRepeatMenu() {
  std::unique_ptr<plat::Menu> menu = plat::Menu::Load(IDR_POPUP_MENUS);
  plat::Menu* popup = menu != nullptr ? menu->GetSubMenu(kSequenceRepeatPopup) : nullptr;
  if (popup == nullptr) return;
  popup->EnableMenuItem(ID_EDIT_NUMBERING, CanNumber() ? plat::MF_ENABLED : plat::MF_GRAYED);
  popup->EnableMenuItem(ID_EDIT_COPY_LABEL, CanAutoCopy() ? plat::MF_ENABLED : plat::MF_GRAYED);
  popup->EnableMenuItem(ID_EDIT_RECORD_LABEL, CanCopyRecords() ? plat::MF_ENABLED : plat::MF_GRAYED);
  // Under the tool-bar button that asked for it.
  const CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  const plat::Rect button = frame != nullptr ? frame->GetToolBarButtonRect(ID_SEQUENCE_REPEAT_MENU) : plat::Rect{};
  const plat::Point at = button.IsEmpty() ? ClientToScreen({0, 0}) : plat::Point{button.left, button.bottom};
  // With TPM_RETURNCMD the chosen id is returned instead of sent, and 0 means the menu was
  // dismissed; the id then takes the usual command route.
  const unsigned chosen = popup->TrackPopupMenu(plat::TPM_RETURNCMD, at, nullptr);
  if (chosen != 0) SendMessage(plat::WM_COMMAND, chosen, 0);
}

// --- the commands ---

void CTavikView::OnEditCopyLabel() {
  theApp().m_commandLog.Write(ID_EDIT_COPY_LABEL, u"");
  if (!CanAutoCopy() || m_pDoc == nullptr) return;
  CPlaceCopyDlg dlg(this);
  dlg.m_nCopies = 2;
  dlg.m_fHorzSpacing = dlg.m_fVertSpacing = 0.08f;
  dlg.m_nStartPosition = 0;
  if (dlg.DoModal() != plat::IDOK) return;
  OwnedFrames source;
  // The clone has to be taken before Remove, whose returned owner is discarded below and destroys
  // the original.
  source.push_back(m_selection.front()->CloneForUndo());
  BeginUndoStep();
  CFrame* selected = m_selection.front();
  Select(nullptr, false, false);
  m_pDoc->Remove(selected);
  const bool placed = LayOutCopies(source, dlg.m_nCopies, CTavikApp::InchToTenthMm(dlg.m_fHorzSpacing),
                                   CTavikApp::InchToTenthMm(dlg.m_fVertSpacing), dlg.m_nStartPosition == 1);
  // Closed as a change even when the copies could not be placed, because the original has already
  // been removed.
  EndUndoStep(true);
  m_pDoc->SetModifiedFlag(true);
  InvalidateAll();
  if (!placed) Say(kMsgCopiesTooLarge);
}

void CTavikView::OnEditRecordLabel() {
  theApp().m_commandLog.Write(ID_EDIT_RECORD_LABEL, u"");
  if (!CanCopyRecords() || m_pDoc == nullptr) return;
  CPlaceCsvRecordDlg dlg(this);
  dlg.m_fHorzSpacing = dlg.m_fVertSpacing = 0.08f;
  dlg.m_nCopies = 1;
  dlg.m_nStartPosition = 0;
  dlg.m_bRecordsLinked = m_pDoc->HasLinkedObjects() && m_pCsvDlg != nullptr;
  dlg.m_nMarkedRows = m_pCsvDlg != nullptr ? m_pCsvDlg->CountMarkedRows() : 0;
  if (dlg.DoModal() != plat::IDOK) return;
  OwnedFrames source;
  source.push_back(m_selection.front()->CloneForUndo());
  BeginUndoStep();
  CFrame* selected = m_selection.front();
  Select(nullptr, false, false);
  m_pDoc->Remove(selected);
  const bool placed = LayOutRecordCopies(source, dlg.m_nRowOption == 1, CTavikApp::InchToTenthMm(dlg.m_fHorzSpacing),
                                         CTavikApp::InchToTenthMm(dlg.m_fVertSpacing), dlg.m_nCopies,
                                         dlg.m_nStartPosition == 1);
  EndUndoStep(true);
  m_pDoc->SetModifiedFlag(true);
  InvalidateAll();
  if (!placed) Say(kMsgCopiesTooLarge);
}

void CTavikView::OnEditNumbering() {
  theApp().m_commandLog.Write(ID_EDIT_NUMBERING, u"");
  if (!CanNumber() || m_pDoc == nullptr) return;
  OwnedFrames source;
  source.push_back(m_selection.front()->CloneForUndo());
  NumberingParts parts;
  int textIndex = 0;
  // The parts keep raw pointers into the source clone; source is declared first and so outlives
  // them.
  CollectNumberingParts(parts, {source.front().get()}, &textIndex);
  if (parts.empty()) {
    Say(kMsgNoNumberingTarget);
    return;
  }
  CNumberingDlg dlg(this);
  dlg.m_pObjects = {source.front().get()};
  dlg.m_pRecords = &parts;
  OfferNumberingPreview(dlg);
  if (dlg.DoModal() != plat::IDOK) return;
  BeginUndoStep();
  const FrameList selected = m_selection;
  Select(nullptr, false, false);
  for (CFrame* obj : selected) m_pDoc->Remove(obj);
  const bool placed =
      LayOutNumberedCopies(source, parts, dlg.m_nCount, CTavikApp::InchToTenthMm(dlg.m_fHorzSpacing),
                           CTavikApp::InchToTenthMm(dlg.m_fVertSpacing), dlg.m_nCopies, dlg.m_nStartPosition == 1);
  EndUndoStep(true);
  m_pDoc->SetModifiedFlag(true);
  InvalidateAll();
  if (!placed) Say(kMsgNumberedTooLarge);
}

// --- the layouts ---

std::unique_ptr<CStatusProgress> CTavikView::ShowLayoutProgress(int steps) {
  return std::make_unique<CStatusProgress>(true, steps, kMsgCreatingLayout);
}

bool CTavikView::LayOutCopies(const OwnedFrames& source, int copies, int gapX, int gapY, bool startAtFirst) {
  const plat::WaitCursor wait;
  CFrame* src = PrepareSource(source, startAtFirst);
  OwnedFrames out;
  // No progress is shown for 100 copies, but it is for 101. The loop ends one step short of the
  // total, which leaves the last step to the placement.
  auto progress = copies > kProgressThreshold ? ShowLayoutProgress(copies + 1) : nullptr;
  for (int i = 0; i < copies; ++i) {
    auto copy = src->CloneForUndo();
    copy->RecalcLayout();
    out.push_back(std::move(copy));
    if (progress) progress->SetPos(i + 1);
  }
  return PlaceObjectsOnTape(out, gapX, gapY, startAtFirst, false) == 0;
}

bool CTavikView::LayOutNumberedCopies(const OwnedFrames& source, const NumberingParts& parts, int values, int gapX,
                                      int gapY, int repeat, bool startAtFirst) {
  const plat::WaitCursor wait;
  CFrame* src = PrepareSource(source, startAtFirst);
  OwnedFrames out;
  // The threshold counts objects, the display counts values: 60 values repeated twice are 120
  // objects and give 61 steps.
  auto progress = values * repeat > kProgressThreshold ? ShowLayoutProgress(values + 1) : nullptr;
  // The first value is the source's own text; only the later ones are computed. With 3 values and
  // a repeat of 2 the list holds source, source, step 1, step 1, step 2, step 2.
  if (values > 0) AppendRepeated(out, src->CloneForUndo(), repeat);
  if (progress) progress->SetPos(1);
  for (int i = 1; i < values; ++i) {
    // A number whose wire-marker text no longer prints is left out.
    if (auto copy = NumberedCopy(*src, parts, i)) AppendRepeated(out, std::move(copy), repeat);
    if (progress) progress->SetPos(i + 1);
  }
  return PlaceObjectsOnTape(out, gapX, gapY, startAtFirst, false) == 0;
}

// Builds the copy that lies the given number of steps after the source. Texts are read from the
// source and written into the clone, never taken from the copy before, so a copy that is left out
// does not shift the later numbers. Returns null when a changed text can no longer be laid out.
std::unique_ptr<CFrame> CTavikView::NumberedCopy(const CFrame& source, const NumberingParts& parts, int step) {
  auto clone = source.CloneForUndo();
  const FrameList working{clone.get()};
  FrameList renumbered;
  for (const auto& part : parts) {
    if (part->m_bSerialize == 0) continue;
    // Finds the object in the clone that matches m_pTarget in the source; this relies on the
    // running text count of CollectNumberingParts.
    CFrame* target = CTavikDoc::GetTextObjectAt(working, part->m_nIndex);
    if (target == nullptr) continue;
    const auto texts = NumberingTexts(part->m_pTarget);
    const auto slot = std::size_t(part->Slot());
    if (slot >= texts.size() || !texts[slot]) continue;
    SetNumberingText(target, part->Slot(),
                     CNumbering::Increment(*texts[slot], part->m_nStart, part->m_nEnd, part->m_nStep, step));
    if (std::ranges::find(renumbered, target) == renumbered.end()) renumbered.push_back(target);
  }
  // A flag marker's two texts are laid out together, once both are set.
  for (CFrame* target : renumbered)
    if (!LayoutNumberedTexts(target, nullptr)) return nullptr;
  clone->RecalcLayout();
  return clone;
}

std::unique_ptr<CFrame> CTavikView::RecordCopy(const CFrame& source, int row) {
  auto clone = source.CloneForUndo();
  // ApplyLinkData takes no row, so the document's current row has to be set first. It stays
  // changed on return; LayOutRecordCopies restores it.
  m_pDoc->m_recordRow = row;
  clone->ApplyLinkData();
  clone->RecalcLayout();
  clone->RecalcLayout();
  // The copy keeps the record's values as its own and no longer follows the database.
  clone->DisconnectLink();
  return clone;
}

bool CTavikView::LayOutRecordCopies(const OwnedFrames& source, bool markedOnly, int gapX, int gapY, int repeat,
                                    bool startAtFirst) {
  const plat::WaitCursor wait;
  CFrame* src = PrepareSource(source, startAtFirst);
  OwnedFrames out;
  const int savedRow = m_pDoc->m_recordRow;
  CCsvDlg* grid = m_pCsvDlg.get();
  // Without a database dialog the count is 0, so the loop is skipped and grid is not dereferenced
  // there.
  const int count = grid == nullptr ? 0 : markedOnly ? grid->CountMarkedRows() : grid->GetRecordCount();
  auto progress = count * repeat > kProgressThreshold ? ShowLayoutProgress(count + 1) : nullptr;
  for (int k = 1; k <= count; ++k) {
    // Rows count from 1. For marked rows, k is the position among the marks: with rows 2, 5 and 9
    // marked, k = 2 gives row 5.
    AppendRepeated(out, RecordCopy(*src, markedOnly ? grid->GetMarkedRow(k) : k), repeat);
    if (progress) progress->SetPos(k);
  }
  // The document's own objects go back to the earlier row before the new copies are placed. Their
  // link data is applied in full before the first layout is recalculated.
  m_pDoc->m_recordRow = savedRow;
  if (grid != nullptr) grid->GoToRow(savedRow);
  for (const auto& obj : m_pDoc->GetObjects()) obj->ApplyLinkData();
  for (const auto& obj : m_pDoc->GetObjects()) obj->RecalcLayout();
  return PlaceObjectsOnTape(out, gapX, gapY, startAtFirst, false) == 0;
}

// Adds a part for each text that can be numbered, entering nested groups. The index runs on
// through the recursion, so it counts from the first object and not from the start of a group.
void CTavikView::CollectNumberingParts(NumberingParts& parts, const FrameList& objects, int* textIndex) {
  for (CFrame* obj : objects) {
    if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
      FrameList members;
      for (const auto& m : group->Members()) members.push_back(m.get());
      CollectNumberingParts(parts, members, textIndex);
      continue;
    }
    const int slots = NumberingSlotCount(obj);
    // A linked text's value belongs to its record; only its own text can be numbered.
    const bool offersText = !(IsObjectKind(obj, MergeText) && HasLinkedField(obj));
    const auto texts = offersText ? NumberingTexts(obj) : std::vector<std::optional<std::u16string>>{};
    // The index advances for skipped slots too; otherwise later indexes would no longer match the
    // clone's texts. An object with one slot takes 0, a following one with two takes 1 and 2, and
    // the next starts at 3.
    for (int s = 0; s < slots; ++s, ++*textIndex) {
      if (std::size_t(s) >= texts.size() || !texts[std::size_t(s)]) continue;
      const std::u16string& text = *texts[std::size_t(s)];
      if (CNumbering::AllowedClasses(CNumbering::ClassifyText(text)) == 0) continue;
      auto part = std::make_unique<CNumbering>();
      part->m_pTarget = obj;
      part->m_nIndex = *textIndex;
      // A flag marker's texts are counted from 1, which leaves 0 for the other kinds; a table
      // keeps the slot as its cell.
      part->m_nPart = IsObjectKind(obj, FlagTypeP) ? s + 1 : 0;
      part->m_nCell = IsObjectKind(obj, Table) ? s : 0;
      CNumbering::ScanText(text, part->m_nStart, part->m_nEnd);
      parts.push_back(std::move(part));
    }
  }
}
