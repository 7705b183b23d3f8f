// The scan application from the layout view: Design Clipart starts it, or brings forward the one
// that works for this window.
#include "design/shell/file_mapping.h"
#include "design/shell/tavik_app.h"
#include "design/view/scan_link_frame.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/system/process.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "scan/app/scan_instance.h"

namespace {

constexpr unsigned kMsgCannotOpenScan = 34047, kMsgScanInUse = 59394;

CScanLinkFrame* ScanLinkFrame() { return dynamic_cast<CScanLinkFrame*>(CTavikDoc::GetMainFrame()); }

// The scan program file: in the program folder (the AppPath setting).
std::filesystem::path ScanProgramPath() { return plat::ProgramFolder() / "tavikscan"; }

}  // namespace

void CTavikView::LaunchScanProgram() {
  theApp().m_commandLog.Write(ID_SYMBOLDATA, u"");
  CScanLinkFrame* frame = ScanLinkFrame();
  CFileMapping* table = frame != nullptr ? frame->GetScanOwnerTable() : nullptr;
  if (table == nullptr) return;
  const WindowHandle self = table->m_ownWindow;
  // The running scan program: its main window is its single-instance socket.
  if (const int scan = FindRunningScanProgram(); scan != 0) {
    if (table->GetScanOwner() != self) {
      plat::MessageBoxById(kMsgScanInUse, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
      return;
    }
    AskScanProgramForward(scan);
    return;
  }
  const plat::ProcessResult started = plat::StartProcess(ScanProgramPath(), {});
  if (!started.started) {
    plat::MessageBoxById(kMsgCannotOpenScan, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  // An owner set meanwhile (the scan program claims a lone design window itself) stays.
  if (table->GetScanOwner() == 0) table->SetScanOwnerToSelf();
}
