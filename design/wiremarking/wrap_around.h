#pragma once
// The wrap-around cable label: a strip of tape printed, cut out and wound round a cable, in four
// kinds (non-laminated, self-laminating and their rotatable forms). It draws nothing itself: its
// label body, text box, cut lines and the text box's repeated copies do, kept in step with the
// label's parameters.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/text/draw_text.h"
#include "design/wiremarking/wire_label.h"

class CWrapAroundDlg;

class CWrapAround : public CWireLabel {
  PLAT_SERIAL(CWrapAround, CFrame, 0)

 public:
  CWrapAround();
  // The children take `initialKind`; the label itself starts at kind 0 and its creator sets it.
  CWrapAround(const plat::Rect& rect, int initialKind);
  explicit CWrapAround(const plat::Rect& rect) : CWrapAround(rect, 0) {}
  ~CWrapAround() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  std::unique_ptr<CFrame> CloneForUndo() const override;
  std::vector<CDrawText*> Texts() const override;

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

  std::unique_ptr<CDrawText> textBox;
  std::int32_t overlapPercent = 25;
  std::int32_t laminateLength = 50;
  std::int32_t laminatePercent = 100;
  std::int32_t tackLength = 30;
  std::int32_t tackPercent = 0;
  std::int32_t textAlignment = 1;
  std::int32_t textAlignmentCopy = 1;
  std::int32_t repeatCode = 1;
  std::int32_t placedCount = 0;
  // Set by the last fit: the text is wider than its band even at the smallest height and width.
  bool textOverflows = false;
  std::vector<std::unique_ptr<CDrawText>> textCopies;

 protected:
  // The non-laminated kinds' colour.
  int ReplacementLabelColor() const override { return kind == 0 || kind == 5 ? 27 : 4; }

 private:
  // What the record must hold, checked as it is read and before it is written: the values no
  // wizard stores (the layout would divide by them, turn by them, index the colour table with
  // them or make billions of text copies from them), then the parts placed as objects are.
  void CheckValues() const;
  void CheckParts() const;
  // The fit shared by both counts: the text's frame sized for `count` copies (0 counts them), then
  // the number of copies and their rectangles.
  int FitText(CDrawText* text, const plat::Rect& band, plat::Rect* rects, int count);
};

// Enters the wrap-around label's answers into the object-trait registry (at start-up).
void RegisterWrapAroundTraits();
