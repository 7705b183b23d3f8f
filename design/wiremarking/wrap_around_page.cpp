// The wrap-around shape page: its start from the label, the value boxes' rules and follow-ups,
// the lists, the profiles and their editor, and the picture with the boxes placed on it.
#include "design/wiremarking/wrap_around_page.h"

#include <cmath>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/shape_page_kit.h"
#include "design/wiremarking/wrap_around.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/paint_surface.h"

namespace {

constexpr unsigned IDS_DIRECT_ENTRY = 43191, IDS_TURNS = 43192, IDS_ROW = 43224, IDS_LENGTH_RANGE = 43227,
                   IDS_RADIUS_RANGE = 43228, IDS_WIDTH_RANGE = 43229;

constexpr ShapePageBox kSectionBox{0.004, 125.984, IDS_LENGTH_RANGE, u"%.3f", ShapePageBox::DotStops, true};
constexpr ShapePageBox kRadiusBox{0, 125.98, IDS_RADIUS_RANGE, u"%.2f", ShapePageBox::DotGoesOn, false};
// Differs from kRadiusBox only in how a typed dot is treated, which goes with On4RChanged reacting
// to more than accepted values.
constexpr ShapePageBox k4RBox{0, 125.98, IDS_RADIUS_RANGE, u"%.2f", ShapePageBox::DotNotifies, false};
constexpr ShapePageBox kWidthBox{0.04, 125.98, IDS_WIDTH_RANGE, u"%.2f", ShapePageBox::DotGoesOn, true};

// The shape boxes with their captions and units.
constexpr ShapeBoxIds kShapeBoxes{{2051, 2084, 2100}, {2054, 2096, 2102}, {2052, 2099, 2101},
                                  {2053, 2098, 2107}, {2055, 2097, 2103}, 2091};

std::u16string Res(unsigned id) { return CTavikApp::LoadStringRes(id); }

// List positions for 25, 50 and 100 percent; OnOverlapSelected holds the inverse and must keep the
// same order. Callers deal with 0, a typed length, before they come here.
int OverlapItem(int percent) { return percent == 25 ? 0 : percent == 50 ? 1 : 2; }
// Positions for 100, 125, 150 and 200 percent, inverted in OnLaminateSelected. Any other value
// lands on the last item, so 0 must be handled first.
int LaminateItem(int percent) { return percent == 100 ? 0 : percent == 125 ? 1 : percent == 150 ? 2 : 3; }

}  // namespace

CWrapAroundPage1::CWrapAroundPage1(const CWrapAround& label, std::function<void()> preview, plat::Window* parent)
    : CWrapAroundShapePage(IDD, parent),
      label_(label),
      preview_(std::move(preview)),
      diagram_(wire_diagram::DiagramPage::WrapAround, theApp().IsNonJapaneseUi()) {}

CWrapAroundPage1::~CWrapAroundPage1() = default;

const plat::CommandMap& CWrapAroundPage1::GetCommandMap() const {
  using P = CWrapAroundPage1;
  // Built once and shared by all pages of this class. The ranges rely on consecutive control ids:
  // a new control numbered inside one would reach its handler, and OnSectionChanged would take it
  // for the corner radius, OnCheck for the fixed position.
  static const plat::CommandMap map(&CWrapAroundShapePage::GetCommandMap(), {
      plat::on::ControlRange(IDC_ROTATION0, IDC_ROTATION0 + 3, plat::BN_CLICKED, &P::OnRotation),
      plat::on::ControlRange(IDC_CIRCLE, IDC_OTHERS, plat::BN_CLICKED, &P::OnShape),
      plat::on::Control(IDC_PROFILES, plat::CBN_SELCHANGE, &P::OnProfileSelected),
      plat::on::ControlRange(IDC_DIAMETER, IDC_CIRCUMFERENCE, plat::EN_CHANGE, &P::OnSectionChanged),
      plat::on::Control(IDC_TAPE_WIDTH, plat::CBN_SELCHANGE, &P::OnTapeWidthSelected),
      plat::on::Control(IDC_TAPE_WIDTH, plat::CBN_EDITCHANGE, &P::OnTapeWidthEdited),
      plat::on::Control(IDC_OVERLAP, plat::CBN_SELCHANGE, &P::OnOverlapSelected),
      plat::on::Control(IDC_OVERLAP, plat::CBN_EDITCHANGE, &P::OnOverlapEdited),
      plat::on::Control(IDC_LAMINATE, plat::CBN_SELCHANGE, &P::OnLaminateSelected),
      plat::on::Control(IDC_LAMINATE, plat::CBN_EDITCHANGE, &P::OnLaminateEdited),
      plat::on::Control(IDC_TACK, plat::EN_CHANGE, &P::OnTackChanged),
      plat::on::Control(IDC_4R, plat::EN_CHANGE, &P::On4RChanged),
      plat::on::Notify(IDC_4R_SPIN, plat::UDN_DELTAPOS, &P::On4RSpin),
      plat::on::Control(IDC_AUTO_4R, plat::BN_CLICKED, &P::OnAuto4R),
      plat::on::Control(IDC_COLOR, plat::CBN_SELCHANGE, &P::OnColorSelected),
      plat::on::ControlRange(IDC_CMYK, IDC_FIX, plat::BN_CLICKED, &P::OnCheck),
      plat::on::Control(IDC_SAVE_DEL, plat::BN_CLICKED, &P::OnSaveDel),
  });
  return map;
}

// Serves both directions: UpdateData(true) fills the fields, UpdateData(false) the controls. Tape
// width, overlap and laminate are absent because their combo boxes hold either a list text or a
// number; their own handlers keep those fields current.
void CWrapAroundPage1::DoDataExchange(plat::DataExchange& dx) {
  dx.Radio(IDC_ROTATION0, rotation);
  dx.Radio(IDC_CIRCLE, shape);
  const auto number = [&dx](unsigned id, auto& field, double low, double high) {
    dx.Text(id, field);
    // The unary plus drops the reference from the field's type, so the limits are converted to the
    // field's own type. A float field is thus compared with 125.98 rounded to float, and rounding
    // alone cannot refuse the top value.
    dx.MinMax(field, decltype(+field)(low), decltype(+field)(high));
  };
  number(IDC_DIAMETER, diameter, 0.004, 125.984);
  number(IDC_THICKNESS, thickness, 0.004, 125.984);
  number(IDC_WIDTH, width, 0.004, 125.984);
  number(IDC_CORNER_RADIUS, cornerRadius, 0, 125.98);
  number(IDC_CIRCUMFERENCE, circumference, 0.004, 125.984);
  number(IDC_TACK, tackLength, 0, 125.98);
  dx.Text(IDC_VISIBLE, visibleCircumference);
  dx.Text(IDC_4R, labelCornerRadius);
  dx.Check(IDC_AUTO_4R, autoLabelCornerRadius);
  dx.Check(IDC_CMYK, cmykPrint);
  dx.Check(IDC_FIX, fixPosition);
}

const std::filesystem::path& CWrapAroundPage1::File() {
  // Looked up on first use and then kept; a path already set is left alone.
  if (profileFile.empty()) profileFile = WireShapeProfilePath(plat::ProgramFolder());
  return profileFile;
}

void CWrapAroundPage1::NotifyPreview() {
  // While OnInitDialog fills the controls, `ready` is 0, so change handlers set off by those
  // writes cannot start a preview from half-loaded fields.
  if (ready == 1 && preview_) preview_();
}

void CWrapAroundPage1::Write(unsigned id, double value, const char16_t* format) {
  SetDlgItemText(id, plat::Format(format, value));
}

void CWrapAroundPage1::UpdateReadOut() {
  // A derived value, refreshed by the handlers for section, overlap, laminate and tack. The tape
  // width and label corner radius handlers do not need it.
  visibleCircumference = CalcVisibleCircumference();
  Write(IDC_VISIBLE, visibleCircumference, u"%.3f");
}

bool CWrapAroundPage1::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ready = 0;
  SetBackgroundColor(RGB(255, 255, 255));
  SetSaveDelTip(*this, IDC_SAVE_DEL);
  kind = label_.kind;
  rotation = label_.rotation;
  cmykPrint = label_.cmykPrint;
  ShowControl(*this, IDC_CMYK, IsCmykModel(theApp().m_modelFlags));
  fixPosition = label_.m_nFixPosition;
  // Puts the rotation and the check boxes on screen. The number boxes get the label's values
  // further down, each written with its own format.
  UpdateData(false);

  // Label widths that fill whole rows, each text once.
  auto* widths = Item<plat::ComboBox>(IDC_TAPE_WIDTH);
  for (const std::u16string& item : BuildTapeWidthList(theApp().m_modelFlags, Res(IDS_ROW)))
    if (widths && widths->FindStringExact(-1, item) < 0) widths->AddString(item);
  tapeWidthText = label_.tapeWidthText;
  // A non-empty tapeWidthText means the width was picked from the list. It counts only if the list
  // built for the current model still has that item; otherwise the text is cleared and the stored
  // width is shown as a typed number.
  const int listed = widths && !tapeWidthText.empty() ? widths->FindStringExact(-1, tapeWidthText) : -1;
  if (listed >= 0) {
    widths->SetCurSel(listed);
    // Parsed from the item's text and not converted from the label's tenths of a millimetre, so
    // the listed width comes back without that rounding.
    tapeWidth = float(ParseTapeWidthItem(tapeWidthText));
  } else {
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
    // A label without a profile name selects the direct-entry item. A name the file no longer
    // holds gives -1 and falls back to the first item.
    const int at = profiles->FindStringExact(-1, label_.profileName.empty() ? Res(IDS_DIRECT_ENTRY) : label_.profileName);
    profiles->SetCurSel(at < 0 ? 0 : at);
  }
  ShowSectionFields();

  overlapLength = CTavikApp::TenthMmToInch(label_.overlapLength);
  laminateLength = CTavikApp::TenthMmToInch(label_.laminateLength);
  tackLength = CTavikApp::TenthMmToInch(label_.tackLength);
  overlapPercent = label_.overlapPercent;
  laminatePercent = label_.laminatePercent;
  tackPercent = label_.tackPercent;
  int P = 0, O = 0, Lm = 0, Tk = 0;
  // Runs after the lengths and percentages are loaded, because the results cap the overlap and
  // tack shown below.
  CalcSegmentLengths(&P, &O, &Lm, &Tk);
  const bool overlapped = kind == 0 || kind == 5 || kind == 6 || kind == 7 || kind == 12 || kind == 13;
  const bool tacked = kind == 5 || kind == 6 || kind == 12 || kind == 13;
  // The smaller of the stored and the calculated length is shown: a stored 60 with a calculated 45
  // tenths of a millimetre appears as 45, in inches. The laminate length is not capped.
  if (overlapped) overlapLength = std::min(overlapLength, CTavikApp::TenthMmToInch(O));
  if (tacked) tackLength = std::min(tackLength, CTavikApp::TenthMmToInch(Tk));

  if (auto* overlap = Item<plat::ComboBox>(IDC_OVERLAP)) {
    for (unsigned i = 0; i < 3; ++i) overlap->AddString(Res(IDS_TURNS + i));
    // A percentage of 0 marks a length typed by the user, which is shown as a number; any other
    // value is shown as a list item.
    if (overlapPercent == 0) Write(IDC_OVERLAP, overlapLength, u"%.2f");
    else overlap->SetCurSel(OverlapItem(overlapPercent));
  }
  if (auto* laminate = Item<plat::ComboBox>(IDC_LAMINATE)) {
    // Overlap uses strings 0 to 2 after IDS_TURNS and laminate 2 to 5, so both share the text for
    // 100 percent. The order added here is the order LaminateItem counts in.
    for (unsigned i = 2; i < 6; ++i) laminate->AddString(Res(IDS_TURNS + i));
    if (laminatePercent == 0) Write(IDC_LAMINATE, laminateLength, u"%.2f");
    else laminate->SetCurSel(LaminateItem(laminatePercent));
  }
  Write(IDC_TACK, tackLength, u"%.2f");

  labelCornerRadius = CTavikApp::TenthMmToInch(label_.labelCornerRadius.cx);
  Write(IDC_4R, labelCornerRadius, u"%.2f");
  if (auto* spin = Item<plat::SpinButton>(IDC_4R_SPIN)) spin->SetRange(0, 126);
  autoLabelCornerRadius = label_.autoLabelCornerRadius;
  CheckDlgButton(IDC_AUTO_4R, autoLabelCornerRadius);
  // The radius can be edited by hand only while the automatic one is off.
  for (unsigned id : {IDC_4R, IDC_4R_SPIN})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(autoLabelCornerRadius == 0);
  ApplyAutoRadius();
  ClampManualRadius();
  // Written a second time because the automatic radius or the clamp may have changed the field
  // since the first write.
  Write(IDC_4R, labelCornerRadius, u"%.2f");
  UpdateReadOut();

  labelColor = label_.labelColor;
  colors_ = FillBackgroundColors(*this, IDC_COLOR, labelColor);

  if (auto* b = Item<plat::Button>(IDC_SAVE_DEL)) b->SetBitmap(IDB_SAVE_DEL);
  for (unsigned i = 0; i < 4; ++i)
    if (auto* b = Item<plat::Button>(IDC_CIRCLE + i)) b->SetBitmap(IDB_CIRCLE + i);

  // What the kind does not use.
  const int k = kind >= 7 ? (kind == 7 ? 0 : kind == 8 ? 1 : kind - 7) : kind;
  // `k` folds the preview kinds back onto the real ones, 12 to 5 and 13 to 6 for example. Laminate
  // is left for kinds 1 and 6, tack for 5 and 6, overlap for all but 1; the second id in each list
  // is hidden along with its box.
  for (unsigned id : {unsigned(IDC_LAMINATE), 1998u}) ShowControl(*this, id, k != 0 && k != 5);
  for (unsigned id : {unsigned(IDC_TACK), 2001u}) ShowControl(*this, id, k != 0 && k != 1);
  for (unsigned id : {unsigned(IDC_OVERLAP), 2134u}) ShowControl(*this, id, k != 1);
  if (auto* picture = Item<plat::StaticControl>(IDC_PICTURE)) {
    // The painter holds `this` and draws from diagram_ at the picture's current size, so it must
    // not be called once the page is gone.
    picture->SetPainter([this](plat::PaintSurface& s) {
      diagram_.PaintDiagram(s.dc(), s.GetSize().cx, s.GetSize().cy);
    });
  }
  RenderDiagram();
  // Must come before the call below, which does nothing while `ready` is 0; this gives one preview
  // with every field loaded.
  ready = 1;
  NotifyPreview();
  return true;
}

// --- the profiles ---

void CWrapAroundPage1::SelectDirectEntry() { ::SelectDirectEntry(*this, IDC_PROFILES); }

void CWrapAroundPage1::OnProfileSelected() {
  // A profile can replace the shape and all its sizes, so boxes, read-out and picture are
  // refreshed together. SelectDirectEntry is not called, as it would drop the profile just picked.
  if (!TakeSelectedProfile(*this, IDC_PROFILES, File(), *this)) return;
  NotifyPreview();
  ShowSectionFields();
  UpdateReadOut();
  RenderDiagram();
}

void CWrapAroundPage1::OnSaveDel() {
  if (!EditProfiles(*this, IDC_PROFILES, File(), *this)) return;
  NotifyPreview();
  ShowSectionFields();
  UpdateReadOut();
  RenderDiagram();
}

// --- the shape and its boxes ---

void CWrapAroundPage1::ShowSectionFields() { ShowShapeBoxes(*this, kShapeBoxes, *this); }

void CWrapAroundPage1::RenderDiagram() {
  RenderPageDiagram(*this, diagram_, IDC_PICTURE, IDC_AREA, label_.kind, shape);
}

void CWrapAroundPage1::OnShape(unsigned) {
  // Remembered because UpdateData overwrites `shape`. Clicking the shape already chosen keeps the
  // profile; a different shape no longer matches it, so the list goes to direct entry.
  const int before = shape;
  UpdateData(true);
  ShowSectionFields();
  UpdateReadOut();
  if (shape != before) SelectDirectEntry();
  RenderDiagram();
  NotifyPreview();
}

void CWrapAroundPage1::OnSectionChanged(unsigned id) {
  // The corner radius has no pointer here because its type differs from the double fields; a null
  // `field` stands for it throughout this method.
  double* field = id == IDC_DIAMETER ? &diameter : id == IDC_THICKNESS ? &thickness : id == IDC_WIDTH ? &width
                                                 : id == IDC_CIRCUMFERENCE ? &circumference : nullptr;
  // Compared after the typing so that writing the same number back into a box does not detach the
  // selected profile.
  const double before = field ? *field : double(cornerRadius);
  const BoxTyping typed = field ? TypeIntoBox(*this, id, *field, kSectionBox)
                                : TypeIntoBox(*this, id, cornerRadius, kRadiusBox);
  // Text that is not accepted stops here, leaving the read-out, the automatic radius, the profile
  // and the preview alone.
  if (typed != BoxTyping::Accepted) return;
  UpdateReadOut();
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  if ((field ? *field : double(cornerRadius)) != before) SelectDirectEntry();
  NotifyPreview();
}

// --- the label's own lengths ---

void CWrapAroundPage1::OnTapeWidthSelected() {
  auto* widths = Item<plat::ComboBox>(IDC_TAPE_WIDTH);
  if (widths == nullptr || widths->GetCurSel() < 0) return;
  // The item's text is kept as it stands, because the label stores it and OnInitDialog looks for
  // exactly that text when the wizard opens again.
  tapeWidthText = widths->GetLBText(widths->GetCurSel());
  tapeWidth = float(ParseTapeWidthItem(tapeWidthText));
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  NotifyPreview();
}

void CWrapAroundPage1::OnTapeWidthEdited() {
  auto* widths = Item<plat::ComboBox>(IDC_TAPE_WIDTH);
  // Puts the list choice back after typing that cannot stand. False means the width was itself
  // typed, so there is no item to return to.
  const auto restore = [&] {
    if (tapeWidthText.empty() || widths == nullptr) return false;
    for (int i = 0; i < widths->GetCount(); ++i)
      if (widths->GetLBText(i).starts_with(tapeWidthText)) {
        widths->SetCurSel(i);
        return true;
      }
    return true;
  };
  // Accepted typing clears tapeWidthText, which turns the width from a list choice into a typed
  // number.
  if (TypeIntoBox(*this, IDC_TAPE_WIDTH, tapeWidth, kWidthBox, [this] { tapeWidthText.clear(); }, restore) !=
      BoxTyping::Accepted)
    return;
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  NotifyPreview();
}

void CWrapAroundPage1::OnOverlapSelected() {
  const int at = Item<plat::ComboBox>(IDC_OVERLAP)->GetCurSel();
  // No selection (-1) counts as 25 percent. overlapLength keeps its old value, since a percentage
  // other than 0 marks the list choice as the one in force.
  overlapPercent = at == 1 ? 50 : at == 2 ? 100 : 25;
  UpdateReadOut();
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  NotifyPreview();
}

void CWrapAroundPage1::OnOverlapEdited() {
  const auto restore = [this] {
    if (overlapPercent == 0) return false;
    Item<plat::ComboBox>(IDC_OVERLAP)->SetCurSel(OverlapItem(overlapPercent));
    return true;
  };
  // Once a number is accepted the percentage becomes 0, and from then on the typed length is what
  // the label shows and stores as the user's choice.
  if (TypeIntoBox(*this, IDC_OVERLAP, overlapLength, kRadiusBox, [this] { overlapPercent = 0; }, restore) !=
      BoxTyping::Accepted)
    return;
  UpdateReadOut();
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  NotifyPreview();
}

void CWrapAroundPage1::OnLaminateSelected() {
  const int at = Item<plat::ComboBox>(IDC_LAMINATE)->GetCurSel();
  // The inverse of LaminateItem; no selection gives 100 percent.
  laminatePercent = at == 1 ? 125 : at == 2 ? 150 : at == 3 ? 200 : 100;
  UpdateReadOut();
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  NotifyPreview();
}

void CWrapAroundPage1::OnLaminateEdited() {
  const auto restore = [this] {
    if (laminatePercent == 0) return false;
    Item<plat::ComboBox>(IDC_LAMINATE)->SetCurSel(LaminateItem(laminatePercent));
    return true;
  };
  if (TypeIntoBox(*this, IDC_LAMINATE, laminateLength, kRadiusBox, [this] { laminatePercent = 0; }, restore) !=
      BoxTyping::Accepted)
    return;
  UpdateReadOut();
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  NotifyPreview();
}

void CWrapAroundPage1::OnTackChanged() {
  // The tack has no list, so there is no choice to restore; accepted typing only sets its
  // percentage to 0.
  if (TypeIntoBox(*this, IDC_TACK, tackLength, kRadiusBox, [this] { tackPercent = 0; }) != BoxTyping::Accepted)
    return;
  UpdateReadOut();
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  NotifyPreview();
}

void CWrapAroundPage1::On4RChanged() {
  // Every result except Nothing redraws, where the other boxes wait for Accepted.
  if (TypeIntoBox(*this, IDC_4R, labelCornerRadius, k4RBox) != BoxTyping::Nothing) NotifyPreview();
}

void CWrapAroundPage1::On4RSpin(plat::Notification& note) {
  StepBox(*this, IDC_4R, labelCornerRadius, note.delta);
  // As in Win32, answering UDN_DELTAPOS with 0 lets the spin button's own position move too.
  note.result = 0;
}

void CWrapAroundPage1::OnAuto4R() {
  // Brings the new check state into autoLabelCornerRadius, which the enabling and the automatic
  // radius below depend on.
  UpdateData(true);
  CheckDlgButton(IDC_AUTO_4R, autoLabelCornerRadius);
  for (unsigned id : {IDC_4R, IDC_4R_SPIN})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(autoLabelCornerRadius == 0);
  if (ApplyAutoRadius()) Write(IDC_4R, labelCornerRadius, u"%.2f");
  NotifyPreview();
}

void CWrapAroundPage1::OnColorSelected() {
  auto* box = Item<plat::ComboBox>(IDC_COLOR);
  if (box == nullptr || box->GetCurSel() < 0) return;
  const int before = labelColor;
  // The colour is the item's data, not its list position, so the list may be ordered freely.
  labelColor = int(box->GetItemData(box->GetCurSel()));
  if (labelColor != before) NotifyPreview();
}

void CWrapAroundPage1::OnCheck(unsigned id) {
  UpdateData(true);
  int& field = id == IDC_CMYK ? cmykPrint : fixPosition;
  // A check box's third state reads as 2; it is folded to off so that the label gets only 0 or 1.
  if (field >= 2) field = 0;
  CheckDlgButton(id, field == 1 ? 1 : 0);
}

void CWrapAroundPage1::OnRotation(unsigned id) {
  if (IsDlgButtonChecked(id) == 0) return;
  // The four buttons have consecutive ids, so the offset is the number of quarter turns: the third
  // button gives 2.
  rotation = int(id - IDC_ROTATION0);
  NotifyPreview();
}

// --- the wizard's side ---

double CWrapAroundPage1::CheckedValue(unsigned control) const {
  // Answers the wizard's range checks from the fields, in inches. A control added to kShapeChecks
  // needs a case here; otherwise its value reads as 0, which fails a positive minimum and passes a
  // minimum of 0.
  switch (control) {
    case IDC_DIAMETER: return diameter;
    case IDC_THICKNESS: return thickness;
    case IDC_WIDTH: return width;
    case IDC_CIRCUMFERENCE: return circumference;
    case IDC_CORNER_RADIUS: return cornerRadius;
    case IDC_TAPE_WIDTH: return tapeWidth;
    case IDC_OVERLAP: return overlapLength;
    case IDC_LAMINATE: return laminateLength;
    case IDC_TACK: return tackLength;
    case IDC_4R: return labelCornerRadius;
    default: return 0;
  }
}

// Writes parameters only. The label's parts keep their old places until ApplyWizardPages runs the
// layout after both pages, and the kind is left alone, so a preview copy can carry its own.
void CWrapAroundPage1::ApplyTo(CWrapAround& label) const {
  ApplySectionTo(label);
  label.profileName = SelectedProfile(*this, IDC_PROFILES);
  KeepTenthMm(overlapLength, label.overlapLength, 0);
  KeepTenthMm(laminateLength, label.laminateLength, 0);
  KeepTenthMm(tackLength, label.tackLength, 0);
  // Length and percentage are stored side by side, so the next opening can tell a typed length (0
  // percent) from a list choice.
  label.overlapPercent = overlapPercent;
  label.laminatePercent = laminatePercent;
  label.tackPercent = tackPercent;
  KeepTenthMm(tapeWidth, label.tapeWidth, 10);
  label.tapeWidthText = tapeWidthText;
  KeepPair(labelCornerRadius, label.labelCornerRadius, 0);
  label.autoLabelCornerRadius = autoLabelCornerRadius;
  label.m_nColorIndex = label.labelColor = label.labelBody->m_nColorIndex = labelColor;
  label.rotation = rotation;
  // The body and the cut lines are objects of their own, so they get the setting along with the
  // label.
  label.m_nFixPosition = label.labelBody->m_nFixPosition = label.cutLines->m_nFixPosition = fixPosition;
  label.cmykPrint = cmykPrint;
}
