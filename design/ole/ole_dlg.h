#pragma once
// "Picture Properties" of an OLE object: the shared picture size dialog, whose colour list and
// CMYK box are hidden where they do not apply.

#include "design/shell/dialogs/picture_size_dlg.h"

class COleDlg : public CPictureSizeDlg {
 public:
  static constexpr unsigned IDD = 197;

  explicit COleDlg(plat::Window* parent = nullptr);
};
