// The view's colour print commands: Color Print and Print Gap Adjustment, enabled for a printed
// label of several inks (the second also only on the models whose driver takes the adjustments),
// with their dialog, the progress window and the card file when the jobs go to the memory card.

#include <functional>
#include <memory>

#include "design/memorycard/card_folders.h"
#include "design/printing/color_adjust_prn_dlg.h"
#include "design/printing/color_print.h"
#include "design/printing/print_dialog_run.h"
#include "design/printing/print_progress_dlg.h"
#include "design/printing/used_inks.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"

void CTavikView::OnUpdateFileColorfulPrint(plat::CmdUI& ui) {
  FindUsedInkColors();
  ui.Enable(m_pDoc != nullptr && IsColorPrintable(*m_pDoc));
}

void CTavikView::OnUpdateFileColorfulAdjustPrint(plat::CmdUI& ui) {
  FindUsedInkColors();
  ui.Enable(m_pDoc != nullptr && IsColorPrintable(*m_pDoc) && theApp().HasNewDriverModel());
}

std::int32_t CTavikView::RunColorPrintDialog(const PrintDialogView& view) {
  if (m_pDoc == nullptr) return kPrintDialogCancelled;
  return ::RunColorPrintDialog(*m_pDoc, view, this);
}

void CTavikView::RunColourPrint(int mode, std::function<void(int)> buildPage, int pageCount) {
  if (m_pDoc == nullptr) return;
  CTavikDoc& doc = *m_pDoc;
  CMyPrintingDialog progress(this);
  PrintProgressShown shown(*this, progress);
  PrintCommandUi ui;
  ui.progress = &progress;
  std::unique_ptr<card::CardJobFile> cardJob;
  ui.printDialog = [this, &doc, mode, &cardJob, &progress, &shown, &ui]() -> std::int32_t {
    const PrintDialogView view = PrintDialogSide(cardJob, progress);
    const std::int32_t chosen =
        mode == kColourAdjustPrintMode ? RunColorPrintDialog(view) : RunPrintDialog(doc, view, this);
    if (chosen < 0) DropCardOutput(cardJob);
    if (cardJob) ui.cardFile = cardJob->target();
    if (chosen >= 0) shown.Show();
    return chosen;
  };
  ui.buildPage = std::move(buildPage);
  ui.pageCount = pageCount;
  const PrintCommandResult result = PrintInColour(doc, mode, ui);
  // Every job of the print went into the one card file.
  if (cardJob) FinishCardOutput(*cardJob, result == PrintCommandResult::Printed);
  ShowPageAfterPrint();
}

void CTavikView::RunColourPrintCommand(unsigned command, int mode) {
  theApp().m_commandLog.Write(command, u"");
  m_nLabelPrintState = 0;
  RunColourPrint(mode);
}

void CTavikView::OnFileColorfulPrint() { RunColourPrintCommand(ID_FILE_COLORFUL_PRINT, kColourPrintMode); }

void CTavikView::OnFileColorfulAdjustPrint() {
  RunColourPrintCommand(ID_FILE_COLORFUL_ADJUST_PRINT, kColourAdjustPrintMode);
}
