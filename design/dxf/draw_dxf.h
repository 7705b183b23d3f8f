#pragma once
// The drawing objects of a DXF import: an outline kept as a path of points in fractions of the
// object's base rectangle, so that moving, resizing and turning never recompute the drawing's
// geometry; the geometry classes that only name what a path came from; and the DXF group, the
// one object an import leaves on the label, whose path is a run per converted entity.

#include <cstdint>
#include <memory>
#include <vector>

#include "design/document/frame.h"

class CDxfImportContext;

// One outline point: 40 bytes in label files.
struct CDxfPathPoint {
  double x = 0.0;  // (x - left) / (right - left) over the base rectangle
  double y = 0.0;  // (y - top) / (bottom - top)
  std::uint8_t type = 0;  // 6 move-to, 2 line-to, 4 Bezier-to, +1 closes the figure
  std::uint32_t penWidth = 0;  // 0.1 mm
  std::uint32_t runFill = 0;   // a group's run: drawn as a filled figure
  std::uint32_t runLength = 0;  // a group's run: its number of points
  std::uint32_t lineType = 0;  // 0 continuous, 1 DASHED, 2 DOT, 3 CENTER, 4 PHANTOM
};
inline constexpr std::size_t kDxfPathPointSize = 40;

class CDrawDxf : public CFrame {
  PLAT_SERIAL(CDrawDxf, CFrame, 0)

 public:
  CDrawDxf();
  explicit CDrawDxf(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  int GetHandleCount() const override { return 9; }
  int GetHandleCursor(int handle) const override;
  CFrame* Clone(CTavikDoc* doc) override;
  // Copies the frame part and the CMYK flag; the path, fill flag and counts only into an object
  // of the source's class (or one derived from it).
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  std::unique_ptr<CFrame> CreateBorderingShape() override { return nullptr; }
  std::unique_ptr<CFrame> CreateCutShape() override { return nullptr; }
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override { return CopyOf<CDrawDxf>(); }

  void SetDxfAttributes(int angle, std::uint16_t lineWidth, int colorIndex, int outputMode, double transform);
  void SetDxfAttributes(int angle, std::uint16_t lineWidth, int colorIndex, int outputMode, double transform,
                        CDxfImportContext* context, CTavikDoc* document, int fill);
  int GetPathCount() const { return int(m_path.size()); }
  // The path's points over `rect` (normalised), truncated toward zero, in document units.
  std::vector<plat::Point> MapPathToDevice(const plat::Rect& rect) const;
  std::vector<std::uint8_t> PathTypes() const;

  // Fractions of a drawing coordinate placed at (target, base, scale) within `rect`.
  static double NormaliseX(double x, double targetX, double baseX, double scaleX, const plat::Rect& rect);
  static double NormaliseY(double y, double targetY, double baseY, double scaleY, const plat::Rect& rect);

  std::vector<CDxfPathPoint> m_path;
  std::int32_t m_bFill = 0;
  std::int32_t m_bCmykPrint = 0;
  // Borrowed while a conversion builds the object; null on objects read from a file.
  CDxfImportContext* m_pContext = nullptr;

 protected:
  // The live outline of a drag: the old band erased (unless the view says there is none yet),
  // the new one drawn over `base` turned by `angle` about `center`.
  void TrackBand(CDocumentView* view, const plat::Rect& oldBase, int oldAngle, plat::Point oldCenter,
                 const plat::Rect& base, int angle, plat::Point center);
  // The path turned by `angle` about `center` over `base`, in document units.
  std::vector<plat::Point> TurnedPath(const plat::Rect& base, int angle, plat::Point center) const;
};

// The geometry classes: each is a CDrawDxf under its own class name in label files; they differ
// only in which converter made them.
#define TAVIK_DXF_GEOMETRY_CLASS(Name, Base)                                   \
  class Name : public Base {                                                   \
    PLAT_SERIAL(Name, Base, 0)                                                 \
                                                                               \
   public:                                                                     \
    Name() = default;                                                          \
    explicit Name(const plat::Rect& rect) : Base(rect) {}                      \
    void ResetAttributes() override {}                                         \
    CFrame* Clone(CTavikDoc* doc) override { return CloneAs<Name>(doc); }      \
    std::unique_ptr<CFrame> CloneForUndo() const override { return CopyOf<Name>(); } \
  };

TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfArc, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfCircle, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfEllipse, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfLine, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfPolyLine, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfSolid, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfSpline, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfSpline2, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfSpline3, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfMLine, CDrawDxf)
TAVIK_DXF_GEOMETRY_CLASS(CDrawDxfMLine2, CDrawDxfMLine)
#undef TAVIK_DXF_GEOMETRY_CLASS

class CDrawDxfGroup : public CDrawDxf {
  PLAT_SERIAL(CDrawDxfGroup, CDrawDxf, 0)

 public:
  CDrawDxfGroup() = default;
  explicit CDrawDxfGroup(const plat::Rect& rect) : CDrawDxf(rect) {}

  void Draw(plat::Dc& dc) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override { return CloneAs<CDrawDxfGroup>(doc); }
  std::unique_ptr<CFrame> CloneForUndo() const override { return CopyOf<CDrawDxfGroup>(); }

  // The Symbol Properties values: sizes in inches, rotation in degrees clockwise on screen.
  void ApplyProperties(CDocumentView* view, float height, float width, int rotation, int fixPosition, int cmyk);
  // Takes over the outlines of the conversion's group of members, one run each, in order, and
  // shrinks the group to the outline. The group starts as the members' frame: the union of their
  // positions, at least 1 unit wide and high. False (nothing taken) without a point to measure.
  bool BuildFromGroup(const std::vector<std::unique_ptr<CDrawDxf>>& members);
  static void MapRectByFractions(const plat::Rect& source, plat::Rect& destination, double f0, double f1, double f2,
                                 double f3);
};

// Registers the DXF classes' kinds with the object-trait registry.
void RegisterDxfTraits();
