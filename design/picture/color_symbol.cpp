// The multi-colour symbol: defaults, its record in every file version, copies, mirroring,
// drawing part by part, the bordering silhouette, colours for the printer model, the outline
// objects it converts to, the Symbol Properties values and its trait entry.
#include "design/picture/color_symbol.h"

#include <numeric>

#include "design/document/cut_outline.h"
#include "design/document/document_view.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// The comma expression runs the registration while static objects are initialised and leaves true
// in the constant, so the traits are entered without an explicit call.
[[maybe_unused]] const bool g_colorSymbolTraitsRegistered = (RegisterColorSymbolTraits(), true);

// Subtracts as unsigned and converts back, because corners read from a damaged record may lie so
// far apart that signed subtraction would overflow, which is undefined. Here the result wraps
// instead.
int Width(const Rect& r) { return std::int32_t(std::uint32_t(r.right) - std::uint32_t(r.left)); }
int Height(const Rect& r) { return std::int32_t(std::uint32_t(r.bottom) - std::uint32_t(r.top)); }

std::uint32_t RgbOf(int index) { return theApp().GetColorRgb(index); }

}  // namespace

void RegisterColorSymbolTraits() {
  RegisterObjectTraits(CColorSymbol::runtimeClass,
                       {.kinds = {ObjectKind::ColorSymbol},
                        // A symbol inside a clipart keeps its parts; its path is its shown outline.
                        .colorParts = [](CFrame* o, ColorParts& parts) {
                          // Everything is appended, never assigned: for a group, earlier members
                          // have already left their parts in these arrays. Points and types must
                          // grow by the same number, since a part's run is found by position
                          // alone.
                          auto* s = static_cast<CColorSymbol*>(o);
                          const std::vector<Point> path = s->ShownOutline();
                          parts.counts.insert(parts.counts.end(), s->m_partCounts.begin(), s->m_partCounts.end());
                          parts.colors.insert(parts.colors.end(), s->m_partColors.begin(), s->m_partColors.end());
                          parts.flags.insert(parts.flags.end(), s->m_partCmyk.begin(), s->m_partCmyk.end());
                          parts.points.insert(parts.points.end(), path.begin(), path.end());
                          parts.types.insert(parts.types.end(), s->m_outline.types.begin(), s->m_outline.types.end());
                        }});
}

CColorSymbol::CColorSymbol() { ResetAttributes(); }

CColorSymbol::CColorSymbol(const Rect& rect) : COutlineShape(rect) { ResetAttributes(); }

// Leaves a symbol without parts that is allowed to draw: the draw flag starts at 1 because Draw
// paints nothing when it is 0. Both constructors rely on this, and loading an older record keeps
// these values for fields the record lacks.
void CColorSymbol::ResetAttributes() {
  m_nDrawFlag = 1;
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  FreeArrays();
  m_outline = {};
  m_nFixPosition = 0;
  m_nCmykState = 0;
  m_nSettingA = m_nSettingB = 0;
}

// The three part arrays are indexed by the same part number, so they are emptied together and must
// stay equal in length.
void CColorSymbol::FreeArrays() {
  FreePoints();
  m_partCounts.clear();
  m_partColors.clear();
  m_partCmyk.clear();
}

// Either sign is enough: a process colour makes the part CMYK even when its flag is 0, and a flag
// of 1 does so whatever the colour.
bool CColorSymbol::IsCmykPart(std::size_t part) const {
  return IsProcessColor(int(m_partColors[part])) || m_partCmyk[part] == 1;
}

// Sums the parts up as 1 when all are CMYK, 2 when they are mixed and 0 when none is or there are
// no parts. Flags 1, 0, 1 on parts without process colours give 2. The conditional picks which of
// the two variables is set.
int CColorSymbol::ComputeCmykState() const {
  bool cmyk = false, plain = false;
  for (std::size_t i = 0; i < PartCount(); ++i) (IsCmykPart(i) ? cmyk : plain) = true;
  if (cmyk && !plain) return 1;
  return cmyk && plain ? 2 : 0;
}

// State 0 has to replace process colours by colour 1 as well as clear the flags, or IsCmykPart
// would still count those parts. State 1 sets the flags and keeps the colours. Any other state,
// such as 2 for mixed, is stored and leaves the parts alone.
void CColorSymbol::SetPartFlags(int state) {
  m_nCmykState = state;
  if (state == 0) {
    for (std::size_t i = 0; i < PartCount(); ++i) {
      m_partCmyk[i] = 0;
      if (IsProcessColor(int(m_partColors[i]))) m_partColors[i] = 1;
    }
  } else if (state == 1) {
    for (std::uint8_t& f : m_partCmyk) f = 1;
  }
}

// --- the record ---

void CColorSymbol::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    // Storing writes the newest form whatever version the document was read from. The types follow
    // the points without a count of their own, so there must be exactly one type for each point.
    ar << std::uint32_t(m_outline.points.size());
    for (const Point& p : m_outline.points) ar << p.x << p.y;
    if (!m_outline.types.empty()) ar.Write(m_outline.types.data(), m_outline.types.size());
    ar << std::uint32_t(PartCount());
    for (std::uint32_t c : m_partCounts) ar << c;
    for (std::uint32_t c : m_partColors) ar << c;
    ar << std::uint32_t(m_outline.extentWidth) << std::uint32_t(m_outline.extentHeight)
       << std::uint16_t(m_outline.mirror) << std::uint16_t(m_nFixPosition) << std::uint32_t(m_nCmykState);
    if (!m_partCmyk.empty()) ar.Write(m_partCmyk.data(), m_partCmyk.size());
    ar << m_nSettingA << m_nSettingB << std::uint8_t(m_nDrawFlag);
    return;
  }
  // A symbol without a document is read as the newest form, which is the form the storing branch
  // writes.
  const bool extended = m_pDocument == nullptr || m_pDocument->m_extendedRecords;
  const int code = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  FreeArrays();
  // Counts that promise more than the record holds are refused before anything is allocated:
  // nine bytes a point, eight a part.
  std::uint32_t count = 0;
  ar >> count;
  // The product is taken in 64 bits: a count of 536870912 times 9 would wrap to 536870912 in 32
  // bits and could pass as a much smaller record.
  if (std::uint64_t(count) * 9 > ar.BytesLeft()) throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  std::vector<Point> points(count);
  for (Point& p : points) ar >> p.x >> p.y;
  std::vector<std::uint8_t> types(count);
  if (count != 0) ar.ReadExact(types.data(), count);
  std::uint32_t parts = 0;
  ar >> parts;
  if (std::uint64_t(parts) * 8 > ar.BytesLeft()) throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  std::vector<std::uint32_t> counts(parts), colors(parts);
  for (std::uint32_t& c : counts) ar >> c;
  for (std::uint32_t& c : colors) ar >> c;
  // Drawing walks each part's run from the end of the one before: runs beyond the path would
  // read past it, so such a record is damaged.
  if (std::accumulate(counts.begin(), counts.end(), std::uint64_t{0}) > count) {
    // The sum starts from a 64-bit zero, so two counts of 2147483648 cannot wrap round to 0 and
    // pass. A sum below the point count is accepted.
    throw plat::ArchiveException(plat::ArchiveCause::generic);
  }
  std::uint32_t width = 0, height = 0;
  std::uint16_t mirror = 0;
  ar >> width >> height >> mirror;
  if (extended) {
    std::uint16_t fix = 0;
    ar >> fix;
    m_nFixPosition = fix;
  }
  std::vector<std::uint8_t> flags(parts);
  // Versions 1311 to 1409 do not hold the flags although 1310 does; they carry the single CMYK
  // byte, as 1000 to 1309 do. Below 1000 there is neither. A wrong choice here would shift every
  // later read.
  const bool flagsInFile = code == 1310 || code >= 1410;
  std::uint8_t oldCmyk = 0;
  if (flagsInFile) {
    std::uint32_t state = 0;
    ar >> state;
    m_nCmykState = std::int32_t(state);
    if (parts != 0) ar.ReadExact(flags.data(), parts);
  } else if (code >= 1000) {
    ar >> oldCmyk;
  }
  if (code >= 2200) {
    std::uint8_t draw = 0;
    ar >> m_nSettingA >> m_nSettingB >> draw;
    m_nDrawFlag = draw;
  }
  // The arrays are handed over only after the last read. If a read throws before this, the symbol
  // has no parts rather than arrays of differing lengths.
  m_outline.points = std::move(points);
  m_outline.types = std::move(types);
  m_outline.extentWidth = std::int32_t(width);
  m_outline.extentHeight = std::int32_t(height);
  m_outline.mirror = mirror;
  m_partCounts = std::move(counts);
  m_partColors = std::move(colors);
  m_partCmyk = std::move(flags);
  if (!flagsInFile) {
    // Before the flags were kept, a process colour or the symbol's one CMYK byte said it.
    for (std::size_t i = 0; i < PartCount(); ++i) {
      // A nonzero CMYK byte marks every part; with a zero byte only the parts in a process colour
      // are marked. The state is then worked out from the result, as these records do not hold it.
      m_partCmyk[i] = IsProcessColor(int(m_partColors[i])) || oldCmyk != 0 ? 1 : 0;
    }
    m_nCmykState = ComputeCmykState();
  }
}

// --- copies ---

void CColorSymbol::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CColorSymbol*>(dst);
  const auto* s = dynamic_cast<const CColorSymbol*>(src);
  // The base attributes are copied for any pair of objects; the rest needs two different colour
  // symbols.
  if (d == nullptr || s == nullptr || d == s) return;
  CopyOutline(d, s);
  d->m_partCounts = s->m_partCounts;
  d->m_partColors = s->m_partColors;
  d->m_partCmyk = s->m_partCmyk;
  d->m_nCmykState = s->m_nCmykState;
  d->m_nSettingA = s->m_nSettingA;
  d->m_nSettingB = s->m_nSettingB;
  d->m_nDrawFlag = s->m_nDrawFlag;
}

CFrame* CColorSymbol::Clone(CTavikDoc* doc) { return CloneAs<CColorSymbol>(doc); }
std::unique_ptr<CFrame> CColorSymbol::CloneForUndo() const { return CopyOf<CColorSymbol>(); }

bool CColorSymbol::Mirror(const Rect& bounds) {
  // The stored points are not touched, only the mark is flipped, so mirroring twice brings back
  // the same outline. Any nonzero mark counts as mirrored.
  m_outline.mirror = m_outline.mirror != 0 ? 0 : 1;
  return CFrame::Mirror(bounds);
}

// --- drawing ---

void CColorSymbol::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  int width = 0;
  // Modes other than 1 and 4 draw the whole outline once, unfilled, with a black pen of this
  // width; the part colours play no role there.
  if (!prints) width = CutOutlineWidth(dc);
  m_rcPosition.Normalize();
  if (!HasOutline() || m_nDrawFlag == 0) return;
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, RGB(0, 0, 0)));
  dc.SetROP2(plat::R2_COPYPEN);
  const std::vector<Point> path = ShownOutline();
  if (!prints) {
    DrawPath(dc, path.data(), m_outline.types.data(), unsigned(path.size()));
    return;
  }
  // Parts have no stored start: each begins where the one before ended. Counts of 4 and 3 put the
  // second part at point 4, so start must advance for every part, in order.
  std::size_t start = 0;
  for (std::size_t i = 0; i < PartCount(); ++i) {
    plat::SavedDc part(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RgbOf(int(m_partColors[i]))));
    dc.SelectObject(plat::Brush::Solid(RgbOf(int(m_partColors[i]))));
    // Each part is a path of its own, so it is filled in its own colour and its contours do not
    // combine with those of another part.
    dc.BeginPath();
    DrawPath(dc, path.data() + start, m_outline.types.data() + start, unsigned(m_partCounts[i]));
    dc.EndPath();
    dc.StrokeAndFillPath();
    start += m_partCounts[i];
  }
}

void CColorSymbol::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  if (!HasOutline()) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  // The silhouette is black throughout, except that colour index 0 becomes white in modes 1 and 4.
  auto color = [prints](int index) { return prints && index == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0); };
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color(m_nColorIndex)));
  std::vector<Point> path = ShownOutline();
  // The offset is subtracted, so a dx of 10 moves a point at x 100 to 90. The path is a local copy
  // and the symbol stays where it is.
  for (Point& p : path) p = {std::int32_t(std::uint32_t(p.x) - std::uint32_t(dx)),
                             std::int32_t(std::uint32_t(p.y) - std::uint32_t(dy))};
  std::size_t start = 0;
  for (std::size_t i = 0; i < PartCount(); ++i) {
    plat::SavedDc part(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color(int(m_partColors[i]))));
    dc.SelectObject(plat::Brush::Solid(color(int(m_partColors[i]))));
    dc.BeginPath();
    DrawPath(dc, path.data() + start, m_outline.types.data() + start, unsigned(m_partCounts[i]));
    dc.EndPath();
    dc.StrokeAndFillPath();
    start += m_partCounts[i];
  }
}

// A nonzero value turns the CMYK parts to colour index 0, zero turns the others; the remaining
// parts keep their colours. The change is made on a copy, so the symbol on the label keeps its
// own. With flags 1 and 0 on plain colours and a value of 1, only the first part changes.
void CColorSymbol::DrawInColorZero(plat::Dc& dc, std::int32_t which) {
  if (m_nOutputMode != 1 && m_nOutputMode != 4) return;
  std::unique_ptr<CFrame> copy = CloneForUndo();
  auto* s = static_cast<CColorSymbol*>(copy.get());
  for (std::size_t i = 0; i < PartCount(); ++i) {
    if (IsCmykPart(i) == (which != 0)) s->m_partColors[i] = 0;
  }
  s->Draw(dc);
}

// --- colours ---

bool CColorSymbol::SetColorIndex(int index) {
  // The index and state are set even when there are no parts. The result tells only whether some
  // part's colour index differed; the flags are rewritten either way.
  const int state = IsProcessColor(index) ? 1 : 0;
  m_nColorIndex = index;
  m_nCmykState = state;
  if (PartCount() == 0) return false;
  bool changed = false;
  for (std::size_t i = 0; i < PartCount(); ++i) {
    if (m_partColors[i] != std::uint32_t(index)) changed = true;
    m_partColors[i] = std::uint32_t(index);
    m_partCmyk[i] = std::uint8_t(state);
  }
  return changed;
}

// Each part passes two stages, and the second sees the colour the first may already have replaced.
// Colour and flag are references into the arrays, so every replacement takes effect at once.
bool CColorSymbol::AdjustColorIndexForModel(int replacement, ModelFlags flags) {
  bool changed = false;
  const auto c = std::uint32_t(replacement);
  for (std::size_t i = 0; i < PartCount(); ++i) {
    std::uint32_t& color = m_partColors[i];
    std::uint8_t& flag = m_partCmyk[i];
    auto replace = [&] {
      color = c;
      // The object's own index follows as soon as one part is replaced, even if other parts keep
      // different colours.
      m_nColorIndex = replacement;
      changed = true;
    };
    auto clearFlag = [&] {
      if (flag == 1) {
        flag = 0;
        changed = true;
      }
    };
    if (IsCustomColorModel(flags)) {
      if (color == 5 || color == 6 || color == 9) replace();
      if (!IsCmykModel(flags) && IsProcessColor(int(color))) replace();
    } else if (flags != 0 && color >= 38 && color <= 40) {
      // Reached only for models that are not custom colour ones, and not when no model flag is
      // set.
      replace();
    }
    if (flags & Flags(ModelBit::QLPW1, ModelBit::QLPW4)) {
      if (color == 5 || color == 9) {
        replace();
        // The flag has to follow the new colour here, as this branch does not clear flags
        // otherwise. Index 6 is left alone, unlike in the next branch.
        flag = IsProcessColor(replacement) ? 1 : 0;
      }
    } else if (flags & Flag(ModelBit::QLPY4)) {
      if (color == 6 || color == 9 || color == 10) replace();
      if (IsProcessColor(int(color))) replace();
      clearFlag();
    } else if (!IsFullSpotColorModel(flags) && !IsCmykModel(flags)) {
      if (IsProcessColor(int(color))) replace();
      clearFlag();
    }
  }
  // Replaced colours and cleared flags can turn a mixed symbol into a plain one, so the state is
  // worked out again.
  m_nCmykState = ComputeCmykState();
  return changed;
}

void CColorSymbol::MarkUsedColor(UsedColorRecord* used) const {
  if (used == nullptr) return;
  for (std::size_t i = 0; i < PartCount(); ++i) {
    // Parts flagged as CMYK do not count as using their colour index.
    if (m_partCmyk[i] != 0) continue;
    const std::uint32_t color = m_partColors[i];
    // Indexes from 38 on are moved down to follow the low ones: 38 becomes 11 and 42 becomes 15.
    // Indexes 16 to 37 and those above 42 fall outside the record and are passed over.
    const std::uint32_t k = color < 38 ? color : color - 27;
    if (k <= 15) used->flags[k] = 1;  // entry k + 1 of the record, after its first value
  }
}

// --- the outline objects ---

std::unique_ptr<CFrame> CColorSymbol::CreatePictObject() {
  const Rect& p = m_rcPosition;
  auto path = std::make_unique<CColorSymbol>(Rect{p.left, p.top, p.left + Width(p), p.top + Height(p)});
  path->m_outline.extentWidth = Width(p);
  path->m_outline.extentHeight = Height(p);
  // The points are taken as shown, so the extent is set to the rectangle's size and the mirror
  // mark stays 0 from the constructor. The part arrays stay empty; a caller wanting a colour
  // supplies it, as the clipart loader does.
  path->m_outline.points = ShownOutline();
  path->m_outline.types = m_outline.types;
  return path;
}

std::unique_ptr<CFrame> CColorSymbol::CreateBorderingShape() { return MakeBorderingLine(); }

std::unique_ptr<CFrame> CColorSymbol::CreateCutShape() { return MakeCutLine(); }

// --- the Symbol Properties values ---

void CColorSymbol::ApplyProperties(CDocumentView* view, float height, float width, int rotation, int fixPosition,
                                   int cmykState, bool noUndo) {
  // With noUndo set, selecting, the undo step, the modified mark and the redraw are all left to
  // the caller. Without a view the document is still marked as modified.
  if (!noUndo && view != nullptr) {
    view->Select(this, false, true);
    view->BeginUndoStep();
  }
  const int h = CTavikApp::InchToTenthMm(height), w = CTavikApp::InchToTenthMm(width);
  // The angle is turned to the opposite sense: 90 is passed on as 270. Zero is kept apart so that
  // it does not become 360.
  ApplySizeAndRotation(w, h, rotation == 0 ? 0 : 360 - rotation);
  m_nFixPosition = fixPosition;
  // This can change colours too: state 0 gives every part in a process colour the colour 1.
  SetPartFlags(cmykState);
  if (!noUndo) {
    SetDocumentModified();
    if (view != nullptr) {
      view->InvalidateAll();
      // Closes the step opened above and reports a change even if the values were the same as
      // before. It must stay under the same conditions as BeginUndoStep to keep the two paired.
      view->EndUndoStep(true);
    }
  }
}
