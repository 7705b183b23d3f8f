// The shape properties dialogs: the common size, rotation, line width and flags, and each
// dialog's own values (the arrow's sliders, the star's tips and depth, the polygon's corners).
#include "design/shapes/shape_dlg.h"

#include <algorithm>

#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_poly.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

// Runs the property dialogs of the arrow, star, polygon and talk balloon on a shared base that
// exchanges the size, rotation and flags and checks the result on OK. Each dialog gives the base
// its control ids and adds its own fields, and those with a preview build a temporary shape from
// the current values to get its outline. Sliders and point counts write to the members as they
// change and invalidate the preview, which reads those members when it is next painted. Typed
// counts are read up to the first non-digit, so an empty field counts as 0.
int LeadingNumber(const std::u16string& text) {
  int v = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    v = std::min(v * 10 + (c - u'0'), 1000000);
  }
  return v;
}

// --- the common part ---

CShapeDlg::CShapeDlg(unsigned idd, const Ids& ids, float minLineWidth, bool hideCmyk, plat::Window* parent)
    : plat::Dialog(idd, parent), ids_(ids), minLineWidth_(minLineWidth), hideCmyk_(hideCmyk) {}

// The shared map holds no handlers of its own and passes on to the plain dialog's map. Each dialog
// therefore binds the inherited handlers to its own control ids.
const plat::CommandMap& CShapeDlg::CommonCommands() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {});
  return map;
}

// At 254 tenths of a millimetre to the inch, 125.98 inches is about 31999 units, just inside the
// 32000 the shapes allow for a side.
void CShapeDlg::ExchangeSize(plat::DataExchange& dx) {
  dx.Text(ids_.height, m_fHeight);
  dx.MinMax(m_fHeight, 0.0f, 125.98f);
  dx.Text(ids_.width, m_fWidth);
  dx.MinMax(m_fWidth, 0.0f, 125.98f);
}

void CShapeDlg::ExchangeLineWidth(plat::DataExchange& dx) {
  dx.Text(ids_.lineWidth, m_fLineWidth);
  // The lower limit comes from the constructor, 0.01 for the arrow and 0.04 for the star and
  // polygon, and OnLineWidthSpin clamps to the same range.
  dx.MinMax(m_fLineWidth, minLineWidth_, 125.98f);
}

void CShapeDlg::ExchangeFlags(plat::DataExchange& dx) {
  dx.Text(ids_.rotation, m_nRotation);
  // The range is deliberately wide, since OnOK brings any whole number of degrees into 0 to 359.
  dx.MinMax(m_nRotation, -9999999, 9999999);
  dx.Check(ids_.fixPosition, m_bFixPosition);
  dx.Check(ids_.cmykPrint, m_bCmykPrint);
}

bool CShapeDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Written after the base class has set up the dialog, so the fields end up with two decimals:
  // 3.937 is shown as 3.94.
  SetDlgItemText(ids_.height, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(ids_.width, plat::Format(u"%.2f", m_fWidth));
  // An id of 0 means the dialog has no line width field, as in the talk balloon.
  if (ids_.lineWidth != 0) {
    SetDlgItemText(ids_.lineWidth, plat::Format(u"%.2f", m_fLineWidth));
    OnNoInnerLine();
  }
  // In print modes the flag fills the whole shape.
  if ((m_nOutputMode & 5) != 0) SetDlgItemText(ids_.noInnerLine, plat::ProgramResources().String(IDS_FILL_IN));
  // The CMYK choice is out of reach on a model without CMYK and in output mode 2. The polygon
  // hides the box, the others grey it.
  if (!IsCmykModel(m_modelFlags) || m_nOutputMode == 2) {
    if (auto* box = GetDlgItem(ids_.cmykPrint)) {
      if (hideCmyk_) box->ShowWindow(plat::SW_HIDE);
      else box->EnableWindow(false);
    }
  }
  // The painter keeps a pointer to this dialog and reads its members at paint time, so
  // invalidating the control is enough to show new values.
  if (auto* preview = Item<plat::StaticControl>(ids_.preview))
    preview->SetPainter([this](plat::PaintSurface& surface) { DrawPreview(surface); });
  return true;
}

// The default is empty, which leaves DrawPreview with just the white frame.
std::vector<plat::Point> CShapeDlg::PreviewOutline(const plat::Rect&) const { return {}; }

void CShapeDlg::DrawPreview(plat::PaintSurface& surface) const {
  plat::Dc& dc = surface.dc();
  const plat::Rect area = surface.GetClientRect();
  surface.FillSolidRect(area, RGB(255, 255, 255));
  const plat::Rect inside{area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  dc.SelectObject(plat::Brush::Solid(RGB(255, 255, 255)));
  dc.Rectangle(inside);
  const std::vector<plat::Point> outline = PreviewOutline(inside);
  // Polyline does not join the last point to the first, so PreviewOutline has to return a closed
  // run of points. Fewer than two points draw nothing.
  if (outline.size() > 1) dc.Polyline(outline);
}

void CShapeDlg::ShowPreview() {
  if (auto* preview = GetDlgItem(ids_.preview)) preview->Invalidate();
}

namespace {

// The outer figure of a shape's outline built for `inside`: its first `count` points.
std::vector<plat::Point> OuterFigure(const CFigureShape& shape, const plat::Rect& inside, std::uint32_t count) {
  const std::uint32_t all = shape.GetOutlinePointCount();
  // A count beyond the outline gives an empty result, so the resize below can shorten the array
  // but never pad it with zero points.
  if (all == 0 || count > all) return {};
  std::vector<plat::Point> points(all);
  std::vector<std::uint8_t> types(all);
  // The buffers have room for the whole outline although the inner figure is left out, as
  // BuildFigure does when it rebuilds.
  shape.BuildOutline(points.data(), types.data(), all, inside, true);
  points.resize(count);
  return points;
}

}  // namespace

void CShapeDlg::OnNoInnerLine() {
  // Asks the check box itself, because the member does not follow a click until the next data
  // exchange.
  if (auto* edit = GetDlgItem(ids_.lineWidth)) edit->EnableWindow(IsDlgButtonChecked(ids_.noInnerLine) == 0);
}

void CShapeDlg::OnLineWidthSpin(plat::Notification& note) {
  // One spin step is a hundredth of an inch: 0.50 with a delta of 1 becomes 0.51. At the arrow's
  // minimum of 0.01, a step down is clamped back to 0.01.
  float v = float(plat::ParseDouble(GetDlgItemText(ids_.lineWidth))) + float(note.delta) / 100.0f;
  v = std::clamp(v, minLineWidth_, 125.98f);
  const std::u16string text = plat::Format(u"%.2f", v);
  // The value is parsed back from the formatted text, so the member equals what the field shows.
  m_fLineWidth = float(plat::ParseDouble(text));
  SetDlgItemText(ids_.lineWidth, text);
  // A zero result lets the spin control move its own position as well.
  note.result = 0;
}

void CShapeDlg::OnOK() {
  // A field that fails its exchange or range check keeps the dialog open.
  if (!UpdateData(true)) return;
  // The remainder keeps its sign, so negative angles need the extra turn: -90 becomes 270, while
  // 725 becomes 5. The second exchange shows the reduced angle.
  m_nRotation %= 360;
  if (m_nRotation < 0) m_nRotation += 360;
  UpdateData(false);
  const int w = CTavikApp::InchToTenthMm(m_fWidth), h = CTavikApp::InchToTenthMm(m_fHeight);
  const plat::Point tl = m_ptBaseTopLeft;
  // The range test is optional and runs when the caller has set the callback. It receives the
  // angle counted the other way, so a rotation of 90 is tested as 270 and 0 as 360. On failure the
  // dialog stays open with the focus in the width field.
  if (!m_isInCoordinateRange || m_isInCoordinateRange({tl.x, tl.y, tl.x + w, tl.y + h}, 360 - m_nRotation)) {
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK, this);
  GotoDlgCtrl(ids_.width);
}

// --- the arrow ---

CArrowDlg::CArrowDlg(plat::Window* parent)
    : CShapeDlg(IDD,
                {IDC_WIDTH, IDC_HEIGHT, IDC_ROTATION, IDC_LINE_WIDTH, IDC_LINE_WIDTH_SPIN, IDC_NO_INNER_LINE,
                 IDC_FIX_POSITION, IDC_CMYK_PRINT, IDC_PREVIEW},
                0.01f, false, parent) {}

const plat::CommandMap& CArrowDlg::GetCommandMap() const {
  static const plat::CommandMap map(&CommonCommands(), {
      plat::on::Control(IDC_NO_INNER_LINE, plat::BN_CLICKED, &CArrowDlg::OnNoInnerLine),
      plat::on::Notify(IDC_LINE_WIDTH_SPIN, plat::UDN_DELTAPOS, &CArrowDlg::OnLineWidthSpin),
      plat::on::Notify(IDC_HEAD, plat::TB_NOTIFY_SCROLL, &CArrowDlg::OnSliderChange),
      plat::on::Notify(IDC_SHAFT, plat::TB_NOTIFY_SCROLL, &CArrowDlg::OnSliderChange),
  });
  return map;
}

void CArrowDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Check(IDC_NO_INNER_LINE, m_bNoInnerLine);
  ExchangeSize(dx);
  ExchangeLineWidth(dx);
  ExchangeFlags(dx);
}

// The slider holds the inset on one side of the shaft, at most 50, so the text gives what is left
// between both: an inset of 10 reads 80%, and 50 reads 0%.
std::u16string CArrowDlg::ShaftText() const { return plat::Format(u"%i%%", (50 - m_nShaft) * 2); }
// The right arrow's head is measured from the opposite end, so a slider at 30 reads 70% there and
// 30% for the left arrow.
std::u16string CArrowDlg::HeadText() const { return plat::Format(u"%i%%", m_nKind != 0 ? 100 - m_nHead : m_nHead); }

void CArrowDlg::SetSliderTexts() {
  if (auto* shaft = GetDlgItem(IDC_SHAFT)) shaft->SetToolTip(ShaftText());
  if (auto* head = GetDlgItem(IDC_HEAD)) head->SetToolTip(HeadText());
}

bool CArrowDlg::OnInitDialog() {
  CShapeDlg::OnInitDialog();
  // Has to follow the base initialisation, where OnNoInnerLine may enable the width field again.
  if (m_bCutMode != 0) {
    for (unsigned id : {IDC_NO_INNER_LINE, IDC_LINE_WIDTH, IDC_LINE_WIDTH_SPIN, IDC_LINE_WIDTH_LABEL,
                        IDC_LINE_WIDTH_UNIT, IDC_CMYK_PRINT}) {
      if (auto* c = GetDlgItem(id)) c->EnableWindow(false);
    }
  }
  if (auto* shaft = Item<plat::Slider>(IDC_SHAFT)) {
    // The range is set before the position, because a slider keeps its position within its current
    // range.
    shaft->SetRange(0, 50);
    shaft->SetTicFreq(5);
    shaft->SetPos(m_nShaft);
  }
  if (auto* head = Item<plat::Slider>(IDC_HEAD)) {
    head->SetRange(0, 100);
    head->SetTicFreq(10);
    head->SetPos(m_nHead);
  }
  SetSliderTexts();
  if (auto* picture = Item<plat::StaticControl>(IDC_PICTURE))
    picture->SetBitmapResource(m_nKind != 0 ? IDB_RIGHT_ARROW : IDB_LEFT_ARROW);
  if (auto* spin = Item<plat::SpinButton>(IDC_LINE_WIDTH_SPIN)) spin->SetRange(0, 129);
  return true;
}

void CArrowDlg::OnSliderChange(plat::Notification&) {
  // The sliders are not part of DoDataExchange, so their values reach the members here. One
  // handler serves both and reads both, whichever moved.
  if (auto* shaft = Item<plat::Slider>(IDC_SHAFT)) m_nShaft = shaft->GetPos();
  if (auto* head = Item<plat::Slider>(IDC_HEAD)) m_nHead = head->GetPos();
  ShowPreview();
  SetSliderTexts();
}

// The arrow's own outline for the sliders' whole percentages; the mirror flag is not shown.
std::vector<plat::Point> CArrowDlg::PreviewOutline(const plat::Rect& inside) const {
  // The temporary arrow takes the preview rectangle as its base, so its outline comes out in the
  // control's own coordinates.
  CDrawArrow arrow(inside);
  arrow.m_nKind = m_nKind != 0 ? CDrawArrow::kRight : CDrawArrow::kLeft;
  arrow.m_dHeadPosition = m_nHead;
  arrow.m_dShaftInset = m_nShaft;
  return OuterFigure(arrow, inside, 8);
}

// --- the star ---

CBombDlg::CBombDlg(plat::Window* parent)
    : CShapeDlg(IDD,
                {IDC_WIDTH, IDC_HEIGHT, IDC_ROTATION, IDC_LINE_WIDTH, IDC_LINE_WIDTH_SPIN, IDC_NO_INNER_LINE,
                 IDC_FIX_POSITION, IDC_CMYK_PRINT, IDC_PREVIEW},
                0.04f, false, parent) {}

const plat::CommandMap& CBombDlg::GetCommandMap() const {
  static const plat::CommandMap map(&CommonCommands(), {
      plat::on::Control(IDC_NO_INNER_LINE, plat::BN_CLICKED, &CBombDlg::OnNoInnerLine),
      plat::on::Notify(IDC_LINE_WIDTH_SPIN, plat::UDN_DELTAPOS, &CBombDlg::OnLineWidthSpin),
      plat::on::Notify(IDC_DEPTH, plat::TB_NOTIFY_SCROLL, &CBombDlg::OnSliderChange),
      plat::on::Control(IDC_POINTS, plat::EN_CHANGE, &CBombDlg::OnChangePoints),
  });
  return map;
}

void CBombDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_POINTS, m_nPoints);
  // The same limits as in OnChangePoints; this check also stops a count left at 1 or 2 when OK is
  // pressed.
  dx.MinMax(m_nPoints, 3, 30);
  ExchangeSize(dx);
  ExchangeLineWidth(dx);
  dx.Check(IDC_NO_INNER_LINE, m_bNoInnerLine);
  ExchangeFlags(dx);
}

bool CBombDlg::OnInitDialog() {
  CShapeDlg::OnInitDialog();
  if (auto* spin = Item<plat::SpinButton>(IDC_POINTS_SPIN)) spin->SetRange(3, 30);
  if (auto* depth = Item<plat::Slider>(IDC_DEPTH)) {
    depth->SetRange(10, 90);
    depth->SetTicFreq(10);
    depth->SetPos(m_nDepth);
    depth->SetToolTip(plat::Format(u"%i%%", m_nDepth));
  }
  if (auto* spin = Item<plat::SpinButton>(IDC_LINE_WIDTH_SPIN)) spin->SetRange(0, 3200);
  // Set last, because filling the edit field during initialisation also sends EN_CHANGE, which
  // OnChangePoints must ignore until the controls are ready.
  initialised_ = true;
  return true;
}

void CBombDlg::OnSliderChange(plat::Notification&) {
  if (auto* depth = Item<plat::Slider>(IDC_DEPTH)) {
    m_nDepth = depth->GetPos();
    depth->SetToolTip(plat::Format(u"%i%%", m_nDepth));
  }
  ShowPreview();
}

// The tips' depth taken for both radii.
std::vector<plat::Point> CBombDlg::PreviewOutline(const plat::Rect& inside) const {
  CDrawBomb star(inside);
  star.m_nPoints = std::uint32_t(m_nPoints);
  star.m_dDepthX = star.m_dDepthY = m_nDepth;
  // A star has two corners for each tip plus the closing point: 5 tips take 11 points.
  return OuterFigure(star, inside, std::uint32_t(2 * m_nPoints + 1));
}

// Answered at once, also while the count is retyped; 1 and 2 may begin a longer number.
void CBombDlg::OnChangePoints() {
  if (!initialised_) return;
  // Clearing the field reads as 0 and brings up the message. At 1 or 2 nothing happens, and
  // m_nPoints keeps the last usable count.
  const int v = LeadingNumber(GetDlgItemText(IDC_POINTS));
  if (v < 1 || v > 30) {
    plat::MessageBoxById(IDS_POINTS_RANGE, plat::MB_OK, this);
  } else if (v >= 3) {
    m_nPoints = v;
    ShowPreview();
  }
}

// --- the polygon ---

CPolyDlg::CPolyDlg(plat::Window* parent)
    : CShapeDlg(IDD,
                {IDC_WIDTH, IDC_HEIGHT, IDC_ROTATION, IDC_LINE_WIDTH, IDC_LINE_WIDTH_SPIN, IDC_NO_INNER_LINE,
                 IDC_FIX_POSITION, IDC_CMYK_PRINT, IDC_PREVIEW},
                0.04f, true, parent) {}

const plat::CommandMap& CPolyDlg::GetCommandMap() const {
  static const plat::CommandMap map(&CommonCommands(), {
      plat::on::Control(IDC_NO_INNER_LINE, plat::BN_CLICKED, &CPolyDlg::OnNoInnerLine),
      plat::on::Notify(IDC_LINE_WIDTH_SPIN, plat::UDN_DELTAPOS, &CPolyDlg::OnLineWidthSpin),
      plat::on::Control(IDC_POINTS, plat::EN_CHANGE, &CPolyDlg::OnChangePointCount),
  });
  return map;
}

// Lists the rotation and flags itself instead of calling ExchangeFlags, so a change to the shared
// limits there has to be repeated here.
void CPolyDlg::DoDataExchange(plat::DataExchange& dx) {
  ExchangeSize(dx);
  ExchangeLineWidth(dx);
  dx.Text(IDC_ROTATION, m_nRotation);
  dx.MinMax(m_nRotation, -9999999, 9999999);
  dx.Check(IDC_NO_INNER_LINE, m_bNoInnerLine);
  dx.Text(IDC_POINTS, m_nPoints);
  dx.MinMax(m_nPoints, 3, 15);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
}

bool CPolyDlg::OnInitDialog() {
  CShapeDlg::OnInitDialog();
  if (auto* spin = Item<plat::SpinButton>(IDC_POINTS_SPIN)) spin->SetRange(3, 15);
  if (auto* spin = Item<plat::SpinButton>(IDC_LINE_WIDTH_SPIN)) spin->SetRange(0, 3200);
  initialised_ = true;
  return true;
}

void CPolyDlg::OnChangePointCount() {
  if (!initialised_) return;
  const int v = LeadingNumber(GetDlgItemText(IDC_POINTS));
  // A 1 may still grow into 10 to 15 and is passed over silently. A 2 cannot begin any number up
  // to 15, so it is refused at once, unlike in the star's dialog.
  if (v < 1 || v > 15 || v == 2) {
    plat::MessageBoxById(IDS_POINTS_RANGE, plat::MB_OK, this);
  } else if (v != 1) {
    m_nPoints = v;
    ShowPreview();
  }
}

std::vector<plat::Point> CPolyDlg::PreviewOutline(const plat::Rect& inside) const {
  CDrawPoly poly(inside);
  poly.m_nCorners = std::uint32_t(m_nPoints);
  // One point for each corner and one to close the figure: 6 corners take 7 points.
  return OuterFigure(poly, inside, std::uint32_t(m_nPoints + 1));
}

// --- the talk balloon ---

CCloudDlg::CCloudDlg(plat::Window* parent)
    : CShapeDlg(IDD, {IDC_WIDTH, IDC_HEIGHT, IDC_ROTATION, 0, 0, IDC_NO_INNER_LINE, IDC_FIX_POSITION, IDC_CMYK_PRINT},
                0.0f, false, parent) {}

// With no width field, slider or preview to serve, the balloon needs no handlers beyond the common
// map.
const plat::CommandMap& CCloudDlg::GetCommandMap() const { return CommonCommands(); }

// The line width exchange is left out because this dialog passes 0 as that control's id.
void CCloudDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Check(IDC_NO_INNER_LINE, m_bNoInnerLine);
  ExchangeSize(dx);
  ExchangeFlags(dx);
}
