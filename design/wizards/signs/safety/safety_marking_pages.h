#pragma once
// The marking path's pages: the category and sheet colour (step 1, dialog 2539), the marking's
// size and stripe (step 2, dialog 2540), and its repeated text (step 4, dialog 2542). Each reads
// the sign from the frame's result document and hands every change to the frame's builder.

#include <array>
#include <memory>
#include <string>

#include "design/shell/dialogs/color_combo.h"
#include "design/wizards/signs/safety/safety_sign_page_base.h"

class CSafetySignMarkingOpenPage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDD = 2539;
  static constexpr unsigned IDC_CATEGORY = 2497;  // 2497, 2363, 2364, 2365: one radio group
  static constexpr std::array<unsigned, 4> kCategoryRadios = {2497, 2363, 2364, 2365};
  static constexpr unsigned IDC_SHEET_COLOUR = 2430;
  static constexpr unsigned IDC_SYMBOL = 2431, IDC_MARKING = 2465, IDC_USER_TEMPLATE = 2466;
  static constexpr unsigned IDC_CAPTION = 2483, IDC_SHEET_TIP = 2494;

  struct Category {
    std::u16string_view templateFile;
    std::array<int, 2> sheetColours;
    int colorA, colorB;
  };
  static const std::array<Category, 4> kCategories;

  CSafetySignMarkingOpenPage();

  // Every arrival at the step starts again from the first category's template.
  bool SetWizardState(SafetySignState state) override;
  void InitPage() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;

  void OnCategory();
  void OnSheetColour();

  SafetyStripe m_stripe;
  int m_category = 0;
  int m_colorChoice = 4;

 private:
  void ReadStripe();
  void FillSheetColours();
  void OnSymbol();
  void OnUserTemplate();

  CCustomButton m_symbolButton, m_markingButton, m_userTemplateButton;
  std::unique_ptr<CColorComboBox> m_sheetColours;
};

class CSafetySignMarkingLayoutSizePage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDD = 2540;
  static constexpr unsigned IDC_HEIGHT = 2410, IDC_WIDTH = 2411, IDC_STRIPE = 2416;
  static constexpr unsigned kMsgStripeValue = 2910;

  CSafetySignMarkingLayoutSizePage();

  bool SetWizardState(SafetySignState) override { return true; }
  void InitPage() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  // Enter applies the stripe value and with it the size.
  bool PreTranslateKey(int virtualKey) override;
  // Asks first whether the marking may be left.
  void OnBack() override;
  const plat::CommandMap& GetCommandMap() const override;

  // 1 when the size was taken and handed to the frame.
  int ApplySize();
  void ApplyStripeValue();

  SafetyMarkingLayout m_layout;
  std::u16string m_stripeText, m_heightText, m_widthText;

 private:
  void LoadLayout();
  void OnSizeSelected(unsigned id);
  void OnSizeLeft(unsigned) { ApplySize(); }
  void OnStripeSelected();
};

class CSafetySignMarkingMainTextPage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDD = 2542;
  static constexpr unsigned IDC_TEXT = 2392, IDC_SHOWN = 2509;
  static constexpr unsigned IDC_MARGIN = 2394;  // 2394..2396
  static constexpr unsigned IDC_COLOUR = 2488;
  static constexpr unsigned IDC_NO_FRAMES = 2446, IDC_FRAMES = 2447;
  static constexpr unsigned IDC_CELL_COUNT = 2528;
  static constexpr unsigned kMsgCellCount = 2909;

  CSafetySignMarkingMainTextPage();

  bool SetWizardState(SafetySignState) override { return true; }
  void InitPage() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  // Enter applies everything but the text checks.
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  void ApplySettings();
  void ApplyText();

  SafetyMarkingText m_text;
  int m_colorChoice = 1;
  int m_frameChoice = 0;
  int m_cellCount = 0;

 private:
  void LoadText();
  void FillColorBoxes();
  void Hand();  // steps 2 to 7 of applying
  void OnSettingOf(unsigned) { ApplySettings(); }

  CCustomCheckButton m_shownButton;
  std::unique_ptr<CColorComboBox> m_colours;
};
