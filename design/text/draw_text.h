#pragma once
// The label's text box: one or several lines of text drawn as outline glyphs fitted into the
// frame. The box has no font size: its characters are as tall as the frame (one line) or as one
// line of it, and the width ratio and spacing are whatever makes the text fill the frame, or the
// frame follows the text. Record in every file version, copying, layout and fitting.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/document/frame.h"
#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "design/text/glyph_run.h"
#include "design/text/moji.h"

class CTextBoxDlg;

// The face new text boxes take; the text dialogs make the last face chosen the current one.
extern std::u16string g_strCurrentFontName;

class CDrawText : public CFrame {
  PLAT_SERIAL(CDrawText, CFrame, 0)

 public:
  CDrawText();
  explicit CDrawText(const plat::Rect& rect);
  // The line width is set to 0 whatever is given; colour indexes 11 to 26 turn CMYK print on.
  CDrawText(const plat::Rect& rect, int angle, std::int32_t unused1, std::int32_t unused2, std::uint16_t lineWidth,
            int colorIndex, int outputMode, double groupFraction);
  ~CDrawText() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool Offset(int dx, int dy) override;
  int GetHandleCursor(int handle) const override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  int GetHandleCount() const override { return 9; }
  // Opens the properties dialog inside an undo step; the box's face becomes the current face.
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  void Draw(plat::Dc& dc) override;
  bool Mirror(const plat::Rect& bounds) override;
  void RecalcLayout() override;
  // The text bar's attributes: 0 face (`text`), 1 bold, 2 italic, 3 underline, 4 reverse order.
  void SetFontName(int kind, int value, int value2, const std::u16string& text) override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  // The offset drawing hook: the text in two tones, shifted by (-dx, -dy).
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t pass, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- drawing: the glyph outlines with the current pen (cut text), filled in the ink colour or
  // as device text (printed text), and in two tones for the offset hook ---
  void DrawOutline(plat::Dc& dc, plat::Rect base, plat::Rect text, int angle, int cx, int cy);
  void DrawFilled(plat::Dc& dc, plat::Rect base, plat::Rect text, int angle, int cx, int cy);
  void DrawMask(plat::Dc& dc, plat::Rect base, plat::Rect text, int angle, int cx, int cy, int ignored);

  // Who lays the glyphs out: the three renderers and the three shapes made from the box.
  enum class Renderer { Outline, Filled, Mask, Picture, Bordering, Cut };
  // Fits the text into `base`, then places, mirrors and turns the glyphs as `renderer` uses them:
  // the lines of glyphs, empty when the text does not fit. `fitted`: the fitted ratio.
  std::vector<std::vector<CMoji>*> LayOutGlyphs(const plat::Rect& base, const plat::Rect& text, int angle,
                                                plat::Point center, Renderer renderer, int* fitted);

  // --- shapes made from the box: an outline picture, a bordering line, a cut line ---
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;

  // --- the properties dialog ---
  // Mode 1: the box the text tool has just made. `result` 1 when the dialog ended with OK.
  void EditProperties(CDocumentView* view, int* result, int mode);
  // Writes the dialog's values into the box; with `checkOnly` the box is left as it was and the
  // answer says whether the new text rectangle stays in the coordinate range.
  bool ApplyDialogValues(const CTextBoxDlg& dlg, CDocumentView* view, bool several, bool checkOnly);

  // --- handles and tracking ---
  // The new unturned frame for dragging `handle` to `point`: flag 4 keeps the aspect ratio of the
  // corner handles, flag 8 resizes about the centre.
  plat::Rect MoveHandleRect(int handle, plat::Point point, std::uint32_t flags) const;
  void ApplyTrackRect(const plat::Rect& rect, CDocumentView* view);
  void TrackRotation(CDocumentView* view, int angle);
  // The rubber band in the view: erases the previous one (mode 0 move, 1 resize, 2 rotation),
  // draws the new one, with the letters' outlines for cut-only text. False for another mode.
  bool DrawTrackOutline(CDocumentView* view, const plat::Rect& rect, int angle, int mode, bool letters);

  // --- the square cut frame ---
  void UpdateSquareCut();

  // --- layout and fitting ---
  void SetText(const std::u16string& text);
  bool CalcFittedFont(int* widthRatio, double* spacing);
  bool FitTextToFrame(const plat::Rect& frame, const plat::Rect& reference, int* widthRatio, int* leftover);
  int MeasureText(double height, double widthRatio, bool italic, bool vertical);
  // Glyphs of the first `count` characters of `text` into m_glyphs, recorded at the em height.
  void BuildGlyphs(std::u16string_view text, std::uint16_t count, const plat::Dc* reference);
  static int GetEmHeight(const std::u16string& faceName);
  bool ItalicFits(const plat::Rect& frame, double widthRatio) const;
  bool FitRectToText(plat::Rect& rect);
  void AdjustFrameToText();
  void ApplyTextStyle(CDocumentView* view, bool italic);
  // The frame after a style change: the base's width follows the text at the stored ratio and
  // spacing (its turned corners about the tracking centre), and the drag ends there.
  void RefitFrameToText(CDocumentView* view);
  bool StoreMarginRatios(const plat::Rect& reference);
  bool ScaleMargins(const plat::Rect& reference);
  void ApplyMargins(int alignment);
  void SetInnerMargins(const plat::Rect& area, int alignment);
  // A tape label's text from the tape-mode settings; with `checkOnly` the box is left as it was
  // and the answer says whether the tape with its margins stays in the coordinate range.
  struct TapeSettings {
    bool autoLength = true;      // the tape's length follows the text
    int direction = 1;           // 0 vertical writing
    std::u16string fontName;
    std::u16string pitch;        // inches, as typed
    int widthPercent = 100;
    int printLength = 0, printWidth = 0;  // 0.1 mm
    float marginLR = 0, marginTB = 0;     // inches
  };
  bool BuildFromTapeSettings(const TapeSettings& tape, const std::u16string& text, bool checkOnly);

  void FreeGlyphs() { m_glyphs.clear(); }
  void FreeLineGlyphs() { m_lineGlyphs.clear(); }
  // Lines of a multi-line text (0 and 1 both mean one line).
  int Lines() const { return std::max(1, m_nLineCount); }

  std::u16string m_strText;
  std::u16string m_strFaceName;
  std::int32_t m_bVertical = 0;
  std::int32_t m_nCharHeight = 100;
  std::int32_t m_bItalic = 0;
  std::int32_t m_nWidthRatio = 100;
  double m_dPitch = 30.0;
  std::int32_t m_bReverse = 0;
  std::int32_t m_bMirror = 0;
  std::int32_t m_bAlignBorder = 0;
  std::uint16_t m_nCharCount = 0;
  plat::Rect m_rcText;
  std::int32_t m_nAlign = 0;
  double m_dLineSpacing = 10.0;
  std::int32_t m_nExtraFlag = 0;
  std::u16string m_strExtra;
  std::int32_t m_bSquareCut = 0;
  // Made by the cutting subsystem's registered cut-frame class; null where none is linked in.
  std::unique_ptr<CFrame> m_pCutFrame;
  double m_dCutMarginX = 20.0;
  double m_dCutMarginY = 20.0;
  std::int32_t m_nLineCount = 0;
  std::vector<std::u16string> m_aLines;
  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_bBold = 0;
  std::int32_t m_bUnderline = 0;
  std::int32_t m_nMarginAlign = 1;
  plat::Rect m_rcMargin;
  std::array<double, 4> m_dMarginRatio{};
  std::vector<int> m_aLineWidth;
  std::vector<int> m_aLineFit;
  std::vector<int> m_aLineSlack;
  std::uint16_t m_nRefLineChars = 0;
  std::int32_t m_nRefLine = 0;
  std::int32_t m_nNominalHeight = 100;
  double m_dNominalLineSpacing = 0.0;
  std::vector<CMoji> m_glyphs;
  std::vector<std::vector<CMoji>> m_lineGlyphs;
  std::int32_t m_bNoSquareCut = 0;

 private:
  void ResetTextAttributes();
  void PlaceOneLine(const plat::Rect& base, int leftover);
  void PlaceLines(const plat::Rect& base, int leftover, Renderer renderer);
  std::unique_ptr<CFrame> MakeTextShape(Renderer shape);
  // Filled glyphs and underlines, or device text where the settings ask for it.
  void RenderFilled(plat::Dc& dc, const std::vector<std::vector<CMoji>*>& lines, int fitted, int angle,
                    COLORREF color, Renderer renderer);
  bool DrawDeviceText(plat::Dc& dc, const std::vector<std::vector<CMoji>*>& lines, int fitted, int angle,
                      COLORREF color, Renderer renderer);
  // The run length of a glyph list: advances, the last glyph's extent in horizontal writing.
  int RunLength(const std::vector<CMoji>& glyphs, bool vertical) const;
  // Base rectangle, corners, centres, position and their tracking copies, and m_rcText, from `base`.
  void PlaceBase(const plat::Rect& base);
};

// The text dialogs' font sample: the face's own name in that face, filling `box`, as a printed
// black text of `doc`.
void DrawFaceSample(plat::Dc& dc, const plat::Rect& box, const std::u16string& face, CTavikDoc* doc);

// The properties dialog for several selected text boxes at once (the view's properties command),
// inside an undo step. True when it ended with OK.
bool EditTextBoxes(CDocumentView* view, const std::vector<CDrawText*>& boxes);

// Brings a square cut frame up to date with the object it surrounds: the owner's base attributes,
// its base rectangle widened by the spacings (truncated), the corners turned with it.
void UpdateSquareCutFrame(CFrame& cutFrame, const CFrame& owner, double spacingX, double spacingY);

// Enters the text box's answers into the object-trait registry; the text module's users call it
// once (the class registers itself at start-up as well).
// The face and style flags of a text box or of a class built on it, as the text bar shows them.
TextStyleFlags TextBoxStyle(const CFrame* textBox);
void RegisterTextObjectTraits();
