#pragma once
// "Line Text Box Properties": the text, box size and rotation, letter direction, face and the
// character size it shows, width percent, spacing, style, and the guide lines (four presets and a
// preview). Values are held as the controls show them (lengths in inches). The caller fills the
// values and the model context, and hands the dialog its apply step: called first to check, then
// to apply.

#include <functional>
#include <string>

#include "design/linetext/line_pattern.h"
#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

namespace plat {
class Dc;
class PaintSurface;
}  // namespace plat

class CLineTextDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 1671;
  static constexpr unsigned IDC_TEXT = 1005, IDC_HORIZONTAL = 1009, IDC_VERTICAL = 1013, IDC_ROTATION = 1056;
  static constexpr unsigned IDC_FONT = 1024, IDC_SIZE = 1028, IDC_WIDTH = 1041, IDC_SPACING = 1063;
  static constexpr unsigned IDC_DIRECTION_GROUP = 1057, IDC_DIRECTION_HORIZONTAL = 1044, IDC_DIRECTION_VERTICAL = 1046;
  static constexpr unsigned IDC_ALIGN_BORDER = 1050, IDC_BOLD = 1037, IDC_ITALIC = 1036, IDC_REVERSE = 1060;
  static constexpr unsigned IDC_MIRROR = 1054, IDC_FIX_POSITION = 1430, IDC_CMYK_PRINT = 1432, IDC_SQUARE_TEXT = 1427;
  static constexpr unsigned IDC_PRESET_1 = 1455, IDC_PRESET_2 = 1456, IDC_PRESET_3 = 1458, IDC_PRESET_4 = 1459;
  static constexpr unsigned IDC_PREVIEW = 1453, IDC_APPLY = 3;
  static constexpr unsigned IDS_CANNOT_FIND_FONT = 34005, IDS_CANNOT_DISPLAY = 34085;
  static constexpr unsigned kPresetIds[4] = {IDC_PRESET_1, IDC_PRESET_2, IDC_PRESET_3, IDC_PRESET_4};
  static constexpr unsigned kPresetIcons[4] = {216, 217, 218, 219};
  static constexpr int kMaxText = 255;

  explicit CLineTextDlg(plat::Window* parent = nullptr);

  // --- the values ---
  std::u16string m_strFontName;
  std::u16string m_strHorizontal, m_strVertical, m_strSpacing, m_strSize;
  int m_nLetterDirection = -1;  // 0 horizontal, 1 vertical
  std::u16string m_strRotation, m_strInputText, m_strWidthPercent;
  int m_bAlignBorder = 0, m_bItalic = 0, m_bReverse = 0, m_bMirror = 0, m_bSquareText = 0;
  int m_nPattern = -1;  // the preset the guide lines match
  int m_bFixPosition = 0, m_bCmykPrint = 0;
  LinePattern m_ptPattern = kDefaultLinePattern;
  int m_bBold = 0;

  // --- the context ---
  ModelFlags m_modelFlags = 0;
  int m_nOutputMode = 1;
  bool m_bShowDirection = false;  // the model offers vertical writing
  std::function<bool(std::uint8_t charSet)> m_isCharsetAllowed;
  // Applies the values to the line text: with true only checks that they fit the coordinate range.
  std::function<bool(bool checkOnly)> m_apply;
  // Draws a sample line text with the pattern into the rectangle, with its guide lines.
  std::function<void(plat::Dc& dc, const plat::Rect& rect, const LinePattern& pattern, bool squareText)> m_drawPreview;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  // Checks the values and applies them; 1 when applied.
  int ApplyChanges();
  // "Size:" from "Vertical:" and the chosen face; empty when either is missing or out of range.
  void UpdateCharSize();
  const plat::CommandMap& GetCommandMap() const override;

  // Handlers, by control.
  void OnPreset(unsigned id);
  void OnCheck(unsigned id);
  void OnVerticalChange();
  void OnSizeChange();
  void OnFontChange();
  void OnApply() { ApplyChanges(); }
  void Changed();

 private:
  int Refuse(unsigned id);
  void PaintPreview(plat::PaintSurface& surface);
  bool exchanging_ = false;
};
