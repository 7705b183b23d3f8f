// "Linked Image Properties": the values exchanged with the controls, the model's ink list (the
// white ink shown white), the CMYK box that hides it, and OK's coordinate-range check.
#include "design/mergepict/merge_image_dlg.h"

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

CMergeImageDlg::CMergeImageDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}
CMergeImageDlg::~CMergeImageDlg() = default;

const plat::CommandMap& CMergeImageDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_CMYK_PRINT, plat::BN_CLICKED, &CMergeImageDlg::OnCmykPrintClicked),
  });
  return map;
}

void CMergeImageDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.01f, 125.98f);
  dx.Text(IDC_WIDTH, m_fWidth);
  dx.MinMax(m_fWidth, 0.01f, 125.98f);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
  dx.Radio(IDC_ROTATION_0, m_nQuarterTurns);
  dx.Radio(IDC_ALIGN_LEFT_TOP, m_nAlign);
  dx.Text(IDC_FIELD_NAME, m_strFieldName);
}

void CMergeImageDlg::ShowColorList(bool show) {
  for (unsigned id : {IDC_SINGLE_COLOR_LABEL, IDC_COLOR})
    if (auto* c = GetDlgItem(id)) c->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}

bool CMergeImageDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  if (auto* box = Item<plat::ComboBox>(IDC_COLOR)) {
    m_colors = std::make_unique<CColorComboBox>(*box);
    m_colors->SetColors(kColorIndices, m_nColorIndex);
    // The white ink's swatch shows white whatever the screen colour of index 4.
    m_colors->m_colors[4] = 0xFFFFFF;
  }
  if (m_bCmykPrint) ShowColorList(false);
  if (!IsCmykModel(theApp().m_modelFlags))
    if (auto* c = GetDlgItem(IDC_CMYK_PRINT)) c->ShowWindow(plat::SW_HIDE);
  return true;
}

void CMergeImageDlg::OnCmykPrintClicked() { ShowColorList(IsDlgButtonChecked(IDC_CMYK_PRINT) == 0); }

void CMergeImageDlg::OnOK() {
  if (!UpdateData(true)) return;
  const plat::Point tl = m_ptBaseTopLeft;
  const plat::Rect rect{tl.x, tl.y, tl.x + CTavikApp::InchToTenthMm(m_fWidth), tl.y + CTavikApp::InchToTenthMm(m_fHeight)};
  if (m_isInCoordinateRange && !m_isInCoordinateRange(rect)) {
    plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
    GotoDlgCtrl(IDC_WIDTH);
    return;
  }
  if (const auto* box = Item<plat::ComboBox>(IDC_COLOR); box != nullptr && box->GetCurSel() >= 0)
    m_nColorIndex = int(box->GetItemData(box->GetCurSel()));
  EndDialog(plat::IDOK);
}
