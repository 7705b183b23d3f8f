#pragma once
// The text box with border: one or more lines of outline glyphs laid out inside a rectangular
// frame with margins, drawn with no frame, a border line or as text cut out of a filled box, and
// optionally surrounded by a square cut frame. Record, copies, layout and line wrapping, drawing,
// shapes made from it, handles, tracking and its properties.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/document/frame.h"
#include "design/shell/tavik_app.h"
#include "design/text/moji.h"

class CFrameTextBoxDlg;

// Cuts `text` at every CR LF (the pair dropped); the rest after the last pair is the last line.
// An empty text answers false and leaves `lines` as it was.
bool SplitTextLines(const std::u16string& text, std::vector<std::u16string>& lines);
// (x, y) turned about (cx, cy) by `angle` degrees (counter-clockwise on paper), each coordinate
// the whole part of its offset plus a half.
plat::Point RotatePointAbout(int x, int y, int cx, int cy, int angle);

class CDrawFrameText : public CFrame {
  PLAT_SERIAL(CDrawFrameText, CFrame, 0)

 public:
  CDrawFrameText();
  explicit CDrawFrameText(const plat::Rect& rect);
  // The line width is 0 and the colour index 1 whatever is given; colour indexes 11 to 26 turn
  // CMYK print on.
  CDrawFrameText(const plat::Rect& rect, int angle, std::int32_t unused1, std::int32_t unused2,
                 std::uint16_t lineWidth, int colorIndex, int outputMode, double groupFraction);
  ~CDrawFrameText() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool Offset(int dx, int dy) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  int GetHandleCount() const override { return 9; }
  // Opens the properties dialog inside an undo step; the box's face becomes the current face.
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  void RecalcLayout() override;
  bool AdjustColorIndexForModel(int replacement, ModelFlags flags) override;
  void MarkUsedColor(UsedColorRecord* used) const override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  // `pass` 0 keeps the CMYK-printed colours and draws the others in colour 0; 1 the reverse.
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  // The text bar's attributes: 0 face (`text`), 1 bold, 2 italic, 3 underline, 4 reverse order.
  void SetFontName(int kind, int value, int value2, const std::u16string& text) override;
  // The bordering raster's hook: DrawForBordering with the origin (dx, dy).
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t distance, std::int32_t scale,
                      std::int32_t reserved) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- outline pictures for the colour clipart loader ---
  std::unique_ptr<CFrame> CreateTextPict();
  std::unique_ptr<CFrame> CreateFramePict();

  // --- layout ---
  // frameInner and textRect from the base rectangle: inside the border line, then the margins.
  void ComputeTextRects();
  // The measured extent of a fixed-size box (re-wrapped first with automatic line break).
  void MeasureTextBoxStep();
  // Re-wraps the text into `width` (the text rectangle's width when negative).
  int FitText(int width);
  void GetTextBox(int* widthPercent, double* spacing);
  void SetText(const std::u16string& text);
  int GetEffectiveItalic(int left, int top, int right, int bottom, double widthPercent) const;
  int MeasureTextWidth(double cellHeight, double widthPercent, int italic, int vertical, int forWrap);
  int LayoutGlyphs(const plat::Rect& textRect, const plat::Rect& textBox, int* widthPercent, int* slack);
  int MeasureTextBox(plat::Rect* r);
  int WrapSingleLine(int width, std::vector<std::u16string>* out);
  int WrapLines(int width, std::vector<std::u16string>* out);
  void BuildGlyphs(std::u16string_view text, std::uint16_t count, const plat::Dc* reference);
  int GetFontEmSquare(const std::u16string& faceName) const;
  void ClearGlyphs() { m_glyphs.clear(); }
  void ClearLineGlyphs() { m_lineGlyphs.clear(); }
  // The placement pass: lays the glyphs out in `textRect`, places them, mirrors and turns them
  // with `turn`; the lines (one for a one-line box) and whether each is visible. Empty when the
  // layout fails. The automatic line break's rules: `wrapRules` 0 none (the bordering line), 1 the
  // overflow rule only (the renderers, which clip instead), 2 with the visibility test.
  struct PlacedLine {
    std::vector<CMoji>* glyphs;
    bool visible;
  };
  std::vector<PlacedLine> PlaceGlyphs(const plat::Rect& textRect, const plat::Rect& textBox, int angle,
                                      plat::Point center, bool turn, int wrapRules, int* widthPercent);

  // --- drawing ---
  int DrawTextPrint(plat::Dc* dc, int l, int t, int r, int b, int bl, int bt, int br, int bb, int angle, int cx,
                    int cy);
  void DrawTextCut(plat::Dc* dc, int l, int t, int r, int b, int bl, int bt, int br, int bb, int angle, int cx,
                   int cy);
  int DrawTextForBordering(plat::Dc* dc, int l, int t, int r, int b, int bl, int bt, int br, int bb, int angle,
                           int cx, int cy, int scale);
  int BuildFrameOutline(plat::Point* points, std::uint8_t* types, int defaultCount) const;
  void DrawForBordering(plat::Dc* dc, int originX, int originY, int distance, int scale, int reserved);
  bool ClipToTextRect(plat::Dc* dc, int l, int t, int r, int b, int angle, int cx, int cy) const;

  // --- handles, tracking and the frame following the text ---
  plat::Rect ComputeResizeRect(int handle, int x, int y, std::uint32_t flags) const;
  void FitFrameToText();
  void TrackHandleRect(int handle, const plat::Rect& r, CDocumentView* view);
  void TrackRotation(int handle, int x, int y, CDocumentView* view, std::uint32_t flags, int angle);
  bool TrackFrame(CDocumentView* view, plat::Rect r, int angle, int mode, bool cutPreview);
  void UpdateCutFrame();
  // Width and height no drag goes below: the margins and, for "Border", the border line.
  plat::Size MinimumSize() const;

  // --- editing ---
  void EditProperties(CDocumentView* view, int* result, int newBox);
  bool ApplyDialogSettings(const CFrameTextBoxDlg* dlg, CDocumentView* view, bool several, bool checkOnly);
  void SetItalic(CDocumentView* view, int value);
  bool SetColorSetting(int kind, int value);
  bool SetHorzLayout(int kind, int value);
  bool SetVertLayout(int kind, int value);
  bool SetLineBreakMode(int value);
  bool CheckTextFits(int* outside);

  // A colour counts as printed in CMYK in 11..26, or in 1..10 and 38..40 with CMYK print set.
  bool IsCmykColor(int index) const;

  std::u16string m_strText;
  std::u16string m_strFaceName;
  std::int32_t m_bVertical = 0;
  std::int32_t m_nCharHeight = 30;
  std::int32_t m_bItalic = 0;
  std::int32_t m_nWidthPercent = 100;
  double m_dCharSpacing = 0.0;
  std::int32_t m_bReverseOrder = 0;
  std::int32_t m_bMirrored = 0;
  std::int32_t m_bJustifyH = 0;
  std::int32_t m_bJustifyV = 0;
  std::int32_t m_bFixedSize = 1;
  std::uint16_t m_nTextLength = 0;
  plat::Rect m_textBox;
  std::int32_t m_nAlignH = 0;
  std::int32_t m_nAlignV = 1;
  std::int32_t m_bSquareCut = 0;
  // The owned square cut frame, made through the cutting subsystem's registered class.
  std::unique_ptr<CFrame> m_pCutFrame;
  double m_dCutSpacingX = 20.0;
  double m_dCutSpacingY = 20.0;
  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_bBold = 0;
  std::int32_t m_bUnderline = 0;
  double m_dLineSpacing = 0.0;
  std::int32_t m_nLineCount = 0;
  std::vector<std::u16string> m_lines;
  double m_dMarginV = 5.0;
  double m_dMarginH = 5.0;
  std::int32_t m_nFrameStyle = 1;
  std::int32_t m_nFrameColor = 100;
  double m_dBorderWidth = 2.0;
  plat::Rect m_frameInner;
  plat::Rect m_textRect;
  std::int32_t m_nRecordOnlyFlag = 0;
  std::int32_t m_nLineCharHeight = 30;
  std::int32_t m_nGhsTextKind = 0;
  std::vector<std::int32_t> m_lineWidths;
  std::vector<std::int32_t> m_lineWidthPercents;
  std::vector<std::int32_t> m_lineSlack;
  std::uint16_t m_nLongestLineLength = 0;
  std::int32_t m_nLongestLineIndex = 0;
  double m_dEffectiveLineSpacing = 0.0;
  std::vector<CMoji> m_glyphs;
  std::vector<std::vector<CMoji>> m_lineGlyphs;
  std::int32_t m_bAutoLineBreak = 0;
  std::int32_t m_nLineBreakMode = 0;

 private:
  void ResetFrameTextAttributes();
  // The frame figure (8 points for "Border", 4 for "Inverse") of the normalised base rectangle.
  int FrameFigure(plat::Point* points, std::uint8_t* types) const;
  // One glyph list placed at (x, y) with its gaps; see the placement rules.
  void PlaceRun(std::vector<CMoji>& glyphs, int x, int y, int gapRule, double total, int slack);
  // Shapes: `kind` 0 text picture, 1 picture with frame, 2 bordering line, 3 cut line.
  std::unique_ptr<CFrame> MakeOutline(int kind);
  // The renderers' shared sequence; `route` 0 print, 1 cut, 2 bordering.
  int RenderText(plat::Dc* dc, const plat::Rect& textRect, const plat::Rect& textBox, int angle, plat::Point center,
                 int route);
  bool DrawFineText(plat::Dc& dc, const std::vector<PlacedLine>& lines, const plat::Rect& textRect, int widthPercent,
                    int angle, int route);
  void Track(CDocumentView* view, const plat::Rect& r, int angle, int mode);
};

// The properties dialog for several selected boxes at once (the view's properties command), inside
// an undo step. True when it ended with OK.
bool EditFrameTextBoxes(CDocumentView* view, const std::vector<CDrawFrameText*>& boxes);

// Enters the bordered text box's answers into the object-trait registry (it registers itself at
// start-up as well).
void RegisterFrameTextTraits();
