#pragma once
// The flag label for a wire or cable: a band round the cable and a flag standing off it, in an
// I, P or T shape, with two texts that end up back to back when the label is folded. Its label
// body, cut lines and two text boxes do the drawing, kept in step with the label's parameters.

#include <cstdint>
#include <memory>
#include <string>

#include "design/text/draw_text.h"
#include "design/wiremarking/wire_label.h"

class CFlagTypePDlg;

class CFlagTypeP : public CWireLabel {
  PLAT_SERIAL(CFlagTypeP, CFrame, 0)

 public:
  CFlagTypeP();
  CFlagTypeP(const plat::Rect& rect, int initialKind);
  explicit CFlagTypeP(const plat::Rect& rect) : CFlagTypeP(rect, 3) {}
  ~CFlagTypeP() override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  std::unique_ptr<CFrame> CloneForUndo() const override;
  std::vector<CDrawText*> Texts() const override { return {text1Box.get(), text2Box.get()}; }

  void EndTrack(CDocumentView* view, int trackingMode) override;
  // A double-click: the wizard inside an undo step.
  void OnOpen(CDocumentView* view) override;
  // Runs the label's wizard (wire_label_edit.h); `*result` true on OK. `fromWizardMenu` 1: a new
  // label the menu placed, whose menu ends first.
  void EditProperties(CDocumentView* view, bool* result, int fromWizardMenu);

  // The label's kind and parameters into its body and cut lines.
  void CopyParametersToChildren();

  // --- the layout ---
  // One turn round the cable, one unit outside it, rounded up; 0 for the preview kinds.
  std::int32_t CalcWrapLength();
  static std::int32_t AutoCornerRadius(std::int32_t a, std::int32_t b);
  // The wizard's two pages into the label, laid out as the label (preview 0) or as the marking
  // preview (1); 0, changing nothing, when the wizard or one of its pages is missing. Defined with
  // the wizard (the label objects never link the user interface).
  int ApplyWizardPages(CFlagTypePDlg* dialog, CDocumentView* view, int preview);
  // The wizard's marking-preview copy (kinds 9 to 11): the label beside the cable's section.
  void LayoutMarkingPreview(CDocumentView* view);
  // Fits one of the texts into the unturned rectangle, running across it or along its height
  // as the text direction says.
  void FitTextInRect(CDrawText* text, int left, int top, int right, int bottom, int alignment);

  std::unique_ptr<CDrawText> text1Box;
  std::unique_ptr<CDrawText> text2Box;
  std::int32_t bandWidth = 50;
  std::int32_t flagLength = 500;
  std::int32_t distance = 50;
  plat::Size jointRadius{0, 0};
  std::int32_t autoJointRadius = 1;
  std::int32_t text1Alignment = 1;
  std::int32_t text2Alignment = 1;
  std::int32_t upsideDown = 0;
  std::int32_t textDirection = 0;
  std::int32_t text1AlignmentCopy = 1;
  std::int32_t text2AlignmentCopy = 1;
  std::int32_t sameAsText1 = 1;
  std::int32_t markingLine = 1;

 protected:
  // The marking line takes the text's colour too.
  void ReplaceTextColor() override;
  // The body's fill, then its marking line alone, each by its own colour.
  void DrawBodyInColorZero(plat::Dc& dc, const std::function<int(int)>& colour) override;

 private:
  // What the record must hold, checked as it is read and before it is written: the values no
  // wizard stores (the layout would divide by them, turn by them or index the colour table with
  // them), then the parts placed as objects are.
  void CheckValues() const;
  void CheckParts() const;
  // Body and cut lines on their unturned rectangles, the label spanning the body (`takeBody`)
  // and turned about the corner that stays.
  void PlaceBodyAndCut(CDocumentView* view, int mode, const plat::Rect& body, const plat::Rect& cut, bool takeBody);
  // A text fitted into `r`, turned by the text direction, `halfTurns` and the marker rotation,
  // carried round with the label.
  void PlaceText(CDocumentView* view, int mode, CDrawText& text, plat::Rect r, int alignment, int halfTurns);
};

// Enters the flag label's answers into the object-trait registry (at start-up).
void RegisterFlagTypePTraits();
