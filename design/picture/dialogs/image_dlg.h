#pragma once
// "Picture Properties" of a picture: its width and height in inches, kept in the picture's
// proportions while either is typed, its quarter turns, "Fix Position", "CMYK Print" and the one
// ink it prints in without process colours. The opener fills the values and the range test of the
// edited picture and applies the values after OK.

#include <functional>
#include <memory>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

class CImageDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 1676;
  static constexpr unsigned IDC_WIDTH = 1243, IDC_HEIGHT = 1244, IDC_COLOR = 1245, IDC_SINGLE_COLOR_LABEL = 1770;
  static constexpr unsigned IDC_ROTATION_0 = 1789;  // 1789..1792: 0, 90, 180, 270 degrees
  static constexpr unsigned IDC_FIX_POSITION = 1758, IDC_CMYK_PRINT = 1769;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  explicit CImageDlg(plat::Window* parent = nullptr);
  ~CImageDlg() override;

  float m_fHeight = 0;  // inches
  float m_fWidth = 0;
  int m_bFixPosition = 0;
  int m_bCmykPrint = 1;
  int m_nQuarterTurns = 0;
  int m_nColorIndex = 1;
  double m_dAspectRatio = 1.0;  // height / width of the picture when the dialog opened

  // The context: the model, the base rectangle's top-left and the edited picture's test of an
  // unturned rectangle about its centre (its coordinate range).
  ModelFlags m_modelFlags = 0;
  plat::Point m_ptBaseTopLeft;
  std::function<bool(const plat::Rect& rect)> m_isInCoordinateRange;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnChangeHeight();
  void OnChangeWidth();
  void OnCmykPrint();
  const plat::CommandMap& GetCommandMap() const override;

  // The colour indices the list offers before the model's filter, in order.
  static constexpr int kColorIndices[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 38, 39, 40};

 private:
  void FollowSize(unsigned typed, unsigned other, bool heightTyped);
  void EnableColorList(bool enable);

  std::unique_ptr<CColorComboBox> m_colors;
  // The texts the dialog writes while it starts are not typing: no side follows them.
  bool m_bFollowing = false;
};
