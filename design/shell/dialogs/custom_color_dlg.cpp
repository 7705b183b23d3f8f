// The custom colour dialog: three swatches painted from the colours, each defined through the
// system colour dialog, and the default colours.
#include "design/shell/dialogs/custom_color_dlg.h"

#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"

CCustomColorSettingDlg::CCustomColorSettingDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CCustomColorSettingDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_DEFINE[0], plat::BN_CLICKED, &CCustomColorSettingDlg::OnDefineFirst),
      plat::on::Control(IDC_DEFINE[1], plat::BN_CLICKED, &CCustomColorSettingDlg::OnDefineSecond),
      plat::on::Control(IDC_DEFINE[2], plat::BN_CLICKED, &CCustomColorSettingDlg::OnDefineThird),
      plat::on::Control(IDC_RESET, plat::BN_CLICKED, &CCustomColorSettingDlg::OnResetToDefault),
  });
  return map;
}

bool CCustomColorSettingDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  for (std::size_t i = 0; i < IDC_SWATCH.size(); ++i)
    if (auto* swatch = Item<plat::StaticControl>(IDC_SWATCH[i]))
      swatch->SetPainter([this, i](plat::PaintSurface& surface) {
        surface.FillSolidRect(surface.GetClientRect(), m_colors[i]);
      });
  return true;
}

void CCustomColorSettingDlg::OnPaint(plat::PaintSurface&) {
  for (unsigned id : IDC_SWATCH)
    if (auto* swatch = GetDlgItem(id)) swatch->Invalidate();
}

void CCustomColorSettingDlg::Define(int index) {
  if (auto chosen = plat::ChooseColor(m_colors[index])) {
    m_colors[index] = *chosen;
    if (auto* swatch = GetDlgItem(IDC_SWATCH[index])) swatch->Invalidate();
  }
}

void CCustomColorSettingDlg::OnResetToDefault() {
  m_colors = kDefaultColors;
  for (unsigned id : IDC_SWATCH)
    if (auto* swatch = GetDlgItem(id)) swatch->Invalidate();
}
