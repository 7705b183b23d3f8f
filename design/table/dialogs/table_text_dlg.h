#pragma once
// "Texts in cell": the text of one table cell and how the cell lays it out (face, colour, size,
// width, spacings, margins, alignment, letter direction, rotation, style). Apply hands the values
// to the table at once and leaves the dialog open; OK does the same and closes it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/shell/model_flags.h"
#include "platform/ui/dialog.h"

class CColorComboBox;
class CDrawTable;
class CTableCellBase;
class CDocumentView;

class CTableTextDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 469;
  static constexpr unsigned IDC_TEXT = 1005, IDC_FONT = 1024, IDC_COLOR = 2727, IDC_COLOR_LABEL = 2734, IDC_SIZE = 1028;
  static constexpr unsigned IDC_CHAR_HEIGHT_LABEL = 1907, IDC_CHAR_HEIGHT = 1908, IDC_CHAR_HEIGHT_UNIT = 1909;
  static constexpr unsigned IDC_WIDTH = 1041, IDC_PITCH = 1063, IDC_LINE_SPACING = 1068;
  static constexpr unsigned IDC_HORZ_MARGIN = 2729, IDC_VERT_MARGIN = 2728, IDC_FONT_SAMPLE = 1480;
  static constexpr unsigned IDC_ALIGN_LEFT = 2723, IDC_VALIGN_TOP = 2719, IDC_VALIGN_DISTRIBUTE = 2722;
  static constexpr unsigned IDC_DIRECTION_GROUP = 1057, IDC_HORIZONTAL = 1044, IDC_VERTICAL = 1046;
  static constexpr unsigned IDC_ROTATION_0 = 2730;
  static constexpr unsigned IDC_BOLD = 1037, IDC_ITALIC = 1036, IDC_UNDERLINE = 1038, IDC_REVERSE = 1060;
  static constexpr unsigned IDC_APPLY = 3;
  // The alignment buttons (left, centre, right, justify; top, middle, bottom, distribute) and the
  // pictures they show.
  static constexpr unsigned kAlignButtons[8] = {2723, 2724, 2725, 2726, 2719, 2720, 2721, 2722};
  static constexpr unsigned kAlignPictures[8] = {43041, 43042, 43043, 474, 471, 472, 473, 475};
  static constexpr unsigned IDD_TABLETEXT = 469;
  static constexpr int kMaxText = 1000;

  explicit CTableTextDlg(plat::Window* parent = nullptr);
  ~CTableTextDlg() override;

  // --- the values, as the fields show them (lengths in inches) ---
  std::u16string m_strText;
  std::vector<std::u16string> m_aLines;
  int m_nLineCount = 0;
  std::u16string m_strFaceName;
  int m_nTextColor = 1;
  std::u16string m_strSize, m_strCharHeight, m_strWidth, m_strPitch, m_strLineSpacing;
  std::u16string m_strHorzMargin, m_strVertMargin;
  int m_nHorzAlign = 0, m_nVertAlign = 0;
  int m_nDirection = 0;
  int m_nRotation = 0;
  int m_nBold = 0, m_nItalic = 0, m_nUnderline = 0;
  int m_bReverse = 0;
  int m_nCellHeight = 0, m_nCellWidth = 0;  // 0.1 mm, as the unturned table has them
  CDocumentView* m_pView = nullptr;
  CDrawTable* m_pTable = nullptr;
  CTableCellBase* m_pCell = nullptr;

  // --- the context ---
  ModelFlags m_modelFlags = 0;
  bool m_bShowCharHeight = false;
  bool m_bShowDirection = false;
  int m_nOutputMode = 1;
  std::function<bool(std::uint8_t charSet)> m_isCharsetAllowed;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnApply();
  void OnChange();
  void OnStyleCheck(unsigned id);
  void OnFontOrSizeChange();
  const plat::CommandMap& GetCommandMap() const override;

 private:
  // Reads and checks the fields, then hands them to the table; false when a check failed.
  bool ApplyValues();
  void UpdateCharHeight();
  // The character height is only measured for a selection of one object.
  bool OneSelected() const;
  bool exchanging_ = false;
  std::unique_ptr<CColorComboBox> m_colorList;
};
