// The handles and rubber bands of the objects whose band is their own outline.
#include "design/document/band_shape.h"

#include <optional>

#include "design/document/document_view.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

// Keeps the device context's saved state for as long as the band is drawn.
struct CBandShape::BandDc::Saved {
  explicit Saved(plat::Dc& dc) : saved(dc) {}
  plat::SavedDc saved;
};

// Without a view or a device context the constructor stops early; the tracking methods then still
// update their state and only skip the drawing.
CBandShape::BandDc::BandDc(CDocumentView* view, std::uint32_t color)
    : dc_(view != nullptr ? view->CreateClientDc() : nullptr) {
  if (!dc_) return;
  repainted_ = view->GetTrackingFlag();
  // The state is saved before anything is selected, so the brush, pen and drawing mode set below
  // are undone with it.
  saved_ = std::make_unique<Saved>(*dc_);
  dc_->SelectStockObject(plat::NULL_BRUSH);
  dc_->SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color));
  // In this mode, drawing the same outline twice restores the pixels, which is how the old band is
  // erased.
  dc_->SetROP2(plat::R2_NOTXORPEN);
}

// The saved state must go first, while the device context it restores still exists.
CBandShape::BandDc::~BandDc() { saved_.reset(); }

// Handles 1 to 8 resize, and their cursor takes the object's rotation into account; 9 rotates.
int CBandShape::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == 9) return kCursorRotation;
  return kCursorCross;
}

void CBandShape::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (handle == 9) {
    TrackRotation(view, RotationFromPoint(x, y, flags));
    return;
  }
  TrackResize(ResizeByHandle(handle, x, y, view, flags), view);
}

// The pointer is turned back around the object's centre by the opposite angle, so that a rotated
// object is resized in its own unrotated coordinates.
Rect CBandShape::ResizeByHandle(int handle, int x, int y, CDocumentView*, std::uint32_t flags) const {
  Point p{x, y};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  return HandleDragRect(handle, p.x, p.y, BaseHandleDrag(handle, flags));
}

// Expects a normalized rectangle. The corners are turned around `center`, and the track position
// becomes the box around them; at angle 0 it is the rectangle itself.
void CBandShape::SetTrackedCorners(const Rect& n, int angle, Point center) {
  m_ptCorners = CornersOf(n);
  if (angle != 0) {
    RotatePoints(m_ptCorners.data(), 4, center.x, center.y, angle);
    m_rcTrackPosition = CornersBox(m_ptCorners, n);
  } else {
    m_rcTrackPosition = n;
  }
}

// The base rectangle is kept as dragged and normalized only for drawing: pulled past the opposite
// side it may hold left 50 and right 20, while the band spans 20 to 50.
void CBandShape::TrackResize(const Rect& rect, CDocumentView* view) {
  if (!HasBand() || rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) {
    return;
  }
  BandDc band(view, BandColor());
  // Taken before the track centre moves, because erasing must repeat the old outline exactly.
  const Point oldCenter = ResizeMovesTrackCenter() ? m_ptTrackCenter : m_ptCenter;
  if (band.ErasesOld()) DrawBand(*band.get(), m_rcTrackBase.Normalized(), m_nAngle, oldCenter);
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  if (ResizeMovesTrackCenter()) m_ptTrackCenter = MiddleOf(n);
  const Point center = ResizeMovesTrackCenter() ? m_ptTrackCenter : m_ptCenter;
  SetTrackedCorners(n, m_nAngle, center);
  if (band.get() != nullptr) DrawBand(*band.get(), n, m_nAngle, center);
  SetDocumentModified();
}

// Only the track angle changes; m_nAngle is left alone. The old band is erased with the previous
// track angle before the new one is stored.
void CBandShape::TrackRotation(CDocumentView* view, int angle) {
  if (!HasBand() || angle == m_nTrackAngle ||
      !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle)) {
    return;
  }
  BandDc band(view, BandColor());
  const Rect tb = m_rcTrackBase.Normalized();
  if (band.ErasesOld()) DrawBand(*band.get(), tb, m_nTrackAngle, m_ptTrackCenter);
  m_nTrackAngle = angle;
  SetTrackedCorners(tb, angle, m_ptTrackCenter);
  if (band.get() != nullptr) DrawBand(*band.get(), tb, angle, m_ptTrackCenter);
  SetDocumentModified();
}

// Takes a whole new rectangle at the current angle, and the track centre always follows its
// middle: corners (10, 10) and (30, 50) give (20, 30).
void CBandShape::TrackRect(const Rect& rect, CDocumentView* view) {
  if (!HasBand() || rect == m_rcTrackBase) return;
  BandDc band(view, BandColor());
  if (band.ErasesOld()) DrawBand(*band.get(), m_rcTrackBase.Normalized(), m_nAngle, m_ptTrackCenter);
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptTrackCenter = MiddleOf(n);
  SetTrackedCorners(n, m_nAngle, m_ptTrackCenter);
  if (band.get() != nullptr) DrawBand(*band.get(), n, m_nAngle, m_ptTrackCenter);
  SetDocumentModified();
}
