#pragma once
// The warning stripe: a rectangle filled with parallel stripes of one width in two alternating
// inks, at 45 degrees, upright or level, which may carry its own bordering cut frame (a
// rectangle or rounded rectangle around it, grown or shrunk by a spacing) that the cutter cuts in
// the cut pass.

#include <memory>
#include <vector>

#include "design/document/band_shape.h"

class CDrawTora : public CBandShape {
  PLAT_SERIAL(CDrawTora, CFrame, 0)

 public:
  static constexpr int kDiagonal = 0, kVertical = 1, kHorizontal = 2;

  CDrawTora();
  explicit CDrawTora(const plat::Rect& rect);
  ~CDrawTora() override;

  void Serialize(plat::Archive& ar) override;
  // Runs "Warning Stripe Properties" and applies it in one undo step.
  void OnOpen(CDocumentView* view) override;
  void ResetAttributes() override;
  int GetHandleCursor(int handle) const override;
  bool IsInCoordinateRange(const plat::Rect& rect, int cx, int cy, int angle) const override;
  void Draw(plat::Dc& dc) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  void RecalcLayout() override;
  bool AdjustColorIndexForModel(int replacement, ModelFlags flags) override;
  bool SetColorIndex(int index) override;
  void MarkUsedColor(UsedColorRecord* used) const override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // Whether a cut frame grown by the spacings around `rect` has a usable size.
  static bool IsBorderSpacingValid(const plat::Rect& rect, double spacingWidth, double spacingHeight);
  // Brings the cut frame into line with the stripe.
  void UpdateCutFrame();
  // The stripes of a rectangle: four points a stripe, half a stripe first.
  int CountStripePoints(const plat::Rect& rect) const;
  void BuildStripes(plat::Point* points, std::uint8_t* types, int count, int left, int top, int right, int bottom,
                    int stripeWidth) const;
  void FreeStripePoints();

  std::vector<plat::Point> m_pStripePoints;
  std::vector<std::uint8_t> m_pStripeTypes;
  std::int32_t m_bMirror = 0;
  std::int32_t m_nStripeWidth = 300;
  std::int32_t m_nColor1 = 1;
  std::int32_t m_nColor2 = 8;
  std::int32_t m_bAutoBorder = 0;
  std::unique_ptr<CFrame> m_pCutFrame;
  double m_dSpacingWidth = 0.0;
  double m_dSpacingHeight = 0.0;
  std::int32_t m_nCornerWidth = 40;
  std::int32_t m_nCornerHeight = 40;
  std::int32_t m_bRoundCorners = 0;
  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_nPattern = kDiagonal;
  std::int32_t m_nCutFrameKind = 0;

 protected:
  void DrawBand(plat::Dc& dc, const plat::Rect& base, int angle, plat::Point center) override;
  std::uint32_t BandColor() const override { return RGB(180, 180, 180); }

 private:
  // The point list for the normalised `rect` turned by `angle` about `center`.
  void RebuildStripes(const plat::Rect& rect, int angle, plat::Point center);
  // The turned base rectangle as a closed path.
  void TurnedBasePath(plat::Dc& dc) const;
};

void RegisterToraTraits();
