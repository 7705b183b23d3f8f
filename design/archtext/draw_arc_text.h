#pragma once
// The arch text: a one-line text whose characters, as outline glyphs, stand side by side on an
// ellipse inside the object's box from a start angle to an end angle, each turned away from the
// ellipse's centre (or toward it, "Outward"). Record, copies, layout along the arc, drawing and
// the shapes made from it, handles and dragging, and its properties.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/document/frame.h"
#include "design/text/moji.h"

class CArcTextDlg;

class CDrawArcText : public CFrame {
  PLAT_SERIAL(CDrawArcText, CFrame, 0)

 public:
  CDrawArcText();
  explicit CDrawArcText(const plat::Rect& rect);
  ~CDrawArcText() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool ScaleToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect) override;
  bool Offset(int dx, int dy) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  int GetHandleCount() const override { return 12; }
  void GetHandle(plat::Point* out, int handle, CDocumentView* view) const override;
  void DrawTracker(plat::Dc& dc, CDocumentView* view, int state) override;
  // Opens the properties dialog inside an undo step; the object's face becomes the last face used
  // whether the dialog was confirmed or not.
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  int IsCmykPrint() const override { return cmykPrint; }
  void SetCmykPrint(int flag) override { cmykPrint = flag; }
  // The bordering raster: the silhouette in black, or white where it prints in colour 0, moved by
  // (-dx, -dy).
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t distance, std::int32_t scale,
                      std::int32_t reserved) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- properties ---
  // Runs the properties dialog on this object alone; `confirmed` 1 when it ended with OK,
  // `applied` set when its Apply changed the object.
  void EditProperties(CDocumentView* view, int* confirmed, bool* applied = nullptr);
  // The dialog's values into the object. With `checkOnly` the object is left as it was and the
  // answer says whether the new geometry stays in the coordinate range.
  bool ApplyDialogSettings(const CArcTextDlg& dialog, CDocumentView* view, bool several, bool checkOnly);

  // --- layout ---
  void ClearGlyphs();
  // Glyphs of the first `count` characters of `text` at the face's em height; each glyph's
  // fourth cell point is its baseline point.
  void BuildGlyphs(std::u16string_view text, std::size_t count, const plat::Dc* reference);
  void FitGlyphs(double cellHeight, int widthPercent, bool italic, bool vertical);
  // The glyphs fitted into the band left inside the character size by the offset; false without
  // text.
  bool PrepareGlyphs(int* widthPercent);
  // The em square of the face at the object's weight.
  int GetFontEmSquare(const std::u16string& face) const;
  // `n` points at equal distances along the ellipse (rx, ry) about (cx, cy) from the stored start
  // angle to the stored end angle, the last one the arc's end; answers the arc's length.
  static double ComputeArcPoints(int rx, int ry, int cx, int cy, int startAngle, int endAngle, int n,
                                 std::vector<plat::Point>& out);
  // The whole layout for `rect`: glyphs standing on the inner ellipse; with `finish` mirrored and
  // turned by `angle` about (cx, cy). False, without glyphs, when there is nothing to lay out.
  bool PlaceGlyphs(const plat::Rect& rect, int angle, int cx, int cy, bool finish);
  // The sweep from the start to the end angle in whole degrees (angles a damaged record holds
  // outside 0..359 taken modulo 360).
  int Sweep() const { return Sweep(startAngle, endAngle); }
  static int Sweep(int start, int end) {
    start = NormalAngle(start), end = NormalAngle(end);
    return end <= start ? start - end : start + 360 - end;
  }
  static int NormalAngle(int a) { return (a % 360 + 360) % 360; }

  // --- drawing ---
  void DrawTextPrint(plat::Dc& dc, const plat::Rect& rect, int angle, int cx, int cy);
  void DrawTextCut(plat::Dc& dc, const plat::Rect& rect, int angle, int cx, int cy);
  void DrawTextForBordering(plat::Dc& dc, const plat::Rect& rect, int angle, int cx, int cy);

  // --- handles and dragging ---
  void DrawBaselineArc(plat::Dc& dc, const plat::Rect& r, int size, plat::Point p10, plat::Point p11) const;
  // N points from the start to the end angle inclusive, in equal angle steps.
  static void ComputeArcPolyline(int rx, int ry, int cx, int cy, int startAngle, int endAngle, int N,
                                 std::vector<plat::Point>& out);
  void AngleFromPoint(int handle, int x, int y, std::uint32_t flags, int& start, int& end) const;
  int CharHeightFromPoint(int x, int y) const;
  plat::Rect ResizeRectFromHandle(int handle, int x, int y, std::uint32_t flags) const;
  void TrackRotation(CDocumentView* view, int angle);
  void TrackAngles(const plat::Rect& r, CDocumentView* view, int start, int end);
  void TrackCharHeight(const plat::Rect& r, CDocumentView* view, int size);
  void TrackResize(const plat::Rect& r, CDocumentView* view);
  // The rubber band and the tracking geometry: mode 0 move, 1 resize, 2 rotation, 3 angles or size.
  bool TrackShape(CDocumentView* view, const plat::Rect& r, int angle, int size, int start, int end, int mode);

  std::u16string text;
  std::u16string faceName;
  std::int32_t vertical = 0;
  std::int32_t charHeight = 150;
  std::int32_t trackCharHeight = 150;
  std::int32_t italic = 0;
  std::int32_t widthPercent = 100;
  double charSpacing = 30.0;
  std::int32_t reverseOrder = 0;
  std::int32_t mirrored = 0;
  std::int32_t textEquality = 1;
  std::int32_t startAngle = 180;
  std::int32_t endAngle = 0;
  std::int32_t outward = 0;
  std::int32_t textOffset = 0;
  std::int32_t cmykPrint = 0;
  std::int32_t bold = 0;
  std::vector<CMoji> glyphs;
  std::uint16_t textLength = 0;
  plat::Rect arcRect;
  // Each placed glyph's turn in whole degrees, for device text.
  std::vector<int> glyphTurns;

 private:
  // The handle points 10 to 12 for the base rectangle `r`.
  plat::Point ArcHandle(int handle, const plat::Rect& r) const;
  // The size a resize to `r` leaves the characters, or 0 when the box is too small for text.
  int ResizedCharHeight(const plat::Rect& r) const;
  // Device text, glyph by glyph; false when the outlines are to be drawn instead.
  bool DrawFineText(plat::Dc& dc, int angle, std::uint32_t color, bool silhouette);
  std::unique_ptr<CFrame> MakeShape(ObjectKind kind, bool cut);
};

// Enters the arch text's answers into the object-trait registry (it registers itself at start-up).
void RegisterArcTextTraits();
