// Outline clipart in the layout view: where a placed outline lands (the insert anchor and the
// clamp that keeps it inside the coordinate range), the outline placement shared by every command
// that makes an outline from points, and the artwork (EPS and AI) import.
#include <algorithm>
#include <filesystem>

#include "design/document/draw_tool.h"
#include "design/picture/draw_pict.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/eps_import.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace {
constexpr int kMaxPlacement = 32000;
}  // namespace

plat::Rect CTavikView::GetInsertTarget() const {
  if (m_pDoc != nullptr && m_pDoc->m_sheetEnabled == 1 && m_pDoc->m_sheetLabelWidth > 0 && m_pDoc->m_sheetLabelLength > 0)
    return {0, 0, m_pDoc->m_sheetLabelWidth, m_pDoc->m_sheetLabelLength};
  const plat::Size page = GetPageExtent();
  return {0, 0, page.cx, page.cy};
}

// The middle of the window alone would put the object beside a label smaller than the window
// (the label lies at the window's top left), where the user must drag it back.
plat::Point CTavikView::GetInsertAnchor() const {
  const plat::Rect target = GetInsertTarget();
  plat::Rect seen = ClientToDoc(GetClientRect()).Normalized();
  seen.left = std::max(seen.left, target.left);
  seen.top = std::max(seen.top, target.top);
  seen.right = std::min(seen.right, target.right);
  seen.bottom = std::min(seen.bottom, target.bottom);
  if (seen.left >= seen.right || seen.top >= seen.bottom) seen = target;
  return {(seen.left + seen.right) / 2, (seen.top + seen.bottom) / 2};
}

void CTavikView::PlaceInserted(CFrame& obj) const {
  const plat::Rect target = GetInsertTarget();
  const plat::Point anchor = GetInsertAnchor();
  const plat::Rect r = obj.m_rcPosition.Normalized();
  // Along one axis: centred on the anchor, then inside [low, high] when it fits there.
  const auto along = [](int from, int to, int at, int low, int high) {
    int start = at - (to - from) / 2;
    if (to - from <= high - low) start = std::clamp(start, low, high - (to - from));
    return start - from;
  };
  obj.Offset(along(r.left, r.right, anchor.x, target.left, target.right),
             along(r.top, r.bottom, anchor.y, target.top, target.bottom));
  ClampPlacement(obj);
}

void CTavikView::ClampPlacement(CFrame& obj) {
  if (obj.m_rcPosition.right > kMaxPlacement) obj.Offset(kMaxPlacement - obj.m_rcPosition.right, 0);
  if (obj.m_rcPosition.bottom > kMaxPlacement) obj.Offset(0, kMaxPlacement - obj.m_rcPosition.bottom);
}

std::unique_ptr<CDrawPict> CTavikView::PlaceOutline(int width, int height, std::vector<plat::Point> points,
                                                    std::vector<std::uint8_t> types) {
  if (width == 0) width = 10;
  if (height == 0) height = 10;
  auto obj = std::make_unique<CDrawPict>(plat::Rect{0, 0, width, height});
  PlaceInserted(*obj);
  obj->m_outline.extentWidth = width;
  obj->m_outline.extentHeight = height;
  // A printed outline takes the colour new objects get; a cut one keeps its own.
  if (m_pDoc != nullptr && (m_pDoc->m_outputMode & 5) != 0) {
    obj->SetColorIndex(m_nCurColor);
    obj->SetCmykPrint(IsProcessColor(m_nCurColor) ? 1 : 0);
  }
  obj->m_outline.points = std::move(points);
  obj->m_outline.types = std::move(types);
  return obj;
}

void CTavikView::OnImportEps() {
  if (m_pDoc == nullptr) return;
  CTavikApp& app = theApp();
  std::error_code ec;
  if (!app.m_fileFolder.empty()) std::filesystem::current_path(plat::ToFileSystemPath(app.m_fileFolder), ec);
  if (ec || app.m_fileFolder.empty()) app.m_fileFolder.clear();
  plat::FileDialogRequest request;
  request.title = CTavikApp::LoadStringRes(IDS_EPS_SELECT_FILE);
  request.filter = CTavikApp::LoadStringRes(IDS_EPS_FILTER);
  request.defaultExtension = u"eps";
  request.initialFolder = app.m_fileFolder;
  request.fileMustExist = true;
  request.overwritePrompt = false;
  request.owner = this;
  const plat::FileDialogResult chosen = plat::RunFileDialog(request);
  if (!chosen.ok || chosen.files.empty()) return;
  plat::WaitCursor wait;
  const std::filesystem::path path = plat::ToFileSystemPath(chosen.files.front());
  EpsOutline outline = ReadEpsOutline(path);
  if (outline.message != 0) {
    plat::MessageBoxById(outline.message, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  BeginUndoStep();
  std::unique_ptr<CDrawPict> obj =
      PlaceOutline(outline.width, outline.height, std::move(outline.points), std::move(outline.types));
  CFrame* added = m_pDoc->AddObject(std::move(obj));
  Select(added, false, false);
  EndUndoStep(true);
  m_pDoc->SetModifiedFlag(true);
  // The next import starts where this one found its file.
  const std::filesystem::path folder = path.parent_path();
  std::filesystem::current_path(folder, ec);
  app.m_fileFolder = plat::FromFileSystemPath(folder);
  app.SetRegString(kSetFilePath, app.m_fileFolder);
  InvalidateAll();
}
