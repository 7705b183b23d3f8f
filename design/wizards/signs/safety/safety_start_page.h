#pragma once
// The safety-sign wizard's start page (step 0, dialog 2537): a sign with a symbol, a marking, or
// a user template saved earlier.

#include <array>

#include "design/wizards/signs/safety/safety_sign_page_base.h"

class CSafetySignStartPage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDD = 2537;
  static constexpr unsigned IDC_SYMBOL = 2431;
  static constexpr unsigned IDC_MARKING = 2465;
  static constexpr unsigned IDC_USER_TEMPLATE = 2466;
  static constexpr unsigned kTipText = 3000;

  explicit CSafetySignStartPage(plat::Window* parent = nullptr) : CSafetySignPageBase(IDD, parent) {}

  bool SetWizardState(SafetySignState) override { return true; }
  void InitPage() override;
  std::vector<PageButtonLooks> ButtonLooks() const override;
  const plat::CommandMap& GetCommandMap() const override;

  void OnSymbolSign();
  void OnMarking();
  void OnUserTemplate();
};
