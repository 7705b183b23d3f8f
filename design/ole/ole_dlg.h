#pragma once
// "Picture Properties" of an OLE object: its width and height in inches, kept in the object's
// proportions while either is typed, the ink for single-colour printing from the colours the
// model prints, "CMYK Print" and "Fix Position". The opener fills the values and the range test
// of the edited object and applies the values after OK.

#include <functional>
#include <memory>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

class COleDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 197;
  static constexpr unsigned IDC_WIDTH = 1243, IDC_HEIGHT = 1244, IDC_COLOR = 1245;
  static constexpr unsigned IDC_FIX_POSITION = 1758, IDC_CMYK_PRINT = 1769, IDC_SINGLE_COLOR_LABEL = 1770;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  explicit COleDlg(plat::Window* parent = nullptr);
  ~COleDlg() override;

  float m_fHeight = 0;  // inches
  float m_fWidth = 0;
  int m_bFixPosition = 0;
  int m_bCmykPrint = 1;
  int m_nColorIndex = 1;
  double m_dAspectRatio = 1.0;  // height / width

  // The context: the model, the base rectangle's top-left and centre, and the edited object's
  // test of a rectangle about a centre (its coordinate range).
  ModelFlags m_modelFlags = 0;
  plat::Point m_ptBaseTopLeft;
  std::function<bool(const plat::Rect& rect)> m_isInCoordinateRange;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnHeightChange();
  void OnWidthChange();
  void OnCmykPrint();
  const plat::CommandMap& GetCommandMap() const override;

  // The colour indices the list offers, in order.
  static constexpr int kColorIndices[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 38, 39, 40};

 private:
  // The other edit follows the typed one: `typed` in inches gives the other side through
  // `scale` (height from width: the ratio; width from height: its inverse).
  void FollowSize(unsigned typed, unsigned other, bool heightTyped);
  void ShowColorList(bool show);

  std::unique_ptr<CColorComboBox> m_colors;
  // The texts the dialog writes while it starts are not typing: no side follows them.
  bool m_bFollowing = false;
};
