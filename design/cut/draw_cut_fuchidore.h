#pragma once
// The bordering cut line: free closed outlines for the cutter, recorded relative to the base
// rectangle in a reference space and stretched, mirrored and turned with the object. The view's
// bordering command and every shape's cut and bordering outlines make it.

#include <memory>

#include "design/document/outline_shape.h"

class CDrawCutFuchidore : public COutlineShape {
  PLAT_SERIAL(CDrawCutFuchidore, CFrame, 0)

 public:
  CDrawCutFuchidore();
  explicit CDrawCutFuchidore(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void Draw(plat::Dc& dc) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override { return BuildPictObject(m_nColorIndex, true); }
  bool SetColorIndex(int index) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // An outline picture of the shown outline in the ink `colorIndex`: scaled and mirrored, and
  // turned when `turned`; the picture takes the line's base fields.
  std::unique_ptr<CFrame> BuildPictObject(int colorIndex, bool turned) const;
  // The printable outline picture that replaces the line: unturned points relative to the base
  // rectangle, so the picture keeps the line's angle as its own.
  std::unique_ptr<CFrame> CreatePrintShape(int colorIndex) const;

  // The shape kind the cut properties dialog is opened with.
  std::int32_t m_nDialogKind = 4;
};

void RegisterCutFuchidoreTraits();
