// Direct print: the document printed at once, without a print dialog, as another program asks on
// the command line (print or print-to with "prep", "prec" or "pcopy").

#include <algorithm>

#include "design/view/direct_print.h"

#include "design/database/csv_dlg.h"
#include "design/document/link_data.h"
#include "design/printing/print_command.h"
#include "design/printing/print_dialog_run.h"
#include "design/printing/print_document.h"
#include "design/printing/print_job.h"
#include "design/printing/print_progress_dlg.h"
#include "design/printing/used_inks.h"
#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"
#include "design/shell/tavik_cmd_line_info.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/ui/message_box.h"

namespace {

constexpr std::uint32_t kMsgExceedsMaxLength = 43065;
constexpr std::uint32_t kMsgTwoColumnsTooLong = 43320, kMsgTwoColumnsOverlap = 43277;
constexpr std::uint32_t kMsgBadCopies = 45101, kMsgLinkDataNotWritten = 45102, kMsgLinkValueRefused = 45103;
constexpr std::uint32_t kMsgNoLinkedDataFile = 45104;
// The gap between direct copies across and down, in 0.1 mm.
constexpr int kDirectGap = 20;

int Ask(std::uint32_t id, unsigned flags, std::u16string text = {}) { return CTavikDoc::ShowMessage(id, flags, std::move(text)); }

std::int32_t ExtentAlongFeed(const CTavikDoc& doc) {
  std::vector<CFrame*> objects;
  for (const auto& o : doc.GetObjects()) objects.push_back(o.get());
  const plat::Point extent = CTavikDoc::GetObjectsExtent(objects);
  return doc.m_orientation == 1 ? extent.y : extent.x;
}

// The page fitted to the copies laid out; false when the user stops at the length question.
bool FitDirectLayout(CTavikDoc& doc) {
  const ModelFlags model = theApp().m_modelFlags;
  if (FittedPageLength(doc, model) < ExtentAlongFeed(doc) + 20 &&
      Ask(kMsgExceedsMaxLength, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
    return false;
  FitPageToObjects(doc, model);
  return true;
}

// Two columns on the page: twice the objects' extent; false when the layout cannot print.
bool FitTwoColumns(CTavikDoc& doc) {
  const ModelFlags model = theApp().m_modelFlags;
  const std::int32_t extent = ExtentAlongFeed(doc);
  std::int32_t length = std::max(2 * extent + 40, IsWideFormatModel(model) ? 300 : 100);
  if (length / 2 + extent > 32000) {
    Ask(kMsgTwoColumnsTooLong, plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  if (extent > 9980) {
    if (Ask(kMsgTwoColumnsOverlap, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK) return false;
    length = std::min(length, 20000);
  }
  doc.m_pageLength = length;
  doc.UpdatePageUnits();
  return true;
}

// The copies of "copydata": a whole number of at least 1. A text that is no such number would
// lay out no copy at all, so that the design is removed and an empty label printed.
std::optional<int> CopiesOf(const std::u16string& text) {
  if (text.empty()) return 1;
  if (text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
    return std::nullopt;
  int copies = 0;
  for (char16_t c : text) copies = copies * 10 + (c - u'0');
  if (copies < 1) return std::nullopt;
  return copies;
}

}  // namespace

int RunDirectPrint(CTavikView& view, CTavikCmdLineInfo& info) {
  const std::u16string printTo =
      info.m_nShellCommand == plat::CommandLineInfo::FilePrintTo ? info.m_strPrinterName : std::u16string();
  CTavikDoc* doc = view.GetDocument();
  // A label that is not linked to a data file is never printed directly: say so, not "printed".
  if (doc == nullptr || doc->m_linkFile.empty()) {
    Ask(kMsgNoLinkedDataFile, plat::MB_OK | plat::MB_ICONERROR,
        CTavikApp::LoadStringNaming(kMsgNoLinkedDataFile, doc ? doc->GetTitle() : std::u16string()));
    return 1;
  }
  g_bPrintAbort = false;
  const CommandLinePrint current(info);
  PrintCommandUi ui;
  ui.printTo = printTo;
  return ReportCommandLinePrint(view.PrintDirect(ui), printTo);
}

void CTavikView::OnFilePrintDirect() {
  CMyPrintingDialog progress(this);
  PrintCommandUi ui;
  ui.progress = &progress;
  PrintDirect(ui);
}

PrintCommandResult CTavikView::PrintDirect(const PrintCommandUi& ui) {
  if (m_pDoc == nullptr || m_pDoc->m_linkFile.empty()) return PrintCommandResult::NotStarted;
  CTavikDoc& doc = *m_pDoc;
  CTavikApp& app = theApp();
  if (app.AppDevMode == nullptr) app.ApplyModelPrinter(app.m_modelFlags);
  app.m_bCardOutput = 0;
  app.m_selectedRows = 0;
  int copies = 1;
  // The command-line record of the print: a print chosen in the window has none.
  CTavikCmdLineInfo none;
  CTavikCmdLineInfo& info = CommandLinePrint::Current() ? *CommandLinePrint::Current() : none;
  if (info.m_bPrep) {
    std::u16string bad;
    const std::filesystem::path file = LinkDataFilePath();
    switch (WriteLinkDataFile(info, file, &bad)) {
      case LinkDataWrite::Failed:
        if (bad.empty())
          Ask(kMsgLinkDataNotWritten, plat::MB_OK | plat::MB_ICONERROR,
              CTavikApp::LoadStringNaming(kMsgLinkDataNotWritten, plat::FromFileSystemPath(file)));
        else
          Ask(kMsgLinkValueRefused, plat::MB_OK | plat::MB_ICONERROR,
              CTavikApp::LoadStringNaming(kMsgLinkValueRefused, bad));
        return PrintCommandResult::NotStarted;
      case LinkDataWrite::Nothing:
      case LinkDataWrite::Written: break;
    }
  } else if (info.m_bPrec || info.m_bPcopy) {
    if (info.m_bPrec && (!doc.HasLinkedObjects() || m_pCsvDlg == nullptr)) {
      info.m_bPrec = 0;
      info.m_bPcopy = 1;
    }
    const std::optional<int> parsed = CopiesOf(info.m_strCopyData);
    if (!parsed) {
      Ask(kMsgBadCopies, plat::MB_OK | plat::MB_ICONERROR, CTavikApp::LoadStringNaming(kMsgBadCopies, info.m_strCopyData));
      return PrintCommandResult::NotStarted;
    }
    copies = *parsed;
  }

  FindUsedInkColors();
  ChooseDirectContent(doc);

  if (info.m_bPrep) {
    if (doc.HasLinkedObjects() && m_pCsvDlg != nullptr) {
      for (const auto& obj : doc.GetObjects()) obj->ApplyLinkData();
      for (const auto& obj : doc.GetObjects()) obj->RecalcLayout();
    }
  } else if (info.m_bPrec || info.m_bPcopy) {
    if (doc.GetObjects().empty()) return PrintCommandResult::NotStarted;
    OnEditSelectAll();
    if (m_selection.size() > 1) OnObjectGroup();
    OwnedFrames source;
    source.push_back(m_selection.front()->CloneForUndo());
    CFrame* selected = m_selection.front();
    Select(nullptr, false, false);
    doc.Remove(selected);
    if (info.m_bPrec) LayOutRecordCopies(source, false, kDirectGap, kDirectGap, copies, false);
    else LayOutCopies(source, copies, kDirectGap, kDirectGap, false);
    if (!FitDirectLayout(doc)) return PrintCommandResult::Cancelled;
  } else if (doc.m_layoutMode == 2) {
    if (!FitTwoColumns(doc)) return PrintCommandResult::Cancelled;
  }
  // The single-colour road binds the printer again and prints the content and strips chosen.
  return PrintSingleColour(doc, ui);
}
