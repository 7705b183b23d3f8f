#pragma once
// The construction-board wizard's size page (dialog 2674): the stored board to start from, the
// board's colour, frame count, largest character size and font, and six rows of frames (height,
// width, display text, no print, peel-off part) scrolled over the board's frames. Every accepted
// change goes to the frame's working board, which lays the board out again.

#include <string>

#include "design/wizards/signs/board/board_model_list.h"
#include "design/wizards/signs/board/board_size_fields.h"
#include "design/wizards/signs/board/board_wizard_page_base.h"

class CBoardWizardSizePage : public CBoardWizardPageBase {
 public:
  static constexpr unsigned IDD = 2674;
  static constexpr unsigned IDC_BOARD = 2699;
  static constexpr unsigned IDC_GREEN = 2620, IDC_WHITE = 2621, IDC_BLACK = 2622;
  static constexpr unsigned IDC_FRAME_COUNT = 2643;
  static constexpr unsigned IDC_CHAR_SIZE = 2645;
  static constexpr unsigned IDC_FONT = 2698;
  static constexpr unsigned IDC_OVERLAY = 2714;
  static constexpr unsigned IDC_EVEN = 1050;
  static constexpr unsigned IDC_ROW_SCROLL = 2682;
  static constexpr unsigned IDC_BOARD_HEIGHT = 2641, IDC_BOARD_WIDTH = 2642, IDC_CONTENT_ROW = 2644;
  // Row k's controls: the first id + k.
  static constexpr unsigned IDC_CAPTION = 2651, IDC_HEIGHT_LABEL = 2657, IDC_HEIGHT = 2623, IDC_WIDTH_LABEL = 2663,
                            IDC_WIDTH = 2635, IDC_MM = 2691, IDC_TEXT_LABEL = 2685, IDC_TEXT = 2629,
                            IDC_NO_PRINT = 2700, IDC_PEEL = 2708;
  static constexpr int kRows = 6;
  static constexpr unsigned kMsgRange = 43317, kMsgTooLong = 34233, kMsgNoFont = 34005, kMsgChangeBoard = 34295,
                            kMsgTallRow = 479;
  // The board's own text of "beyond the range that can be shown" (34296 is another message).
  static constexpr unsigned kMsgBoardTooLong = 43350;

  CBoardWizardSizePage();

  void InitPage() override;
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  bool IsBoardEdited() const;
  // The board list again with the stored boards, `select` chosen.
  void FillBoardList(int select);
  void RefreshControls();

  int m_topRow = 0;
  BoardLayout m_board;  // the page's copy of the working board

 private:
  void LoadSelectedBoard();
  void SelectBoardFont();
  void HandOver();  // to the frame, and the print image redrawn
  bool BoardFits() const;
  void RangeMessage(unsigned id, BoardNumberLimits limits);
  int RowEntry(int row) const { return m_topRow + row; }

  void OnColour(unsigned id);
  void OnFontChanged();
  void OnBoardChanged();
  void OnOverlay();
  void OnEvenSpacing();
  void OnFrameCountLeft();
  void OnCharSizeLeft();
  void OnHiddenFieldLeft(unsigned id);
  void OnRowTextChanged(unsigned id);
  void OnRowHeightLeft(unsigned id);
  void OnRowWidthLeft(unsigned id);
  void OnRowFlag(unsigned id);
  void OnRowScroll(plat::Notification& note);

  std::u16string m_charSizeText = u"1.0";
  int m_previousBoard = 0;
  bool m_refreshing = false;
};
