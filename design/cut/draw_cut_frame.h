#pragma once
// The cut shape: a closed outline (or a straight line) for the cutter that keeps only its
// parameters (kind, corner size, arrow proportions, line start) and rebuilds the outline from
// them whenever it is shown: rectangle, rounded rectangle, ellipse, rounded triangle, right and
// left arrow, straight cut line and tabbed rectangle. Text boxes own one over their rectangle.

#include <memory>
#include <string>
#include <vector>

#include "design/document/frame.h"

class CDrawCutFrame : public CFrame {
  PLAT_SERIAL_VERSIONABLE(CDrawCutFrame, CFrame, 1)

 public:
  enum Kind {
    kRectangle = 0,
    kRoundRect = 1,
    kEllipse = 2,
    kRoundTriangle = 3,
    kRightArrow = 4,
    kLeftArrow = 5,
    kLine = 6,
    kTabbedRect = 7
  };
  static constexpr int kCornerHandle = 10;

  CDrawCutFrame();
  explicit CDrawCutFrame(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  using CFrame::IsValidSize;
  bool SetRotatedPosition(const plat::Rect& rect) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  // The label the frame cuts out of the tape, filled with `colour` on the layout before anything
  // is drawn over it, as a label sheet's labels are: where the frame shows (output modes 2 and 4)
  // and encloses something (not a straight cut).
  void DrawLabelBody(plat::Dc& dc, std::uint32_t colour);
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  bool Intersects(const plat::Rect& rect) const override;
  int HitTest(int x, int y, CDocumentView* view, bool selected) const override;
  int GetHandleCount() const override;
  void GetHandle(plat::Point* out, int handle, CDocumentView* view) const override;
  void DrawTracker(plat::Dc& dc, CDocumentView* view, int state) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override { return CreatePictOutline(m_nColorIndex); }
  bool SetColorIndex(int index) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- the outline ---
  int GetOutlinePointCount() const;
  // Fills `count` points and types for the shape on the normalised (l, t, r, b); a straight cut
  // line takes its direction from the line start here.
  void BuildOutline(plat::Point* points, std::uint8_t* types, int count, int l, int t, int r, int b, int cw, int ch,
                    double headPosition, double shaftInset);
  // Rebuilds the cached outline for `base`, turned by `angle` about `center`.
  void RebuildOutline(const plat::Rect& base, int angle, plat::Point center);
  void FreeOutline();
  // trunc(length x percent / 100), the arrows' proportions in units; a damaged percentage that is
  // not a number counts as 0 and huge ones saturate.
  static int PercentOf(int length, double percent);

  // --- printable shapes ---
  // The printable object with this shape's outline in the ink `colorIndex` ("Change to Print
  // Data"): a rectangle object for the rectangles, ellipse and line, an arrow for the arrows and
  // an outline picture for the triangle.
  std::unique_ptr<CFrame> CreatePrintShape(int colorIndex);
  std::unique_ptr<CFrame> CreatePictOutline(int colorIndex);
  std::unique_ptr<CFrame> CreatePrintArrow(int colorIndex);

  // --- the steps of a handle drag ---
  plat::Rect CalcResizeRect(int handle, int x, int y, std::uint32_t flags);
  int CalcCornerSize(int x, int y, CDocumentView* view) const;
  void CalcArrowProportions(int x, int y, double* headPosition, double* shaftInset) const;
  void TrackResize(CDocumentView* view, const plat::Rect& rect);
  void TrackRotation(CDocumentView* view, int angle);
  void TrackCornerSize(CDocumentView* view, int cw, int ch);
  void TrackArrowProportions(CDocumentView* view, double headPosition, double shaftInset);
  // The "Cutting Properties" dialog of every kind but the arrows, and the values applied inside
  // one undo step.
  void EditProperties(CDocumentView* view);
  // The arrows' dialog: "Arrow Properties" without its line settings.
  void EditArrowProperties(CDocumentView* view);
  // The straight cut line shows and hits only its two ends and the rotation handle.
  bool IsHandleShown(int handle) const;

  std::int32_t m_nOutlineCount = 0;
  std::vector<plat::Point> m_pOutlinePoints;
  std::vector<std::uint8_t> m_pOutlineTypes;
  std::u16string m_strName;
  std::int32_t m_bMirror = 0;
  plat::Point m_ptLineStart;
  std::int32_t m_nKind = kRectangle;
  std::int32_t m_nCornerWidth = 100;
  std::int32_t m_nCornerHeight = 100;
  std::int32_t m_bPerfectCircle = 0;
  double m_dHeadPosition = 25.0;
  double m_dShaftInset = 25.0;
  std::int32_t m_nLineDirection = 4;
  std::uint32_t m_nLastKeyFlags = 0;
  std::int32_t m_nLastHandle = 0;

 private:
  // The outline built for `base` (normalised) and turned by the angle about `center`.
  void DrawOutline(plat::Dc& dc) const;
  // One step of a rubber band: erase the old outline, change, build and draw the new one.
  template <class Change>
  void TrackBand(CDocumentView* view, Change change);
};

void RegisterCutFrameTraits();
