// The Version page as far as the printer sheet needs it: the version box, filled from the status
// monitor on request, and the button that shows the status monitor's window.

#include "driver/ui/output_settings_logic.h"
#include "driver/ui/sheet_context.h"
#include "driver/ui/sheet_pages.h"
#include "driver/ui/status_monitor_binding.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"

namespace {
constexpr unsigned IDS_VERSION_BOX = 400;
constexpr unsigned IDS_NO_VERSION = 404;

std::u16string DeviceName(const SheetContext& c) { return c.working.publicPart().dmDeviceName; }
}  // namespace

VersionPage::VersionPage(SheetContext& context) : plat::PropertyPage(IDD_VERSION), context_(context) {}

bool VersionPage::OnInitDialog() {
  const plat::Resources& strings = plat::ProgramResources();
  const std::u16string none = strings.String(IDS_NO_VERSION);
  SetDlgItemText(IDC_VERSION_TEXT, plat::Format(strings.String(IDS_VERSION_BOX), none, none));
  return true;
}

bool VersionPage::OnKillActive() { return ReadOutputSettingsPage(context_, *this, kReadRebuildOnly) == 0; }

bool VersionPage::OnApply() {
  ReportApplyResult(context_);
  SetModified(false);
  return true;
}

bool VersionPage::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_CLICKED && id == IDC_ACQUIRE_VERSION) {
    ShowDriverVersionInfo(*this, context_, DeviceName(context_));
    SetModified();
    return true;
  }
  if (code == plat::BN_CLICKED && id == IDC_SHOW_STATUS_MONITOR) {
    ShowStatusMonitorWindow(*this, context_, DeviceName(context_));
    SetModified();
    return true;
  }
  return plat::PropertyPage::OnChildNotify(id, code, note);
}

std::unique_ptr<plat::PropertyPage> MakeSheetPage(SheetContext& context, unsigned templateId) {
  if (templateId == IDD_OUTPUT_SETTINGS) return std::make_unique<OutputSettingsPage>(context);
  if (templateId == IDD_VERSION) return std::make_unique<VersionPage>(context);
  return nullptr;
}

long ReportApplyResult(SheetContext& context) {
  if (context.pages.empty() || context.pages.front().kind != kDialogPageKind || !context.callback) return 0;
  return long(context.callback(context.sheetHandle, plat::CPSFUNC_SET_RESULT, context.pages.front().handle,
                               plat::CPSUI_OK));
}
