#pragma once
// "Warning Stripe Properties" (262): the stripe's size, stripe width, rotation, pattern, two
// colours, and its auto-border cut frame (spacings, rounded corners and their radius). The dialog
// only collects the values; the stripe applies them after OK.

#include <functional>
#include <memory>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

class CColorComboBox;
class CDrawTora;

class CToraDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 262;
  static constexpr unsigned IDC_WIDTH = 1876, IDC_HEIGHT = 1877, IDC_STRIPE_WIDTH = 1878, IDC_ROTATION = 1879,
                            IDC_FIX_POSITION = 1880, IDC_AUTO_BORDER_CUT = 1881, IDC_SPACING_WIDTH = 1882,
                            IDC_SPACING_HEIGHT = 1883, IDC_ROUNDED_CORNERS = 1884, IDC_CIRCLE_RADIUS = 1885,
                            IDC_DIAGONAL = 1886, IDC_VERTICAL = 1887, IDC_HORIZONTAL = 1888, IDC_COLOR1 = 1889,
                            IDC_COLOR2 = 1890, IDC_CMYK_PRINT = 2253;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  explicit CToraDlg(plat::Window* parent = nullptr);
  ~CToraDlg() override;

  CDrawTora* m_pTora = nullptr;
  int m_nColor1 = 1;
  int m_nColor2 = 8;
  float m_fWidth = 0;  // inches
  float m_fHeight = 0;
  float m_fStripeWidth = 0;
  int m_nRotation = 0;  // degrees clockwise on the screen
  int m_nPattern = 0;   // 0 diagonal, 1 vertical, 2 horizontal
  std::unique_ptr<CColorComboBox> m_color1List;
  std::unique_ptr<CColorComboBox> m_color2List;
  int m_bCmykPrint = 0;
  int m_bFixPosition = 0;
  int m_bAutoBorderCut = 0;
  float m_fSpacingWidth = 0;  // inches, may be negative
  float m_fSpacingHeight = 0;
  int m_bRoundedCorners = 0;
  float m_fCircleRadius = 0;

  // The context: the model and the active document's output mode and page layout (1 for a page
  // printed in strips, which cannot carry a stripe's own cut frame).
  ModelFlags m_modelFlags = 0;
  int m_nOutputMode = 1;
  int m_nLayout = 0;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnAutoBorderCut();
  void OnRoundedCorners();
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void Enable(unsigned id, bool enable);
  // Reads the number in `id`, clamps it to min..max and writes it back with two decimals.
  void ClampText(unsigned id, float min, float max);
};
