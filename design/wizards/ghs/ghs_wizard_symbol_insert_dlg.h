#pragma once
// "Change Pictogram": the colour clipart dialog pinned to the pictogram folder, its group list
// hidden, opening with the position's current pictogram selected. After OK the folder member
// names the chosen file.

#include <string>

#include "design/clipart/vn_symbol_insert_dlg.h"

class CGhsWizardSymbolInsertDlg : public CVnSymbolInsertDlg {
 public:
  static constexpr unsigned IDD = 564;
  static constexpr unsigned kMsgFolderFailed = 34030, kMsgNoGroup = 34265;

  explicit CGhsWizardSymbolInsertDlg(plat::Window* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  void LoadPreview(int cell, const std::u16string& name, plat::PaintSurface& surface) override;

  // The pictogram selected when the dialog opens; none when no file has this title.
  std::u16string m_strCurrentName;
  int m_nSelectedIndex = 0;  // the selected file's index + 1, 0 for none
};
