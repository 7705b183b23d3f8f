#pragma once
// The talk balloon: a speech bubble with a tail towards its lower right corner in three outline
// weights. Each weight is a stored outline (an outer and an inner contour of lines and Béziers)
// stretched into the base rectangle, mirrored and turned with the object; filled as the ring
// between the contours (or whole), or cut along them.

#include <string>
#include <vector>

#include "design/shapes/figure_shape.h"

// One weight's stored outline: its design box, points, point types, and where the inner contour
// begins.
struct BalloonOutline {
  int extentX = 0, extentY = 0;
  std::vector<plat::Point> points;
  std::vector<std::uint8_t> types;
  std::uint32_t outerCount = 0;
};
// The outline of weight 0 (thin), 1 (medium) or 2 (bold); null for any other.
const BalloonOutline* GetBalloonOutline(int kind);

class CDrawCloud : public CFigureShape {
  PLAT_SERIAL(CDrawCloud, CFrame, 0)

 public:
  static constexpr unsigned IDS_THIN = 34069, IDS_MEDIUM = 34070, IDS_BOLD = 34071;

  CDrawCloud();
  explicit CDrawCloud(const plat::Rect& rect);

  std::uint32_t GetOutlinePointCount() const override;
  void BuildOutline(plat::Point* points, std::uint8_t* types, std::uint32_t count, const plat::Rect& r,
                    bool outerOnly) const override;
  std::uint32_t GetDrawPointCount(const plat::Rect& r, plat::Point center, const plat::Point* points) const override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  std::u16string m_strKindName;
  std::int32_t m_bMirror = 0;
  // 0 thin, 1 medium, 2 bold.
  std::int32_t m_nKind = 1;
};

void RegisterCloudTraits();
