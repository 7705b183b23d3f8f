// The bordering command: the selected printed objects are drawn as a 1-bit picture, every inked
// area grows by the border width (a disc or, for small widths, a square stamped on every edge
// pixel), the outline tracer follows the grown areas and the traced outline becomes one bordering
// cut line, inserted as one undo step. Growing a picture keeps every shape the silhouettes can
// draw (text, pictures, groups) without offsetting their curves.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "design/document/draw_rect.h"
#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/shell/tavik_app.h"
#include "design/view/dialogs/bordering_dlg.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "libs/trace/outline_tracer.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"

using trace::TAG_BezierArray;

namespace {

constexpr unsigned kMsgOutOfRange = 34112, kMsgNoMemory = 34113, kMsgTraceFailed = 34114, kMsgNoData = 34117,
                   kMsgStopped = 34119;
// The raster's margin around the artwork and the part of it the line's rectangle leaves out.
constexpr int kRasterMargin = 320, kLineInset = 304;

plat::Window* MainWindow() {
  plat::Application* app = plat::Application::Current();
  return app != nullptr ? app->GetMainWindow() : nullptr;
}

void ShowMessage(unsigned id, std::u16string_view detail = {}) {
  std::u16string text = plat::ProgramResources().String(id);
  if (const auto at = text.find(u"%1"); at != std::u16string::npos) text.replace(at, 2, detail);
  plat::MessageBox(MainWindow(), text, {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

bool IsCutObject(const CFrame* obj) {
  return IsObjectKind(obj, {ObjectKind::WakuCut, ObjectKind::SenbunCut, ObjectKind::CutFrame, ObjectKind::CutFuchidore});
}

bool IsDxfObject(const CFrame* obj) { return IsObjectKind(obj, {ObjectKind::DxfGroup, ObjectKind::DxfText}); }

bool IsBorderable(const CFrame* obj) {
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) return !group->IsAllDxfText(true);
  return !IsDxfObject(obj);
}

// Objects a bordering line is never made around: cut lines, wire markers, groups holding them.
bool RefusesBordering(const CFrame* obj) {
  if (IsCutObject(obj) || IsObjectKind(obj, {ObjectKind::WrapAround, ObjectKind::FlagTypeP})) return true;
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj))
    return group->HasOutlinedText() || group->HasWakuCut() || group->HasSenbunCut();
  return false;
}

// Every line in the list is thick and long enough to be drawn into the picture.
bool AllLinesValid(const std::vector<CFrame*>& list) {
  if (list.empty()) return false;
  return std::all_of(list.begin(), list.end(), [](CFrame* obj) {
    auto* rect = dynamic_cast<CDrawRect*>(obj);
    return rect == nullptr || rect->IsLineValid();
  });
}

// A filled disc or square whose box is `size` pixels square: per row, the first column and the
// column past the last one, relative to the box. A disc holds the pixels whose centres lie in the
// ellipse of the box; the box's right and bottom edges are outside, as for the platform's shapes.
struct Stamp {
  std::vector<std::pair<int, int>> rows;
};

Stamp MakeStamp(int size, bool disc) {
  Stamp stamp;
  const double radius = size / 2.0;
  for (int y = 0; y < size; ++y) {
    if (!disc) {
      stamp.rows.emplace_back(0, size);
      continue;
    }
    const double dy = y + 0.5 - radius;
    const double half = std::sqrt(std::max(radius * radius - dy * dy, 0.0));
    const int first = int(std::ceil(radius - half - 0.5)), past = int(std::floor(radius + half - 0.5)) + 1;
    stamp.rows.emplace_back(first, std::max(first, past));
  }
  return stamp;
}

// The raster's bits: rows of `stride` bytes, the leftmost pixel in the most significant bit, 1 white.
struct Bits {
  int width = 0, height = 0, stride = 0;
  std::vector<std::uint8_t> data;
  bool Black(int x, int y) const { return (data[std::size_t(y) * stride + x / 8] & (0x80 >> (x & 7))) == 0; }
  // Inks the pixels [x0, x1) of row y, clipped to the raster.
  void InkRun(int y, int x0, int x1) {
    if (y < 0 || y >= height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    std::uint8_t* row = data.data() + std::size_t(y) * stride;
    for (int x = x0; x < x1;) {
      if ((x & 7) == 0 && x + 8 <= x1) {
        row[x / 8] = 0;
        x += 8;
      } else {
        row[x / 8] &= std::uint8_t(~(0x80 >> (x & 7)));
        ++x;
      }
    }
  }
  void Apply(const Stamp& stamp, int left, int top) {
    for (int r = 0; r < int(stamp.rows.size()); ++r) InkRun(top + r, left + stamp.rows[r].first, left + stamp.rows[r].second);
  }
};

// The cancel request of the progress window, shown as the stop message.
bool Cancelled(CProgressFuchidoraisDlg* progress) {
  if (progress == nullptr || progress->PumpMessages() == 0) return false;
  ShowMessage(kMsgStopped);
  return true;
}

void StepTo(CProgressFuchidoraisDlg* progress, int position) {
  if (progress != nullptr) progress->StepTo(position);
}

// The figures of a traced outline: from a move-to entry to the first entry that closes.
struct Figure {
  std::size_t start = 0, length = 0;
};

std::vector<Figure> FindFigures(const std::vector<TAG_BezierArray>& outline, std::size_t limit) {
  std::vector<Figure> figures;
  for (std::size_t i = 0; i < outline.size() && figures.size() < limit; ++i) {
    if ((outline[i].type & 6) != 6) continue;
    std::size_t end = i;
    while (end < outline.size() && (outline[end].type & 1) == 0) ++end;
    if (end == outline.size()) break;
    figures.push_back({i, end - i + 1});
    i = end;
  }
  return figures;
}

}  // namespace

bool CTavikView::BuildBorderingRaster(plat::Bitmap* raster, int width, int height, int ox, int oy, int distance,
                                      CProgressFuchidoraisDlg* progress, int quality, bool coarse) {
  const int s = quality + 1;
  const int pw = (width / s + 15) / 16 * 16, ph = height / s;
  Bits bits{pw, ph, pw / 8, {}};
  try {
    bits.data.assign(std::size_t(bits.stride) * std::size_t(std::max(ph, 0)), 0xFF);
  } catch (const std::bad_alloc&) {
    ShowMessage(kMsgNoMemory, u"for b.");
    return false;
  }
  *raster = plat::Bitmap::Create(pw, ph, 1, bits.data);
  if (raster->IsNull()) {
    ShowMessage(kMsgTraceFailed, u"init b.");
    return false;
  }
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  dc.SelectObject(*raster);
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(width, height);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportExt(width / s, height / s);
  dc.SelectStockObject(plat::BLACK_PEN);
  dc.SelectStockObject(plat::BLACK_BRUSH);
  StepTo(progress, 5);
  if (m_pDoc != nullptr)
    for (const auto& obj : m_pDoc->GetObjects())
      if (IsSelected(obj.get()) && !IsCutObject(obj.get())) obj->DrawSilhouette(dc, ox, oy, distance, quality, 0);
  const Bits snapshot{pw, ph, pw / 8, raster->GetBits()};
  // The stamps go onto the drawn picture; the tests read the snapshot.
  bits.data = snapshot.data;
  StepTo(progress, 10);
  if (Cancelled(progress)) return false;

  // Growth: a shape of the distance's radius on every edge pixel.
  const int dp = distance / s;
  const int margin = kRasterMargin / s;
  const int firstByte = (32 / s) / 8;
  const int threshold = s == 1 ? 10 : s == 2 ? 5 : 3;
  const Stamp grow = MakeStamp(std::max(2 * dp - 1, 0), coarse || dp >= threshold);
  const int rowStep = std::max((ph - margin) / 64, 1);
  const int checkpoint = coarse ? 4 : 2;
  int k = checkpoint;
  const int pixelStep = coarse ? 2 : 1, reach = coarse ? 2 : 1;
  auto isEdge = [&](int x, int y) {
    for (int r = 1; r <= reach; ++r)
      if (!snapshot.Black(x - r, y) || !snapshot.Black(x + r, y) || !snapshot.Black(x, y - r) ||
          !snapshot.Black(x, y + r))
        return true;
    return false;
  };
  for (int y = margin; y < ph - margin; y += pixelStep) {
    const std::uint8_t* row = snapshot.data.data() + std::size_t(y) * snapshot.stride;
    for (int c = firstByte; c < snapshot.stride - firstByte; ++c) {
      if (row[c] == 0xFF) continue;
      for (int bit = 0; bit < 8; bit += pixelStep) {
        const int x = c * 8 + bit;
        if (snapshot.Black(x, y) && isEdge(x, y)) bits.Apply(grow, x - dp + 1, y - dp + 1);
      }
    }
    if (y == k * rowStep) {
      StepTo(progress, 10 + std::min(k, 64));
      k += checkpoint;
      if (Cancelled(progress)) return false;
    }
  }

  // Gap closing: a white pixel pinched between inked neighbours is inked.
  if (distance >= 10) {
    const Bits grown = bits;
    if (Cancelled(progress)) return false;
    const Stamp dot = MakeStamp(2, true);
    for (int y = 1; y < ph - 1; ++y) {
      for (int x = 1; x < pw - 1; ++x) {
        if (grown.Black(x, y)) continue;
        if ((grown.Black(x - 1, y) && grown.Black(x + 1, y)) || (grown.Black(x, y - 1) && grown.Black(x, y + 1)))
          bits.Apply(dot, x - 1, y - 1);
      }
      if (y % 8 == 0 && Cancelled(progress)) return false;
    }
  }
  raster->SetBits(bits.data);
  StepTo(progress, 75);
  return true;
}

void CTavikView::RemoveEnclosedFigures(std::vector<TAG_BezierArray>& outline) {
  constexpr std::size_t kMaxFigures = 100;
  for (bool removed = true; removed;) {
    removed = false;
    const std::vector<Figure> figures = FindFigures(outline, kMaxFigures);
    for (std::size_t i = 0; i + 1 < figures.size() && !removed; ++i) {
      std::vector<plat::Point> polygon;
      for (std::size_t n = 0; n < figures[i].length; ++n)
        polygon.push_back({outline[figures[i].start + n].x, outline[figures[i].start + n].y});
      const plat::Region region = plat::Region::FromPolygon(polygon, plat::ALTERNATE);
      for (std::size_t j = i + 1; j < figures.size(); ++j) {
        const auto begin = outline.begin() + std::ptrdiff_t(figures[j].start);
        const bool inside = std::all_of(begin, begin + std::ptrdiff_t(figures[j].length),
                                        [&](const TAG_BezierArray& p) { return region.Contains({p.x, p.y}); });
        if (inside) {
          outline.erase(begin, begin + std::ptrdiff_t(figures[j].length));
          removed = true;
          break;
        }
      }
    }
  }
}

namespace {

// Drops the first traced figure (the raster's white surround), optionally the enclosed figures,
// and orders the rest by their start's x; false when nothing is left.
bool CleanUpFigures(std::vector<TAG_BezierArray>& outline, bool outerOnly, std::vector<TAG_BezierArray>& ordered) {
  const auto close = std::find_if(outline.begin(), outline.end(), [](const TAG_BezierArray& p) { return p.type & 1; });
  if (outline.size() < 2 || close >= outline.end() - 1) return false;
  outline.erase(outline.begin(), close + 1);
  if (outerOnly) CTavikView::RemoveEnclosedFigures(outline);
  std::vector<Figure> figures = FindFigures(outline, outline.size());
  std::erase_if(figures, [&](const Figure& f) { return outline[f.start].type != 6; });
  std::stable_sort(figures.begin(), figures.end(),
                   [&](const Figure& a, const Figure& b) { return outline[a.start].x < outline[b.start].x; });
  ordered.clear();
  for (const Figure& f : figures)
    ordered.insert(ordered.end(), outline.begin() + std::ptrdiff_t(f.start),
                   outline.begin() + std::ptrdiff_t(f.start + f.length));
  return true;
}

}  // namespace

void CTavikView::OnUpdateObjectFuchidore(plat::CmdUI& ui) {
  if (CDrawTool::s_nCurrentShape == kCellShape || IsTableCellSelection()) {
    ui.Enable(false);
    return;
  }
  const CTavikApp& app = theApp();
  ui.Enable(m_pDoc != nullptr && app.IsCutterModel(app.m_modelFlags) && m_pDoc->m_layoutMode != 1 &&
            !m_selection.empty() && std::none_of(m_selection.begin(), m_selection.end(), RefusesBordering) &&
            std::any_of(m_selection.begin(), m_selection.end(), IsBorderable));
}

bool CTavikView::BorderingDilatesCoarsely(int distance, bool slowProcessor) { return distance > 200 || slowProcessor; }

void CTavikView::OnObjectFuchidore() {
  CTavikApp& app = theApp();
  app.m_commandLog.Write(ID_OBJECT_FUCHIDORE, u"");
  if (m_pDoc == nullptr || !app.IsCutterModel(app.m_modelFlags) || m_pDoc->m_layoutMode == 1 || m_selection.empty())
    return;

  // DXF drawings print but are not bordered: they leave the selection, and a group holding them
  // is stood in for by a copy without them.
  CTavikDoc::ObjectList standIns;
  {
    std::vector<CFrame*> kept;
    for (CFrame* obj : m_selection) {
      if (IsDxfObject(obj)) continue;
      auto* group = dynamic_cast<CGroupFrame*>(obj);
      if (group == nullptr || !group->IsAllDxfText(false)) {
        kept.push_back(obj);
        continue;
      }
      std::unique_ptr<CFrame> copy = group->CloneForUndo();
      auto* copyGroup = static_cast<CGroupFrame*>(copy.get());
      copyGroup->RemoveNonCuttableMembers();
      copyGroup->RemoveCutLineMembers();
      copyGroup->RecalcLayout();
      standIns.push_back(std::move(copy));
    }
    BeginSelectionChange();
    ClearSelectionList();
    for (CFrame* obj : kept) AppendToSelection(obj);
    EndSelectionChange();
  }
  std::vector<CFrame*> work = m_selection;
  for (const auto& copy : standIns) work.push_back(copy.get());

  plat::Rect box;
  if (!GetObjectListBounds(&box, work, 0)) box = {};
  box.Normalize();
  const int length = m_pDoc->m_orientation == 1 ? box.Height() : box.Width();
  const int across = m_pDoc->m_orientation == 1 ? box.Width() : box.Height();
  if (length < 10 || length > 30000 || across < 10 || across > 2750 || !AllLinesValid(work)) {
    ShowMessage(kMsgOutOfRange);
    return;
  }

  CFuchidoreUIDlg dlg(MainWindow());
  const long long area = (long long)box.Width() * box.Height();
  const double factor = area <= 2000000 ? 0.4 : 0.5;
  const bool large = area > 13250000 || box.Width() > 14000;
  dlg.m_nQuality = large ? 1 : 0;
  dlg.m_nAccuracy = int(factor * 20 - 5);
  dlg.m_bFineAllowed = box.Width() <= 14000;
  if (dlg.DoModal() != plat::IDOK) return;

  // The main window is kept from input while the command runs.
  const plat::MainWindowDisabled disabled;
  const int d = CTavikApp::InchToTenthMm(dlg.m_fBorderWidth);
  const int quality = std::clamp(dlg.m_nQuality, 0, 2);
  const int s = quality + 1;
  const double tolerance = 0.05 * dlg.m_nAccuracy + 0.25;
  const bool coarse = BorderingDilatesCoarsely(d, dlg.m_bSlowProcessor);
  const int minContour = quality == 0 ? 76 : 32;

  CProgressFuchidoraisDlg progress(MainWindow());
  progress.Create(MainWindow());
  progress.ShowWindow(plat::SW_SHOW);
  plat::ProcessPendingEvents();
  struct ProgressClosed {
    CProgressFuchidoraisDlg& window;
    ~ProgressClosed() { window.DestroyWindow(); }
  } closed{progress};

  int left = std::min({32768, box.left, box.right}), top = std::min({32768, box.top, box.bottom});
  for (CFrame* obj : work)
    for (const plat::Point& corner : obj->m_ptCorners) {
      left = std::min(left, corner.x);
      top = std::min(top, corner.y);
    }
  const int ox = left - kRasterMargin - d, oy = top - kRasterMargin - d;
  const int w0 = box.Width() + 2 * kRasterMargin + 2 * d, h0 = box.Height() + 2 * kRasterMargin + 2 * d;
  const int width = (w0 + 15) / 16 * 16, height = (h0 + 15) / 16 * 16;
  if (Cancelled(&progress)) return;

  // The stand-ins are drawn as the groups they replace: in the document and selected for the
  // length of the drawing.
  std::vector<CFrame*> added;
  for (auto& copy : standIns) {
    CFrame* obj = m_pDoc->AddObject(std::move(copy));
    AppendToSelection(obj);
    added.push_back(obj);
  }
  standIns.clear();
  plat::Bitmap raster;
  const bool drawn = BuildBorderingRaster(&raster, width, height, ox, oy, d, &progress, quality, coarse);
  for (CFrame* obj : added) m_pDoc->Remove(obj);
  if (!drawn) return;

  std::vector<TAG_BezierArray> outline, ordered;
  progress.StepTo(80);
  const std::vector<std::uint8_t> bits = raster.GetBits();
  const trace::TraceBitmap picture{raster.Width(), raster.Height(), raster.WidthBytes(), 1, 1, bits};
  if (trace::TraceBitmapOutline(picture, &outline, tolerance, minContour) == 0) {
    ShowMessage(kMsgTraceFailed, u"for outline datas.");
    return;
  }
  progress.StepTo(90);
  if (!CleanUpFigures(outline, dlg.m_bOuterOnly, ordered)) {
    ShowMessage(kMsgNoData);
    return;
  }
  progress.StepTo(95);

  m_bBorderingBusy = true;
  BeginUndoStep();
  std::unique_ptr<CFrame> line = MakeOutlineShape(
      ObjectKind::CutFuchidore,
      {ox + kLineInset, oy + kLineInset, ox + w0 - kLineInset, oy + h0 - kLineInset});
  OutlineFields* fields = line ? GetOutlineFields(line.get()) : nullptr;
  if (fields == nullptr) {
    DiscardUndoStep();
    m_bBorderingBusy = false;
    return;
  }
  ClampPlacement(*line);
  fields->extentWidth = w0 - 2 * kLineInset;
  fields->extentHeight = h0 - 2 * kLineInset;
  fields->points.clear();
  fields->types.clear();
  const float dpi = s == 2 ? 127.0f : 84.6667f;
  for (const TAG_BezierArray& p : ordered) {
    plat::Point at{p.x, p.y};
    if (s > 1) CTavikDoc::ScalePointUnits(&at, p.x, p.y, false, dpi);
    fields->points.push_back({at.x - kLineInset, height - at.y - kLineInset});
    fields->types.push_back(std::uint8_t(p.type));
  }
  progress.StepTo(100);
  BeginSelectionChange();
  ClearSelectionList();
  EndSelectionChange();
  CFrame* line_in_document = m_pDoc->AddObject(std::move(line));
  Select(line_in_document, false, false);
  InvalidateAll();
  EndUndoStep(true);
  m_bBorderingBusy = false;
}
