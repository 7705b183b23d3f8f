// Label setup print: the one label of a label sheet made whole sheet pages of automatic copies,
// serial numbers or database records. The commands put the design aside, build the first sheet
// page and open the preview, which pages through the sheet and prints every page.

#include <algorithm>

#include "design/database/csv_dlg.h"
#include "design/document/group_frame.h"
#include "design/numbering/numbering.h"
#include "design/numbering/numbering_dlg.h"
#include "design/printing/dialogs/label_print_dialogs.h"
#include "design/shell/tavik_app.h"
#include "design/view/label_setup_pages.h"
#include "design/view/tavik_view.h"
#include "platform/ui/message_box.h"

using enum ObjectKind;

namespace {

constexpr unsigned kMsgNoNumberingTarget = 34196, kMsgLabelsTooLarge = 34197;
// The editing area ends here: no label is placed beyond it.
constexpr int kCoordinateLimit = 32000;
// Barcode types that serial numbering can count up.
constexpr int kNumberableCodes[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 15, 16, 17, 90, 91};

void Say(unsigned id) {
  plat::MessageBox(nullptr, CTavikApp::LoadStringRes(id), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// Decides whether serial numbers can count this object up. A group passes when one of its members
// does, merge text only while no field is linked to it, and a barcode only when it is not bound
// and its type is in kNumberableCodes: type 8 passes, type 7 does not.
bool IsNumberableObject(const CFrame* obj) {
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) return group->HasNumberingTarget();
  if (IsObjectKind(obj, MergeText)) return !HasLinkedField(obj);
  if (IsObjectKind(obj, BarCode)) {
    if (IsBarcodeBound(obj)) return false;
    const int type = BarcodeType(obj);
    return std::ranges::find(kNumberableCodes, type) != std::end(kNumberableCodes);
  }
  return IsObjectKind(obj, {Text, FrameText, FlagTypeP, WrapAround, Table});
}

// A group answers for its members. A single object must be of a kind that can carry a field and
// also have one linked, so plain text never counts here.
bool IsLinkedObject(const CFrame* obj) {
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) return group->HasLinkedMember();
  return IsObjectKind(obj, {MergeText, BarCode, MergeSymbol, MergeImage}) && HasLinkedField(obj);
}

// The one label every label of the run is made from: a copy of the single object, or of all of
// them as one group.
void MakeLabelTemplate(const CTavikDoc& doc, CTavikView::OwnedFrames& templateList) {
  // Cleared first, so an empty document leaves an empty list; the LayOut functions take that as
  // having nothing to lay out.
  templateList.clear();
  const auto& objects = doc.GetObjects();
  if (objects.empty()) return;
  if (objects.size() == 1) {
    templateList.push_back(objects.front()->CloneForUndo());
    return;
  }
  auto group = std::make_unique<CGroupFrame>();
  // The members are clones, so later changes to the template leave the design's own objects alone.
  // The group is laid out once, after the last member is in.
  for (const auto& obj : objects) group->AddMember(obj->CloneForUndo());
  group->RecalcLayout();
  templateList.push_back(std::move(group));
}

}  // namespace

// --- availability ---

namespace {

bool HoldsLabelSheet(const CTavikDoc* doc) { return doc != nullptr && doc->m_sheetEnabled != 0 && !doc->GetObjects().empty(); }

bool AnyObject(const CTavikDoc& doc, bool (*test)(const CFrame*)) {
  return std::ranges::any_of(doc.GetObjects(), [test](const auto& o) { return test(o.get()); });
}

}  // namespace

void CTavikView::OnUpdateFilePrintLabelMenu(plat::CmdUI& ui) {
  ui.Enable(m_pDoc != nullptr && m_pDoc->m_sheetEnabled == 1 && !m_pDoc->GetObjects().empty());
}

void CTavikView::OnUpdateFileLabelPrintNumbering(plat::CmdUI& ui) {
  ui.Enable(HoldsLabelSheet(m_pDoc) && AnyObject(*m_pDoc, IsNumberableObject));
}

void CTavikView::OnUpdateFileLabelPrintCopyLabel(plat::CmdUI& ui) { ui.Enable(HoldsLabelSheet(m_pDoc)); }

// Records are counted in the database window: without one there is nothing to print from.
void CTavikView::OnUpdateFileLabelPrintRecord(plat::CmdUI& ui) {
  ui.Enable(HoldsLabelSheet(m_pDoc) && m_pCsvDlg != nullptr && AnyObject(*m_pDoc, IsLinkedObject));
}

// Returns a bit set built from the same tests as the three menu handlers; keep them in step.
// Automatic copy needs nothing but the filled sheet, so a result other than 0 always includes
// kAutoCopy.
int CTavikView::AvailableLabelPrintKinds() const {
  if (!HoldsLabelSheet(m_pDoc)) return 0;
  int kinds = CLabelPrnSelectDlg::kAutoCopy;
  if (AnyObject(*m_pDoc, IsNumberableObject)) kinds |= CLabelPrnSelectDlg::kSerialization;
  if (m_pCsvDlg != nullptr && AnyObject(*m_pDoc, IsLinkedObject)) kinds |= CLabelPrnSelectDlg::kDatabaseAutoCopy;
  return kinds;
}

// --- the commands ---

namespace {

// What every kind does once its dialogs are answered: the design aside, the pages worked out,
// the first page built (which opens the preview).
void StartLabelSetupPrint(CTavikView& view, CTavikDoc& doc, const LabelRunRequest& run, bool savedModified) {
  view.BeginTemporaryLayout({});
  // Set after BeginTemporaryLayout, so that the flag the command read before it changed anything
  // is the one kept. The document itself is marked modified further down.
  view.m_bSavedModified = savedModified;
  const ModelFlags model = theApp().m_modelFlags;
  const LabelPagePlan plan = PlanLabelPages(LabelSheetGrid::Of(doc), run, model);
  view.m_nLabelLayoutMode = plan.layoutMode;
  view.m_nLabelPageCount = plan.pageCount;
  view.m_nLabelsPerPage = plan.labelsPerPage;
  view.m_arrLabelPageLength = plan.pageLengths;
  bool tooLong = plan.tooLong;
  int firstLength = 0;
  // Only a one-page run counted in labels is split; a run counted in pages has pagesWanted above 0
  // and keeps its plan. After a split the first page's new length is tested again, so the message
  // appears only if even that is too long. The message does not end the run: the first page is
  // built all the same.
  if (tooLong && run.layoutMode == kLabelsOnOnePage && run.pagesWanted == 0 &&
      view.SplitOnePageLayout(plan.maximumLength, &firstLength, run.total) == 1)
    tooLong = IsLabelPageTooLong(firstLength, model);
  if (tooLong) CTavikView::SayTooLong(plan.maximumLength);
  view.m_nFirstLabelOnPage = 0;
  view.m_nCurrentLabelPage = 0;
  doc.SetModifiedFlag(true);
  view.InvalidateAll();
  // State 1 must be set before the page is built: BuildSheetPage opens the preview when it finds 1
  // and moves on to 2, so paging later does not open it again.
  view.m_nLabelPrintState = 1;
  view.BuildLabelPage(0);
}

}  // namespace

void CTavikView::OnFileLabelPrintCopyLabel() {
  if (!HoldsLabelSheet(m_pDoc)) return;
  theApp().m_commandLog.Write(ID_FILE_LABEL_PRINT_COPY_LABEL, u"");
  // Read before the run is prepared, so that a cancel can put the same flag back.
  const bool modified = m_pDoc->IsModified();
  // Clears what an earlier run left and puts back a sheet count changed by a split, so this must
  // come before the grid is read for the new run.
  DropLabelSetupPrint();
  // The template is taken while the design is still in the document; building a page removes the
  // document's objects.
  MakeLabelTemplate(*m_pDoc, m_lstLabelTemplate);
  CLabelPrintSettingDlg dlg(this);
  dlg.m_nMode = CLabelPrintSettingDlg::kFaceCopies;
  dlg.m_nLayout = kSheetPages;
  dlg.m_nCountBy = 0;
  if (dlg.DoModal() != plat::IDOK) {
    m_lstLabelTemplate.clear();
    m_pDoc->SetModifiedFlag(modified);
    return;
  }
  m_nLabelPrintKind = 1;
  m_bCopyByPages = dlg.m_nCountBy == 1;
  m_nCopyLabelCount = dlg.m_nLabelCount;
  m_nCopyPageCount = dlg.m_nPageCount;
  LabelRunRequest run;
  run.layoutMode = dlg.m_nLayout;
  // Zero pages wanted means the run is counted in labels. Counted in pages, the total is whole
  // sheets: 3 pages with PerPage() at 8 give 24 labels. BuildSheetPage works out the same figures
  // again from the members, so both places must agree.
  run.pagesWanted = m_bCopyByPages ? m_nCopyPageCount : 0;
  run.total = m_bCopyByPages ? m_nCopyPageCount * LabelSheetGrid::Of(*m_pDoc).PerPage() : m_nCopyLabelCount;
  StartLabelSetupPrint(*this, *m_pDoc, run, modified);
}

void CTavikView::OnFileLabelPrintNumbering() {
  if (!HoldsLabelSheet(m_pDoc)) return;
  theApp().m_commandLog.Write(ID_FILE_LABEL_PRINT_NUMBERING, u"");
  const bool modified = m_pDoc->IsModified();
  DropLabelSetupPrint();
  MakeLabelTemplate(*m_pDoc, m_lstLabelTemplate);
  int textIndex = 0;
  // The parts are collected from the template, not from the document's objects, because the labels
  // are later copied from the template.
  if (!m_lstLabelTemplate.empty()) CollectNumberingParts(m_lstNumberingItems, {m_lstLabelTemplate.front().get()}, &textIndex);
  if (m_lstNumberingItems.empty()) {
    Say(kMsgNoNumberingTarget);
    DropLabelSetupPrint();
    m_pDoc->SetModifiedFlag(modified);
    return;
  }
  // The settings dialog object lives outside the loop and is reused when the user goes back, while
  // the numbering dialog is made anew on each pass but edits the same m_lstNumberingItems.
  CLabelPrintSettingDlg settings(this);
  for (;;) {
    CNumberingDlg numbering(this);
    numbering.m_pObjects = {m_lstLabelTemplate.front().get()};
    numbering.m_pRecords = &m_lstNumberingItems;
    numbering.m_bChoiceOnly = true;
    if (numbering.DoModal() != plat::IDOK) {
      DropLabelSetupPrint();
      m_pDoc->SetModifiedFlag(modified);
      return;
    }
    // Cancel here goes back to the numbering.
    settings.m_nMode = CLabelPrintSettingDlg::kFaceNumbering;
    settings.m_nLayout = kSheetPages;
    if (settings.DoModal() == plat::IDOK) break;
  }
  m_nLabelPrintKind = 0;
  m_nNumberCount = settings.m_nSequenceLength;
  m_nNumberCopies = settings.m_nSequenceCopies;
  // Holds only the numbers that give a label, so the total counts real labels: if 10 numbers are
  // asked for, 2 give none and 3 copies are wanted, the total is 8 * 3 = 24.
  m_arrPrintedNumbers = PrintedNumbers(*m_lstLabelTemplate.front(), m_lstNumberingItems, m_nNumberCount);
  LabelRunRequest run;
  run.layoutMode = settings.m_nLayout;
  run.total = int(m_arrPrintedNumbers.size()) * m_nNumberCopies;
  StartLabelSetupPrint(*this, *m_pDoc, run, modified);
}

void CTavikView::OnFileLabelPrintRecord() {
  if (!HoldsLabelSheet(m_pDoc) || m_pCsvDlg == nullptr) return;
  theApp().m_commandLog.Write(ID_FILE_LABEL_PRINT_RECORD, u"");
  const bool modified = m_pDoc->IsModified();
  DropLabelSetupPrint();
  CLabelPrintSettingDlg dlg(this);
  dlg.m_nMode = CLabelPrintSettingDlg::kFaceDatabase;
  dlg.m_nLayout = kSheetPages;
  dlg.m_bMarkedRows = m_pCsvDlg->CountMarkedRows() > 0 ? 1 : 0;
  // A cancel needs no clearing here, since the template is made only after the dialog is accepted.
  if (dlg.DoModal() != plat::IDOK) return;
  m_nLabelPrintKind = 2;
  m_nRecordScope = dlg.m_nFieldScope;
  m_nRecordCopies = dlg.m_nDbCopies;
  // Scope 1 prints the marked rows, any other scope all records. The count is fixed here for the
  // whole run: 12 records with 2 copies each make 24 labels, on however many pages.
  m_nRecordCount = m_nRecordScope == 1 ? m_pCsvDlg->CountMarkedRows() : m_pCsvDlg->GetRecordCount();
  MakeLabelTemplate(*m_pDoc, m_lstLabelTemplate);
  LabelRunRequest run;
  run.layoutMode = dlg.m_nLayout;
  run.total = m_nRecordCount * m_nRecordCopies;
  StartLabelSetupPrint(*this, *m_pDoc, run, modified);
}

// --- the pages ---

int CTavikView::SplitOnePageLayout(int maximum, int* pageLength, int labelCount) {
  LabelSheetGrid grid = LabelSheetGrid::Of(*m_pDoc);
  LabelPagePlan plan;
  const int rows = ::SplitOnePageLayout(grid, maximum, labelCount, plan, LabelPageCap(theApp().m_modelFlags));
  if (rows == 0) return 0;
  // The count is saved before it is overwritten, for DropLabelSetupPrint to put back. That must
  // run between two splits, or the second would save the first one's changed count; each print
  // command calls it at its start.
  m_nSavedSheetRows = grid.RowsAlongFeed();
  (grid.orientation == 1 ? m_pDoc->m_sheetCountWidth : m_pDoc->m_sheetCountLength) = rows;
  m_nLabelLayoutMode = plan.layoutMode;
  m_nLabelPageCount = plan.pageCount;
  m_nLabelsPerPage = plan.labelsPerPage;
  m_arrLabelPageLength = plan.pageLengths;
  if (pageLength != nullptr) *pageLength = plan.pageLengths.front();
  return 1;
}

// The kind set by the command chooses the layout: 0 for numbers, 1 for copies, anything else for
// records.
int CTavikView::BuildLabelPage(int page) {
  switch (m_nLabelPrintKind) {
    case 0: return BuildNumberingLabelPage(page, m_nLabelPageCount);
    case 1: return BuildCopyLabelPage(page, m_nLabelPageCount);
    default: return BuildRecordLabelPage(page, m_nLabelPageCount);
  }
}

namespace {

// Steps 1, 2, 4 to 6 of building a sheet page around the kind's layout (`layOut` gets the first
// label and the count).
template <class LayOut>
void BuildSheetPage(CTavikView& view, CTavikDoc& doc, int page, LayOut layOut) {
  // The selection is emptied before the objects go, so it does not keep pointers to removed
  // frames.
  view.Select(nullptr, false, false);
  // The pointers are gathered first because RemoveObjects changes the list being walked.
  std::vector<CFrame*> all;
  for (const auto& o : doc.GetObjects()) all.push_back(o.get());
  doc.RemoveObjects(all);
  // Read from the document on each build, so the rows set by a split are taken into account.
  const LabelSheetGrid grid = LabelSheetGrid::Of(doc);
  LabelRunRequest run;
  run.layoutMode = view.m_nLabelLayoutMode;
  switch (view.m_nLabelPrintKind) {
    case 0: run.total = int(view.m_arrPrintedNumbers.size()) * view.m_nNumberCopies; break;
    case 1:
      run.pagesWanted = view.m_bCopyByPages ? view.m_nCopyPageCount : 0;
      run.total = view.m_bCopyByPages ? view.m_nCopyPageCount * grid.PerPage() : view.m_nCopyLabelCount;
      break;
    default: run.total = view.m_nRecordCount * view.m_nRecordCopies; break;
  }
  LabelPagePlan plan;
  plan.layoutMode = view.m_nLabelLayoutMode;
  plan.pageCount = view.m_nLabelPageCount;
  const LabelPageSpan span = LabelsOfPage(grid, run, plan, page);
  view.m_nFirstLabelOnPage = span.first;
  // A failed layout only brings the message; the labels already placed stay on the page, and the
  // page is still shown.
  if (!layOut(span.first, span.count)) Say(kMsgLabelsTooLarge);

  // A page without a planned length of its own takes the document's page length.
  view.SetTemporaryPage(page >= 0 && std::size_t(page) < view.m_arrLabelPageLength.size()
                            ? view.m_arrLabelPageLength[std::size_t(page)]
                            : doc.m_pageLength);
  view.InvalidateAll();
  if (view.m_nLabelPrintState == 1) {
    view.m_nLabelPrintState = 2;
    view.ShowPrintPreview();
  }
}

}  // namespace

int CTavikView::BuildCopyLabelPage(int page, int /*pageCount*/) {
  BuildSheetPage(*this, *m_pDoc, page, [&](int first, int count) {
    const int total = m_bCopyByPages ? m_nCopyPageCount * LabelSheetGrid::Of(*m_pDoc).PerPage() : m_nCopyLabelCount;
    return LayOutCopiedLabels(m_lstLabelTemplate, total, first, count);
  });
  return 0;
}

int CTavikView::BuildNumberingLabelPage(int page, int /*pageCount*/) {
  BuildSheetPage(*this, *m_pDoc, page, [&](int first, int count) {
    return LayOutNumberedLabels(m_lstLabelTemplate, m_lstNumberingItems, m_arrPrintedNumbers, m_nNumberCopies, first,
                                count);
  });
  return 0;
}

int CTavikView::BuildRecordLabelPage(int page, int /*pageCount*/) {
  BuildSheetPage(*this, *m_pDoc, page, [&](int first, int count) {
    return LayOutRecordLabels(m_lstLabelTemplate, m_nRecordScope, m_nRecordCopies, first, count);
  });
  return 0;
}

namespace {

// The pitch runs from one label's edge to the same edge of the next: a width of 50 with a gap of 3
// gives 53.
int SheetPitchX(const CTavikDoc& doc) { return doc.m_sheetLabelWidth + doc.m_sheetGapWidth; }
int SheetPitchY(const CTavikDoc& doc) { return doc.m_sheetLabelLength + doc.m_sheetGapLength; }

}  // namespace

// Only the page's labels are made: every label starts from the template, so the ones before the
// page would only be thrown away.
bool CTavikView::LayOutCopiedLabels(const OwnedFrames& templateList, int total, int first, int count) {
  if (templateList.empty()) return false;
  OwnedFrames labels;
  // The last page may be short: with 20 labels in all and 8 to a page, the page starting at 16
  // makes labels 16 to 19.
  for (int j = first; j < std::min(total, first + count); ++j) {
    auto copy = templateList.front()->CloneForUndo();
    copy->RecalcLayout();
    labels.push_back(std::move(copy));
  }
  // The list holds this page's labels only, so placing starts at index 0 and not at the run's
  // first label.
  return PlaceLabelsOnSheet(labels, SheetPitchX(*m_pDoc), SheetPitchY(*m_pDoc), 0, count, false) == 0;
}

// Finds which numbers give a label by making each copy and throwing it away. Number 0 is the
// template as it stands and needs no test. If 5 are asked for and number 3 gives no copy, the
// result is {0, 1, 2, 4}.
std::vector<int> CTavikView::PrintedNumbers(const CFrame& source, const NumberingParts& parts, int numbers) {
  std::vector<int> printed;
  for (int number = 0; number < numbers; ++number)
    if (number == 0 || NumberedCopy(source, parts, number) != nullptr) printed.push_back(number);
  return printed;
}

bool CTavikView::LayOutNumberedLabels(const OwnedFrames& templateList, const NumberingParts& items,
                                      const std::vector<int>& numbers, int copies, int first, int count) {
  if (templateList.empty()) return false;
  const CFrame& source = *templateList.front();
  OwnedFrames labels;
  for (int j = first; j < std::min(int(numbers.size()) * copies, first + count); ++j) {
    // ValueOfLabel gives a position in the list, not the number to print: in {0, 1, 2, 4},
    // position 3 stands for number 4.
    const int number = numbers[std::size_t(ValueOfLabel(j, copies))];
    auto label = number == 0 ? source.CloneForUndo() : NumberedCopy(source, items, number);
    if (label != nullptr) labels.push_back(std::move(label));
  }
  return PlaceLabelsOnSheet(labels, SheetPitchX(*m_pDoc), SheetPitchY(*m_pDoc), 0, count, false) == 0;
}

bool CTavikView::LayOutRecordLabels(const OwnedFrames& templateList, int scope, int copies, int first, int count) {
  if (templateList.empty() || m_pCsvDlg == nullptr) return false;
  const CFrame& source = *templateList.front();
  // The current record is kept and put back after the copies, in both the document and the
  // database window, so building a page does not move the user to another row.
  const int savedRow = m_pDoc->m_recordRow;
  OwnedFrames labels;
  for (int j = first; j < std::min(m_nRecordCount * copies, first + count); ++j) {
    // Records count from 1. With scope 1 this is the place among the marked rows, which
    // GetMarkedRow turns into the row itself.
    const int record = ValueOfLabel(j, copies) + 1;
    labels.push_back(RecordCopy(source, scope == 1 ? m_pCsvDlg->GetMarkedRow(record) : record));
  }
  m_pDoc->m_recordRow = savedRow;
  m_pCsvDlg->GoToRow(savedRow);
  return PlaceLabelsOnSheet(labels, SheetPitchX(*m_pDoc), SheetPitchY(*m_pDoc), 0, count, false) == 0;
}

// Moves labels from the list into the document, in grid order, until count are placed or the list
// ends. Returns 1 if a label would pass the coordinate limit, else 0; that label and those after
// it are not added.
int CTavikView::PlaceLabelsOnSheet(OwnedFrames& labels, int pitchX, int pitchY, int first, int count,
                                   bool keepSelection) {
  if (!keepSelection) Select(nullptr, false, false);
  if (labels.empty() || first >= int(labels.size())) return 0;
  const LabelSheetGrid grid = LabelSheetGrid::Of(*m_pDoc);
  // The first label's own position is the grid's origin, so the sheet starts where the design was
  // drawn.
  const plat::Rect origin = GetLayoutExtent(labels[std::size_t(first > 0 ? first - 1 : 0)].get());
  const int x0 = origin.left, y0 = origin.top;
  int x = x0, y = y0, nextX = x0, nextY = y0, inLine = 0, placed = 0;
  int result = 0;
  for (std::size_t i = std::size_t(first); i < labels.size() && placed < count; ++i) {
    // Orientation 2 fills a column downwards and then steps right; otherwise a row is filled
    // first. With 3 columns, pitches 50 and 30 and origin 0, x runs 0, 50, 100; the fourth label
    // finds inLine at 3 and goes to x 0, y 30.
    if (grid.orientation == 2) {
      y = nextY;
      if (inLine == grid.rows) {
        x = nextX;
        y = y0;
        nextY = y0;
        inLine = 0;
      }
    } else {
      x = nextX;
      if (inLine == grid.columns) {
        x = x0;
        nextX = x0;
        y = nextY;
        inLine = 0;
      }
    }
    CFrame* label = labels[i].get();
    // Each label is moved by its own extent, so labels whose contents differ in size still line up
    // at their top left corners.
    const plat::Rect before = GetLayoutExtent(label);
    label->Offset(x - before.left, y - before.top);
    const plat::Rect after = GetLayoutExtent(label);
    if (after.right > kCoordinateLimit || after.bottom > kCoordinateLimit) {
      result = 1;
      break;
    }
    Select(m_pDoc->AddObject(std::move(labels[i])), true, false);
    ++inLine;
    ++placed;
    nextX = std::max(nextX, x + pitchX);
    nextY = std::max(nextY, y + pitchY);
  }
  // Labels that did not reach the document go with the list.
  std::erase_if(labels, [](const auto& p) { return p == nullptr; });
  return result;
}

void CTavikView::OnFileLabelPreviewNext() {
  // A page count of 0 means no run is prepared, as after DropLabelSetupPrint, and paging then does
  // nothing.
  if (m_pDoc == nullptr || m_pDoc->m_sheetEnabled == 0 || m_nLabelPageCount <= 0) return;
  // Stops at the last page, which is simply built again.
  m_nCurrentLabelPage = std::min(m_nCurrentLabelPage + 1, m_nLabelPageCount - 1);
  BuildLabelPage(m_nCurrentLabelPage);
}

void CTavikView::OnFileLabelPreviewPrev() {
  if (m_pDoc == nullptr || m_pDoc->m_sheetEnabled == 0 || m_nLabelPageCount <= 0) return;
  m_nCurrentLabelPage = std::max(m_nCurrentLabelPage - 1, 0);
  BuildLabelPage(m_nCurrentLabelPage);
}

// Ends a run and forgets its data. It is also safe to call with no run prepared, as every command
// does at its start: a saved row count of 0 means that no split changed the sheet.
void CTavikView::DropLabelSetupPrint() {
  if (m_nSavedSheetRows != 0 && m_pDoc != nullptr) {
    (m_pDoc->m_orientation == 1 ? m_pDoc->m_sheetCountWidth : m_pDoc->m_sheetCountLength) = m_nSavedSheetRows;
    m_nSavedSheetRows = 0;
  }
  m_arrLabelPageLength.clear();
  m_nLabelPageCount = 0;
  m_nCurrentLabelPage = 0;
  m_lstNumberingItems.clear();
  m_arrPrintedNumbers.clear();
  m_lstLabelTemplate.clear();
}
