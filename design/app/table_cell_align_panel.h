#pragma once
// The main frame's panel of the nine alignments of objects into a table cell: a picture per place
// in a 3 x 3 grid and "Close". A click on a picture runs that alignment command in the active
// view; the pictures are enabled only while the view's selection can be aligned in a cell.

#include "platform/ui/dialog.h"

class CTableCellAlignNewDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 127;
  static constexpr unsigned IDC_FIRST = 32960, IDC_LAST = 32968;
  // The refresh message the application's idle processing sends.
  static constexpr unsigned WM_REFRESH = 0x0400 + 0x108;
  static constexpr unsigned kNormalPictures[9] = {350, 351, 352, 353, 354, 355, 356, 357, 358};
  static constexpr unsigned kDisabledPictures[9] = {367, 360, 364, 361, 362, 363, 365, 359, 366};

  explicit CTableCellAlignNewDlg(plat::Window* parent = nullptr);

  bool OnInitDialog() override;
  void OnCancel() override;
  // The pictures follow the active layout view's selection.
  void Refresh();
  std::intptr_t OnRefresh(std::uintptr_t, std::intptr_t);
  void OnPicture(unsigned id);
  const plat::CommandMap& GetCommandMap() const override;

 private:
  plat::Window* m_pOwner;
};
