// Memory-card output from the print dialog: the card file chosen in "Save in CF Card", the job
// written beside it and moved over it once whole; and what else the view gives the print dialogs.

#include "design/database/csv_dlg.h"
#include "design/memorycard/card_folders.h"
#include "design/memorycard/drive_dlg.h"
#include "design/printing/print_command.h"
#include "design/printing/print_dialog.h"
#include "design/printing/print_progress_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgCardFileNotWritten = 45133;
constexpr int kSettingCardFolder = 36;

// The document's title without the label extension, as the card file's first proposal.
std::u16string ProposedName(std::u16string title) {
  for (std::u16string_view ending : {u".lcb *", u".lcb", u".lpb *", u".lpb"})
    if (title.size() >= ending.size() && title.ends_with(ending)) return title.substr(0, title.size() - ending.size());
  return title;
}

}  // namespace

bool CTavikView::ChooseCardFile(std::unique_ptr<card::CardJobFile>& job) {
  CTavikApp& app = theApp();
  std::u16string folder;
  app.GetRegString(kSettingCardFolder, &folder);
  CDriveDlg dlg(0, 0, ProposedName(m_pDoc != nullptr ? m_pDoc->GetTitle() : std::u16string()), folder, this);
  if (dlg.DoModal() != plat::IDOK) return false;
  job = std::make_unique<card::CardJobFile>(dlg.m_strOutputPath);
  // The driver writes the job under the temporary name; the card file is replaced at the end.
  app.m_strCardOutputPath = job->writing();
  app.m_bCardOutput = 1;
  return true;
}

void CTavikView::DropCardOutput(std::unique_ptr<card::CardJobFile>& job) {
  if (!job) return;
  theApp().m_strCardOutputPath = job->target();
  job.reset();
}

void CTavikView::FinishCardOutput(card::CardJobFile& job, bool printed) {
  CTavikApp& app = theApp();
  app.m_strCardOutputPath = job.target();
  // The printer's settings leave the card, or the next print would go on writing the job file.
  app.m_bCardOutput = 0;
  if (app.BindModelPrinter(app.m_modelFlags, app.m_modelFlags)) app.LockPrinterSettings();
  if (printed && job.Commit()) return;
  plat::MessageBox(this, CTavikApp::LoadStringNaming(kMsgCardFileNotWritten, job.target()), {},
                   plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

PrintDialogView CTavikView::PrintDialogSide(std::unique_ptr<card::CardJobFile>& cardJob, CMyPrintingDialog& progress) {
  PrintDialogView view;
  view.chooseCardFile = [this, &cardJob, &progress] {
    if (!ChooseCardFile(cardJob)) return false;
    progress.m_bCardOutput = true;
    return true;
  };
  view.hasDatabaseWindow = m_pCsvDlg != nullptr;
  view.markedRows = m_pCsvDlg != nullptr ? m_pCsvDlg->CountMarkedRows() : 0;
  view.labelSetupPrint = m_nLabelPrintState != 0;
  view.redraw = [this] {
    Invalidate();
    UpdateWindow();
  };
  return view;
}
