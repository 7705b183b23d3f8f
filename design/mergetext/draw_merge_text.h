#pragma once
// The linked text: one line of text showing the value of a database field in the document's
// current record, drawn from glyph outlines. The object keeps the field's name and the text it
// showed last; an empty lookup never replaces that text, so a dropped link, a missing field or a
// closed database leave the last value on show. Its frame either keeps its size (the text is
// squeezed and aligned in it) or follows the text's length.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "design/document/frame.h"
#include "design/document/object_traits.h"
#include "design/text/glyph_run.h"
#include "design/text/moji.h"

class CLinkTextBoxDlg;

// The field name a dropped link leaves behind (string 34246); it matches no field.
inline constexpr char16_t kNoConnectedField[] = u"---(No connected)---";

class CDrawMergeText : public CFrame {
  PLAT_SERIAL(CDrawMergeText, CFrame, 0)

 public:
  CDrawMergeText();
  explicit CDrawMergeText(const plat::Rect& rect);
  ~CDrawMergeText() override;

  // --- the base operations ---
  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool Offset(int dx, int dy) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  int GetHandleCount() const override { return 9; }
  // Opens the properties dialog inside an undo step; the object's face becomes the current face.
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CreatePictObject() override;
  std::unique_ptr<CFrame> CreateBorderingShape() override;
  std::unique_ptr<CFrame> CreateCutShape() override;
  // Takes a new non-empty value of the field; 1 when the text changed.
  int ApplyLinkData() override;
  void RecalcLayout() override;
  void DisconnectLink() override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  // The text bar's attributes: 0 face (`text`), 1 bold, 2 italic, 3 underline, 4 reverse order.
  void SetFontName(int kind, int value, int value2, const std::u16string& text) override;
  // The text in one tone for the view's rasters, shifted by (-dx, -dy).
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- text and link ---
  // A new text (nothing when it is the text on show): an auto-length object keeps the width and
  // spacing on show and its frame follows the text.
  void SetText(const std::u16string& text);
  // The frame follows the text while its top-left corner stays where it is on paper.
  void UpdateRegion();
  // Linked to a field that gives a value now.
  bool HasLinkedField() const;
  // The field's value as linked texts read it (empty: keep the text on show).
  std::u16string LookUpValue() const;
  void ApplyTextStyle(CDocumentView* view, bool italic);
  void EditProperties(CDocumentView* view, bool* ok);
  // Takes the dialog's values; with `checkOnly` the object is left as it was and the answer says
  // whether the new frame stays in the coordinate range.
  bool ApplyDialog(const CLinkTextBoxDlg& dlg, CDocumentView* view, bool several, bool checkOnly);
  void UpdateCutFrame();

  // --- layout ---
  // The face's font for outlines: `height` the cell height, weight 700 when bold.
  std::shared_ptr<const plat::Font> CreateFaceFont(const std::u16string& face, int height) const;
  static int GetEmSquare(const std::u16string& face);
  // `parts`: the glyphs' cells are enough where only the run's width is wanted.
  void BuildGlyphs(std::u16string_view text, std::size_t count, const plat::Dc* reference,
                   GlyphParts parts = GlyphParts::Outline);
  bool CanSlant(const plat::Rect& rect, double widthPercent) const;
  int MeasureText(double height, double widthPercent, bool italic, int direction, std::u16string_view text,
                  std::size_t count, GlyphParts parts = GlyphParts::Outline);
  bool FitWidthToFrame(const plat::Rect& frame, const plat::Rect& layout, int* widthPercent, int* slack,
                       std::u16string_view text, std::size_t count, GlyphParts parts = GlyphParts::Outline);
  // The width percent and pitch that fill the current frame (the object is not changed).
  void LayoutText(int* widthPercent, double* pitch);
  bool FitRectToText(plat::Rect* r);
  void ClearGlyphs() { m_glyphs.clear(); }
  // Fits `text` into `frame` and places, mirrors and turns the glyphs into m_glyphs; false (no
  // glyphs) when it does not fit. `turn`: mirror and rotation applied (not for the cut line).
  bool PlaceGlyphs(const plat::Rect& frame, const plat::Rect& layout, int angle, plat::Point center,
                   std::u16string_view text, std::size_t count, bool turn, int* widthPercent);

  // --- drawing ---
  void DrawOutline(plat::Dc& dc, const plat::Rect& frame, const plat::Rect& layout, int angle, int cx, int cy,
                   std::u16string_view text, std::size_t count);
  bool DrawFilled(plat::Dc& dc, const plat::Rect& frame, const plat::Rect& layout, int angle, int cx, int cy,
                  std::u16string_view text, std::size_t count);
  void DrawSilhouetteText(plat::Dc& dc, const plat::Rect& frame, const plat::Rect& layout, int angle, int cx, int cy);

  // --- handles and tracking ---
  plat::Rect CalcHandleDragRect(int handle, int x, int y, std::uint32_t flags) const;
  void TrackResize(const plat::Rect& rect, CDocumentView* view);
  void TrackRotate(CDocumentView* view, int angle);
  // The rubber band with the text itself: erases the previous one (mode 0 move, 1 resize, 2 turn)
  // and draws the new one. False for another mode.
  bool DrawTracking(CDocumentView* view, const plat::Rect& rect, int angle, int mode);

  std::u16string m_strText;
  std::u16string m_strFaceName;
  std::int32_t m_nDirection = 0;
  std::int32_t m_nCharHeight = 60;
  std::int32_t m_bItalic = 0;
  std::int32_t m_nWidthPercent = 100;
  double m_dPitch = 0.0;
  std::int32_t m_bReverse = 0;
  std::int32_t m_bMirror = 0;
  std::int32_t m_bFixedSize = 0;
  std::uint16_t m_nCharCount = 0;
  plat::Rect m_rcLayout;
  std::u16string m_strFieldName;
  std::int32_t m_nAlign = 0;
  std::int32_t m_bAutoBorderCut = 0;
  // Made by the cutting module's registered cut-frame class; null where none is linked in.
  std::unique_ptr<CFrame> m_pCutFrame;
  double m_dBorderMarginX = 20.0;
  double m_dBorderMarginY = 20.0;
  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_bBold = 0;
  std::int32_t m_bUnderline = 0;
  std::vector<CMoji> m_glyphs;

 private:
  void ResetMergeAttributes();
  // Steps 1 to 4 of a new text: the width and spacing on show kept for auto length.
  void TakeText(const std::u16string& text);
  // Commits `r` turned by `angle` as the tracking geometry and ends the track.
  void CommitFrame(const plat::Rect& r, int angle, CDocumentView* view);
  std::unique_ptr<CFrame> MakeShape(ObjectKind kind, bool cut);
  void FillGlyphs(plat::Dc& dc, std::uint32_t color, bool ownPen);
  bool DrawDeviceText(plat::Dc& dc, int widthPercent, int angle, std::uint32_t color, std::u16string_view text,
                      bool silhouette);
};

// The Linked Text Properties dialog for several selected linked texts (the view's properties
// command), inside an undo step. True unless it was cancelled.
bool EditLinkedTexts(CDocumentView* view, const std::vector<CDrawMergeText*>& texts);

// Enters the linked text's answers into the object-trait registry (the class registers itself at
// start-up as well).
void RegisterMergeTextTraits();
