#pragma once
// The line segment cut: one straight cut from corner to corner of its box (or along one edge,
// drawn with Shift), for cut-only labels. It edits as the cut shape's straight cut line does
// and shares its outline and handles, but it is a class of its own: it draws black in output
// mode 2 only, on every model, and turns into no printable shape.

#include "design/cut/draw_cut_frame.h"

class CSenbunCut : public CDrawCutFrame {
  PLAT_SERIAL_VERSIONABLE(CSenbunCut, CFrame, 1)

 public:
  CSenbunCut();
  explicit CSenbunCut(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void Draw(plat::Dc& dc) override;
  int GetHandleCount() const override { return 9; }
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  std::unique_ptr<CFrame> CreatePictObject() override { return CFrame::CreatePictObject(); }
  std::unique_ptr<CFrame> CloneForUndo() const override;
};

// The frame cut: the cutter follows its axis-aligned rectangle; quarter turns only exchange its
// width and height. Drawn in magenta, in output mode 2 only.
class CDrawWakuCut : public CFrame {
  PLAT_SERIAL(CDrawWakuCut, CFrame, 0)

 public:
  CDrawWakuCut();
  explicit CDrawWakuCut(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Rotate90(const plat::Rect& bounds) override;
  bool SetColorIndex(int index) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  void TrackResize(const plat::Rect& rect, CDocumentView* view);
  void DrawResizeFeedback(CDocumentView* view, const plat::Rect& rect, int angle);

  std::int32_t m_nQuarterTurns = 0;
};

void RegisterLineAndFrameCutTraits();
