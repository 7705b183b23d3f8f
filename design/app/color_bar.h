#pragma once
// The colour bar: the main frame's strip of colour swatches, one per colour index the model can
// print; a click sends the swatch's id to the frame, which hands it to the layout view.

#include <array>
#include <memory>
#include <vector>

#include "design/shell/tavik_app.h"
#include "platform/ui/control_bars.h"

// One swatch (or the look-alike blank shown in a swatch's place).
class CColorSwatch : public plat::Window {
 public:
  enum class Look { Fill, Blank, ProcessButton, ProcessOff, CloseButton };
  Look m_look = Look::Fill;
  COLORREF m_color = RGB(255, 255, 255);
  std::u16string m_text;
  COLORREF m_textColor = 0;
  bool m_marked = false;

  void OnPaint(plat::PaintSurface& surface) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
};

class CColorBar : public plat::ControlBar {
 public:
  // Colour index -> swatch control id (0: none), and the blank shown in its place.
  static unsigned SwatchId(int colorIndex);
  static unsigned BlankId(int colorIndex);

  bool Create(plat::Window* frame);
  void ShowColorButtons();
  void HideColorButtons();
  bool AreColorButtonsShown() const { return m_bColorButtonsShown; }
  void RefreshColorBar();

  CColorSwatch* GetSwatch(unsigned controlId);
  // Shows a swatch and hides its blank, or the reverse.
  void ShowControl(unsigned controlId, bool show);
  bool IsControlShown(unsigned controlId);

 private:
  bool m_bColorButtonsShown = false;
  std::vector<std::unique_ptr<CColorSwatch>> m_controls;
};
