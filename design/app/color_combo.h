#pragma once
// The colour list of the object dialogs: an owner-drawn combo box whose items are colour indices
// drawn as bands of their colour, named where the model gives them a name.

#include <array>
#include <span>
#include <string>

#include "design/shell/tavik_app.h"

namespace plat {
class ComboBox;
class PaintSurface;
}

class CColorComboBox {
 public:
  // Takes over the drawing of the box's items.
  explicit CColorComboBox(plat::ComboBox& box);

  // Refills the list with the colours of `indices` the model offers and selects `select` (the
  // first item when it is not listed).
  void SetColors(std::span<const int> indices, int select);
  void AddColor(int index);
  // Draws item `item` (its data is the colour index) on the surface.
  void DrawItem(int item, bool selected, plat::PaintSurface& surface) const;

  std::array<COLORREF, 41> m_colors;
  std::array<std::u16string, 41> m_names;

 private:
  plat::ComboBox& m_box;
};
