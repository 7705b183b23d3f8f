#pragma once
// "Text Box Printing Options": whether small printed text goes to the printer as device text, and
// the largest character size (inches) for which it does.

#include "platform/ui/dialog.h"

class CTextOptionDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 182;
  static constexpr unsigned IDC_FINE_DATA = 1208;
  static constexpr unsigned IDC_LIMIT = 1211;
  static constexpr unsigned IDC_LIMIT_SPIN = 1214;
  static constexpr float kLowest = 0.01f, kHighest = 0.39f;

  explicit CTextOptionDlg(plat::Window* parent = nullptr);

  bool m_bFineData = false;
  float m_fLimit = 0;  // inches

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnFineDataClicked();
  void OnSpinDelta(plat::Notification& note);
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void EnableLimit(bool on);
};
