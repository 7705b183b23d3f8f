#pragma once
// "Picture Properties" of a picture: the shared picture size dialog (its colour list and CMYK box
// greyed where they do not apply) with the picture's quarter turns.

#include "design/shell/dialogs/picture_size_dlg.h"

class CImageDlg : public CPictureSizeDlg {
 public:
  static constexpr unsigned IDD = 1676;
  static constexpr unsigned IDC_ROTATION_0 = 1789;  // 1789..1792: 0, 90, 180, 270 degrees

  explicit CImageDlg(plat::Window* parent = nullptr);

  int m_nQuarterTurns = 0;

  void DoDataExchange(plat::DataExchange& dx) override;
};
