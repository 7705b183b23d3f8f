/*
 * Collects copy counts, spacings and a start position for two ways of placing copies: a plain run
 * and one driven by database rows. Both dialogs share the helpers at the top, so they apply the
 * same spacing limits. The spacing spin buttons go through StepCopySpacing, which works on the
 * edit's text and returns the value for the dialog's field.
 */
#include "design/numbering/place_copy_dlg.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/controls.h"

// Steps from the text in the edit and not from the stored field, so a value typed but not yet read
// is counted. A delta of 1 turns "0.08" into "0.09", provided the limits allow it.
float StepCopySpacing(plat::Dialog& dialog, unsigned editId, const plat::Notification& note) {
  const double v = std::clamp(plat::ParseDouble(dialog.GetDlgItemText(editId)) + note.delta / 100.0,
                              double(kMinCopySpacing), double(kMaxCopySpacing));
  const std::u16string text = plat::Format(u"%.2f", v);
  dialog.SetDlgItemText(editId, text);
  // The value is read back from the rounded text, so the caller's field equals what the user sees.
  return float(plat::ParseDouble(text));
}

namespace {

void SetSpinRange(plat::Dialog& d, unsigned id, int low, int high) {
  if (auto* spin = d.Item<plat::SpinButton>(id)) spin->SetRange(low, high);
}

void ExchangeSpacing(plat::DataExchange& dx, unsigned id, float& value) {
  dx.Text(id, value);
  dx.MinMax(value, kMinCopySpacing, kMaxCopySpacing);
}

// The two ids are those CNumbering2Dlg gives its start position buttons. A negative start disables
// both, and the dialogs then leave them out of their exchange.
void OfferStart(plat::Dialog& d, int start) {
  if (start >= 0) return;
  d.GetDlgItem(1874)->EnableWindow(false);
  d.GetDlgItem(1875)->EnableWindow(false);
}

}  // namespace

// --- Auto Copy Settings ---

const plat::CommandMap& CPlaceCopyDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_HORZ_SPIN, plat::UDN_DELTAPOS, &CPlaceCopyDlg::OnSpinHorz),
      plat::on::Notify(IDC_VERT_SPIN, plat::UDN_DELTAPOS, &CPlaceCopyDlg::OnSpinVert),
  });
  return map;
}

bool CPlaceCopyDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_COPIES, plat::Format(u"%d", m_nCopies));
  SetDlgItemText(IDC_HORZ, plat::Format(u"%.2f", m_fHorzSpacing));
  SetDlgItemText(IDC_VERT, plat::Format(u"%.2f", m_fVertSpacing));
  // DoDataExchange enforces the same 2 to 300, because a number can also be typed past the spin
  // button.
  SetSpinRange(*this, IDC_COPIES_SPIN, 2, 300);
  SetSpinRange(*this, IDC_HORZ_SPIN, 0, 630);
  SetSpinRange(*this, IDC_VERT_SPIN, 0, 630);
  OfferStart(*this, m_nStartPosition);
  return true;
}

void CPlaceCopyDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_COPIES, m_nCopies);
  dx.MinMax(m_nCopies, 2, 300);
  ExchangeSpacing(dx, IDC_HORZ, m_fHorzSpacing);
  ExchangeSpacing(dx, IDC_VERT, m_fVertSpacing);
  if (m_nStartPosition >= 0) dx.Radio(IDC_FROM_CORNER, m_nStartPosition);
}

void CPlaceCopyDlg::OnSpinHorz(plat::Notification& note) {
  m_fHorzSpacing = StepCopySpacing(*this, IDC_HORZ, note);
  // 0 allows the spin button's own position to change too.
  note.result = 0;
}

void CPlaceCopyDlg::OnSpinVert(plat::Notification& note) {
  m_fVertSpacing = StepCopySpacing(*this, IDC_VERT, note);
  note.result = 0;
}

// --- Database Auto Copy ---

const plat::CommandMap& CPlaceCsvRecordDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_HORZ_SPIN, plat::UDN_DELTAPOS, &CPlaceCsvRecordDlg::OnSpinHorz),
      plat::on::Notify(IDC_VERT_SPIN, plat::UDN_DELTAPOS, &CPlaceCsvRecordDlg::OnSpinVert),
  });
  return map;
}

bool CPlaceCsvRecordDlg::OnInitDialog() {
  // Set before the base call, so that an exchange run from there already sees it. With no linked
  // records, -1 keeps the row buttons out of the exchange; otherwise each opening starts again at
  // the first choice.
  m_nRowOption = m_bRecordsLinked ? 0 : -1;
  plat::Dialog::OnInitDialog();
  GetDlgItem(IDC_ALL_ROWS)->EnableWindow(m_bRecordsLinked);
  // Marked rows can be chosen only if at least one row is marked.
  GetDlgItem(IDC_MARKED_ROWS)->EnableWindow(m_bRecordsLinked && m_nMarkedRows > 0);
  SetDlgItemText(IDC_HORZ, plat::Format(u"%.2f", m_fHorzSpacing));
  SetDlgItemText(IDC_VERT, plat::Format(u"%.2f", m_fVertSpacing));
  SetSpinRange(*this, IDC_HORZ_SPIN, 0, 630);
  SetSpinRange(*this, IDC_VERT_SPIN, 0, 630);
  SetSpinRange(*this, IDC_COPIES_SPIN, 1, 9);
  OfferStart(*this, m_nStartPosition);
  return true;
}

void CPlaceCsvRecordDlg::DoDataExchange(plat::DataExchange& dx) {
  ExchangeSpacing(dx, IDC_HORZ, m_fHorzSpacing);
  ExchangeSpacing(dx, IDC_VERT, m_fVertSpacing);
  // The row choice and the start position are separate radio groups, each skipped while its value
  // is negative.
  if (m_nRowOption >= 0) dx.Radio(IDC_ALL_ROWS, m_nRowOption);
  dx.Text(IDC_COPIES, m_nCopies);
  dx.MinMax(m_nCopies, 1, 9);
  if (m_nStartPosition >= 0) dx.Radio(IDC_FROM_CORNER, m_nStartPosition);
}

void CPlaceCsvRecordDlg::OnSpinHorz(plat::Notification& note) {
  m_fHorzSpacing = StepCopySpacing(*this, IDC_HORZ, note);
  note.result = 0;
}

void CPlaceCsvRecordDlg::OnSpinVert(plat::Notification& note) {
  m_fVertSpacing = StepCopySpacing(*this, IDC_VERT, note);
  note.result = 0;
}
