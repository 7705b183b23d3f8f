#pragma once
// The flag wizard's text page: Text1 and Text2 (or Text1 on both halves, "Same as Text1"), an
// alignment for each, the text direction, the marking line, and the face, size, width, colour and
// style both texts share. It keeps its values and never writes the label: the label copies them
// when the wizard applies its pages.

#include <string>
#include <vector>

#include "design/wiremarking/wire_text_page.h"

class CFlagTypeP;
class CFlagTypePDlg;

class CFlagpPage2 : public WireTextPage {
 public:
  static constexpr unsigned IDD = 287;
  static constexpr unsigned IDC_TEXT1 = 1972;
  static constexpr unsigned IDC_TEXT2 = 1973;
  static constexpr unsigned IDC_SAME_AS_TEXT1 = 1974;
  static constexpr unsigned IDC_HIDDEN_TEXT1 = 2000;
  static constexpr unsigned IDC_HIDDEN_TEXT2 = 2003;
  static constexpr unsigned IDC_TEXT1_LEFT = 2148;
  static constexpr unsigned IDC_TEXT1_CENTER = 2150;
  static constexpr unsigned IDC_TEXT1_RIGHT = 2151;
  static constexpr unsigned IDC_TEXT2_LEFT = 2153;
  static constexpr unsigned IDC_TEXT2_CENTER = 2156;
  static constexpr unsigned IDC_TEXT2_RIGHT = 2159;
  static constexpr unsigned IDC_DIRECTION_0 = 1952;
  static constexpr unsigned IDC_DIRECTION_90 = 1949;
  static constexpr unsigned IDC_DIRECTION_180 = 1951;
  static constexpr unsigned IDC_DIRECTION_270 = 1954;
  static constexpr unsigned IDC_MARKING_LINE = 1955;
  static constexpr unsigned IDC_FONT = 1959;
  static constexpr unsigned IDC_SIZE = 1960;
  static constexpr unsigned IDC_CHAR_HEIGHT = 1962;
  static constexpr unsigned IDC_CHAR_HEIGHT_LABEL = 2269;
  static constexpr unsigned IDC_CHAR_HEIGHT_UNIT = 2270;
  static constexpr unsigned IDC_WIDTH = 2162;
  static constexpr unsigned IDC_TEXT_COLOR = 1968;
  static constexpr unsigned IDC_BOLD = 2024;
  static constexpr unsigned IDC_ITALIC = 2025;
  static constexpr unsigned IDC_UNDERLINE = 2026;

  explicit CFlagpPage2(CFlagTypePDlg* wizard);

  CFlagTypePDlg* wizard = nullptr;
  std::u16string text1;
  int text1LineCount = 1;
  std::vector<std::u16string> text1Lines;
  std::u16string text2;
  int text2LineCount = 1;
  std::vector<std::u16string> text2Lines;
  int sameAsText1 = 1;
  int markingLine = 1;
  int text1Alignment = 0;
  int text2Alignment = 0;
  int textDirection = 0;  // 0, 1, 2, 3: 0, 90, 180, 270 degrees

  // The label's text half of the page transfer: both texts, alignments, direction, marking line,
  // face, size, width, colour and style into `label` and its text boxes.
  void ApplyTo(CFlagTypeP& label) const;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void OnBnClickedSameAsText1();
  void OnEnChangeText1();
  void OnEnChangeText2();
  void OnAlign(unsigned id);
  void OnDirection(unsigned id);
  void EnableText2();
  int hiddenRadio_ = 0;  // the hidden pair's value: always 0
};
