#pragma once
// The linked symbol: a clipart whose file is named by a database field of the current record. An
// outline symbol file (.pcf) becomes an owned outline picture, a colour clipart (.lcb) or label
// (.lpb) an owned multi-colour symbol; the linked symbol keeps the field, the path and a copy of
// its child's geometry and hands drawing, sizing, turning and colours to the child. Without a
// child it shows "Invalid" in its frame (in print only when asked to).

#include <cstdint>
#include <memory>
#include <string>

#include "design/document/frame.h"

class CDrawPict;
class CColorSymbol;

class CMergeSymbolObj : public CFrame {
  PLAT_SERIAL(CMergeSymbolObj, CFrame, 0)

 public:
  CMergeSymbolObj();
  explicit CMergeSymbolObj(const plat::Rect& rect);
  ~CMergeSymbolObj() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool ScaleRotatedToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect) override;
  bool CommitTrackedMove(int dx, int dy) override;
  bool ScaleToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect) override;
  bool Offset(int dx, int dy) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  bool Intersects(const plat::Rect& rect) const override;
  int GetHandleCount() const override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  bool Rotate90(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  int ApplyLinkData() override;
  void DisconnectLink() override;
  bool AdjustColorIndexForModel(int replacement, ModelFlags flags) override;
  bool SetColorIndex(int index) override;
  void MarkUsedColor(UsedColorRecord* used) const override;
  int IsCmykPrint() const override;
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // Links the object to `field` and loads the clipart `path` names; `keep` fits it into the
  // object's frame (a record's clipart) instead of taking the clipart's own size.
  virtual bool SetLinkedFile(const std::u16string& path, const std::u16string& field, CDocumentView* view, bool keep);
  virtual bool LoadLinkedFile(const std::u16string& folder, const std::u16string& fileName, CDocumentView* view,
                              bool keep);
  virtual bool LoadColorClipartFile(const std::u16string& folder, const std::u16string& fileName,
                                    CDocumentView* view, bool keep);
  virtual void DrawFieldLabel(plat::Dc& dc, const plat::Rect& rect, const std::u16string& text);
  bool HasLinkedField() const;
  // The child that draws: the outline first, else the colour symbol; null without one.
  CFrame* Child() const;

  std::u16string m_strFieldName;
  std::u16string m_strLinkedPath;
  std::int32_t m_bColorSet = 0;
  std::int32_t m_bMirror = 0;
  std::int32_t m_nChildKind = 0;
  std::unique_ptr<CColorSymbol> m_pColorSymbol;
  std::unique_ptr<CDrawPict> m_pPict;
  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_bPrintInvalid = 1;

 private:
  // Copies the child's geometry (position, base, angle, centre, corners and tracking values).
  void TakeChildGeometry(const CFrame& child);
  void GiveGeometryTo(CFrame& child) const;
  void DropChildren();
};

void RegisterMergeSymbolTraits();
