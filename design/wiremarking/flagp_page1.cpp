// The flag shape page: its start from the label, the value boxes' rules with the automatic radii,
// the width list, the spins, the profiles and their editor, and the picture with the boxes on it.
#include "design/wiremarking/flagp_page1.h"

#include <cmath>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/shape_page_kit.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/paint_surface.h"

namespace {

constexpr unsigned IDS_DIRECT_ENTRY = 43191, IDS_ROW = 43224, IDS_LENGTH_RANGE = 43227, IDS_RADIUS_RANGE = 43228,
                   IDS_WIDTH_RANGE = 43229;

// The limits are in inches and appear again in DoDataExchange and in the wizard's kShapeChecks;
// the three places have to agree. Section sizes are written with three decimals, the other lengths
// with two.
constexpr ShapePageBox kSectionBox{0.004, 125.984, IDS_LENGTH_RANGE, u"%.3f", ShapePageBox::DotStops, true};
constexpr ShapePageBox kRadiusBox{0, 125.98, IDS_RADIUS_RANGE, u"%.2f", ShapePageBox::DotGoesOn, false};
constexpr ShapePageBox kSizeBox{0.04, 125.98, IDS_WIDTH_RANGE, u"%.2f", ShapePageBox::DotStops, true};

constexpr ShapeBoxIds kShapeBoxes{{1938, 1990, 2016}, {2037, 2040, 2004}, {2036, 2039, 2011},
                                  {2038, 2041, 2017}, {2042, 2043, 2002}, 2031};

std::u16string Res(unsigned id) { return CTavikApp::LoadStringRes(id); }

}  // namespace

CFlagpPage1::CFlagpPage1(const CFlagTypeP& label, std::function<void()> preview, plat::Window* parent)
    : CFlagShapePage(IDD, parent),
      label_(label),
      preview_(std::move(preview)),
      diagram_(wire_diagram::DiagramPage::Flag, theApp().IsNonJapaneseUi()) {}

CFlagpPage1::~CFlagpPage1() = default;

const plat::CommandMap& CFlagpPage1::GetCommandMap() const {
  using P = CFlagpPage1;
  // The ranges rely on neighbouring ids: IDC_WIDTH to IDC_CORNER_RADIUS also takes in the
  // thickness box between them. Handlers bound through a range receive the control's id, which is
  // why some ranges cover a single control. Messages not listed here go on to the base page's map.
  static const plat::CommandMap map(&CFlagShapePage::GetCommandMap(), {
      plat::on::ControlRange(IDC_ROTATION0, IDC_ROTATION0 + 3, plat::BN_CLICKED, &P::OnRotation),
      plat::on::ControlRange(IDC_CIRCLE, IDC_OTHERS, plat::BN_CLICKED, &P::OnShape),
      plat::on::Control(IDC_PROFILES, plat::CBN_SELCHANGE, &P::OnProfileSelected),
      plat::on::Control(IDC_SAVE_DEL, plat::BN_CLICKED, &P::OnProfileSaveDelete),
      plat::on::ControlRange(IDC_DIAMETER, IDC_DIAMETER, plat::EN_CHANGE, &P::OnSectionChanged),
      plat::on::ControlRange(IDC_WIDTH, IDC_CORNER_RADIUS, plat::EN_CHANGE, &P::OnSectionChanged),
      plat::on::ControlRange(IDC_CIRCUMFERENCE, IDC_CIRCUMFERENCE, plat::EN_CHANGE, &P::OnSectionChanged),
      plat::on::ControlRange(IDC_DISTANCE, IDC_OVERLAP, plat::EN_CHANGE, &P::OnLengthChanged),
      plat::on::ControlRange(IDC_BAND_WIDTH, IDC_LENGTH, plat::EN_CHANGE, &P::OnLengthChanged),
      plat::on::ControlRange(IDC_4R, IDC_JOINT, plat::EN_CHANGE, &P::OnLengthChanged),
      plat::on::Control(IDC_TAPE_WIDTH, plat::CBN_SELCHANGE, &P::OnTapeWidthSelected),
      plat::on::Control(IDC_TAPE_WIDTH, plat::CBN_EDITCHANGE, &P::OnTapeWidthEdited),
      plat::on::Notify(IDC_4R_SPIN, plat::UDN_DELTAPOS, &P::OnSpin),
      plat::on::Notify(IDC_JOINT_SPIN, plat::UDN_DELTAPOS, &P::OnSpin),
      plat::on::Notify(IDC_DISTANCE_SPIN, plat::UDN_DELTAPOS, &P::OnSpin),
      plat::on::Notify(IDC_OVERLAP_SPIN, plat::UDN_DELTAPOS, &P::OnSpin),
      plat::on::Control(IDC_AUTO_4R, plat::BN_CLICKED, &P::OnAuto4R),
      plat::on::Control(IDC_AUTO_JOINT, plat::BN_CLICKED, &P::OnAutoJoint),
      plat::on::Control(IDC_UPSIDE_DOWN, plat::BN_CLICKED, &P::OnUpsideDown),
      plat::on::ControlRange(IDC_CMYK, IDC_CMYK, plat::BN_CLICKED, &P::OnCheck),
      plat::on::ControlRange(IDC_FIX, IDC_FIX, plat::BN_CLICKED, &P::OnCheck),
      plat::on::Control(IDC_COLOR, plat::CBN_SELCHANGE, &P::OnLabelColorSelected),
  });
  return map;
}

// Runs in both directions, filling the controls or reading them back. The tape width and the label
// colour are not exchanged here; their combo box handlers keep those fields up to date.
void CFlagpPage1::DoDataExchange(plat::DataExchange& dx) {
  dx.Radio(IDC_ROTATION0, rotation);
  dx.Radio(IDC_CIRCLE, shape);
  const auto number = [&dx](unsigned id, auto& field, double low, double high) {
    dx.Text(id, field);
    // The bounds are cast to the field's own type, so a float holding 125.98 is compared with the
    // float 125.98 and not with a double that differs in the last digits.
    dx.MinMax(field, decltype(+field)(low), decltype(+field)(high));
  };
  number(IDC_DIAMETER, diameter, 0.004, 125.984);
  number(IDC_THICKNESS, thickness, 0.004, 125.984);
  number(IDC_WIDTH, width, 0.004, 125.984);
  number(IDC_CORNER_RADIUS, cornerRadius, 0, 125.98);
  number(IDC_CIRCUMFERENCE, circumference, 0.004, 125.984);
  number(IDC_BAND_WIDTH, bandWidth, 0.04, 125.98);
  number(IDC_LENGTH, flagLength, 0.04, 125.98);
  number(IDC_DISTANCE, distance, 0, 125.98);
  number(IDC_OVERLAP, overlapLength, 0, 125.98);
  number(IDC_4R, labelCornerRadius, 0, 125.98);
  dx.Check(IDC_AUTO_4R, autoLabelCornerRadius);
  number(IDC_JOINT, jointRadius, 0, 125.98);
  dx.Check(IDC_AUTO_JOINT, autoJointRadius);
  dx.Check(IDC_UPSIDE_DOWN, upsideDown);
  dx.Check(IDC_CMYK, cmykPrint);
  dx.Check(IDC_FIX, fixPosition);
}

const std::filesystem::path& CFlagpPage1::File() {
  // The path is worked out on first use and kept for the life of the page.
  if (profileFile.empty()) profileFile = WireShapeProfilePath(plat::ProgramFolder());
  return profileFile;
}

void CFlagpPage1::NotifyPreview() {
  // `ready` is false while OnInitDialog fills the page, so half-loaded values do not reach the
  // preview.
  if (ready && preview_) preview_();
}

void CFlagpPage1::Write(unsigned id, double value, const char16_t* format) {
  SetDlgItemText(id, plat::Format(format, value));
}

// A radius that is worked out automatically cannot be typed or stepped, so its box and spin are
// enabled only while `automatic` is 0.
void CFlagpPage1::EnableRadius(unsigned box, unsigned spin, int automatic) {
  for (unsigned id : {box, spin})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(automatic == 0);
}

// Recomputes the automatic radii and rewrites only the boxes whose value changed. `which` names
// the radius just typed, 1 for the 4-R and 2 for the joint, so that its own box is not rewritten
// under the user's cursor.
void CFlagpPage1::UpdateRadii(int which) {
  const unsigned changed = UpdateAutoCornerRadius(which);
  if (changed & kJointRadiusChanged) Write(IDC_JOINT, jointRadius, u"%.2f");
  if (changed & kLabelCornerRadiusChanged) Write(IDC_4R, labelCornerRadius, u"%.2f");
}

// The order of loading matters: the tape width comes before the band width and the flag length
// before the overlap, because the later value is capped by the earlier one. The automatic radii
// follow once the lengths they depend on are in, and the first preview is sent last.
bool CFlagpPage1::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ready = false;
  SetBackgroundColor(RGB(255, 255, 255));
  SetSaveDelTip(*this, IDC_SAVE_DEL);
  kind = label_.kind;
  rotation = label_.rotation;
  cmykPrint = label_.cmykPrint;
  ShowControl(*this, IDC_CMYK, IsCmykModel(theApp().m_modelFlags));
  fixPosition = label_.m_nFixPosition;
  upsideDown = label_.upsideDown;
  // Only the T flag offers the upside-down choice.
  ShowControl(*this, IDC_UPSIDE_DOWN, kind == 4);
  // Sends the rotation and the check marks to their controls. The number boxes get their proper
  // text further down, through Write, once their fields are loaded.
  UpdateData(false);

  auto* widths = Item<plat::ComboBox>(IDC_TAPE_WIDTH);
  for (const std::u16string& item : BuildTapeWidthList(theApp().m_modelFlags, Res(IDS_ROW)))
    if (widths && widths->FindStringExact(-1, item) < 0) widths->AddString(item);
  tapeWidthText = label_.tapeWidthText;
  int listed = -1;
  // An empty text is left out because it is a prefix of every item and would select the first one.
  // Otherwise the first item that begins with the label's text, in either case, is chosen.
  if (widths && !tapeWidthText.empty())
    for (int i = 0; i < widths->GetCount() && listed < 0; ++i)
      if (plat::ToLower(widths->GetLBText(i)).starts_with(plat::ToLower(tapeWidthText))) listed = i;
  if (listed >= 0) {
    widths->SetCurSel(listed);
    tapeWidth = float(ParseTapeWidthItem(tapeWidthText));
  } else {
    // The label's text matches no list item, so the width is shown as a plain number: 254 tenths
    // of a millimetre read as 1.00. Clearing the text keeps ApplyTo from storing a name that no
    // longer belongs to the number.
    tapeWidthText.clear();
    tapeWidth = CTavikApp::TenthMmToInch(label_.tapeWidth);
    Write(IDC_TAPE_WIDTH, tapeWidth, u"%.2f");
  }

  TakeSectionFrom(label_);
  Write(IDC_DIAMETER, diameter, u"%.3f");
  Write(IDC_THICKNESS, thickness, u"%.3f");
  Write(IDC_WIDTH, width, u"%.3f");
  Write(IDC_CORNER_RADIUS, cornerRadius, u"%.2f");
  Write(IDC_CIRCUMFERENCE, circumference, u"%.3f");

  LoadProfileList(*this, IDC_PROFILES, File());
  if (auto* profiles = Item<plat::ComboBox>(IDC_PROFILES)) {
    // A label without a profile name shows the direct-entry item; a name that is no longer in the
    // list falls back to the first item.
    const int at = profiles->FindStringExact(-1, label_.profileName.empty() ? Res(IDS_DIRECT_ENTRY) : label_.profileName);
    profiles->SetCurSel(at < 0 ? 0 : at);
  }
  ShowShapeFields();

  // A band cannot be wider than its tape: a label with band 2.00 on tape 1.00 opens with 1.00.
  bandWidth = std::min(CTavikApp::TenthMmToInch(label_.bandWidth), tapeWidth);
  Write(IDC_BAND_WIDTH, bandWidth, u"%.2f");
  flagLength = CTavikApp::TenthMmToInch(label_.flagLength);
  Write(IDC_LENGTH, flagLength, u"%.2f");
  distance = CTavikApp::TenthMmToInch(label_.distance);
  Write(IDC_DISTANCE, distance, u"%.2f");
  // The same cap as in CFlagTypeP::EndTrack, so the box shows the overlap the layout really uses.
  overlapLength = std::min(CTavikApp::TenthMmToInch(label_.overlapLength), flagLength);
  Write(IDC_OVERLAP, overlapLength, u"%.2f");
  for (unsigned spin : {IDC_DISTANCE_SPIN, IDC_OVERLAP_SPIN, IDC_4R_SPIN, IDC_JOINT_SPIN})
    if (auto* s = Item<plat::SpinButton>(spin)) s->SetRange(0, 126);
  labelCornerRadius = CTavikApp::TenthMmToInch(label_.labelCornerRadius.cx);
  Write(IDC_4R, labelCornerRadius, u"%.2f");
  autoLabelCornerRadius = label_.autoLabelCornerRadius;
  CheckDlgButton(IDC_AUTO_4R, autoLabelCornerRadius);
  EnableRadius(IDC_4R, IDC_4R_SPIN, autoLabelCornerRadius);
  jointRadius = CTavikApp::TenthMmToInch(label_.jointRadius.cx);
  Write(IDC_JOINT, jointRadius, u"%.2f");
  autoJointRadius = label_.autoJointRadius;
  CheckDlgButton(IDC_AUTO_JOINT, autoJointRadius);
  EnableRadius(IDC_JOINT, IDC_JOINT_SPIN, autoJointRadius);
  // The returned flags are not needed, since both radius boxes are rewritten just below whether or
  // not they changed.
  UpdateAutoCornerRadius(0);
  ClampCornerRadius();
  Write(IDC_JOINT, jointRadius, u"%.2f");
  Write(IDC_4R, labelCornerRadius, u"%.2f");

  labelColor = label_.labelColor;
  colors_ = FillBackgroundColors(*this, IDC_COLOR, labelColor);
  if (auto* b = Item<plat::Button>(IDC_SAVE_DEL)) b->SetBitmap(IDB_SAVE_DEL);
  // Relies on the four shape buttons and their four bitmaps having consecutive ids in the same
  // order.
  for (unsigned i = 0; i < 4; ++i)
    if (auto* b = Item<plat::Button>(IDC_CIRCLE + i)) b->SetBitmap(IDB_CIRCLE + i);
  if (kind == 2) {
    // The I-type has no band, joint, distance or overlap.
    for (unsigned id : {IDC_BAND_WIDTH, IDC_JOINT, IDC_JOINT_SPIN, IDC_AUTO_JOINT, IDC_DISTANCE, IDC_DISTANCE_SPIN,
                        1996u, IDC_OVERLAP, IDC_OVERLAP_SPIN, 1997u})
      ShowControl(*this, id, false);
  }
  if (auto* picture = Item<plat::StaticControl>(IDC_PICTURE)) {
    // The painter holds `this` and draws from `diagram_`, so it must not be called after the page
    // is gone.
    picture->SetPainter([this](plat::PaintSurface& s) {
      diagram_.PaintDiagram(s.dc(), s.GetSize().cx, s.GetSize().cy);
    });
  }
  RenderDiagram();
  // From here on changes reach the preview, beginning with the complete starting state.
  ready = true;
  NotifyPreview();
  return true;
}

// --- the cross-section and the profiles ---

void CFlagpPage1::ShowShapeFields() { ShowShapeBoxes(*this, kShapeBoxes, *this); }

void CFlagpPage1::Refresh() {
  NotifyPreview();
  ShowShapeFields();
  RenderDiagram();
}

void CFlagpPage1::OnShape(unsigned) {
  // Kept from before UpdateData overwrites it. Clicking the shape that is already chosen leaves
  // the selected profile alone; another shape no longer matches the profile, so the list goes back
  // to direct entry.
  const int before = shape;
  UpdateData(true);
  NotifyPreview();
  ShowShapeFields();
  if (shape != before) SelectDirectEntry(*this, IDC_PROFILES);
  RenderDiagram();
}

void CFlagpPage1::OnProfileSelected() {
  // Nothing is redrawn unless a profile was really taken.
  if (TakeSelectedProfile(*this, IDC_PROFILES, File(), *this)) Refresh();
}

void CFlagpPage1::OnProfileSaveDelete() {
  if (EditProfiles(*this, IDC_PROFILES, File(), *this)) Refresh();
}

void CFlagpPage1::RenderDiagram() {
  RenderPageDiagram(*this, diagram_, IDC_PICTURE, IDC_AREA, label_.kind, shape);
}

// --- the value boxes ---

void CFlagpPage1::OnSectionChanged(unsigned id) {
  // The four section sizes share one set of rules; a null pointer stands for the corner radius,
  // which has another type and its own range and format.
  double* field = id == IDC_DIAMETER ? &diameter : id == IDC_THICKNESS ? &thickness : id == IDC_WIDTH ? &width
                                                 : id == IDC_CIRCUMFERENCE ? &circumference : nullptr;
  const double before = field ? *field : double(cornerRadius);
  const BoxTyping typed = field ? TypeIntoBox(*this, id, *field, kSectionBox)
                                : TypeIntoBox(*this, id, cornerRadius, kRadiusBox);
  if (typed != BoxTyping::Accepted) return;
  // Only a changed value parts the page from its profile: typing 0.5 over 0.500 keeps the profile
  // selected.
  if ((field ? *field : double(cornerRadius)) != before) SelectDirectEntry(*this, IDC_PROFILES);
  NotifyPreview();
}

void CFlagpPage1::OnLengthChanged(unsigned id) {
  // The 4-R recomputes the joint radius only, R' the 4-R only, the others both.
  BoxTyping typed = BoxTyping::Nothing;
  int which = 0;
  switch (id) {
    case IDC_BAND_WIDTH: typed = TypeIntoBox(*this, id, bandWidth, kSizeBox); break;
    case IDC_LENGTH: typed = TypeIntoBox(*this, id, flagLength, kSizeBox); break;
    case IDC_DISTANCE: typed = TypeIntoBox(*this, id, distance, kRadiusBox); break;
    case IDC_OVERLAP: typed = TypeIntoBox(*this, id, overlapLength, kRadiusBox); break;
    case IDC_4R:
      typed = TypeIntoBox(*this, id, labelCornerRadius, kRadiusBox);
      which = 1;
      break;
    case IDC_JOINT:
      typed = TypeIntoBox(*this, id, jointRadius, kRadiusBox);
      which = 2;
      break;
    default: return;
  }
  // Without an accepted number the radii and the preview stay as they were.
  if (typed != BoxTyping::Accepted) return;
  UpdateRadii(which);
  NotifyPreview();
}

void CFlagpPage1::OnTapeWidthSelected() {
  auto* widths = Item<plat::ComboBox>(IDC_TAPE_WIDTH);
  if (widths == nullptr || widths->GetCurSel() < 0) return;
  // Text and number are set together from the same item, so the two agree until a width is typed
  // by hand.
  tapeWidthText = widths->GetLBText(widths->GetCurSel());
  tapeWidth = float(ParseTapeWidthItem(tapeWidthText));
  UpdateRadii(0);
  NotifyPreview();
}

// A typed width stands on its own: the callback clears the item text, so the number is no longer
// tied to the list. `restore` selects the item the text came from again, and answers false when
// there is none because the present width was itself typed.
void CFlagpPage1::OnTapeWidthEdited() {
  auto* widths = Item<plat::ComboBox>(IDC_TAPE_WIDTH);
  const auto restore = [&] {
    if (tapeWidthText.empty() || widths == nullptr) return false;
    for (int i = 0; i < widths->GetCount(); ++i)
      if (plat::ToLower(widths->GetLBText(i)).starts_with(plat::ToLower(tapeWidthText))) {
        widths->SetCurSel(i);
        break;
      }
    return true;
  };
  if (TypeIntoBox(*this, IDC_TAPE_WIDTH, tapeWidth, kSizeBox, [this] { tapeWidthText.clear(); }, restore) !=
      BoxTyping::Accepted)
    return;
  UpdateRadii(0);
  NotifyPreview();
}

void CFlagpPage1::OnSpin(plat::Notification& note) {
  switch (note.id) {
    case IDC_4R_SPIN: StepBox(*this, IDC_4R, labelCornerRadius, note.delta); break;
    case IDC_JOINT_SPIN: StepBox(*this, IDC_JOINT, jointRadius, note.delta); break;
    case IDC_DISTANCE_SPIN: StepBox(*this, IDC_DISTANCE, distance, note.delta); break;
    case IDC_OVERLAP_SPIN: StepBox(*this, IDC_OVERLAP, overlapLength, note.delta); break;
    default: break;
  }
  // For a spin's delta notification, 0 lets the step go ahead.
  note.result = 0;
}

void CFlagpPage1::OnAuto4R() {
  // Reads the new check state into the field first, because the enabling and the radii below
  // depend on it.
  UpdateData(true);
  CheckDlgButton(IDC_AUTO_4R, autoLabelCornerRadius);
  EnableRadius(IDC_4R, IDC_4R_SPIN, autoLabelCornerRadius);
  UpdateRadii(0);
  NotifyPreview();
}

void CFlagpPage1::OnAutoJoint() {
  UpdateData(true);
  CheckDlgButton(IDC_AUTO_JOINT, autoJointRadius);
  EnableRadius(IDC_JOINT, IDC_JOINT_SPIN, autoJointRadius);
  // Passing 0 lets both radii be recomputed, as no radius was typed here.
  UpdateRadii(0);
  NotifyPreview();
}

void CFlagpPage1::OnUpsideDown() {
  UpdateData(true);
  CheckDlgButton(IDC_UPSIDE_DOWN, upsideDown);
  NotifyPreview();
}

// Serves the CMYK and fixed-position boxes. Neither sends a preview; the two values reach the
// label when ApplyTo writes them.
void CFlagpPage1::OnCheck(unsigned id) {
  UpdateData(true);
  CheckDlgButton(id, id == IDC_CMYK ? cmykPrint : fixPosition);
}

void CFlagpPage1::OnLabelColorSelected() {
  auto* box = Item<plat::ComboBox>(IDC_COLOR);
  if (box == nullptr || box->GetCurSel() < 0) return;
  const int before = labelColor;
  // The colour index is the item's data, not its row in the list.
  labelColor = int(box->GetItemData(box->GetCurSel()));
  if (labelColor != before) NotifyPreview();
}

void CFlagpPage1::OnRotation(unsigned id) {
  // Only the button that ends up checked counts. The four ids are consecutive, so the distance
  // from the first is the number of quarter turns.
  if (IsDlgButtonChecked(id) == 0) return;
  rotation = int(id - IDC_ROTATION0);
  NotifyPreview();
}

// --- the wizard's side ---

double CFlagpPage1::CheckedValue(unsigned control) const {
  // The ids are those of the wizard's check table, and the values are the page's fields in inches.
  // An unknown id answers 0, which would pass a range that starts at 0.
  switch (control) {
    case IDC_DIAMETER: return diameter;
    case IDC_THICKNESS: return thickness;
    case IDC_WIDTH: return width;
    case IDC_CIRCUMFERENCE: return circumference;
    case IDC_CORNER_RADIUS: return cornerRadius;
    case IDC_BAND_WIDTH: return bandWidth;
    case IDC_TAPE_WIDTH: return tapeWidth;
    case IDC_LENGTH: return flagLength;
    case IDC_DISTANCE: return distance;
    case IDC_OVERLAP: return overlapLength;
    case IDC_4R: return labelCornerRadius;
    case IDC_JOINT: return jointRadius;
    default: return 0;
  }
}

// Writes the fields without laying anything out; CFlagTypeP::ApplyWizardPages does that once both
// pages are in. The label's kind is left alone, so a preview copy keeps its kind of 9 to 11. The
// body and the cut lines must exist.
void CFlagpPage1::ApplyTo(CFlagTypeP& label) const {
  ApplySectionTo(label);
  label.profileName = SelectedProfile(*this, IDC_PROFILES);
  // The 10 and 0 match the boxes' lower limits: 0.04 inch is 10.16 tenths of a millimetre, while
  // distance, overlap and the radii may be 0.
  KeepTenthMm(bandWidth, label.bandWidth, 10);
  KeepTenthMm(distance, label.distance, 0);
  KeepTenthMm(overlapLength, label.overlapLength, 0);
  KeepPair(jointRadius, label.jointRadius, 0);
  KeepTenthMm(tapeWidth, label.tapeWidth, 10);
  label.tapeWidthText = tapeWidthText;
  KeepTenthMm(flagLength, label.flagLength, 10);
  KeepPair(labelCornerRadius, label.labelCornerRadius, 0);
  label.autoLabelCornerRadius = autoLabelCornerRadius;
  label.autoJointRadius = autoJointRadius;
  label.rotation = rotation;
  label.upsideDown = upsideDown;
  label.cmykPrint = cmykPrint;
  // Label and body carry the colour index too, so they change along with `labelColor`; the layout
  // later gives the body that colour again.
  label.m_nColorIndex = label.labelColor = label.labelBody->m_nColorIndex = labelColor;
  // The parts get the same flag as the label, so that they do not disagree on whether the position
  // is fixed.
  label.m_nFixPosition = label.labelBody->m_nFixPosition = label.cutLines->m_nFixPosition = fixPosition;
}
