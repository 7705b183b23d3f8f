#pragma once
// "Textbox Properties": the text, size, rotation, letter direction, face and its size, width
// ratio, spacings, style, alignment, CMYK print and the square cut of one text box or of several
// at once. Values are held as the controls show them (lengths in inches); a value several boxes
// do not share is empty, mixed (2) or -1. The caller fills the values and the model context,
// and hands the dialog its apply step: called first to check, then to apply, for every box.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

namespace plat {
class ComboBox;
class Dc;
}

class CTextBoxDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 134;
  static constexpr unsigned IDC_TEXT = 1005;
  static constexpr unsigned IDC_ALIGN_LEFT = 1455, IDC_ALIGN_CENTER = 1456, IDC_ALIGN_RIGHT = 1458;
  static constexpr unsigned IDC_WIDTH = 1009, IDC_HEIGHT = 1013, IDC_ROTATION = 1056;
  static constexpr unsigned IDC_DIRECTION_GROUP = 1057, IDC_HORIZONTAL = 1044, IDC_VERTICAL = 1046;
  static constexpr unsigned IDC_FONT = 1024, IDC_SIZE = 1028;
  static constexpr unsigned IDC_CHAR_HEIGHT_LABEL = 1907, IDC_CHAR_HEIGHT = 1908, IDC_CHAR_HEIGHT_UNIT = 1909;
  static constexpr unsigned IDC_WIDTH_RATIO = 1041, IDC_PITCH = 1063, IDC_LINE_SPACING = 1068;
  static constexpr unsigned IDC_ALIGN_BORDER = 1050, IDC_BOLD = 1037, IDC_ITALIC = 1036, IDC_UNDERLINE = 1038;
  static constexpr unsigned IDC_REVERSE = 1060, IDC_MIRROR = 1054;
  static constexpr unsigned IDC_FIX_POSITION = 1430, IDC_CMYK_PRINT = 1432, IDC_SQUARE_CUT = 1434;
  static constexpr unsigned IDC_CUT_MARGIN_X = 1756, IDC_CUT_MARGIN_Y = 1757, IDC_PREVIEW = 1480;
  static constexpr unsigned IDC_APPLY = 3;
  static constexpr unsigned IDS_CANNOT_FIND_FONT = 34005, IDS_CANNOT_DISPLAY = 34085;
  static constexpr int kMaxText = 1000;

  explicit CTextBoxDlg(plat::Window* parent = nullptr);

  // --- the values ---
  std::u16string m_strText;
  int m_nAlign = -1;      // 0 left, 1 centre, 2 right
  std::u16string m_strWidth, m_strHeight, m_strRotation;
  int m_nDirection = -1;  // 0 horizontal, 1 vertical
  std::u16string m_strFaceName;
  std::u16string m_strSize, m_strWidthRatio, m_strPitch, m_strLineSpacing;
  // Checks: 0, 1, or 2 where the boxes differ.
  int m_nAlignBorder = 0, m_nBold = 0, m_nItalic = 0, m_nUnderline = 0, m_nReverse = 0, m_nMirror = 0;
  int m_nFixPosition = 0, m_nCmykPrint = 0, m_nSquareCut = 0;
  std::u16string m_strCutMarginX, m_strCutMarginY;
  // Carried through without a control.
  std::array<std::u16string, 4> m_strMargins;
  int m_nExtraFlag = 0;
  std::u16string m_strExtra;
  bool m_bSquareCutAllowed = true;
  bool m_bMultiLine = false;
  int m_nVerticalSlack = 0;
  int m_nAreaNumber = 0;
  int m_nBoxes = 1;
  // The lines of the text and their number, read when the values are checked.
  std::vector<std::u16string> m_aLines;

  // --- the context ---
  ModelFlags m_modelFlags = 0;
  bool m_bShowCharHeight = false;  // the model shows the character height
  bool m_bShowDirection = false;   // the model offers vertical writing
  bool m_bMultiStrip = false;      // the label prints in several strips
  int m_nOutputMode = 1;
  std::function<bool(std::uint8_t charSet)> m_isCharsetAllowed;
  // Applies the values to every box: with true only checks that they fit the coordinate range.
  std::function<bool(bool checkOnly)> m_apply;
  // Draws the face name in its face into the rectangle of the preview.
  std::function<void(plat::Dc& dc, const plat::Rect& rect, const std::u16string& face)> m_drawPreview;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnApply();
  // Checks and applies the values; 1 when applied.
  int CheckAndApply();
  void UpdateCharHeight();
  // A click on one of the checks: a mixed check is cleared by the first click.
  void OnCheck(unsigned id);
  const plat::CommandMap& GetCommandMap() const override;


 private:
  void Changed();
  void OnTextChange();
  void OnHeightChange();
  void OnSizeChange();
  // Vertical and Size of one line follow each other.
  void CopySizeField(unsigned from, unsigned to);
  void OnSlackChange();
  void OnCutMarginChange(unsigned id);
  void OnCutMarginXChange() { OnCutMarginChange(IDC_CUT_MARGIN_X); }
  void OnCutMarginYChange() { OnCutMarginChange(IDC_CUT_MARGIN_Y); }
  void OnFontChange();
  void UpdateSquareCutFields();
  int TextLines() const;
  void EnableAlignment(bool on);
  // The focus to a refused field, with the exclamation beep.
  bool Refuse(unsigned id);
  void PaintPreview(plat::PaintSurface& surface);
  bool exchanging_ = false;
};

// The character height a face shows in a cell `height` tall (logical units): its outline ascent,
// or the ascent less the internal leading; measured at height 500 and scaled when the font has no
// outline metrics at the asked height.
int FaceAscent(const std::u16string& face, int height);
