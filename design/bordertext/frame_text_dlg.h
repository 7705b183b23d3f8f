#pragma once
// "Text Box with border": the text, the border (size mode, size, rotation, margins, style, colour
// and line width), the text settings (alignment buttons, face, colour, size with its character
// height read-out, width percent, spacings, direction, style checks, automatic line break) and a
// preview. Values are held as the controls show them (lengths as inch texts); with several boxes
// a mixed value is an empty text, -1 or the third state 2. The dialog checks the values and has
// its caller's apply step write them into the boxes: first a trial over every box, then for real.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

namespace plat {
class Dc;
class PaintSurface;
}  // namespace plat
class CDocumentView;

class CFrameTextBoxDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 470;
  static constexpr unsigned IDC_TEXT = 1005, IDC_HORIZONTAL = 1009, IDC_VERTICAL = 1013, IDC_ROTATION = 1056;
  static constexpr unsigned IDC_VERT_MARGIN = 2599, IDC_HORZ_MARGIN = 2600, IDC_LINE_WIDTH = 2601;
  static constexpr unsigned IDC_STYLE_NONE = 2590, IDC_STYLE_BORDER = 2591, IDC_STYLE_INVERSE = 2592;
  static constexpr unsigned IDC_BORDER_COLOR_LABEL = 2613, IDC_BORDER_COLOR = 1760, IDC_LINE_WIDTH_LABEL = 2612;
  static constexpr unsigned IDC_LINE_WIDTH_UNIT = 2611, IDC_BORDER_SIZE = 1235, IDC_PREVIEW = 1480;
  static constexpr unsigned IDC_ALIGN_LEFT = 2589, IDC_ALIGN_CENTER = 2594, IDC_ALIGN_RIGHT = 2595;
  static constexpr unsigned IDC_JUSTIFY_HORZ = 2610, IDC_ALIGN_TOP = 2607, IDC_ALIGN_MIDDLE = 2608;
  static constexpr unsigned IDC_ALIGN_BOTTOM = 2609, IDC_JUSTIFY_VERT = 2614;
  static constexpr unsigned IDC_FONT = 1024, IDC_TEXT_COLOR_LABEL = 2734, IDC_TEXT_COLOR = 2615, IDC_SIZE = 1028;
  static constexpr unsigned IDC_ASCENT = 1908, IDC_WIDTH = 1041, IDC_TEXT_SPACING = 1063, IDC_LINE_SPACING = 1068;
  static constexpr unsigned IDC_DIRECTION_GROUP = 2267, IDC_DIRECTION_HORIZONTAL = 1044, IDC_DIRECTION_VERTICAL = 1046;
  static constexpr unsigned IDC_BOLD = 1037, IDC_ITALIC = 1036, IDC_UNDERLINE = 1038, IDC_REVERSE = 1060;
  static constexpr unsigned IDC_FIX_POSITION = 1430, IDC_AUTO_LINE_BREAK = 2740, IDC_LINE_BREAK_MODE = 2741;
  static constexpr unsigned IDC_CMYK_PRINT = 1432, IDC_SQUARE_CUT = 1434, IDC_SPACING_WIDTH = 1756;
  static constexpr unsigned IDC_SPACING_HEIGHT = 1757, IDC_APPLY = 3;
  static constexpr unsigned kSquareCutLabels[4] = {2735, 2736, 2737, 2738};
  static constexpr unsigned kAlignButtons[8] = {IDC_ALIGN_LEFT, IDC_ALIGN_CENTER, IDC_ALIGN_RIGHT, IDC_JUSTIFY_HORZ,
                                                IDC_ALIGN_TOP,  IDC_ALIGN_MIDDLE, IDC_ALIGN_BOTTOM, IDC_JUSTIFY_VERT};
  static constexpr unsigned kAlignBitmaps[8] = {43041, 43042, 43043, 474, 471, 472, 473, 475};
  static constexpr unsigned IDS_CANNOT_FIND_FONT = 34005, IDS_TAPE = 34055, IDS_EXCEEDS_LIMITS = 34297;
  static constexpr unsigned IDS_NO_INNER_BORDER = 34298, IDS_WORD_BREAK = 34299, IDS_SPACE_DELIMITER = 34300;
  static constexpr unsigned IDS_CUSTOM_1 = 43278;
  static constexpr int kMaxText = 1000;

  explicit CFrameTextBoxDlg(plat::Window* parent = nullptr);

  // --- the values ---
  CDocumentView* m_pView = nullptr;
  std::u16string m_strFontName;
  std::u16string m_strHorizontal, m_strVertical, m_strTextSpacing, m_strSize, m_strAscent, m_strMeasureSize;
  int m_nLetterDirection = -1;
  std::u16string m_strRotation, m_strText, m_strWidthPercent;
  int m_nJustifyHorz = 0, m_nJustifyVert = 0, m_nFixedSize = 1, m_nItalic = 0, m_nReverseOrder = 0;
  int m_nAlignHorz = 0, m_nAlignVert = 0;
  std::u16string m_strLineSpacing;
  int m_nSquareCut = 0;
  std::u16string m_strSpacingWidth, m_strSpacingHeight;
  int m_nFixPosition = 0, m_nCmykPrint = 0;
  int m_nLineCount = 0;
  std::vector<std::u16string> m_arrLines;
  int m_nBold = 0, m_nUnderline = 0;
  std::u16string m_strVertMargin, m_strHorzMargin;
  int m_nStyle = 1;
  bool m_bStyleChangedToNone = false, m_bStyleChangedToInverse = false, m_bStyleChangedToBorder = false;
  std::u16string m_strLineWidth;
  int m_nBorderColor = 1, m_nTextColor = 1;
  int m_nGhsTextKind = 0;
  int m_nAutoLineBreak = 0, m_nLineBreakMode = 0;
  // Filled from the box, never taken back: no control shows it.
  int m_nMirror = 0;

  // --- the context ---
  int m_nSelected = 1;          // boxes edited
  bool m_bFixedBorder = true;   // with several boxes: they share "Fixed"
  ModelFlags m_modelFlags = 0;
  int m_nOutputMode = 1;        // the document's
  bool m_bShowDirection = false;  // the model offers vertical writing
  std::function<bool(std::uint8_t charSet)> m_isCharsetAllowed;
  // Every box takes the values over: with true only checks that each can (nothing changes).
  std::function<bool(bool checkOnly)> m_apply;
  // Draws the sample box of the preview on `dc` in `rect`.
  std::function<void(plat::Dc& dc, const plat::Rect& rect, const std::u16string& face, int textColor,
                     int borderColor, int style)>
      m_drawPreview;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  // Checks the values, collects the lines and applies them to every box; true when applied.
  bool ApplySettings();
  void FocusField(unsigned id);
  void UpdateCharHeight();
  int GetStyleRadio() const;
  void EnableLineBreakControls();
  // The colour indexes the model offers, in list order, with their names (empty for none).
  static std::vector<std::pair<int, std::u16string>> OfferedColors(ModelFlags flags);

  // Handlers, by control.
  void OnTextChange();
  void OnVerticalChange();
  void OnSizeChange();
  void OnBorderSizeChange();
  void OnFontChange();
  void OnColorChange(unsigned id);
  void OnStyle(unsigned id);
  void OnJustify(unsigned id);
  void OnAlign(unsigned id);
  void OnThreeState(unsigned id);
  void OnSpacingChange();
  void OnApply() { ApplySettings(); }
  void Changed();

 private:
  int SelectedColor(unsigned id) const;
  // The text edit's lines as it shows them.
  std::vector<std::u16string> EditLines() const;
  void ApplyAlignmentRule(int lineCount);
  void EnableStyleControls(int style);
  void FillColorList(unsigned id, int select);
  void PaintPreview(plat::PaintSurface& surface);
  bool exchanging_ = false;
};
