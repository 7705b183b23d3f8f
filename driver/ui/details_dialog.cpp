// The Details dialog of the QLP-K9 and QLP-A9 builds: cutter offset, colour-profile switch and the
// cut shape (kind, corner radius, and optionally origin and size), checked as a whole on OK.

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/service_dialogs.h"
#include "driver/ui/sheet_context.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

using F = ExtField;

namespace {

constexpr unsigned IDS_CUTTER_TEXT = 366;
constexpr unsigned IDS_ENTER_CORRECT_VALUE = 357;
constexpr unsigned IDS_RANGE_ERROR = 325;
constexpr unsigned IDS_RADIUS_TOO_BIG = 475;
constexpr unsigned IDB_LOGO = 110;
constexpr unsigned IDB_CUTTER = 119;
constexpr unsigned IDB_RADIUS = 152;

// The printable area of a cut shape, tenths of a millimetre.
constexpr std::int32_t kAreaWidth = 1000;
constexpr std::int32_t kAreaLength = 20000;

struct Shape {
  int code;
  const char16_t* name;
  unsigned pictureId;
};
// The list position is what gets stored: OnOK writes the selected row to extCutShape and
// OnInitDialog uses that number as the row again. Reordering or inserting entries would change the
// meaning of saved settings, even if the codes stayed the same.
constexpr Shape kShapes[] = {{0, u"Rounded rectangle", 154}, {1, u"Rectangle", 153}, {2, u"Circle or Oval", 155}};
constexpr int kRoundedRectangle = 0;

// The five numeric edits in the order of the context's limits, each with its label and unit.
enum Edit { R, X, Y, W, L };
// Indexed by Edit, like kFields, kRowStart, kDefaultTexts and the context's cutShapeLimits and
// cutShapeGuards. A change of order has to be made in all of them together.
constexpr unsigned kEdits[5] = {IDC_DETAILS_R, IDC_DETAILS_X, IDC_DETAILS_Y, IDC_DETAILS_W, IDC_DETAILS_L};
constexpr F kFields[5] = {F::extCutShapeRadius, F::extCutShapeX, F::extCutShapeY, F::extCutShapeWidth,
                          F::extCutShapeLength};
// The first of the three controls of each row (label, edit, unit label).
constexpr unsigned kRowStart[5] = {1335, 1338, 1341, 1344, 1347};
// Inches with two decimals. 3.94 is 394 hundredths and is stored as 1000 tenths of a millimetre,
// exactly kAreaWidth, so the default width still fits when X is 0.
constexpr const char16_t* kDefaultTexts[5] = {u"0.04", u"0.00", u"0.00", u"3.94", u"3.94"};

// Shown rounded to the nearest hundredth of an inch; stored truncated to tenths of a millimetre.
std::int32_t ShownHundredthInch(std::int64_t tenthMm) { return std::int32_t((tenthMm * 100 + 127) / 254); }
// 394 gives 1000760 / 1000 = 1000, and ShownHundredthInch(1000) = 100127 / 254 = 394 again.
// Truncation loses less than a tenth of a millimetre, which is under half a hundredth of an inch,
// so a non-negative entry is shown unchanged when the dialog is reopened.
std::int32_t StoredTenthMm(std::int64_t hundredthInch) { return std::int32_t(hundredthInch * 2540 / 1000); }

// A row outside the table, including the -1 of an empty selection, becomes code -1. That code
// matches no shape, so DrawShape paints nothing and the radius row is disabled.
int ShapeCode(int row) { return row >= 0 && row < int(std::size(kShapes)) ? kShapes[row].code : -1; }

// Relies on the label, edit and unit of a row having consecutive ids; a control that does not
// exist is skipped.
void EnableRow(plat::Dialog& d, int edit, bool enable) {
  for (unsigned id = kRowStart[edit]; id < kRowStart[edit] + 3; ++id)
    if (plat::Control* c = d.GetDlgItem(id)) c->EnableWindow(enable);
}

}  // namespace

// Reads cutShapeCode, so callers update the code before calling this.
void DetailsDialog::EnableRadius() { EnableRow(*this, R, context_.cutShapeCode == kRoundedRectangle); }

// The radius row is left out because it depends on the shape and not on the custom box.
void DetailsDialog::EnableSizeAndPosition(bool enable) {
  for (int e : {X, Y, W, L}) EnableRow(*this, e, enable);
}

void DetailsDialog::DrawShape() {
  for (const Shape& s : kShapes)
    if (s.code == context_.cutShapeCode) DrawTransparentBitmap(*this, IDC_DETAILS_SHAPE_PICTURE, s.pictureId, kPictureKeyColour);
}

// Fills the controls from the working record without changing the record. cutShapeCode has to be
// derived from the stored row before EnableRadius and DrawShape run, since both read it.
bool DetailsDialog::OnInitDialog() {
  const plat::Resources& strings = plat::ProgramResources();
  const DevmodeRecord& r = context_.working;
  const bool k9 = context_.model->id == ModelId::K9;
  SetDlgItemText(IDC_DETAILS_CUTTER_TEXT, strings.String(IDS_CUTTER_TEXT));
  FillCutterOffsetList(Item<plat::ComboBox>(IDC_DETAILS_CUTTER_LIST), int(r.Get(F::extCutterOffset)));
  for (unsigned id : {1322u, 1319u, 1320u, 1321u, 1318u})
    if (plat::Control* c = GetDlgItem(id)) c->ShowWindow(plat::SW_HIDE);
  if (k9) CheckDlgButton(IDC_DETAILS_PROFILE, r.Get(F::extAssignProfile) == 1 ? 1 : 0);
  else
    for (unsigned id : {IDC_DETAILS_PROFILE_GROUP, IDC_DETAILS_PROFILE})
      if (plat::Control* c = GetDlgItem(id)) c->ShowWindow(plat::SW_HIDE);

  if (auto* shapes = Item<plat::ComboBox>(IDC_DETAILS_SHAPE)) {
    shapes->ResetContent();
    for (int row = 0; row < int(std::size(kShapes)); ++row) shapes->InsertString(row, kShapes[row].name);
    shapes->SetCurSel(int(r.Get(F::extCutShape)));
  }
  context_.cutShapeCode = ShapeCode(int(r.Get(F::extCutShape)));
  const bool custom = r.Get(F::extCutShapeCustom) == 1;
  CheckDlgButton(IDC_DETAILS_CUSTOM, custom ? 1 : 0);
  for (int e : {R, X, Y, W, L}) {
    const CutShapeLimit& limit = context_.cutShapeLimits[e];
    // One character more than the digits of the maximum leaves room for the decimal point: a
    // maximum of 394 allows four characters, as in 3.94.
    if (auto* edit = Item<plat::Edit>(kEdits[e])) edit->SetLimitText(CountDecimalDigits(limit.maximum) + 1);
    SetDlgItemText(kEdits[e], FormatFixedPoint(std::uint32_t(ShownHundredthInch(r.Get(kFields[e]))), 2));
    SetDlgItemText(kRowStart[e] + 2, strings.String(limit.labelId));
  }
  EnableRadius();
  EnableSizeAndPosition(custom);
  DrawTransparentBitmap(*this, IDC_DETAILS_LOGO, IDB_LOGO, kPictureKeyColour);
  DrawTransparentBitmap(*this, IDC_DETAILS_CUTTER_PICTURE, IDB_CUTTER, kPictureKeyColour);
  DrawTransparentBitmap(*this, IDC_DETAILS_RADIUS_PICTURE, IDB_RADIUS, kPictureKeyColour);
  DrawShape();
  return true;
}

// The result is false in both cases, so a check can report and fail in one return statement. The
// guard is released before the focus moves to the offending control.
bool DetailsDialog::Refuse(unsigned controlId, const std::u16string& text) {
  // While one box is up, further failed checks stay silent.
  if (!context_.messageGuard) {
    context_.messageGuard = 1;
    plat::MessageBox(this, text, context_.printerName, plat::MB_ICONERROR | plat::MB_SETFOREGROUND);
    context_.messageGuard = 0;
    GotoDlgCtrl(controlId);
  }
  return false;
}

// Works in passes: empty fields, parsing, ranges, conversion, then the geometry. The first failure
// in the order X, Y, W, L, R is the one reported. Size and position count only with a custom
// shape, the radius only with a rounded rectangle; the other fields are still parsed, but OnOK
// does not store them.
bool DetailsDialog::CheckCutShape(bool custom, std::int32_t tenthMm[5]) {
  const plat::Resources& strings = plat::ProgramResources();
  const bool rounded = context_.cutShapeCode == kRoundedRectangle;
  auto checked = [&](int e) { return e == R ? rounded : custom; };
  constexpr int kOrder[5] = {X, Y, W, L, R};
  for (int e : kOrder)
    if (checked(e) && GetDlgItemText(kEdits[e]).empty()) return Refuse(kEdits[e], strings.String(IDS_ENTER_CORRECT_VALUE));
  std::int32_t hundredths[5];
  for (int e : kOrder) {
    std::u16string text = GetDlgItemText(kEdits[e]);
    hundredths[e] = std::int32_t(ParseFixedPoint(text, context_.cutShapeDecimals));
  }
  for (int e : kOrder) {
    const CutShapeLimit& limit = context_.cutShapeLimits[e];
    // The limits are compared with the parsed entry, before the conversion to tenths of a
    // millimetre.
    if (checked(e) && (hundredths[e] < limit.minimum || hundredths[e] > limit.maximum))
      return Refuse(kEdits[e], plat::Format(strings.String(IDS_RANGE_ERROR), strings.String(limit.rangeId)));
  }
  for (int e : kOrder) tenthMm[e] = StoredTenthMm(hundredths[e]);
  if (custom) {
    const std::u16string area = strings.String(context_.cutShapeAreaMessage);
    // The sums use the truncated values that will be stored. With X at 0, a width of 394 becomes
    // 1000 and passes, while 395 becomes 1003 and is refused. The focus goes to the size field
    // even if the position caused the excess.
    if (tenthMm[X] + tenthMm[W] > kAreaWidth) return Refuse(kEdits[W], area);
    if (tenthMm[Y] + tenthMm[L] > kAreaLength) return Refuse(kEdits[L], area);
    // The corners may take up at most half of the shorter side: a shape of 1000 by 600 allows a
    // radius up to 300.
    if (rounded && (tenthMm[R] > tenthMm[W] / 2 || tenthMm[R] > tenthMm[L] / 2))
      return Refuse(kEdits[R], strings.String(IDS_RADIUS_TOO_BIG));
  }
  return true;
}

// Copies the controls into the working record and closes the dialog. After a refusal the dialog
// stays open.
void DetailsDialog::OnOK() {
  const bool custom = IsDlgButtonChecked(IDC_DETAILS_CUSTOM) == 1;
  std::int32_t tenthMm[5] = {};
  // Checked as a whole before anything is stored: a refused entry leaves the record as it was.
  if (!CheckCutShape(custom, tenthMm)) return;
  DevmodeRecord& r = context_.working;
  // Without a selection GetCurSel is negative and the stored offset is kept; the shape below
  // follows the same rule.
  if (auto* list = Item<plat::ComboBox>(IDC_DETAILS_CUTTER_LIST); list && list->GetCurSel() >= 0)
    r.Set(F::extCutterOffset, CutterOffsetOfRow(list->GetCurSel()));
  if (context_.model->id == ModelId::K9) r.Set(F::extAssignProfile, IsDlgButtonChecked(IDC_DETAILS_PROFILE) == 1 ? 1 : 0);
  if (auto* shapes = Item<plat::ComboBox>(IDC_DETAILS_SHAPE); shapes && shapes->GetCurSel() >= 0)
    r.Set(F::extCutShape, shapes->GetCurSel());
  r.Set(F::extCutShapeCustom, custom ? 1 : 0);
  // With the custom box off, the size and position already in the record are kept. In the same way
  // the radius survives while another shape is selected.
  if (custom)
    for (int e : {W, L, X, Y}) r.Set(kFields[e], tenthMm[e]);
  if (context_.cutShapeCode == kRoundedRectangle) r.Set(kFields[R], tenthMm[R]);
  EndDialog(plat::IDOK);
}

bool DetailsDialog::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (id == IDC_DETAILS_SHAPE && code == plat::CBN_SELCHANGE) {
    // Only the context's shape code follows the selection; the record changes on OK, and
    // OnInitDialog derives the code afresh from it.
    if (auto* shapes = Item<plat::ComboBox>(IDC_DETAILS_SHAPE)) context_.cutShapeCode = ShapeCode(shapes->GetCurSel());
    EnableRadius();
    DrawShape();
    return true;
  }
  if (id == IDC_DETAILS_CUSTOM && code == plat::BN_CLICKED) {
    EnableSizeAndPosition(IsDlgButtonChecked(IDC_DETAILS_CUSTOM) == 1);
    return true;
  }
  if (code == plat::EN_CHANGE)
    for (int e : {R, X, Y, W, L}) {
      if (kEdits[e] != id) continue;
      // A guard other than 1 means the change comes from the replacement below, so it is not
      // filtered again.
      if (context_.cutShapeGuards[e] != 1) return true;
      const std::u16string text = GetDlgItemText(id);
      const std::u16string filtered =
          FilterNumericText(text, std::size_t(CountDecimalDigits(context_.cutShapeLimits[e].maximum) + 1));
      // The text is replaced only when filtering altered it, because setting an edit's text also
      // resets the caret.
      if (filtered != text) {
        // SetDlgItemText raises EN_CHANGE for the same edit before it returns. Lowering the guard
        // around the call keeps this handler from re-entering its own filter.
        context_.cutShapeGuards[e] = 0;
        SetDlgItemText(id, filtered);
        context_.cutShapeGuards[e] = 1;
      }
      return true;
    }
  // Resets the controls and the shape code but not the record, so the defaults take effect only
  // through OK.
  if (id == IDC_DETAILS_DEFAULT && code == plat::BN_CLICKED) {
    if (auto* list = Item<plat::ComboBox>(IDC_DETAILS_CUTTER_LIST)) list->SetCurSel(kCutterOffsetDefaultRow);
    CheckDlgButton(IDC_DETAILS_PROFILE, context_.model->id == ModelId::K9 ? 1 : 0);
    if (auto* shapes = Item<plat::ComboBox>(IDC_DETAILS_SHAPE)) shapes->SetCurSel(0);
    // SetCurSel and CheckDlgButton send no selection or click notification, so the dependent state
    // is updated here by hand.
    context_.cutShapeCode = ShapeCode(0);
    EnableRadius();
    DrawShape();
    CheckDlgButton(IDC_DETAILS_CUSTOM, 0);
    EnableSizeAndPosition(false);
    for (int e : {R, X, Y, W, L}) SetDlgItemText(kEdits[e], kDefaultTexts[e]);
    return true;
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}
