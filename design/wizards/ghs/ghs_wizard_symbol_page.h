#pragma once
// The GHS wizard's pictogram page (dialog 555): a row for each of the nine pictogram positions
// the template may offer, each switched on or off, and the pictogram at a position changed
// through the chooser. Every change goes into the label at once.

#include <array>
#include <string>

#include "design/shell/dialogs/custom_button.h"
#include "design/wizards/ghs/ghs_label_state.h"
#include "design/wizards/ghs/ghs_wizard_page_base.h"

class CGhsWizardSymbolPage : public CGhsWizardPageBase {
 public:
  static constexpr unsigned IDD = 555;
  // Row i's controls: the first id + i; the check boxes skip 7404 (rows 4..8 are 7405..7409).
  static constexpr unsigned IDC_FIRST_NAME = 7000, IDC_FIRST_CHANGE = 7100, IDC_FIRST_LABEL = 7200,
                            IDC_FIRST_CAPTION = 7300;
  static constexpr unsigned kStrExplanation = 44140, kStrTip = 44340, kStrPictogramRoot = 44903;
  static constexpr int kRows = GhsPictogramSlot::kTypeCount;
  static constexpr unsigned CheckId(int row) { return row < 4 ? 7400 + unsigned(row) : 7401 + unsigned(row); }

  CGhsWizardSymbolPage();

  void InitPage() override;
  void SetupFonts() override;
  std::vector<PageButtonLooks> ButtonLooks() const override;
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  void UpdateRowStates();
  void OnEnableClicked(unsigned id);
  void OnChangePictogram(unsigned id);
  // The chooser on the pictogram folder with `current` selected: the chosen file's path, empty
  // when cancelled.
  std::u16string ChoosePictogram(const std::u16string& current);

  GhsPictogramSlots m_slots;

 private:
  // The check boxes into the slots, and the slots into the label.
  void SendSlots();

  std::array<CCustomCheckButton, kRows> m_checks;
};
