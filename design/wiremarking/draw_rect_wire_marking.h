#pragma once
// The label body of a wire marker: the printed area of a wrap-around or flag label, filled in the
// label colour, with the flag's marking line. It rebuilds its outline from the kind, the cable's
// cross-section and the label's sizes each time it draws; the outline is never stored.

#include <cstdint>
#include <vector>

#include "design/document/frame.h"

class CDrawRectWireMarking : public CFrame {
  PLAT_SERIAL_VERSIONABLE(CDrawRectWireMarking, CFrame, 1)

 public:
  // The size of the body's own part of its record, after the drawing-object record.
  static constexpr std::size_t kRecordSize = 109;
  // The colour that fills nothing.
  static constexpr int kNoFill = 27;

  CDrawRectWireMarking();
  explicit CDrawRectWireMarking(const plat::Rect& rect);
  ~CDrawRectWireMarking() override { FreeOutline(); }

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void Draw(plat::Dc& dc) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  // The body takes any colour and never reports it changed.
  bool SetColorIndex(int index) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  void FreeOutline();
  int GetOutlinePointCount() const;
  // The outline of the current kind and shape for the base rectangle (l, t, r, b) into arrays of
  // GetOutlinePointCount() zeroed entries.
  void BuildOutline(plat::Point* points, std::uint8_t* codes, const plat::Rect& rect) const;
  // The preview's second figure, the cable's cut end; none for the printed kinds.
  int GetSectionPointCount() const;
  void BuildSectionFigure(plat::Point* points, std::uint8_t* codes, const plat::Rect& rect) const;

  // The automatic corner size for the smaller of two lengths.
  static std::int32_t AutoCornerSize(std::int32_t a, std::int32_t b);
  // One turn of label around the cable, one unit outside the section, rounded up.
  std::int32_t GetWrapPerimeter() const;

  // The outline cache of the last draw or track.
  int outlinePointCount = 0;
  std::vector<plat::Point> outlinePoints;
  std::vector<std::uint8_t> outlineTypes;

  std::int32_t kind = 0;
  std::int32_t shape = 0;
  double diameter = 60.0;
  double thickness = 40.0;
  double width = 60.0;
  plat::Size cornerRadius{0, 0};
  double circumference = 18.0;
  std::int32_t tapeWidth = 120;
  plat::Size labelCornerRadius{0, 0};
  std::int32_t autoLabelCornerRadius = 0;
  std::int32_t overlapLength = 40;
  std::int32_t overlapPercent = 25;
  std::int32_t laminateLength = 40;
  std::int32_t laminatePercent = 100;
  std::int32_t tackLength = 40;
  std::int32_t tackPercent = 0;
  std::int32_t bandWidth = 50;
  std::int32_t distance = 50;
  std::int32_t flagLength = 400;
  plat::Size jointRadius{0, 0};
  std::int32_t autoJointRadius = 0;
  std::int32_t markingLine = 0;
  std::int32_t markingLineColor = 1;

 private:
  // The outline (or the preview's cut end) for `base` turned by the angle about `center`, kept in
  // the cache; false when the kind has none.
  bool RebuildOutline(const plat::Rect& base, plat::Point center, bool section = false);
  // The path of the cache, filled in `fill` or only stroked.
  void DrawOutline(plat::Dc& dc, bool filled, std::uint32_t fill) const;
};
