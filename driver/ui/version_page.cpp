// The Version page: the model and driver version lines, the printer's and the status monitor's
// versions on request, the status monitor's window, and the service display with the Option and
// Test Mode dialogs.

#include <utility>

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/output_settings_logic.h"
#include "driver/ui/service_dialogs.h"
#include "driver/ui/sheet_context.h"
#include "driver/ui/sheet_pages.h"
#include "driver/ui/status_monitor_binding.h"
#include "driver/ui/system_helpers.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"

using F = ExtField;

namespace {
// The version box text is a format with two places, the printer's version and then the status
// monitor's.
constexpr unsigned IDS_VERSION_BOX = 400;
constexpr unsigned IDS_NO_VERSION = 404;
constexpr unsigned IDS_PRODUCT_ARGUMENT = 383;
constexpr unsigned IDS_USER_MODE_DRIVER = 352;
constexpr unsigned IDS_EXT_VERSION = 354;
constexpr unsigned IDB_LOGO = 110;
// Each pressed picture has the number just below its normal one (125 for 126, 127 for 128); the
// binding test relies on this distance.
constexpr unsigned IDB_ACQUIRE = 126, IDB_ACQUIRE_PRESSED = 125;
constexpr unsigned IDB_SHOW_MONITOR = 128, IDB_SHOW_MONITOR_PRESSED = 127;

constexpr unsigned IDC_PRODUCT = 1041;
constexpr unsigned IDC_DRIVER_VERSION = 1042;
constexpr unsigned IDC_COMMON_VERSION = 1043;
constexpr unsigned IDC_LEGAL_NOTICE = 1044;
constexpr unsigned IDC_DRIVER_KIND = 1045;
constexpr unsigned IDC_LAYOUT_VERSION = 1046;
constexpr unsigned IDC_OPTION = 1047;
constexpr unsigned IDC_TEST_MODE = 1048;
constexpr unsigned IDC_MODEL_PICTURE = 1059;
constexpr unsigned IDC_VERSION_LOGO = 1080;
constexpr unsigned IDC_CREDIT = 1136;

// What the page shows differently per build.
struct VersionPageModel {
  unsigned productId;
  // Its %s receives the text that the driver version control already holds.
  const char16_t* versionFormat;
  unsigned legalNoticeId;
  unsigned pictureId;
  bool testModeAfterOption;  // the Test Mode button follows the Option dialog at once
};

// Text and picture numbers per build. A value outside the enumerators gets the same row as K9.
VersionPageModel PageModel(ModelId m) {
  switch (m) {
    case ModelId::K9: return {449, u"%s 1.20.00", 461, 151, true};
    case ModelId::A9: return {443, u"%s 1.20.00", 455, 150, true};
    case ModelId::W4: return {405, u"%s 1.30.00", 407, 146, false};
    case ModelId::A7: return {384, u"%s 1.30.00", 389, 146, false};
  }
  return {449, u"%s 1.20.00", 461, 151, true};
}

// The name comes from the working record, and both picture buttons pass it on as the printer to
// ask.
std::u16string DeviceName(const SheetContext& c) { return c.working.publicPart().dmDeviceName; }

// A control that the dialog does not have is skipped.
void Show(plat::Dialog& page, unsigned id, bool show) {
  if (plat::Control* c = page.GetDlgItem(id)) c->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}
}  // namespace

VersionPage::VersionPage(SheetContext& context) : plat::PropertyPage(IDD_VERSION), context_(context) {}

bool VersionPage::OnInitDialog() {
  const plat::Resources& strings = plat::ProgramResources();
  const VersionPageModel model = PageModel(context_.model->id);
  SetDlgItemText(IDC_PRODUCT, plat::Format(strings.String(model.productId), strings.String(IDS_PRODUCT_ARGUMENT)));
  // The control's present text is wrapped in the format, so this may run only once per dialog: a
  // second pass would append the version number again.
  SetDlgItemText(IDC_DRIVER_VERSION, plat::Format(model.versionFormat, GetDlgItemText(IDC_DRIVER_VERSION)));
  // Both places start with the "no version" text, because the printer and the monitor are asked
  // only when a button is used.
  const std::u16string none = strings.String(IDS_NO_VERSION);
  SetDlgItemText(IDC_VERSION_TEXT, plat::Format(strings.String(IDS_VERSION_BOX), none, none));
  SetDlgItemText(IDC_LEGAL_NOTICE, strings.String(model.legalNoticeId));
  // Hidden to begin with; OnSetActive decides whether it appears.
  Show(*this, IDC_OPTION, false);
  DrawTransparentBitmap(*this, IDC_MODEL_PICTURE, model.pictureId, kPictureKeyColour);
  DrawTransparentBitmap(*this, IDC_VERSION_LOGO, IDB_LOGO, kPictureKeyColour);
  DrawTransparentBitmap(*this, IDC_ACQUIRE_VERSION, IDB_ACQUIRE, kPictureKeyColour);
  DrawTransparentBitmap(*this, IDC_SHOW_STATUS_MONITOR, IDB_SHOW_MONITOR, kPictureKeyColour);
  return true;
}

// The picture buttons are greyed pictures that never take the focus: the page hears the press
// over them, shows the pressed picture while the button is held and acts when it is let go.
void VersionPage::OnLButtonDown(unsigned flags, plat::Point point) {
  for (unsigned id : {IDC_ACQUIRE_VERSION, IDC_SHOW_STATUS_MONITOR}) {
    plat::Control* c = GetDlgItem(id);
    // A missing or hidden button, or one not under the pointer, is passed over. If neither button
    // is hit, the press goes to the base class.
    if (c == nullptr || !c->IsWindowVisible() || !c->GetWindowRect().Contains(point)) continue;
    // Remembered for OnLButtonUp, which takes a nonzero value as the sign that a picture button is
    // held.
    pressed_ = id;
    DrawTransparentBitmap(*this, id, id == IDC_ACQUIRE_VERSION ? IDB_ACQUIRE_PRESSED : IDB_SHOW_MONITOR_PRESSED,
                          kPictureKeyColour);
    // Without the capture, a release outside the page would not arrive here and the button would
    // stay drawn as pressed.
    SetCapture();
    return;
  }
  plat::PropertyPage::OnLButtonDown(flags, point);
}

void VersionPage::OnLButtonUp(unsigned flags, plat::Point point) {
  // Reads and clears the held button in one step, so a further release finds 0 and goes to the
  // base class. The release point is not tested: the held button acts wherever the pointer is let
  // go.
  const unsigned id = std::exchange(pressed_, 0u);
  if (id == 0) return plat::PropertyPage::OnLButtonUp(flags, point);
  // The capture is given up before the action, since the action can open a message box that needs
  // the mouse itself.
  ReleaseCapture();
  if (id == IDC_ACQUIRE_VERSION) {
    // The normal picture returns before the call, so the button does not look held while the
    // monitor is being asked.
    DrawTransparentBitmap(*this, id, IDB_ACQUIRE, kPictureKeyColour);
    ShowDriverVersionInfo(*this, context_, DeviceName(context_));
  } else {
    DrawTransparentBitmap(*this, id, IDB_SHOW_MONITOR, kPictureKeyColour);
    ShowStatusMonitorWindow(*this, context_, DeviceName(context_));
  }
  SetModified();
}

bool VersionPage::OnSetActive() {
  // The service display is decided anew at every activation by the keys held at that moment.
  if (ServiceChordHeld()) {
    const plat::Resources& strings = plat::ProgramResources();
    const auto version = context_.working.Get(F::extVersion);
    SetDlgItemText(IDC_COMMON_VERSION, GetDriverBuildText());
    // The word holds the major number in its high byte and the minor in its low byte: 0x0114 gives
    // 1 and 20.
    SetDlgItemText(IDC_LAYOUT_VERSION,
                   plat::Format(strings.String(IDS_EXT_VERSION), int((version >> 8) & 0xFF), int(version & 0xFF)));
    SetDlgItemText(IDC_DRIVER_KIND, strings.String(IDS_USER_MODE_DRIVER));
    Show(*this, IDC_OPTION, true);
    Show(*this, IDC_CREDIT, true);
  } else {
    // These three controls are emptied, not hidden, which also removes texts left by an earlier
    // activation with the keys held.
    for (unsigned id : {IDC_COMMON_VERSION, IDC_DRIVER_KIND, IDC_LAYOUT_VERSION}) SetDlgItemText(id, u"");
    Show(*this, IDC_OPTION, false);
    Show(*this, IDC_CREDIT, false);
  }
  // Outside the branch, because the Test Mode button depends only on the record: a field value of
  // 0 shows it, with or without the keys.
  Show(*this, IDC_TEST_MODE, context_.working.Get(F::extTestModeOff) == 0);
  return true;
}

// A nonzero result from the reading step returns false, which refuses to leave the page.
bool VersionPage::OnKillActive() { return ReadOutputSettingsPage(context_, *this, kReadRebuildOnly) == 0; }

bool VersionPage::OnApply() {
  // The result is reported before the modified mark is cleared. The report's return value is not
  // used, so applying succeeds even when there is no callback to tell.
  ReportApplyResult(context_);
  SetModified(false);
  return true;
}

bool VersionPage::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  // Notifications other than clicks are left to the base class, even when they come from the two
  // buttons handled below.
  if (code != plat::BN_CLICKED) return plat::PropertyPage::OnChildNotify(id, code, note);
  switch (id) {
    case IDC_OPTION:
      RunSheetDialog(context_, IDD_OPTION);
      // Decided again however the dialog was closed, as it may have changed the field. For W4 and
      // A7 the button keeps its state until the page is next activated.
      if (PageModel(context_.model->id).testModeAfterOption)
        Show(*this, IDC_TEST_MODE, context_.working.Get(F::extTestModeOff) == 0);
      return true;
    case IDC_TEST_MODE:
      RunSheetDialog(context_, IDD_TEST_MODE);
      return true;
    default:
      return plat::PropertyPage::OnChildNotify(id, code, note);
  }
}

// Builds the page for a dialog template. Other template numbers give null, which the caller must
// be ready for.
std::unique_ptr<plat::PropertyPage> MakeSheetPage(SheetContext& context, unsigned templateId) {
  if (templateId == IDD_OUTPUT_SETTINGS) return std::make_unique<OutputSettingsPage>(context);
  if (templateId == IDD_VERSION) return std::make_unique<VersionPage>(context);
  return nullptr;
}

long ReportApplyResult(SheetContext& context) {
  // The empty test must come first, since front() on an empty list is undefined. With no pages, a
  // first page of another kind or no callback, nothing is reported and the result is 0.
  if (context.pages.empty() || context.pages.front().kind != kDialogPageKind || !context.callback) return 0;
  // The result is set through the first page's handle, whichever page asked for it, and the
  // callback's own answer is returned.
  return long(context.callback(context.sheetHandle, plat::CPSFUNC_SET_RESULT, context.pages.front().handle,
                               plat::CPSUI_OK));
}
