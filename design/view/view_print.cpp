// The view's print commands: the single-colour print with its question, dialog and progress
// window; the quick print, which prints a label of several inks in colour and offers the label
// setup prints for a label sheet. The colour print commands are in view_color_print.cpp.

#include <algorithm>
#include <functional>

#include "design/database/csv_dlg.h"
#include "design/printing/dialogs/label_print_dialogs.h"
#include "design/printing/print_command.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_progress_dlg.h"
#include "design/printing/used_inks.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgNoPrintableObject = 43335;
constexpr unsigned kMsgResetDuringRows = 43490;
// A print of marked rows prints at most this many (the dialog asks before more are cut off).
constexpr int kMaxPrintedRows = 300;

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

PrintCommandResult CTavikView::PrintMarkedRows(CTavikDoc& doc, const std::function<PrintCommandResult()>& printOnce) {
  CCsvDlg* grid = m_pCsvDlg.get();
  if (grid == nullptr) return printOnce();
  const int noted = doc.m_recordRow;
  const int rows = std::min(grid->CountMarkedRows(), kMaxPrintedRows);
  if (m_pPrintingDlg != nullptr) m_pPrintingDlg->ShowRowProgress(rows);
  // The rows' values reach the linked objects as a row change in the grid does.
  const auto showRow = [&doc](int row) {
    doc.m_recordRow = row;
    for (const auto& obj : doc.GetObjects()) obj->ApplyLinkData();
    for (const auto& obj : doc.GetObjects()) obj->RecalcLayout();
  };
  // The grid takes no edits while its rows print, and takes them again however the print ends.
  struct GridEnabledAfter {
    CCsvDlg& grid;
    ~GridEnabledAfter() { grid.EnableWindow(true); }
  } enabledAfter{*grid};
  PrintCommandResult result = PrintCommandResult::Printed;
  for (int i = 1; i <= rows; ++i) {
    grid->EnableWindow(false);
    if (m_pPrintingDlg != nullptr) m_pPrintingDlg->ShowRow(i, rows);
    showRow(grid->GetMarkedRow(i));
    const PrintCommandResult printed = printOnce();
    if (printed != PrintCommandResult::Printed) result = printed;
    // The rows before this one reached the printer: the user reprints from here, not all of them.
    if (printed == PrintCommandResult::Reset)
      plat::MessageBox(this, plat::Format(CTavikApp::LoadStringRes(kMsgResetDuringRows), PrintingPrinterName(),
                                          grid->GetMarkedRow(i), i - 1, rows),
                       {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    if (g_bPrintAbort || printed != PrintCommandResult::Printed) break;
  }
  // The label stays on the last printed row.
  if (doc.m_recordRow != noted) doc.SetModifiedFlag(true);
  grid->GoToRow(doc.m_recordRow);
  showRow(doc.m_recordRow);
  return result;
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

