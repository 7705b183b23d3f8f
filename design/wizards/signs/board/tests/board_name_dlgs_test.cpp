// The board name dialogs: the save name's rules as a table, and both dialogs run with the
// wizard's stored boards: what they list, what they select, what OK gives back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/signs/board/board_model_list.h"
#include "design/wizards/signs/board/board_name_dlgs.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace {

// A result of 0 means the name is accepted, and any other number is the message for the refusal.
// Empty input has its own number, 34024, while a name of blanks alone, the ideographic space
// included, gets 34031 like a forbidden character. Length is accepted up to 100 and refused at
// 101. Blanks around real text, as in " a ", are no reason to refuse.
TEST(BoardSaveName, Rules) {
  const std::pair<std::u16string, std::uint32_t> cases[] = {
      {u"", 34024},
      {u"現場A", 0},
      {std::u16string(100, u'名'), 0},
      {std::u16string(101, u'名'), 43238},
      {u"a,b", 34031},
      {u"a，b", 34031},
      {u"a/b", 34031},
      {u"a￥b", 34031},
      {u"a｜b", 34031},
      {u"a*b", 34031},
      {u"   ", 34031},
      {u" \u3000 ", 34031},
      {u" a ", 0},
      {u"[工事]標準", 0},
  };
  for (const auto& [name, message] : cases) EXPECT_EQ(CheckBoardSaveName(name), message) << plat::ToUtf8(name);
  // Only a closed bracket pair at the very start is cut out as the listed name. Brackets further
  // on, or an opening one that is never closed, leave the name whole.
  EXPECT_EQ(BoardListedName(u"[工事]標準"), u"工事");
  EXPECT_EQ(BoardListedName(u"工事[標準]"), u"工事[標準]");
  EXPECT_EQ(BoardListedName(u"[開き"), u"[開き");
}

// Builds boards that differ in name only, every other field keeping its default. The dialogs take
// a pointer to the vector, so callers keep the result in a variable that outlives the dialog.
std::vector<BoardLayout> Boards(std::initializer_list<const char16_t*> names) {
  std::vector<BoardLayout> boards;
  for (const char16_t* n : names) {
    BoardLayout b;
    b.name = n;
    boards.push_back(b);
  }
  return boards;
}

TEST(BoardNameDialogs, SaveListsTheBoardsAndRefusesBadNames) {
  const auto boards = Boards({u"自分の黒板", u"[工事]標準", u"道路工事"});
  tavik_test::MessageBoxes boxes;
  CBoardWizardSaveNameDlg dlg;
  dlg.m_boards = &boards;
  dlg.m_selectedName = u"[道路]";
  // The hook has to be in place before DoModal, because its checks and clicks run on the open
  // dialog. An ASSERT that fails inside it leaves the lambda, not the test body.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), u"マイ黒板登録");
    auto* list = d.Item<plat::ComboBox>(CBoardWizardSaveNameDlg::IDC_NAME);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetLBText(1), u"工事");
    // The chosen board's listed name "道路" begins the third entry.
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "board_save_name_dlg");
    // The first name fails on its comma and the second for being blank. A refusal leaves the
    // dialog open, which is why one run can try both and then a good name.
    for (const std::u16string& bad : {std::u16string(u"a,b"), std::u16string(u"\u3000")}) {
      // Cleared for each name so that the count of one below belongs to this click alone.
      boxes.shown.clear();
      list->SetWindowText(bad);
      d.ClickButton(plat::IDOK);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, u"Incorrect file name. Please re-enter file name.");
      EXPECT_TRUE(d.IsWindowVisible());
    }
    list->SetWindowText(u"新しい黒板");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_saveName, u"新しい黒板");
}

// The first selection: the first entry from the third on (then round from the first) that begins
// with the chosen board's listed name, whatever the case of its letters; entry 0 when none does.
TEST(BoardNameDialogs, SaveSelectsTheFirstEntryFromTheThirdOnThatBeginsWithTheChosenName) {
  // selected is an index from 0. With four matching entries the search starts at index 2 and stops
  // there. With 道路A, 道路B, 橋梁 index 2 fails and the search wraps round to 0. For "Road" the entry
  // ROAD at 2 is met before road at 1. A list of one entry has no third, and still ends on 0.
  struct Case {
    std::vector<BoardLayout> boards;
    const char16_t* chosen;
    int selected;
  } cases[] = {
      {Boards({u"道路A", u"道路B", u"道路C", u"道路D"}), u"[道路]標準", 2},
      {Boards({u"道路A", u"道路B", u"橋梁"}), u"[道路]標準", 0},
      {Boards({u"橋梁", u"道路B", u"河川"}), u"[道路]標準", 1},
      {Boards({u"橋梁", u"河川", u"トンネル"}), u"[道路]標準", 0},
      {Boards({u"x", u"y", u"z", u"Road works"}), u"[ROAD]", 3},
      {Boards({u"x", u"road", u"ROAD", u"z"}), u"Road", 2},
      {Boards({u"道路A"}), u"[道路]", 0},
  };
  for (const Case& c : cases) {
    // Several rows share a chosen name, so the last board's name is added to tell them apart;
    // back() needs each row to hold a board.
    SCOPED_TRACE(plat::ToUtf8(c.chosen) + " in " + plat::ToUtf8(c.boards.back().name));
    CBoardWizardSaveNameDlg dlg;
    dlg.m_boards = &c.boards;
    dlg.m_selectedName = c.chosen;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      EXPECT_EQ(d.Item<plat::ComboBox>(CBoardWizardSaveNameDlg::IDC_NAME)->GetCurSel(), c.selected);
      d.ClickButton(plat::IDCANCEL);
    });
    dlg.DoModal();
  }
}

TEST(BoardNameDialogs, DeleteOffersTheUsersBoardsOnly) {
  const auto boards = Boards({u"一", u"二", u"出荷"});
  CBoardWizardDelNameDlg dlg;
  dlg.m_boards = &boards;
  // The user's boards come first in the vector and this count marks where they end: of the three
  // boards, 出荷 at index 2 is not offered.
  dlg.m_userCount = 2;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), u"登録削除");
    auto* list = d.Item<plat::ComboBox>(CBoardWizardDelNameDlg::IDC_NAME);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "board_del_name_dlg");
    // The choice is an index from 0 into the offered boards, so the second entry comes back as 1
    // in m_deleteChoice.
    list->Choose(1);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_deleteChoice, 1);

  // Cancel leaves the choice alone.
  CBoardWizardDelNameDlg cancelled;
  cancelled.m_boards = &boards;
  cancelled.m_userCount = 2;
  // The first hook, which clicks OK, is still in scope here, so the IDCANCEL result also shows
  // that the newer hook handled this dialog.
  plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.ClickButton(plat::IDCANCEL); });
  EXPECT_EQ(cancelled.DoModal(), plat::IDCANCEL);
  EXPECT_EQ(cancelled.m_deleteChoice, -1);
}

// A new board goes in as the first line until the user's list holds 100 boards; at 100 the user
// is told and asked which board to delete first (Cancel saves nothing).
TEST(BoardNameDialogs, TheUsersListIsFullAtAHundredBoards) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("board_full_" + std::to_string(::getpid()));
  // Anything left under this name would upset the exact board counts below.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path list = folder / kBoardModelListFile;
  BoardLayout board = BoardLayout::Default(u"IPAGothic");
  // Slot -1 adds a board instead of replacing one, so the loop leaves 99 lines in the file.
  for (int n = 1; n <= 99; ++n) ASSERT_TRUE(WriteUserBoard(list, -1, board, u"黒板" + plat::FromUtf8(std::to_string(n))));
  // The order matters: both passes use the same file, and the second reaches 100 by adding one
  // board to the 99 that the first pass left untouched.
  for (int count : {99, 100}) {
    SCOPED_TRACE(count);
    if (count == 100) {
      ASSERT_TRUE(WriteUserBoard(list, -1, board, u"黒板100"));
    }
    const std::optional<BoardModelLists> lists = LoadBoardModelLists(folder / "none", list);
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->userCount, count);
    tavik_test::MessageBoxes boxes;
    int deleteAsked = 0;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      ++deleteAsked;
      d.ClickButton(plat::IDCANCEL);
    });
    // This call only picks the slot and writes nothing. Its -1 is the same value WriteUserBoard
    // takes for a new board, while -100 reports that the user cancelled.
    const int slot = ChooseUserBoardSlot(nullptr, list, u"新しい黒板", *lists);
    if (count < kMaxUserBoards) {
      EXPECT_EQ(slot, -1);
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_EQ(deleteAsked, 0);
    } else {
      EXPECT_EQ(slot, -100);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_NE(boxes.shown[0].text.find(u"100"), std::u16string::npos) << plat::ToUtf8(boxes.shown[0].text);
      EXPECT_EQ(deleteAsked, 1);
    }
  }
  EXPECT_EQ(ReadBoardListLines(list).size(), 100u) << "nothing was saved or deleted";
  fs::remove_all(folder);
}

}  // namespace
