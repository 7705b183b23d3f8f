#pragma once
// The multi-colour symbol: one point path in a design box of its own, cut into consecutive runs,
// one run a coloured part with its own ink and CMYK flag. It stretches, mirrors and turns like
// the outline picture, fills each part in its colour when printing and cuts the whole path.

#include <memory>
#include <vector>

#include "design/document/outline_shape.h"

class CColorSymbol : public COutlineShape {
  PLAT_SERIAL(CColorSymbol, CFrame, 0)

 public:
  CColorSymbol();
  explicit CColorSymbol(const plat::Rect& rect);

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
  bool AdjustColorIndexForModel(int replacement, ModelFlags flags) override;
  bool SetColorIndex(int index) override;
  void MarkUsedColor(UsedColorRecord* used) const override;
  int IsCmykPrint() const override { return m_nCmykState; }
  void SetCmykPrint(int flag) override { SetPartFlags(flag); }
  void DrawInColorZero(plat::Dc& dc, std::int32_t which) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // The Symbol Properties values: height and width in inches, rotation in degrees clockwise on
  // the screen (0..359), the CMYK state (0 none, 1 all, 2 leaves the parts as they are).
  // `noUndo` leaves selection, undo step and redrawing to the caller.
  virtual void ApplyProperties(CDocumentView* view, float height, float width, int rotation, int fixPosition,
                               int cmykState, bool noUndo);

  void FreeArrays();
  // 1 when every part counts as CMYK, 2 when some do and some do not, else 0.
  int ComputeCmykState() const;
  // 0 clears every part's flag and turns process colours into colour 1, 1 sets every flag.
  void SetPartFlags(int state);
  // A part counts as CMYK when its colour is a process colour or its flag is 1.
  bool IsCmykPart(std::size_t part) const;
  std::size_t PartCount() const { return m_partCounts.size(); }

  // m_outline holds the path, its types, the design box and the mirror flag.
  std::vector<std::uint32_t> m_partCounts;
  std::vector<std::uint32_t> m_partColors;
  // 1 prints in process colours; the loader may store 2, which does not.
  std::vector<std::uint8_t> m_partCmyk;
  std::int32_t m_nCmykState = 0;
  // Two values the properties dialog's caller keeps and the file carries from version 2200.
  std::uint32_t m_nSettingA = 0;
  std::uint32_t m_nSettingB = 0;
  // 0: the symbol draws nothing.
  std::int32_t m_nDrawFlag = 1;
};

void RegisterColorSymbolTraits();
