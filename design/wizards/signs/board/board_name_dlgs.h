#pragma once
// The construction-board wizard's two name dialogs: the name a board is saved under in the
// user's list ("マイ黒板登録"), and the user's board to delete when that list is full ("登録削除").
// The wizard hands them its stored boards and reads the name or the choice back.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "design/wizards/signs/board/board_model_list.h"
#include "platform/ui/dialog.h"

// 0 for a name a board may be saved under, else the message: 34024 empty, 43238 longer than
// 100 characters, 34031 a character that cannot stand in a name or blanks only.
std::uint32_t CheckBoardSaveName(const std::u16string& name);
// A stored name as the save list shows it: the text between a leading "[" and the "]" after it.
std::u16string BoardListedName(const std::u16string& name);

class CBoardWizardSaveNameDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 477;
  static constexpr unsigned IDC_NAME = 2716;

  explicit CBoardWizardSaveNameDlg(plat::Window* parent = nullptr);

  // Set by the wizard: its stored boards (the user's first) and the board chosen in it.
  const std::vector<BoardLayout>* m_boards = nullptr;
  std::u16string m_selectedName;
  // The name accepted by OK.
  std::u16string m_saveName;

  bool OnInitDialog() override;
  void OnOK() override;
};

class CBoardWizardDelNameDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 478;
  static constexpr unsigned IDC_NAME = 2717;

  explicit CBoardWizardDelNameDlg(plat::Window* parent = nullptr);

  const std::vector<BoardLayout>* m_boards = nullptr;
  int m_userCount = 0;
  // The user's board chosen by OK (its index among the stored boards).
  int m_deleteChoice = -1;

  bool OnInitDialog() override;
  void OnOK() override;
};

// Where the board saved under `saveName` goes in the user's list at `userList`: -1 a new first
// line, n >= 0 over line n (the user agreed to overwrite it), -100 not at all. A full list (100
// boards) asks which of the user's boards to delete first. `lists` are the lists as last loaded.
int ChooseUserBoardSlot(plat::Window* parent, const std::filesystem::path& userList, const std::u16string& saveName,
                        const BoardModelLists& lists);
