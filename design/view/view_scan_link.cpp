// The scan application from the layout view: Design Clipart starts it (or brings forward the one
// that works for this window), and a symbol it sends becomes an outline picture in the middle of
// the view, as one undo step.
#include "design/document/draw_tool.h"
#include "design/picture/draw_pict.h"
#include "design/shell/file_mapping.h"
#include "design/shell/tavik_app.h"
#include "design/view/scan_link_frame.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "libs/scanlink/scan_instance.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/system/process.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgNoClipartData = 34022, kMsgCannotOpenScan = 34047, kMsgScanInUse = 59394;
constexpr std::size_t kHeaderWidth = 80, kHeaderHeight = 84;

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

std::intptr_t CTavikView::OnSymbolReceived(std::uintptr_t, std::intptr_t) {
  // The bordering command is inserting its object: the symbol is dropped.
  if (m_bBorderingBusy) return 0;
  CScanLinkFrame* frame = ScanLinkFrame();
  if (frame == nullptr || m_pDoc == nullptr) return 0;
  TAG_SymbolData& symbol = frame->GetReceivedSymbol();
  if (symbol.count <= 0 || symbol.points.empty()) {
    plat::MessageBoxById(kMsgNoClipartData, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    InvalidateAll();
    return 0;
  }
  Select(nullptr, false, true);
  if (CDrawTool::s_nCurrentShape == kCellShape) CDrawTool::s_nCurrentShape = 0;
  BeginUndoStep();
  std::int32_t width = plat::GetI32(symbol.header, kHeaderWidth), height = plat::GetI32(symbol.header, kHeaderHeight);
  if (width == 0) plat::PutI32(symbol.header, kHeaderWidth, width = 10);
  if (height == 0) plat::PutI32(symbol.header, kHeaderHeight, height = 10);
  std::unique_ptr<CDrawPict> obj = PlaceOutline(width, height, std::move(symbol.points), std::move(symbol.types));
  // The record is consumed: empty until the next transfer fills it.
  symbol.points.clear();
  symbol.types.clear();
  symbol.count = 0;
  if (!obj->m_outline.types.empty()) obj->m_outline.types.back() |= 1;
  CFrame* added = m_pDoc->AddObject(std::move(obj));
  Select(added, false, false);
  EndUndoStep(true);
  m_pDoc->SetModifiedFlag(true);
  InvalidateAll();
  return 0;
}
