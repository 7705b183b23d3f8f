#pragma once
// The colour print dialog of the adjustment mode: the print dialog with one gap adjustment per
// ink, in inches with three decimals within +-0.078, stepped a thousandth at a time; and the
// dialog step of the command, which loads the document's adjustments into it and stores them back.

#include <array>
#include <cstdint>

#include "design/printing/print_dialog.h"
#include "platform/ui/controls.h"

class CTavikColorAdjustPrnDlg : public CTavikNewPrnDlg {
 public:
  static constexpr unsigned IDD = 1689;
  static constexpr int kAdjustCount = 14;
  static constexpr float kAdjustLimit = 0.078f;

  // One colour group: its controls, the document's adjustment word, and the used-ink slot that
  // enables it (0: full colour).
  struct AdjustGroup {
    unsigned edit, spin, name, unit;
    int documentWord;
    int inkSlot;
  };
  // In the dialog's index order: CMYK Print, Black, Red, Blue, Dark Green, Yellow, Orange, White,
  // Dark Blue, Green, Gray, Custom 1 to 3.
  static const std::array<AdjustGroup, kAdjustCount> kGroups;

  CTavikColorAdjustPrnDlg(CTavikDoc& doc, CTavikApp& app, plat::Window* parent = nullptr);

  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnSelchangeContent();
  void OnCfCard();
  void OnSelectPrinter();
  // An arrow of the group whose edit is `editId`: the edit's value (0 when it holds no number)
  // moved by a thousandth per step and kept within the limits.
  void OnDeltaposAdjust(unsigned editId, plat::Notification& note);

  std::array<float, kAdjustCount> m_fAdjust{};
  std::array<plat::SpinButton*, kAdjustCount> m_spinAdjust{};

 protected:
  bool TakesDriversPage() const override { return false; }

 private:
  void FormatAdjustments();
};

// The adjustment-mode dialog step: the document's adjustments (1/100 mm) shown in inches within
// the limits, the print dialog's choices applied as the print dialog step does, and after Print
// the values stored back; when one changed or the document was modified already, message 43127
// and the document marked modified. Negative when the print does not go on.
std::int32_t RunColorPrintDialog(CTavikDoc& doc, const PrintDialogView& view = {}, plat::Window* parent = nullptr);
