// The label setup print's dialogs.

#include "design/printing/dialogs/label_print_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"

namespace {

// Indexed by face, in the same order as the lists in FaceControls.
constexpr std::array<unsigned, 3> kFaceCaption = {43248, 43249, 43250};

// The controls of each face; the others are hidden. Each face's controls sit where the
// template puts them: the faces share the top of the dialog.
const std::array<std::vector<unsigned>, 3>& FaceControls() {
  using D = CLabelPrintSettingDlg;
  // A control in none of these lists is neither shown nor hidden by OnInitDialog, as with the
  // layout buttons. A control added for one face has to be listed here, or it keeps its template
  // state on all three.
  static const std::array<std::vector<unsigned>, 3> faces = {
      std::vector<unsigned>{D::IDC_SEQUENCE_LABEL, D::IDC_SEQUENCE, D::IDC_SEQUENCE_SPIN, D::IDC_SEQUENCE_UNIT,
                            D::IDC_SEQUENCE_COPIES_LABEL, D::IDC_SEQUENCE_COPIES, D::IDC_SEQUENCE_COPIES_SPIN,
                            D::IDC_SEQUENCE_COPIES_UNIT},
      std::vector<unsigned>{D::IDC_BY_LABELS, D::IDC_BY_PAGES, D::IDC_LABELS, D::IDC_LABELS_SPIN, D::IDC_LABELS_UNIT,
                            D::IDC_PAGES, D::IDC_PAGES_SPIN, D::IDC_PAGES_UNIT},
      std::vector<unsigned>{D::IDC_SCOPE_GROUP, D::IDC_ALL_FIELDS, D::IDC_MARKED_FIELDS, D::IDC_DB_COPIES_LABEL,
                            D::IDC_DB_COPIES, D::IDC_DB_COPIES_SPIN, D::IDC_DB_COPIES_UNIT},
  };
  return faces;
}

// Returns null when the dialog has no such spin; the users of the stored pointers test for that.
plat::SpinButton* Spin(plat::Dialog& d, unsigned id, int low, int high) {
  auto* spin = d.Item<plat::SpinButton>(id);
  if (spin != nullptr) spin->SetRange(low, high);
  return spin;
}

void Enable(plat::Dialog& d, unsigned id, bool on) {
  if (plat::Window* w = d.GetDlgItem(id)) w->EnableWindow(on);
}

}  // namespace

// --- the settings ---

const plat::CommandMap& CLabelPrintSettingDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_BY_LABELS, plat::BN_CLICKED, &CLabelPrintSettingDlg::OnSpecifyLabels),
      plat::on::Control(IDC_BY_PAGES, plat::BN_CLICKED, &CLabelPrintSettingDlg::OnSpecifyPages),
  });
  return map;
}

bool CLabelPrintSettingDlg::OnInitDialog() {
  // An unknown mode falls back to the numbering face and is written back to m_nMode, because OnOK
  // picks the counts to check from that member.
  const int face = m_nMode >= 0 && m_nMode <= 2 ? m_nMode : kFaceNumbering;
  m_nMode = face;
  // The spins of an earlier run of this dialog are gone.
  m_spinLabels = m_spinPages = m_spinSequence = m_spinSequenceCopies = m_spinDbCopies = nullptr;
  plat::Dialog::OnInitDialog();
  SetWindowText(plat::ProgramResources().String(kFaceCaption[std::size_t(face)]));
  for (int f = 0; f < 3; ++f)
    for (unsigned id : FaceControls()[std::size_t(f)])
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(f == face ? plat::SW_SHOW : plat::SW_HIDE);
  m_spinSequence = Spin(*this, IDC_SEQUENCE_SPIN, 2, 300);
  m_spinSequenceCopies = Spin(*this, IDC_SEQUENCE_COPIES_SPIN, 1, 999);
  m_spinLabels = Spin(*this, IDC_LABELS_SPIN, 1, 999);
  m_spinPages = Spin(*this, IDC_PAGES_SPIN, 1, 999);
  m_spinDbCopies = Spin(*this, IDC_DB_COPIES_SPIN, 1, 999);
  if (face == kFaceCopies) EnableCountBy(m_nCountBy == 0);
  if (face == kFaceDatabase) {
    // Only the value 1 counts as having marked rows. Otherwise the scope goes back to 0, so that
    // the exchange below does not select the button just disabled.
    Enable(*this, IDC_MARKED_FIELDS, m_bMarkedRows == 1);
    if (m_bMarkedRows != 1) m_nFieldScope = 0;
  }
  // Comes last because DoDataExchange also positions the spins: their pointers must be fetched and
  // their ranges set by then.
  UpdateData(false);
  return true;
}

// Covers the controls of all three faces, hidden ones included, so the members of the hidden faces
// must be within their limits too, or OnOK cannot close the dialog. Each limit check directly
// follows the exchange of its own value. The same limits stand in OnInitDialog and OnOK and have
// to change together.
void CLabelPrintSettingDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_LABELS, m_nLabelCount);
  dx.MinMax(m_nLabelCount, 1, 999);
  dx.Text(IDC_PAGES, m_nPageCount);
  dx.MinMax(m_nPageCount, 1, 999);
  dx.Radio(IDC_BY_LABELS, m_nCountBy);
  dx.Radio(IDC_LAYOUT_ONE_PAGE, m_nLayout);
  dx.MinMax(m_nLayout, 0, 2);
  dx.Text(IDC_SEQUENCE, m_nSequenceLength);
  dx.MinMax(m_nSequenceLength, 2, 300);
  dx.Text(IDC_SEQUENCE_COPIES, m_nSequenceCopies);
  dx.MinMax(m_nSequenceCopies, 1, 999);
  dx.Radio(IDC_ALL_FIELDS, m_nFieldScope);
  dx.Text(IDC_DB_COPIES, m_nDbCopies);
  dx.MinMax(m_nDbCopies, 1, 999);
  if (!dx.saving()) {
    // The spins start where their edits do.
    for (auto [spin, value] : {std::pair{m_spinLabels, m_nLabelCount}, {m_spinPages, m_nPageCount},
                               {m_spinSequence, m_nSequenceLength}, {m_spinSequenceCopies, m_nSequenceCopies},
                               {m_spinDbCopies, m_nDbCopies}})
      if (spin != nullptr) spin->SetPos(value);
  }
}

// Changes only which controls are enabled; m_nCountBy takes the chosen button at the next saving
// exchange.
void CLabelPrintSettingDlg::EnableCountBy(bool byLabels) {
  Enable(*this, IDC_LABELS, byLabels);
  Enable(*this, IDC_LABELS_SPIN, byLabels);
  Enable(*this, IDC_PAGES, !byLabels);
  Enable(*this, IDC_PAGES_SPIN, !byLabels);
  // Whole pages leave nothing to lay out.
  for (unsigned id : {IDC_LAYOUT_ONE_PAGE, IDC_LAYOUT_SAVING, IDC_LAYOUT_PAGES}) Enable(*this, id, byLabels);
}

void CLabelPrintSettingDlg::OnSpecifyLabels() { EnableCountBy(true); }
void CLabelPrintSettingDlg::OnSpecifyPages() { EnableCountBy(false); }

// Returns true only for a value in range. With limits 1 and 999, an entry of 1500 is replaced by
// 999, gets the focus and returns false, so the user sees the corrected number and must confirm
// again. An empty edit only gets the focus.
bool CLabelPrintSettingDlg::CheckCount(unsigned editId, plat::SpinButton* spin, int low, int high) {
  const std::u16string text = GetDlgItemText(editId);
  if (text.empty()) {
    GotoDlgCtrl(editId);
    return false;
  }
  const long long value = plat::ParseInt64(text);
  if (value >= low && value <= high) return true;
  // Clamped to the int range before narrowing, so 3000000000 becomes the largest int instead of
  // wrapping. The edit is written after the spin, so the corrected text is what remains.
  if (spin != nullptr) spin->SetPos(int(std::clamp<long long>(value, INT32_MIN, INT32_MAX)));
  SetDlgItemText(editId, plat::Format(u"%d", int(std::clamp<long long>(value, low, high))));
  GotoDlgCtrl(editId);
  return false;
}

// Closes the dialog only when the exchange succeeded and each count of the current face passes
// CheckCount. A count corrected there keeps the dialog open until the next OK.
void CLabelPrintSettingDlg::OnOK() {
  struct Count {
    unsigned edit;
    plat::SpinButton* spin;
    int low, high;
  };
  std::vector<Count> counts;
  if (m_nMode == kFaceNumbering)
    counts = {{IDC_SEQUENCE, m_spinSequence, 2, 300}, {IDC_SEQUENCE_COPIES, m_spinSequenceCopies, 1, 999}};
  else if (m_nMode == kFaceCopies)
    // Both counts are checked whichever one is chosen.
    counts = {{IDC_LABELS, m_spinLabels, 1, 999}, {IDC_PAGES, m_spinPages, 1, 999}};
  else
    counts = {{IDC_DB_COPIES, m_spinDbCopies, 1, 999}};
  // An empty count gives no message; a value out of range brings the exchange's message, and the
  // checks run all the same.
  bool anyEmpty = false;
  // Looked at before the exchange, because UpdateData would bring up its message for an empty
  // edit. When one is empty the exchange is skipped and the members keep their old values.
  for (const Count& c : counts) anyEmpty |= GetDlgItemText(c.edit).empty();
  const bool exchanged = !anyEmpty && UpdateData(true);
  // Stops at the first count that fails, which leaves the focus on that edit.
  for (const Count& c : counts)
    if (!CheckCount(c.edit, c.spin, c.low, c.high)) return;
  // The counts can all pass while the exchange failed on another control; the dialog then stays
  // open.
  if (exchanged) EndDialog(plat::IDOK);
}

// --- the choice ---

bool CLabelPrnSelectDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Each bit of m_nAvailable enables one button. m_nChoice is not compared with the bits, so the
  // two have to agree before the dialog runs.
  Enable(*this, IDC_SERIALIZATION, (m_nAvailable & kSerialization) != 0);
  Enable(*this, IDC_AUTO_COPY, (m_nAvailable & kAutoCopy) != 0);
  Enable(*this, IDC_DATABASE_AUTO_COPY, (m_nAvailable & kDatabaseAutoCopy) != 0);
  UpdateData(false);
  return true;
}

// m_nChoice is the position within the radio group, with IDC_SERIALIZATION as 0.
void CLabelPrnSelectDlg::DoDataExchange(plat::DataExchange& dx) { dx.Radio(IDC_SERIALIZATION, m_nChoice); }
