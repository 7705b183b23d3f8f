#pragma once
// The symbol path's size page (step 2, dialog 2536: height and width kept in the template's
// proportion, rounded corners) and outline page (step 3, dialog 2541: shown, line width, colour,
// corners). Each reads the sign from the frame's result document and hands every change to the
// frame's builder.

#include <memory>
#include <string>

#include "design/shell/dialogs/color_combo.h"
#include "design/wizards/signs/safety/safety_sign_page_base.h"

class CSafetySignSymbolLayoutSizePage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDD = 2536;
  static constexpr unsigned IDC_HEIGHT = 2410, IDC_WIDTH = 2411, IDC_ROUNDED = 2506;

  CSafetySignSymbolLayoutSizePage();

  bool SetWizardState(SafetySignState) override { return true; }
  void InitPage() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  // Enter applies the height.
  bool PreTranslateKey(int virtualKey) override;
  // Asks first whether the sign may be left.
  void OnBack() override;
  const plat::CommandMap& GetCommandMap() const override;

  // The height typed (the width follows from the proportion) and the corners to the frame.
  void Apply();

  SafetyLayoutArea m_layout;
  std::u16string m_heightText, m_widthText;

 private:
  void LoadLayout();
  void OnHeightEdited();
  void OnWidthEdited();
  void OnHeightSelected();
  void OnWidthSelected();
  void OnSelected(unsigned boxId);
  void OnLeft(unsigned) { Apply(); }

  CCustomCheckButton m_roundedButton;
  bool m_following = false;  // one box is being set from the other
};

class CSafetySignSymbolOutlinePage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDD = 2541;
  static constexpr unsigned IDC_LINE_WIDTH = 2439, IDC_COLOUR = 2444, IDC_SHOWN = 2507, IDC_ROUNDED = 2508;
  static constexpr unsigned kMsgLineWidth = 2906;
  // Enabled exactly while the outline is shown.
  static constexpr unsigned kOutlineControls[] = {2508, 2436, 2439, 2440, 2441, 2444};

  CSafetySignSymbolOutlinePage();

  bool SetWizardState(SafetySignState) override { return true; }
  void InitPage() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  void Apply();

  SafetyOutline m_outline;
  int m_colorChoice = 1;

 private:
  bool LoadOutline();
  void EnableOutlineControls();
  void OnShown();

  CCustomCheckButton m_shownButton, m_roundedButton;
  std::unique_ptr<CColorComboBox> m_colours;
};
