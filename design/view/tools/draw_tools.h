#pragma once
// The mouse tools of the layout view: the select tool (pick, move, resize, rotate, rubber band,
// copy by Ctrl-drag), the creation tools, the zoom tool, and the table of drawing-shape commands.
// Object kinds join the creation tools through RegisterShapeMaker (design/document/draw_tool.h);
// a shape without a maker has its command disabled.

#include <array>
#include <cstdint>

#include "design/document/draw_tool.h"
#include "platform/base/geometry.h"

class CFrame;
class CTavikDoc;
class CTavikView;

inline constexpr int kZoomShape = 13;
inline constexpr int kCellShape = 19;
inline constexpr int kLineShape = 25;
inline constexpr int kTimeBoxShape = 27;
inline constexpr int kLineTextShape = 21;
inline constexpr int kArcTextShape = 20;
inline constexpr int kArcRectShape = 22;
inline constexpr int kFrameTextShape = 37;

inline constexpr unsigned ID_OBJECT_TEXTBOX = 32802;
inline constexpr unsigned ID_TEXTBOX_MENU = 33057;
inline constexpr unsigned ID_OBJECT_RECT = 32803;
inline constexpr unsigned ID_OBJECT_ROUND_RECT = 32804;
inline constexpr unsigned ID_OBJECT_ELLIPSE = 32805;
inline constexpr unsigned ID_OBJECT_LINE = 43017;
inline constexpr unsigned ID_OBJECT_TIMEBOX = 32929;
inline constexpr unsigned ID_OBJECT_LINETEXT = 32920;
inline constexpr unsigned ID_OBJECT_ARCTEXT = 32918;
inline constexpr unsigned ID_OBJECT_ARCRECT = 32919;

struct ShapeCommand {
  unsigned id;
  int shape;
};
// Every command that chooses a creation shape.
extern const std::array<ShapeCommand, 29> kShapeCommands;
// The shape a command chooses; -1 for any other command.
int ShapeOfCommand(unsigned id);
// The document's output mode and the bound model allow the shape (cut shapes on cutters, ...).
bool IsShapeAllowed(int shape, const CTavikDoc* doc);
// The ribbon's Cut Shapes menu (a label not split into strips, on an ordinary or cutter model)
// and Cutting Tools menu (a cut-only label, or a cutter model's label that cuts).
bool IsCutShapesMenuAllowed(const CTavikDoc* doc);
bool IsCuttingToolsMenuAllowed(const CTavikDoc* doc);

// Registers the tool of every shape number (once) and the makers of the objects that exist:
// rectangles, rounded rectangles, ellipses, lines, arch shapes, text boxes, date/time stamps, line
// texts and arch texts.
void RegisterDrawTools();
void RegisterTextBoxTool();
void RegisterTimeBoxTool();
void RegisterLineTextTool();
void RegisterArcTextTool();
void RegisterFrameTextTool();

class CSelectTool : public CDrawTool {
 public:
  explicit CSelectTool(int shape = 0) : CDrawTool(shape) {}
  void OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnLButtonDblClk(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) override;

  plat::Point m_downPointDoc;
  plat::Point m_snapOffset;
  bool m_undoOpen = false;
  bool m_movedSinceDown = true;

 private:
  void DragMove(CTavikView* view, std::uint32_t flags, plat::Point p);
  void DragResize(CTavikView* view, std::uint32_t flags, plat::Point p);
};

// The creation tools share the press (a zero-size object at the press point, sized by the select
// tool's handle 5) and differ in which drops they keep.
class CCreationTool : public CDrawTool {
 public:
  using CDrawTool::CDrawTool;
  void OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) override;

 protected:
  // The object dropped at the release: none of its extent (a line: none at all) is left.
  bool IsDropped(CTavikView* view, plat::Point point) const;
  // Removes and destroys the new object.
  static void DropObject(CTavikView* view, CFrame* obj);
};

class CRectTool : public CCreationTool {
 public:
  explicit CRectTool(int shape) : CCreationTool(shape) {}
  void OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  bool m_clickCreate = false;
};

// Polygons, stars, arrows, balloons and cut shapes: a drop replays the click on the select tool.
class CArrowTool : public CCreationTool {
 public:
  using CCreationTool::CCreationTool;
  void OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point) override;
};
class CCloudTool : public CArrowTool {
 public:
  using CArrowTool::CArrowTool;
};
class CCutFrameTool : public CArrowTool {
 public:
  using CArrowTool::CArrowTool;
};
class CSenbunCutTool : public CArrowTool {
 public:
  using CArrowTool::CArrowTool;
};

class CZoomTool : public CDrawTool {
 public:
  CZoomTool() : CDrawTool(kZoomShape) {}
  void OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnLButtonUp(CTavikView*, std::uint32_t, plat::Point) override {}
  void OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) override;
};

// The table cell tool: a click picks a cell of the selected table, Shift and a drag grow the
// block, a click on another object adds it for the alignment in the cell, a double click opens the
// cell's text or the table's properties.
class CSelectCellTool : public CSelectTool {
 public:
  CSelectCellTool() : CSelectTool(kCellShape) {}
  void OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnLButtonDblClk(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point) override;
  void OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) override;

 private:
  void PickCell(CTavikView* view, CFrame* table, std::uint32_t flags, plat::Point point);
  // The drag's selection from the first selected cell to the point; false when no cell is left.
  bool DragCells(CTavikView* view, plat::Point point);
  // Adds the object at the point to the selection (the select tool's Shift press) and shows the
  // main frame's cell-alignment panel.
  void AddObjectToAlign(CTavikView* view, std::uint32_t flags, plat::Point point);
};

// The select tool (shape 0), which the creation tools run their drags on.
CSelectTool* SelectToolOf();
