#pragma once
// The dimensioned picture at the top of both shape pages: the label (the flag from the side, or
// the wrap-around strip unrolled) beside the cable's cross-section, with centre, extension and
// dimension lines. The page's value boxes are moved onto it, each beside the line it sets, so the
// picture is their caption. It depends on the label kind, the cross-section shape and the
// interface language only, never on the values typed.
//
// Drawn into an off-screen bitmap of the picture control's size in a logical space of
// 1100 x 800 (wrap-around) or 1500 x 800 (flag) units kept in proportion; painting copies it.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

namespace wire_diagram {

enum class DiagramPage { WrapAround, Flag };

// A dimension, extension, leader or centre line with its arrowheads.
struct DimensionLine {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int32_t arrowStart = 0, arrowEnd = 0;
  bool operator==(const DimensionLine&) const = default;
};

// An outline of one or more figures with path point types (6 move, 2 line, 4 Bezier, 1 closes).
struct DiagramOutline {
  std::vector<plat::Point> points;
  std::vector<std::uint8_t> types;
};

// Where `PlaceDiagramControls` puts a control: its top-left corner in picture pixels.
struct ControlPlace {
  unsigned id = 0;
  plat::Point topLeft;
  bool operator==(const ControlPlace&) const = default;
};

// The 16 points of a box of w x h about (cx, cy) with corners of radius r (four quarter arcs).
void BuildRoundedOutline(plat::Point* points, std::uint8_t* types, int cx, int cy, int w, int h, int r);
// Adds the outline to the device context's open path (PolyDraw's effect).
void AddOutlineToPath(plat::Dc& dc, const plat::Point* points, const std::uint8_t* types, int count);
// The line with its arrowheads in the selected pen and brush.
void DrawDimensionLine(plat::Dc& dc, const DimensionLine& line);

// Picture width in logical units (the height is 800).
int LogicalWidth(DiagramPage page);
// The viewport extent that keeps the picture's proportions in a client area of w x h pixels.
plat::Size ViewportExtent(DiagramPage page, int w, int h);

class ShapeDiagram {
 public:
  // The anchors of the left-hand boxes differ by the interface language, chosen once.
  ShapeDiagram(DiagramPage page, bool nonJapaneseUi) : page_(page), japanese_(!nonJapaneseUi) {}

  // --- the picture's parts (kind: 0, 1, 5, 6 on the wrap-around page, 2 to 4 on the flag page) ---
  DiagramOutline BuildLabelOutline(int kind) const;
  int GetLabelOutlineSize(int kind) const;
  // None for a shape outside 0 to 3.
  std::optional<DiagramOutline> BuildSectionOutline(int kind, int shape) const;
  std::vector<DimensionLine> LabelDimensions(int kind) const;
  std::vector<DimensionLine> CentreLines(int kind, int shape) const;
  std::vector<DimensionLine> SectionDimensions(int kind, int shape) const;
  plat::Point SectionCentre(int kind) const;
  // Flag page: the fold line and the tab's edge hidden behind the flag (empty for the I-type).
  DimensionLine FoldLine(int kind) const;
  std::vector<plat::Point> HiddenTabEdge(int kind) const;

  // --- the page's operations ---
  // Rebuilds the picture for a client area of w x h pixels.
  void RenderDiagram(int kind, int shape, int w, int h);
  // Copies the picture to the control's device context at (0, 0); nothing before the first build.
  void PaintDiagram(plat::Dc& dc, int w, int h) const;
  const plat::Bitmap& Picture() const { return picture_; }
  // The places of the controls on the last picture: the kind's boxes, then the shape's, then the
  // "[inch]" caption. `size` gives a control's size in pixels; controls it has no size for (not
  // on the page) are left out.
  std::vector<ControlPlace> PlaceDiagramControls(int kind, int shape,
                                                 const std::function<std::optional<plat::Size>(unsigned)>& size) const;

 private:
  void DrawOutline(plat::Dc& dc, const DiagramOutline& outline, int penWidth, plat::ColorRef brush) const;
  void DrawLabelDimensions(plat::Dc& dc, int kind) const;
  void DrawSectionDetails(plat::Dc& dc, int kind, int shape) const;
  void DrawFoldLines(plat::Dc& dc, int kind) const;
  bool IsWrap() const { return page_ == DiagramPage::WrapAround; }

  DiagramPage page_;
  bool japanese_;
  plat::Bitmap picture_;
  plat::Mapping mapping_;
};

}  // namespace wire_diagram
