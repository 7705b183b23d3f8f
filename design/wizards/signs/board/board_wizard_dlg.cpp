// The construction-board wizard's frame.
#include "design/wizards/signs/board/board_wizard_dlg.h"

#include <algorithm>
#include <stdexcept>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/signs/board/board_images.h"
#include "design/wizards/signs/board/board_name_dlgs.h"
#include "design/wizards/signs/board/board_print_layout.h"
#include "design/wizards/signs/board/board_size_page.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

// Runs the wizard's frame: it owns the stored board lists and the one working board that the page,
// both images, placing and saving use. The page exchanges that board through GetWorkingBoard and
// SetWorkingBoard, which keep the frame list as long as the frame count. Changes only invalidate
// the image controls; the painters draw later from whatever the working board then holds. Placing
// and registering both measure the board first and refuse one longer than the limit. Reloading the
// lists replaces the stored boards, so pointers from SelectedBoard do not survive it.
constexpr unsigned kMsgCannotOpen = 34051;
constexpr unsigned kMsgPlaceQuestion = 43338;
constexpr unsigned kMsgCancelQuestion = 43341;
constexpr unsigned kMsgSkippedLine = 43351;
constexpr unsigned kMsgSaveFailed = 43352;
constexpr unsigned kMsgUnreadableList = 43353;
constexpr unsigned kRefreshScreen = 32837;

ButtonTextStyle StepLook(COLORREF text, COLORREF fill, unsigned bitmap) {
  ButtonTextStyle style;
  style.font.lfHeight = 18;
  style.font.lfWeight = 600;
  style.font.SetFaceName(u"メイリオ");
  style.format = 0x18;
  style.textColor = text;
  style.background = fill;
  style.bitmapId = bitmap;
  return style;
}

}  // namespace

CBoardWizardDlg::CBoardWizardDlg(plat::Window* parent, CTavikDoc* doc, std::filesystem::path programFolder, ModelFlags model)
    : plat::Dialog(IDD, parent), m_model(model), m_doc(doc), m_programFolder(std::move(programFolder)) {
  // The keys are the step numbers and also the indices into m_pages. The second value is the page
  // kind; ShowStep creates a page for kind 1.
  m_steps[0] = {&m_stepButtons[0], 1, CBoardWizardSizePage::IDD};
  m_steps[1] = {&m_stepButtons[1], 2, 2535};
  m_steps[2] = {&m_stepButtons[2], 3, 2545};
}

// Pages hold a pointer to this wizard, so they are destroyed while its members still exist.
CBoardWizardDlg::~CBoardWizardDlg() { DestroyAllPages(); }

const plat::CommandMap& CBoardWizardDlg::GetCommandMap() const {
  using D = CBoardWizardDlg;
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          plat::on::Control(IDC_STEP_ITEMS, plat::BN_CLICKED, &D::OnStepDisplayItems),
          plat::on::Control(IDC_STEP_TEXT, plat::BN_CLICKED, &D::OnStepMainText),
          plat::on::Control(IDC_STEP_PRINT, plat::BN_CLICKED, &D::OnStepPrintSave),
          plat::on::Control(IDC_PLACE, plat::BN_CLICKED, &D::OnPlaceInLayout),
          plat::on::Control(IDC_REGISTER, plat::BN_CLICKED, &D::OnRegisterMyBoard),
          plat::on::Notify(IDC_PRINT_SCROLL, plat::SBN_NOTIFY_SCROLL, &D::OnPrintImageScroll),
      });
  return map;
}

std::filesystem::path CBoardWizardDlg::UserListPath() const { return UserBoardListPath(m_programFolder); }

// Without a document the tape width is 0, and the measuring and drawing code is given that value.
int CBoardWizardDlg::TapeWidth() const { return m_doc != nullptr ? m_doc->m_pageWidth : 0; }

// Returns a pointer into m_lists.boards, or null when the index is outside the list, as it is when
// the list is empty.
const BoardLayout* CBoardWizardDlg::SelectedBoard() const {
  if (m_selectedIndex < 0 || std::size_t(m_selectedIndex) >= m_lists.boards.size()) return nullptr;
  return &m_lists.boards[std::size_t(m_selectedIndex)];
}

// Null while no page exists or the first slot holds another kind of page, so callers have to test
// it.
CBoardWizardSizePage* CBoardWizardDlg::SizePage() const { return dynamic_cast<CBoardWizardSizePage*>(m_pages[0].get()); }

bool CBoardWizardDlg::LoadBoardModelLists() {
  std::vector<BoardListReadError> unreadable;
  std::optional<BoardModelLists> lists = ::LoadBoardModelLists(m_programFolder, UserListPath(), &unreadable);
  // Unreadable lists are reported even when loading fails as a whole; the file goes into the first
  // placeholder and the error text into the next.
  for (const BoardListReadError& e : unreadable) {
    std::u16string text = CTavikApp::LoadStringRes(kMsgUnreadableList);
    if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos)
      text.replace(at, 2, plat::FromFileSystemPath(e.file));
    if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, plat::FromUtf8(e.error.message()));
    plat::MessageBox(this, text, {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
  // m_lists is replaced only after a successful load, so a failed reload leaves the boards already
  // held in place.
  if (!lists) return false;
  m_lists = std::move(*lists);
  for (const BoardModelLists::Skipped& s : m_lists.skipped) {
    std::u16string text = CTavikApp::LoadStringRes(kMsgSkippedLine);
    if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos)
      text.replace(at, 2, plat::FromFileSystemPath(s.file));
    if (const std::size_t at = text.find(u"%d"); at != std::u16string::npos)
      text.replace(at, 2, plat::FromUtf8(std::to_string(s.line)));
    plat::MessageBox(this, text, {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
  return true;
}

bool CBoardWizardDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetBackgroundColor(kLight);
  for (unsigned id : {2351u, 2426u, 2427u, 2428u, 2429u, 2430u})
    if (plat::Control* c = GetDlgItem(id)) {
      c->SetBackgroundColor(kDark);
      c->SetTextColor(0xFFFFFF);
    }
  SetupStepLooks();
  if (auto* image = Item<plat::StaticControl>(IDC_PRINT_IMAGE))
    image->SetPainter([this](plat::PaintSurface& s) { PaintPrintImage(s); });
  if (auto* image = Item<plat::StaticControl>(IDC_BOARD_IMAGE))
    image->SetPainter([this](plat::PaintSurface& s) { PaintBoardImage(s); });
  // A default board stands in until the size page hands over a stored one.
  m_workingBoard = BoardLayout::Default(u"");
  if (!LoadBoardModelLists()) {
    plat::MessageBoxById(kMsgCannotOpen, plat::MB_OK, this);
    // Leaves no partly usable lists behind: with them empty, SelectedBoard returns null while the
    // dialog closes.
    m_lists = {};
    EndDialog(plat::IDCANCEL);
    return true;
  }
  m_selectedIndex = 0;
  OnStepDisplayItems();
  return true;
}

void CBoardWizardDlg::SetupStepLooks() {
  const unsigned ids[3] = {IDC_STEP_ITEMS, IDC_STEP_TEXT, IDC_STEP_PRINT};
  // One row for each step, one column for each of the button's three states.
  const unsigned bitmaps[3][3] = {{418, 419, 430}, {420, 421, 431}, {426, 427, 434}};
  for (int step = 0; step < 3; ++step) {
    CCustomCheckButton& b = m_stepButtons[std::size_t(step)];
    b.SetStateLook(0, StepLook(0x707070, 0xDEDEDE, bitmaps[step][0]));
    b.SetStateLook(1, StepLook(0xFFFFFF, 0x46A45F, bitmaps[step][1]));
    b.SetStateLook(2, StepLook(0xFFFFFF, 0x646464, bitmaps[step][2]));
    if (auto* button = Item<plat::Button>(ids[step])) b.Attach(button);
  }
}

void CBoardWizardDlg::DestroyAllPages() {
  for (auto& page : m_pages)
    if (page) {
      // The window goes first, while its page object still exists; the reset then empties the slot
      // so that SizePage returns null.
      page->DestroyWindow();
      page.reset();
    }
}

// Returns 1 when the page is up and a stored board is selected, else 0. An unknown step leaves the
// current page alone; for a known one the old pages are gone before the new page is tried.
int CBoardWizardDlg::ShowStep(int step) {
  const auto entry = m_steps.find(step);
  if (entry == m_steps.end()) return 0;
  DestroyAllPages();
  m_currentStep = step;
  std::unique_ptr<CBoardWizardPageBase>& slot = m_pages[std::size_t(step)];
  if (entry->second.pageKind == 1) slot = std::make_unique<CBoardWizardSizePage>();
  if (!slot) return 0;
  // The page's InitPage reads the wizard and stops early without one, so the pointer is set before
  // the window is created.
  slot->SetWizard(this);
  if (!slot->CreateChild(GetDlgItem(IDC_PAGE_AREA))) {
    slot.reset();
    return 0;
  }
  slot->ShowWindow(plat::SW_SHOW);
  return RefreshPanels(step) ? 1 : 0;
}

// The map is ordered by step, so the first match is the nearest later step of kind 1; with no
// match the current page stays.
void CBoardWizardDlg::ShowNextStep() {
  for (const auto& [key, entry] : m_steps)
    if (key > m_currentStep && entry.pageKind == 1) {
      ShowStep(key);
      return;
    }
}

void CBoardWizardDlg::ShowPreviousStep() {
  // Walked from the highest key down, so the first match is the nearest earlier step.
  for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
    if (it->first < m_currentStep && it->second.pageKind == 1) {
      ShowStep(it->first);
      return;
    }
}

bool CBoardWizardDlg::RefreshPanels(int step) {
  for (auto& [key, entry] : m_steps) {
    if (auto* c = GetDlgItem(key == 0 ? IDC_STEP_ITEMS : key == 1 ? IDC_STEP_TEXT : IDC_STEP_PRINT)) c->EnableWindow(true);
    // The current step and those before it are checked: at step 1, buttons 0 and 1 are and button
    // 2 is not.
    entry.button->SetChecked(key <= step);
  }
  RebuildBoard(false);
  DrawBoardImage();
  return SelectedBoard() != nullptr;
}

// Copies the working board but leaves the caller's own name in place. Frames beyond the count are
// cut off.
void CBoardWizardDlg::GetWorkingBoard(BoardLayout& out) const {
  // Checked first so that the resize below can only shorten the list and never adds default
  // frames.
  if (m_workingBoard.frameCount > int(m_workingBoard.frames.size()))
    throw std::invalid_argument("the working board has fewer frames than its count");
  const std::u16string name = out.name;
  out = m_workingBoard;
  out.name = name;
  out.frames.resize(std::size_t(std::max(0, m_workingBoard.frameCount)));
}

// Takes over everything but the name and makes the frame list match the count: two frames with a
// count of 4 gain two blanks sized like the first. It is built in a local copy, so when a board
// without frames throws, the working board is unchanged. Any other board returns 1.
int CBoardWizardDlg::SetWorkingBoard(const BoardLayout& in) {
  BoardLayout board = in;
  board.name = m_workingBoard.name;
  const std::size_t count = std::size_t(std::max(0, in.frameCount));
  if (board.frames.size() > count) board.frames.resize(count);
  if (board.frames.empty()) throw std::invalid_argument("a board without frames");
  BoardWizardTextItem blank;
  blank.height = board.frames.front().height;
  blank.width = board.frames.front().width;
  while (board.frames.size() < count) board.frames.push_back(blank);
  m_workingBoard = std::move(board);
  return 1;
}

int CBoardWizardDlg::MeasureBoard() const {
  BoardPrintLayout layout(m_workingBoard, TapeWidth());
  return layout.MeasureBoard();
}

// With `place` the pieces are appended to the document and nothing is repainted; without it the
// print image is only marked for repainting, which lays the board out again.
void CBoardWizardDlg::RebuildBoard(bool place) {
  if (place) {
    if (m_doc != nullptr) PlaceBoardPieces(*m_doc, m_workingBoard, TapeWidth());
    return;
  }
  if (plat::Control* image = GetDlgItem(IDC_PRINT_IMAGE)) image->Invalidate();
}

void CBoardWizardDlg::DrawBoardImage() {
  if (plat::Control* image = GetDlgItem(IDC_BOARD_IMAGE)) image->Invalidate();
}

void CBoardWizardDlg::PaintPrintImage(plat::PaintSurface& surface) {
  plat::Control* place = GetDlgItem(IDC_PLACE);
  if (m_workingBoard.frames.empty()) {
    if (place != nullptr) place->EnableWindow(false);
    return;
  }
  auto* bar = Item<plat::ScrollBar>(IDC_PRINT_SCROLL);
  // The position is read before drawing, while the range and the enabled state come from the
  // drawing's result and are set after it.
  const int scroll = bar != nullptr ? bar->GetScrollPos() : 0;
  const PrintImage image =
      DrawPrintImage(surface.dc(), surface.GetClientRect(), kLight, m_workingBoard, TapeWidth(), scroll, m_model);
  if (bar != nullptr) {
    bar->SetScrollRange(0, image.scroll.range);
    bar->EnableWindow(image.scroll.visible);
  }
  // A board with no frame to print has nothing to place.
  if (place != nullptr) place->EnableWindow(image.printable);
}

void CBoardWizardDlg::PaintBoardImage(plat::PaintSurface& surface) {
  // The stored board is passed along with the working one; with none selected nothing is drawn.
  // The leading :: is needed because the member of the same name hides the free function.
  if (const BoardLayout* stored = SelectedBoard())
    ::DrawBoardImage(surface.dc(), surface.GetClientRect(), kLight, *stored, m_workingBoard);
}

void CBoardWizardDlg::OnPrintImageScroll(plat::Notification& note) {
  auto* bar = Item<plat::ScrollBar>(IDC_PRINT_SCROLL);
  if (bar == nullptr) return;
  int low = 0, high = 0;
  bar->GetScrollRange(low, high);
  const int position = bar->GetScrollPos();
  const int to = ScrollPrintImage(note.scrollCode, position, high, note.pos);
  // At either end the position does not move, and the repaint is skipped.
  if (to == position) return;
  bar->SetScrollPos(to);
  RebuildBoard(false);
}

void CBoardWizardDlg::OnPlaceInLayout() {
  if (MeasureBoard() > kBoardMaxLength) {
    plat::MessageBoxById(CBoardWizardSizePage::kMsgBoardTooLong, plat::MB_OK, this);
    return;
  }
  // The second button is the default, so Enter pressed by habit cancels instead of placing.
  if (plat::MessageBoxById(kMsgPlaceQuestion, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION | plat::MB_DEFBUTTON2, this) !=
      plat::IDOK)
    return;
  if (m_doc != nullptr) {
    // The document is prepared before RebuildBoard appends the pieces to it.
    m_doc->ClearUndoSnapshot();
    m_doc->m_orientation = 2;
  }
  RebuildBoard(true);
  CloseAndRefresh();
}

void CBoardWizardDlg::CloseAndRefresh() {
  EndDialog(plat::IDOK);
  // Posted rather than sent, so the main window handles the refresh from its queue after this
  // handler has returned.
  if (plat::Application* app = plat::Application::Current())
    if (plat::Window* main = app->GetMainWindow()) main->PostMessage(plat::WM_COMMAND, kRefreshScreen);
}

void CBoardWizardDlg::OnCancel() {
  // Asks only while a size page exists and counts as edited, which means added frames or changed
  // texts; other changes are dropped without a question. No is the default answer.
  if (CBoardWizardSizePage* page = SizePage(); page != nullptr && page->IsBoardEdited())
    if (plat::MessageBoxById(kMsgCancelQuestion, plat::MB_YESNO | plat::MB_ICONINFORMATION | plat::MB_DEFBUTTON2, this) !=
        plat::IDYES)
      return;
  EndDialog(plat::IDCANCEL);
}

bool CBoardWizardDlg::PreTranslateKey(int virtualKey) {
  // Both keys are consumed here, so Enter does not press a default button and Escape does not
  // close the wizard.
  return virtualKey == plat::VK_RETURN || virtualKey == plat::VK_ESCAPE;
}

void CBoardWizardDlg::OnRegisterMyBoard() {
  if (MeasureBoard() > kBoardMaxLength) {
    plat::MessageBoxById(CBoardWizardSizePage::kMsgBoardTooLong, plat::MB_OK, this);
    return;
  }
  CBoardWizardSaveNameDlg names(this);
  names.m_boards = &m_lists.boards;
  if (const BoardLayout* stored = SelectedBoard()) names.m_selectedName = stored->name;
  if (names.DoModal() != plat::IDOK) return;
  m_saveName = names.m_saveName;
  const std::filesystem::path userList = UserListPath();
  const int index = ChooseUserBoardSlot(this, userList, m_saveName, m_lists);
  if (index < -1) return;
  BoardLayout board = m_workingBoard;
  // Done on a copy, so the working board the page goes on editing is not touched.
  KeepSplitHalves(board);
  if (!WriteUserBoard(userList, index, board, m_saveName)) {
    plat::MessageBoxById(kMsgSaveFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  if (!LoadBoardModelLists()) return;
  // The saved board is selected: the line it went to, among the boards read back (a skipped line
  // before it moves it up).
  const int line = index < 0 ? 0 : index;
  const auto at = std::find(m_lists.userLineOf.begin(), m_lists.userLineOf.end(), line);
  const int select = at == m_lists.userLineOf.end() ? 0 : int(at - m_lists.userLineOf.begin());
  m_selectedIndex = select;
  // Refills the list and its selection only; the page's fields and working board stay as the user
  // left them.
  if (CBoardWizardSizePage* page = SizePage()) page->FillBoardList(select);
  DrawBoardImage();
}
