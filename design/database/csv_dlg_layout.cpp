// Linked objects made from the grid's selected columns: one object a column, filled from the
// current row, stacked from the page's top-left corner (the field drag makes its texts and
// barcodes here too) and added to the layout in one undo step.
// The add-to-layout button offers the kinds in a pop-up under itself.

#include <algorithm>

#include "design/barcode/draw_bar_code.h"
#include "design/database/csv_dlg.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "platform/base/path.h"
#include "platform/ui/command_target.h"
#include "platform/ui/menu.h"

namespace {
// The pop-up of the add-to-layout button: "CSV Pop up 1 - Insert to Working Area".
constexpr int kInsertPopup = 1;
constexpr int kLinkedTextHeight = 60;
constexpr int kLinkedPictureSide = 500;
}  // namespace

void CCsvDlg::OnAddSelectedToLayout() {
  std::unique_ptr<plat::Menu> menu = plat::Menu::Load(IDR_MENU);
  plat::Menu* popup = menu != nullptr ? menu->GetSubMenu(kInsertPopup) : nullptr;
  if (popup == nullptr) return;
  // Below the button, left-aligned with it.
  const plat::Rect button = m_toolBar.GetButtonRect(ID_ADD_TO_LAYOUT);
  const unsigned chosen = popup->TrackPopupMenu(plat::TPM_RETURNCMD, {button.left, button.bottom}, this);
  if (chosen != 0) SendMessage(plat::WM_COMMAND, chosen);
}

// Barcodes and pictures do not belong on a cut-only label.
bool CCsvDlg::CanAddPrintedObjects() const {
  const CTavikDoc* doc = GetDocument();
  return doc != nullptr && doc->m_outputMode != 2;
}

void CCsvDlg::OnUpdateAddPrinted(plat::CmdUI& ui) { ui.Enable(CanAddPrintedObjects()); }

void CCsvDlg::AddLinkedObjects(std::vector<std::unique_ptr<CFrame>> objects) {
  auto* view = dynamic_cast<CDocumentView*>(m_pView);
  CTavikDoc* doc = GetDocument();
  if (view == nullptr || doc == nullptr || objects.empty()) return;
  view->BeginUndoStep();
  std::vector<CFrame*> selection;
  {
    SelectionChange change(view);
    for (CFrame* obj : view->GetSelection()) view->Deselect(obj);
    for (auto& obj : objects) {
      CFrame* added = doc->AddObject(std::move(obj));
      view->Select(added, true, true);
      selection.push_back(added);
    }
  }
  view->EndUndoStep(true);
  view->UpdateSizeIndicator(selection, false);
  view->SyncTextToolState();
  doc->UpdateAllViews(nullptr, 0);
}

std::unique_ptr<CFrame> CCsvDlg::MakeLinkedText(int col, int row, int y) const {
  const auto* view = dynamic_cast<const CDocumentView*>(m_pView);
  const int color = view != nullptr ? view->GetCurrentColor() : 1;
  auto t = std::make_unique<CDrawMergeText>(plat::Rect{0, y, 100, y + kLinkedTextHeight});
  t->m_nCharHeight = kLinkedTextHeight;
  t->m_nColorIndex = color;
  if (IsProcessColor(color)) t->m_bCmykPrint = 1;
  t->m_strFieldName = m_grid.GetTextMatrix(0, col);
  t->m_strText = m_grid.GetTextMatrix(row, col);
  if (t->m_strText.empty()) t->m_strText = u" ";
  t->m_nCharCount = std::uint16_t(std::min<std::size_t>(t->m_strText.size(), 0xFFFF));
  t->UpdateRegion();
  return t;
}

std::unique_ptr<CFrame> CCsvDlg::MakeLinkedBarcode(int col, int row, int y) const {
  auto code = std::make_unique<CDrawBarCode>(plat::Rect{0, y, 100, y + 100});
  code->m_nColorIndex = 1;
  code->FieldLinked = 1;
  code->LinkFieldName = m_grid.GetTextMatrix(0, col);
  code->BarCodeData = m_grid.GetTextMatrix(row, col);
  plat::Rect extent;
  code->GenerateCode(&extent);
  // The code's extent at (0, y) becomes every rectangle, corner and centre of the object.
  code->TakeSize(extent);
  return code;
}

std::unique_ptr<CFrame> CCsvDlg::MakeLinkedImage(int col, int row, int y) const {
  auto image = std::make_unique<CMergeImageObj>(plat::Rect{0, y, kLinkedPictureSide, y + kLinkedPictureSide});
  image->m_strFieldName = m_grid.GetTextMatrix(0, col);
  // The picture sizes and places the object (at the page origin).
  image->LoadImageFile(plat::ToFileSystemPath(m_grid.GetTextMatrix(row, col)));
  return image;
}

std::unique_ptr<CFrame> CCsvDlg::MakeLinkedSymbol(int col, int row, int y) const {
  auto symbol = std::make_unique<CMergeSymbolObj>(plat::Rect{0, y, kLinkedPictureSide, y + kLinkedPictureSide});
  symbol->m_pDocument = GetDocument();
  symbol->SetLinkedFile(std::u16string(m_grid.GetTextMatrix(row, col)), std::u16string(m_grid.GetTextMatrix(0, col)), dynamic_cast<CDocumentView*>(m_pView), false);
  return symbol;
}

void CCsvDlg::OnAddText() {
  const Block b = SelectedBlock();
  std::vector<std::unique_ptr<CFrame>> objects;
  for (int c = b.left, y = 0; c <= b.right; ++c, y += kLinkedTextHeight)
    objects.push_back(MakeLinkedText(c, m_grid.GetRow(), y));
  AddLinkedObjects(std::move(objects));
}

void CCsvDlg::OnAddBarcode() {
  if (!CanAddPrintedObjects()) return;
  const Block b = SelectedBlock();
  std::vector<std::unique_ptr<CFrame>> objects;
  int y = 0;
  for (int c = b.left; c <= b.right; ++c) {
    objects.push_back(MakeLinkedBarcode(c, m_grid.GetRow(), y));
    y = objects.back()->m_rcBase.bottom;
  }
  AddLinkedObjects(std::move(objects));
}

void CCsvDlg::OnAddSymbol() {
  const Block b = SelectedBlock();
  std::vector<std::unique_ptr<CFrame>> objects;
  for (int c = b.left, y = 0; c <= b.right; ++c, y += kLinkedPictureSide)
    objects.push_back(MakeLinkedSymbol(c, m_grid.GetRow(), y));
  AddLinkedObjects(std::move(objects));
}

void CCsvDlg::OnAddImage() {
  if (!CanAddPrintedObjects()) return;
  const Block b = SelectedBlock();
  std::vector<std::unique_ptr<CFrame>> objects;
  for (int c = b.left, y = 0; c <= b.right; ++c, y += kLinkedPictureSide)
    objects.push_back(MakeLinkedImage(c, m_grid.GetRow(), y));
  AddLinkedObjects(std::move(objects));
}
