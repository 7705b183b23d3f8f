#pragma once
// "Lot Number Settings": edits the program-wide lot-number codes and layout lists, and picks the
// date and time lot-number layouts of one stamp. Apply and OK save the settings file at once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"

class CTimeLotNoDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 225;
  static constexpr unsigned IDC_DATE_LAYOUT = 1553;
  static constexpr unsigned IDC_TIME_LAYOUT = 1555;
  static constexpr unsigned IDC_YEAR_FIRST = 1556;       // 12 static texts
  static constexpr unsigned IDC_YEAR_CODE_FIRST = 1568;  // 12 edits
  static constexpr unsigned IDC_MONTH_CODE_FIRST = 1592;  // 12 edits
  static constexpr unsigned IDC_DAY_CODE_FIRST = 1635;    // 31 edits
  static constexpr unsigned IDC_DAY_CODE_LAST = 1665;
  static constexpr unsigned IDC_APPLY = 1675;

  static constexpr unsigned IDS_INVALID_CHARACTER = 43111;
  static constexpr unsigned IDS_SELECT_FORMAT = 43119;
  static constexpr unsigned IDS_ENTER_DATA = 43124;
  static constexpr unsigned IDS_ALPHANUMERIC_ONLY = 43125;
  // Messages of the layout checks' results 1..7 (dates) and 1..4 (times).
  static constexpr unsigned IDS_DATE_LAYOUT_FIRST = 43112;
  static constexpr unsigned IDS_TIME_LAYOUT_FIRST = 43120;

  explicit CTimeLotNoDlg(plat::Window* parent = nullptr);

  std::u16string m_strDateLayout;
  std::u16string m_strTimeLayout;
  std::array<std::int32_t, 12> m_nYears{};
  std::array<std::u16string, 12> m_strYearCodes;
  std::array<std::u16string, 12> m_strMonthCodes;
  std::array<std::u16string, 31> m_strDayCodes;
  bool m_bCheckLayouts = true;

  // -1 for an empty layout, 0 for a valid one, else the number of the refusal's message.
  static int CheckDateLayout(std::u16string_view layout);
  static int CheckTimeLayout(std::u16string_view layout);

  // Takes the codes and layouts over into the program-wide tables and saves them; false (with a
  // message where one is due) when a code is empty or a layout is refused.
  bool ApplySettings();

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void OnApply() { ApplySettings(); }
  void OnEditChangeDateLayout() { FilterLayout(IDC_DATE_LAYOUT, u"ymd"); }
  void OnEditChangeTimeLayout() { FilterLayout(IDC_TIME_LAYOUT, u"hf"); }
  void OnKillFocusDateLayout() { LeaveLayout(IDC_DATE_LAYOUT, CheckDateLayout, IDS_DATE_LAYOUT_FIRST); }
  void OnKillFocusTimeLayout() { LeaveLayout(IDC_TIME_LAYOUT, CheckTimeLayout, IDS_TIME_LAYOUT_FIRST); }
  void OnChangeCode(unsigned id);
  void FilterLayout(unsigned id, std::u16string_view allowed);
  void LeaveLayout(unsigned id, int (*check)(std::u16string_view), unsigned firstMessage);
  int Message(unsigned stringId);
};
