#pragma once
// The arch shape: a band between two concentric ellipses (the outer one fills the object's box,
// the inner one lies a band width inside it) cut off at a start and an end angle, drawn as a
// solid band or as a frame of the object's line width around a hollow band. Record, outline
// geometry (Bézier segments of at most 45 degrees, end caps along the inner ellipse's normals, the
// frame's inside edge walked along the arcs), drawing, shapes, handles and its properties.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "design/document/frame.h"

class CDrawArcRect : public CFrame {
  PLAT_SERIAL(CDrawArcRect, CFrame, 0)

 public:
  // A contour as path points with their PolyDraw types.
  struct Contour {
    std::vector<plat::Point> points;
    std::vector<std::uint8_t> types;
  };
  // Where the band's ends lie: the inner end points (relative to the centre), the outer arc's
  // angles at both ends, and the exact outer corners where the rounded angle misses them.
  struct ArchEnds {
    double innerStart[2]{}, innerEnd[2]{};
    int outerStart = 0, outerEnd = 0;
    plat::Point cornerStart, cornerEnd;  // exact corners, centre added
    double exactStart[2]{}, exactEnd[2]{};  // the same, relative and unrounded
    bool fixStart = false, fixEnd = false;
  };

  CDrawArcRect();
  explicit CDrawArcRect(const plat::Rect& rect);
  CDrawArcRect(const plat::Rect& rect, int angle, std::uint16_t lineWidth, int colorIndex, int outputMode,
               double groupFraction);
  ~CDrawArcRect() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  int GetHandleCount() const override { return 12; }
  void GetHandle(plat::Point* out, int handle, CDocumentView* view) const override;
  void DrawTracker(plat::Dc& dc, CDocumentView* view, int state) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  // The bordering raster: the band in black, or white where it prints in colour 0, moved by
  // (-dx, -dy).
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t distance, std::int32_t scale,
                      std::int32_t reserved) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- outline geometry (angles in hundredths of a degree, screen angles clockwise on paper) ---
  static ArchEnds ComputeArchEnds(int a, int b, int sS, int sE, int w);
  // Where the ray from (x0, y0) along (dx, dy) leaves the ellipse (A, B) about the origin.
  static void IntersectRayWithEllipse(double x0, double y0, double dx, double dy, double A, double B, double* x,
                                      double* y);
  // 3n + 1: an arc split into n segments of at most 45 degrees.
  static int CountArcPoints(int u, int v);
  static std::array<plat::Point, 4> ComputeBezierSegment(double p, double q, int cx, int cy, int u, int v);
  // The band's outline between the outer arc (oS to oE) and the inner arc (back from iE to iS),
  // both `inset` inside the band's edges.
  static Contour BuildArcContour(int a, int b, int cx, int cy, int oS, int oE, int iS, int iE, int w, int inset);
  // The angles of the frame's inside edge (outer start, outer end, inner start, inner end), or
  // false when the band is too narrow or short for a hollow frame of `lw`.
  static bool ComputeInnerContour(int a, int b, int w, int lw, const ArchEnds& ends,
                                  std::array<int, 4>& angles);
  static double MeasureArcLength(double p, double q, int u, int v, int k);
  struct Walk {
    int steps = 0;
    double length = 0;
  };
  static Walk WalkArc(double p, double q, int u, int v, int n, double target, int direction, double initial);

  // The outline of the band in `base` about `center`, in the band width `bandWidth`: mirrored and
  // turned by `angle` when `place`; `inner` empty for a solid band.
  void AssembleOutline(const plat::Rect& base, plat::Point center, int angle, int bandWidth, bool place,
                       Contour& outer, Contour& inner) const;
  void FreeOutline();

  // --- handles and dragging ---
  void AngleFromPoint(int handle, int x, int y, std::uint32_t flags, int& start, int& end) const;
  int BandWidthFromPoint(int x, int y) const;
  plat::Rect ResizeRectFromHandle(int handle, int x, int y, std::uint32_t flags) const;
  void TrackResize(const plat::Rect& rect, CDocumentView* view);
  void TrackAngles(CDocumentView* view, int start, int end);
  void TrackBandWidth(CDocumentView* view, int width);
  void TrackRotation(CDocumentView* view, int angle);

  // The cached outline as last built, for drawing and for erasing rubber bands.
  Contour m_outer, m_inner;
  std::int32_t m_nStartAngle = 16500;
  std::int32_t m_nEndAngle = 1500;
  std::int32_t m_nBandWidth = 150;
  std::int32_t m_nTrackBandWidth = 150;
  std::int32_t m_bInnerContour = 1;
  std::int32_t m_bMirror = 0;
  std::int32_t m_bCircle = 0;
  std::int32_t m_bCmykPrint = 0;

 private:
  // What an outline is assembled from while dragging: the box, the centre (of the ellipses and of
  // the turn), the turn and the band width.
  struct Placement {
    plat::Rect rect;
    plat::Point center;
    int angle = 0;
    int bandWidth = 0;
  };
  // The rubber band of every drag: the old outline erased, `change` made (it answers the new
  // placement), the new one built and drawn, the tracking position following the turned corners.
  template <class Change>
  void Track(CDocumentView* view, const Placement& before, Change change);
  void DrawContours(plat::Dc& dc, const Contour& outer, const Contour& inner) const;
  std::unique_ptr<CFrame> MakeShape(ObjectKind kind, bool cut) const;
};

// Enters the arch shape's answers into the object-trait registry (it registers itself at start-up).
void RegisterArcRectTraits();
