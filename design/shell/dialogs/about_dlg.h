#pragma once
// The About box: product name, version, and the model definition's web address, which opens
// when clicked.

#include <functional>
#include <string>

#include "platform/ui/dialog.h"

class CAboutDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 100;
  static constexpr unsigned IDC_WEB_LINK = 1206;

  CAboutDlg();

  // Filled by the application's About command: the model definition's web address and what a
  // click on it does (the application's web command).
  std::u16string m_strWebAddress;
  std::function<void()> m_onWebLink;

  bool OnInitDialog() override;
  void OnWebLink();
  const plat::CommandMap& GetCommandMap() const override;
};
