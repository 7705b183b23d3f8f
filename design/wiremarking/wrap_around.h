#pragma once
// The wrap-around cable label: a strip of tape printed, cut out and wound round a cable, in four
// kinds (non-laminated, self-laminating and their rotatable forms). It draws nothing itself: its
// label body, text box, cut lines and the text box's repeated copies do, kept in step with the
// label's parameters.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/cut/draw_cut_wire_marking.h"
#include "design/document/frame.h"
#include "design/text/draw_text.h"
#include "design/wiremarking/draw_rect_wire_marking.h"

class CWrapAroundDlg;

class CWrapAround : public CFrame {
  PLAT_SERIAL(CWrapAround, CFrame, 0)

 public:
  CWrapAround();
  // The children take `initialKind`; the label itself starts at kind 0 and its creator sets it.
  CWrapAround(const plat::Rect& rect, int initialKind);
  explicit CWrapAround(const plat::Rect& rect) : CWrapAround(rect, 0) {}
  ~CWrapAround() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  bool Offset(int dx, int dy) override;
  // A drag carries the body, texts and cut lines along; the layout follows at the drop.
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  // A quarter turn within `bounds`: the marker rotation one more, the children carried round.
  bool Rotate90(const plat::Rect& bounds) override;
  void Draw(plat::Dc& dc) override;
  // The label's size follows from its parameters alone.
  void MoveHandleTo(int, int, int, CDocumentView*, std::uint32_t) override {}
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  void MarkUsedColor(UsedColorRecord* used) const override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  void EndTrack(CDocumentView* view, int trackingMode) override;
  // A double-click: the wizard inside an undo step.
  void OnOpen(CDocumentView* view) override;
  // Runs the label's wizard (wire_label_edit.h); `*result` true on OK. `fromWizardMenu` 1: a new
  // label the menu placed, whose menu ends first.
  void EditProperties(CDocumentView* view, bool* result, int fromWizardMenu);

  // The wizard's two pages into the label, then its layout; 0, changing nothing, when the wizard
  // or one of its pages is missing. The last argument is not used. Defined with the wizard (the
  // label objects never link the user interface).
  int ApplyWizardPages(CWrapAroundDlg* dialog, CDocumentView* view, int unused);

  // The label's kind and parameters into its body and cut lines.
  void CopyParametersToChildren();
  void RemoveTextCopies() { textCopies.clear(); }

  // --- the layout ---
  // Printed part, overlap, laminate and tack in 1/10 mm, rounded up; what the kind does not use
  // is left as it was.
  void CalcSegmentLengths(int* printed, int* overlap, int* laminate, int* tack);
  // Fits `text` into `band` and returns how many copies the band holds; with `rects` (that many
  // entries) also where each copy goes. Counting alone leaves `text` as it was.
  int FitTextCopies(CDrawText* text, const plat::Rect& band, plat::Rect* rects);
  int FitTextAuto(CDrawText* text, const plat::Rect& band, plat::Rect* rects);
  int FitTextFixedCount(CDrawText* text, const plat::Rect& band, plat::Rect* rects);

  std::unique_ptr<CDrawCutWireMarking> cutLines;
  std::unique_ptr<CDrawRectWireMarking> labelBody;
  std::unique_ptr<CDrawText> textBox;
  std::int32_t initialWizardPage = 0;
  std::int32_t kind = 0;
  std::int32_t shape = 0;
  double diameter = 60.0;
  double thickness = 40.0;
  double width = 60.0;
  plat::Size cornerRadius{0, 0};
  double circumference = 180.0;
  std::u16string profileName;
  std::int32_t tapeWidth = 200;
  std::u16string tapeWidthText;
  std::int32_t overlapLength = 50;
  std::int32_t overlapPercent = 25;
  std::int32_t laminateLength = 50;
  std::int32_t laminatePercent = 100;
  std::int32_t tackLength = 30;
  std::int32_t tackPercent = 0;
  plat::Size labelCornerRadius{0, 0};
  std::int32_t autoLabelCornerRadius = 1;
  std::int32_t labelColor = 0;
  std::int32_t textAlignment = 1;
  std::int32_t rotation = 0;
  std::int32_t cmykPrint = 0;
  std::u16string fontName;
  std::int32_t textSize = 50;
  std::int32_t textWidthPercent = 100;
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  std::int32_t textAlignmentCopy = 1;
  std::int32_t textColor = 1;
  std::int32_t repeatCode = 1;
  std::int32_t placedCount = 0;
  std::vector<std::unique_ptr<CDrawText>> textCopies;

 private:
  void CopyStoredFields(const CWrapAround& from);
  // The fit shared by both counts: the text's frame sized for `count` copies (0 counts them), then
  // the number of copies and their rectangles.
  int FitText(CDrawText* text, const plat::Rect& band, plat::Rect* rects, int count);
};

// Enters the wrap-around label's answers into the object-trait registry (at start-up).
void RegisterWrapAroundTraits();
