#pragma once
// The GHS wizard's template search (dialog 552, step 1): the shipped templates narrowed by the
// number of pictogram positions and three yes/no questions, shown as drawn previews in a grid
// that scrolls by rows; the one the user picks is opened into the label.

#include <string>
#include <vector>

#include "design/wizards/ghs/ghs_template_catalogue.h"
#include "design/wizards/ghs/ghs_wizard_page_base.h"
#include "platform/ui/paint_surface.h"

class CGhsWizardOpenPage : public CGhsWizardPageBase {
 public:
  static constexpr unsigned IDD = 552;
  static constexpr unsigned IDC_COUNT = 6801;
  static constexpr unsigned IDC_SIGNAL_ALL = 6810;   // All, Yes, None: 6810..6812
  static constexpr unsigned IDC_SUPPLIER_ALL = 6814;  // 6814..6816
  static constexpr unsigned IDC_IDENTIFIER_ALL = 6818;  // 6818..6820
  static constexpr unsigned IDC_RESET = 6821;
  static constexpr unsigned IDC_SEARCH = 6822;
  static constexpr unsigned IDC_CREATE_NEW = 6802;
  static constexpr unsigned IDC_LOAD_USER_TEMPLATE = 6807;
  static constexpr unsigned IDC_PREVIEW_AREA = 1139;  // hidden; the cells lie over it
  static constexpr unsigned IDC_ROW_SCROLL = 1460;  // cell k is 1460 + k
  static constexpr unsigned kMsgNothingFound = 44005;
  static constexpr unsigned kStrExplanation = 44110;
  static constexpr unsigned kStrCounts = 44500;  // 44500..44509
  static constexpr COLORREF kSelectionFrame = 0x46A45F;

  CGhsWizardOpenPage();

  void InitPage() override;
  void SetupFonts() override;
  std::vector<PageButtonLooks> ButtonLooks() const override;
  const plat::CommandMap& GetCommandMap() const override;

  // Every answer back to All, then a search.
  void OnReset();
  // The templates of the answers listed, the grid at its first row, no template chosen.
  void OnSearch();
  void OnLoadUserTemplate();
  // A press on a preview cell picks the template shown there.
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnRowScroll(plat::Notification& note);
  // The template of row `row` chosen: opened into the label, the grid moved to show it.
  void SelectTemplate(int row);

  // What the page shows, for the frame's tests.
  const std::vector<GhsTemplateRow>& Rows() const { return m_rows; }
  int FirstVisibleRow() const { return m_firstRow; }
  int SelectedCell() const { return m_selectedCell; }
  int SelectedRow() const { return m_selectedRow; }
  int ScrollRange() const { return m_scrollRange; }

 private:
  int FillTemplateList();
  void UpdateScrollPos();
  void UpdateNextButton();
  void RedrawPreviews();
  void PaintCell(int cell, plat::PaintSurface& surface);
  int GridCells() const { return m_columns * m_gridRows; }

  std::vector<GhsTemplateRow> m_rows;
  int m_selectedRow = -1;
  int m_selectedCell = 0;
  int m_scrollRange = 0;
  int m_firstRow = 0;
  bool m_follow = false;
  int m_columns = 1;
  int m_gridRows = 2;
};
