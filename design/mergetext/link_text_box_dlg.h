#pragma once
// "Linked Text Properties": the field a linked text shows, its frame size and rotation, letter
// direction, face, width percent and spacing, arrangement, automatic bordering and print flags,
// for one linked text or several at once. Values are held as the controls show them (lengths in
// inches); a value several objects do not share is empty, 2 (checks) or -1 (radios). The caller
// fills the values and the model context and hands the dialog its apply step: called first to
// check every object, then to apply.

#include <functional>
#include <string>

#include "design/shell/model_flags.h"
#include "platform/ui/dialog.h"

class CLinkTextBoxDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 194;
  static constexpr unsigned IDC_FONT = 1024, IDC_FIELD_NAME = 1233, IDC_VERTICAL = 1013, IDC_HORIZONTAL = 1009;
  static constexpr unsigned IDC_PITCH = 1063, IDC_FIXED_SIZE = 1050, IDC_SIZE = 1028, IDC_WIDTH = 1041;
  static constexpr unsigned IDC_DIRECTION_HORIZONTAL = 1044, IDC_DIRECTION_VERTICAL = 1046, IDC_DIRECTION_GROUP = 2267;
  static constexpr unsigned IDC_ITALIC = 1036, IDC_MIRROR = 1054, IDC_REVERSE = 1060, IDC_ROTATION = 1056;
  static constexpr unsigned IDC_ALIGN_LEFT = 1237, IDC_ALIGN_CENTER = 1239, IDC_ALIGN_RIGHT = 1240,
                            IDC_ALIGN_BORDER = 1242;
  static constexpr unsigned IDC_FIX_POSITION = 1430, IDC_AUTO_BORDER_CUT = 1434, IDC_BORDER_X = 1756,
                            IDC_BORDER_Y = 1757;
  static constexpr unsigned IDC_CMYK_PRINT = 1432, IDC_BOLD = 1037, IDC_UNDERLINE = 1038, IDC_SHAPE_SIZE = 1235;
  static constexpr unsigned IDC_APPLY = 3;
  static constexpr unsigned IDS_NO_CONNECTED = 34246, IDS_FIELD_NOT_FOUND = 34296, IDS_CANNOT_DISPLAY = 34085;

  explicit CLinkTextBoxDlg(plat::Window* parent = nullptr);

  // --- the values ---
  std::u16string m_strFaceName;
  std::u16string m_strFieldName;
  // The database's field names, each followed by a tab; empty without a database window.
  std::u16string m_strFieldList;
  std::u16string m_strVertical, m_strHorizontal, m_strPitch, m_strSize, m_strWidth, m_strRotation;
  std::u16string m_strBorderX, m_strBorderY;
  int m_nFixedSize = 0;
  int m_nDirection = -1;  // 0 horizontal, 1 vertical
  int m_nItalic = 0, m_nMirror = 0, m_nReverse = 0;
  int m_nAlign = -1;  // 0 left, 1 centre, 2 right, 3 with border
  int m_nFixPosition = 0, m_nAutoBorderCut = 0, m_nCmykPrint = 0, m_nBold = 0, m_nUnderline = 0;

  // --- the context ---
  int m_nSelected = 1;  // the number of objects the view has selected
  ModelFlags m_modelFlags = 0;
  bool m_bShowCharHeight = false;  // the model's Size shows the character size a height gives
  bool m_bShowDirection = false;   // the model offers vertical writing
  int m_nLayoutMode = 0;           // the document's layout value; 1 prints in strips
  int m_nOutputMode = 1;
  std::function<bool(std::uint8_t charSet)> m_isCharsetAllowed;
  // Applies the values to every selected object: with true only checks that they fit.
  std::function<bool(bool checkOnly)> m_apply;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  // Checks and applies the values; 1 when applied, 0 when something was refused.
  int ApplyChanges();
  void OnApply() { ApplyChanges(); }
  const plat::CommandMap& GetCommandMap() const override;

  void FillFieldList();
  // A click on one of the style and print checks: its value above 1 (the mixed state) becomes 0.
  void OnCheckClicked(unsigned id);
  void UpdateSizeFromHeight();

 private:
  void Changed();
  void OnFontChange();
  void OnShapeSizeChange();
  void OnVerticalChange();
  void OnSizeChange();
  void OnBorderChange(unsigned id);
  void OnBorderXChange() { OnBorderChange(IDC_BORDER_X); }
  void OnBorderYChange() { OnBorderChange(IDC_BORDER_Y); }
  void OnAutoBorderCut();
  void EnableAlignment(bool on);
  void EnableBorderFields();
  // Moves the focus to the refused control with the exclamation beep; 0.
  int FocusInvalidField(unsigned id);
  // Takes the controls' values; puts the dialog's values back into the controls.
  bool Read();
  void Write();
  bool exchanging_ = false;
};
