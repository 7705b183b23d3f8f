#pragma once
// The construction-board wizard's frame (dialog 2671): the stored boards of both model lists,
// the working board the size page edits, the page area, the print image with its scroll bar,
// the board image, and the buttons that place the board's pieces into the label or keep the
// board as one of the user's own.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "design/shell/dialogs/custom_button.h"
#include "design/shell/model_flags.h"
#include "design/wizards/signs/board/board_model_list.h"
#include "platform/ui/dialog.h"

class CTavikDoc;
class CBoardWizardPageBase;
class CBoardWizardSizePage;

struct BoardStepEntry {
  CCustomCheckButton* button = nullptr;
  int pageKind = 0;  // 1: the size page; the other kinds have no page
  unsigned templateId = 0;
};

class CBoardWizardDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 2671;
  static constexpr unsigned IDC_PAGE_AREA = 2386;
  static constexpr unsigned IDC_STEP_ITEMS = 2389;
  static constexpr unsigned IDC_STEP_TEXT = 2384;
  static constexpr unsigned IDC_STEP_PRINT = 2388;
  static constexpr unsigned IDC_PRINT_IMAGE = 2683;
  static constexpr unsigned IDC_BOARD_IMAGE = 2684;
  static constexpr unsigned IDC_PRINT_SCROLL = 2707;
  static constexpr unsigned IDC_PLACE = 2508;
  static constexpr unsigned IDC_REGISTER = 2619;
  static constexpr COLORREF kLight = 0xEFEFEF;
  static constexpr COLORREF kDark = 0x707070;

  // `doc`: the label the pieces are placed into; `programFolder`: where the shipped list lies
  // (and the user's, when this user may write there).
  CBoardWizardDlg(plat::Window* parent, CTavikDoc* doc, std::filesystem::path programFolder, ModelFlags model);
  ~CBoardWizardDlg() override;

  bool OnInitDialog() override;
  void OnCancel() override;
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  int ShowStep(int step);
  void ShowNextStep();
  void ShowPreviousStep();
  bool RefreshPanels(int step);
  // Ends the wizard as placed and has the main window redraw.
  void CloseAndRefresh();

  void GetWorkingBoard(BoardLayout& out) const;
  int SetWorkingBoard(const BoardLayout& in);
  // Lays the working board out again: the print image redrawn, or with `place` the pieces
  // appended to the label.
  void RebuildBoard(bool place);
  void DrawBoardImage();
  int MeasureBoard() const;
  // The lists again from their files; false when neither has a board.
  bool LoadBoardModelLists();

  void OnStepDisplayItems() { ShowStep(0); }
  void OnStepMainText() { ShowStep(1); }
  void OnStepPrintSave() { ShowStep(2); }
  void OnPlaceInLayout();
  void OnRegisterMyBoard();
  void OnPrintImageScroll(plat::Notification& note);

  // The frame's state the page reads and sets.
  BoardLayout m_workingBoard;
  BoardModelLists m_lists;
  int m_selectedIndex = 0;
  std::u16string m_saveName;
  int m_currentStep = 0;
  ModelFlags m_model = 0;
  int TapeWidth() const;
  const BoardLayout* SelectedBoard() const;
  std::filesystem::path UserListPath() const;
  CBoardWizardSizePage* SizePage() const;

 private:
  void SetupStepLooks();
  void DestroyAllPages();
  void PaintPrintImage(plat::PaintSurface& surface);
  void PaintBoardImage(plat::PaintSurface& surface);

  CTavikDoc* m_doc;
  std::filesystem::path m_programFolder;
  std::array<CCustomCheckButton, 3> m_stepButtons;
  std::map<int, BoardStepEntry> m_steps;
  std::array<std::unique_ptr<CBoardWizardPageBase>, 3> m_pages;
};
