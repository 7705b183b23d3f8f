#pragma once
// The handles and rubber bands of the objects whose band is their own outline (outline pictures,
// cut lines, symbols, arrows, stars, balloons, polygons, stripes): nine handles, the resize that
// keeps the aspect with flag 4 and works about the centre with flag 8, rotation in whole degrees
// snapped to 15 with flag 4, and bands drawn twice with NOTXORPEN so that the second erases.

#include "design/document/frame.h"
#include "design/shell/tavik_app.h"

class CBandShape : public CFrame {
 public:
  using CFrame::CFrame;

  int GetHandleCursor(int handle) const override;
  int GetHandleCount() const override { return 9; }
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;

  // The new tracking base for dragging handle 1..8 to (x, y), in the object's own axes.
  plat::Rect ResizeByHandle(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) const;
  // The resize band of a handle drag, the band of the rotation handle at `angle` degrees.
  void TrackResize(const plat::Rect& rect, CDocumentView* view);
  void TrackRotation(CDocumentView* view, int angle);

 protected:
  // Whether the object has a band at all (an outline without points has none and does not
  // track).
  virtual bool HasBand() const { return true; }
  // The band: the object's outline in the normalised `base` turned by `angle` about `center`.
  virtual void DrawBand(plat::Dc& dc, const plat::Rect& base, int angle, plat::Point center) = 0;
  virtual std::uint32_t BandColor() const { return RGB(192, 192, 192); }
  // Whether a resize also moves the tracking centre to the middle of the new rectangle.
  virtual bool ResizeMovesTrackCenter() const { return false; }
  // The tracking corners and position for the tracking base `n` (normalised) turned by `angle`
  // about `center`: the corners' box when turned.
  void SetTrackedCorners(const plat::Rect& n, int angle, plat::Point center);

  // The view's client context with the band pen: 0 wide, NOTXORPEN, no brush; no context
  // without a view.
  class BandDc {
   public:
    BandDc(CDocumentView* view, std::uint32_t color);
    ~BandDc();
    plat::Dc* get() const { return dc_.get(); }
    // The old band is erased unless the view repainted itself during the drag.
    bool ErasesOld() const { return dc_ != nullptr && !repainted_; }

   private:
    std::unique_ptr<plat::Dc> dc_;
    bool repainted_ = false;
    struct Saved;
    std::unique_ptr<Saved> saved_;
  };
};
