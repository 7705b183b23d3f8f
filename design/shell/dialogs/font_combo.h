#pragma once
// The font-name combo box of the dialogs: the outline font families of one character set that
// the installed model allows, each once, vertical-writing faces left out.

#include <cstdint>
#include <string_view>

namespace plat {
class ComboBox;
}

class CEnumFontCombo {
 public:
  explicit CEnumFontCombo(plat::ComboBox& box) : m_box(box) {}

  // With `clear` the list is emptied first; then the families of the character set are added.
  void FillFonts(std::uint8_t charSet, int clear);
  // 1 when the name is in the list afterwards, 0 when it could not be added.
  int AddFontName(std::u16string_view faceName);

 private:
  plat::ComboBox& m_box;
};
