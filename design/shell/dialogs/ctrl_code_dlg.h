#pragma once
// "Control Code": the modeless palette beside the barcode data page's edit box. Each button puts
// its control-code token ("<CR>", "<FNC1>" ...) into the page's text at the caret.

#include <string>
#include <string_view>

#include "platform/ui/dialog.h"

namespace plat {
class Edit;
}

// What the barcode property sheet checks before it offers OK: its barcode kind and the options
// that strip characters from the data.
struct BarcodeDataRules {
  int barcodeKind = 0;
  bool stripCharacters = false;  // the stripping option of the sheet
  bool stripCommas = false, stripSpaces = false, stripFullStops = false, stripHyphens = false;
  bool stripLineBreaks = false;
};

// The barcode data page as the palette sees it (CBarCodeInputPage of the barcode sheet).
class CCtrlCodeTarget {
 public:
  static constexpr unsigned IDC_DATA = 1279;          // the data edit box
  static constexpr unsigned IDC_CONTROL_CODES = 1278;  // the check button that opens the palette

  virtual ~CCtrlCodeTarget() = default;
  // The page's edit box with this id; null when it has none.
  virtual plat::Edit* GetEdit(unsigned id) = 0;
  virtual void SetCheck(unsigned id, bool checked) = 0;
  virtual BarcodeDataRules GetSheetRules() const = 0;
  // The sheet's OK button and its control 12321.
  virtual void EnableSheetOk(bool enable) = 0;
  // The palette's window is gone; the page forgets it (it must not destroy it inside this call).
  virtual void OnControlCodesClosed() = 0;
};

class CCtrlCodeDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 207;
  static constexpr unsigned IDC_FIRST_CODE = 1285, IDC_LAST_CODE = 1369;

  explicit CCtrlCodeDlg(CCtrlCodeTarget* page);

  CCtrlCodeTarget* m_pPage;
  int m_barcodeKind = 0;
  int m_targetSelector = 0;  // 1: the tokens go to m_targetId instead of the data box
  unsigned m_targetId = CCtrlCodeTarget::IDC_DATA;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const plat::CommandMap& GetCommandMap() const override;

  // Shows the palette with the code-set buttons the barcode kind has.
  void ShowPalette();
  void OnCodeButton(unsigned id);

  // `text` with `token` in place of the characters from `start` to `end` (either order, clipped
  // to the text); `caret` becomes the place after the token.
  static std::u16string InsertToken(std::u16string_view text, int start, int end, std::u16string_view token, int* caret);
  // Whether the sheet's OK is offered for this data.
  static bool DataLeftForSheet(std::u16string_view text, const BarcodeDataRules& rules);
  // The kinds that have the FNC, Code and SHIFT buttons hidden.
  static bool HidesCodeSetButtons(int barcodeKind);

 private:
  void Close();
};
