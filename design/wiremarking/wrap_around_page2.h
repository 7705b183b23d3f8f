#pragma once
// The wrap-around wizard's text page: the text (several lines), its alignment, the format (single
// side, both sides, repeated n times, or as many as fit at the fixed size), and the face, size,
// width, colour and style. It keeps its values and never writes the label: the label copies them
// when the wizard applies its pages.

#include <string>
#include <vector>

#include "design/wiremarking/wire_text_page.h"

class CWrapAround;
class CWrapAroundDlg;

class CWrapAroundPage2 : public WireTextPage {
 public:
  static constexpr unsigned IDD = 298;
  static constexpr unsigned IDC_TEXT = 2126;
  static constexpr unsigned IDC_ALIGN_LEFT = 2123;
  static constexpr unsigned IDC_ALIGN_CENTER = 2124;
  static constexpr unsigned IDC_ALIGN_RIGHT = 2125;
  static constexpr unsigned IDC_SINGLE_SIDE = 2127;
  static constexpr unsigned IDC_BOTH_SIDES = 2128;
  static constexpr unsigned IDC_REPEAT = 2129;
  static constexpr unsigned IDC_AUTO_FIXED_SIZE = 2130;
  static constexpr unsigned IDC_REPEAT_COUNT = 2047;
  static constexpr unsigned IDC_REPEAT_SPIN = 2131;
  static constexpr unsigned IDC_FONT = 2119;
  static constexpr unsigned IDC_SIZE = 2120;
  static constexpr unsigned IDC_CHAR_HEIGHT = 2121;
  static constexpr unsigned IDC_CHAR_HEIGHT_LABEL = 2271;
  static constexpr unsigned IDC_CHAR_HEIGHT_UNIT = 2272;
  static constexpr unsigned IDC_WIDTH = 2108;
  static constexpr unsigned IDC_TEXT_COLOR = 2122;
  static constexpr unsigned IDC_BOLD = 2112;
  static constexpr unsigned IDC_ITALIC = 2114;
  static constexpr unsigned IDC_UNDERLINE = 2116;
  static constexpr unsigned IDC_FIT_NOTE = 2273;
  static constexpr unsigned IDS_REPEAT_RANGE = 43240;

  explicit CWrapAroundPage2(CWrapAroundDlg* wizard);

  CWrapAroundDlg* wizard = nullptr;
  std::u16string text;  // lines end in "\r\n"
  int lineCount = 1;
  std::vector<std::u16string> lines;
  int textAlignment = 0;  // 0 left, 1 centre, 2 right; negative: none
  int formatChoice = 0;   // 0 single side, 1 both sides, 2 repeat, 3 auto (fixed text size)
  int repeatCode = 1;     // the label's code: 0 auto, 1 single side, 2 both sides, n repeats
  int repeatCount = 4;

  // The label's text half of the page transfer: text, format, face, size, width, colour, style
  // and alignment into `label` and its text box.
  void ApplyTo(CWrapAround& label) const;
  // Whether the text laid out in `label` is too small to print, which OK refuses.
  bool TextTooSmall(const CWrapAround& label) const;
  // The page says so while the text typed on it is laid out that small.
  void ShowFitNote(const CWrapAround& label);

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void OnEnChangeText();
  void OnAlign(unsigned id);
  void OnFormat(unsigned id);
  void OnEnChangeRepeatCount();
  void OnDeltaposSpinRepeat(plat::Notification& note);
  void EnableRepeatCount(bool enable);
};
