// The view's print commands: the single-colour print with its question, dialog and progress
// window; the quick print, which prints a label of several inks in colour and offers the label
// setup prints for a label sheet. The colour print commands are in view_color_print.cpp.

#include "design/printing/dialogs/label_print_dialogs.h"
#include "design/printing/print_command.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/used_inks.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgNoPrintableObject = 43335;

}  // namespace

void CTavikView::FindUsedInkColors() {
  if (m_pDoc != nullptr) ::FindUsedInkColors(*m_pDoc);
}

void CTavikView::OnFilePrint() {
  theApp().m_commandLog.Write(ID_FILE_PRINT, u"");
  m_nLabelPrintState = 0;
  if (m_pDoc == nullptr) return;
  CTavikDoc& doc = *m_pDoc;
  FindUsedInkColors();
  if (IsColorPrintable(doc)) {
    CPrintConfirmDlg confirm(this);
    if (confirm.DoModal() != plat::IDOK) return;
    if (confirm.m_bColorPrint) {
      OnFileColorfulPrint();
      return;
    }
  }
  PrintSingleColourFromView({}, 1);
}

void CTavikView::OnFileEasyPrint() {
  theApp().m_commandLog.Write(ID_FILE_EASY_PRINT, u"");
  m_nLabelPrintState = 0;
  if (m_pDoc == nullptr) return;
  if (m_pDoc->m_sheetEnabled != 1) {
    FindUsedInkColors();
    if (IsColorPrintable(*m_pDoc)) OnFileColorfulPrint();
    else OnFilePrint();
    return;
  }
  if (m_pDoc->GetObjects().empty()) {
    plat::MessageBoxById(kMsgNoPrintableObject, plat::MB_OK, this);
    return;
  }
  // The label setup print of a label sheet: one of the kinds the label allows.
  CLabelPrnSelectDlg choice(this);
  choice.m_nAvailable = AvailableLabelPrintKinds();
  choice.m_nChoice = (choice.m_nAvailable & CLabelPrnSelectDlg::kSerialization) != 0 ? 0 : 1;
  if (choice.DoModal() != plat::IDOK) return;
  switch (choice.m_nChoice) {
    case 0: OnFileLabelPrintNumbering(); break;
    case 1: OnFileLabelPrintCopyLabel(); break;
    default: OnFileLabelPrintRecord(); break;
  }
}

