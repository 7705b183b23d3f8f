#pragma once
// The progress window of a print: the document, the printer, where the output goes, the page
// and row being printed, and a Cancel button that stops the job after its current page.

#include <functional>
#include <optional>
#include <string>

#include "design/printing/print_job.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog.h"

class CMyPrintingDialog : public plat::Dialog, public PrintJobProgress {
 public:
  static constexpr unsigned IDD = 150;
  static constexpr unsigned IDC_DOCUMENT = 1002, IDC_PRINTER = 1006, IDC_OUTPUT = 1010, IDC_PAGE = 1014,
                            IDC_ROW = 1017, IDC_PROGRESS = 1254;

  // Made as a child of `parent` (not yet shown); clears g_bPrintAbort. `notify` is told about a
  // cancel with IDCANCEL.
  explicit CMyPrintingDialog(plat::Window* parent, plat::Window* notify = nullptr);

  void OnCancel() override;

  // What the job shows.
  void OnJobStarted(const std::u16string& documentName, const std::u16string& printer,
                    const std::u16string& port) override;
  void OnPage(unsigned page) override;
  void OnJobEnded() override;
  // Lets the user's clicks through between pages.
  bool Continue() override;
  // A print of several database rows: the bar shows `rows` steps, at 0 before the first row.
  void ShowRowProgress(int rows);
  // Row `row` (from 1) of `rows` is the one printing now.
  void ShowRow(int row, int rows);

  // The memory-card output has no Cancel and says where it goes.
  bool m_bCardOutput = false;
  // A label setup print of a label sheet: the sheet page (from 0) being printed, whose number
  // shows in place of the strip's; negative for other prints.
  std::function<int()> m_currentLabelPage;

 private:
  plat::Window* m_pNotifyWnd;
  // From the job's start to its end no command of the main window can start another job.
  std::optional<plat::MainWindowDisabled> m_mainDisabled;
};
