// The board name dialogs: the save name's rules and the two lists of boards.
#include "design/wizards/signs/board/board_name_dlgs.h"

#include <system_error>

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// Each half-width sign has a full-width partner here, the backslash's being the yen sign, so a
// name typed in either width meets the same rule.
constexpr std::u16string_view kRefused = u"*,/:;<>?\\|＊，／：；＜＞？｜￥";

}  // namespace

// The order of the tests picks the message: an empty name would also pass for blanks only, so it
// is caught first. The length counts UTF-16 units, so 100 are accepted, 101 are not, and a
// character outside the basic plane uses two.
std::uint32_t CheckBoardSaveName(const std::u16string& name) {
  if (name.empty()) return 34024;
  if (name.size() > 100) return 43238;
  if (name.find_first_of(kRefused) != std::u16string::npos) return 34031;
  if (name.find_first_not_of(u" \u3000") == std::u16string::npos) return 34031;
  return 0;
}

std::u16string BoardListedName(const std::u16string& name) {
  // "[A]B" is listed as "A" and "[]" as an empty text; "[A" has no closing bracket and stays
  // whole.
  if (name.starts_with(u'[')) {
    const std::size_t close = name.find(u']', 1);
    if (close != std::u16string::npos) return name.substr(1, close - 1);
  }
  return name;
}

CBoardWizardSaveNameDlg::CBoardWizardSaveNameDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

bool CBoardWizardSaveNameDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  auto* list = Item<plat::ComboBox>(IDC_NAME);
  if (list == nullptr) return true;
  list->ResetContent();
  if (m_boards != nullptr)
    for (const BoardLayout& b : *m_boards) list->AddString(BoardListedName(b.name));
  // The chosen board's entry, searched from the second entry on and round to the first; an
  // entry begins with the name whatever the case of its letters, as a list's own search takes it.
  const std::u16string chosen = BoardListedName(m_selectedName);
  const int count = list->GetCount();
  int select = 0;
  for (int k = 0; k < count; ++k) {
    // With five entries the indexes tried are 2, 3, 4, 0, 1, and the first match wins. The
    // remainder keeps the index valid for lists of one or two entries. Without a match `select`
    // stays 0.
    const int i = (k + 2) % count;
    const std::u16string entry = list->GetLBText(i);
    if (entry.size() >= chosen.size() && plat::EqualsNoCase(std::u16string_view(entry).substr(0, chosen.size()), chosen)) {
      select = i;
      break;
    }
  }
  if (count > 0) list->SetCurSel(select);
  list->SetEditSel(0, -1);
  return true;
}

void CBoardWizardSaveNameDlg::OnOK() {
  auto* list = Item<plat::ComboBox>(IDC_NAME);
  const std::u16string name = list != nullptr ? list->GetWindowText() : std::u16string();
  // A refused name leaves the dialog open and m_saveName untouched.
  if (const std::uint32_t message = CheckBoardSaveName(name); message != 0) {
    plat::MessageBoxById(message, plat::MB_OK, this);
    return;
  }
  m_saveName = name;
  EndDialog(plat::IDOK);
}

CBoardWizardDelNameDlg::CBoardWizardDelNameDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

bool CBoardWizardDelNameDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  auto* list = Item<plat::ComboBox>(IDC_NAME);
  if (list == nullptr) return true;
  list->ResetContent();
  // Entry i must stay board i, since OnOK hands back the list's index as the board's; the stored
  // name is shown whole, brackets included.
  if (m_boards != nullptr)
    for (int i = 0; i < m_userCount && std::size_t(i) < m_boards->size(); ++i)
      list->AddString((*m_boards)[std::size_t(i)].name);
  list->SetCurSel(0);
  return true;
}

void CBoardWizardDelNameDlg::OnOK() {
  auto* list = Item<plat::ComboBox>(IDC_NAME);
  m_deleteChoice = list != nullptr ? list->GetCurSel() : -1;
  EndDialog(plat::IDOK);
}

int ChooseUserBoardSlot(plat::Window* parent, const std::filesystem::path& userList, const std::u16string& saveName,
                        const BoardModelLists& lists) {
  constexpr unsigned kMsgOverwrite = 43233, kMsgListFull = 43340;
  std::error_code error;
  // A missing or empty list has nothing to overwrite and cannot be full.
  if (!std::filesystem::exists(userList, error) || std::filesystem::file_size(userList, error) == 0) return -1;
  // The name is looked up in the file as it is now, whereas the count below comes from `lists` as
  // loaded.
  if (const int line = FindUserBoardLine(userList, saveName); line >= 0) {
    const int answer = plat::MessageBoxById(kMsgOverwrite, plat::MB_OKCANCEL | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2, parent);
    return answer == plat::IDCANCEL ? -100 : line;
  }
  // userCount counts skipped lines too: with 100 lines of which 3 were skipped, the list is full
  // and 97 boards are offered.
  if (lists.userCount < kMaxUserBoards) return -1;
  std::u16string full = CTavikApp::LoadStringRes(kMsgListFull);
  // The number is written out here, so it has to change together with kMaxUserBoards.
  if (const std::size_t at = full.find(u"%d"); at != std::u16string::npos) full.replace(at, 2, u"100");
  plat::MessageBox(parent, full, {}, plat::MB_OK | plat::MB_ICONINFORMATION);
  // The dialog offers the user's boards that were read; a line the reader skipped is no board to
  // choose, and keeps its place in the file.
  CBoardWizardDelNameDlg dlg(parent);
  dlg.m_boards = &lists.boards;
  dlg.m_userCount = int(lists.userLineOf.size());
  if (dlg.DoModal() != plat::IDOK || dlg.m_deleteChoice < 0 || std::size_t(dlg.m_deleteChoice) >= lists.userLineOf.size())
    return -100;
  const std::size_t choice = std::size_t(dlg.m_deleteChoice);
  return DeleteUserBoardLine(userList, lists.userLineOf[choice], lists.boards[choice].name) ? -1 : -100;
}
