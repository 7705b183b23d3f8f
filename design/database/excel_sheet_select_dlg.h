/*
 * Call SetSheetNames before DoModal, because the list is filled while the dialog opens, and read
 * GetSelectedSheet after IDOK, because only OnOK stores the choice.
 */
#pragma once
// "Worksheet selection": the list of a workbook's sheets, one to choose.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CExcelSheetSelectDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 119;
  static constexpr unsigned IDC_SHEET_LIST = 2264;
  explicit CExcelSheetSelectDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  void SetSheetNames(const std::vector<std::u16string>& names);
  std::u16string GetSelectedSheet() const { return m_selected; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::vector<std::u16string> m_names;
  std::u16string m_selected;
};
