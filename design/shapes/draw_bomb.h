#pragma once
// The star (burst): n tips on the ellipse of the rectangle, its inner corners on a smaller
// ellipse set by a depth percentage; drawn as the ring between its outline and one moved inward
// by the line width (or filled whole), or cut along its outline. A tenth handle sets the depth.

#include "design/shapes/figure_shape.h"

class CDrawBomb : public CFigureShape {
  PLAT_SERIAL(CDrawBomb, CFrame, 0)

 public:
  static constexpr int kMinPoints = 3, kMaxPoints = 30;

  CDrawBomb();
  explicit CDrawBomb(const plat::Rect& rect);

  std::uint32_t GetOutlinePointCount() const override;
  void BuildOutline(plat::Point* points, std::uint8_t* types, std::uint32_t count, const plat::Rect& r,
                    bool outerOnly) const override;
  std::uint32_t GetDrawPointCount(const plat::Rect& r, plat::Point center, const plat::Point* points) const override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  int GetHandleCount() const override { return 10; }
  void GetHandle(plat::Point* out, int handle, CDocumentView* view) const override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // The depth that puts the tenth handle at (x, y): 10 to 90.
  double RatioFromPoint(int x, int y) const;
  void TrackRatioChange(CDocumentView* view, double depthX, double depthY);

  // Percent of each radius by which the inner corners lie inside the outer ellipse.
  double m_dDepthX = 30.0;
  double m_dDepthY = 30.0;
  std::uint32_t m_nPoints = 10;
};

void RegisterBombTraits();
