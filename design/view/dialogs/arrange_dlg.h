#pragma once
// "Horizontal Spacing" and "Vertical Spacing": the gap, in inches, that the spacing commands put
// between neighbouring objects. The two differ only in their template and control ids.

#include "platform/ui/dialog.h"

class CArrangeSpacingDlg : public plat::Dialog {
 public:
  static constexpr float kMaxSpacing = 24.8f;

  float m_fSpacing = 0;  // inches, 0.0 .. 24.8

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnSpinSpacing(plat::Notification& note);

 protected:
  CArrangeSpacingDlg(unsigned idd, unsigned editId, unsigned spinId) : plat::Dialog(idd, nullptr), m_editId(editId), m_spinId(spinId) {}

 private:
  unsigned m_editId, m_spinId;
};

class CArrangeHorzDlg : public CArrangeSpacingDlg {
 public:
  static constexpr unsigned IDD = 105;
  static constexpr unsigned IDC_SPACING = 1267;
  static constexpr unsigned IDC_SPACING_SPIN = 1268;
  CArrangeHorzDlg() : CArrangeSpacingDlg(IDD, IDC_SPACING, IDC_SPACING_SPIN) {}
  const plat::CommandMap& GetCommandMap() const override;
};

class CArrangeVertDlg : public CArrangeSpacingDlg {
 public:
  static constexpr unsigned IDD = 107;
  static constexpr unsigned IDC_SPACING = 1264;
  static constexpr unsigned IDC_SPACING_SPIN = 1266;
  CArrangeVertDlg() : CArrangeSpacingDlg(IDD, IDC_SPACING, IDC_SPACING_SPIN) {}
  const plat::CommandMap& GetCommandMap() const override;
};
