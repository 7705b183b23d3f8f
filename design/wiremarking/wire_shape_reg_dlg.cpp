// The profile editor: typing correction of the five lengths, the checks before a write, and
// Register New, Overwrite and Delete on the profile file.
#include "design/wiremarking/wire_shape_reg_dlg.h"

#include <array>
#include <cmath>

#include "design/shell/tavik_app.h"
#include "design/wiremarking/wire_shape_profile.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/ui/message_box.h"

namespace {

constexpr double kMinLength = 0.004, kMaxLength = 125.984;
constexpr float kMaxRadius = 125.98f;
constexpr unsigned kMaxNameLength = 100;

// Each length's edit with its label and unit, in the order they are checked.
struct LengthGroup {
  unsigned edit, label, unit;
};
constexpr LengthGroup kDiameter{1938, 1990, 2016}, kThickness{2037, 2040, 2004}, kWidth{2036, 2039, 2011},
    kCornerRadius{2038, 2041, 2017}, kCircumference{2042, 2043, 2002};
constexpr std::array<LengthGroup, 5> kGroups{kDiameter, kThickness, kWidth, kCornerRadius, kCircumference};

// The whole text as a finite number.
bool ParseWhole(const std::u16string& text, double& value) {
  std::size_t used = 0;
  const double v = plat::ParseDouble(text, &used);
  if (used != text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

WireShapeRegDlg::WireShapeRegDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& WireShapeRegDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::ControlRange(IDC_CIRCLE, IDC_OTHERS, plat::BN_CLICKED, &WireShapeRegDlg::OnShape),
      plat::on::ControlRange(IDC_DIAMETER, IDC_DIAMETER, plat::EN_CHANGE, &WireShapeRegDlg::OnChangeLength),
      plat::on::ControlRange(IDC_THICKNESS, IDC_THICKNESS, plat::EN_CHANGE, &WireShapeRegDlg::OnChangeLength),
      plat::on::ControlRange(IDC_WIDTH, IDC_WIDTH, plat::EN_CHANGE, &WireShapeRegDlg::OnChangeLength),
      plat::on::ControlRange(IDC_CIRCUMFERENCE, IDC_CIRCUMFERENCE, plat::EN_CHANGE, &WireShapeRegDlg::OnChangeLength),
      plat::on::Control(IDC_CORNER_RADIUS, plat::EN_CHANGE, &WireShapeRegDlg::OnChangeCornerRadius),
      plat::on::Control(IDC_OVERWRITE, plat::BN_CLICKED, &WireShapeRegDlg::OnOverwrite),
      plat::on::Control(IDC_DELETE, plat::BN_CLICKED, &WireShapeRegDlg::OnDelete),
  });
  return map;
}

void WireShapeRegDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_NAME, name);
  dx.Radio(IDC_CIRCLE, shape);
  dx.Text(IDC_DIAMETER, diameter);
  dx.Text(IDC_THICKNESS, thickness);
  dx.Text(IDC_WIDTH, width);
  dx.Text(IDC_CORNER_RADIUS, cornerRadius);
  dx.Text(IDC_CIRCUMFERENCE, circumference);
}

bool WireShapeRegDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetDlgItemText(IDC_DIAMETER, plat::Format(u"%.3f", diameter));
  SetDlgItemText(IDC_THICKNESS, plat::Format(u"%.3f", thickness));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.3f", width));
  SetDlgItemText(IDC_CIRCUMFERENCE, plat::Format(u"%.3f", circumference));
  SetDlgItemText(IDC_CORNER_RADIUS, plat::Format(u"%.2f", double(cornerRadius)));
  for (unsigned i = 0; i < 4; ++i)
    if (auto* button = Item<plat::Button>(IDC_CIRCLE + i)) button->SetBitmap(IDB_CIRCLE + i);
  ShowFieldsForShape();
  return true;
}

const std::filesystem::path& WireShapeRegDlg::File() {
  if (profileFile.empty()) profileFile = WireShapeProfilePath(plat::ProgramFolder());
  return profileFile;
}

int WireShapeRegDlg::Ask(unsigned stringId) { return plat::MessageBoxById(stringId, plat::MB_YESNO, this); }

void WireShapeRegDlg::FocusControl(unsigned id) { GotoDlgCtrl(id); }

void WireShapeRegDlg::ShowFieldsForShape() {
  for (const LengthGroup& g : kGroups)
    for (unsigned id : {g.edit, g.label, g.unit})
      if (plat::Control* c = GetDlgItem(id)) {
        c->EnableWindow(false);
        c->ShowWindow(plat::SW_HIDE);
      }
  std::vector<LengthGroup> shown;
  switch (shape) {
    case 0: shown = {kDiameter}; break;
    case 1: shown = {kThickness, kWidth}; break;
    case 2: shown = {kThickness, kWidth, kCornerRadius}; break;
    default: shown = {kCircumference}; break;
  }
  for (const LengthGroup& g : shown)
    for (unsigned id : {g.edit, g.label, g.unit})
      if (plat::Control* c = GetDlgItem(id)) {
        c->EnableWindow(true);
        c->ShowWindow(plat::SW_SHOW);
      }
  // The first group shown stands where the diameter does.
  const LengthGroup& first = shown.front();
  if (first.edit == kDiameter.edit) return;
  const std::array<std::pair<unsigned, unsigned>, 3> moves{
      {{first.edit, kDiameter.edit}, {first.label, kDiameter.label}, {first.unit, kDiameter.unit}}};
  for (const auto& [from, to] : moves) {
    plat::Control* c = GetDlgItem(from);
    const plat::Control* place = GetDlgItem(to);
    if (c == nullptr || place == nullptr) continue;
    const plat::Rect r = c->GetWindowRect(), p = place->GetWindowRect();
    c->MoveWindow({p.left, p.top, p.left + r.Width(), p.top + r.Height()});
  }
}

void WireShapeRegDlg::OnShape(unsigned) {
  UpdateData(true);
  ShowFieldsForShape();
  UpdateData(false);
}

double* WireShapeRegDlg::LengthField(unsigned id) {
  switch (id) {
    case IDC_DIAMETER: return &diameter;
    case IDC_THICKNESS: return &thickness;
    case IDC_WIDTH: return &width;
    case IDC_CIRCUMFERENCE: return &circumference;
    default: return nullptr;
  }
}

// The typing rule of every length box: a number is taken (a bound in its place when it is out of
// range), "." reads as 0, anything else puts the last value back; 0 itself waits for the checks
// before a write. Held and compared in the field's own precision: the text of a bound reads back
// as that bound.
template <class T>
void WireShapeRegDlg::CorrectTyping(unsigned id, T& field, T low, T high, unsigned message, const char16_t* format) {
  const std::u16string text = GetDlgItemText(id);
  if (text.empty()) return;
  double v = 0;
  if (ParseWhole(text, v)) {
    field = T(v);
  } else if (text == u".") {
    field = 0;
    return;
  } else {
    plat::MessageBoxById(message, plat::MB_OK, this);
    if (field < low) field = low;
    // Putting the text back comes here again with a number.
    SetDlgItemText(id, plat::Format(format, double(field)));
  }
  if (field == 0 || (field >= low && field <= high)) return;
  plat::MessageBoxById(message, plat::MB_OK, this);
  field = field < low ? low : high;
  SetDlgItemText(id, plat::Format(format, double(field)));
}

void WireShapeRegDlg::OnChangeLength(unsigned id) {
  if (double* f = LengthField(id)) CorrectTyping(id, *f, kMinLength, kMaxLength, IDS_LENGTH_RANGE, u"%.3f");
}

void WireShapeRegDlg::OnChangeCornerRadius() {
  CorrectTyping(IDC_CORNER_RADIUS, cornerRadius, 0.0f, kMaxRadius, IDS_RADIUS_RANGE, u"%.2f");
}

bool WireShapeRegDlg::Validate() {
  auto refuse = [&](unsigned message, unsigned focus) {
    plat::MessageBoxById(message, plat::MB_OK, this);
    FocusControl(focus);
    return false;
  };
  if (name.empty()) return refuse(IDS_ENTER_NAME, IDC_NAME);
  // Besides the characters of the file's syntax, a name the file would read as a comment or as
  // its count key cannot be a profile.
  if (name.find_first_of(u"=[]") != std::u16string::npos || name.front() == u';' ||
      plat::EqualsNoCase(name, kWireShapeEntryKey))
    return refuse(IDS_ILLEGAL_NAME, IDC_NAME);
  if (name.size() > kMaxNameLength) return refuse(IDS_NAME_TOO_LONG, IDC_NAME);
  const std::pair<unsigned, double> lengths[] = {
      {IDC_DIAMETER, diameter}, {IDC_THICKNESS, thickness}, {IDC_WIDTH, width}, {IDC_CIRCUMFERENCE, circumference}};
  for (const auto& [id, value] : lengths)
    if (GetDlgItemText(id).empty() || value < kMinLength || value > kMaxLength) return refuse(IDS_LENGTH_RANGE, id);
  if (GetDlgItemText(IDC_CORNER_RADIUS).empty() || cornerRadius < 0 || cornerRadius > kMaxRadius)
    return refuse(IDS_RADIUS_RANGE, IDC_CORNER_RADIUS);
  return true;
}

void WireShapeRegDlg::SayWriteFailed(ProfileChange change) {
  // A lock file that is not the user's is named, as only its removal lets a change through.
  const bool lock = change == ProfileChange::LockRefused;
  const unsigned text = lock ? IDS_LOCK_REFUSED : change == ProfileChange::Busy ? IDS_FILE_HELD : IDS_WRITE_FAILED;
  const std::u16string named = (lock ? plat::LockFileBeside(File()) : File()).u16string();
  plat::MessageBox(this, plat::Format(CTavikApp::LoadStringRes(text), named), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void WireShapeRegDlg::Store() {
  const WireShapeProfile profile =
      WireShapeProfile::FromInches(shape, diameter, thickness, width, cornerRadius, circumference);
  const ProfileChange change = StoreWireShapeProfile(File(), name, profile);
  switch (change) {
    case ProfileChange::Done:
      EndDialog(plat::IDOK);
      return;
    case ProfileChange::Full:  // another program registered the last free one meanwhile
      plat::MessageBoxById(IDS_FULL, plat::MB_OK, this);
      return;
    default:
      SayWriteFailed(change);
      return;
  }
}

void WireShapeRegDlg::OnOK() {
  name = GetDlgItemText(IDC_NAME);
  if (!Validate()) return;
  // A full file takes no more, not even over a name it holds.
  if (WireShapeProfileCount(File()) >= kMaxWireShapeProfiles) {
    plat::MessageBoxById(IDS_FULL, plat::MB_OK, this);
    return;
  }
  if (ReadWireShapeProfile(File(), name) && Ask(IDS_ASK_OVERWRITE) != plat::IDYES) return;
  Store();
}

void WireShapeRegDlg::OnOverwrite() {
  name = GetDlgItemText(IDC_NAME);
  if (!Validate()) return;
  if (!ReadWireShapeProfile(File(), name)) {
    if (Ask(IDS_ASK_SAVE_NEW) != plat::IDYES) return;
    if (WireShapeProfileCount(File()) >= kMaxWireShapeProfiles) {
      plat::MessageBoxById(IDS_FULL, plat::MB_OK, this);
      return;
    }
  }
  Store();
}

void WireShapeRegDlg::OnDelete() {
  name = GetDlgItemText(IDC_NAME);
  if (name.empty()) {
    plat::MessageBoxById(IDS_ENTER_NAME, plat::MB_OK, this);
    return;
  }
  if (!ReadWireShapeProfile(File(), name)) {
    plat::MessageBoxById(IDS_CANNOT_DELETE, plat::MB_OK, this);
    return;
  }
  const std::u16string question = plat::Format(CTavikApp::LoadStringRes(IDS_ASK_DELETE), name);
  if (plat::MessageBox(this, question, {}, plat::MB_YESNO) != plat::IDYES) return;
  const ProfileChange change = DeleteWireShapeProfile(File(), name);
  switch (change) {
    case ProfileChange::Done:
      name.clear();
      EndDialog(plat::IDOK);
      return;
    case ProfileChange::Missing:  // deleted by another program meanwhile
      plat::MessageBoxById(IDS_CANNOT_DELETE, plat::MB_OK, this);
      return;
    default:
      SayWriteFailed(change);
      return;
  }
}
