#pragma once
// The rectangle object: rectangles, rounded rectangles, circles and ellipses, straight lines and
// the rectangle that outlines a label. Its outline is a point list with path point types: a frame
// is two contours filled together, a filled shape one contour, a line a rounded bar turned to the
// line's angle. Drawing, the bordering mask, the cut line and the outline picture all use it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/document/frame.h"

class CDrawRect : public CFrame {
  PLAT_SERIAL(CDrawRect, CFrame, 0)

 public:
  enum ShapeKind { kRectangle = 0, kRoundRect = 1, kEllipse = 2, kLine = 3 };

  CDrawRect();
  explicit CDrawRect(const plat::Rect& rect);
  CDrawRect(const plat::Rect& rect, int angle, std::int32_t unused1, std::int32_t unused2, std::uint16_t lineWidth,
            int colorIndex, int outputMode, double groupFraction);
  ~CDrawRect() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  using CFrame::IsValidSize;
  bool IsValidSize(int left, int top, int right, int bottom) const override;
  bool SetRotatedPosition(const plat::Rect& rect) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  bool Intersects(const plat::Rect& rect) const override;
  int HitTest(int x, int y, CDocumentView* view, bool selected) const override;
  int GetHandleCount() const override;
  void GetHandleRect(plat::Rect* out, int handle, CDocumentView* view) const override;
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
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- the outline ---
  int GetOutlinePointCount() const;
  int GetDrawnPointCount(int left, int top, int right, int bottom) const;
  // Fills `count` points and types for the shape on (l, t, r, b) with the given corner sizes.
  // A line also takes its direction from the line start here.
  void BuildOutline(plat::Point* points, std::uint8_t* types, int count, int l, int t, int r, int b, int cw, int ch);
  // The 17-point rounded bar of a line on the bar rectangle.
  static void BuildLineBar(plat::Point* points, std::uint8_t* types, int l, int t, int r, int b, int cw, int ch);
  // The outline on `base` turned by the angle about the centre, cut to the drawn points.
  void BuildDrawnOutline(const plat::Rect& base, bool turn, std::vector<plat::Point>& points,
                         std::vector<std::uint8_t>& types);
  // Rebuilds the cached outline from `base` (normalised), turned by `angle` about `center`.
  void RebuildCache(const plat::Rect& base, int angle, plat::Point center);
  void FreeCache();

  // A line too short or too thin to keep.
  bool IsLineValid();
  // The rectangle a line of m_nLineWidth covers; false for other shapes.
  bool GetLineOutline(const plat::Rect& rect, plat::Rect* out);

  // --- the drag operations of the handles ---
  plat::Rect GetHandleDragRect(int handle, int x, int y, CDocumentView* view, std::uint32_t flags);
  plat::Size GetCornerFromPoint(int handle, int x, int y, CDocumentView* view);
  void TrackShape(const plat::Rect& rect, CDocumentView* view);
  void TrackRotation(CDocumentView* view, int angle);
  void TrackCorner(CDocumentView* view, int cw, int ch);
  // Lines show and hit only their two ends and the rotation handle.
  bool IsHandleShown(int handle) const;

  // The values the properties dialog exchanges, in inches and degrees.
  struct DialogValues {
    float height = 0, width = 0, lineWidth = 0, radius = 0, length = 0;
    int rotation = 0;
    bool noInternalLine = false, perfectCircle = false, fixPosition = false, cmykPrint = false;
    int extra = 0;
    // Sizes in document units that replace the inch values (a cancelled dialog keeps the sizes
    // exactly, apart from the clamp).
    int exactWidth = -1, exactHeight = -1;
  };
  // Clamps oversize geometry (true when something was clamped) and fills the values.
  bool PrepareDialogValues(DialogValues* values);
  void ApplyDialogValues(const DialogValues& values);

  // The shape's name in the program's language; empty for another kind.
  static const std::u16string& DisplayName(int kind);

  std::int32_t m_nPoints = 0;
  std::vector<plat::Point> m_pPoints;
  std::vector<std::uint8_t> m_pTypes;
  std::u16string m_strName;
  plat::Point m_ptLineStart;
  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_nShapeKind = kRectangle;
  std::int32_t m_nLineDirection = 4;
  std::int32_t m_nCornerWidth = 0;
  std::int32_t m_nCornerHeight = 0;
  std::int32_t m_bCircle = 0;
  std::int32_t m_nDragFlags = 0;
  std::int32_t m_nDragHandle = 0;

 private:
  void ResetRectAttributes();
  // Draws the cached outline's drawn points as a rubber band.
  void DrawCache(plat::Dc& dc);
  std::unique_ptr<CFrame> MakeDrawnOutline(ObjectKind kind, const plat::Rect& rect);
};

// Tests the label templates and the output-mode filter make on rectangles.
bool IsBasicRect(const CFrame* obj);
bool IsLabelOutlineRect(const CFrame* obj, int width, int height, int corner);
bool IsSingleColorObject(const CFrame* obj);
