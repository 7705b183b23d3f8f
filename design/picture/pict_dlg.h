#pragma once
// "Symbol Properties": an outline picture's width and height in inches, its free rotation in
// degrees clockwise on the screen, "Fix Position" and "CMYK Print". The opener fills the values
// and the range test of the edited object and applies the values after OK.

#include <functional>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

class CPictDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 144;
  static constexpr unsigned IDC_WIDTH = 1085, IDC_HEIGHT = 1094, IDC_ROTATION = 1102;
  static constexpr unsigned IDC_CMYK_PRINT = 1766, IDC_FIX_POSITION = 1484;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  explicit CPictDlg(plat::Window* parent = nullptr);
  // The same dialog on another template with these controls (the linked symbol's).
  CPictDlg(unsigned idd, plat::Window* parent) : plat::Dialog(idd, parent) {}

  float m_fHeight = 0;  // inches
  int m_nRotation = 0;  // degrees
  float m_fWidth = 0;
  int m_bFixPosition = 0;
  int m_bCmykPrint = 0;

  // The context: the application's model and the output mode of the active view's document,
  // and the edited object's test of a rectangle turned about its centre (its coordinate range).
  ModelFlags m_modelFlags = 0;
  int m_nOutputMode = 1;
  plat::Point m_ptBaseTopLeft;
  std::function<bool(const plat::Rect& rect, int angle)> m_isInCoordinateRange;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnCmykPrint();
  const plat::CommandMap& GetCommandMap() const override;
};
