#pragma once
// "Time Stamp Properties": the date and time formats and lot layouts of a date/time stamp, where
// its moment comes from (printing, a chosen moment, a future date), its text settings, size,
// rotation, alignment and CMYK printing. Constructed and never shown, it also tells the stamp
// which formats the installed model offers.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CTimeBoxDlg;

// What the dialog applies its values to: each selected stamp. A trial pass comes first; the
// values are applied only when every stamp takes them.
class TimeBoxDialogTarget {
 public:
  virtual ~TimeBoxDialogTarget() = default;
  virtual bool ApplyDialog(CTimeBoxDlg& dlg, bool trial) = 0;
};

class CTimeBoxDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 224;
  static constexpr unsigned IDC_DATE_FORMAT = 1522, IDC_TIME_FORMAT = 1523, IDC_SETTINGS = 1524;
  static constexpr unsigned IDC_SOURCE_PRINTING = 1525, IDC_SOURCE_SELECTED = 1526, IDC_SOURCE_FUTURE = 1527;
  static constexpr unsigned IDC_YEAR = 1528, IDC_MONTH = 1529, IDC_DAY = 1530, IDC_HOUR = 1531, IDC_MINUTE = 1532;
  static constexpr unsigned IDC_OFFSET = 1533, IDC_OFFSET_TIME = 1534, IDC_OFFSET_UNIT = 1535, IDC_OFFSET_TIME_UNIT = 1536;
  static constexpr unsigned IDC_FONT = 1537, IDC_BORDER_SIZE = 1538, IDC_SIZE = 1539, IDC_SPACING = 1540;
  static constexpr unsigned IDC_WIDTH_PERCENT = 1541, IDC_ITALIC = 1542, IDC_FIX_POSITION = 1543;
  static constexpr unsigned IDC_HORIZONTAL = 1544, IDC_VERTICAL = 1545, IDC_ROTATION = 1546;
  static constexpr unsigned IDC_ALIGN_LEFT = 1547, IDC_ALIGN_CENTER = 1548, IDC_ALIGN_RIGHT = 1549, IDC_ALIGN_BORDER = 1550;
  static constexpr unsigned IDC_EASY_PRINT = 1551, IDC_EASY_PRINT_NAME = 1552, IDC_INSERT_SPACE = 1553;
  static constexpr unsigned IDC_BOLD = 1554, IDC_UNDERLINE = 1555, IDC_CMYK_PRINT = 1767;
  static constexpr unsigned IDC_APPLY = 12321;

  static constexpr unsigned IDS_NOT_DISPLAYED = 43092, IDS_LOT_NUMBER = 43093, IDS_CANNOT_FIND_FONT = 34005;
  static constexpr unsigned IDS_DATE_TOO_LATE = 42023, IDS_CANNOT_DISPLAY_SIZE = 34085;

  // Builds the offered format lists from the installed model's masks.
  explicit CTimeBoxDlg(plat::Window* parent = nullptr);

  // The stamps the dialog applies to (the view's selection), filled by the caller.
  std::vector<TimeBoxDialogTarget*> m_selection;
  // The output mode of the stamp's document (CMYK printing is hidden for mode 2).
  int m_outputMode = 0;

  std::u16string m_strFontName;
  std::u16string m_strHorizontal;
  std::u16string m_strVertical;
  std::u16string m_strSpacing;
  std::u16string m_strSize;
  std::u16string m_strRotation;
  std::u16string m_strPreviewText;
  std::u16string m_strWidthPercent;
  int m_bItalic = 0;
  std::u16string m_strDateLayout;
  std::u16string m_strTimeLayout;
  int m_bBold = 0;
  int m_bUnderline = 0;
  int m_nBorderSize = 0;
  int m_nAlign = 0;
  int m_nDateSource = 0;
  int m_bEasyPrint = 0;
  std::u16string m_strEasyPrintName;
  int m_nOffsetUnit = 0;
  int m_nOffsetTimeUnit = 0;
  int m_nOffset = 0;
  int m_nOffsetTime = 0;
  int m_nYear = 0, m_nMonth = 0, m_nDay = 0, m_nHour = 0, m_nMinute = 0;
  int m_bFixPosition = 0;
  int m_bInsertSpace = 0;
  int m_bCmykPrint = 0;
  int m_nDateFormat = 0;
  int m_nTimeFormat = 0;

  const std::vector<int>& dateFormats() const { return m_arrDateFormats; }
  const std::vector<int>& timeFormats() const { return m_arrTimeFormats; }
  bool IsDateFormatOffered(int format) const;
  bool IsTimeFormatOffered(int format) const;
  int GetFirstDateFormat() const { return m_arrDateFormats[1]; }
  int GetFirstTimeFormat() const { return m_arrTimeFormats[1]; }
  // Stores the number when it is offered, otherwise the list's first entry (0).
  void SetDateFormat(int format);
  void SetTimeFormat(int format);
  int GetDateFormat() const { return m_nDateFormat; }
  int GetTimeFormat() const { return m_nTimeFormat; }

  // What OK and Apply run: 1 when every value passed and the stamps took them, else 0.
  int ApplyChanges();

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void UpdateControls();
  void EnableApply() { Enable(IDC_APPLY, true); }
  void Enable(unsigned id, bool on);
  bool Refuse(unsigned id);
  void OnSelectFormat(unsigned id);
  void OnDateSource();
  void OnEasyPrint();
  void OnBoldOrUnderline();
  void OnChangeSizeOrVertical(unsigned id);
  void OnSettings();
  void OnApply() { ApplyChanges(); }
  void OnOtherChange(unsigned id);

  std::vector<int> m_arrDateFormats;
  std::vector<int> m_arrTimeFormats;
  bool m_bCopyingSize = false;
  bool m_bExchanging = false;
};
