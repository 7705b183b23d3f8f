#pragma once
// The wire-marking cut line: the cut object a wrap-around, rotatable or flag wire marker owns. It
// keeps the label's kind and every dimension that shapes the cut (cable cross-section, label
// width, corner radii, overlap, laminate, tack, flag sizes) and regenerates its outline from them
// for its current rectangle each time it is drawn; the point arrays are never stored.

#include <cstdint>
#include <memory>
#include <vector>

#include "design/document/frame.h"

class CDrawCutWireMarking : public CFrame {
  PLAT_SERIAL_VERSIONABLE(CDrawCutWireMarking, CFrame, 1)

 public:
  // Label kinds: 0-6 as the drawing tools make them, 7-13 as the wizard sets them up (shaped by
  // the cable's cross-section).
  enum Kind {
    kWrapNonLami = 0,
    kWrapLami = 1,
    kFlagI = 2,
    kFlagP = 3,
    kFlagT = 4,
    kTurnNonLami = 5,
    kTurnLami = 6,
    kBandNonLami = 7,
    kBandLami = 8,
    kWizardFlagI = 9,
    kWizardFlagP = 10,
    kWizardFlagT = 11,
    kBandTurnNonLami = 12,
    kBandTurnLami = 13
  };
  enum Profile { kCircle = 0, kOval = 1, kRectangle = 2, kOther = 3 };

  CDrawCutWireMarking();
  explicit CDrawCutWireMarking(const plat::Rect& rect);
  ~CDrawCutWireMarking() override { FreePoints(); }

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  using CFrame::IsValidSize;
  void Draw(plat::Dc& dc) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool SetColorIndex(int index) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  void FreePoints();

  // --- the length rules ---
  // Length of turn k (1 to 5) around the cable: one unit of tape thickness more per layer.
  double TurnLength(int k) const;
  // Label length a, overlap b, laminate c and tack d of the wrap-around and rotatable kinds,
  // each rounded up; what a kind does not use is left as it was.
  void CalcWrapLengths(int* a, int* b, int* c, int* d) const;
  // One turn a and the cable's two measures b and c of the flag kinds, rounded up.
  void CalcFlagMeasures(int* a, int* b, int* c) const;

  // --- the outline ---
  int GetPointCount() const;
  // Writes the outline of the kind and profile for the normalised rectangle into arrays of
  // GetPointCount() zeroed points and types.
  void GenerateOutline(plat::Point* points, std::uint8_t* types, int left, int top, int right, int bottom) const;

  // The parameters the owner label writes (lengths in document units of 1/10 mm).
  std::int32_t m_nKind = 0;
  std::int32_t m_nProfile = kCircle;
  double m_dDiameter = 60.0;
  double m_dSectionVertical = 40.0;
  double m_dSectionHorizontal = 60.0;
  std::int32_t m_nSectionCornerRadius = 0;
  std::int32_t m_nSectionCornerRadius2 = 0;
  double m_dCircumference = 18.0;
  std::int32_t m_nLabelWidth = 120;
  std::int32_t m_nCornerRadius = 0;
  std::int32_t m_nCornerRadius2 = 0;
  std::int32_t m_bAutoCornerRadius = 0;
  std::int32_t m_nOverlapLength = 40;
  std::int32_t m_nOverlapShare = 25;
  std::int32_t m_nLaminateLength = 40;
  std::int32_t m_nLaminateTurns = 100;
  std::int32_t m_nTackLength = 40;
  std::int32_t m_nTackShare = 0;
  std::int32_t m_nFlagBandWidth = 50;
  std::int32_t m_nFlagDistance = 50;
  std::int32_t m_nFlagLength = 400;
  std::int32_t m_nSecondRadius = 0;
  std::int32_t m_nSecondRadius2 = 0;
  std::int32_t m_bAutoSecondRadius = 0;

  // The last generated outline (until the next draw or copy).
  std::uint32_t m_nPointCount = 0;
  std::vector<plat::Point> m_pPoints;
  std::vector<std::uint8_t> m_pTypes;

 private:
  // The generators, one per kind and (for the wizard's kinds) cross-section profile; each
  // writes GetPointCount() points for the rectangle (l, t, r, b).
  void GenWrapNonLami(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenWrapLami(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagI(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagP(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagT(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenTurnNonLami(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenTurnLami(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenBandCircle(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenBandOval(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenBandRect(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenBandOther(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagICircle(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagIOval(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagIRect(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagIOther(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagPCircle(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagPOval(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagPRect(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagPOther(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagTCircle(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagTOval(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagTRect(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  void GenFlagTOther(plat::Point* p, std::uint8_t* t, int l, int tp, int r, int b) const;
  // The outline for `base` turned by the angle about `center`, kept in the arrays.
  void RebuildPoints(const plat::Rect& base, plat::Point center);
  void DrawPoints(plat::Dc& dc) const;
};

// The automatic corner radius for the smaller of two lengths.
std::int32_t AutoCornerRadius(std::int32_t a, std::int32_t b);
