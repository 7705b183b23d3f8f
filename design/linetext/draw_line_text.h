#pragma once
// The line text: a short text whose characters, as outline glyphs, are set side by side across
// the whole width of its box and bent to run between two straight guide lines (a top and a bottom
// line, their ends in percent of the box height), like a perspective banner. Record, copies,
// layout and fitting, placement and drawing, shapes made from it, handles and its properties.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/document/frame.h"
#include "design/linetext/line_pattern.h"
#include "design/shell/tavik_app.h"
#include "design/text/moji.h"

class CLineTextDlg;

class CDrawLineText : public CFrame {
  PLAT_SERIAL(CDrawLineText, CFrame, 0)

 public:
  CDrawLineText();
  explicit CDrawLineText(const plat::Rect& rect);
  ~CDrawLineText() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool Offset(int dx, int dy) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  int GetHandleCount() const override { return 15; }
  void GetHandle(plat::Point* out, int handle, CDocumentView* view) const override;
  void DrawTracker(plat::Dc& dc, CDocumentView* view, int state) override;
  // Opens the properties dialog inside an undo step; the object's face becomes the current face
  // whether the dialog was confirmed or not.
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  // The text bar's attributes: 0 face (`text`), 1 bold, 2 italic, 4 reverse order; 3 (underline)
  // has no meaning here.
  void SetFontName(int kind, int value, int value2, const std::u16string& text) override;
  // The offset drawing hook: the text in black or white, shifted by (-dx, -dy).
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- properties ---
  // Runs the properties dialog on this object alone; `ok` 1 when it ended with OK.
  void EditProperties(CDocumentView* view, int* ok);
  // The dialog's values into the object. With `checkOnly` the object is left as it was and the
  // answer says whether the new geometry stays in the coordinate range.
  bool ApplyDialogValues(const CLineTextDlg& dlg, CDocumentView* view, bool several, bool checkOnly);
  // The text bar's italic switch: the width and spacing the box implies become the stored ones.
  void ApplyTextStyle(CDocumentView* view, bool italic);

  // --- layout and fitting ---
  // Glyphs of the first `count` characters of `text`, recorded at the face's em height.
  void BuildGlyphs(std::u16string_view text, std::uint16_t count, const plat::Dc* reference);
  // The length of the run at `height` and `widthPercent`; the glyphs stay in m_glyphs.
  int MeasureRun(double height, double widthPercent, bool slant, bool vertical);
  // The italic flag, or false when the 15-degree overhang would not fit the box.
  bool ItalicFits(const plat::Rect& box, double widthPercent) const;
  // The width percent that makes the run fit `box` after the box changed from `layout`, and the
  // width left over; false when there is nothing to fit or it cannot fit.
  bool FitToBox(const plat::Rect& box, const plat::Rect& layout, int* widthPercent, int* spare);
  // Without "Align With Border", the box's width follows the text.
  bool FitWidthToText(plat::Rect& r);
  // The width percent and spacing the current box implies.
  void GetFittedWidthAndPitch(int* widthPercent, double* pitch);
  void DeleteGlyphs() { m_glyphs.clear(); }

  // --- placement and drawing ---
  // Fits the glyphs into `box`, spreads them over its width and bends them between the guide
  // lines; with `turned`, mirrors and turns them by `angle` about `center`. False (no glyphs)
  // when the text does not fit. `bands`: with Square Text, each glyph's band height.
  bool PlaceGlyphs(const plat::Rect& box, const plat::Rect& layout, int angle, plat::Point center, bool turned,
                   int* fitted = nullptr, std::vector<int>* bands = nullptr);
  void DrawCutOutline(plat::Dc& dc, plat::Rect box, plat::Rect layout, int angle, int cx, int cy);
  void DrawPrinted(plat::Dc& dc, plat::Rect box, plat::Rect layout, int angle, int cx, int cy);

  // --- handles and tracking ---
  // Dotted lines from p1 to p2 and from p3 to p4, drawn so that drawing them twice erases them.
  static void DrawGuideLines(plat::Dc& dc, plat::Point p1, plat::Point p2, plat::Point p3, plat::Point p4);
  // Moves guide-line handle `n` (10 to 15) of the copy `pattern` to (x, y), within the box and
  // never crossing the other line.
  void MovePatternPoint(int n, int x, int y, LinePattern& pattern) const;
  // A box drawn from a point (neither width nor height) is square under flag 4.
  plat::Rect ComputeResizeRect(int n, int x, int y, std::uint32_t flags) const {
    return TurnedHandleRect(n, {x, y}, flags, true);
  }
  // The rubber band and the tracking geometry: mode 0 move, 1 resize, 2 rotation, 3 guide lines.
  void TrackOutline(CDocumentView* view, const plat::Rect& r, int angle, const LinePattern& pattern, int mode);

  std::u16string m_strText;
  std::u16string m_strFaceName;
  std::int32_t m_bVertical = 0;
  std::int32_t m_nCharHeight = 100;
  std::int32_t m_bItalic = 0;
  std::int32_t m_nWidthPercent = 100;
  double m_dPitch = 30.0;
  std::int32_t m_bReverse = 0;
  std::int32_t m_bMirror = 0;
  std::int32_t m_bAlignBorder = 1;
  std::uint16_t m_nCharCount = 0;
  plat::Rect m_rcLayout;
  LinePattern m_ptPattern = kDefaultLinePattern;
  std::int32_t m_bSquareText = 1;
  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_bBold = 0;
  std::vector<CMoji> m_glyphs;

 private:
  // The renderers' common pen and fill; `mono` the two-tone raster of the offset hook.
  void RenderPrinted(plat::Dc& dc, const plat::Rect& box, const plat::Rect& layout, int angle, plat::Point center,
                     bool mono);
  bool DrawRealFonts(plat::Dc& dc, const plat::Rect& box, int angle, int fitted, const std::vector<int>& bands,
                     COLORREF color, bool mono);
  std::unique_ptr<CFrame> MakeShape(ObjectKind kind, bool cut);
  // The tracking geometry for `r` at `angle` about the tracking centre.
  void SetTrackingGeometry(const plat::Rect& r, int angle, plat::Point center);
  // The guide-line handle n (10 to 15) for a pattern.
  plat::Point GuideHandle(int n, const LinePattern& pattern, const plat::Rect& base, int angle, plat::Point center) const;
};

// Enters the line text's answers into the object-trait registry (it registers itself at start-up).
void RegisterLineTextTraits();
