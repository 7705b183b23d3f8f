#pragma once
// The date/time stamp of a label: a text box whose text is not typed but made from a moment (of
// printing, chosen, or in the future) in the stamp's date and time formats, and made again every
// time the stamp is drawn, printed or loaded.

#include <memory>

#include "design/datetime/time_box_dlg.h"
#include "design/datetime/time_stamp.h"
#include "design/text/draw_text.h"

class CDrawTimeBox : public CDrawText, public TimeStampFields {
  PLAT_SERIAL(CDrawTimeBox, CFrame, 0)

 public:
  CDrawTimeBox();
  explicit CDrawTimeBox(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  // Refreshes the text from the stamp's moment (unless it has none yet), then draws the box.
  void Draw(plat::Dc& dc) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // The refresh of loading and of future stamps: nothing for a chosen moment.
  void RefreshFutureText();

  // Double click: the properties dialog in the view's undo step; the stamp's face becomes the
  // face of the next new text.
  void OnOpen(CDocumentView* view) override;
  // Fills and runs the properties dialog (`fresh`: a stamp the tool has just placed); the result
  // is 1 when it ended with OK.
  void EditProperties(CDocumentView* view, int* result, bool fresh);
  // The dialog's values into the stamp; a trial only tells whether the new geometry stays in the
  // coordinate range and leaves the stamp as it was.
  bool ApplyDialog(CTimeBoxDlg& dlg, CDocumentView* view, bool trial);
  // The text bar's attributes; italic is the stamp's own switch.
  void SetFontName(int kind, int value, int value2, const std::u16string& text) override;
  // Italic on or off at the stamp's own width ratio and spacing: a stamp aligned left, centred or
  // right keeps its gaps (the fitted spacing would spread it over the box).
  void ApplyTextStyle(CDocumentView* view, bool italic);

 private:
  void RefreshText();
};

// Enters the stamp's answers into the object-trait registry (it registers itself at start-up).
void RegisterTimeBoxTraits();
