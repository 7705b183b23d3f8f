#pragma once
// "Linked Image Properties" of a linked image: the picture size dialog's fields on its own
// template (its sides do not follow each other, and "CMYK Print" hides the one-ink list), with the
// quarter turns, the picture's place in the frame and the field it shows, not editable. The opener
// fills the values and the range test of the edited image and applies the values after OK.

#include <string>

#include "design/shell/dialogs/picture_size_dlg.h"

class CMergeImageDlg : public CPictureSizeDlg {
 public:
  static constexpr unsigned IDD = 109;
  static constexpr unsigned IDC_HEIGHT = 1856, IDC_WIDTH = 1862, IDC_FIX_POSITION = 1053, IDC_CMYK_PRINT = 1209;
  static constexpr unsigned IDC_ROTATION_0 = 1789;  // 1789..1792: 0, 90, 180, 270 degrees
  static constexpr unsigned IDC_ALIGN_LEFT_TOP = 1858;  // 1858..1860: left or top, centre, right or bottom
  static constexpr unsigned IDC_COLOR = 1857, IDC_SINGLE_COLOR_LABEL = 1861, IDC_FIELD_NAME = 1352;

  explicit CMergeImageDlg(plat::Window* parent = nullptr);

  int m_nQuarterTurns = 0;
  int m_nAlign = 0;
  std::u16string m_strFieldName;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCmykPrintClicked() { OnCmykPrint(); }
  const plat::CommandMap& GetCommandMap() const override;
};
