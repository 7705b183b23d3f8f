#pragma once
// The text tool bar's logic without its window: its buttons, the faces its font box offers, the
// face picked there, and what its commands do to the selected objects. The main frame builds the
// tool bar's widgets over this and routes their commands here.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDocumentView;

class CTextToolBar {
 public:
  static constexpr unsigned IDR = 260;
  static constexpr unsigned kFontBoxId = 1976;
  static constexpr int kFontBoxWidth = 200;   // pixels of the separator that carries the box
  static constexpr int kFontBoxDropHeight = 400;
  static constexpr unsigned kSelect = 32801, kTextBox = 32802, kArchText = 32918, kLineText = 32920;
  static constexpr unsigned kFontBox = 32948, kBold = 32949, kItalic = 32950, kUnderline = 32951, kReverse = 32952;
  // The buttons in order; 0 is a separator, kFontBox the place of the font box.
  static constexpr std::array<unsigned, 10> kButtons = {kSelect, kTextBox, kArchText, kLineText, 0,
                                                        kFontBox, kBold, kItalic, kUnderline, kReverse};

  // Fills the font box with the faces of the character sets the model allows and selects
  // `defaultFace`; the box starts disabled.
  void Create(const std::function<bool(std::uint8_t charSet)>& isCharsetAllowed, const std::u16string& defaultFace);
  // Adds a face unless the box holds it already; true when it is there.
  bool AddFontName(const std::u16string& face);
  // Selects the face, or nothing when the box does not hold it.
  void SelectFontName(const std::u16string& face);
  const std::u16string& GetFontName() const { return m_strFontName; }
  // The face at `index` is picked: it is remembered and handed to the active view.
  void OnFontSelected(int index, CDocumentView* activeView);

  std::vector<std::u16string> m_faces;  // in name order
  int m_nSelected = -1;
  bool m_bFontBoxEnabled = false;

 private:
  std::u16string m_strFontName;
};

// What the view does with a text bar command for its selection, in one undo step: kind 0 sets the
// face, 1 bold, 2 italic, 3 underline, 4 reverse order (`value` on or off) on every selected
// object, each redrawn, and the text tool state refreshed.
void ApplyTextAttribute(CDocumentView* view, int kind, int value, const std::u16string& face);
// A style button's command (bold, italic, underline, reverse): the selection takes the button's
// state `on`. False, and nothing done, for any other command.
bool ApplyTextStyleCommand(CDocumentView* view, unsigned command, bool on);
