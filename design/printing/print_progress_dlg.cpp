// The progress window of a print.

#include "design/printing/print_progress_dlg.h"

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_types.h"

namespace {
constexpr unsigned kCurrentOutput = 34066;       // "Current Output %1"
constexpr unsigned kOutputtingToCard = 42017;
constexpr unsigned kPageNumber = 61507;          // "Page %u"
constexpr unsigned kRowOfRows = 34150;           // "Row : %d / %d"
}  // namespace

CMyPrintingDialog::CMyPrintingDialog(plat::Window* parent, plat::Window* notify)
    : plat::Dialog(IDD, parent), m_pNotifyWnd(notify) {
  g_bPrintAbort = false;
}

// The notified window hears of the cancel before the abort flag is set. The flag is what stops the
// job, when Continue next reads it.
void CMyPrintingDialog::OnCancel() {
  if (m_pNotifyWnd != nullptr) m_pNotifyWnd->SendMessage(plat::WM_COMMAND, plat::IDCANCEL, 0);
  g_bPrintAbort = true;
  plat::Dialog::OnCancel();
}

void CMyPrintingDialog::OnJobStarted(const std::u16string& documentName, const std::u16string& printer,
                                     const std::u16string& port) {
  const plat::Resources& texts = plat::ProgramResources();
  // Holding this object keeps the main window disabled until OnJobEnded resets it.
  m_mainDisabled.emplace();
  SetDlgItemText(IDC_DOCUMENT, documentName);
  SetDlgItemText(IDC_PRINTER, printer);
  if (m_bCardOutput) {
    SetDlgItemText(IDC_OUTPUT, texts.String(kOutputtingToCard));
    if (plat::Control* cancel = GetDlgItem(plat::IDCANCEL)) cancel->ShowWindow(plat::SW_HIDE);
  } else {
    std::u16string output = texts.String(kCurrentOutput);
    // The port replaces the marker as plain text. Without the npos check, a text lacking "%1"
    // would make replace throw.
    if (const auto at = output.find(u"%1"); at != std::u16string::npos) output.replace(at, 2, port);
    SetDlgItemText(IDC_OUTPUT, output);
  }
}

void CMyPrintingDialog::OnPage(unsigned page) {
  // Sheet pages count from 0, so 4 shows as page 5; a negative value or an unset callback falls
  // back to the job's own page number.
  const int labelPage = m_currentLabelPage ? m_currentLabelPage() : -1;
  const unsigned shown = labelPage >= 0 ? unsigned(labelPage) + 1 : page;
  SetDlgItemText(IDC_PAGE, plat::Format(plat::ProgramResources().String(kPageNumber), shown));
}

void CMyPrintingDialog::OnJobEnded() { m_mainDisabled.reset(); }

void CMyPrintingDialog::ShowRowProgress(int rows) {
  auto* bar = Item<plat::ProgressBar>(IDC_PROGRESS);
  if (bar == nullptr) return;
  bar->SetRange(0, rows);
  bar->SetPos(0);
  bar->ShowWindow(plat::SW_SHOW);
}

void CMyPrintingDialog::ShowRow(int row, int rows) {
  SetDlgItemText(IDC_ROW, plat::Format(plat::ProgramResources().String(kRowOfRows), row, rows));
  if (auto* bar = Item<plat::ProgressBar>(IDC_PROGRESS)) bar->SetPos(row);
}

// The flag is read twice: first to stop at once after an earlier cancel, then again because
// pumping messages is what lets a click on Cancel reach OnCancel during the job.
bool CMyPrintingDialog::Continue() {
  if (g_bPrintAbort) return false;
  if (plat::Application* app = plat::Application::Current()) app->PumpMessages(1);
  return !g_bPrintAbort;
}
