#pragma once
// "Arch Text Properties": the text, box size and rotation, letter direction, face, size, width
// percent, offset, style, and the start and end angles with their dial. Values are held as the
// controls show them (lengths in inches, angles clockwise on the screen from three o'clock). The
// caller fills the values and the model context, and hands the dialog its apply step: called
// first to check, then to apply. The angle dial is shared with the arch shape's dialog.

#include <functional>
#include <string>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

namespace plat {
class Dc;
class PaintSurface;
}  // namespace plat

// Turns `count` points about (cx, cy) by `angle` degrees counter-clockwise on the screen.
void RotatePointsAbout(plat::Point* points, int count, int cx, int cy, double angle);
// The angle dial on `surface`: the four directions, a circle, the clockwise sign, and in red the
// arc from the start angle clockwise to the end angle with an arrowhead at the end (screen
// degrees; nothing red when either lies outside 0..359 or both are equal).
void DrawAngleDial(plat::PaintSurface& surface, double start, double end, bool japaneseUi);

class CArcTextDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 213;
  static constexpr unsigned IDC_TEXT = 1005, IDC_HORIZONTAL = 1009, IDC_VERTICAL = 1013, IDC_ROTATION = 1056;
  static constexpr unsigned IDC_FONT = 1024, IDC_SIZE = 1028, IDC_WIDTH = 1041, IDC_SPACING = 1063;
  static constexpr unsigned IDC_OFFSET = 1032, IDC_DIRECTION_GROUP = 2267, IDC_DIRECTION_HORIZONTAL = 1044,
                            IDC_DIRECTION_VERTICAL = 1046;
  static constexpr unsigned IDC_BOLD = 1037, IDC_ITALIC = 1036, IDC_REVERSE = 1060, IDC_MIRROR = 1054,
                            IDC_OUTWARD = 1428, IDC_FIX_POSITION = 1430, IDC_CMYK_PRINT = 1432;
  static constexpr unsigned IDC_DIAL = 1435, IDC_START = 1436, IDC_START_SPIN = 1437, IDC_END = 1438,
                            IDC_END_SPIN = 1440, IDC_APPLY = 3;
  static constexpr unsigned IDS_CANNOT_DISPLAY = 34085, IDS_EQUAL_ANGLES = 34253, IDS_OFFSET_TOO_LARGE = 34254,
                            IDS_ANGLE_RANGE = 34255;
  static constexpr int kMaxText = 255;

  explicit CArcTextDlg(plat::Window* parent = nullptr);

  // --- the values ---
  std::u16string m_strFontName;
  std::u16string m_strHorizontal, m_strVertical, m_strTextSpacing, m_strSize;
  int m_nLetterDirection = -1;  // 0 horizontal, 1 vertical
  std::u16string m_strRotation, m_strText, m_strWidthPercent;
  int m_nItalic = 0, m_nReverseOrder = 0, m_nMirror = 0, m_nOutward = 0;
  int m_nStartAngle = 0;
  std::u16string m_strOffset;
  int m_nEndAngle = 0;
  int m_nFixPosition = 0, m_nCmykPrint = 0, m_nBold = 0;

  // --- the context ---
  ModelFlags m_modelFlags = 0;
  int m_nOutputMode = 1;
  bool m_bShowDirection = false;  // the model offers vertical writing
  bool m_bJapaneseUi = false;
  std::function<bool(std::uint8_t charSet)> m_isCharsetAllowed;
  // Applies the values to the arch text: with true only checks that it can take them.
  std::function<bool(bool checkOnly)> m_apply;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  // Checks the values and applies them; true when applied.
  bool ApplySettings();
  // The focus to a refused field, with the exclamation beep.
  void FocusField(unsigned id);
  const plat::CommandMap& GetCommandMap() const override;

  // Handlers, by control.
  void OnReread();
  void OnCheck(unsigned id);
  void OnAngleChange(unsigned id);
  void OnApply() { ApplySettings(); }
  void Changed();

 private:
  bool exchanging_ = false;
};
