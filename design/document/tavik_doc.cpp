/*
 * Keeps a label's objects in paint order, answers questions about them, and draws them on the
 * screen or in print passes. The document owns the objects; views and selection lists hold plain
 * pointers, so removal must clear those before an object dies. Hit tests walk the list backwards
 * because later objects lie on top. Screen drawing uses the live objects, but printing uses
 * clones, so BuildPrintList has to run before a printing Draw. Drawing changes the application's
 * shared colour table for its duration.
 */
#include "design/document/tavik_doc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "design/document/draw_tool.h"
#include "design/document/link_data.h"
#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"
#include "platform/ui/ui_types.h"

using plat::Point;
using plat::Rect;
using enum ObjectKind;

// Draw reads this with g_nPrintPass when printing: a value of 9 draws each clone plainly, whatever
// the pass.
std::int16_t g_nPrintKind = 0;
// The print pass outside print jobs too: the screen shows what the print pass prints.
std::int16_t g_nPrintPass = 1;
std::int32_t g_nCutPenWidth = 0;
int CDrawTool::s_nCurrentShape = 0;

namespace {

// Shared by all documents and not owned. It is null until SetMainFrame is called, and Draw does
// nothing without it.
CDocumentFrame* g_mainFrame = nullptr;

// Colour-table slots that an ink pass turns black or white: the ten plain inks and the three
// custom colours, in pass order.
constexpr std::array<int, 13> kPassSlots = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 37, 38, 39};
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Puts the colour table back however drawing ends.
class ColorTableGuard {
 public:
  // Copies the whole table, so code after this point may change any slot. The guard must be made
  // before the first change.
  explicit ColorTableGuard(std::array<COLORREF, CTavikApp::kColorSlots>& table) : table_(table), saved_(table) {}
  ~ColorTableGuard() { table_ = saved_; }
  // A copied guard would restore the table a second time, at the end of its own life.
  ColorTableGuard(const ColorTableGuard&) = delete;
  ColorTableGuard& operator=(const ColorTableGuard&) = delete;

 private:
  std::array<COLORREF, CTavikApp::kColorSlots>& table_;
  std::array<COLORREF, CTavikApp::kColorSlots> saved_;
};

}  // namespace

CTavikDoc::CTavikDoc() {
  // A label of no model of the defaults (before any printer was looked for, too) cuts.
  if (!ApplyModelPageDefaults(theApp().m_modelFlags)) m_outputMode = 2;
  m_pageLengthMm = m_pageLength / 10;
  m_pageWidthMm = m_pageWidth / 10;
  // A width of 100 mm or less opens at 100, 150 mm at 75, and 250 mm at 50.
  m_zoom = m_pageWidthMm <= 100 ? 100 : m_pageWidthMm <= 200 ? 75 : 50;
  m_extendedRecords = true;
}

CTavikDoc::~CTavikDoc() {
  // The selection lists only refer to clones; drop them before the clones go.
  m_snapshotSelection.clear();
  for (auto& s : m_undoSelection) s.clear();
  for (auto& s : m_redoSelection) s.clear();
}

void CTavikDoc::AddView(CDocumentView* view) {
  // A view added twice would get each update twice, and a null one would crash the loops over the
  // views, which don't check.
  if (view != nullptr && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CTavikDoc::RemoveView(CDocumentView* view) { std::erase(m_views, view); }

void CTavikDoc::UpdateAllViews(CDocumentView* sender, int hint, CFrame* obj) {
  for (CDocumentView* view : m_views) {
    // The sender is skipped, as it made the change; a null sender reaches every view.
    if (view != sender) view->OnUpdate(sender, hint, obj);
  }
}

void CTavikDoc::SetMainFrame(CDocumentFrame* frame) { g_mainFrame = frame; }
CDocumentFrame* CTavikDoc::GetMainFrame() { return g_mainFrame; }

void CTavikDoc::SetModifiedFlag(bool modified) {
  // The mark is added only when the flag changes, so repeated calls don't pile up marks. Clearing
  // the flag cuts the last two characters, so a title replaced while modified must still end in
  // the mark.
  if (modified && !m_bModified) {
    m_strTitle += u" *";
  } else if (!modified && m_bModified && m_strTitle.size() >= 2) {
    m_strTitle.resize(m_strTitle.size() - 2);
  }
  if (g_mainFrame != nullptr) g_mainFrame->OnUpdateFrameTitle(m_strTitle);
  m_bModified = modified;
}

CFrame* CTavikDoc::AddObject(std::unique_ptr<CFrame> obj) {
  if (!obj) return nullptr;
  // Taken before the move, which leaves obj null. The new object goes to the end of the list and
  // so lies on top.
  CFrame* raw = obj.get();
  m_objects.push_back(std::move(obj));
  raw->m_pDocument = this;
  raw->SetOutputMode(m_outputMode);
  SetModifiedFlag(true);
  return raw;
}

// Hands ownership to the caller, and destroys the object if the result is dropped. An unknown
// object gives null, but the document is still marked modified and the views still deselect it.
std::unique_ptr<CFrame> CTavikDoc::Remove(CFrame* obj) {
  std::unique_ptr<CFrame> taken;
  const auto it = std::find_if(m_objects.begin(), m_objects.end(), [obj](const auto& p) { return p.get() == obj; });
  if (it != m_objects.end()) {
    taken = std::move(*it);
    m_objects.erase(it);
  }
  SetModifiedFlag(true);
  for (CDocumentView* view : m_views) view->Deselect(obj);
  return taken;
}

void CTavikDoc::RemoveObjects(const std::vector<CFrame*>& objects) {
  const std::unordered_set<const CFrame*> doomed(objects.begin(), objects.end());
  // Holds the removed objects until the function returns, so the pointers given to Deselect below
  // are still valid.
  std::vector<std::unique_ptr<CFrame>> taken;
  std::erase_if(m_objects, [&](std::unique_ptr<CFrame>& p) {
    if (!doomed.contains(p.get())) return false;
    // Leaves a null entry in the list, which erase_if drops because the predicate returns true;
    // the others keep their order.
    taken.push_back(std::move(p));
    return true;
  });
  SetModifiedFlag(true);
  for (CDocumentView* view : m_views) {
    SelectionChange change(view);
    for (CFrame* obj : objects) view->Deselect(obj);
  }
}

CFrame* CTavikDoc::ObjectAt(Point pt) {
  // A point is tested as a box of one unit, since objects answer only for rectangles here.
  const Rect r{pt.x, pt.y, pt.x + 1, pt.y + 1};
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
    if ((*it)->Intersects(r)) return it->get();
  }
  return nullptr;
}

// Lets repeated clicks step down through a stack and wrap round to the top. With five objects and
// current at index 2, it tries 1, 0, 4, 3 and never current itself. When current isn't in the list
// its index equals the count, so the first loop covers everything.
CFrame* CTavikDoc::ObjectAtBelow(CFrame* current, Point pt) {
  const Rect r{pt.x, pt.y, pt.x + 1, pt.y + 1};
  const int i = GetObjectIndex(current);
  const int count = int(m_objects.size());
  for (int j = std::min(i, count) - 1; j >= 0; --j) {
    if (m_objects[std::size_t(j)]->Intersects(r)) return m_objects[std::size_t(j)].get();
  }
  for (int j = count - 1; j > i; --j) {
    if (m_objects[std::size_t(j)]->Intersects(r)) return m_objects[std::size_t(j)].get();
  }
  return nullptr;
}

// A missing object gives the object count, not -1; -1 comes back only for an empty list. Callers
// must check both ends before using the result as an index.
int CTavikDoc::GetObjectIndex(const CFrame* obj) const {
  if (m_objects.empty()) return -1;
  const auto it = std::find_if(m_objects.begin(), m_objects.end(), [obj](const auto& p) { return p.get() == obj; });
  return int(it - m_objects.begin());
}

CFrame* CTavikDoc::GetTextObjectAt(std::span<CFrame* const> list, int n) {
  // One counter runs through all the calls, so n numbers the text slots across the whole list and
  // not within each object.
  int counter = 0;
  for (CFrame* obj : list)
    if (CFrame* found = FindTextSlot(obj, n, &counter)) return found;
  return nullptr;
}

bool CTavikDoc::HasLinkedObjects() const {
  return std::any_of(m_objects.begin(), m_objects.end(), [](const auto& obj) { return HasLinkedField(obj.get()); });
}

std::u16string CTavikDoc::GetLinkDataValue(std::u16string_view field, int* found) const {
  if (found != nullptr) *found = 0;
  // Command line data comes before the views' records. When it lacks the field, the not-found
  // marker itself is returned, with found at 0.
  if (std::optional<std::u16string> fromFile = CommandLineLinkData(field)) {
    if (found != nullptr) *found = *fromFile != kLinkDataNotFound ? 1 : 0;
    return *fromFile;
  }
  std::u16string value;
  for (const CDocumentView* view : m_views) {
    int has = 0;
    // The loop doesn't stop at the first answer: if several views have one, the last view's value
    // and found flag stand.
    if (auto cell = view->GetRecordFieldValue(m_recordRow, field, &has)) {
      value = std::move(*cell);
      if (found != nullptr) *found = has;
    }
  }
  return value;
}

std::u16string CTavikDoc::GetLinkDataValue(std::u16string_view field) const {
  if (std::optional<std::u16string> fromFile = CommandLineLinkData(field))
    return *fromFile == kLinkDataNotFound ? std::u16string() : *fromFile;
  int found = 0;
  std::u16string value = GetLinkDataValue(field, &found);
  // A field that exists but is empty comes back as one space, which sets it apart from a missing
  // one. Command line values return above and don't get this.
  if (found != 0 && value.empty()) value.push_back(u' ');
  return value;
}

Point CTavikDoc::GetObjectsExtent(std::span<CFrame* const> list) {
  // The start value is also the answer for an empty list. The largest x and y are kept separately,
  // so they may come from different objects: (50, 10) and (20, 80) give (50, 80).
  Point extent{-1, -1};
  auto take = [&extent](Point p) {
    extent.x = std::max(extent.x, p.x);
    extent.y = std::max(extent.y, p.y);
  };
  auto takeCorners = [&take](const CFrame& frame) {
    for (const Point& p : frame.m_ptCorners) take(p);
  };
  for (CFrame* obj : list) {
    if (const std::optional<Point> corner = ExtentCorner(obj)) {
      take(*corner);
      continue;
    }
    if (IsObjectKind(obj, {Text, MergeText, FrameText})) {
      if (const std::optional<Rect> area = FittedTextArea(obj)) {
        // The text area turns with the box.
        std::array<Point, 4> corners = {{{area->left, area->top}, {area->right, area->top}, {area->right, area->bottom}, {area->left, area->bottom}}};
        // Only the local corners are turned; the object keeps its own. Text without a fitted area
        // falls through to its box corners below.
        if (obj->m_nAngle != 0) obj->RotatePoints(corners.data(), 4, obj->m_ptCenter.x, obj->m_ptCenter.y, obj->m_nAngle);
        for (const Point& p : corners) take(p);
        continue;
      }
    }
    // A stripe's bordering cut frame lies around the stripe.
    if (IsObjectKind(obj, Tora)) {
      if (const CFrame* cutFrame = LayoutCutFrame(obj)) {
        // The layout is renewed before the corners are read, as stale ones would give a wrong
        // extent.
        obj->RecalcLayout();
        takeCorners(*obj);
        takeCorners(*cutFrame);
        continue;
      }
    }
    takeCorners(*obj);
  }
  return extent;
}

CTavikDoc::SelectionList CTavikDoc::GetObjectPointers() const {
  SelectionList list;
  list.reserve(m_objects.size());
  for (const auto& obj : m_objects) list.push_back(obj.get());
  return list;
}

void CTavikDoc::BuildPrintList() {
  m_printObjects.clear();
  // Page values come from files; keep the arithmetic defined whatever they hold.
  const auto across = int(std::uint32_t((10 - std::int64_t(m_pageWidthMm)) * 10));
  // For a page 300 mm long and 100 mm wide, along is 150 * 10 = 1500 and across is (10 - 100) * 10
  // = -900. Orientation 1 then moves the second copy by (-900, 1500), any other by (1500, -900).
  const auto along = int(std::uint32_t(std::int64_t(m_pageLengthMm / 2) * 10));
  const int dx = m_orientation == 1 ? across : along;
  const int dy = m_orientation == 1 ? along : across;
  for (const auto& obj : m_objects) {
    // Clones keep printing apart from the live objects; an object that can't be cloned is left
    // out. In layout mode 2 each object's second copy follows its first, so both copies keep the
    // paint order.
    if (auto clone = obj->CloneForUndo()) m_printObjects.push_back(std::move(clone));
    if (m_layoutMode == 2) {
      if (auto second = obj->CloneForUndo()) {
        second->Offset(dx, dy);
        m_printObjects.push_back(std::move(second));
      }
    }
  }
}

void CTavikDoc::ClearPrintList() { m_printObjects.clear(); }

void CTavikDoc::Draw(plat::Dc& dc, CDocumentView* view, int pass) {
  CDocumentFrame* frame = g_mainFrame;
  if (frame == nullptr) return;
  auto& table = theApp().m_colorTable;
  ColorTableGuard guard(table);

  if (pass >= 1 && pass <= 13) {
    // Pass 3 leaves slot 3 black and the other pass slots white; pass 11 does the same for slot
    // 37. Pass 0 changes none of them.
    for (int i = 0; i < 13; ++i) table[std::size_t(kPassSlots[std::size_t(i)])] = i + 1 == pass ? kBlack : kWhite;
  } else if (pass == 100) {
    for (int slot : kPassSlots) table[std::size_t(slot)] = kBlack;
  }
  m_drawPass = pass;

  std::optional<plat::Palette> oldPalette;
  if (const plat::Palette* palette = frame->GetPalette()) {
    oldPalette = dc.SelectPalette(*palette, false);
    dc.RealizePalette();
  }

  if (!dc.IsPrinting()) {
    for (const auto& obj : m_objects) obj->Draw(dc);
    // Looked up once per paint: asking the view per object walks its selection every time.
    std::unordered_set<const CFrame*> selected;
    if (view != nullptr)
      for (const CFrame* obj : view->GetSelection()) selected.insert(obj);
    // The trackers have a loop of their own after all the objects, so no object can paint over
    // another's handles.
    for (const auto& obj : m_objects) obj->DrawTracker(dc, view, selected.contains(obj.get()) ? 1 : 0);
  } else {
    // These two slots are not among the pass slots, so they are set for every printing pass; the
    // guard puts them back.
    table[0] = kWhite;
    table[36] = kWhite;
    for (const auto& owned : m_printObjects) {
      CFrame* obj = owned.get();
      if (g_nPrintKind == 9) {
        obj->Draw(dc);
      } else if (g_nPrintPass == 2) {
        // An imported DXF drawing is cut along its outline, as a sign maker's CAD shapes are meant.
        if (IsObjectKind(obj, {CutFuchidore, CutFrame, WakuCut, SenbunCut, Group, Tora, Text, WrapAround, FlagTypeP, FrameText,
                               MergeText, DxfGroup})) {
          obj->Draw(dc);
        }
      } else if (g_nPrintPass == 1) {
        // The cut lines are drawn by print pass 2 and must not be inked here.
        if (IsObjectKind(obj, {CutFuchidore, CutFrame})) continue;
        const int k = obj->IsCmykPrint();
        // The kinds that still take part in the passes when IsCmykPrint gives 2. Other kinds with
        // that value are drawn in pass 100 only: a plain Text with 2 is skipped in pass 0 and in
        // each ink pass.
        const bool listed =
            IsObjectKind(obj, {Group, Table, ColorSymbol, MergeSymbol, FlagTypeP, WrapAround, FrameText});
        if (pass == 100) {
          obj->Draw(dc);
        } else if (pass == 0) {
          // In pass 0, objects with a value of 1 are drawn plainly unless listed, and the rest go
          // through DrawInColorZero. The ink passes below turn this round: a 1 goes through
          // DrawInColorZero, and values other than 1 and 2 are drawn plainly.
          if ((k == 1 || k == 2) && listed) obj->DrawInColorZero(dc, 0);
          else if (k == 1) obj->Draw(dc);
          else if (k != 2) obj->DrawInColorZero(dc, 0);
        } else {
          if (k == 1 || (k == 2 && listed)) obj->DrawInColorZero(dc, pass);
          else if (k != 2) obj->Draw(dc);
        }
      }
    }
  }

  if (oldPalette) dc.SelectPalette(*oldPalette, false);
}

void CTavikDoc::RecalcAllObjects() {
  for (const auto& obj : m_objects) obj->RecalcLayout();
}

// True means the caller may go on: nothing to save, saved, or the user declined. Cancelling, or a
// save that returns false, gives false.
bool CTavikDoc::SaveModifiedDatabase() {
  CDocumentView* layout = nullptr;
  for (CDocumentView* view : m_views) {
    if (view->IsLayoutView()) {
      layout = view;
      break;
    }
  }
  if (layout == nullptr || !layout->IsRecordGridOpen() || !layout->IsRecordGridModified()) return true;
  // Either slash ends the folder part, so the message names only the file; a name without one is
  // used whole.
  const std::size_t cut = m_linkFile.find_last_of(u"\\/");
  const std::u16string name = cut == std::u16string::npos ? m_linkFile : m_linkFile.substr(cut + 1);
  switch (ShowMessage(kMsgDatabaseChanged, plat::MB_YESNOCANCEL | plat::MB_ICONEXCLAMATION,
                      CTavikApp::LoadStringNaming(kMsgDatabaseChanged, name))) {
    case plat::IDYES: return layout->SaveRecordGridAs();
    case plat::IDNO: return true;
    default: return false;
  }
}

void CTavikDoc::ClearLinkInfo() {
  m_recordRow = 0;
  m_linkFile.clear();
  m_linkKey.clear();
}

void CTavikDoc::ScalePointUnits(Point* out, int x, int y, bool toDevice, float factor) {
  auto convert = [toDevice, factor](int v) {
    // With a factor of 300, 127 becomes 150 device units and 150 goes back to 127. Rounding loses
    // detail: with 100, a value of 1 becomes 0 and stays 0 on the way back. The factor must not be
    // 0 when converting back, as it is the divisor.
    const float f = toDevice ? float(v) * factor / 254.0f : float(v) * 254.0f / factor;
    return int(std::lround(f));
  };
  out->x = convert(x);
  out->y = convert(y);
}
