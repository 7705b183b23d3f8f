// The print preview of the layout view and its temporary preview layouts: the document as it
// prints, the sheet pages of a label setup print, the data position previews of automatic
// copies, serial numbers and database records, and the numbering dialog's preview. A temporary
// layout puts the design aside and gets it back exactly when its preview prints or closes; the
// user's undo history is not touched.

#include <algorithm>
#include <functional>
#include <memory>
#include <span>

#include "design/database/csv_dlg.h"
#include "design/memorycard/card_folders.h"
#include "design/numbering/numbering.h"
#include "design/numbering/numbering_dlg.h"
#include "design/numbering/place_copy_dlg.h"
#include "design/printing/color_print.h"
#include "design/printing/print_command.h"
#include "design/printing/print_dialog_run.h"
#include "design/printing/print_progress_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/view/label_setup_pages.h"
#include "design/view/print_preview_view.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgCannotFindPrinterDrivers = 34054, kMsgCommandFailed = 61705, kMsgTooLong = 34268,
                   kMsgNoNumberingTarget = 34196, kMsgNumberedTooLarge = 34197, kMsgCopiesTooLarge = 34247;

// A null owner and an empty title are passed for every message raised through here; callers that
// want something other than the exclamation icon pass their own.
void Say(unsigned id, unsigned icon = plat::MB_ICONEXCLAMATION) {
  plat::MessageBox(nullptr, CTavikApp::LoadStringRes(id), {}, plat::MB_OK | icon);
}

// The current model flags go in as both arguments. The preview calls this after each change of the
// page length, and its callers here ignore the result.
bool BindModel() {
  CTavikApp& app = theApp();
  return app.BindModelPrinter(app.m_modelFlags, app.m_modelFlags);
}

}  // namespace

// The three WM_PREVIEW messages at the end of the table lead to PrintFromPreview and differ just
// in the mode they pass: 0, kColourPrintMode and kColourAdjustPrintMode.
std::vector<plat::CommandMap::Entry> CTavikView::PreviewCommandEntries() {
  return {
      plat::on::Command(ID_FILE_PRINT_PREVIEW, &CTavikView::OnFilePrintPreview),
      plat::on::Command(ID_FILE_PRINT_LABEL_MENU, &CTavikView::OnFilePrintLabelMenu),
      plat::on::Update(ID_FILE_PRINT_LABEL_MENU, &CTavikView::OnUpdateFilePrintLabelMenu),
      plat::on::Command(ID_FILE_LABEL_PRINT_NUMBERING, &CTavikView::OnFileLabelPrintNumbering),
      plat::on::Update(ID_FILE_LABEL_PRINT_NUMBERING, &CTavikView::OnUpdateFileLabelPrintNumbering),
      plat::on::Command(ID_FILE_LABEL_PRINT_COPY_LABEL, &CTavikView::OnFileLabelPrintCopyLabel),
      plat::on::Update(ID_FILE_LABEL_PRINT_COPY_LABEL, &CTavikView::OnUpdateFileLabelPrintCopyLabel),
      plat::on::Command(ID_FILE_LABEL_PRINT_RECORD, &CTavikView::OnFileLabelPrintRecord),
      plat::on::Update(ID_FILE_LABEL_PRINT_RECORD, &CTavikView::OnUpdateFileLabelPrintRecord),
      plat::on::Command(ID_FILE_LABEL_PREVIEW_NEXT, &CTavikView::OnFileLabelPreviewNext),
      plat::on::Command(ID_FILE_LABEL_PREVIEW_PREV, &CTavikView::OnFileLabelPreviewPrev),
      plat::on::Command(ID_FILE_PRINT_PREVIEW_MENU, &CTavikView::OnFilePrintPreviewMenu),
      plat::on::Update(ID_FILE_PRINT_PREVIEW_MENU, &CTavikView::OnUpdateFilePrintPreviewMenu),
      plat::on::Command(ID_FILE_PRINT_PREVIEW_COPY_LABEL, &CTavikView::OnFilePrintPreviewCopyLabel),
      plat::on::Update(ID_FILE_PRINT_PREVIEW_COPY_LABEL, &CTavikView::OnUpdateFilePrintPreviewCopyLabel),
      plat::on::Command(ID_FILE_PRINT_PREVIEW_NUMBERING, &CTavikView::OnFilePrintPreviewNumbering),
      plat::on::Update(ID_FILE_PRINT_PREVIEW_NUMBERING, &CTavikView::OnUpdateFilePrintPreviewNumbering),
      plat::on::Command(ID_FILE_PRINT_RECORD, &CTavikView::OnFilePrintRecord),
      plat::on::Update(ID_FILE_PRINT_RECORD, &CTavikView::OnUpdateFilePrintRecord),
      plat::on::Message(WM_PREVIEW_PRINT, &CTavikView::OnPreviewPrintMessage),
      plat::on::Message(WM_PREVIEW_COLOR_PRINT, &CTavikView::OnPreviewColorPrintMessage),
      plat::on::Message(WM_PREVIEW_COLOR_ADJUST_PRINT, &CTavikView::OnPreviewColorAdjustPrintMessage),
  };
}

// --- the preview ---

void CTavikView::OnFilePrintPreview() {
  theApp().m_commandLog.Write(ID_FILE_PRINT_PREVIEW, u"");
  // State 0 means no label setup print is under way. PrintFromPreview then prints the document as
  // one page, even on a label sheet, instead of building sheet pages.
  m_nLabelPrintState = 0;
  if (m_pDoc == nullptr) return;
  CTavikApp& app = theApp();
  // A result of 0 stops the command before the page length is touched, so there is nothing to put
  // back on this path.
  if (app.SelectModelPrinter(app.m_modelFlags) == 0) {
    Say(kMsgCannotFindPrinterDrivers);
    return;
  }
  BindModel();
  const unsigned bar = m_pDoc->m_layoutMode != 0 && m_pDoc->m_stripCount == 3 ? CTavikPreviewView::IDD_PREVIEW_STRIPS
                                                                               : CTavikPreviewView::IDD_PREVIEW_BAR;
  // Two columns preview on a page of twice the length, halved again when the preview ends.
  if (m_pDoc->m_layoutMode == 2) {
    // A page length of 1000 becomes 2000 here and 1000 again in OnEndPrintPreview. The units and
    // the printer binding are renewed after the change because they were set up for the old
    // length; m_bTwoColumnPreview records that the halving is still owed.
    m_pDoc->m_pageLength *= 2;
    m_pDoc->UpdatePageUnits();
    BindModel();
    m_bTwoColumnPreview = true;
  }
  // No temporary layout is in place here, so closing this preview has no design to bring back.
  RunPrintPreview(bar, false);
}

// Runs after each preview, started or not. The flag makes the halving happen once per doubling: a
// second call, or a call after a preview that was not doubled, just repaints.
void CTavikView::OnEndPrintPreview() {
  if (m_pDoc != nullptr && m_bTwoColumnPreview) {
    m_pDoc->m_pageLength /= 2;
    m_pDoc->UpdatePageUnits();
    BindModel();
  }
  m_bTwoColumnPreview = false;
  InvalidateAll();
}

void CTavikView::ShowPrintPreview() {
  if (m_pDoc == nullptr) return;
  CTavikApp& app = theApp();
  // The callers have already put a temporary layout in the document by now, so giving up has to
  // return the design as well as report the missing driver.
  if (app.SelectModelPrinter(app.m_modelFlags) == 0) {
    Say(kMsgCannotFindPrinterDrivers);
    EndLabelSetupPrint();
    DropLabelSetupPrint();
    return;
  }
  BindModel();
  // The strip bar wins over the other two. Otherwise the label bar is for a sheet (m_sheetEnabled
  // 1) with a label setup print under way (state not 0), and the rest get the record bar. A data
  // position preview comes here with state 0 and so gets the record bar.
  unsigned bar = CTavikPreviewView::IDD_PREVIEW_LABEL;
  if (m_pDoc->m_layoutMode != 0 && m_pDoc->m_stripCount == 3) bar = CTavikPreviewView::IDD_PREVIEW_RECORD_STRIPS;
  else if (m_pDoc->m_sheetEnabled != 1 || m_nLabelPrintState == 0) bar = CTavikPreviewView::IDD_PREVIEW_RECORD;
  RunPrintPreview(bar, true);
}

void CTavikView::RunPrintPreview(unsigned barId, bool restoreOnClose) {
  // The preview is modal and does not act on its buttons itself: it leaves m_nAction and
  // m_nMessage behind, and they are carried out below once the window has closed.
  CTavikPreviewView preview(barId, this);
  preview.m_bRestoreOnClose = restoreOnClose;
  // A negative result means the preview could not be shown, which is different from the user
  // closing it.
  const bool started = preview.DoModal() >= 0;
  // The preview is over before its button acts: a page of two columns prints at its own length.
  OnEndPrintPreview();
  if (!started) {
    Say(kMsgCommandFailed);
    // A temporary layout that cannot be shown does not stay in the document.
    if (restoreOnClose) {
      EndLabelSetupPrint();
      DropLabelSetupPrint();
    }
    return;
  }
  using Action = CTavikPreviewView::Action;
  // Each case decides for itself whether the temporary layout ends. EndLabelSetupPrint leaves the
  // objects alone when no layout is in place, so a command that has already restored the design
  // can be followed by another call.
  switch (preview.m_nAction) {
    case Action::None:
      // The preview's own flag is read here, not the argument, so a value changed while the window
      // was open counts.
      if (preview.m_bRestoreOnClose) {
        EndLabelSetupPrint();
        DropLabelSetupPrint();
      }
      break;
    // Restores whatever m_bRestoreOnClose says, unlike the plain close above.
    case Action::CloseRecord:
      EndLabelSetupPrint();
      DropLabelSetupPrint();
      break;
    // The layout must still be in the document while the message is handled, because it is what
    // gets printed. PrintFromPreview restores the design when its print is over.
    case Action::ViewMessage: SendMessage(preview.m_nMessage); break;
    case Action::FrameCommand:
      // The frame routes its commands to the active view first: this one.
      SendMessage(plat::WM_COMMAND, preview.m_nMessage);
      // SendMessage returns after the command has been handled, so the command still saw the
      // temporary layout. Both the argument and the preview's flag must ask for the restore.
      if (restoreOnClose && preview.m_bRestoreOnClose) {
        EndLabelSetupPrint();
        DropLabelSetupPrint();
      }
      break;
  }
  InvalidateAll();
}

// --- the temporary preview layout ---

void CTavikView::BeginTemporaryLayout(const FrameList& staying) {
  // Page size and modified flag are noted before anything changes them. The call expects no
  // temporary layout to be in place: m_savedDesign holds one design, and a second call would
  // replace it with the temporary objects.
  m_nSavedPageLength = m_pDoc->m_pageLength;
  m_nSavedPageWidth = m_pDoc->m_pageWidth;
  m_bSavedModified = m_pDoc->IsModified();
  // The selection holds plain pointers to the objects, so it is emptied before they leave the
  // document.
  Select(nullptr, false, false);
  m_savedDesign = std::move(m_pDoc->m_objects);
  // A moved-from container has no guaranteed content; clearing it makes sure the layout starts
  // empty.
  m_pDoc->m_objects.clear();
  // The staying objects enter the layout as clones, in the order of the design and not of the
  // list. The originals wait unchanged in m_savedDesign, so nothing done to the layout reaches
  // them.
  for (const auto& obj : m_savedDesign)
    if (std::ranges::find(staying, obj.get()) != staying.end()) m_pDoc->AddObject(obj->CloneForUndo());
  m_bTemporaryLayout = true;
}

// Can be called at any time: without a temporary layout it just resets the print state and
// repaints. With one, the document gets back the same objects, not copies, so pointers to them
// taken before the layout are valid again.
void CTavikView::EndLabelSetupPrint() {
  if (m_pDoc != nullptr && m_bTemporaryLayout) {
    // The selection may point at objects of the layout, which the next step destroys.
    Select(nullptr, false, false);
    m_pDoc->m_objects.clear();
    for (auto& obj : m_savedDesign) m_pDoc->AddObject(std::move(obj));
    m_savedDesign.clear();
    m_pDoc->m_pageLength = m_nSavedPageLength;
    m_pDoc->m_pageWidth = m_nSavedPageWidth;
    m_pDoc->UpdatePageUnits();
    // Set after the objects and the page are back, so that nothing in the restore leaves an
    // unmodified document marked as modified.
    m_pDoc->SetModifiedFlag(m_bSavedModified);
    m_bTemporaryLayout = false;
  }
  m_nLabelPrintState = 0;
  InvalidateAll();
}

void CTavikView::SetTemporaryPage(int length) {
  // Sizes are in tenths of a millimetre. A paper size that is not positive counts as unknown: the
  // length asked for and the document's own width are then kept.
  const auto [paperLength, paperWidth] = PrinterSettingsPage(theApp().m_modelFlags);
  const ModelFlags tube = (ModelFlags{1} << 14) | (ModelFlags{1} << 15);
  // For models with bit 14 or 15 set, a known paper length replaces the length worked out from the
  // objects.
  if ((theApp().m_modelFlags & tube) != 0 && paperLength > 0) length = paperLength;
  const int width = paperWidth > 0 ? paperWidth : m_pDoc->m_pageWidth;
  // Compared in whole millimetres: a length of 1005 gives 100 and matches a page of 100 mm, so it
  // does not mark the document. The new length is stored in either case.
  if (length / 10 != m_pDoc->m_pageLengthMm || width / 10 != m_pDoc->m_pageWidthMm) m_pDoc->SetModifiedFlag(true);
  m_pDoc->m_pageLength = length;
  m_pDoc->m_pageWidth = width;
  m_pDoc->UpdatePageUnits();
}

void CTavikView::SayTooLong(int maximum) {
  // The message text takes the limit twice, hence the repeated argument.
  const double inches = CTavikApp::TenthMmToInch(maximum);
  plat::MessageBox(nullptr, plat::Format(CTavikApp::LoadStringRes(kMsgTooLong), inches, inches), {},
                   plat::MB_OK | plat::MB_ICONINFORMATION);
}

// --- the preview's prints ---

CTavikView::PrintProgressShown::PrintProgressShown(CTavikView& view, CMyPrintingDialog& progress)
    : m_view(view), m_progress(progress) {
  // An ink-colour job's pages are its inks: they keep their own numbers.
  progress.m_currentLabelPage = [&view] {
    // Asked anew each time, so it follows m_nCurrentLabelPage as PrintFromPreview's page builder
    // moves on. The value -1 means there is no sheet page to report.
    return view.m_pDoc != nullptr && view.m_pDoc->m_sheetEnabled == 1 && view.m_nLabelPrintState != 0 &&
                   !theApp().m_bInkJobRunning
               ? view.m_nCurrentLabelPage
               : -1;
  };
}

// Closes the window while the dialog object still exists. For that, this guard must be declared
// after the dialog, since locals are destroyed in reverse order. Clearing m_pPrintingDlg keeps the
// view from using the dialog afterwards.
CTavikView::PrintProgressShown::~PrintProgressShown() {
  if (m_view.m_pPrintingDlg != nullptr) m_view.m_pPrintingDlg->DestroyWindow();
  m_view.m_pPrintingDlg = nullptr;
}

void CTavikView::PrintProgressShown::Show() {
  // The view learns of the dialog just when its window was created; PrintMarkedRows tests the
  // pointer and prints without row progress when it is null.
  if (m_progress.Create(&m_view)) m_view.m_pPrintingDlg = &m_progress;
}

void CTavikView::PrintSingleColourFromView(std::function<void(int)> buildPage, int pageCount) {
  // The callbacks below refer to locals of this method, so they may not be kept beyond the
  // PrintSingleColour call.
  CTavikDoc& doc = *m_pDoc;
  CMyPrintingDialog progress(this);
  PrintProgressShown shown(*this, progress);
  PrintCommandUi ui;
  ui.progress = &progress;
  ui.askOkCancel = [this](std::uint32_t messageId) {
    return plat::MessageBoxById(messageId, plat::MB_OKCANCEL, this) == plat::IDOK;
  };
  std::unique_ptr<card::CardJobFile> cardJob;
  // A negative choice drops the card output and opens no progress window. Otherwise the window
  // opens before the rows are printed, so that PrintMarkedRows finds it. The card target is passed
  // on if a job remains.
  ui.printDialog = [this, &doc, &cardJob, &progress, &shown, &ui]() -> std::int32_t {
    const std::int32_t chosen = RunPrintDialog(doc, PrintDialogSide(cardJob, progress), this);
    if (chosen < 0) DropCardOutput(cardJob);
    if (cardJob) ui.cardFile = cardJob->target();
    if (chosen >= 0) shown.Show();
    return chosen;
  };
  ui.printRows = [this, &doc](const std::function<PrintCommandResult()>& printOnce) {
    return PrintMarkedRows(doc, printOnce);
  };
  ui.buildPage = std::move(buildPage);
  ui.pageCount = pageCount;
  const PrintCommandResult result = PrintSingleColour(doc, ui);
  // Any result other than Printed, an abandoned dialog included, finishes a remaining card job as
  // unsuccessful.
  if (cardJob) FinishCardOutput(*cardJob, result == PrintCommandResult::Printed);
  ShowPageAfterPrint();
}

void CTavikView::ShowPageAfterPrint() {
  MarkDirty();
  MarkRulersDirty();
  const plat::Size extent = GetPageExtent();
  SetLogicalSize(extent.cx, extent.cy);
}

// The preview's prints, single-colour (mode 0) or by ink: a label setup print prints every sheet
// page, each built before its jobs; the design comes back afterwards.
void CTavikView::PrintFromPreview(int mode) {
  if (m_pDoc == nullptr) return;
  // Left empty for an ordinary page: the print then takes the document as it stands, with a page
  // count of 1.
  std::function<void(int)> buildPage;
  int pages = 1;
  if (m_pDoc->m_sheetEnabled != 0 && m_nLabelPrintState != 0) {
    // The page number is set before the page is built and its jobs run, because the progress
    // window reads it from the view.
    buildPage = [this](int page) {
      m_nLabelPrintState = 3;
      m_nFirstLabelOnPage = 0;
      m_nCurrentLabelPage = page;
      BuildLabelPage(page);
    };
    pages = m_nLabelPageCount;
  }
  if (mode == 0) PrintSingleColourFromView(std::move(buildPage), pages);
  else RunColourPrint(mode, std::move(buildPage), pages);
  // Done whatever the outcome of the print, as neither branch hands a result back.
  EndLabelSetupPrint();
  DropLabelSetupPrint();
}

std::intptr_t CTavikView::OnPreviewPrintMessage(std::uintptr_t, std::intptr_t) {
  PrintFromPreview(0);
  return 0;
}

std::intptr_t CTavikView::OnPreviewColorPrintMessage(std::uintptr_t, std::intptr_t) {
  PrintFromPreview(kColourPrintMode);
  return 0;
}

std::intptr_t CTavikView::OnPreviewColorAdjustPrintMessage(std::uintptr_t, std::intptr_t) {
  PrintFromPreview(kColourAdjustPrintMode);
  return 0;
}

// --- data position previews ---

void CTavikView::OnUpdateFilePrintPreviewMenu(plat::CmdUI& ui) {
  // Needs exactly one selected object, and a page that is not two columns. The copy preview shares
  // this rule; the numbering preview adds CanNumber to it.
  ui.Enable(m_pDoc != nullptr && m_selection.size() == 1 && m_pDoc->m_layoutMode != 2);
}

void CTavikView::OnUpdateFilePrintPreviewCopyLabel(plat::CmdUI& ui) { OnUpdateFilePrintPreviewMenu(ui); }

void CTavikView::OnUpdateFilePrintPreviewNumbering(plat::CmdUI& ui) {
  ui.Enable(m_pDoc != nullptr && m_selection.size() == 1 && m_pDoc->m_layoutMode != 2 && CanNumber());
}

namespace {

// The page length of a data position preview: the objects along the feed, 2 mm more, within the
// model's limits; `tooLong` when the model's maximum cut it.
int DataPreviewLength(const CTavikDoc& doc, ModelFlags model, bool* tooLong) {
  std::vector<CFrame*> objects;
  for (const auto& o : doc.GetObjects()) objects.push_back(o.get());
  // The feed runs along y in orientation 1 and along x otherwise. An extent of 450 tenths gives
  // 470. One of 50 gives 70, which the clamp raises to 100, or to 300 on a wide format model. The
  // sum is made in long long so that the margin cannot overflow an int.
  const plat::Point extent = CTavikDoc::GetObjectsExtent(objects);
  const long long length = (long long)(doc.m_orientation == 1 ? extent.y : extent.x) + 20;
  const int maximum = MaxLabelPageLength(model);
  *tooLong = length > maximum;
  // The model's maximum must not be below the lower limit, as std::clamp requires.
  return int(std::clamp<long long>(length, IsWideFormatModel(model) ? 300 : 100, maximum));
}

}  // namespace

CTavikView::FrameList CTavikView::UnselectedObjects() const {
  // Has to be asked before BeginTemporaryLayout, which empties the selection; afterwards every
  // object would count as unselected. The pointers still belong to the document.
  FrameList unselected;
  for (const auto& o : m_pDoc->GetObjects())
    if (std::ranges::find(m_selection, o.get()) == m_selection.end()) unselected.push_back(o.get());
  return unselected;
}

void CTavikView::PreviewDataPositions(const std::function<bool()>& layOut, unsigned tooLarge) {
  // The selected object is left out of the layout, since the copies made by layOut take its place;
  // the others stay as clones.
  BeginTemporaryLayout(UnselectedObjects());
  const bool placed = layOut();
  m_pDoc->SetModifiedFlag(true);
  InvalidateAll();
  bool tooLong = false;
  const ModelFlags model = theApp().m_modelFlags;
  // The length is measured after layOut has run, so that it covers the copies as well.
  SetTemporaryPage(DataPreviewLength(*m_pDoc, model, &tooLong));
  // Neither message stops the preview: it still opens, on whatever the layout holds and at the
  // length cut to the maximum.
  if (!placed) Say(tooLarge);
  if (tooLong) SayTooLong(MaxLabelPageLength(model));
  ShowPrintPreview();
}

void CTavikView::OnFilePrintPreviewCopyLabel() {
  theApp().m_commandLog.Write(ID_FILE_PRINT_PREVIEW_COPY_LABEL, u"");
  m_nLabelPrintState = 0;
  if (m_pDoc == nullptr || m_selection.size() != 1) return;
  CPlaceCopyDlg dlg(this);
  dlg.m_nCopies = 2;
  // Spacing is entered in inches: 0.08 is about 2 mm, or 20 tenths of a millimetre once converted.
  dlg.m_fHorzSpacing = dlg.m_fVertSpacing = 0.08f;
  dlg.m_nStartPosition = -1;
  if (dlg.DoModal() != plat::IDOK) return;
  OwnedFrames source;
  // Cloned while the selection still exists, because PreviewDataPositions clears it before the
  // copies are laid out.
  source.push_back(m_selection.front()->CloneForUndo());
  PreviewDataPositions(
      [&] {
        return LayOutCopies(source, dlg.m_nCopies, CTavikApp::InchToTenthMm(dlg.m_fHorzSpacing),
                            CTavikApp::InchToTenthMm(dlg.m_fVertSpacing), false);
      },
      kMsgCopiesTooLarge);
}

void CTavikView::OnFilePrintPreviewNumbering() {
  theApp().m_commandLog.Write(ID_FILE_PRINT_PREVIEW_NUMBERING, u"");
  m_nLabelPrintState = 0;
  if (m_pDoc == nullptr || m_selection.size() != 1) return;
  OwnedFrames source;
  source.push_back(m_selection.front()->CloneForUndo());
  NumberingParts parts;
  int textIndex = 0;
  // The parts are collected from the clone, which is also what the dialog and the layout work on.
  // The clone therefore has to live until the preview is over, and the user's object keeps its own
  // numbering.
  CollectNumberingParts(parts, {source.front().get()}, &textIndex);
  if (parts.empty()) {
    Say(kMsgNoNumberingTarget);
    return;
  }
  CNumberingDlg dlg(this);
  dlg.m_pObjects = {source.front().get()};
  dlg.m_pRecords = &parts;
  dlg.m_nCount = 2;
  dlg.m_fHorzSpacing = dlg.m_fVertSpacing = 0.08f;
  dlg.m_nCopies = 1;
  dlg.m_nStartPosition = -1;
  OfferNumberingPreview(dlg);
  // Cancelling just discards the clone; a preview opened from the dialog has its own temporary
  // layout, separate from the one that follows here.
  if (dlg.DoModal() != plat::IDOK) return;
  PreviewDataPositions(
      [&] {
        return LayOutNumberedCopies(source, parts, dlg.m_nCount, CTavikApp::InchToTenthMm(dlg.m_fHorzSpacing),
                                    CTavikApp::InchToTenthMm(dlg.m_fVertSpacing), dlg.m_nCopies, false);
      },
      kMsgNumberedTooLarge);
}

// A linked object alone, on a page that is not two columns: what the database copies are made of.
void CTavikView::OnUpdateFilePrintRecord(plat::CmdUI& ui) {
  ui.Enable(m_pDoc != nullptr && m_pDoc->m_layoutMode != 2 && CanCopyRecords());
}

void CTavikView::OnFilePrintRecord() {
  theApp().m_commandLog.Write(ID_FILE_PRINT_RECORD, u"");
  m_nLabelPrintState = 0;
  if (m_pDoc == nullptr || !CanCopyRecords()) return;
  CPlaceCsvRecordDlg dlg(this);
  dlg.m_fHorzSpacing = dlg.m_fVertSpacing = 0.08f;
  dlg.m_nCopies = 1;
  dlg.m_nStartPosition = -1;
  // Rows can be used just when the document has linked objects and the database grid exists;
  // without a grid the marked row count is 0.
  dlg.m_bRecordsLinked = m_pDoc->HasLinkedObjects() && m_pCsvDlg != nullptr;
  dlg.m_nMarkedRows = m_pCsvDlg != nullptr ? m_pCsvDlg->CountMarkedRows() : 0;
  if (dlg.DoModal() != plat::IDOK) return;
  OwnedFrames source;
  source.push_back(m_selection.front()->CloneForUndo());
  PreviewDataPositions(
      [&] {
        return LayOutRecordCopies(source, dlg.m_nRowOption == 1, CTavikApp::InchToTenthMm(dlg.m_fHorzSpacing),
                                  CTavikApp::InchToTenthMm(dlg.m_fVertSpacing), dlg.m_nCopies, false);
      },
      kMsgCopiesTooLarge);
}

// --- the numbering dialog's preview ---

void CTavikView::OfferNumberingPreview(CNumberingDlg& dlg) {
  // The sheet test is made when the preview is asked for, not when the dialog is set up. With no
  // document it gives false, and ApplyAutoCopy returns at once.
  dlg.m_preview = [this](int values, float gapX, float gapY, int repeat, const FrameList& objects,
                         const NumberingParts& parts) {
    // A continuous tape is as long as what is on it; a label sheet keeps its page.
    ApplyAutoCopy(values, gapX, gapY, repeat, objects, parts, m_pDoc != nullptr && m_pDoc->m_sheetEnabled == 0);
  };
}

void CTavikView::ApplyAutoCopy(int values, float gapX, float gapY, int repeat, const FrameList& source,
                               const NumberingParts& parts, bool fitTape) {
  // The first object is the one that gets numbered; further ones in the list are not used.
  if (m_pDoc == nullptr || source.empty() || source.front() == nullptr) return;
  // Copied because the temporary layout empties m_selection. After the preview each pointer is
  // compared with the document's objects before it is selected, so one that is no longer there is
  // skipped without being followed.
  const FrameList selected = m_selection;
  // The layout moves its source to the corner: it gets a copy, so that the dialog's object keeps
  // its place for the arrangement that may follow the preview.
  OwnedFrames working;
  working.push_back(source.front()->CloneForUndo());
  BeginTemporaryLayout(UnselectedObjects());
  const bool placed = LayOutNumberedCopies(working, parts, values, CTavikApp::InchToTenthMm(gapX),
                                           CTavikApp::InchToTenthMm(gapY), repeat, false);
  // Follows the layout, whose copies decide the length, and comes before the preview, which shows
  // the page at that length.
  if (fitTape) FitTapeLength();
  m_pDoc->SetModifiedFlag(true);
  InvalidateAll();
  if (!placed) Say(kMsgNumberedTooLarge);
  ShowPrintPreview();
  // The design is back with its own objects; the selection the dialog works on comes back too.
  for (CFrame* obj : selected)
    if (std::ranges::any_of(m_pDoc->GetObjects(), [obj](const auto& o) { return o.get() == obj; }))
      Select(obj, true, false);
}
