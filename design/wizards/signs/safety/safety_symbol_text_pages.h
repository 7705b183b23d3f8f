#pragma once
// The symbol path's three text pages, one design: the main text's two lines (step 4, dialog
// 2535), the sub text's two lines (step 5, dialog 2543), and the header and footer (step 6,
// dialog 2544). Each shows its pair of items as the frame's result document holds them (text,
// margin, colour and, for main and sub text, whether the colour fills the backing) and hands
// every change to the frame's builder.

#include <array>
#include <memory>

#include "design/shell/dialogs/color_combo.h"
#include "design/wizards/signs/safety/safety_sign_builder.h"
#include "design/wizards/signs/safety/safety_sign_page_base.h"

class CSafetySignSymbolTextPage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDC_FIRST_TEXT = 2392, IDC_SECOND_TEXT = 2393;
  static constexpr unsigned IDC_FIRST_MARGIN = 2394;  // 2394, 2395, 2396
  static constexpr std::array<unsigned, 3> kSecondMargins = {2397, 2308, 2399};
  static constexpr unsigned IDC_FIRST_SHOWN = 2509, IDC_FIRST_BACK = 2510, IDC_SECOND_SHOWN = 2511,
                            IDC_SECOND_BACK = 2512;
  static constexpr unsigned IDC_FIRST_COLOUR = 2488, IDC_SECOND_COLOUR = 2489;
  static constexpr unsigned kMsgDefaultText = 2960;

  // What tells the three pages apart.
  struct Kind {
    unsigned dialogId;
    int firstElement;              // the second item's is one more
    bool headerFooter;             // items switched on and off one by one, no backing colours
    std::array<unsigned, 3> tips;  // on 2482, 2530, 2531
    std::array<unsigned, 6> captions;
    int (SafetySignBuilder::*setter)(const SafetyTextItem&, const SafetyTextItem&);
  };
  static const Kind kMainText, kSubText, kHeaderFooter;

  explicit CSafetySignSymbolTextPage(const Kind& kind);

  bool SetWizardState(SafetySignState) override { return true; }
  void InitPage() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  // Enter applies the page.
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  void Apply();

  std::array<SafetyTextItem, 2> m_items;
  std::array<int, 2> m_colorChoices = {1, 1};

 private:
  void LoadItems();
  void EnableItemControls();
  void TakeColourChoices();
  void Hand();  // the colour choices into the items, the pair to the frame
  void OnTextDone(int index);
  void OnFirstTextDone() { OnTextDone(0); }
  void OnSecondTextDone() { OnTextDone(1); }
  void OnFirstEnabled();
  void OnSecondEnabled();
  void OnChanged(unsigned) { Apply(); }

  const Kind& m_kind;
  std::array<CCustomCheckButton, 4> m_toggles;  // 2509, 2510, 2511, 2512
  std::array<std::unique_ptr<CColorComboBox>, 2> m_colours;
};

class CSafetySignSymbolMainTextPage : public CSafetySignSymbolTextPage {
 public:
  CSafetySignSymbolMainTextPage() : CSafetySignSymbolTextPage(kMainText) {}
};

class CSafetySignSymbolSubTextPage : public CSafetySignSymbolTextPage {
 public:
  CSafetySignSymbolSubTextPage() : CSafetySignSymbolTextPage(kSubText) {}
};

class CSafetySignSymbolHeaderFooterPage : public CSafetySignSymbolTextPage {
 public:
  CSafetySignSymbolHeaderFooterPage() : CSafetySignSymbolTextPage(kHeaderFooter) {}
};
