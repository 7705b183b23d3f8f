#pragma once
// The label document: the drawing objects of one label back to front, the print list, the page,
// the OLE items and the five-level undo and redo ring; its file format is the label file.

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/document/document_view.h"
#include "design/document/frame.h"
#include "design/document/page_record.h"
#include "design/shell/model_flags.h"
#include "platform/archive/archive.h"
#include "platform/archive/object.h"
#include "platform/archive/stream.h"
#include "platform/base/geometry.h"

namespace plat {
class Dc;
}
class CFileMapping;
class CGroupFrame;

inline constexpr std::uint32_t ID_EDIT_UNDO = 57643;
inline constexpr std::uint32_t ID_EDIT_REDO = 57644;

class CTavikDoc : public plat::Object {
  PLAT_SERIAL(CTavikDoc, plat::Object, 0)

 public:
  static constexpr int kCurrentVersionCode = 2300;
  static constexpr int kUndoLevels = 5;
  static constexpr std::size_t kHeaderSize = 16;
  static constexpr std::string_view kMagic = "QT-TAVIK";
  static constexpr std::string_view kCurrentTag = "_ST2.30";

  using ObjectList = std::vector<std::unique_ptr<CFrame>>;
  using SelectionList = std::vector<CFrame*>;

  CTavikDoc();
  ~CTavikDoc() override;
  CTavikDoc(const CTavikDoc&) = delete;
  CTavikDoc& operator=(const CTavikDoc&) = delete;

  // --- views, frame, title ---
  void AddView(CDocumentView* view);
  void RemoveView(CDocumentView* view);
  CDocumentView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
  const std::vector<CDocumentView*>& GetViews() const { return m_views; }
  void UpdateAllViews(CDocumentView* sender, int hint = 0, CFrame* obj = nullptr);
  // The main frame of the application; null while there is no main window.
  static void SetMainFrame(CDocumentFrame* frame);
  static CDocumentFrame* GetMainFrame();
  void SetTitle(std::u16string title) { m_strTitle = std::move(title); }
  const std::u16string& GetTitle() const { return m_strTitle; }
  bool IsModified() const { return m_bModified; }
  // Keeps " *" at the end of the title while the document is modified.
  virtual void SetModifiedFlag(bool modified = true);

  // --- the object list ---
  // The document takes the object; returns it.
  CFrame* AddObject(std::unique_ptr<CFrame> obj);
  // Takes the object out of the list and hands it back (null when it was not there); the
  // document is marked modified and the views drop it from their selections either way.
  std::unique_ptr<CFrame> Remove(CFrame* obj);
  // Removes and destroys several objects in one pass over the list, as Remove does each.
  void RemoveObjects(const std::vector<CFrame*>& objects);
  CFrame* ObjectAt(plat::Point pt);
  CFrame* ObjectAtBelow(CFrame* current, plat::Point pt);
  // -1 for an empty list, the list count for an object that is not in it.
  int GetObjectIndex(const CFrame* obj) const;
  // The object holding the n-th text entry of a list, counting from 0; null when fewer entries.
  static CFrame* GetTextObjectAt(std::span<CFrame* const> list, int n);
  bool HasLinkedObjects() const;
  // The value of a database field in the current record row (m_recordRow), as barcodes, images
  // and cliparts read it: the record grid's cell, `found` set when the grid has the field; the
  // last view with an open grid answers. Empty without a grid, field or row. While a print with
  // link data named on the command line runs, the link-data file answers instead (link_data.h).
  std::u16string GetLinkDataValue(std::u16string_view field, int* found) const;
  // As linked texts read it: one space for an empty cell, so that only a missing value is empty
  // (the link-data file's empty value stays empty).
  std::u16string GetLinkDataValue(std::u16string_view field) const;
  // (largest x, largest y) over the objects' corners, from (-1, -1).
  static plat::Point GetObjectsExtent(std::span<CFrame* const> list);
  void BuildPrintList();
  void ClearPrintList();
  // Draws the label on screen or one pass of a print; pass 1..13 and 100 are ink passes.
  void Draw(plat::Dc& dc, CDocumentView* view, int pass);
  void RecalcAllObjects();
  // Drops what the output mode and the printer model cannot produce, also inside groups, and
  // gives every remaining object the mode.
  void RemoveObjectsForOutputMode(int mode, bool update);
  // The only member left in a group takes the group's place in the list (and in the first view's
  // selection when the group was selected); the group goes. Returns the member.
  CFrame* CollapseGroupInList(CGroupFrame* group);
  bool HasCutData() const;
  // -1 without objects; 1 when every object is cut data; else 0.
  int IsCutDataOnly() const;
  void ClearLinkInfo();
  // Offers to save the record grid's changed data (Yes saves through its Save As); false when the
  // user cancels or the save fails.
  bool SaveModifiedDatabase();
  static constexpr std::uint32_t kMsgDatabaseChanged = 34148;
  static void ScalePointUnits(plat::Point* out, int x, int y, bool toDevice, float factor);
  const ObjectList& GetObjects() const { return m_objects; }
  const ObjectList& GetPrintObjects() const { return m_printObjects; }
  SelectionList GetObjectPointers() const;

  // --- the file ---
  void Serialize(plat::Archive& ar) override;
  // Version code of a 16-byte header; 0 for a wrong magic or an unknown tag. A matching magic
  // also stores the code in m_versionCode.
  int GetFileVersionCode(const std::uint8_t* header);
  static bool IsKnownVersionCode(int code);
  static bool IsLabelFile(const std::filesystem::path& path);
  // Whole documents through a stream: the archive carries this document and the code page of
  // old 8-bit texts. Loading throws plat::ArchiveException and leaves the document as it was.
  void Store(plat::Stream& stream);
  void Load(plat::Stream& stream);
  // Writes a temporary file beside `path` and renames it into place; throws plat::FileException
  // or plat::ArchiveException, leaving the previous file untouched.
  void SaveToFile(const std::filesystem::path& path);
  void LoadFromFile(const std::filesystem::path& path);
  // A user template: this label with the given page record, written as SaveToFile writes. The
  // document itself (path, title, modified flag, undo ring) stays as it is.
  void SaveTemplateFile(const std::filesystem::path& path, const PageRecord& record);
  // A label or template file read for a preview: a document holding its page and objects, and
  // the back and sheet colours of files that carry them. Nothing of the application changes;
  // throws as loading does.
  struct Preview {
    std::unique_ptr<CTavikDoc> doc;
    std::optional<std::uint32_t> backColor, sheetColor;
  };
  static Preview ReadPreview(const std::filesystem::path& path);

  // --- the page record ---
  void FillPageRecord(PageRecord* record) const;
  // What converting a page record changes outside the document: applied only once the whole
  // file has been read.
  struct PageEffects {
    ModelFlags modelFlags = 0;
    std::vector<std::pair<int, std::uint32_t>> colorSettings;  // setting id, COLORREF
  };
  // Fills the page from a record of the given version (the record as read, at least the
  // version's size) and says what it changes in the application.
  PageEffects ConvertPageRecord(int versionCode, std::span<const std::uint8_t> record);
  static void ApplyPageEffects(const PageEffects& effects);
  int CalcFitZoom(double lengthMm, double widthMm) const;
  void ResetSheet();

  // --- opening, creating and saving ---
  static constexpr std::uint32_t kMsgNowEditing = 34008;
  static constexpr std::uint32_t kMsgNoDriver = 34020;
  static constexpr std::uint32_t kMsgDriverMissing = 34097;
  static constexpr std::uint32_t kMsgDiscardLabel = 43339;
  static constexpr std::uint32_t kMsgOpenFailed = 61697;
  static constexpr std::uint32_t kMsgSaveFailed = 61699;
  static constexpr std::u16string_view kDefaultExtension = u".lpb";
  // A message box of the application (the id's text unless `text` is given); IDCANCEL without one.
  static int ShowMessage(std::uint32_t id, unsigned flags, std::u16string text = {});
  // Says that `path` could not be read as a label and why (message 61697 with the path); `e` is
  // the plat::ArchiveException or plat::FileException the load threw.
  static void ShowOpenFailed(const std::filesystem::path& path, const std::exception& e);
  // The running instances' table of open documents; null while the application has none.
  static void SetWindowTable(CFileMapping* table);
  // Whether another running instance lists `path` as its open label.
  static bool IsOpenInAnotherInstance(const std::filesystem::path& path);
  const std::filesystem::path& GetPathName() const { return m_strPathName; }
  // The document's file; the main frame adds it to the recent-file list when asked.
  void SetPathName(const std::filesystem::path& path, bool addToRecent = true);
  bool OnNewDocument();
  // Reads the file; a damaged, foreign or unreadable file is reported and leaves this document
  // (objects, page, modified flag, application model) as it was.
  bool OnOpenDocument(const std::filesystem::path& path);
  // True when the document may be discarded.
  bool SaveModified();
  // Saves under `name` (asks for one when empty); `replace` makes the document take the name.
  bool DoSave(std::u16string name, bool replace);
  // Writes the file atomically; a failure is reported, the previous file stays and the
  // document stays modified.
  bool OnSaveDocument(const std::filesystem::path& path);
  bool OnFileSave();
  bool OnFileSaveAs();
  // A document opened from a template or clipart file takes a label-file name.
  void ReplaceTemplateExtension();
  // The save-name rules: every ".lcb" goes and the default extension ends the name.
  static std::u16string MakeSaveName(std::u16string name);
  void ResetForNewDocument();

  // --- page units and limits ---
  static constexpr std::uint32_t kMsgOutOfMaxHeight = 2912;
  static constexpr std::uint32_t kMsgOutOfMaxLength = 2913;
  // Unit factor 10 once the length or width reaches 32760, else 1; the millimetre fields and the
  // grid pitch follow.
  void UpdatePageUnits();
  // The page length and strips that a content rectangle needs; false (after saying why) when it
  // does not fit across two strips or along the tape.
  bool CalcPageLengthForExtent(int left, int top, int right, int bottom, int* strips, int* length, int* width) const;
  bool FitPageToExtent(const plat::Rect& extent);
  // Keeps the length in millimetres within what the model prints.
  bool ClampPageLengthForModel(ModelFlags model);
  // The zoom step at which a label fits a room, all in millimetres; the main frame measures the room.
  static int PickFitZoom(double lengthMm, double widthMm, double roomAlongMm, double roomAcrossMm);

  // --- page defaults and page setup ---
  static constexpr std::uint32_t ID_FILE_SHEET_SETUP = 32795;
  static constexpr std::uint32_t ID_VIEW_ZOOM_OPTIMAL = 33082;
  static constexpr std::uint32_t kMsgZoomChanged = 34000;
  static constexpr std::uint32_t kMsgSetupPrinterMissing = 34127;
  // The tape width of a model in document units; nullopt for a model that keeps the page's width.
  static std::optional<std::int32_t> ModelPageWidth(ModelFlags model);
  // The page of a new label of the model: the page length its printer reported (when discovery
  // recorded one), the model's width and output mode.
  void ApplyModelPageDefaults(ModelFlags model);
  // Tape Setup (`keepPage`) and the page of a new label: the product label setup dialog, its
  // values taken into the page, the model and the view. False only when no printer is installed
  // or the chosen model's printer cannot be selected (the application is asked to end).
  bool ApplyPageSetup(bool keepPage);
  // The label's cut frame as the setup asks for it: the cut frames of the label `before` (its
  // width, length and corner) go, and when "Add Cut Frame" is on and the label is cut, the
  // label sheet's label gets its own (a rounded-rectangle cut frame at the origin), so that
  // printing, cutting and saving carry it as they carry any object.
  void PlaceLabelCutFrame(const std::array<int, 3>& before);
  // The view's zoom at which the label sheet's label fills the window.
  void OnZoomToLabel();

  // --- the printer model of an opened file ---
  // Replaces a model whose printer is missing by the first installed candidate; false when none is.
  bool ReplaceModelForFile();
  // Brings the colour bar, the active view's colour and every object in line with the model.
  void AlignColorsWithModel();

  // --- undo and redo ---
  void TakeUndoSnapshot();
  void PushUndoSnapshot(bool changed);
  void ClearUndoSnapshot();
  void ClearUndoHistory();
  void OnEditUndo();
  void OnEditRedo();
  bool OnUpdateEditUndo() const;
  // Save and Save As are offered while the main frame's active view is the layout view.
  bool OnUpdateFileSave() const;
  bool OnUpdateEditRedo() const;
  // Fills the undo slot of the state just loaded with its copy, if it is still owed.
  void TakeLoadedState();

  // --- state ---
  ObjectList m_objects;
  ObjectList m_printObjects;
  std::array<ObjectList, kUndoLevels> m_undoObjects;
  std::array<SelectionList, kUndoLevels> m_undoSelection;
  ObjectList m_snapshotObjects;
  SelectionList m_snapshotSelection;
  std::array<std::int32_t, kUndoLevels> m_undoValid{};
  // Loading fills the first undo slot with the state just loaded; its copy is taken only when
  // it is first needed (the first edit's snapshot, an undo), since the objects stay as loaded
  // until then and opening a large label need not copy it whole.
  bool m_loadedStatePending = false;
  std::int32_t m_redoIndex = 0;
  std::array<ObjectList, kUndoLevels> m_redoObjects;
  std::array<SelectionList, kUndoLevels> m_redoSelection;
  std::array<std::int32_t, kUndoLevels> m_redoValid{};
  bool m_canUndo = false;
  bool m_canRedo = false;
  bool m_extendedRecords = false;

  std::int32_t m_pageLength = 1000;
  std::int32_t m_pageWidth = 1000;
  std::int32_t m_pageLengthMm = 100;
  std::int32_t m_pageWidthMm = 100;
  std::int32_t m_zoom = 100;
  std::int32_t m_scalePercent = 100;
  std::int32_t m_unitFactor = 1;
  std::int16_t m_gridPitch = 50;
  std::int32_t m_gridVisible = 1;
  std::int32_t m_gridSnap = 0;
  std::int32_t m_layoutMode = 0;
  std::int32_t m_outputMode = 1;
  std::int32_t m_orientation = 2;
  std::int32_t m_recordRow = 0;
  std::u16string m_linkFile;  // at most 255 characters, as stored
  std::u16string m_linkKey;   // at most 31 characters
  std::int32_t m_stripCount = 2;
  std::int32_t m_versionCode = kCurrentVersionCode;
  std::int32_t m_sheetEnabled = 0;
  std::int32_t m_sheetLabelWidth = 0;
  std::int32_t m_sheetLabelLength = 0;
  std::int32_t m_sheetCorner = 0;
  std::int32_t m_sheetGapWidth = 20;
  std::int32_t m_sheetGapLength = 20;
  std::int32_t m_sheetCountLength = 1;
  std::int32_t m_sheetCountWidth = 1;
  std::int32_t m_labelCutFrameRemoved = 0;
  std::int32_t m_labelOutlineColorTaken = 0;
  std::int32_t m_labelOutlineColor = 1;
  std::array<std::int16_t, 16> m_colorAdjust{};
  std::int32_t m_drawPass = 0;
  // The OLE items (class CTavikCntrItem) that no object shows, kept as read and saved back; the
  // items of OLE objects belong to their objects.
  std::vector<std::unique_ptr<plat::Object>> m_oleItems;

 private:
  // The page fields: what a page record carries and converting one changes.
  void CopyPageFrom(const CTavikDoc& other);
  void StoreArchive(plat::Archive& ar);
  // Header, the given page record, the objects and the OLE items.
  void WriteLabel(plat::Archive& ar, const PageRecord& record);
  void LoadArchive(plat::Archive& ar);
  // Clones of `objects`, and in `selection` the clones of those `view` has selected.
  static void CloneList(const ObjectList& objects, CDocumentView* view, ObjectList& clones, SelectionList& selection);
  // Replaces the objects by clones of `source`, selecting those whose source is in `selected`.
  void RestoreFrom(const ObjectList& source, const SelectionList& selected);
  void AfterUndoRedo();

  std::vector<CDocumentView*> m_views;
  std::filesystem::path m_strPathName;
  std::u16string m_strTitle;
  bool m_bModified = false;
};

// The colour bar for a model: the swatches shown and hidden, whether its process-colour swatches
// close, and the colour index ranges (first, last) that go back to black.
struct ColorBarRow {
  std::vector<ColorSwatch> shown, hidden;
  bool hideProcessColors = false;
  std::vector<std::pair<int, int>> toBlack;
};
ColorBarRow ColorBarRowForModel(ModelFlags model);
