// The view's print commands: the single-colour print with its question, dialog and progress
// window; the print features of later versions say they are not there.

#include "design/printing/print_command.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog_run.h"
#include "design/printing/print_progress_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/ui/message_box.h"

void CTavikView::OnFilePrint() {
  if (m_pDoc == nullptr) return;
  CTavikDoc& doc = *m_pDoc;
  const CTavikApp& app = theApp();
  if (AsksBeforeMonoPrint(doc, app.m_multiColor != 0, app.m_processColor != 0)) {
    CPrintConfirmDlg confirm(this);
    if (confirm.DoModal() != plat::IDOK) return;
    if (confirm.m_bColorPrint) {
      PrintFeatureNotAvailable();
      return;
    }
  }
  CMyPrintingDialog progress(this);
  PrintCommandUi ui;
  ui.progress = &progress;
  ui.askOkCancel = [this](std::uint32_t messageId) {
    return plat::MessageBoxById(messageId, plat::MB_OKCANCEL, this) == plat::IDOK;
  };
  ui.printDialog = [this, &doc] {
    PrintDialogView view;
    view.redraw = [this] {
      Invalidate();
      UpdateWindow();
    };
    return RunPrintDialog(doc, view, this);
  };
  PrintSingleColour(doc, ui);
}

void CTavikView::OnPrintFeatureLater() { PrintFeatureNotAvailable(); }
