#pragma once
// The colour list of the object dialogs: an owner-drawn combo box whose items are colour indices
// drawn as bands of their colour, named where the model gives them a name.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "design/shell/tavik_app.h"

namespace plat {
class ComboBox;
class PaintSurface;
}

// One entry of a colour list: the colour index, the colour drawn and the string id of its name
// (0: no name).
struct ColorListItem {
  int index = 0;
  COLORREF color = 0;
  std::uint32_t nameId = 0;
};
// The entries a colour list shows of `indices` for the model, and the position selected for
// `select` (-1 for an empty list).
std::vector<ColorListItem> FilterColorList(const CTavikApp& app, ModelFlags model, std::span<const int> indices,
                                           int select, int* selected);
// Name colour on an item: the window colour for the dark wire colours and dark custom colours,
// else the window-text colour.
bool ColorItemNameUsesWindowColor(int index, COLORREF color);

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
