#pragma once
// "Custom Color Setting": the three custom colours that models with custom-colour inks print.
// The caller fills the colours from its colour table and takes them back only after OK.

#include <array>

#include "design/shell/tavik_app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paint_surface.h"

class CCustomColorSettingDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 320;
  static constexpr std::array<unsigned, 3> IDC_SWATCH = {2257, 2259, 2261};
  static constexpr std::array<unsigned, 3> IDC_DEFINE = {2258, 2260, 2262};
  static constexpr unsigned IDC_RESET = 2263;
  static constexpr std::array<COLORREF, 3> kDefaultColors = {RGB(0, 0, 128), RGB(0, 128, 0), RGB(128, 128, 128)};

  explicit CCustomColorSettingDlg(plat::Window* parent = nullptr);

  std::array<COLORREF, 3> m_colors{RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

  bool OnInitDialog() override;
  void OnPaint(plat::PaintSurface& surface) override;
  void OnDefineFirst() { Define(0); }
  void OnDefineSecond() { Define(1); }
  void OnDefineThird() { Define(2); }
  void OnResetToDefault();
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void Define(int index);
};
