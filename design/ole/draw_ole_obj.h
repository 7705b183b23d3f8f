#pragma once
// The OLE object: an embedded item placed on the label. It is moved, sized (always keeping its
// proportions), deleted, undone, saved and printed like every other object; it shows the
// picture its item left for showing it, or a framed placeholder with the item's type name when
// that picture is not a bitmap. Its item cannot be opened: no program here edits it.

#include <cstdint>
#include <memory>

#include "design/document/frame.h"
#include "design/ole/tavik_cntr_item.h"

class CDrawOleObj : public CFrame {
  PLAT_SERIAL(CDrawOleObj, CFrame, 0)

 public:
  CDrawOleObj();
  explicit CDrawOleObj(const plat::Rect& rect);
  ~CDrawOleObj() override;

  void Serialize(plat::Archive& ar) override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool SetColorIndex(int index) override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // The properties dialog, applied in one undo step.
  void EditProperties(CDocumentView* view);
  // The base rectangle, normalised (a single point becomes 1 x 1), with every other geometry
  // value following it unturned; nothing when the position is fixed.
  void SetRectangle(int left, int top, int right, int bottom);
  // Takes the item's extent (HIMETRIC): a new object takes it as its size, a placed one scales
  // to it; false when it is the extent taken already or the position is fixed.
  bool TakeExtent(plat::Size extent);

  std::unique_ptr<CTavikCntrItem> m_pClientItem;
  plat::Size m_extent{0, 0};
  std::int32_t m_bCmykPrint = 0;

 private:
  // The item's picture, or its placeholder, into `r`.
  void DrawItem(plat::Dc& dc, const plat::Rect& r) const;
};

void RegisterOleObjTraits();
