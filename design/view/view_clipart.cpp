// The layout view's clipart commands: Cliparts places an outline symbol file of the user's clipart
// library, Register Clipart saves the outline of the selection as one, and Multi Color Cliparts
// places a colour clipart; each change is one undo step.

#include <algorithm>
#include <climits>
#include <filesystem>
#include <cstring>

#include "design/clipart/clipart_files.h"
#include "design/clipart/pict_entry_dlg.h"
#include "design/clipart/symbol_insert_dlg.h"
#include "design/clipart/vn_symbol_insert_dlg.h"
#include "design/document/dialogs/template_folders.h"
#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/picture/color_clipart.h"
#include "design/picture/draw_pict.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgNoClipartData = 34022;
constexpr unsigned kMsgColorOnStrips = 34077;

// Kinds that never give an outline to a clipart.
bool IsOutlineIncapable(const CFrame* obj) {
  // Both the menu update and BuildClipartFromObjects test with this list, so a kind added here
  // drops out of the clipart and stops enabling the command by itself.
  return IsObjectKind(obj, {ObjectKind::WakuCut, ObjectKind::SenbunCut, ObjectKind::OleObj, ObjectKind::ImageObj,
                            ObjectKind::MergeImage, ObjectKind::BarCode, ObjectKind::Tora, ObjectKind::DxfText,
                            ObjectKind::DxfGroup, ObjectKind::FlagTypeP, ObjectKind::WrapAround});
}

// The symbol record of an outline picture: its outline at its position's size.
struct SymbolRecord {
  // The picture must have outline fields, since the pointer is dereferenced unchecked. A picture
  // from BuildClipartFromObjects meets this.
  explicit SymbolRecord(CDrawPict& pict) {
    const OutlineFields& outline = *GetOutlineFields(&pict);
    std::memcpy(data.header.bytes, tvsymbolrw::kSymbolMagic, sizeof tvsymbolrw::kSymbolMagic);
    std::memcpy(data.header.bytes + 64, tvsymbolrw::kSymbolVersion, sizeof tvsymbolrw::kSymbolVersion);
    plat::PutI32(data.header.bytes, tvsymbolrw::kHeaderWidthOffset, pict.m_rcPosition.Width());
    plat::PutI32(data.header.bytes, tvsymbolrw::kHeaderHeightOffset, pict.m_rcPosition.Height());
    for (const plat::Point& p : outline.points) points.push_back({p.x, p.y});
    codes = outline.types;
    // One count serves both arrays, so the codes are brought to the number of points: with 5
    // points and 3 types, two zero codes are appended, and surplus types are cut off.
    codes.resize(points.size());
    data.count = std::int32_t(points.size());
    data.points = points.data();
    data.codes = codes.data();
  }
  // Its points and codes pointers borrow the buffers of the two vectors below. The record must
  // outlive the write, and a copy would still point into the record it was copied from.
  TAG_SymbolData data{};
  std::vector<TAG_SymbolPoint> points;
  std::vector<std::uint8_t> codes;
};

}  // namespace

// Returns null when the overflow question is declined or when no object yields an outline, and the
// caller then stops without a message. With check false the question is skipped.
std::unique_ptr<CDrawPict> CTavikView::BuildClipartFromObjects(const std::vector<CFrame*>& list, bool check) {
  if (check && !ConfirmTextOverflow(list)) return nullptr;
  std::vector<std::unique_ptr<CFrame>> outlines;
  for (CFrame* obj : list) {
    if (IsOutlineIncapable(obj)) continue;
    // An object may give no picture, or one without outline fields; it is left out and the others
    // still go in.
    if (std::unique_ptr<CFrame> outline = obj->CreatePictObject(); outline && GetOutlineFields(outline.get()))
      outlines.push_back(std::move(outline));
  }
  if (outlines.empty()) return nullptr;
  // These are borrowed pointers; outlines keeps ownership until the function returns.
  std::vector<CFrame*> kept;
  for (auto& o : outlines) kept.push_back(o.get());
  plat::Rect bounds;
  GetObjectListBounds(&bounds, kept, 0);
  auto pict = std::make_unique<CDrawPict>(bounds);
  OutlineFields& joined = *GetOutlineFields(pict.get());
  for (CFrame* o : kept) {
    const OutlineFields& part = *GetOutlineFields(o);
    joined.points.insert(joined.points.end(), part.points.begin(), part.points.end());
    joined.types.insert(joined.types.end(), part.types.begin(), part.types.end());
  }
  // The joined outline moves to the origin: its largest coordinates are its extents.
  int minX = INT_MAX, minY = INT_MAX, maxX = 0, maxY = 0;
  // The minimum needs a full pass of its own, because no point can be shifted before the smallest
  // x and y are known. Points (120,80) and (300,200) become (0,0) and (180,120), giving extents of
  // 180 and 120.
  for (const plat::Point& p : joined.points) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
  for (plat::Point& p : joined.points) {
    p = {p.x - minX, p.y - minY};
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  joined.extentWidth = maxX;
  joined.extentHeight = maxY;
  // Replaces the bounds the picture was built with. SymbolRecord takes the header's width and
  // height from this position, so it has to agree with the shifted points.
  pict->SetPosition(0, 0, maxX, maxY);
  return pict;
}

void CTavikView::OnObjectPictEntry() {
  theApp().m_commandLog.Write(ID_OBJECT_PICT_ENTRY, u"");
  if (m_selection.empty()) return;
  std::unique_ptr<CDrawPict> pict = BuildClipartFromObjects(m_selection, true);
  if (!pict) return;
  CPictEntryDlg dlg(this);
  // The dialog only borrows the picture; pict keeps it alive for the dialog and for the record
  // written afterwards.
  dlg.m_pPict = pict.get();
  if (dlg.DoModal() != plat::IDOK) return;
  const SymbolRecord record(*pict);
  // A code of 1 means success here and in OnObjectPict; other codes are turned into a message.
  if (const int code = WriteSymbolFile(dlg.m_chosenFolder, dlg.m_chosenFile, &record.data); code != 1)
    plat::MessageBoxById(ClipartErrorMessage(code, true), plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
}

void CTavikView::OnUpdateObjectPictEntry(plat::CmdUI& ui) {
  if (CDrawTool::s_nCurrentShape == 19 || m_selection.empty()) {
    ui.Enable(false);
    return;
  }
  ui.Enable(std::any_of(m_selection.begin(), m_selection.end(), [](const CFrame* obj) {
    // A group is judged by its members, as its own kind is not in the incapable list.
    if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) return group->HasCuttableMember();
    return !IsOutlineIncapable(obj);
  }));
}

void CTavikView::OnObjectPict() {
  if (m_pDoc == nullptr) return;
  CTavikApp& app = theApp();
  const std::filesystem::path folder = clipart::UserClipartFolder();
  if (!template_folders::IsReadableFolder(folder)) {
    clipart::ShowFolderError(folder, this);
    return;
  }
  CSymbolInsertDlg dlg(this);
  dlg.m_clipartFolder = folder;
  dlg.m_bCutPermission = app.IsCutterModel(app.m_modelFlags) && m_pDoc->m_layoutMode != 1;
  if (dlg.DoModal() != plat::IDOK) return;
  app.m_commandLog.Write(ID_OBJECT_PICT, dlg.m_strCurrentFile + (dlg.m_nResult == 1 ? u"-Print" : u"-Cut"));
  if (CDrawTool::s_nCurrentShape == 19) CDrawTool::s_nCurrentShape = 0;
  // The step is open before the file is read, so the failure exit below must close it too, with
  // false.
  BeginUndoStep();
  TAG_SymbolData symbol{};
  const int code = ReadSymbolFile(plat::FromFileSystemPath(dlg.m_groupFolder), dlg.m_strCurrentFile, &symbol);
  // A readable file with no points is refused as well, which also guarantees that types.back()
  // below has an element.
  if (code != 1 || symbol.count == 0) {
    tvsymbolrw::SymbolDataFree(&symbol);
    EndUndoStep(false);
    plat::MessageBoxById(code != 1 ? ClipartErrorMessage(code, false) : kMsgNoClipartData,
                         plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  // Points, types and sizes are copied out first, because SymbolDataFree then releases the symbol
  // they come from.
  std::vector<plat::Point> points;
  for (int i = 0; i < symbol.count; ++i) points.push_back({symbol.points[i].x, symbol.points[i].y});
  std::vector<std::uint8_t> types(symbol.codes, symbol.codes + symbol.count);
  types.back() |= 1;  // the last figure is closed
  const int width = plat::GetI32(symbol.header.bytes, tvsymbolrw::kHeaderWidthOffset);
  const int height = plat::GetI32(symbol.header.bytes, tvsymbolrw::kHeaderHeightOffset);
  tvsymbolrw::SymbolDataFree(&symbol);
  CFrame* added = m_pDoc->AddObject(PlaceOutline(width, height, std::move(points), std::move(types)));
  // The new object has to be the selection before the conversion below, which works on the
  // selection.
  Select(added, false, false);
  if (dlg.m_nResult == 2) ConvertSelectionToCut(false, false);
  InvalidateAll();
  EndUndoStep(true);
  m_pDoc->SetModifiedFlag(true);
}

void CTavikView::OnObjectPmsymIns() {
  if (m_pDoc == nullptr) return;
  if (m_pDoc->m_layoutMode == 1 &&
      plat::MessageBoxById(kMsgColorOnStrips, plat::MB_YESNO | plat::MB_ICONINFORMATION, this) != plat::IDYES)
    return;
  CTavikApp& app = theApp();
  std::u16string folder;
  app.GetRegString(kSetColorSymbolPath, &folder);
  CVnSymbolInsertDlg dlg(this);
  dlg.SetFolder(folder);
  if (dlg.DoModal() != plat::IDOK) return;
  app.m_commandLog.Write(ID_OBJECT_VNSYM_INS, dlg.m_strCurrentFile);
  std::unique_ptr<CColorSymbol> clipart = LoadColorClipart(plat::ToFileSystemPath(dlg.m_strFolder), m_pDoc, true, false,
                                                           true, plat::Rect{0, 0, 500, 500}, this);
  // Nothing has been changed in the document and no undo step is open yet, so a failed load can
  // simply return.
  if (!clipart) return;
  if (CDrawTool::s_nCurrentShape == 19) CDrawTool::s_nCurrentShape = 0;
  clipart->AdjustColorIndexForModel(1, app.m_modelFlags);
  if (!IsCmykModel(app.m_modelFlags)) clipart->SetCmykPrint(0);
  BeginUndoStep();
  // Placing and colour adjustment come before AddObject, which takes ownership and leaves clipart
  // null; from there on only added may be used.
  PlaceInserted(*clipart);
  CFrame* added = m_pDoc->AddObject(std::move(clipart));
  Select(added, false, false);
  EndUndoStep(true);
  m_pDoc->SetModifiedFlag(true);
  InvalidateAll();
}

// Either bit of the mask 5 is enough: modes 1, 3 and 4 enable the command, mode 2 does not.
void CTavikView::OnUpdateObjectPmsymIns(plat::CmdUI& ui) { ui.Enable(m_pDoc != nullptr && (m_pDoc->m_outputMode & 5) != 0); }
