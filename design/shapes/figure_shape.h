#pragma once
// What the arrow, the star, the talk balloon and the polygon share: an outline computed for the
// base rectangle (an outer figure and, a line width inside it, an inner one), kept in a cache
// that every draw and drag step rebuilds; filled with the ink in print modes (the ring between
// the figures, or the whole figure without the inner one), the cutter's path in cut mode; the
// bordering silhouette, the outline objects made of it, and the handles of CBandShape with the
// outline as the band.

#include <functional>
#include <memory>
#include <vector>

#include "design/document/band_shape.h"

class CShapeDlg;

class CFigureShape : public CBandShape {
 public:
  using CBandShape::CBandShape;

  // The whole outline's number of points (0: the object has no outline).
  virtual std::uint32_t GetOutlinePointCount() const = 0;
  // The outline for the normalised `r`, unturned; `outerOnly` leaves the inner figure out.
  virtual void BuildOutline(plat::Point* points, std::uint8_t* types, std::uint32_t count, const plat::Rect& r,
                            bool outerOnly) const = 0;
  // How many of the points built for `r` and turned about `center` are drawn: all, or the
  // outer figure alone when the inner one does not fit.
  virtual std::uint32_t GetDrawPointCount(const plat::Rect& r, plat::Point center,
                                          const plat::Point* points) const = 0;

  struct Figure {
    std::vector<plat::Point> points;
    std::vector<std::uint8_t> types;
  };
  // The drawn outline: built for the normalised `r`, turned by `angle` about `center`, and cut to
  // its drawn count (the outer figure rebuilt alone when the inner one is not drawn).
  Figure BuildFigure(const plat::Rect& r, plat::Point center, int angle) const;
  void FreeOutlineCache();

  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  void Draw(plat::Dc& dc) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Intersects(const plat::Rect& rect) const override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;

  // The cache: the outline as last drawn or tracked, in document units, turned.
  std::vector<plat::Point> m_pOutlinePoints;
  std::vector<std::uint8_t> m_pOutlineTypes;
  std::int32_t m_bCmykPrint = 0;

 protected:
  bool HasBand() const override { return GetOutlinePointCount() != 0; }
  void DrawBand(plat::Dc& dc, const plat::Rect& base, int angle, plat::Point center) override;
  std::uint32_t BandColor() const override { return RGB(180, 180, 180); }
  // A drag of the tenth handle: the old band and handle square erased, `change` applied at once,
  // the new band and square drawn.
  void TrackShapeChange(CDocumentView* view, const std::function<void()>& change);
  // The record's CMYK byte: always written, read from file version 1000 on.
  void SerializeCmykByte(plat::Archive& ar);
  // The properties dialog's run: the shape selected alone, a side beyond 32000 units cut back,
  // the common values filled; true when they are to be applied (after OK, or after a cut side
  // even on Cancel).
  bool RunPropertiesDialog(CDocumentView* view, CShapeDlg& dlg);
  // Applies the common values and `own` (the dialog's other values) in one undo step; the line
  // width only when `lineWidth`.
  void ApplyPropertiesDialog(CDocumentView* view, const CShapeDlg& dlg, bool lineWidth,
                             const std::function<void()>& own);
  // The properties dialogs' last step: the line width becomes the next new shape's, by the
  // output mode ("CutWakuWidth" in cut mode, else "PrintWakuWidth").
  void StoreDefaultLineWidth() const;

 private:
  // The shown outline into the cache; an outline of either kind made of it.
  void RebuildCache(const plat::Rect& r, plat::Point center, int angle);
  std::unique_ptr<CFrame> MakeOutlineObject(ObjectKind kind) const;
};

// The line width a new shape takes: "CutWakuWidth" in a cut-only document, else "PrintWakuWidth".
std::uint16_t DefaultShapeLineWidth(int documentOutputMode);
