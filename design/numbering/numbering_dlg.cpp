/*
 * Lets the user choose which texts are numbered, which characters of each text count up, and how
 * the run is laid out. CNumberingDlg edits the caller's records in place: moving an item between
 * the lists sets m_bSerialize, and Details writes back a range and step that CNumbering1Dlg has
 * checked. OK then opens CNumbering2Dlg as a separate window and disables the numbering dialog
 * until WM_NUMBERING_SETTINGS_DONE arrives. That message either previews the run, or closes the
 * settings and, after an OK, the numbering dialog too. A timer and the list selections drive the
 * blinking mark in the preview.
 */
#include "design/numbering/numbering_dlg.h"

#include <algorithm>
#include <array>

#include "design/document/frame.h"
#include "design/document/object_traits.h"
#include "platform/gdi/region.h"
#include "design/numbering/place_copy_dlg.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

constexpr unsigned kMsgNoRange = 34189, kMsgNotAlphaNumeric = 34190, kMsgMixedKinds = 34191, kMsgMixedWidths = 34192,
                   kMsgTooLong = 34193, kMsgOneLetter = 34194, kMsgLetterStep = 34195;
constexpr int kBlinkTimer = 1;

void Say(plat::Window* owner, unsigned id) {
  plat::MessageBox(owner, CTavikApp::LoadStringRes(id), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

// The slot is compared as an unsigned number, so a negative one becomes huge and fails the size
// test. A slot out of range or without a text gives an empty string.
std::u16string NumberingTargetText(const CNumbering& record) {
  const auto texts = NumberingTexts(record.m_pTarget);
  const auto slot = std::size_t(record.Slot());
  return slot < texts.size() && texts[slot] ? *texts[slot] : std::u16string{};
}

// --- Serialization Settings ---

std::u16string CNumbering1Dlg::ShownText(const std::u16string& raw) {
  std::u16string shown;
  for (char16_t c : raw) {
    if (c == u'\r') shown += u"<CR>";
    else if (c == u'\n') shown += u"<LF>";
    else shown += c;
  }
  return shown;
}

// Each break before pos takes four shown characters instead of one, hence the 3 added. In "A\rB"
// raw position 2, the B, becomes 5.
int CNumbering1Dlg::ToShown(const std::u16string& raw, int pos) {
  int shown = pos;
  for (int p = 0; p < int(raw.size()); ++p)
    if (IsBreak(raw[std::size_t(p)]) && pos > p) shown += 3;
  return shown;
}

// A position inside a shown "<CR>" or "<LF>" moves to the token's start, or with `up` past its
// end, so that a stored range always covers whole characters of the raw text.
int CNumbering1Dlg::ToRaw(const std::u16string& raw, int shownPos, bool up) {
  int shown = 0;
  for (int p = 0; p < int(raw.size()); ++p) {
    const int width = IsBreak(raw[std::size_t(p)]) ? 4 : 1;
    // With "A\rB", shown position 3 lies inside "<CR>" and gives 1, or 2 with `up`. Position 5
    // gives 2 either way, since it is the start of a character.
    if (shownPos < shown + width) return up && shownPos > shown ? p + 1 : p;
    shown += width;
  }
  return int(raw.size());
}

const plat::CommandMap& CNumbering1Dlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_TEXT, plat::EN_SETFOCUS, &CNumbering1Dlg::OnTextFocus),
  });
  return map;
}

// Takes raw positions from the caller and turns them into shown ones, which the fields then hold
// until OnOK stores raw ones again. After Cancel they are still shown positions, so the caller
// must not copy them back.
bool CNumbering1Dlg::OnInitDialog() {
  // The clamp matters because substr throws when its start lies beyond the text; an end before the
  // start gives an empty range.
  m_strRange = m_strText.substr(std::size_t(std::clamp(m_nStart, 0, int(m_strText.size()))),
                                std::size_t(std::max(0, m_nEnd - m_nStart)));
  plat::Dialog::OnInitDialog();
  auto* text = Item<plat::Edit>(IDC_TEXT);
  text->SetReadOnly(true);
  if (auto* spin = Item<plat::SpinButton>(IDC_STEP_SPIN)) {
    spin->SetRange(0, 9);
    spin->SetBuddy(GetDlgItem(IDC_STEP));
  }
  // A step of 0 is kept: the user chose it, and Details must not change it behind their back.
  SetDlgItemText(IDC_TEXT, ShownText(m_strText));
  // Both positions must be converted before SetSel, as the edit control holds the shown text with
  // its four-character tokens.
  m_nStart = ToShown(m_strText, m_nStart);
  m_nEnd = ToShown(m_strText, m_nEnd);
  text->SetSel(m_nStart, m_nEnd);
  SetDlgItemText(IDC_RANGE, m_strRange);
  return true;
}

void CNumbering1Dlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_STEP, m_nStep);
  // The limits match those of the spin button in OnInitDialog; change both together.
  dx.MinMax(m_nStep, 0, 9);
}

// Puts the stored range back whenever the text gains the focus, so that the idle handler does not
// pick up some other selection in its place.
void CNumbering1Dlg::OnTextFocus() { Item<plat::Edit>(IDC_TEXT)->SetSel(m_nStart, m_nEnd); }

// Follows the selection while the text has the focus. Once the focus moves to another control,
// such as the step, the last range stays stored.
void CNumbering1Dlg::OnIdleUpdateCmdUI() {
  auto* text = Item<plat::Edit>(IDC_TEXT);
  if (text == nullptr || !text->HasFocus()) return;
  int start = 0, end = 0;
  text->GetSel(start, end);
  m_nStart = start;
  m_nEnd = end;
  const std::u16string shown = ShownText(m_strText);
  // The positions count shown characters, so the piece is cut from the shown text and not from
  // m_strText.
  m_strRange = shown.substr(std::size_t(std::min(start, int(shown.size()))), std::size_t(std::max(0, end - start)));
  SetDlgItemText(IDC_RANGE, m_strRange);
}

void CNumbering1Dlg::OnOK() {
  // Picks up a selection made since the last idle pass, so the checks below see what the user
  // sees.
  OnIdleUpdateCmdUI();
  if (!UpdateData(true)) return;
  // The checks read the raw characters the selection covers.
  const int rawStart = ToRaw(m_strText, m_nStart, false);
  // The end rounds up and the start rounds down, so a selection that touches part of "<CR>" covers
  // the whole raw character and is then judged with it. The max keeps the length from going
  // negative.
  const int rawEnd = std::max(rawStart, ToRaw(m_strText, m_nEnd, true));
  const std::u16string range = m_strText.substr(std::size_t(rawStart), std::size_t(rawEnd - rawStart));
  const std::uint32_t c = CNumbering::ClassifyText(range);
  const CModelInfo& model = theApp().m_modelInfo;
  const bool letters = c & (CNumbering::kLetter | CNumbering::kFullLetter);
  const bool digits = c & (CNumbering::kDigit | CNumbering::kFullDigit);
  // The first rule that fails chooses the message. "1A" is refused for mixed kinds, a half-width
  // digit beside a full-width one for mixed widths, and "AB" for having more than one letter.
  unsigned refusal = 0;
  if (range.empty()) refusal = kMsgNoRange;
  else if (c & CNumbering::kOther) refusal = kMsgNotAlphaNumeric;
  else if (((c & CNumbering::kFullDigit) && !model.GetMD15Bit2()) || ((c & CNumbering::kFullLetter) && !model.GetMD15Bit3()))
    refusal = kMsgNotAlphaNumeric;
  else if (letters && digits) refusal = kMsgMixedKinds;
  else if ((c & (CNumbering::kDigit | CNumbering::kLetter)) && (c & (CNumbering::kFullDigit | CNumbering::kFullLetter)))
    refusal = kMsgMixedWidths;
  else if (range.size() > 10) refusal = kMsgTooLong;
  else if (letters && range.size() > 1) refusal = kMsgOneLetter;
  if (refusal != 0) {
    Say(this, refusal);
    GotoDlgCtrl(IDC_TEXT);
    return;
  }
  // A letter range takes a step of 0 or 1 only. The focus goes to the step here, since the range
  // itself has passed.
  if (letters && m_nStep > 1) {
    Say(this, kMsgLetterStep);
    GotoDlgCtrl(IDC_STEP);
    return;
  }
  // Raw positions are stored only after every check. A refusal leaves the dialog open, and it
  // still needs the shown positions to restore its selection.
  m_nStart = rawStart;
  m_nEnd = rawEnd;
  EndDialog(plat::IDOK);
}

// --- Serial Numbering Settings ---

const plat::CommandMap& CNumbering2Dlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_HORZ_SPIN, plat::UDN_DELTAPOS, &CNumbering2Dlg::OnSpinHorz),
      plat::on::Notify(IDC_VERT_SPIN, plat::UDN_DELTAPOS, &CNumbering2Dlg::OnSpinVert),
      plat::on::Command(IDC_PREVIEW, &CNumbering2Dlg::OnPreview),
  });
  return map;
}

bool CNumbering2Dlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_COUNT, plat::Format(u"%d", m_nCount));
  SetDlgItemText(IDC_COPIES, plat::Format(u"%d", m_nCopies));
  SetDlgItemText(IDC_VERT, plat::Format(u"%.2f", m_fVertSpacing));
  SetDlgItemText(IDC_HORZ, plat::Format(u"%.2f", m_fHorzSpacing));
  // A buddy of 0 marks the two spacing spins. Their edits hold fractions, so OnSpinHorz and
  // OnSpinVert update the text themselves.
  auto range = [this](unsigned spin, unsigned buddy, int low, int high) {
    auto* s = Item<plat::SpinButton>(spin);
    s->SetRange(low, high);
    if (buddy != 0) s->SetBuddy(GetDlgItem(buddy));
  };
  range(IDC_COUNT_SPIN, IDC_COUNT, 2, 300);
  range(IDC_VERT_SPIN, 0, 0, 630);
  range(IDC_HORZ_SPIN, 0, 0, 630);
  range(IDC_COPIES_SPIN, IDC_COPIES, 1, 9);
  // A negative start position means there is no choice to offer: both buttons are disabled, and
  // DoDataExchange skips them so that the value stays negative.
  if (m_nStartPosition < 0) {
    GetDlgItem(IDC_FROM_CORNER)->EnableWindow(false);
    GetDlgItem(IDC_FROM_POSITION)->EnableWindow(false);
  }
  GetDlgItem(IDC_PREVIEW)->ShowWindow(m_bOfferPreview ? plat::SW_SHOW : plat::SW_HIDE);
  return true;
}

void CNumbering2Dlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_COUNT, m_nCount);
  // Each limit check follows the exchange of its own field. The count and copies limits repeat the
  // spin ranges set in OnInitDialog and must stay in step with them.
  dx.MinMax(m_nCount, 2, 300);
  dx.Text(IDC_COPIES, m_nCopies);
  dx.MinMax(m_nCopies, 1, 9);
  dx.Text(IDC_VERT, m_fVertSpacing);
  dx.MinMax(m_fVertSpacing, kMinCopySpacing, kMaxCopySpacing);
  dx.Text(IDC_HORZ, m_fHorzSpacing);
  dx.MinMax(m_fHorzSpacing, kMinCopySpacing, kMaxCopySpacing);
  if (m_nStartPosition >= 0) dx.Radio(IDC_FROM_CORNER, m_nStartPosition);
}

void CNumbering2Dlg::OnSpinHorz(plat::Notification& note) {
  m_fHorzSpacing = StepCopySpacing(*this, IDC_HORZ, note);
  // A result of 0 lets the spin button go on and change its own position.
  note.result = 0;
}

void CNumbering2Dlg::OnSpinVert(plat::Notification& note) {
  m_fVertSpacing = StepCopySpacing(*this, IDC_VERT, note);
  note.result = 0;
}

// Does not close the window itself: the numbering dialog reads the fields and then destroys it.
// The message is posted so that this handler has returned before that happens. If the fields do
// not pass, nothing is posted and the window stays open.
void CNumbering2Dlg::OnOK() {
  // A disabled window takes no mouse or keyboard input, so no second OK or Preview can start while
  // the fields are read.
  EnableWindow(false);
  const bool read = UpdateData(true);
  EnableWindow(true);
  if (read && m_pNotify != nullptr) m_pNotify->PostMessage(WM_NUMBERING_SETTINGS_DONE, 1);
}

void CNumbering2Dlg::OnPreview() {
  EnableWindow(false);
  const bool read = UpdateData(true);
  EnableWindow(true);
  // Sent, not posted: the settings stay as they are until the preview is over.
  if (read && m_pNotify != nullptr) m_pNotify->SendMessage(WM_NUMBERING_SETTINGS_DONE, kNumberingSettingsPreview);
}

// Skips the field checks, so bad input cannot hold up a Cancel. The numbering dialog destroys the
// window here too.
void CNumbering2Dlg::OnCancel() {
  if (m_pNotify != nullptr) m_pNotify->PostMessage(WM_NUMBERING_SETTINGS_DONE, 2);
}

// --- Serial Numbering ---

CNumberingDlg::~CNumberingDlg() = default;

const plat::CommandMap& CNumberingDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Command(IDC_RIGHT, &CNumberingDlg::OnMoveRight),
      plat::on::Command(IDC_LEFT, &CNumberingDlg::OnMoveLeft),
      plat::on::Command(IDC_DETAILS, &CNumberingDlg::OnDetails),
      plat::on::Control(IDC_SELECTABLE, plat::LBN_DBLCLK, &CNumberingDlg::OnSelectableDblClk),
      plat::on::Control(IDC_SERIALIZED, plat::LBN_DBLCLK, &CNumberingDlg::OnSerializedDblClk),
      plat::on::Control(IDC_SELECTABLE, plat::LBN_SELCHANGE, &CNumberingDlg::RepaintPreview),
      plat::on::Control(IDC_SERIALIZED, plat::LBN_SELCHANGE, &CNumberingDlg::RepaintPreview),
      plat::on::Message(WM_NUMBERING_SETTINGS_DONE, &CNumberingDlg::OnSettingsDone),
  });
  return map;
}

// Fits the object into the area with its proportions kept, centred inside a margin of one fortieth
// on each side. A 200 by 100 object in a 400 by 400 area gets margins of 10, a viewport of 380 by
// 190 and its origin at (10, 105).
CNumberingDlg::PreviewMapping CNumberingDlg::MapPreview(const plat::Rect& object, const plat::Size& area) {
  const plat::Rect r = object.Normalized();
  // A line or an empty object can have no width or height; at least 1 keeps the divisions below
  // defined.
  const int w0 = std::max(1, r.Width()), h0 = std::max(1, r.Height());
  const int mx = area.cx / 40, my = area.cy / 40;
  const int W = area.cx - 2 * mx, H = area.cy - 2 * my;
  int w = 0, h = 0;
  // The longer side of the object is fitted first. If the other side then exceeds the area, that
  // side sets the scale instead.
  if (w0 < h0) {
    w = int(double(w0) / h0 * H), h = H;
    if (w > W) w = W, h = int(double(h0) / w0 * W);
  } else {
    w = W, h = int(double(h0) / w0 * W);
    if (h > H) h = H, w = int(double(w0) / h0 * H);
  }
  return {{r.left, r.top}, {w0, h0}, {mx + (W - w) / 2, my + (H - h) / 2}, {w, h}};
}

bool CNumberingDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (m_pRecords != nullptr) {
    for (const auto& record : *m_pRecords) {
      auto* list = Item<plat::ListBox>(record->m_bSerialize == 0 ? IDC_SELECTABLE : IDC_SERIALIZED);
      const int item = list->AddString(NumberingTargetText(*record));
      // The item carries the record's m_nIndex and not its place in the list, so it still finds
      // its record after moving to the other list.
      list->SetItemData(item, std::uintptr_t(record->m_nIndex));
    }
  }
  if (auto* area = Item<plat::StaticControl>(IDC_PREVIEW))
    area->SetPainter([this](plat::PaintSurface& surface) { PaintPreview(surface); });
  // Each tick flips m_bBlinkOn, so a full blink takes two ticks.
  SetTimer(kBlinkTimer, 500);
  auto* right = Item<plat::ListBox>(IDC_SERIALIZED);
  if (m_bChoiceOnly && right->GetCount() > 0) {
    right->SetCurSel(0);
    GotoDlgCtrl(IDC_SERIALIZED);
  }
  return true;
}

// Looks the record up by the index kept with the item, so indices must be unique within
// m_pRecords: with duplicates the first match wins. An item of -1, meaning no selection, gives
// null. The records remain owned by the list.
CNumbering* CNumberingDlg::RecordOf(unsigned listId, int item) const {
  auto* list = Item<plat::ListBox>(listId);
  if (m_pRecords == nullptr || item < 0 || item >= list->GetCount()) return nullptr;
  const auto index = std::int32_t(list->GetItemData(item));
  for (const auto& r : *m_pRecords)
    if (r->m_nIndex == index) return r.get();
  return nullptr;
}

void CNumberingDlg::Move(unsigned from, unsigned to, int serialize) {
  auto* source = Item<plat::ListBox>(from);
  const int item = source->GetCurSel();
  CNumbering* record = RecordOf(from, item);
  if (record == nullptr) return;
  record->m_bSerialize = serialize;
  // The focus must leave the source list. While the left list has it, the idle handler clears the
  // selection on the right, and the item just moved would lose its mark.
  GotoDlgCtrl(to);
  auto* target = Item<plat::ListBox>(to);
  const int added = target->AddString(source->GetText(item));
  if (added < 0) return;
  // The text and index are copied before DeleteString, after which `item` would name a different
  // entry or none.
  target->SetItemData(added, source->GetItemData(item));
  source->DeleteString(item);
  target->SetCurSel(added);
}

void CNumberingDlg::OnMoveRight() { Move(IDC_SELECTABLE, IDC_SERIALIZED, 1); }
void CNumberingDlg::OnMoveLeft() { Move(IDC_SERIALIZED, IDC_SELECTABLE, 0); }

// Details works on the selection of the right list, which is where the move has just put the item.
void CNumberingDlg::OnSelectableDblClk() {
  OnMoveRight();
  OnDetails();
}

void CNumberingDlg::OnSerializedDblClk() { OnDetails(); }


// Works on a copy of the range and step and writes them back only after OK, when the positions are
// raw again and have been checked.
void CNumberingDlg::OnDetails() {
  auto* list = Item<plat::ListBox>(IDC_SERIALIZED);
  CNumbering* record = RecordOf(IDC_SERIALIZED, list->GetCurSel());
  if (record == nullptr) return;
  CNumbering1Dlg details(this);
  details.m_strText = NumberingTargetText(*record);
  details.m_nStart = record->m_nStart;
  details.m_nEnd = record->m_nEnd;
  details.m_nStep = record->m_nStep;
  EnableWindow(false);
  const auto result = details.DoModal();
  EnableWindow(true);
  if (result != plat::IDOK) return;
  record->m_nStep = details.m_nStep;
  record->m_nStart = details.m_nStart;
  record->m_nEnd = details.m_nEnd;
}

// Keeps the selection in one list at a time and the buttons in line with it. When a button has the
// focus neither list is cleared, so the arrow buttons still find the item the user picked.
void CNumberingDlg::OnIdleUpdateCmdUI() {
  auto* left = Item<plat::ListBox>(IDC_SELECTABLE);
  auto* right = Item<plat::ListBox>(IDC_SERIALIZED);
  if (left == nullptr || right == nullptr) return;
  // A list that has the focus owns the selection.
  if (left->HasFocus()) right->SetCurSel(-1);
  if (right->HasFocus()) left->SetCurSel(-1);
  GetDlgItem(IDC_RIGHT)->EnableWindow(left->GetCurSel() >= 0);
  GetDlgItem(IDC_LEFT)->EnableWindow(right->GetCurSel() >= 0);
  GetDlgItem(IDC_DETAILS)->EnableWindow(right->GetCurSel() >= 0);
  GetDlgItem(plat::IDOK)->EnableWindow(right->GetCount() > 0);
}

void CNumberingDlg::OnTimer(unsigned id) {
  if (id != kBlinkTimer) return;
  m_bBlinkOn = !m_bBlinkOn;
  RepaintPreview();
}

void CNumberingDlg::RepaintPreview() {
  // No erase is needed, as PaintPreview fills the whole area itself; erasing as well would make
  // each blink flicker.
  if (auto* area = GetDlgItem(IDC_PREVIEW)) area->Invalidate(false);
}

// Draws every object through the mapping of the first one, so the others keep their place relative
// to it and are cut off at the margin.
void CNumberingDlg::PaintPreview(plat::PaintSurface& surface) const {
  const plat::Rect area = surface.GetClientRect();
  surface.FillSolidRect(area, RGB(255, 255, 255));
  if (m_pObjects.empty() || m_pObjects.front() == nullptr) return;
  const PreviewMapping map = MapPreview(m_pObjects.front()->m_rcPosition, {area.Width(), area.Height()});
  plat::Dc& dc = surface.dc();
  plat::SavedDc saved(dc);
  // The mode must be set before the extents, because GDI ignores window and viewport extents in
  // its fixed-scale modes.
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowOrg(map.windowOrg);
  dc.SetWindowExt(map.windowExt);
  dc.SetViewportOrg(map.viewportOrg);
  dc.SetViewportExt(map.viewportExt);
  // The same fortieth as in MapPreview, so the clip region matches the space the object was fitted
  // into.
  const int mx = area.Width() / 40, my = area.Height() / 40;
  const plat::Region inside = plat::Region::FromRect({mx, my, area.Width() - mx, area.Height() - my});
  dc.SelectClipRgn(&inside);
  for (CFrame* obj : m_pObjects)
    if (obj != nullptr) obj->Draw(dc);
  if (!m_bBlinkOn) return;
  // The list the user works in names the record whose text blinks; the right one wins.
  const auto* left = Item<plat::ListBox>(IDC_SELECTABLE);
  const auto* right = Item<plat::ListBox>(IDC_SERIALIZED);
  const CNumbering* record = nullptr;
  if (right != nullptr && right->GetCurSel() >= 0) record = RecordOf(IDC_SERIALIZED, right->GetCurSel());
  else if (left != nullptr && left->GetCurSel() >= 0) record = RecordOf(IDC_SELECTABLE, left->GetCurSel());
  if (record == nullptr || record->m_pTarget == nullptr) return;
  const CFrame* part = NumberingFrame(record->m_pTarget, record->Slot());
  std::array<plat::Point, 4> corners = part->m_ptCorners;
  // Clip regions are in device units, while the corners are logical, so they are converted first.
  // InvertRect below takes logical coordinates and uses the target's position as it is.
  dc.LPtoDP(corners);
  const plat::Region polygon = plat::Region::FromPolygon(corners, plat::ALTERNATE);
  // Intersecting with `inside` keeps the mark off the margin. The inversion covers the whole
  // target, and this clip narrows it to the record's own part, such as one table cell.
  const plat::Region clip = plat::Region::Combine(inside, polygon, plat::RGN_AND);
  dc.SelectClipRgn(&clip);
  dc.InvertRect(record->m_pTarget->m_rcPosition);
}

// With m_bChoiceOnly the choice of records is the whole result, and the dialog ends here.
// Otherwise it stays open but disabled, and OnSettingsDone finishes the work.
void CNumberingDlg::OnOK() {
  if (Item<plat::ListBox>(IDC_SERIALIZED)->GetCount() == 0) return;
  if (m_bChoiceOnly) {
    EndDialog(plat::IDOK);
    return;
  }
  m_pSettings = std::make_unique<CNumbering2Dlg>();
  // The fields are filled before Create, because the settings dialog's OnInitDialog shows them and
  // decides by them what to enable.
  m_pSettings->m_pNotify = this;
  m_pSettings->m_nCount = m_nCount;
  m_pSettings->m_fVertSpacing = m_fVertSpacing;
  m_pSettings->m_fHorzSpacing = m_fHorzSpacing;
  m_pSettings->m_nCopies = m_nCopies;
  m_pSettings->m_nStartPosition = m_nStartPosition;
  // Both conditions are needed: the preview call in OnSettingsDone passes the record list by
  // reference.
  m_pSettings->m_bOfferPreview = m_preview && m_pRecords != nullptr;
  m_pSettings->Create(nullptr);
  m_pSettings->ShowWindow(plat::SW_SHOW);
  EnableWindow(false);
}

std::intptr_t CNumberingDlg::OnSettingsDone(std::uintptr_t result, std::intptr_t) {
  // A message that arrives after the settings have closed, such as a second posted OK, ends here.
  if (!m_pSettings) return 0;
  // A preview changes nothing: the settings window stays open with its values, and this dialog
  // stays disabled.
  if (result == kNumberingSettingsPreview) {
    const CNumbering2Dlg& run = *m_pSettings;
    if (m_preview && m_pRecords != nullptr)
      m_preview(run.m_nCount, run.m_fHorzSpacing, run.m_fVertSpacing, run.m_nCopies, m_pObjects, *m_pRecords);
    return 0;
  }
  // Enabled before the settings window is destroyed, so that Windows can activate this dialog next
  // instead of another window.
  EnableWindow(true);
  if (result == 1) {
    // The values must be copied before reset() frees the settings. After Cancel the old ones stay,
    // so the next OK offers them again.
    m_nCount = m_pSettings->m_nCount;
    m_fVertSpacing = m_pSettings->m_fVertSpacing;
    m_fHorzSpacing = m_pSettings->m_fHorzSpacing;
    m_nCopies = m_pSettings->m_nCopies;
    m_nStartPosition = m_pSettings->m_nStartPosition;
  }
  m_pSettings->DestroyWindow();
  m_pSettings.reset();
  // Only an OK ends this dialog as well; Cancel in the settings leads back to the lists.
  if (result == 1) {
    if (GetParent() != nullptr) GetParent()->PostMessage(WM_NUMBERING_SETTINGS_DONE, 1);
    EndDialog(plat::IDOK);
  }
  return 0;
}

void CNumberingDlg::OnCancel() {
  // Tells the owner 2, the same code that the settings dialog uses for its own Cancel.
  if (GetParent() != nullptr) GetParent()->PostMessage(WM_NUMBERING_SETTINGS_DONE, 2);
  EndDialog(plat::IDCANCEL);
}
