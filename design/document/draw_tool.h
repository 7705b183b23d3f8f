#pragma once
// The mouse tools' registry: one tool per drawing shape (0 the select tool, 13 zoom, 19 the
// table-cell selection tool, every other number a creation tool), found by its number, and the
// current drawing shape that the view hands every mouse message to; and the makers through which
// object kinds join the creation tools.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "platform/base/geometry.h"

class CFrame;
class CTavikView;

// The drag mode of the current drag.
enum class SelectMode { None = 0, RubberBand = 1, Move = 2, Resize = 3, MoveSelected = 4 };

class CDrawTool {
 public:
  static constexpr int kShapeCount = 38;

  explicit CDrawTool(int shape);
  virtual ~CDrawTool();
  CDrawTool(const CDrawTool&) = delete;
  CDrawTool& operator=(const CDrawTool&) = delete;

  virtual void OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point);
  virtual void OnLButtonDblClk(CTavikView* view, std::uint32_t flags, plat::Point point);
  virtual void OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point);
  virtual void OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point);
  virtual void OnCancel();

  // The first registered tool of the shape; null when none is.
  static CDrawTool* FindTool(int shape);

  int m_nShape;

  static std::list<CDrawTool*> s_toolList;
  static int s_nCurrentShape;
  // The current drag: its mode, the handle dragged (0 none, 1 to 8 sizing, 9 rotation, 10 a
  // class's own), where the button went down (client pixels and document units) and the last
  // point a tool saw (document units).
  static SelectMode s_selectMode;
  static int s_dragHandle;
  static plat::Point s_downPoint;
  static plat::Point s_downPointDoc;
  static plat::Point s_lastPointDoc;
};

// How a creation tool makes the object of its shape.
struct ShapeMaker {
  // The new object on `rect` (a point at the press), with the view's current colour.
  std::function<std::unique_ptr<CFrame>(CTavikView& view, const plat::Rect& rect)> make;
  // Opens the new object's properties dialog; true when the user confirmed (the dialog then
  // closes the undo step). Null: the object has no dialog and the tool commits the step.
  std::function<bool(CTavikView& view, CFrame* obj, bool clickCreate)> edit;
  // A click without a drag makes a 40 mm x 20 mm object centred on the click.
  bool clickCreate = false;
  // A line: it stays when its two ends differ, even on one axis only.
  bool isLine = false;
};
void RegisterShapeMaker(int shape, ShapeMaker maker);
void UnregisterShapeMaker(int shape);
const ShapeMaker* FindShapeMaker(int shape);
