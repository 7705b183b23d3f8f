// The select printer dialog: the printers of the current model as discovery listed them.

#include "design/printing/dialogs/select_printer_dlg.h"

#include <algorithm>
#include <array>

#include "design/printing/printer_models.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace {

// The models whose printer the user may choose, in the order their bits are tested.
constexpr std::array<int, 22> kSelectableBits = {16, 13, 17, 21, 12, 18, 20, 8, 9, 10, 15,
                                                  14, 23, 24, 25, 28, 27, 29, 35, 32, 34, 31};

}  // namespace

CSelectPrinterDlg::CSelectPrinterDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CSelectPrinterDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_PRINTER, plat::CBN_SELCHANGE, &CSelectPrinterDlg::OnSelectPrinter),
  });
  return map;
}

void CSelectPrinterDlg::DoDataExchange(plat::DataExchange& dx) { dx.Text(IDC_TYPE, m_strType); }

bool CSelectPrinterDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  auto* list = Item<plat::ComboBox>(IDC_PRINTER);
  if (list == nullptr) return true;
  list->ResetContent();
  const CTavikApp& app = theApp();
  for (int bit : kSelectableBits) {
    if ((app.m_modelFlags & (ModelFlags{1} << bit)) == 0) continue;
    const int index = DiscoveryModelOf(bit).list;
    if (index != kNoList)
      for (const auto& printer : app.PRINTER_LIST_TABLE[index]) list->AddString(printer.strPrinterName);
    break;
  }
  // The dropped list is as wide as the longest name, so that each shows whole.
  int widest = 0;
  for (int i = 0; i < list->GetCount(); ++i) widest = std::max(widest, list->GetTextWidth(list->GetLBText(i)));
  list->SetDroppedWidth(widest);
  list->SetCurSel(-1);
  for (int i = 0; i < list->GetCount(); ++i)
    if (list->GetLBText(i) == m_strPrinterName) list->SetCurSel(i);
  return true;
}

void CSelectPrinterDlg::OnSelectPrinter() {
  if (auto* list = Item<plat::ComboBox>(IDC_PRINTER); list && list->GetCurSel() >= 0)
    m_strPrinterName = list->GetLBText(list->GetCurSel());
}
