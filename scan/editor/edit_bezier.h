#pragma once
// The outline-editing engine: a working copy of the document's outline (0.1 mm) with the
// current point and the chain of points around it, the rectangle selection, the loop copy
// buffer of copy and paste, and the edits of the outline tools (split, straight/curved, delete,
// circle, polygon, move, paste). Its raster questions (which segment lies under the mouse, the
// hidden-line deletion) are in edit_bezier_raster.cpp.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/base/geometry.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "scan/editor/imaging_kit.h"
#include "scan/editor/scan_helpers.h"
#include "libs/trace/outline_tracer.h"

namespace scan {

using trace::TAG_BezierArray;
using Outline = std::vector<TAG_BezierArray>;

// One point of the engine: the outline point's layout; bit 8 selected, bit 15 ends a Bezier
// segment (set by the circle shape).
struct TAG_BezierArrayEx {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t type = 0;
  friend bool operator==(const TAG_BezierArrayEx&, const TAG_BezierArrayEx&) = default;
};

inline constexpr std::uint32_t kTypeClose = 1;
inline constexpr std::uint32_t kTypeLine = 2;
inline constexpr std::uint32_t kTypeBezier = 4;
inline constexpr std::uint32_t kTypeMove = 6;
inline constexpr std::uint32_t kSelected = 0x100;
inline constexpr std::uint32_t kBezierEnd = 0x8000;

// An index outside the point array.
class CInvalidArgException : public std::invalid_argument {
 public:
  CInvalidArgException() : std::invalid_argument("point index outside the outline") {}
};

// Pure raster helpers of the hidden-line deletion and the hit test.
int AnyCommonBlack(std::size_t count, const std::uint8_t* a, const std::uint8_t* b);
// The curve from p0 through p1, p2 to p3 in `steps` steps, listed from p3 back to p0.
std::vector<plat::Point> FlattenBezier(plat::Point p0, plat::Point p1, plat::Point p2, plat::Point p3, int steps);
int RectsOverlap(const plat::Rect& a, const plat::Rect& b);
int RectInsideOther(const plat::Rect& a, const plat::Rect& b);

// True when the points are whole loops: each starts with a move-to, ends at the first following
// point with the close bit, has at least one segment and its Bezier points in threes.
bool LoopsWellFormed(std::span<const TAG_BezierArrayEx> points);

// What the engine needs of its document for the raster operations: the picture's size, the
// resolution, and the outline with its symbol data when the hidden-line deletion replaces loops.
class EditorDocument {
 public:
  virtual ~EditorDocument() = default;
  // The 1-bit picture's size and row length; false without a picture.
  virtual bool EditorPictureInfo(IKImageInfo* info) const = 0;
  // The resolution the outline is measured at (400 when none is known).
  virtual unsigned EditorDpi() const = 0;
  virtual Outline& EditorOutline() = 0;
  // Converts the outline (after its new loops were appended in pixels) back to 0.1 mm.
  virtual void EditorRebuildSymbolData() = 0;
};

class CEditBezier {
 public:
  CEditBezier() = default;
  explicit CEditBezier(EditorDocument* document) : document_(document) {}
  void SetDocument(EditorDocument* document) { document_ = document; }

  // Whole outline.
  void LoadFromOutline(const Outline& outline);
  void StoreToOutline(Outline& outline);
  int IsDifferentFrom(const Outline& outline) const;

  // Selection.
  int ClearSelection();
  int HasSelection() const;
  int SelectLoopsInRect(plat::Rect rect);
  int DeleteSelectedPoints();
  int MoveSelectedLoops(int dx, int dy);
  // Rebuilds the copy buffer from every selected point, as Copy puts it on the clipboard.
  void CopySelectionToClip();
  int PasteLoops(int x, int y, int xLimit, int yLimit);

  // Shapes.
  int AddCircle(int x1, int y1, int x2, int y2);
  int AddPolygon(std::span<const plat::Point> points);

  // Points and segments. AddPointAt takes picture pixels and a pick diameter.
  int AddPointAt(int x, int y, int pickDiameter);
  int AddPointAfterCurrent();
  int ToggleStraightCurved();
  int DeleteCurrentPoint();
  void SetCurrentPoint(int index, int* wasCleared = nullptr);
  int GetCurrentIndex() const { return m_current; }
  int GetCurrentPoint(plat::Point* point) const;
  int MoveCurrentPoint(int x, int y);
  int IsCurrentNode() const;
  int FindLoopStart(int index) const;
  int FindLoopEnd(int index) const;
  int CountNodes(int first, int last) const;
  plat::Rect GetChainBounds() const;
  plat::Rect GetMoveBounds() const;
  void ResetMoveRegion() { m_moveLoop.Reset(); }

  // Drawing for the view (edit_bezier_draw.cpp), in view pixels: outline points converted at the
  // document's resolution and the view's zoom.
  void DrawAllPoints(plat::Dc& dc, unsigned dpi, int zoom) const;
  // A handle figure from (x - 3, y - 3) to (x + 4, y + 4): a square on move-to and line points,
  // a circle on Bezier points; green when selected (bit 0 of `highByte`, the type word's bits 8
  // to 15), red on nodes, blue on control points; filled when selected or `fill` is set.
  static void DrawPointHandle(plat::Dc& dc, int x, int y, std::uint32_t code, bool fill, std::uint32_t highByte);
  // The segments around the current point, the one after it in a 2-pixel red pen, and the
  // current point's handle filled. `moved` says a point is being dragged (drawn the same).
  void DrawChain(plat::Dc& dc, unsigned dpi, int zoom, bool moved) const;
  void DrawChainDotted(plat::Dc& dc, unsigned dpi, int zoom, bool draw) const;
  // Every selected loop shifted by (dx, dy) view pixels, in a 1-pixel pen of the colour.
  void DrawSelectedLoops(plat::Dc& dc, unsigned dpi, int zoom, int dx, int dy, plat::ColorRef colour) const;

  // The copy buffer as the clipboard holds it: the archive's count, then 12-byte points.
  void Serialize(plat::Archive& ar);

  // Raster operations (edit_bezier_raster.cpp): 1-bit rasters B × 8 pixels wide and H high (the
  // picture's row length and height), outline points in picture pixels at the document's
  // resolution; white is 1 when bits are read back.
  void RenderOutlineMask();
  void RenderNodeMask();
  // A click at (x, y) picture pixels with a pick disc of the diameter: the segment under it as
  // its start and end indices; the end stays -1 when none is hit or the disc covers a node.
  void FindSegmentAt(int x, int y, int pickDiameter, int* start, int* end);
  // 1 when any two loops of m_hidden share a pixel of their 2-pixel strokes.
  int FindTouchingLoops(std::vector<int>* touched, std::vector<int>* touchCounts);
  // Merges the selected loops that overlap and touch into their traced union; 0 with m_errorId
  // (34203 too few loops take part, 34202 the picture or the tracing failed).
  int DeleteHiddenLines();
  int RenderHiddenLoops();
  int RetraceHiddenLoops();
  // "Failed at BEZIERTO, CLOSE_FIGURE." after a hit test whose closing line after a Bezier drew
  // nothing; empty otherwise. The view shows it.
  const std::u16string& LastWarning() const { return m_warning; }

  std::vector<int> m_fillModes;
  plat::Bitmap m_outlineMask;
  plat::Bitmap m_nodeMask;
  std::vector<TAG_BezierArrayEx> m_points;
  std::vector<TAG_BezierArrayEx> m_shown;
  std::vector<int> m_chain;
  int m_current = -1;
  std::vector<TAG_BezierArrayEx> m_clip;
  plat::Bitmap m_loopBitmap;
  std::vector<TAG_BezierArrayEx> m_hidden;
  int m_errorId = -1;
  CMoveCloseLoop m_moveLoop;

 private:
  TAG_BezierArrayEx& At(int index);
  const TAG_BezierArrayEx& At(int index) const;
  void Insert(int at, TAG_BezierArrayEx point);
  void Remove(int first, int count);
  void SplitSegmentAtMidpoint(int s, int t);
  // Runs an edit and takes it back when it leaves a loop malformed: 0 then.
  template <class Edit>
  int Guarded(Edit edit);
  void RenderMasks();
  void StrokeChain(plat::Dc& dc, unsigned dpi, int zoom) const;
  // Of a Bezier point, its place in its triple: 0 the end node, 1 the second control point, 2
  // the first, from the distance to the end of its run of Bezier points.
  int BezierPosition(int index) const;

  EditorDocument* document_ = nullptr;
  std::u16string m_warning;
};

}  // namespace scan
