// The view's print commands: the single-colour print with its question, dialog and progress
// window; the quick print, which prints a label of several inks in colour; the print features of
// later versions say they are not there. The colour print commands are in view_color_print.cpp.

#include "design/memorycard/card_folders.h"
#include "design/printing/print_command.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog_run.h"
#include "design/printing/print_progress_dlg.h"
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
  CMyPrintingDialog progress(this);
  PrintCommandUi ui;
  ui.progress = &progress;
  ui.askOkCancel = [this](std::uint32_t messageId) {
    return plat::MessageBoxById(messageId, plat::MB_OKCANCEL, this) == plat::IDOK;
  };
  std::unique_ptr<card::CardJobFile> cardJob;
  ui.printDialog = [this, &doc, &cardJob, &progress] {
    PrintDialogView view;
    view.chooseCardFile = [this, &cardJob, &progress] {
      if (!ChooseCardFile(cardJob)) return false;
      progress.m_bCardOutput = true;
      return true;
    };
    view.redraw = [this] {
      Invalidate();
      UpdateWindow();
    };
    return RunPrintDialog(doc, view, this);
  };
  const PrintCommandResult result = PrintSingleColour(doc, ui);
  if (cardJob) FinishCardOutput(*cardJob, result == PrintCommandResult::Printed);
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
  // The label setup print of a label sheet.
  PrintFeatureNotAvailable();
}

void CTavikView::OnPrintFeatureLater() { PrintFeatureNotAvailable(); }
