// The record grid window: lookups, marks, the current record, formats and the window's message box.

#include "design/database/csv_dlg.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "design/document/document_view.h"
#include "design/document/status_bar_frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"

namespace {
constexpr unsigned kMsgErrorCaption = 34162;
// The least width a column is fitted to: FindWidestCells starts each column from it, and
// FormatGrid writes it where no cell is wider.
constexpr std::u16string_view kTwelveSpaces = u"            ";
}  // namespace

// The flag belongs to the application, not to this window, so it is cleared at both ends of the
// window's life. ShowMessage reads it to decide whether to disable the main window.
CCsvDlg::CCsvDlg(plat::Window* parent) : plat::Dialog(IDD, parent) { theApp().m_bFieldNameDisplay = false; }

CCsvDlg::~CCsvDlg() { theApp().m_bFieldNameDisplay = false; }

CTavikDoc* CCsvDlg::GetDocument() const {
  // The cast gives null both for a null m_pView and for a view of another class, so callers test
  // the result.
  const auto* view = dynamic_cast<const CDocumentView*>(m_pView);
  return view != nullptr ? view->GetDocument() : nullptr;
}

// --- the status bar's progress ---

bool CCsvDlg::ShowStatusProgress(plat::StatusBar* bar, std::u16string_view text) {
  // The refusal comes before the first change to the bar, so false means there is nothing to hide
  // again.
  if (bar == nullptr || !bar->HasPane(ID_STATUS_LABEL)) return false;
  bar->SetPaneText(ID_STATUS_LABEL, text);
  bar->ShowPane(ID_STATUS_LABEL, true);
  bar->ShowPane(ID_STATUS_PROGRESS, true);
  return true;
}

CStatusProgress::CStatusProgress(bool show, int maximum, unsigned textId) {
  if (!show) return;
  auto* frame = dynamic_cast<CStatusBarFrame*>(CTavikDoc::GetMainFrame());
  plat::StatusBar* bar = frame != nullptr ? frame->GetStatusBar() : nullptr;
  // bar_ is set only once the elements are shown. While it is null, SetPos, CancelRequested and
  // the destructor do nothing, so the owner of this object need not ask whether there is a
  // display.
  if (!CCsvDlg::ShowStatusProgress(bar, CTavikApp::LoadStringRes(textId))) return;
  bar_ = bar;
  bar_->SetProgressRange(ID_STATUS_PROGRESS, 0, maximum);
  bar_->SetProgressPos(ID_STATUS_PROGRESS, 0);
}

CStatusProgress::~CStatusProgress() {
  if (bar_ == nullptr) return;
  bar_->ShowPane(ID_STATUS_LABEL, false);
  bar_->ShowPane(ID_STATUS_PROGRESS, false);
}

void CStatusProgress::SetPos(int pos) {
  if (bar_ != nullptr) bar_->SetProgressPos(ID_STATUS_PROGRESS, pos);
}

bool CStatusProgress::CancelRequested() {
  if (bar_ == nullptr) return false;
  // Made on the first question and not in the constructor, so work that never asks for a cancel
  // does not lose the user's input.
  if (!escape_) escape_ = std::make_unique<plat::EscapeWatch>();
  return escape_->Poll();
}

// --- lookups ---

std::u16string CCsvDlg::GetFieldValue(int row, std::u16string_view field, int* found) const {
  // Records run from 1 to GetRows() - 1; any other row gives an empty text and leaves `found` as
  // it was.
  if (row < 1 || row > m_grid.GetRows() - 1) return {};
  for (int c = 2; c < m_grid.GetCols(); ++c) {
    if (m_grid.GetTextMatrix(0, c) == field) {
      // `found` is set here but never cleared, so the caller must start it from 0. It tells an
      // empty cell from a missing field, which both give an empty text. Of two columns with the
      // same name the left one wins.
      if (found != nullptr) *found = 1;
      return std::u16string(m_grid.GetTextMatrix(row, c));
    }
  }
  return {};
}

std::u16string CCsvDlg::GetImageFieldValue(int row, std::u16string_view field, int* found) const {
  return GetFieldValue(row, field, found);
}

std::u16string CCsvDlg::GetSymbolFieldValue(int row, std::u16string_view field, int* found) const {
  return GetFieldValue(row, field, found);
}

std::u16string CCsvDlg::GetTextFieldValue(int row, std::u16string_view field) const {
  int found = 0;
  std::u16string value = GetFieldValue(row, field, &found);
  // Only an empty cell of an existing field becomes a space; an unknown field or a row out of
  // range stays empty.
  if (found != 0 && value.empty()) value.push_back(u' ');
  return value;
}

std::u16string CCsvDlg::GetFieldNameList() const {
  std::u16string list;
  for (int c = 2; c < m_grid.GetCols(); ++c) {
    list += m_grid.GetTextMatrix(0, c);
    list += u'\t';
  }
  return list;
}

// --- marks and records ---

std::u16string CCsvDlg::RowMark() { return theApp().IsNonJapaneseUi() ? u"#" : u"\u25CB"; }

// Reads the marks from the text of column 1, not from m_pRowFlags, and compares them with the mark
// of the current language. A mark written under the other language does not count.
int CCsvDlg::CountMarkedRows() const {
  if (m_grid.GetRows() < 2) return 0;
  const std::u16string mark = RowMark();
  int count = 0;
  for (int r = 1; r < m_grid.GetRows(); ++r) count += m_grid.GetTextMatrix(r, 1) == mark ? 1 : 0;
  return count;
}

// Uses the same test as CountMarkedRows, so each n from 1 to that count finds a row. With marks on
// rows 2, 5 and 6, n = 2 gives 5 and n = 4 gives -1.
int CCsvDlg::GetMarkedRow(int n) const {
  if (m_grid.GetRows() < 2) return -1;
  const std::u16string mark = RowMark();
  int count = 0;
  for (int r = 1; r < m_grid.GetRows(); ++r) {
    if (m_grid.GetTextMatrix(r, 1) == mark && ++count == n) return r;
  }
  return -1;
}

void CCsvDlg::MarkRow(bool mark, int row) {
  const std::u16string text = mark ? RowMark() : std::u16string();
  // A row outside the records would write past the flags: it is passed over.
  const auto markOne = [&](int r) {
    if (r < 1 || r >= m_grid.GetRows()) return;
    m_grid.SetTextMatrix(r, 1, text);
    // The flag of row r sits at r - 1, since the field name row has none. The cell is written even
    // when the flags do not reach that far.
    if (std::size_t(r - 1) < m_pRowFlags.size()) m_pRowFlags[std::size_t(r - 1)] = mark ? 1 : 0;
  };
  if (row != 0) {
    markOne(row);
    return;
  }
  for (int r = 1; r < m_grid.GetRows(); ++r) markOne(r);
}

void CCsvDlg::GoToRow(int row) {
  if (row >= m_grid.GetRows() || row < 0) return;
  // The row becomes current first: the title shows the current row, and the scrolling goes to it.
  m_grid.SetRow(row);
  UpdateTitle();
  if (!m_grid.RowIsVisible(row)) m_grid.ScrollToCurrent();
}

void CCsvDlg::UpdateTitle() {
  SetWindowText(plat::Format(u"CSV/TXT/XLSX Database  -  %d / %d", m_grid.GetRow(), m_grid.GetRows() - 1));
}

void CCsvDlg::GetSelection(int out[4]) const {
  // The current cell can be any corner of the selection, so each pair is put in order. A selection
  // from row 5, column 4 up to row 2, column 3 gives 3, 2, 4, 5.
  out[0] = std::min(m_grid.GetCol(), m_grid.GetColSel());
  out[1] = std::min(m_grid.GetRow(), m_grid.GetRowSel());
  out[2] = std::max(m_grid.GetCol(), m_grid.GetColSel());
  out[3] = std::max(m_grid.GetRow(), m_grid.GetRowSel());
}

// --- formats ---

void CCsvDlg::NumberRows() {
  for (int c = 1; c < m_grid.GetCols(); ++c) {
    m_grid.SetColAlignment(c, c == 1 ? CMSHFlexGrid::kAlignCenterCenter : CMSHFlexGrid::kAlignLeftCenter);
    m_grid.SetFixedAlignment(c, CMSHFlexGrid::kAlignCenterCenter);
  }
  // All the captions in one text that the grid keeps, each row's caption a part of it.
  auto captions = std::make_shared<std::u16string>();
  // Room for "Row " and seven digits per row; a reservation only, not a limit.
  captions->reserve(std::size_t(std::max(m_grid.GetRows() - 1, 0)) * 11);
  std::vector<std::size_t> ends;
  ends.reserve(std::size_t(std::max(m_grid.GetRows(), 0)));
  for (int r = 1; r < m_grid.GetRows(); ++r) {
    // Enough for any 32-bit int. to_chars writes no terminating zero, so the loop below stops at
    // the returned end.
    char digits[12];
    const char* const last = std::to_chars(digits, digits + sizeof digits, r).ptr;
    *captions += u"Row ";
    for (const char* d = digits; d != last; ++d) captions->push_back(char16_t(*d));
    ends.push_back(captions->size());
  }
  // Handed over only when complete: the captions set below are views into this text, so it must
  // not grow afterwards.
  m_grid.AdoptText(captions, *captions);
  const std::u16string_view all = *captions;
  std::size_t begin = 0;
  // Each caption starts where the one before ended. "Row 1Row 2Row 3" has the ends 5, 10 and 15,
  // so row 2 takes the characters 5 to 9.
  for (int r = 1; r < m_grid.GetRows(); ++r) {
    const std::size_t end = ends[std::size_t(r - 1)];
    m_grid.SetTextMatrix(r, 0, all.substr(begin, end - begin));
    begin = end;
  }
}

std::vector<int> CCsvDlg::FindWidestCells() const {
  const int cols = m_grid.GetCols();
  std::vector<int> widest(std::size_t(cols), m_grid.MeasureText(kTwelveSpaces));
  std::vector<int> answer(std::size_t(cols), -1);
  // Row by row: each row's cells are read while they are at hand, not once per column.
  for (int r = 0; r < m_grid.GetRows(); ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::u16string_view text = m_grid.GetTextMatrix(r, c);
      // Spares the measuring of a text that cannot beat the column's widest so far.
      if (!m_grid.CanBeWiderThan(text, widest[std::size_t(c)])) continue;
      const int width = m_grid.MeasureText(text);
      // Strictly wider, so the upper of two equal rows stays. Row 0 takes part as well: a long
      // field name can be its column's widest cell.
      if (width > widest[std::size_t(c)]) {
        widest[std::size_t(c)] = width;
        answer[std::size_t(c)] = r;
      }
    }
  }
  return answer;
}

void CCsvDlg::FormatGrid(bool fit) {
  m_grid.SetTextMatrix(0, 1, u"Print");
  for (int c = 2; c < m_grid.GetCols(); ++c) {
    // Fields start at column 2, so an unnamed first field becomes F1.
    if (m_grid.GetTextMatrix(0, c).empty()) m_grid.SetTextMatrix(0, c, plat::Format(u"F%d", c - 1));
  }
  if (!fit) return;
  std::vector<std::u16string> headers;
  // The format string puts its own texts into row 0, so the field names are kept here and written
  // back after it.
  for (int c = 0; c < m_grid.GetCols(); ++c) headers.emplace_back(m_grid.GetTextMatrix(0, c));
  // Column 0 is sized by the highest row number. With 20 records and "Tokyo" as the widest cell of
  // column 2, the format begins "Row 20 |^Print|^Tokyo ".
  std::u16string format = plat::Format(u"Row %d |^", m_grid.GetRows() - 1);
  format += u"Print";
  const std::vector<int> widest = FindWidestCells();
  for (int c = 2; c < m_grid.GetCols(); ++c) {
    format += u"|^";
    const int row = widest[std::size_t(c)];
    format += row < 0 ? std::u16string(kTwelveSpaces) : m_grid.GetTextMatrix(row, c);
    format += u' ';
  }
  m_grid.SetFormatString(format);
  for (int c = 0; c < m_grid.GetCols(); ++c) {
    m_grid.SetTextMatrix(0, c, headers[std::size_t(c)]);
    // The ^ in the format centres the columns, so the left alignment of the fields is set again.
    m_grid.SetColAlignment(c, c == 1 ? CMSHFlexGrid::kAlignCenterCenter : CMSHFlexGrid::kAlignLeftCenter);
  }
}

// --- messages ---

int CCsvDlg::ShowMessage(std::u16string_view text, std::u16string_view caption, unsigned type) {
  CTavikApp& app = theApp();
  const std::u16string title = caption.empty() ? CTavikApp::LoadStringRes(kMsgErrorCaption) : std::u16string(caption);
  plat::Window* main = plat::Application::Current() != nullptr ? plat::Application::Current()->GetMainWindow() : nullptr;
  // While field names are shown the main window stays disabled anyway.
  const bool guard = !app.m_bFieldNameDisplay && main != nullptr && main != this;
  // The main window takes no input while the box is open, and is enabled again only if it was
  // disabled here; otherwise its state stays as it was found.
  if (guard) {
    main->EnableWindow(false);
    EnableWindow(true);
  }
  const int result = plat::MessageBox(this, text, title, type);
  if (guard) {
    main->EnableWindow(true);
    EnableWindow(true);
  }
  return result;
}

int CCsvDlg::ShowMessageById(unsigned id, unsigned type) {
  return ShowMessage(CTavikApp::LoadStringRes(id), u"Tavik", type);
}
