// The product label setup dialog: its controls, checks and the preview of the sheet.

#include "design/printing/dialogs/new_sheet_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

// Runs the product label setup: it takes the label size, radius, cut frame and inverse colour,
// redraws the sheet as they change, and on OK turns them into a page length. An edit is copied
// into the inherited page setup values and invalidates the preview, whose painter calls
// DrawPreview. DrawPreview and OnOK both go through CurrentSetup to the new_sheet functions, so
// picture and check start from the same numbers. m_nDirection is shared state: each layout is
// given the last direction and its answer is stored back. m_takeChanges must be false while code
// fills the fields.
std::u16string Format2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return plat::FromUtf8(text);
}

}  // namespace

CNewSheetDlg::CNewSheetDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CNewSheetDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_LABEL_WIDTH, plat::EN_CHANGE, &CNewSheetDlg::OnChangeDimension),
      plat::on::Control(IDC_LABEL_HEIGHT, plat::EN_CHANGE, &CNewSheetDlg::OnChangeDimension),
      plat::on::Control(IDC_RADIUS, plat::EN_CHANGE, &CNewSheetDlg::OnChangeDimension),
      plat::on::Control(IDC_CUT_FRAME, plat::BN_CLICKED, &CNewSheetDlg::OnAddCutFrame),
      plat::on::Control(IDC_INVERSE, plat::BN_CLICKED, &CNewSheetDlg::OnInverse),
      plat::on::Control(IDC_INVERSE_COLOR, plat::CBN_SELCHANGE, &CNewSheetDlg::OnSelChangeInverseColor),
      plat::on::Control(IDC_OPEN_TEMPLATE, plat::BN_CLICKED, &CNewSheetDlg::OnOpenTemplate),
  });
  return map;
}

void CNewSheetDlg::DoDataExchange(plat::DataExchange& dx) {
  // The length has no field here, so it is brought into the model's limits on each exchange, in
  // either direction, before the fields are handled.
  m_fLength = new_sheet::LimitLengthInches(m_fLength, m_nModelFlags, m_bMultiStrip != 0, m_nStripKind);
  dx.Text(IDC_LABEL_WIDTH, m_dLabelWidth);
  dx.Text(IDC_LABEL_HEIGHT, m_dLabelHeight);
  dx.Text(IDC_RADIUS, m_dRadius);
  dx.Check(IDC_CUT_FRAME, m_bCutFrame);
  dx.Check(IDC_INVERSE, m_bInverse);
}

bool CNewSheetDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  m_rcInitial = GetWindowRect();
  if (auto* cancel = GetDlgItem(plat::IDCANCEL)) cancel->EnableWindow(m_bCancelAllowed != 0);
  if (auto* button = GetDlgItem(IDC_OPEN_TEMPLATE)) button->ShowWindow(m_bCancelAllowed == 1 ? plat::SW_HIDE : plat::SW_SHOW);
  ShowInverseColor();
  SetDlgItemText(IDC_LABEL_WIDTH, Format2(m_dLabelWidth));
  SetDlgItemText(IDC_LABEL_HEIGHT, Format2(m_dLabelHeight));
  SetDlgItemText(IDC_RADIUS, Format2(m_dRadius));

  // The inks the model prints; each item's data is its colour index.
  const ModelFlags model = theApp().m_modelFlags;
  // The tests add up: a colour index stays in the list when none of the model groups rules it out.
  // With the QLPY4 bit alone, for example, 6, 9 and 10 drop out.
  const auto offered = [model](int index) {
    if (IsCustomColorModel(model) && (index == 5 || index == 6 || index == 9)) return false;
    if ((model & (Flag(ModelBit::QLPW1) | Flag(ModelBit::QLPW4))) && (index == 5 || index == 9)) return false;
    if ((model & Flag(ModelBit::QLPY4)) && (index == 6 || index == 9 || index == 10)) return false;
    return true;
  };
  if (auto* list = Item<plat::ComboBox>(IDC_INVERSE_COLOR)) {
    for (int index : m_nColorChoices) {
      if (!offered(index)) continue;
      const int item = list->AddString(u"");
      list->SetItemData(item, static_cast<std::uintptr_t>(index));
    }
    // The items have empty text, so the painter finds the colour through the item data. Index 4 is
    // drawn as plain white without asking the application; a negative item gets the background
    // alone.
    list->SetItemPainter([list](int item, bool selected, plat::PaintSurface& surface) {
      const int index = item < 0 ? -1 : static_cast<int>(list->GetItemData(item));
      const plat::Rect r = surface.GetClientRect();
      surface.FillSolidRect(r, selected ? RGB(0, 120, 215) : RGB(255, 255, 255));
      if (index < 0) return;
      const COLORREF color = index == 4 ? RGB(255, 255, 255) : theApp().GetColorRgb(index);
      const plat::Rect swatch{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
      surface.FillSolidRect(swatch, color);
      surface.FrameRect(swatch, RGB(0, 0, 0));
    });
    // The first entry is the fallback when the stored colour is not offered for this model.
    // m_nInverseColor itself changes on a new selection or on OK, not here.
    if (list->GetCount() > 0) list->SetCurSel(0);
    for (int i = 0; i < list->GetCount(); ++i)
      if (static_cast<int>(list->GetItemData(i)) == m_nInverseColor) list->SetCurSel(i);
  }
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& surface) { DrawPreview(surface); });
  // Set last, so that the change notifications from filling the fields above cannot read a
  // half-filled dialog.
  m_takeChanges = true;
  return true;
}

void CNewSheetDlg::ShowInverseColor() {
  for (unsigned id : {IDC_INVERSE_LABEL, IDC_INVERSE_COLOR})
    if (auto* c = GetDlgItem(id)) c->ShowWindow(m_bInverse ? plat::SW_SHOW : plat::SW_HIDE);
}

// A field is empty for a moment while the user retypes it; OnChangeDimension then leaves the
// values and the preview as they were.
bool CNewSheetDlg::HasEmptyDimension() const {
  return GetDlgItemText(IDC_LABEL_WIDTH).empty() || GetDlgItemText(IDC_LABEL_HEIGHT).empty() ||
         GetDlgItemText(IDC_RADIUS).empty();
}

void CNewSheetDlg::OnChangeDimension() {
  // The fields are filled one by one while the dialog starts or shows corrected values: nothing
  // is taken before all are.
  if (!m_takeChanges || HasEmptyDimension()) return;
  if (UpdateData(true)) RedrawPreview();
}

void CNewSheetDlg::OnPaint(plat::PaintSurface&) { RedrawPreview(); }

// Writing the fields raises the same change notifications as typing does, so they are ignored
// until all fields hold their new values.
void CNewSheetDlg::ShowValues() {
  m_takeChanges = false;
  UpdateData(false);
  m_takeChanges = true;
}

void CNewSheetDlg::RedrawPreview() {
  if (auto* preview = GetDlgItem(IDC_PREVIEW)) preview->Invalidate();
}

void CNewSheetDlg::OnAddCutFrame() {
  UpdateData(true);
  RedrawPreview();
}

void CNewSheetDlg::OnInverse() {
  // The check box must be read first, because ShowInverseColor decides by m_bInverse.
  UpdateData(true);
  ShowInverseColor();
  RedrawPreview();
}

void CNewSheetDlg::OnSelChangeInverseColor() {
  UpdateData(true);
  // The colour list is not part of DoDataExchange, so its selection is read by hand, here and in
  // OnOK.
  if (auto* list = Item<plat::ComboBox>(IDC_INVERSE_COLOR); list && list->GetCurSel() >= 0)
    m_nInverseColor = static_cast<int>(list->GetItemData(list->GetCurSel()));
  RedrawPreview();
}

void CNewSheetDlg::OnOpenTemplate() {
  // The dialog closes as cancelled, so this flag is what tells a request for a template from a
  // plain cancel.
  m_templateRequested = true;
  EndDialog(plat::IDCANCEL);
}

new_sheet::Setup CNewSheetDlg::CurrentSetup() const {
  new_sheet::Setup s;
  s.width = m_dLabelWidth;
  s.height = m_dLabelHeight;
  s.radius = m_dRadius;
  s.gapColumns = m_dMarginH;
  s.gapRows = m_dMarginV;
  s.columns = m_nColumns;
  s.rows = m_nRows;
  s.direction = m_nDirection;
  return s;
}

void CNewSheetDlg::OnOK() {
  m_nOutputMode = 4;
  if (auto* list = Item<plat::ComboBox>(IDC_INVERSE_COLOR); list && list->GetCurSel() >= 0)
    m_nInverseColor = static_cast<int>(list->GetItemData(list->GetCurSel()));
  if (!UpdateData(true)) return;
  // The direction the preview shows for these values, also when it has not been painted since.
  m_nDirection = new_sheet::LayOut(CurrentSetup(), m_nModelFlags, m_nDirection).direction;
  new_sheet::Setup s = CurrentSetup();
  const new_sheet::Check check = new_sheet::CheckSetup(s, m_nModelFlags);
  // CheckSetup may have corrected the copy, so all of it is taken back before the result is looked
  // at, whether the setup passed or not.
  m_dLabelWidth = s.width;
  m_dLabelHeight = s.height;
  m_dRadius = s.radius;
  m_dMarginH = s.gapColumns;
  m_dMarginV = s.gapRows;
  m_nColumns = s.columns;
  m_nRows = s.rows;
  if (check.focus != 0) {
    // The corrected values stay in the fields; the gaps and counts have no field here.
    ShowValues();
    // CheckSetup can name a gap or a count, which have no control in this dialog; the focus then
    // stays where it is and the message still appears.
    if (GetDlgItem(check.focus) != nullptr) GotoDlgCtrl(check.focus);
    plat::MessageBox(this, check.message, {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  // The check gives whole millimetres and the conversion takes tenths: 84 mm goes in as 840.
  m_fLength = CTavikApp::TenthMmToInch(10 * check.lengthMm);
  ShowValues();
  EndDialog(plat::IDOK);
}

void CNewSheetDlg::DrawPreview(plat::PaintSurface& surface) {
  const new_sheet::PreviewLayout p = new_sheet::LayOut(CurrentSetup(), m_nModelFlags, m_nDirection);
  // Kept for the next layout, which falls back on it when the label fits across neither way.
  m_nDirection = p.direction;
  plat::Dc& dc = surface.dc();
  const plat::Rect area = surface.GetClientRect();
  surface.FillSolidRect(area, m_previewBackColor);

  const int width = area.Width(), height = area.Height();
  const int insetX = width / 40;
  int insetY = height / 40;
  const double A = p.across, L = p.length;
  if (p.direction == 1) {
    const double innerH = height - height / 20, innerW = width - width / 20;
    // Centres a sheet that is flatter than the inset area. In a 400 by 200 area, A = 1000 and L =
    // 4000 give innerW 380 and innerH 190; the sheet becomes 95 high, so insetY is (190 - 95) / 2
    // + 5, cut to 52. With direction 0 the sheet stays at the top left inset.
    if (A / L < innerH / innerW) insetY = static_cast<int>((innerH - innerW / L * A) / 2 + height / 40);
  }
  const int boxW = width - 2 * insetX, boxH = height - 2 * insetY;
  const double extentX = p.direction == 0 ? A : L, extentY = p.direction == 0 ? L : A;
  // The sheet keeps its proportions inside the inset area.
  int devW = boxW, devH = boxH;
  // If the box is relatively taller than the sheet, the width is filled and the height derived;
  // otherwise the height is filled and the width derived.
  if (double(boxH) / boxW > extentY / extentX) devH = static_cast<int>(std::lround(boxW * extentY / extentX));
  else devW = static_cast<int>(std::lround(boxH * extentX / extentY));

  plat::SavedDc saved(dc);
  // From here on drawing is in 0.1 mm, so the layout's numbers serve as coordinates directly and
  // the viewport does the scaling.
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(static_cast<int>(extentX), static_cast<int>(extentY));
  dc.SetViewportOrg(insetX, insetY);
  // A very small preview could round an extent down to zero; at least one pixel is kept for the
  // mapping.
  dc.SetViewportExt(std::max(devW, 1), std::max(devH, 1));

  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  dc.SelectObject(plat::Brush::Solid(RGB(128, 128, 128)));
  dc.Rectangle(0, 0, static_cast<int>(extentX), static_cast<int>(extentY));

  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, m_bCutFrame ? RGB(51, 204, 204) : RGB(0, 0, 0)));
  bool first = true;
  for (int c = 0; c < p.columns; ++c) {
    // Stops at the first column that would cross the sheet's edge. With width 500, gap 20 and
    // extent 1000 the second column would end at 1020, so one is drawn. Rows follow the same rule.
    if ((c + 1) * p.width + c * p.gapColumns > extentX) break;
    for (int r = 0; r < p.rows; ++r) {
      if ((r + 1) * p.height + r * p.gapRows > extentY) break;
      // The first label drawn carries the chosen colour as the sample; the others are light grey.
      const COLORREF fill = !first ? RGB(212, 212, 212)
                            : m_bInverse ? theApp().GetColorRgb(m_nInverseColor)
                                         : m_previewLabelColor;
      first = false;
      dc.SelectObject(plat::Brush::Solid(fill));
      const int x = c * (p.width + p.gapColumns), y = r * (p.height + p.gapRows);
      // RoundRect takes the full width and height of the corner ellipse, which is why the layout
      // supplies a diameter and not the radius.
      dc.RoundRect(x, y, x + p.width, y + p.height, p.corner, p.corner);
    }
  }
}

void RegisterPageSetupDialog() {
  SetPageSetupDialog([](CPageSetupValues& values) {
    CNewSheetDlg dialog;
    static_cast<CPageSetupValues&>(dialog) = values;
    const bool accepted = dialog.DoModal() == plat::IDOK;
    // Copied back after a cancel too, since m_templateRequested has to reach the caller. Edits
    // already taken come along, so the returned flag decides whether they count.
    values = dialog;
    return accepted;
  });
}
