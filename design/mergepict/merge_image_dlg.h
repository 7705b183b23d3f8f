#pragma once
// "Linked Image Properties" of a linked image: its width and height in inches, quarter turns, the
// picture's place in the frame, "Fix Position", "CMYK Print" (which hides the one-ink list) and
// the ink it prints in; the field it shows, not editable. The opener fills the values and the
// range test of the edited image and applies the values after OK.

#include <functional>
#include <memory>
#include <string>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

class CMergeImageDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 109;
  static constexpr unsigned IDC_HEIGHT = 1856, IDC_WIDTH = 1862, IDC_FIX_POSITION = 1053, IDC_CMYK_PRINT = 1209;
  static constexpr unsigned IDC_ROTATION_0 = 1789;  // 1789..1792: 0, 90, 180, 270 degrees
  static constexpr unsigned IDC_ALIGN_LEFT_TOP = 1858;  // 1858..1860: left or top, centre, right or bottom
  static constexpr unsigned IDC_COLOR = 1857, IDC_SINGLE_COLOR_LABEL = 1861, IDC_FIELD_NAME = 1352;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  explicit CMergeImageDlg(plat::Window* parent = nullptr);
  ~CMergeImageDlg() override;

  float m_fHeight = 0;  // inches
  float m_fWidth = 0;
  int m_bFixPosition = 0;
  int m_bCmykPrint = 1;
  int m_nQuarterTurns = 0;
  int m_nAlign = 0;
  int m_nColorIndex = 1;
  std::u16string m_strFieldName;

  // The edited image's base rectangle top-left and its test of an unturned rectangle about its
  // centre (the coordinate range).
  plat::Point m_ptBaseTopLeft;
  std::function<bool(const plat::Rect& rect)> m_isInCoordinateRange;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnCmykPrintClicked();
  const plat::CommandMap& GetCommandMap() const override;

  static constexpr int kColorIndices[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 38, 39, 40};

 private:
  void ShowColorList(bool show);
  std::unique_ptr<CColorComboBox> m_colors;
};
