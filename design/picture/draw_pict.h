#pragma once
// The outline picture (clipart outline): closed outlines recorded in a symbol space of their own
// and stretched into the object's rectangle; it prints filled in one ink or is cut along the
// outline, and gives its outline to the bordering and cut lines and to other outline pictures.

#include <memory>

#include "design/document/outline_shape.h"

class CDrawPict : public COutlineShape {
  PLAT_SERIAL(CDrawPict, CFrame, 0)

 public:
  CDrawPict();
  explicit CDrawPict(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void Draw(plat::Dc& dc) override;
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

  // The Symbol Properties values: height and width in inches, rotation in degrees clockwise on
  // the screen (0..359). `noUndo` leaves selection, undo step and redrawing to the caller.
  virtual void ApplyProperties(CDocumentView* view, float height, float width, int rotation, int fixPosition,
                               int cmyk, bool noUndo);

  std::int32_t m_bCmykPrint = 0;
};

void RegisterPictTraits();
