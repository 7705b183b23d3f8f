#pragma once
// The group: drawing objects held together and handled on the label as one. It owns its members
// (back to front), keeps a bounding frame of its own, hands almost every operation on to them,
// and turns only in quarter turns. Each member keeps its place in the group as fractions of the
// group's base rectangle.

#include <cstdint>
#include <memory>
#include <vector>

#include "design/document/frame.h"

class CGroupFrame : public CFrame {
  PLAT_SERIAL(CGroupFrame, CFrame, 0)

 public:
  using MemberList = std::vector<std::unique_ptr<CFrame>>;

  CGroupFrame();
  ~CGroupFrame() override;

  void Serialize(plat::Archive& ar) override;
  bool ScaleRotatedToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect) override;
  bool CommitTrackedMove(int dx, int dy) override;
  bool ScaleToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect) override;
  bool Offset(int dx, int dy) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  bool Intersects(const plat::Rect& rect) const override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  bool Rotate90(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  int ApplyLinkData() override;
  void RecalcLayout() override;
  void DisconnectLink() override;
  void SetOutputMode(int mode) override;
  bool AdjustColorIndexForModel(int replacement, ModelFlags flags) override;
  bool SetColorIndex(int index) override;
  bool IsTilted() const override;
  bool IsRotated() const override;
  void MarkUsedColor(UsedColorRecord* used) const override;
  int IsCmykPrint() const override;
  void SetCmykPrint(int flag) override;
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  void SetFontName(int kind, int value, int value2, const std::u16string& text) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;
  // Appends a member (the group takes it) and makes the frame the union of the members.
  virtual void AddMember(std::unique_ptr<CFrame> member);

  // --- the group's own operations ---
  // Each member's base rectangle as fractions of the group's (1.0 across a side of no size).
  void StoreMemberFractions();
  void SetMembersCmykPrint(int flag);
  void SetFixPosition(int value);
  CFrame* GetTextObjectAt(int n, int* counter);
  int ApplyFrameTextSetting(const void* value);
  void RotateMembers90();
  // Takes the member out and hands it back; null when it is not a member.
  std::unique_ptr<CFrame> TakeMember(CFrame* member);
  // Empties the list without deleting; the caller takes the members.
  MemberList ReleaseMembers();
  const MemberList& Members() const { return m_members; }

  // Recursive member tests.
  bool HasCuttableMember() const;
  // A member at any depth that Convert to Cut turns into a cut shape (IsCutConvertible).
  bool HasConvertibleMember() const;
  bool HasBorderableMember() const;
  bool HasImageMember() const;
  bool HasLinkedMember() const;
  bool HasNumberingTarget() const;
  bool HasOleMember() const;
  bool IsAllOle() const;
  bool IsFreelyScalable() const;
  bool IsAllDxfText(bool all) const;
  bool HasOutlinedText() const;
  bool HasSenbunCut() const;
  bool HasWakuCut() const;
  bool HasWireMarker() const;
  bool IsCutShapesOnly() const;

  // Removers: 1 no member left (the caller deletes the group), 2 one member left (the caller
  // puts it in the group's place), 0 two or more left (the frame is recomputed); 3 only from
  // RemoveTimeBoxMembers: two or more left and something removed.
  int RemoveCutLineMembers();
  int RemoveCutShapeMembers();
  int RemoveRestrictedCutMembers();
  int RemoveNonCuttableMembers();
  int RemoveTimeBoxMembers();
  int RemoveLabelOutlineMembers(bool remove, int width, int height, int corner, bool cutFramesOnly);
  void RefreshMatrixCodes();

  // Conversion of the members into cut lines in place; true when any member at any depth was.
  bool ConvertMembersToCutShapes();

  // The values of the properties dialog.
  struct DialogValues {
    float width = 0, height = 0;
    int quarterTurns = 0;
    int fixPosition = 0;
    int cmykPrint = -1;
    // Sizes in document units that replace the inch values (see the rectangle's).
    int exactWidth = -1, exactHeight = -1;
  };
  void FillDialogValues(DialogValues* values) const;
  void ApplyDialogValues(const DialogValues& before, const DialogValues& after, CDocumentView* view);

  MemberList m_members;
  std::int32_t m_nFixPositionState = 0;
  std::int32_t m_nQuarterTurns = 0;

 private:
  // The frame from the members: position, corners, centre, and the base turned back.
  void RecomputeFrame();
  void CopyGroupFields(CGroupFrame* dst) const;
  template <class ShouldRemove>
  int RemoveMembers(ShouldRemove shouldRemove, int (CGroupFrame::*nested)(), bool* removedAny = nullptr);
};

// Registers the traits of this module's object classes. It runs when the program starts; a
// program that links the classes without naming them (a fuzz target) calls it itself.
void RegisterDocumentObjectTraits();

// An object that Convert to Cut turns into a cut shape by itself: not a group, and none of the
// cut, wire-marking, picture, OLE, barcode, hazard-stripe or DXF kinds.
bool IsCutConvertible(const CFrame* obj);

// Puts a collapsed group's only member in its place: fractions reset, group emptied.
std::unique_ptr<CFrame> CollapseGroup(CGroupFrame* group);
