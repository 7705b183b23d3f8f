#pragma once
// What the label document asks of the views that show it and of the main frame. The layout view
// and the main frame implement these; the document keeps no knowledge of windows.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"

class CFrame;
class CTavikDoc;

class CDocumentView {
 public:
  virtual ~CDocumentView() = default;

  // The document the view shows; null for a view without one.
  virtual CTavikDoc* GetDocument() const { return nullptr; }
  // The layout view answers true; other views (print preview, record grid) false.
  virtual bool IsLayoutView() const { return false; }
  // The selection, back to front as the user made it; only the layout view has one.
  virtual std::vector<CFrame*> GetSelection() const { return {}; }
  virtual bool IsSelected(const CFrame* /*obj*/) const { return false; }
  virtual void Select(CFrame* /*obj*/, bool /*add*/, bool /*invalidate*/) {}
  virtual void Deselect(CFrame* /*obj*/) {}
  virtual void UpdateSizeIndicator(const std::vector<CFrame*>& /*objects*/, bool /*show*/) {}
  virtual void SyncTextToolState() {}
  // The colour index new objects take (an index into the application's colour table).
  virtual int GetCurrentColor() const { return GetCurColor(); }
  virtual void SetCurrentColor(int index) { SetCurColor(index); }
  // The record-grid window of the linked data file is open.
  virtual bool IsRecordGridOpen() const { return false; }
  // The record grid's cell of `field` in record `row` (`found` set when the grid has that
  // field); none when the view has no record grid open.
  virtual std::optional<std::u16string> GetRecordFieldValue(int /*row*/, std::u16string_view /*field*/,
                                                            int* /*found*/) const {
    return std::nullopt;
  }
  // The record grid's field names, each followed by a tab; empty without an open grid.
  virtual std::u16string GetRecordFieldNameList() const { return {}; }
  // Closes the record grid; the view clears the document's link and marks it modified.
  virtual void CloseRecordGrid() {}
  // The record grid's data differ from its file; the grid's Save As (false when cancelled or failed).
  virtual bool IsRecordGridModified() const { return false; }
  virtual bool SaveRecordGridAs() { return false; }
  // A new or opened document: the record grid shows its linked data file (the stored sheet,
  // without asking), or closes when it has none.
  virtual void SyncRecordGridWithDocument() {}
  // The record grid takes the data file found beside an opened template.
  virtual void LinkDatabaseFile(const std::filesystem::path& /*dataFile*/) {}
  // The record grid writes its data beside a saved template, in the encoding chosen for it
  // (0 UTF-16, 1 UTF-16 big endian, 2 UTF-8, 3 Shift-JIS); false when nothing was written.
  virtual bool SaveLinkedData(const std::filesystem::path& /*dataFile*/, int /*encoding*/) { return false; }
  // A new or opened page: scale 100, no selection, scrolled to the origin, at this zoom.
  virtual void ResetToPage(int /*zoomPercent*/) {}
  // The page after its setup or zoom changed: shown at `zoomPercent`, or (after saying so) at the
  // first lower step it fits at; scrolled to the origin, at the page's size.
  virtual void ShowPageAtZoom(int /*zoomPercent*/) {}
  // The screen colours: back, sheet, grid, label, guide.
  virtual std::array<std::uint32_t, 5> GetScreenColors() const { return {}; }
  // The page under its labels, grey whatever the screen colours: a preview of a page shows it so.
  static constexpr std::uint32_t kPageColor = 0x808080;
  // Redraw after a change; hint 1 with an object redraws that object's area.
  virtual void OnUpdate(CDocumentView* /*sender*/, int /*hint*/, CFrame* /*obj*/) {}
  // The colour index new objects take (1, black, until the user picks one).
  virtual int GetCurColor() const { return 1; }
  virtual void SetCurColor(int /*index*/) {}
  // Conversions between document units and client pixels.
  virtual plat::Point DocToClient(plat::Point p) const { return p; }
  virtual plat::Point ClientToDoc(plat::Point p) const { return p; }

  // What the objects ask of the view while the user drags them.
  // Redraws an object's area, or a rectangle in document units.
  virtual void InvalObj(CFrame* /*obj*/) {}
  virtual void InvalidateDocRect(const plat::Rect& /*rect*/) {}
  virtual void InvalidateAll() {}
  // Set while the select tool draws the first rubber band of a drag: there is no old one to
  // erase yet.
  virtual bool GetTrackingFlag() const { return false; }
  // A device context on the client area, mapped to document units; none when the view has no
  // window.
  virtual std::unique_ptr<plat::Dc> CreateClientDc() { return nullptr; }
  // Brackets a change the user can undo as one step.
  virtual void BeginUndoStep() {}
  virtual void EndUndoStep(bool /*changed*/) {}
  // Drops the step begun last without recording it.
  virtual void DiscardUndoStep() {}
  // Brackets a command that selects or deselects many objects: the view updates its read-outs
  // (selection size, text tool state) once, at the end, not once per object.
  virtual void BeginSelectionChange() {}
  virtual void EndSelectionChange() {}

  // The document's label-outline fields as they were before the templates dialog previewed (it
  // puts them back when cancelled), and whether the product label setup handed over to it.
  struct LabelOutline {
    std::int32_t cutFrameRemoved = 0, colorTaken = 0, color = 1;
  };
  LabelOutline m_savedLabelOutline;
  bool m_templatesRequested = false;
};

// A selection change of many objects, for the length of a scope (no view: nothing to bracket).
class SelectionChange {
 public:
  explicit SelectionChange(CDocumentView* view) : view_(view) {
    if (view_ != nullptr) view_->BeginSelectionChange();
  }
  ~SelectionChange() {
    if (view_ != nullptr) view_->EndSelectionChange();
  }
  SelectionChange(const SelectionChange&) = delete;
  SelectionChange& operator=(const SelectionChange&) = delete;

 private:
  CDocumentView* view_;
};

// Swatches of the colour bar that depend on the model; the process-colour button has an enabled
// and a disabled look.
enum class ColorSwatch : int {
  darkGreen = 32843, white = 32844, darkBlue = 32845, green = 32853, gray = 32855,
  processColor = 32856, processColorDisabled = 32857, orange = 32879,
};

// The main frame as the document sees it. Without one the application has no main window and the
// document draws nothing.
class CDocumentFrame {
 public:
  virtual ~CDocumentFrame() = default;
  // The palette selected around drawing; null when the frame has none.
  virtual const plat::Palette* GetPalette() const { return nullptr; }
  virtual CDocumentView* GetActiveView() const { return nullptr; }
  virtual void OnUpdateFrameTitle(const std::u16string& /*title*/) {}
  // The zoom at which a label of the given size in millimetres fills the window.
  virtual int CalcFitZoom(double /*lengthMm*/, double /*widthMm*/) const { return 100; }
  virtual void ShowColorSwatch(ColorSwatch /*id*/, bool /*show*/) {}
  // The platform's file prompt for saving (`saveCopy`: the caption of a saved copy), hiding
  // read-only files and asking for an existing folder; empty when cancelled.
  virtual std::filesystem::path PromptSaveFileName(const std::filesystem::path& /*proposed*/, bool /*saveCopy*/) {
    return {};
  }
  virtual void AddToRecentFileList(const std::filesystem::path& /*path*/) {}
  // Asks the application to end (a posted exit command).
  virtual void PostAppExit() {}
  // Posts a command to the main window.
  virtual void PostCommand(unsigned /*id*/) {}
  // Hides the swatches of the process colours.
  virtual void HideColorButtons() {}
  // The colour bar for the view's colour commands: its swatches and marks brought in line with
  // the document, the view's colour and its selection; the process-colour swatches shown and
  // whether they are; whether process colours may be chosen for the selection.
  virtual void RefreshToolPane(CTavikDoc* /*doc*/, CDocumentView* /*view*/) {}
  virtual void ShowColorButtons() {}
  virtual bool AreColorButtonsShown() const { return false; }
  virtual bool IsProcessColorAllowed() const { return true; }
  // Shows the colour bar when it is hidden.
  virtual void ShowColorBar() {}
  // The place of a button of the main tool bar on the screen; empty without one.
  virtual plat::Rect GetToolBarButtonRect(unsigned /*id*/) const { return {}; }
  // Tape mode's start: a modified label saved or discarded as the user answers (false when the
  // user cancels), then a new empty label in its place, its path no longer claimed in the window
  // table, zoomed by its tape width.
  virtual bool RenewDocument() { return false; }
  // The status bar's read-outs of the selection's size and the cursor position, and the zoom
  // controls (box, slider, text) showing the layout view's zoom.
  virtual void SetObjectSizeText(std::u16string_view /*text*/) {}
  virtual void SetCursorPositionText(std::u16string_view /*text*/) {}
  virtual void ShowZoom(int /*zoom*/) {}
};

// The drawing values the view's print code sets before each pass and the document and the
// objects read while they draw.
extern std::int16_t g_nPrintKind;   // 9: draw every object unchanged
extern std::int16_t g_nPrintPass;   // 1 print pass (and outside print jobs), 2 cut pass
extern std::int32_t g_nCutPenWidth; // pen width of cut outlines while printing
