// Paths on the device context: their bracket, stroking and filling, flattening and widening, and
// their use as regions and clips.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace plat {

namespace {

// Marks every figure of the path closed.
void CloseAllFigures(DevicePath& path) {
  for (std::size_t i = 0; i < path.types.size(); ++i) {
    const bool figureEnds = i + 1 == path.types.size() || path.types[i + 1] == PT_MOVETO;
    if (figureEnds && path.types[i] != PT_MOVETO) path.types[i] |= PT_CLOSEFIGURE;
  }
}

}  // namespace

// --- paths ---

bool Dc::BeginPath() {
  path_.Clear();
  pathState_ = PathState::Open;
  return true;
}

bool Dc::EndPath() {
  if (pathState_ != PathState::Open) return false;
  pathState_ = PathState::Closed;
  return true;
}

bool Dc::AbortPath() {
  path_.Clear();
  pathState_ = PathState::None;
  return true;
}

bool Dc::CloseFigure() {
  if (pathState_ != PathState::Open) return false;
  if (!path_.types.empty() && !(path_.types.back() & PT_CLOSEFIGURE) && path_.types.back() != PT_MOVETO) {
    path_.CloseFigure();
  }
  return true;
}

bool Dc::TakeClosedPath(DevicePath& out) {
  if (pathState_ != PathState::Closed) return false;
  out = std::move(path_);
  path_.Clear();
  pathState_ = PathState::None;
  return true;
}

// The three draw the closed path where it is and then clear it, so that the next path fills the
// same buffers: objects build a path each, thousands in one repaint.
bool Dc::StrokePath() {
  if (pathState_ != PathState::Closed) return false;
  backend_->StrokePath(path_, CurrentAttributes());
  return AbortPath();
}

bool Dc::FillPath() {
  if (pathState_ != PathState::Closed) return false;
  backend_->FillPath(path_, CurrentAttributes());
  return AbortPath();
}

bool Dc::StrokeAndFillPath() {
  if (pathState_ != PathState::Closed) return false;
  // The platform closes open figures for the outline as well as for the fill.
  CloseAllFigures(path_);
  backend_->StrokeAndFillPath(path_, CurrentAttributes());
  return AbortPath();
}

bool Dc::FlattenPath() {
  if (pathState_ != PathState::Closed) return false;
  path_ = plat::FlattenPath(path_);
  return true;
}

bool Dc::WidenPath() {
  if (pathState_ != PathState::Closed) return false;
  const DrawAttributes a = CurrentAttributes();
  if (a.cosmeticPen || a.pen.IsNull()) return false;
  StrokeShape shape;
  shape.width = a.penWidth;
  shape.cap = a.pen.EndCap();
  shape.join = a.pen.Join();
  shape.style = a.pen.extended ? a.pen.Style() : PS_SOLID;
  path_ = plat::WidenPath(path_, shape);
  return true;
}

int Dc::GetPath(std::vector<Point>& points, std::vector<std::uint8_t>& types) const {
  points.clear();
  types.clear();
  if (pathState_ != PathState::Closed) return -1;
  for (const FixPoint& p : path_.points) points.push_back(state_.map.FixToLogical(p));
  types = path_.types;
  return static_cast<int>(points.size());
}

bool Dc::SelectClipPath(int mode) {
  const std::optional<Region> area = PathToRegion();
  if (!area) return false;
  return ExtSelectClipRgn(&*area, mode) != RGN_ERROR;
}

std::optional<Region> Dc::PathToRegion() {
  DevicePath p;
  if (!TakeClosedPath(p)) return std::nullopt;
  return Region::FromContours(FillContours(p), state_.polyFillMode);
}

bool Dc::AppendToPath(const DevicePath& figures) {
  if (pathState_ != PathState::Open) return false;
  path_.Append(figures);
  return true;
}

}  // namespace plat
