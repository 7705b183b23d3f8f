// The table object: defaults, copies, its record in every file version (with the cell list and
// the checks that keep a damaged grid out), colours, CMYK printing and output mode, the cell
// list helpers, and its entry in the object-trait registry.
#include "design/table/draw_table.h"

#include <algorithm>
#include <set>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"

using plat::Point;
using plat::Rect;

namespace {

// Registers the table classes during static initialisation; the value itself is of no interest.
// RegisterTableTraits stands at the end of the code.
[[maybe_unused]] const bool g_tableTraitsRegistered = (RegisterTableTraits(), true);

// A table without a document is read as the current version, that is, with the newest record
// layout.
int VersionOf(const CFrame& f) {
  return f.m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : f.m_pDocument->m_versionCode;
}

[[noreturn]] void Refuse(plat::ArchiveCause cause) { throw plat::ArchiveException(cause); }

}  // namespace

// A new table counts two rows and two columns but has no cells and no line positions yet. These
// have to be supplied before code that indexes them by row or column may run.
CDrawTable::CDrawTable() {
  m_rcLastSelCell = {};
  ResetAttributes();
}

CDrawTable::CDrawTable(const Rect& rect) : CFrame(rect) {
  m_rcLastSelCell = {};
  ResetAttributes();
}

// The selection holds plain pointers to cells that m_lstCells owns, so it is emptied before the
// cells are destroyed. Loading and copying keep the same order.
CDrawTable::~CDrawTable() {
  FreeLineArrays();
  m_lstSelCells.clear();
  DeleteAllCells();
}

// Resets the values, the line positions and the selection but leaves m_lstCells alone;
// DeleteAllCells is the separate step for that.
void CDrawTable::ResetAttributes() {
  m_nRows = m_nColumns = 2;
  m_nLineWidth = 10;
  m_nLineColor = 1;
  m_pRowLines.clear();
  m_pColLines.clear();
  m_pTrackRowLines.clear();
  m_pTrackColLines.clear();
  m_lstSelCells.clear();
  m_bCmykPrint = 0;
  m_nCmykState = 0;
  m_nQuarterTurns = 0;
}

void CDrawTable::FreeLineArrays() {
  m_pRowLines.clear();
  m_pColLines.clear();
  m_pTrackRowLines.clear();
  m_pTrackColLines.clear();
}

void CDrawTable::DeleteAllCells() { m_lstCells.clear(); }

// --- copies ---

void CDrawTable::CopyAttributes(CFrame* dst, const CFrame* src) const {
  // A null on either side makes this a no-op, and if either object is not a table only the frame's
  // attributes are copied. The cells are cloned, so the two tables share none. The selection is
  // not carried over, because its pointers would lead to the source's cells.
  if (dst == nullptr || src == nullptr) return;
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawTable*>(dst);
  const auto* s = dynamic_cast<const CDrawTable*>(src);
  if (d == nullptr || s == nullptr) return;
  d->m_nRows = s->m_nRows;
  d->m_nColumns = s->m_nColumns;
  d->m_nLineWidth = s->m_nLineWidth;
  d->m_nLineColor = s->m_nLineColor;
  d->m_bCmykPrint = s->m_bCmykPrint;
  d->m_nCmykState = s->m_nCmykState;
  d->m_nQuarterTurns = s->m_nQuarterTurns;
  d->m_pRowLines = s->m_pRowLines;
  d->m_pColLines = s->m_pColLines;
  d->m_pTrackRowLines = s->m_pTrackRowLines;
  d->m_pTrackColLines = s->m_pTrackColLines;
  d->m_lstSelCells.clear();
  d->m_lstCells.clear();
  for (const auto& cell : s->m_lstCells) {
    // A cell's clone arrives as a CFrame. Ownership is released and taken up again under the cell
    // type, which relies on a cell cloning into a cell.
    std::unique_ptr<CFrame> copy = cell->CloneForUndo();
    d->m_lstCells.emplace_back(static_cast<CTableCellBase*>(copy.release()));
  }
}

std::unique_ptr<CFrame> CDrawTable::CloneForUndo() const { return CopyOf<CDrawTable>(); }

// Sets the working geometry, which an edit in progress changes, back to the committed one, for the
// table and for each entry of its cell list.
void CDrawTable::ResetTracking() {
  m_rcTrackPosition = m_rcPosition;
  m_ptTrackCenter = m_ptCenter;
  m_rcTrackBase = m_rcBase;
  m_ptCorners = CornersOf(m_rcBase);
  m_pTrackRowLines = m_pRowLines;
  m_pTrackColLines = m_pColLines;
  for (auto& cell : m_lstCells) {
    cell->m_rcTrackPosition = cell->m_rcPosition;
    cell->m_ptTrackCenter = cell->m_ptCenter;
    cell->m_rcTrackBase = cell->m_rcBase;
    cell->m_ptCorners = CornersOf(cell->m_rcBase);
  }
}

// The copy is made before the reset, so it keeps the working line positions while this table
// returns to its committed ones. With a document, the document owns the copy and the returned
// pointer is only borrowed; without one, the caller owns it and has to delete it.
CFrame* CDrawTable::Clone(CTavikDoc* doc) {
  std::unique_ptr<CFrame> copy = CloneForUndo();
  ResetTracking();
  CFrame* raw = copy.get();
  if (doc != nullptr) {
    doc->AddObject(std::move(copy));
    return raw;
  }
  return copy.release();
}

// --- the record ---

void CDrawTable::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint32_t(m_nRows) << std::uint32_t(m_nColumns) << std::uint32_t(m_nLineWidth)
       << std::uint32_t(m_nLineColor);
    // Committed and working positions are written in pairs, so both arrays need the same length.
    // No length is stored: the reader expects one line more than there are rows, and likewise for
    // columns.
    for (std::size_t i = 0; i < m_pRowLines.size(); ++i) ar << std::int32_t(m_pRowLines[i]) << std::int32_t(m_pTrackRowLines[i]);
    for (std::size_t i = 0; i < m_pColLines.size(); ++i) ar << std::int32_t(m_pColLines[i]) << std::int32_t(m_pTrackColLines[i]);
    ar.WriteObjectList(m_lstCells);
    ar << std::uint8_t(m_bCmykPrint) << std::uint32_t(m_nQuarterTurns) << std::uint32_t(m_nCmykState);
    return;
  }
  const int version = VersionOf(*this);
  // A load replaces all contents, so the old lines, selection and cells go first.
  FreeLineArrays();
  m_lstSelCells.clear();
  DeleteAllCells();
  std::uint32_t rows = 0, columns = 0;
  ar >> rows >> columns >> m_nLineWidth >> m_nLineColor;
  // Each line takes eight bytes: a count that promises more than is left is a damaged record,
  // refused before anything is allocated for it.
  const std::uint64_t lines = std::uint64_t(rows) + 1 + columns + 1;
  // The sum is formed in 64 bits, so huge counts cannot wrap round and slip through: 2 rows and 2
  // columns make 6 lines and need 48 bytes. The cap on each count also keeps the casts to int and
  // the "count + 1" below in range.
  if (rows > 0x7FFFFFF || columns > 0x7FFFFFF || lines * 8 > ar.BytesLeft()) Refuse(plat::ArchiveCause::endOfFile);
  m_nRows = std::int32_t(rows);
  m_nColumns = std::int32_t(columns);
  auto readLines = [&ar](std::vector<int>& committed, std::vector<int>& working, std::uint32_t count) {
    committed.resize(count + 1);
    working.resize(count + 1);
    for (std::uint32_t i = 0; i <= count; ++i) ar >> committed[i] >> working[i];
  };
  readLines(m_pRowLines, m_pTrackRowLines, rows);
  readLines(m_pColLines, m_pTrackColLines, columns);
  std::vector<std::unique_ptr<CFrame>> cells;
  ar.ReadObjectList(cells);
  for (auto& cell : cells) {
    auto* c = dynamic_cast<CTableCellBase*>(cell.get());
    // The check comes before the release, so an object of the wrong class still belongs to the
    // local list and is freed when the exception leaves.
    if (c == nullptr) Refuse(plat::ArchiveCause::badClass);
    static_cast<void>(cell.release());
    m_lstCells.emplace_back(c);
  }
  // Records below version 1000 end here, and these zeros are their values.
  m_bCmykPrint = m_nQuarterTurns = m_nCmykState = 0;
  if (version >= 1000) {
    std::uint8_t cmyk = 0;
    ar >> cmyk >> m_nQuarterTurns;
    m_bCmykPrint = cmyk;
    // Version 1310 stores the state although later versions below 1410 do not. Reading it for
    // 1350, say, would take four bytes that belong to whatever follows.
    if (version >= 1410 || version == 1310) {
      ar >> m_nCmykState;
    } else {
      const bool old = cmyk != 0;
      // These records hold only a yes or no. A process colour on the lines also counts as CMYK
      // printing, but only the stored flag is passed on to the cells. That happens before the
      // state is computed, because the computation reads the cells.
      m_bCmykPrint = IsProcessColor(m_nLineColor) || old;
      if (old)
        for (auto& cell : m_lstCells) cell->ApplyCmykPrint(true);
      m_nCmykState = ComputeCmykState();
    }
  }
  // The grid positions the cells cover: inside the grid, each at most once, so that no edit
  // later works on a cell that two merged cells or a merged and a single cell both claim.
  std::set<std::pair<int, int>> covered;
  // The set's insertion fails for a position already present, which catches overlaps. In a grid of
  // 2 rows, row 2 is refused because indices start at 0. Positions that no cell covers are not
  // reported.
  auto claim = [&](const CTableCell& c) {
    if (c.m_nRow < 0 || c.m_nRow >= m_nRows || c.m_nColumn < 0 || c.m_nColumn >= m_nColumns ||
        !covered.emplace(c.m_nRow, c.m_nColumn).second)
      Refuse(plat::ArchiveCause::generic);
  };
  for (const auto& cell : m_lstCells) {
    // A merged cell has no position of its own here: each cell inside it claims one instead.
    if (const auto* single = dynamic_cast<const CTableCell*>(cell.get())) claim(*single);
    else
      for (const auto& m : static_cast<const CTableUnionCell&>(*cell).m_lstCells) claim(*m);
  }
  if (version < 2100) {
    // Cells of these files carry no text: they take the table's.
    for (auto& cell : m_lstCells) {
      CDrawText& t = *cell->m_pText;
      t.m_nOutputMode = m_nOutputMode;
      t.m_pDocument = m_pDocument;
      t.m_nColorIndex = m_nLineColor;
      t.m_bCmykPrint = m_bCmykPrint;
      const Rect& r = cell->m_rcPosition;
      // With one or three quarter turns the cell's height lies along the horizontal axis of its
      // position rectangle, so the width is measured instead.
      const long long extent = (m_nQuarterTurns == 1 || m_nQuarterTurns == 3) ? (long long)r.right - r.left
                                                                                : (long long)r.bottom - r.top;
      // What the two vertical margins leave becomes the character height: an extent of 100 with
      // margins of 10 gives 80. Narrow cells would come out tiny or negative, so 10 is the floor.
      const long long height = extent - 2LL * (long long)cell->m_dVertMargin;
      cell->m_nCharHeight = int(std::clamp<long long>(height, 10, 0x7FFFFFFF));
      cell->m_nQuarterTurns = m_nQuarterTurns;
      cell->m_ptTurnCenter = m_ptCenter;
      cell->m_rcTrackPosition = cell->m_rcPosition;
      cell->m_ptTrackCenter = cell->m_ptCenter;
      cell->m_rcTrackBase = cell->m_rcBase;
      cell->m_ptCorners = CornersOf(cell->m_rcBase);
    }
  }
}

// --- colours ---

int CDrawTable::ComputeCmykState() const {
  // Yields 0 when nothing prints in CMYK, 1 when everything coloured does and 2 for a mixture.
  // Fill 0 without the flag counts for neither side, and neither does the colour of an empty text.
  // The ruled lines then decide which side is the odd one out: plain lines around one cell with a
  // process colour fill give 2, and the same lines around plain cells only give 0.
  bool anyCmyk = false, anyPlain = false;
  for (const auto& cell : m_lstCells) {
    const int fill = cell->m_nColorIndex;
    if (IsProcessColor(fill)) anyCmyk = true;
    else if (cell->m_bCmykPrint == 0 && fill != 0) anyPlain = true;
    else if (cell->m_bCmykPrint != 0) anyCmyk = true;
    const CDrawText& t = *cell->m_pText;
    if (!t.m_strText.empty()) {
      if (IsProcessColor(t.m_nColorIndex) || t.m_bCmykPrint != 0) anyCmyk = true;
      else if (t.m_nColorIndex != 0) anyPlain = true;
    }
  }
  if (IsProcessColor(m_nLineColor)) return anyPlain ? 2 : 1;
  if (m_bCmykPrint == 0) return anyCmyk ? 2 : 0;
  return anyPlain ? 2 : 1;
}

// Without a selection the colour goes to the ruled lines, the table's and each cell's; with one it
// goes to the fill of the selected cells and the lines stay.
bool CDrawTable::SetColorIndex(int index) {
  bool changed = false;
  if (m_lstSelCells.empty()) {
    changed = m_nLineColor != index;
    m_nLineColor = index;
    m_bCmykPrint = IsProcessColor(index);
    // The call stands left of "|| changed" on purpose: the other way round, the first change would
    // stop the remaining cells from being coloured.
    for (auto& cell : m_lstCells) changed = cell->SetLineColor(index) || changed;
  } else {
    for (CTableCellBase* cell : m_lstSelCells) changed = cell->SetColorIndex(index) || changed;
  }
  m_nCmykState = ComputeCmykState();
  return changed;
}

// Ignores the selection and colours lines and fills together. A cell with fill 0 keeps it, so
// unfilled cells do not become solid.
bool CDrawTable::SetColorAll(int index) {
  bool changed = m_nLineColor != index;
  m_nLineColor = index;
  m_bCmykPrint = IsProcessColor(index);
  for (auto& cell : m_lstCells) {
    changed = cell->SetLineColor(index) || changed;
    if (cell->m_nColorIndex != 0) changed = cell->SetColorIndex(index) || changed;
  }
  m_nCmykState = ComputeCmykState();
  return changed;
}

// Switching off also replaces a process colour on the lines with colour 1, in the table and its
// cells. Switching on leaves the line colours alone. The state is set directly in both cases, not
// computed from the cells.
void CDrawTable::SetCmykPrint(int flag) {
  if (flag == 0) {
    m_bCmykPrint = 0;
    if (IsProcessColor(m_nLineColor)) {
      m_nLineColor = 1;
      for (auto& cell : m_lstCells) cell->SetLineColor(1);
    }
    for (auto& cell : m_lstCells) cell->ApplyCmykPrint(false);
    m_nCmykState = 0;
    return;
  }
  for (auto& cell : m_lstCells) cell->ApplyCmykPrint(true);
  m_bCmykPrint = 1;
  m_nCmykState = 1;
}

// Replaces colours the model does not offer with c and reports whether anything changed. Each
// cell's fill, line and text colours are worked on as local copies through up to three steps and
// written back at the end; the table's own lines then go through similar steps.
bool CDrawTable::AdjustColorIndexForModel(int c, ModelFlags flags) {
  bool changed = false;
  // Only a real difference counts as a change, so a colour that already equals c does not make the
  // result true.
  auto to = [&](int& value) {
    if (value != c) {
      value = c;
      changed = true;
    }
  };
  auto in = [](int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); };
  const bool custom = IsCustomColorModel(flags), cmykModel = IsCmykModel(flags);
  const bool w14 = (flags & Flags(ModelBit::QLPW1, ModelBit::QLPW4)) != 0;
  const bool y4 = (flags & Flag(ModelBit::QLPY4)) != 0;
  const bool plainInks = !IsFullSpotColorModel(flags) && !cmykModel;
  // Clears the CMYK flag of the cell and of its text, and for a merged cell also those of the
  // cells inside it.
  auto clearFlags = [&](CTableCellBase& cell) {
    auto clear = [&](std::int32_t& f) {
      if (f != 0) changed = true;
      f = 0;
    };
    clear(cell.m_bCmykPrint);
    clear(cell.m_pText->m_bCmykPrint);
    if (auto* merged = dynamic_cast<CTableUnionCell*>(&cell))
      for (auto& m : merged->m_lstCells) {
        clear(m->m_bCmykPrint);
        clear(m->m_pText->m_bCmykPrint);
      }
  };
  for (auto& owned : m_lstCells) {
    CTableCellBase& cell = *owned;
    int fill = cell.m_nColorIndex, line = cell.m_nLineColor, text = cell.m_pText->m_nColorIndex;
    // With no model flags set, the two model-specific branches below are skipped and only the
    // plainInks step can follow.
    bool step4 = flags == 0;
    if (custom) {
      if (in(fill, {5, 6, 9})) to(fill);
      if (in(line, {5, 6, 9})) to(line);
      if (!cmykModel) {
        if (IsProcessColor(fill)) to(fill);
        if (IsProcessColor(line)) to(line);
      }
    } else if (flags != 0) {
      if (fill >= 38 && fill <= 40) to(fill);
      if (line >= 38 && line <= 40) to(line);
    }
    bool done = false;
    if (!step4 && w14) {
      if (in(fill, {5, 9})) {
        to(fill);
        // The flag follows the replacement colour. Setting done keeps the plainInks step from
        // clearing it again.
        cell.m_bCmykPrint = IsProcessColor(c);
      }
      if (in(line, {5, 9})) to(line);
      if (in(text, {5, 9})) to(text);
      done = true;
    } else if (!step4 && y4) {
      // For example, fill 10 with c equal to 1 becomes 1. The flags are cleared even if no colour
      // of the cell had to be replaced.
      auto replaced = [&](int v) { return in(v, {5, 6, 9, 10}) || IsProcessColor(v); };
      if (replaced(fill)) to(fill);
      if (replaced(line)) to(line);
      if (replaced(text)) to(text);
      clearFlags(cell);
      done = true;
    }
    if (!done && plainInks) {
      if (IsProcessColor(fill)) to(fill);
      if (IsProcessColor(line)) to(line);
      clearFlags(cell);
    }
    // The flag settled above is held across the setters and put back, so it stands whatever
    // SetColorIndex does to it. The text colour below is assigned directly and leaves the text's
    // flag as it is.
    const bool cmyk = cell.m_bCmykPrint;
    if (fill != cell.m_nColorIndex) cell.SetColorIndex(fill);
    cell.m_bCmykPrint = cmyk;
    if (line != cell.m_nLineColor) cell.SetLineColor(line);
    cell.m_pText->m_nColorIndex = text;
  }
  // The ruled lines.
  int line = m_nLineColor;
  // Tells whether the line colour is settled. If not, the last step replaces a process colour and
  // clears the table's flag.
  bool lineDone = false;
  if (custom) {
    if (in(line, {5, 6, 9})) to(line);
    if (!cmykModel && IsProcessColor(line)) to(line);
  } else if (flags != 0) {
    if (line >= 38 && line <= 40) to(line);
  }
  if (flags != 0 && w14) {
    if (in(line, {5, 9}) && line != c) {
      to(line);
      m_bCmykPrint = IsProcessColor(c);
    }
    lineDone = true;
  } else if (flags != 0 && y4 && in(line, {5, 6, 9, 10})) {
    to(line);
    if (m_bCmykPrint != 0) changed = true;
    m_bCmykPrint = 0;
    // Only colours 5, 6, 9 and 10 are settled here. A process colour on a y4 model passes this
    // branch and the next one, and is replaced in the last step.
    lineDone = true;
  } else if (!plainInks && !(flags != 0 && y4)) {
    lineDone = true;
  }
  if (!lineDone) {
    if (IsProcessColor(line)) to(line);
    if (m_bCmykPrint != 0) changed = true;
    m_bCmykPrint = 0;
  }
  m_nLineColor = line;
  // Computed last, because it reads the cells and the line colour just written.
  m_nCmykState = ComputeCmykState();
  return changed;
}

void CDrawTable::MarkUsedColor(UsedColorRecord* used) const {
  if (used == nullptr) return;
  // Folds the custom colours down behind the low ones: 38 becomes slot 11 and 40 becomes slot 13.
  // Indices from 16 to 37 fall outside the record and are ignored. Items with their CMYK flag set
  // are not marked, nor is the colour of an empty text.
  auto mark = [used](int x) {
    const int k = x < 38 ? x : x - 27;
    if (k >= 0 && k <= 15) used->flags[std::size_t(k)] = 1;
  };
  if (m_bCmykPrint == 0) mark(m_nLineColor);
  for (const auto& cell : m_lstCells) {
    if (cell->m_bCmykPrint == 0) mark(cell->m_nColorIndex);
    const CDrawText& t = *cell->m_pText;
    if (!t.m_strText.empty() && t.m_bCmykPrint == 0) mark(t.m_nColorIndex);
  }
}

// Cells and texts keep their own copy of the mode, so all three levels have to be set together.
void CDrawTable::SetOutputMode(int mode) {
  for (auto& cell : m_lstCells) {
    cell->m_nOutputMode = mode;
    cell->m_pText->SetOutputMode(mode);
  }
  m_nOutputMode = mode;
}

void CDrawTable::SetFontName(int kind, int value, int value2, const std::u16string& text) {
  // The text bar's face and style reach the selected cells, or every cell without a selection.
  auto apply = [&](CTableCellBase& cell) {
    cell.m_pText->SetFontName(kind, value, value2, text);
    // A new face or style can change the extent of the text, so each cell is laid out again at
    // once.
    cell.LayoutText();
  };
  if (m_lstSelCells.empty())
    for (auto& cell : m_lstCells) apply(*cell);
  else
    for (CTableCellBase* cell : m_lstSelCells) apply(*cell);
}

// --- the cell list ---

CTableCellBase* CDrawTable::FindCell(const std::vector<std::unique_ptr<CTableCellBase>>& list, int row, int column) {
  // For a position inside a merged cell this returns the inner cell, whereas FindCellOwner returns
  // the merged cell around it. With columns 0 and 1 of row 0 merged, a search for (0, 1) gives the
  // second inner cell here and the merged cell there. Both return null when nothing covers the
  // position.
  for (const auto& cell : list) {
    if (const auto* single = dynamic_cast<const CTableCell*>(cell.get())) {
      if (single->m_nRow == row && single->m_nColumn == column) return cell.get();
    } else {
      for (const auto& m : static_cast<const CTableUnionCell&>(*cell).m_lstCells)
        if (m->m_nRow == row && m->m_nColumn == column) return m.get();
    }
  }
  return nullptr;
}

CTableCellBase* CDrawTable::FindCellOwner(const std::vector<CTableCellBase*>& list, int row, int column) {
  for (CTableCellBase* cell : list) {
    if (const auto* single = dynamic_cast<const CTableCell*>(cell)) {
      if (single->m_nRow == row && single->m_nColumn == column) return cell;
    } else {
      for (const auto& m : static_cast<const CTableUnionCell&>(*cell).m_lstCells)
        if (m->m_nRow == row && m->m_nColumn == column) return cell;
    }
  }
  return nullptr;
}

CTableCellBase* CDrawTable::FindCellOwner(int row, int column) const {
  // The search works on plain pointers so that it can serve a selection as well; ownership stays
  // with m_lstCells.
  std::vector<CTableCellBase*> all;
  for (const auto& cell : m_lstCells) all.push_back(cell.get());
  return FindCellOwner(all, row, column);
}

// Compares pointers, so a cell inside a selected merged cell is not itself found as selected.
bool CDrawTable::IsCellSelected(const CTableCellBase* cell) const {
  return std::find(m_lstSelCells.begin(), m_lstSelCells.end(), cell) != m_lstSelCells.end();
}

// Only passes the range on to the cells. The row and column counts and the line positions are not
// touched here, and the same holds for ShiftIndices.
void CDrawTable::MarkRangeRemoved(bool vertical, int first, int last) {
  for (auto& cell : m_lstCells) cell->MarkRangeRemoved(vertical, first, last);
}

void CDrawTable::ShiftIndices(bool vertical, int from, int delta) {
  for (auto& cell : m_lstCells) cell->ShiftIndices(vertical, from, delta);
}

// --- the object-trait registry ---

void RegisterTableTraits() {
  RegisterObjectTraits(CTableCell::runtimeClass, {.kinds = {ObjectKind::TableCell}});
  RegisterObjectTraits(CTableUnionCell::runtimeClass, {.kinds = {ObjectKind::TableUnionCell}});
  // The callbacks receive a plain CFrame and cast it without a check, so they may only be called
  // for objects registered under the table's class.
  auto table = [](const CFrame* o) -> const CDrawTable& { return static_cast<const CDrawTable&>(*o); };
  RegisterObjectTraits(
      CDrawTable::runtimeClass,
      {.kinds = {ObjectKind::Table},
       .tableSetColorAll = [](CFrame* o, int index) { return static_cast<CDrawTable*>(o)->SetColorAll(index); },
       .tableCellCount = [table](const CFrame* o) { return int(table(o).m_lstCells.size()); },
       .tableSelectedCellCount = [table](const CFrame* o) { return int(table(o).m_lstSelCells.size()); },
       .tableCellState =
           [table](const CFrame* o) {
             const CDrawTable& t = table(o);
             TableCellState s;
             s.rows = t.m_nRows;
             s.columns = t.m_nColumns;
             s.quarterTurns = t.m_nQuarterTurns;
             s.mergedCellSelected = std::any_of(t.m_lstSelCells.begin(), t.m_lstSelCells.end(), [](const auto* c) {
               return dynamic_cast<const CTableUnionCell*>(c) != nullptr;
             });
             // True for exactly one selected cell that is not merged; an empty selection gives
             // false for both flags.
             s.onlyAPlainCell = t.m_lstSelCells.size() == 1 && !s.mergedCellSelected;
             // The rectangle is in grid indices, not lengths: left and right are columns, top and
             // bottom are rows.
             const Rect range = t.GetCellRange(&t.m_lstSelCells);
             s.firstColumn = range.left;
             s.firstRow = range.top;
             s.lastColumn = range.right;
             s.lastRow = range.bottom;
             return s;
           },
       .tablePickCell =
           [](CFrame* o, Point p, CDocumentView* view) {
             auto& t = static_cast<CDrawTable&>(*o);
             CTableCellBase* cell = t.CellFromPoint(p);
             // A point outside all cells passes a null cell to SelectCell and reports false.
             if (cell == nullptr) {
               t.SelectCell(nullptr, false, false, view);
               return false;
             }
             // A cell that is already selected is left alone, so a selection of several cells
             // survives a pick on one of them.
             if (!t.IsCellSelected(cell)) t.SelectCell(cell, false, true, view);
             return true;
           },
       .tableEditCellText = [](CFrame* o, CDocumentView* view) { static_cast<CDrawTable*>(o)->EditCellText(view); },
       .tableCommand = [](CFrame* o, TableCommand c, CDocumentView* view) {
         return static_cast<CDrawTable*>(o)->RunCommand(c, view);
       },
       .tableCurrentCell = [table](const CFrame* o) { return table(o).m_rcLastSelCell; },
       .tableSelectCells = [](CFrame* o, TableCellPick pick, Point anchor, Point p, CDocumentView* view) {
         return static_cast<CDrawTable*>(o)->SelectCellsByTool(pick, anchor, p, view);
       },
       .tableTrackKey = [](CFrame* o, int key, bool shift, CDocumentView* view) {
         static_cast<CDrawTable*>(o)->TrackCellSelection(key, 1, shift, view);
       },
       .tableCellStyles =
           [table](const CFrame* o, bool allCells) {
             const CDrawTable& t = table(o);
             std::vector<TextStyleFlags> styles;
             auto add = [&styles](const CTableCellBase& c) { styles.push_back(TextBoxStyle(c.m_pText.get())); };
             // Without a selection the styles of all cells are returned, the same rule SetFontName
             // follows.
             if (allCells || t.m_lstSelCells.empty())
               for (const auto& c : t.m_lstCells) add(*c);
             else
               for (const CTableCellBase* c : t.m_lstSelCells) add(*c);
             return styles;
           },
       // In a colour clipart: each cell's fill and coloured text, in cell order, then the ruled
       // lines in the table's colour.
       .colorParts =
           [](CFrame* o, ColorParts& parts) {
             auto* t = static_cast<CDrawTable*>(o);
             for (auto& cell : t->m_lstCells) {
               if (cell->m_nColorIndex != 0) {
                 // The outline is a temporary that lives until the end of this statement. Fill 0
                 // adds no part.
                 AppendOutlinePart(parts, cell->CreatePictObject().get(), cell->m_nColorIndex, cell->m_bCmykPrint);
               }
               CDrawText& text = *cell->m_pText;
               if (text.m_nColorIndex != 0 && !text.m_strText.empty()) {
                 AppendOutlinePart(parts, text.CreatePictObject().get(), text.m_nColorIndex,
                                   text.IsCmykPrint() > 0 ? 1 : 0);
               }
             }
             AppendOutlinePart(parts, t->CreateOutlinePict().get(), t->m_nLineColor, t->m_bCmykPrint);
           },
       .numberingTexts =
           [table](const CFrame* o) {
             // One entry per cell, empty where a cell has no text object, so that a position in
             // this list is also the cell number the next two callbacks take.
             std::vector<std::optional<std::u16string>> texts;
             for (const auto& c : table(o).m_lstCells)
               texts.push_back(c->m_pText ? std::optional(c->m_pText->m_strText) : std::nullopt);
             return texts;
           },
       .setNumberingText = [](CFrame* o, int cell, const std::u16string& text) {
         auto& cells = static_cast<CDrawTable*>(o)->m_lstCells;
         // The negative test has to come first, since the cast would turn -1 into a huge index. A
         // bad number or a cell without a text is ignored.
         if (cell < 0 || std::size_t(cell) >= cells.size() || !cells[std::size_t(cell)]->m_pText) return;
         cells[std::size_t(cell)]->m_pText->SetText(text);
         cells[std::size_t(cell)]->LayoutText();
       },
       .numberingFrame = [table](const CFrame* o, int cell) -> const CFrame* {
         const auto& cells = table(o).m_lstCells;
         if (cell < 0 || std::size_t(cell) >= cells.size()) return nullptr;
         // The text frame stays owned by its cell, so the pointer is valid only as long as the
         // cell keeps it. A cell number out of range gives null.
         return cells[std::size_t(cell)]->m_pText.get();
       }});
}
