#pragma once
// What the wrap-around and flag wizards share: the header by the label's kind, the two tab pages
// hosted in the tab control, the three previews (marking on the cable, label, placement on the
// tape) with their scroll bars and the placement note, and the OK check of the shape page's value
// boxes. The wizards differ in their control ids, their label class and their pages.

#include <functional>
#include <memory>
#include <span>
#include <array>
#include <cstdint>
#include <string>

#include <vector>

#include "platform/ui/command_target.h"
#include "platform/ui/dialog.h"

class CDocumentView;
class CFrame;

namespace plat {
class Dc;
class PaintSurface;
class TabControl;
}  // namespace plat

// The control ids in which the two wizards' templates differ.
struct WireWizardIds {
  unsigned tab;
  unsigned markingRadio, labelRadio, placementRadio;
  unsigned markingFrame, labelFrame, placementFrame;
  unsigned vScroll, hScroll;
  unsigned header, title, description;
  unsigned placementNote;
  unsigned shapeTabFrame;  // invalidated on the Tab key while the shape page shows
};

// One row of a wizard's header table: the label kind, its header bitmap, title and description.
struct WireWizardHeader {
  int kind;
  unsigned bitmap, title, description;
};

// One value box of the shape page checked at OK: its control, its range (inches, both ends
// allowed) and the message that refuses it.
struct WireValueCheck {
  unsigned control;
  double low, high;
  unsigned message;
};

// A shape page as the wizard sees it; the page itself (its boxes, diagram and rules) is its own.
class WireShapePage : public plat::Dialog {
 public:
  using plat::Dialog::Dialog;
  // The value behind value box `control` as the page holds it (inches).
  virtual double CheckedValue(unsigned control) const = 0;
  // Rebuilds the cross-section diagram and repaints its frame.
  virtual void RenderDiagram() = 0;
};

class WireWizardDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDS_LABEL_TOO_LARGE = 43225;
  static constexpr unsigned IDS_TEXT_TOO_SMALL = 43226;
  static constexpr unsigned IDS_LENGTH_RANGE = 43227;
  static constexpr unsigned IDS_RADIUS_RANGE = 43228;
  static constexpr unsigned IDS_SIZE_RANGE = 43229;
  static constexpr unsigned IDS_SHAPE_TAB = 43230;
  static constexpr unsigned IDS_TEXT_TAB = 43231;
  static constexpr unsigned IDS_REPEAT_RANGE = 43240;
  static constexpr unsigned IDS_WIDTH_RANGE = 43241;

  WireWizardDlg(unsigned templateId, const WireWizardIds& ids, plat::Window* parent);
  ~WireWizardDlg() override;

  // Set by the caller before the modal run.
  CDocumentView* view = nullptr;
  int currentPage = 0;  // 0 shape page, 1 text page: the page shown first, then the last chosen
  int previewMode = 0;  // 0 marking, 1 label, 2 placement preview

  // The previews: each refreshes the working copy from the pages and draws a fresh copy of it.
  void DrawMarkingPreview();
  void DrawLabelPreview();
  void DrawPlacementPreview();
  // Draws preview `mode` as its frame shows it, on a surface of the frame's client size.
  void PaintPreview(int mode, plat::PaintSurface& surface);

  // Switches to page `page` (0 shape, 1 text) and moves the focus to `control` on it.
  void ShowPageControl(unsigned control, int page);
  // The OK checks, the trial on a copy and the transfer into the label; 1 when the label took them.
  int CheckAndApply();

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  bool PreTranslateKey(int virtualKey) override;

  const WireWizardIds& ids() const { return ids_; }

  // Where a scroll request moves a bar at `pos` of range lo..hi: a line is a fiftieth of the
  // range, a page a tenth (each at least 1).
  static int ScrollTarget(int pos, int lo, int hi, int code, int thumb);
  // The tape of the placement preview: filled, outlined in a one-pixel black line.
  static void DrawTape(plat::Dc& dc, int length, int tapeWidth, int orientation, std::uint32_t color);

 protected:
  // The label kinds this wizard edits with their headers.
  virtual std::span<const WireWizardHeader> Headers() const = 0;
  virtual int LabelKind() const = 0;
  virtual plat::Dialog* ShapePage() const = 0;
  virtual plat::Dialog* TextPage() const = 0;
  // Makes the page when it is missing (inside `host`); false when it cannot be made.
  virtual bool CreateShapePage(plat::Window* host) = 0;
  virtual bool CreateTextPage(plat::Window* host) = 0;
  virtual std::span<const WireValueCheck> ShapeChecks() const = 0;
  // The text page's checks before the trial: 0 when they pass, else the refusing control (its
  // message already shown, when it has one).
  virtual unsigned CheckTextPage() = 0;
  // A copy of the working copy laid out for preview `mode` (the marking and label previews turned
  // back to rotation 0), the working copy refreshed from the pages as well; null when there is
  // nothing to draw. `rotation` is the label's marker rotation.
  virtual std::unique_ptr<CFrame> PreviewCopy(int mode, int* rotation) = 0;
  // The copy is laid out again after its move onto the preview's origin.
  virtual bool LayoutAfterMove(int /*mode*/) const { return true; }
  // The trial of the pages on a copy: 0 when the label may take them, else the message, with the
  // text page's control to focus for a text that no longer fits.
  virtual unsigned TryPages(unsigned* focus) = 0;
  virtual void ApplyToLabel() = 0;

  void OnTabSelChanging(plat::Notification& note);
  void OnTabSelChange(plat::Notification& note);
  void OnTabClick(plat::Notification& note);
  void OnPreviewRadio(unsigned id);
  void OnHScrollBar(plat::Notification& note);
  void OnVScrollBar(plat::Notification& note);
  void OnScroll(unsigned bar, int code, int thumb);
  void ShowPreviewFrames();
  void PlacePage(plat::Dialog* page, plat::Point at);
  plat::TabControl* Tab() const;
  unsigned FrameOf(int mode) const;
  // The base rectangle turned by the angle leaves the coordinate range.
  static bool CopyOutsideRange(const CFrame& c);

  // The table of the handlers above for this wizard's control ids.
  static std::vector<plat::CommandMap::Entry> CommonEntries(const WireWizardIds& ids);

  WireWizardIds ids_;
  unsigned headerBitmap = 0;  // the header picture's resource, 0 for none

 private:
  void DrawPreview(int mode);
  // The frame's paint: the preview last drawn, or a new one when there is none of its size.
  void ShowDrawnPreview(int mode, plat::PaintSurface& surface);
  std::array<std::unique_ptr<plat::PaintSurface>, 3> drawn_;
  void SetScrollRanges(const plat::Rect& client, int mx, int my, plat::Size window, plat::Size viewport);
  plat::Point pageOffset_{0, 0};
  plat::Size pageSize_{0, 0};
  plat::Size tabBorderLow_{0, 0};
};
