// The board size page: its fields, rows and list of boards over the frame's working board.
#include "design/wizards/signs/board/board_size_page.h"

#include <algorithm>
#include <cstdio>

#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/signs/board/board_wizard_dlg.h"
#include "platform/base/text.h"
#include "platform/gdi/font_database.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// Keeps the page's fields, its own board copy m_board and the wizard's working board in step. A
// handler checks its field, changes m_board and calls HandOver, which passes the copy to the
// wizard and has the print image repainted; RefreshControls then reads the board back and rewrites
// the fields. BoardFits measures the wizard's board, so a change is handed over first and, if the
// board has become too long, undone and handed over again. Lengths are held in 0.1 mm and shown in
// mm, and m_refreshing keeps the field handlers quiet while the page itself writes the fields.
std::u16string Number(int value) { return plat::FromUtf8(std::to_string(value)); }

// Shows a value held in tenths with one decimal, so 123 becomes "12.3".
std::u16string Tenth(int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value / 10.0);
  return plat::FromUtf8(buffer);
}

}  // namespace

CBoardWizardSizePage::CBoardWizardSizePage() : CBoardWizardPageBase(IDD) {}

const plat::CommandMap& CBoardWizardSizePage::GetCommandMap() const {
  using P = CBoardWizardSizePage;
  // Built on the first call and shared by all instances of the page. The row controls of one kind
  // have consecutive ids, so one range serves six rows and the handler works out the row from the
  // id. The content row field is a range of one because its handler needs the id too.
  static const plat::CommandMap map(
      &CBoardWizardPageBase::GetCommandMap(),
      {
          plat::on::ControlRange(IDC_GREEN, IDC_BLACK, plat::BN_CLICKED, &P::OnColour),
          plat::on::Control(IDC_FONT, plat::CBN_SELCHANGE, &P::OnFontChanged),
          plat::on::Control(IDC_BOARD, plat::CBN_SELCHANGE, &P::OnBoardChanged),
          plat::on::Control(IDC_OVERLAY, plat::BN_CLICKED, &P::OnOverlay),
          plat::on::Control(IDC_EVEN, plat::BN_CLICKED, &P::OnEvenSpacing),
          plat::on::Control(IDC_FRAME_COUNT, plat::EN_KILLFOCUS, &P::OnFrameCountLeft),
          plat::on::Control(IDC_CHAR_SIZE, plat::EN_KILLFOCUS, &P::OnCharSizeLeft),
          plat::on::ControlRange(IDC_BOARD_HEIGHT, IDC_BOARD_WIDTH, plat::EN_KILLFOCUS, &P::OnHiddenFieldLeft),
          plat::on::ControlRange(IDC_CONTENT_ROW, IDC_CONTENT_ROW, plat::EN_KILLFOCUS, &P::OnHiddenFieldLeft),
          plat::on::ControlRange(IDC_TEXT, IDC_TEXT + kRows - 1, plat::EN_CHANGE, &P::OnRowTextChanged),
          plat::on::ControlRange(IDC_HEIGHT, IDC_HEIGHT + kRows - 1, plat::EN_KILLFOCUS, &P::OnRowHeightLeft),
          plat::on::ControlRange(IDC_WIDTH, IDC_WIDTH + kRows - 1, plat::EN_KILLFOCUS, &P::OnRowWidthLeft),
          plat::on::ControlRange(IDC_NO_PRINT, IDC_NO_PRINT + kRows - 1, plat::BN_CLICKED, &P::OnRowFlag),
          plat::on::ControlRange(IDC_PEEL, IDC_PEEL + kRows - 1, plat::BN_CLICKED, &P::OnRowFlag),
          plat::on::Notify(IDC_ROW_SCROLL, plat::SBN_NOTIFY_SCROLL, &P::OnRowScroll),
      });
  return map;
}

void CBoardWizardSizePage::InitPage() {
  for (int k = 0; k < kRows; ++k) {
    SetDlgItemText(IDC_TEXT + k, u"");
    SetDlgItemText(IDC_HEIGHT + k, u"");
    SetDlgItemText(IDC_WIDTH + k, u"");
  }
  if (m_pWizard == nullptr) return;
  m_pWizard->GetWorkingBoard(m_board);
  if (auto* fonts = Item<plat::ComboBox>(IDC_FONT)) {
    fonts->ResetContent();
    // A board that names no face gets an empty first entry, so the list does not show a face the
    // board has not chosen.
    if (m_board.fontFace.empty()) fonts->AddString(u"");
    const CTavikApp& app = theApp();
    // Only faces with a character set the model allows are offered, and a face already in the list
    // is not added twice.
    for (const std::u16string& face : plat::FontDatabase::Instance().OfferedFaceNames(
             [&app](std::uint8_t charset) { return app.m_modelInfo.IsCharsetAllowed(charset); }))
      if (fonts->FindStringExact(-1, face) < 0) fonts->AddString(face);
    fonts->SetCurSel(0);
  }
  // The order matters from here: filling the list selects the first stored board, loading copies
  // it into m_board, and SetWorkingBoard must come before RefreshControls, which overwrites
  // m_board with the wizard's board.
  FillBoardList(0);
  LoadSelectedBoard();
  SelectBoardFont();
  m_pWizard->SetWorkingBoard(m_board);
  RefreshControls();
  m_pWizard->DrawBoardImage();
}

void CBoardWizardSizePage::FillBoardList(int select) {
  auto* list = Item<plat::ComboBox>(IDC_BOARD);
  if (list == nullptr || m_pWizard == nullptr) return;
  list->ResetContent();
  for (const BoardLayout& b : m_pWizard->m_lists.boards) list->AddString(b.name);
  list->SetCurSel(select);
  // The wizard's index, the list's selection and m_previousBoard move together; OnBoardChanged
  // relies on m_previousBoard to put the list back when the user declines.
  m_pWizard->m_selectedIndex = select;
  m_previousBoard = select;
}

// Replaces m_board with the selected stored board, right halves expanded. It does not hand the
// board over, so callers must follow it with SetWorkingBoard. Without a selected board everything
// stays as it was.
void CBoardWizardSizePage::LoadSelectedBoard() {
  const BoardLayout* stored = m_pWizard->SelectedBoard();
  if (stored == nullptr) return;
  m_board = WorkingBoardFrom(*stored);
  m_board.name.clear();
  // The colour is the radio button's offset from IDC_GREEN: 0 green, 1 white, 2 black. Any other
  // stored value shows as green.
  CheckRadioButton(IDC_GREEN, IDC_BLACK, m_board.colour == 2 ? IDC_BLACK : m_board.colour == 1 ? IDC_WHITE : IDC_GREEN);
  CheckDlgButton(IDC_OVERLAY, m_board.overlay ? 1 : 0);
  // Even spacing applies only together with overlay, so it is dropped and its box hidden when
  // overlay is off. OnOverlay keeps the same rule.
  if (m_board.overlay == 0) m_board.evenSpacing = 0;
  CheckDlgButton(IDC_EVEN, m_board.evenSpacing ? 1 : 0);
  if (plat::Control* even = GetDlgItem(IDC_EVEN)) even->ShowWindow(m_board.overlay ? plat::SW_SHOW : plat::SW_HIDE);
  // The text to fall back on must belong to the newly loaded board, or a size with trailing
  // characters would bring back the former board's size.
  m_charSizeText = Tenth(m_board.largestCharacterSize);
  m_topRow = 0;
}

// Tries the listed names in order, each against the whole list, and takes the first entry that
// begins with the name. If none matches, the user is told and the list is left without a
// selection, while m_board keeps the face it names.
void CBoardWizardSizePage::SelectBoardFont() {
  auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  const BoardLayout* stored = m_pWizard->SelectedBoard();
  if (fonts == nullptr || stored == nullptr) return;
  // The face as the board names it, or the installed face that stands in for it.
  for (std::u16string_view name : plat::FontDatabase::ListedNames(stored->fontFace))
    for (int i = 0; i < fonts->GetCount(); ++i)
      if (!name.empty() && fonts->GetLBText(i).starts_with(name)) {
        fonts->SetCurSel(i);
        return;
      }
  plat::MessageBoxById(kMsgNoFont, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
  fonts->SetCurSel(-1);
}

// Right halves are folded back before the board is passed on, so the wizard's copy has current
// second fields. When frameCount exceeds the frames present, the blanks are added in the wizard's
// copy only; m_board receives them at the next RefreshControls.
void CBoardWizardSizePage::HandOver() {
  KeepSplitHalves(m_board);
  m_pWizard->SetWorkingBoard(m_board);
  m_pWizard->RebuildBoard(false);
}

// Judges the board last handed over, not m_board. The limit of 32000 is 3200 mm along the tape.
bool CBoardWizardSizePage::BoardFits() const { return m_pWizard->MeasureBoard() <= kBoardMaxLength; }

void CBoardWizardSizePage::RangeMessage(unsigned id, BoardNumberLimits limits) {
  std::u16string text = CTavikApp::LoadStringRes(kMsgRange);
  for (int value : {limits.low, limits.high})
    if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, Number(value));
  plat::MessageBox(this, text, {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  // The refused entry is replaced by the value the board still holds before the focus goes back to
  // the field.
  RefreshControls();
  m_pWizard->DrawBoardImage();
  GotoDlgCtrl(id);
}

// Rewrites every field from the wizard's board. Changes in m_board that have not been handed over
// are lost here, and references into m_board.frames must not be used afterwards.
void CBoardWizardSizePage::RefreshControls() {
  if (m_pWizard == nullptr) return;
  // Writing the fields can raise the same notifications as typing; the field handlers return at
  // once while this is set.
  m_refreshing = true;
  m_pWizard->GetWorkingBoard(m_board);
  SetDlgItemText(IDC_BOARD_HEIGHT, Number(m_board.height / 10));
  SetDlgItemText(IDC_BOARD_WIDTH, Number(m_board.width / 10));
  SetDlgItemText(IDC_FRAME_COUNT, Number(m_board.frameCount));
  SetDlgItemText(IDC_CONTENT_ROW, Number(m_board.contentRow));
  SetDlgItemText(IDC_CHAR_SIZE, Tenth(m_board.largestCharacterSize));
  const int rows = int(m_board.frames.size());
  if (rows <= kRows) m_topRow = 0;
  // With 9 frames and 6 rows the top row can be at most 3, so a board that has lost frames pulls
  // the view back to its last full set of rows.
  m_topRow = std::clamp(m_topRow, 0, std::max(0, rows - kRows));
  for (int k = 0; k < kRows; ++k) {
    const int entry = RowEntry(k);
    const bool shown = entry < rows;
    for (unsigned first : {IDC_CAPTION, IDC_HEIGHT_LABEL, IDC_HEIGHT, IDC_WIDTH_LABEL, IDC_WIDTH, IDC_MM, IDC_TEXT_LABEL,
                           IDC_TEXT, IDC_NO_PRINT, IDC_PEEL})
      if (plat::Control* c = GetDlgItem(first + k)) {
        c->ShowWindow(shown ? plat::SW_SHOW : plat::SW_HIDE);
        c->EnableWindow(shown);
      }
    if (!shown) {
      SetDlgItemText(IDC_CAPTION + k, u"");
      SetDlgItemText(IDC_TEXT + k, u"");
      SetDlgItemText(IDC_HEIGHT + k, u"");
      SetDlgItemText(IDC_WIDTH + k, u"");
      CheckDlgButton(IDC_NO_PRINT + k, 0);
      CheckDlgButton(IDC_PEEL + k, 0);
      continue;
    }
    const BoardWizardTextItem& f = m_board.frames[std::size_t(entry)];
    SetDlgItemText(IDC_CAPTION + k, BoardRowCaption(m_board, entry));
    // An equal text is not written again, which leaves a field the user is typing in undisturbed.
    if (GetDlgItemText(IDC_TEXT + k) != f.text) SetDlgItemText(IDC_TEXT + k, f.text);
    SetDlgItemText(IDC_HEIGHT + k, Number(f.height / 10));
    SetDlgItemText(IDC_WIDTH + k, Number(f.width / 10));
    CheckDlgButton(IDC_NO_PRINT + k, f.noPrint ? 1 : 0);
    CheckDlgButton(IDC_PEEL + k, f.peelOff ? 1 : 0);
  }
  if (auto* bar = Item<plat::ScrollBar>(IDC_ROW_SCROLL)) {
    bar->SetScrollRange(0, std::max(0, rows - kRows));
    bar->SetScrollPos(m_topRow);
    bar->EnableWindow(rows > kRows);
  }
  m_refreshing = false;
}

bool CBoardWizardSizePage::IsBoardEdited() const {
  const BoardLayout* stored = m_pWizard != nullptr ? m_pWizard->SelectedBoard() : nullptr;
  return stored != nullptr && ::IsBoardEdited(*stored, m_board);
}

bool CBoardWizardSizePage::PreTranslateKey(int virtualKey) {
  if (virtualKey == plat::VK_RETURN) {
    // Enter commits the field it is typed in, as leaving it would.
    if (plat::Window* focus = plat::Window::GetFocus(); focus != nullptr && focus->GetParent() == this) {
      const unsigned id = focus->GetDlgCtrlID();
      // Row texts are committed on every change, so Enter has nothing to commit there and is not
      // consumed.
      if (id >= IDC_TEXT && id < IDC_TEXT + kRows) return false;
      OnChildNotify(id, plat::EN_KILLFOCUS, nullptr);
    }
    return true;
  }
  return CBoardWizardPageBase::PreTranslateKey(virtualKey);
}

void CBoardWizardSizePage::OnColour(unsigned id) {
  // The three ids are consecutive: 2622 - 2620 gives 2, black.
  m_board.colour = int(id - IDC_GREEN);
  HandOver();
}

void CBoardWizardSizePage::OnFontChanged() {
  auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  const int sel = fonts != nullptr ? fonts->GetCurSel() : -1;
  if (sel < 0) return;
  const std::u16string face = fonts->GetLBText(sel);
  if (face == m_board.fontFace) return;
  m_board.fontFace = face;
  HandOver();
}

void CBoardWizardSizePage::OnBoardChanged() {
  auto* list = Item<plat::ComboBox>(IDC_BOARD);
  if (list == nullptr) return;
  // Asked before the wizard's index changes, because IsBoardEdited compares m_board with the board
  // that index selects. The list has already moved to the new entry, so a refusal has to set it
  // back.
  if (IsBoardEdited() && plat::MessageBoxById(kMsgChangeBoard, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION, this) != plat::IDOK) {
    list->SetCurSel(m_previousBoard);
    return;
  }
  // A list without a selection returns -1, which is taken as the first board.
  m_pWizard->m_selectedIndex = std::max(0, list->GetCurSel());
  m_previousBoard = m_pWizard->m_selectedIndex;
  LoadSelectedBoard();
  m_pWizard->SetWorkingBoard(m_board);
  RefreshControls();
  SelectBoardFont();
  m_pWizard->DrawBoardImage();
  m_pWizard->RebuildBoard(false);
}

void CBoardWizardSizePage::OnOverlay() {
  const bool on = IsDlgButtonChecked(IDC_OVERLAY) != 0;
  m_board.overlay = on ? 1 : 0;
  if (!on) {
    m_board.evenSpacing = 0;
    CheckDlgButton(IDC_EVEN, 0);
  }
  if (plat::Control* even = GetDlgItem(IDC_EVEN)) even->ShowWindow(on ? plat::SW_SHOW : plat::SW_HIDE);
  HandOver();
}

void CBoardWizardSizePage::OnEvenSpacing() {
  m_board.evenSpacing = IsDlgButtonChecked(IDC_EVEN) ? 1 : 0;
  HandOver();
}

void CBoardWizardSizePage::OnFrameCountLeft() {
  if (m_refreshing) return;
  const auto count = AcceptBoardNumber(GetDlgItemText(IDC_FRAME_COUNT), kBoardFrameCountLimits);
  if (!count) return RangeMessage(IDC_FRAME_COUNT, kBoardFrameCountLimits);
  // Leaving the field without a new count changes nothing, so no layout is done.
  if (*count == m_board.frameCount) return;
  // The whole board is kept, not just the count: shrinking drops frames, and a split frame that
  // loses its right half is made whole by HandOver.
  const BoardLayout before = m_board;
  m_board.frameCount = *count;
  // This only ever shortens the list. For a count raised from 5 to 8, the wizard's SetWorkingBoard
  // adds three blank frames with the first frame's height and width.
  m_board.frames.resize(std::min(m_board.frames.size(), std::size_t(*count)));
  HandOver();
  if (!BoardFits()) {
    m_board = before;
    // The wizard still holds the board that was too long, so the restored one must be handed over
    // before the fields are read back from it.
    HandOver();
    RefreshControls();
    GotoDlgCtrl(IDC_FRAME_COUNT);
    plat::MessageBoxById(kMsgBoardTooLong, plat::MB_OK, this);
    return;
  }
  RefreshControls();
}

void CBoardWizardSizePage::OnCharSizeLeft() {
  if (m_refreshing) return;
  const BoardCharacterSize size = AcceptBoardCharacterSize(GetDlgItemText(IDC_CHAR_SIZE), m_charSizeText);
  // These limits only fill the message; the check itself is in AcceptBoardCharacterSize.
  if (!size.accepted) return RangeMessage(IDC_CHAR_SIZE, {1, 390});
  // Becomes the previous text for the next entry, so a later "20x" falls back to this size.
  m_charSizeText = size.text;
  m_board.largestCharacterSize = size.value;
  HandOver();
  RefreshControls();
}

void CBoardWizardSizePage::OnHiddenFieldLeft(unsigned id) {
  if (m_refreshing) return;
  const auto value = AcceptBoardNumber(GetDlgItemText(id), {0, 1000000});
  // An unreadable or out-of-range number is ignored without a message and the board keeps its
  // value. The upper limit also keeps the multiplication by 10 within an int.
  if (!value) return;
  if (id == IDC_BOARD_HEIGHT) m_board.height = *value * 10;
  else if (id == IDC_BOARD_WIDTH) m_board.width = *value * 10;
  else m_board.contentRow = *value;
  HandOver();
}

void CBoardWizardSizePage::OnRowTextChanged(unsigned id) {
  if (m_refreshing) return;
  const int entry = RowEntry(int(id - IDC_TEXT));
  if (entry >= int(m_board.frames.size())) return;
  const std::u16string text = GetDlgItemText(id);
  if (text.size() > std::size_t(kBoardMaxDisplayText)) {
    plat::MessageBoxById(kMsgTooLong, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    // Puts the last accepted text back; m_refreshing stops that write from entering this handler
    // again.
    RefreshControls();
    GotoDlgCtrl(id);
    return;
  }
  m_board.frames[std::size_t(entry)].text = text;
  // The fields are not refreshed here, as the field already shows the new text.
  HandOver();
}

void CBoardWizardSizePage::OnRowHeightLeft(unsigned id) {
  if (m_refreshing) return;
  const int entry = RowEntry(int(id - IDC_HEIGHT));
  if (entry >= int(m_board.frames.size())) return;
  const bool wide = IsWide200Model(m_pWizard->m_model);
  const BoardNumberLimits limits = BoardRowHeightLimits(wide);
  const auto mm = AcceptBoardNumber(GetDlgItemText(id), limits);
  if (!mm) return RangeMessage(id, limits);
  BoardWizardTextItem& f = m_board.frames[std::size_t(entry)];
  // The same height needs no new layout, but the field is rewritten so that "50x" shows as "50".
  if (*mm * 10 == f.height) return SetDlgItemText(id, Number(*mm));
  // On a wide model 200 mm passes without a question and 201 mm is asked about. A row that is not
  // printed is never asked about.
  if (*mm > BoardTallRowHeight(wide) && f.noPrint == 0 &&
      plat::MessageBoxById(kMsgTallRow, plat::MB_OKCANCEL | plat::MB_ICONQUESTION, this) != plat::IDOK) {
    RefreshControls();
    m_pWizard->DrawBoardImage();
    return;
  }
  const int old = f.height;
  f.height = *mm * 10;
  SetDlgItemText(id, Number(*mm));
  HandOver();
  if (!BoardFits()) {
    // Undone by index in m_board and handed over again, since the wizard already holds the new
    // height.
    m_board.frames[std::size_t(entry)].height = old;
    HandOver();
    RefreshControls();
    GotoDlgCtrl(id);
    plat::MessageBoxById(kMsgBoardTooLong, plat::MB_OK, this);
    return;
  }
  RefreshControls();
}

void CBoardWizardSizePage::OnRowWidthLeft(unsigned id) {
  if (m_refreshing) return;
  const int entry = RowEntry(int(id - IDC_WIDTH));
  if (entry >= int(m_board.frames.size())) return;
  const auto mm = AcceptBoardNumber(GetDlgItemText(id), kBoardRowWidthLimits);
  if (!mm) return RangeMessage(id, kBoardRowWidthLimits);
  BoardWizardTextItem& f = m_board.frames[std::size_t(entry)];
  if (*mm * 10 == f.width) return SetDlgItemText(id, Number(*mm));
  const int old = f.width;
  // A typed 250 is stored as 2500, in tenths of a millimetre.
  f.width = *mm * 10;
  SetDlgItemText(id, Number(*mm));
  HandOver();
  if (!BoardFits()) {
    m_board.frames[std::size_t(entry)].width = old;
    HandOver();
    RefreshControls();
    GotoDlgCtrl(id);
    plat::MessageBoxById(kMsgBoardTooLong, plat::MB_OK, this);
    return;
  }
  RefreshControls();
}

void CBoardWizardSizePage::OnRowFlag(unsigned id) {
  // The peel ids start at 2708, above the last no-print id 2705, so one comparison tells the two
  // kinds apart. Id 2710 is peel row 2, which is frame 5 when the top row is 3.
  const bool peel = id >= IDC_PEEL;
  const int entry = RowEntry(int(id - (peel ? IDC_PEEL : IDC_NO_PRINT)));
  if (entry >= int(m_board.frames.size())) return;
  std::int32_t& flag = peel ? m_board.frames[std::size_t(entry)].peelOff : m_board.frames[std::size_t(entry)].noPrint;
  const std::int32_t old = flag;
  flag = IsDlgButtonChecked(id) ? 1 : 0;
  HandOver();
  // A flag can change the printed length, for example when a frame is printed again, so the board
  // is measured here too.
  if (!BoardFits()) {
    (peel ? m_board.frames[std::size_t(entry)].peelOff : m_board.frames[std::size_t(entry)].noPrint) = old;
    HandOver();
    RefreshControls();
    plat::MessageBoxById(kMsgBoardTooLong, plat::MB_OK, this);
    GotoDlgCtrl(id);
  }
}

void CBoardWizardSizePage::OnRowScroll(plat::Notification& note) {
  const int maximum = std::max(0, int(m_board.frames.size()) - kRows);
  int top = m_topRow;
  switch (note.scrollCode) {
    case plat::SB_LINEUP: top -= 1; break;
    case plat::SB_LINEDOWN: top += 1; break;
    case plat::SB_PAGEUP: top -= kRows; break;
    case plat::SB_PAGEDOWN: top += kRows; break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: top = note.pos; break;
    case plat::SB_TOP: top = 0; break;
    case plat::SB_BOTTOM: top = maximum; break;
    default: return;
  }
  // Steps may overshoot and are cut here: with 10 frames the maximum is 4, so a page down from 0
  // goes to 6 and ends at 4.
  m_topRow = std::clamp(top, 0, maximum);
  RefreshControls();
}
