#pragma once
// "Symbol Properties" of a linked symbol: the outline picture's dialog with the linked field (the
// "Folder Name") shown and "Print "Invalid" when the file link path is invalid.".

#include <string>

#include "design/picture/pict_dlg.h"

class CMergePictDlg : public CPictDlg {
 public:
  static constexpr unsigned IDD = 1688;
  static constexpr unsigned IDC_FIELD_NAME = 1352, IDC_PRINT_INVALID = 7503;

  explicit CMergePictDlg(plat::Window* parent = nullptr) : CPictDlg(IDD, parent) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;

  int m_bPrintInvalid = 1;
  std::u16string m_strFieldName;
};
