#pragma once
// The layout view: the editing window of the design application. It shows the document's page at
// the current zoom with its label sheet, grid and split-page limits, has the document draw its
// objects on top, keeps the selection, hands the mouse to the tool of the current drawing shape
// and brackets every change with one undo step.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "design/document/document_view.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/view/object_commands.h"
#include "design/view/scale_scroll_view.h"
#include "design/view/text_style.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/clipboard.h"

inline constexpr unsigned ID_VIEW_ZOOM_UP = 32797;
inline constexpr unsigned ID_VIEW_ZOOM_DOWN = 32798;
inline constexpr unsigned ID_VIEW_ZOOM_PERT = 32839;
inline constexpr unsigned ID_VIEW_ZOOM_100 = 32985;
inline constexpr unsigned ID_REFRESH_SCREEN = 32837;
inline constexpr unsigned ID_OBJECT_SELECT = 32801;
inline constexpr unsigned ID_SELECT_MENU = 33056;
// The ribbon's drop-downs of the cut shapes and cutting tools.
inline constexpr unsigned ID_OBJ_CUT_MENU = 33033, ID_OBJ_CUT_TOOLS = 33034;
inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
inline constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr unsigned ID_FILE_EASY_PRINT = 33062;  // the ribbon's Print: colour when the label has several inks
inline constexpr unsigned ID_FILE_COLORFUL_PRINT = 32848;
inline constexpr unsigned ID_FILE_COLORFUL_ADJUST_PRINT = 32990;  // colour print with the gap adjustments
inline constexpr unsigned ID_FILE_TAPE_MODE = 32932;
// Label setup print, its pages in the preview, and the data position previews.
inline constexpr unsigned ID_FILE_PRINT_LABEL_MENU = 33046, ID_FILE_LABEL_PRINT_NUMBERING = 33014,
                          ID_FILE_LABEL_PRINT_COPY_LABEL = 33016, ID_FILE_LABEL_PRINT_RECORD = 33018,
                          ID_FILE_LABEL_PREVIEW_NEXT = 33012, ID_FILE_LABEL_PREVIEW_PREV = 33004,
                          ID_FILE_PRINT_PREVIEW_MENU = 33045, ID_FILE_PRINT_PREVIEW_COPY_LABEL = 32958,
                          ID_FILE_PRINT_PREVIEW_NUMBERING = 32957, ID_FILE_PRINT_RECORD = 32922;
// The preview's print buttons to the layout view.
inline constexpr unsigned WM_PREVIEW_PRINT = 0x505, WM_PREVIEW_COLOR_PRINT = 0x506,
                          WM_PREVIEW_COLOR_ADJUST_PRINT = 0x507;
// Arrangement: alignment, spacing, stacking order, grouping, mirror, rotation, select all, delete.
inline constexpr unsigned ID_ARRANGE_LEFT = 32821, ID_ARRANGE_LR_CENTER = 32822, ID_ARRANGE_RIGHT = 32823,
                          ID_ARRANGE_UP = 32824, ID_ARRANGE_UD_CENTER = 32825, ID_ARRANGE_DOWN = 32826,
                          ID_ARRANGE_HORZ = 32956, ID_ARRANGE_VERT = 32955, ID_ORDER_TOP = 32818,
                          ID_ORDER_BOTTOM = 32819, ID_ORDER_FRONT = 32816, ID_ORDER_REAR = 32817,
                          ID_OBJECT_GROUP = 32827, ID_OBJECT_UN_GROUP = 32828, ID_MIRROR = 32832, ID_ROTATE = 32942,
                          ID_EDIT_SELECT_ALL = 57642, ID_EDIT_DELETE = 32796;

// The database link commands and the drop menu's linked objects.
inline constexpr unsigned ID_DB_CONNECT = 32888, ID_DB_OFFLINE = 32889, ID_DB_CHANGE = 32891, ID_DB_MENU = 33044,
                          ID_DROP_LINKED_TEXT = 32913, ID_DROP_LINKED_BARCODE = 32914, ID_DROP_LINKED_SYMBOL = 32931,
                          ID_DROP_LINKED_IMAGE = 32994;
// The artwork import: reached only as a command sent to the view.
inline constexpr unsigned ID_IMPORT_EPS = 32921;
// Clipart: insert outline clipart, register the selection as clipart, insert colour clipart.
inline constexpr unsigned ID_OBJECT_PICT = 32814, ID_OBJECT_PICT_ENTRY = 32834, ID_OBJECT_VNSYM_INS = 32849;
// Pictures and embedded documents, the ribbon's drop-down parents of the import and automatic
// placement lists and of the Edit menu's object insert, and the Escape key's end of in-place editing.
inline constexpr unsigned ID_INSERT_CLIP_ART = 33030, ID_INSERT_IMAGE = 33031, ID_INSERT_DOCUMENT = 33032,
                          ID_IMPORT_MENU = 33029, ID_INSERT_NEW_OBJECT_MENU = 57856, ID_EDIT_AUTO_PLACE = 33065,
                          ID_CANCEL_EDIT_CNTR = 32890;
// The view to itself: a record grid put aside is destroyed.
inline constexpr unsigned WM_RELEASE_RECORD_GRID = 0x8047;
// Design Clipart, and the frame's word that it took a symbol from the scan application.
inline constexpr unsigned ID_SYMBOLDATA = 32792;
inline constexpr unsigned WM_SYMBOL_RECEIVED = 0x500;

class CTapeModeDlg;
enum class PrintCommandResult;
class CCsvDlg;
class CMyPrintingDialog;
namespace card {
class CardJobFile;
}
struct PrintCommandUi;
struct PrintDialogView;
class CDrawPict;
class CNumbering;
class CProgressFuchidoraisDlg;
namespace trace {
struct TAG_BezierArray;
}

class CTavikView : public CScaleScrollView, public CDocumentView {
 public:
  // What a paint shows while the view draws nothing: the window colour its background is erased in.
  static constexpr std::uint32_t kViewBackgroundErase = 0xFFFFFF;

  CTavikView();
  ~CTavikView() override;

  // Joins the document (the view registers itself with it); null detaches.
  void AttachDocument(CTavikDoc* doc);
  // Creates the window as a child of `parent` (or a top-level one) and runs the initial update.
  bool CreateView(plat::Window* parent, const plat::Rect& rect);
  void OnInitialUpdate();

  // --- the document's seam ---
  CTavikDoc* GetDocument() const override { return m_pDoc; }
  bool IsLayoutView() const override { return true; }
  std::vector<CFrame*> GetSelection() const override { return m_selection; }
  bool IsSelected(const CFrame* obj) const override;
  void Select(CFrame* obj, bool add, bool invalidate) override;
  void Deselect(CFrame* obj) override;
  void UpdateSizeIndicator(const std::vector<CFrame*>& objects, bool mode) override;
  void BeginSelectionChange() override { ++m_nSelectionChanges; }
  void EndSelectionChange() override;
  std::array<std::uint32_t, 5> GetScreenColors() const override;
  void OnUpdate(CDocumentView* sender, int hint, CFrame* obj) override;
  int GetCurColor() const override { return m_nCurColor; }
  void SetCurColor(int index) override { m_nCurColor = index; }
  void OnUpdate(plat::View*, std::intptr_t hint) override { OnUpdate(nullptr, int(hint), nullptr); }
  plat::Point DocToClient(plat::Point p) const override;
  plat::Point ClientToDoc(plat::Point p) const override;
  void InvalObj(CFrame* obj) override;
  void InvalidateDocRect(const plat::Rect& rect) override;
  void InvalidateAll() override;
  bool GetTrackingFlag() const override { return m_bScrolledLastMove; }
  std::unique_ptr<plat::Dc> CreateClientDc() override;
  void BeginUndoStep() override;
  void EndUndoStep(bool changed) override;
  void DiscardUndoStep() override;

  // --- coordinates and services ---
  // The client pixels an object's redraw covers: its position with the cut frame it draws around
  // itself, widened for the handles when it is selected.
  plat::Rect ObjectScreenArea(CFrame* obj) const;
  // The client pixels InvalidateDocRect covers for a rectangle in document units.
  plat::Rect DocRectScreenArea(const plat::Rect& rect) const;
  plat::Rect ClientToDoc(plat::Rect r) const;
  plat::Rect DocToClient(plat::Rect r) const;
  void SnapToGrid(plat::Point& p) const;
  void DeselectAndRefresh(CFrame* obj);
  // The bounds of a list: mode 1 tracking rectangles, else positions; false for an empty list.
  static bool GetObjectListBounds(plat::Rect* out, const std::vector<CFrame*>& list, int mode);
  void ShowSizeText(plat::Rect& rect);
  // The size read-out, shown in the main frame's pane as well.
  void SetObjectSizeText(std::u16string text);
  const std::u16string& GetObjectSizeText() const { return m_strSizeText; }
  const std::u16string& GetCursorPositionText() const { return m_strCursorText; }
  CFrame* SelectedObjectAt(plat::Point p) const;
  void SelectObjectsInRect(plat::Rect r, bool add);
  void DuplicateSelection();
  void AutoScrollDrag();
  int GetActiveGridPitch() const;
  // The displayed extent of the page (split pages widened, turned pages swapped).
  plat::Size GetPageExtent() const;

  // --- zoom ---
  void SetZoomPercent(double zoom);
  void ZoomStepAt(plat::Point p, bool out);
  void ResetZoom();
  void UpdateZoomControls(double zoom);
  // The page after its setup or the zoom to the label, and a new or opened page (view_page.cpp).
  void ShowPageAtZoom(int zoom) override;
  void ResetToPage(int zoom) override;
  // The zoom below `zoom` that a page too large for it is tried at next; 10 ends the search.
  static int FitStepDown(int zoom);

  // --- alignment guides and equal spacing (document units) ---
  plat::Point SnapMoveToGuides(plat::Point p, plat::Point q) const;
  plat::Point SnapResizeToGuides(plat::Point p, int handle) const;
  plat::Point SnapMoveToEqualSpacing(plat::Point p, plat::Point q) const;
  plat::Point SnapResizeToEqualSpacing(plat::Point p, int handle, plat::Point q) const;
  void UpdateGuides(const plat::Rect& old, int handle, std::uint32_t flags);
  // The guide lines and spacing markers now on screen, in document units: each a line.
  struct GuideLine {
    plat::Point from, to;
    bool spacing;         // a spacing marker (blue), else an alignment guide
    bool dotted = false;  // the marker's line from an object to the marker column
  };
  const std::vector<GuideLine>& GetShownGuides() const { return m_guides; }
  // The dotted lines and arrows beside the column whose gaps the rectangle repeats.
  std::vector<GuideLine> SpacingMarkers(const plat::Rect& r) const;

  // --- mouse and keys ---
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  void OnLButtonDblClk(unsigned flags, plat::Point point) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnKeyDown(int key, int repeat, unsigned flags) override;
  bool OnMouseWheel(unsigned flags, int delta, plat::Point point) override;
  void OnPaint(plat::PaintSurface& surface) override;
  void OnSize(int cx, int cy) override;

  // --- commands ---
  const plat::CommandMap& GetCommandMap() const override;
  void OnViewZoomUp();
  void OnViewZoomDown();
  void OnViewZoomPert();
  void OnViewZoom100();
  // The print commands (view_print.cpp): the single-colour print, the quick print that picks
  // colour for a label of several inks or a label setup print for a label sheet, the colour
  // print.
  void OnFilePrint();
  // The print of the rows marked in the record grid: `printOnce` for each of them (at most 300),
  // the label left on the last printed row.
  PrintCommandResult PrintMarkedRows(CTavikDoc& doc, const std::function<PrintCommandResult()>& printOnce);
  // The running print command's progress window, null between prints.
  CMyPrintingDialog* m_pPrintingDlg = nullptr;
  // A print command's progress window (made with the view as its parent): shown from the print
  // dialog's OK until the command ends, the view's m_pPrintingDlg meanwhile; its page text says
  // the sheet page of a label setup print.
  class PrintProgressShown {
   public:
    PrintProgressShown(CTavikView& view, CMyPrintingDialog& progress);
    ~PrintProgressShown();
    PrintProgressShown(const PrintProgressShown&) = delete;
    PrintProgressShown& operator=(const PrintProgressShown&) = delete;
    void Show();

   private:
    CTavikView& m_view;
    CMyPrintingDialog& m_progress;
  };
  void OnFileEasyPrint();
  void OnFileColorfulPrint();
  // The colour print commands (view_color_print.cpp): one page per ink, and the same with the
  // gap adjustments edited in their dialog.
  void OnUpdateFileColorfulPrint(plat::CmdUI& ui);
  void OnFileColorfulAdjustPrint();
  void OnUpdateFileColorfulAdjustPrint(plat::CmdUI& ui);
  // The adjustment mode's dialog step; negative when the print does not go on.
  std::int32_t RunColorPrintDialog(const PrintDialogView& view);
  // A colour print command: its log entry, then the colour print of its mode outside any label
  // setup print.
  void RunColourPrintCommand(unsigned command, int mode);
  // The colour print of the mode (kColourPrintMode, kColourAdjustPrintMode) after the command's
  // log entry; `buildPage` builds each of `pageCount` sheet pages before its jobs.
  void RunColourPrint(int mode, std::function<void(int)> buildPage = {}, int pageCount = 1);
  // Tape mode (view_tape_mode.cpp): New File (Tape Mode) for the models that have it, the labels
  // built from the tape-mode dialog's lines (appended to `list`; the largest right edge of their
  // cut frames, 0 without text), and the page the labels get: turned when they are wider than the
  // model's threshold, as long as they need plus 2 mm within the tape limit (`lowered` when cut).
  void OnFileTapeMode();
  void OnUpdateFileTapeMode(plat::CmdUI& ui);
  // The part of the command that runs in the new label's view: the dialog, the labels, the page.
  void MakeTapeModeLabels(int previousOutputMode);
  int BuildTapeModeLayout(const CTapeModeDlg& dlg, CTavikDoc::ObjectList& list);
  static int TapeModeOrientation(int labelsAcross, ModelFlags model);
  static int TapeModePageLength(int extentAlong, ModelFlags model, bool* lowered);
  // Direct print (view_direct_print.cpp): the label printed without a dialog, with the link
  // values, record copies or copies a command-line print asks for.
  void OnFilePrintDirect();
  // Memory-card output (view_card_output.cpp): the card file chosen, the driver pointed at a job
  // file beside it; after the print the job replaces the card file, or the user learns it did not.
  bool ChooseCardFile(std::unique_ptr<card::CardJobFile>& job);
  void FinishCardOutput(card::CardJobFile& job, bool printed);
  // A print its dialog did not start (a length refused after the card file was chosen) leaves
  // the card as it was and says nothing of it.
  void DropCardOutput(std::unique_ptr<card::CardJobFile>& job);
  // The view's part of a print dialog: the database window's rows, the label setup print, the
  // redraw, and the card file chosen when the user asks for memory-card output (into `cardJob`;
  // `progress` then says where the jobs go).
  PrintDialogView PrintDialogSide(std::unique_ptr<card::CardJobFile>& cardJob, CMyPrintingDialog& progress);
  PrintCommandResult PrintDirect(const PrintCommandUi& ui);
  // Works out the inks the view's label uses (the application's used-ink state).
  void FindUsedInkColors();
  void OnObjectSelect();
  void OnRefreshScreen();
  void OnShapeCommand(unsigned id);
  void OnUpdateViewZoomUp(plat::CmdUI& ui);
  void OnUpdateViewZoomDown(plat::CmdUI& ui);
  void OnUpdateViewZoomPert(plat::CmdUI& ui);
  void OnUpdateObjectSelect(plat::CmdUI& ui);
  void OnUpdateObjCutMenu(plat::CmdUI& ui);
  void OnUpdateObjCutTools(plat::CmdUI& ui);
  void OnUpdateShapeCommand(plat::CmdUI& ui);

  // --- layout extent and placement on the tape (view_tape_layout.cpp) ---
  // An object's rectangle, normalised, united with the cut frame it owns and draws around itself;
  // a group's widened by its members' cut frames.
  static plat::Rect GetLayoutExtent(CFrame* obj);
  static void UniteMemberExtents(plat::Rect* accumulator, const CGroupFrame::MemberList& members);
  // The tape width the layout fills: the page width, or the strips of a split page less their
  // overlaps.
  static int GetUsableTapeWidth(const CTavikDoc& doc);
  // Lays the objects out across the tape and then along it (gaps after each object's right and
  // bottom edges); each placed object goes to the document (its entry in `list` is emptied) and
  // to the selection. 1 when an object would end beyond the coordinate range: it and the objects
  // after it stay in `list`, which the caller deletes; else 0.
  int PlaceObjectsOnTape(CTavikDoc::ObjectList& list, int gapX, int gapY, bool startAtFirst, bool keepSelection);
  // The same layout of the stored rectangles from (0, 0) on a tape `tapeWidthMm` wide, into
  // `destination` (a preview's list); the document is not touched.
  static int FlowObjectsOnTape(CTavikDoc::ObjectList& source, CTavikDoc::ObjectList& destination, int tapeWidthMm,
                               int orientation, int gapX, int gapY);
  // A group of the list's objects (the list is emptied), each member placed by fractions of the
  // group; null for an empty list.
  static std::unique_ptr<CGroupFrame> MakeGroupFromList(CTavikDoc::ObjectList& list);
  // The page's length fitted to its objects and its width to the loaded tape.
  void FitTapeLength();

  // --- arrangement commands (view_arrange.cpp) ---
  // The selection is one table with one selected cell (the second entry is the cell's object).
  bool IsTableCellSelection() const;
  bool SelectionHasFixedObject() const;
  void OnArrangeLeft();
  void OnArrangeLrCenter();
  void OnArrangeRight();
  void OnArrangeUp();
  void OnArrangeUdCenter();
  void OnArrangeDown();
  void OnArrangeHorz();
  void OnArrangeVert();
  void OnOrderTop();
  void OnOrderBottom();
  void OnOrderFront();
  void OnOrderRear();
  void OnObjectGroup();
  void OnObjectUnGroup();
  void OnMirror();
  void OnRotate();
  void OnEditSelectAll();
  void OnEditDelete();
  void OnUpdateArrange(plat::CmdUI& ui);
  void OnUpdateObjectGroup(plat::CmdUI& ui);
  void OnUpdateOrder(plat::CmdUI& ui);
  void OnUpdateObjectUnGroup(plat::CmdUI& ui);
  void OnUpdateMirror(plat::CmdUI& ui);
  void OnUpdateRotate(plat::CmdUI& ui);
  void OnUpdateEditSelectAll(plat::CmdUI& ui);
  void OnUpdateEditDelete(plat::CmdUI& ui);
  // The keys of the editing and settings commands (Delete, Ctrl+A, F6, F7, Ctrl+F7, Shift+F7,
  // Alt+Enter): the command runs when it is enabled; true when the key was one of them.
  bool OnCommandKey(int key);
  // The gaps the spacing commands used last, in millimetres.
  float m_fHorzSpacing = 2.0f;
  float m_fVertSpacing = 2.0f;
  // What the rulers read and keep (rulers.cpp): a ruler repaints fully when its flag is set, and
  // keeps where it drew the cursor marker.
  void MarkRulersDirty() { m_bHorzRulerDirty = m_bVertRulerDirty = true; }
  bool m_bHorzRulerDirty = true;
  bool m_bVertRulerDirty = true;
  int m_nHorzMarkerPos = 0;
  int m_nVertMarkerPos = 0;
  bool m_bHorzMarkerDrawn = false;
  bool m_bVertMarkerDrawn = false;
  // --- clipboard and drops of drawing objects (view_clipboard.cpp) ---
  // Registers the clipboard format of drawing objects once, before the first view's window.
  static void RegisterDrawObjectClipFormat();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  // Copy and Cut share one rule.
  void OnUpdateEditCopy(plat::CmdUI& ui);
  void OnUpdateEditPaste(plat::CmdUI& ui);
  // The clipboard keys (Ctrl+C, Ctrl+X, Ctrl+V and their Insert and Delete forms) run their
  // command when it is enabled; true when the key was one of them.
  bool OnClipboardKey(int key);
  // The object format of `data` read into the selection (`pasted` owns the objects until the
  // document takes them) or into the dropped-object list; false when the data could not be read,
  // which has been reported and leaves nothing behind.
  bool ReadClipboardObjects(const plat::DataObject& data, CTavikDoc::ObjectList& pasted);
  bool ReadDroppedObjects(const plat::DataObject& data);
  // The clean-ups at the end of a paste: cut data on a multi-strip page, copies of the label's
  // own outline.
  void RemoveCutDataForMultiStrip();
  void RemovePastedLabelOutlines();
  unsigned OnDragEnter(const plat::DataObject& data, unsigned keyState, plat::Point point) override;
  unsigned OnDragOver(const plat::DataObject& data, unsigned keyState, plat::Point point) override;
  void OnDragLeave() override;
  bool OnDrop(const plat::DataObject& data, unsigned effect, plat::Point point) override;
  // Objects of the last drop, at the drop point, for the drop menu's commands; the view owns them.
  CTavikDoc::ObjectList m_droppedObjects;

  // --- the database link and the record grid window (view_database.cpp) ---
  CCsvDlg* GetRecordGrid() const;
  bool IsRecordGridOpen() const override;
  std::optional<std::u16string> GetRecordFieldValue(int row, std::u16string_view field, int* found) const override;
  std::u16string GetRecordFieldNameList() const override;
  void CloseRecordGrid() override;
  void LinkDatabaseFile(const std::filesystem::path& dataFile) override;
  bool SaveLinkedData(const std::filesystem::path& dataFile, int encoding) override;
  bool IsRecordGridModified() const override;
  bool SaveRecordGridAs() override;
  // The grid's colours and tool bar, once in every idle period of the application.
  void RefreshRecordGridUi();
  // The grid follows the document's linked data file: opened, reloaded or closed.
  void SyncRecordGridWithDocument() override;
  void OnDbConnect();
  void OnUpdateDbConnect(plat::CmdUI& ui);
  // File, Import, "DXF File": offered while the label prints (output modes 1 and 4).
  void OnDxfInport();
  void OnUpdateDxfImport(plat::CmdUI& ui);
  // Insert Illustration, Insert Graphic and Insert Document (view_insert.cpp): a picture file as a
  // picture at the page origin, one undo step; a file that cannot be read or decoded is refused
  // with message 34147 and adds nothing. Offered while the label prints.
  void OnInsertClipArt();
  void OnInsertImage();
  void OnInsertDocument();
  void OnUpdateInsertClipArt(plat::CmdUI& ui);
  void OnUpdateInsertImage(plat::CmdUI& ui);
  void OnUpdateInsertDocument(plat::CmdUI& ui);
  void InsertPictureFile(const std::filesystem::path& file);
  void OnImportMenu();
  void OnUpdateImportMenu(plat::CmdUI& ui);
  void OnInsertNewObjectMenu();
  void OnUpdateInsertNewObjectMenu(plat::CmdUI& ui);
  void OnEditAutoPlace();
  void OnUpdateEditAutoPlace(plat::CmdUI& ui);
  void OnCancelEditInPlace();
  // Output mode 1 or 4: the label has printed objects.
  bool LabelPrints() const;
  // Clipart: Cliparts places a symbol file, Register Clipart saves the selection's outline as one,
  // Multi Color Cliparts places a colour clipart.
  void OnObjectPict();
  void OnObjectPmsymIns();
  void OnUpdateObjectPmsymIns(plat::CmdUI& ui);
  void OnObjectPictEntry();
  void OnUpdateObjectPictEntry(plat::CmdUI& ui);
  // One outline picture, not in any document, of the outlines of `list` moved to the origin; null
  // when none of them has an outline or the user keeps overflowing text (with `check`).
  std::unique_ptr<CDrawPict> BuildClipartFromObjects(const std::vector<CFrame*>& list, bool check);
  void OnDbChange();
  void OnUpdateDbChange(plat::CmdUI& ui);
  void OnDbOffline();
  void OnUpdateDbOffline(plat::CmdUI& ui);
  void OnDbMenu();
  void OnDropLinkedText();
  void OnDropLinkedBarcode();
  void OnDropLinkedSymbol();
  void OnDropLinkedImage();
  std::intptr_t OnCloseDatabase(std::uintptr_t, std::intptr_t);
  std::intptr_t OnRecordChanged(std::uintptr_t, std::intptr_t);
  std::intptr_t OnReleaseRecordGrid(std::uintptr_t, std::intptr_t);

  // --- colours, conversions, properties, settings and the context menu (view_colors.cpp,
  // view_convert.cpp, view_properties.cpp, context_menu.cpp) ---
  // Makes `index` the current colour and gives it to the selected objects, as one undo step.
  void ApplyColor(int index);
  void OnColorCommand(unsigned id);
  void OnUpdateColorCommand(plat::CmdUI& ui);
  void OnColorCmyk();
  void OnUpdateColorCmyk(plat::CmdUI& ui);
  void OnColorBarClose();
  void OnUpdateCustomColorSetting(plat::CmdUI& ui);
  void OnExtColorSet();
  void ConvertSelectionToCut(bool withUndo, bool askAboutOverflow);
  void ConvertSelectionToPrint(bool withUndo);
  void OnObjectChnCutf();
  void OnObjectChnPrintdata();
  void OnUpdateObjectChnCutf(plat::CmdUI& ui);
  void OnUpdateObjectChnPrintdata(plat::CmdUI& ui);
  void OnUpdateObjectChnMenu(plat::CmdUI& ui);
  void OnObjectProperty();
  void OnObjectBarcode();
  void OnTableProperties();
  void OnUpdateObjectProperty(plat::CmdUI& ui);
  void OnObjectBatchSetting();
  void OnGrid();
  void OnGridHide();
  void OnGridShow();
  void OnRButtonDown(unsigned flags, plat::Point point) override;
  // The context menu for a right click at `p` (document units) on the selection as it is: the
  // pop-up shown (0 editing, 1 table cells) and whether its rules enable each of its items (an
  // item is shown enabled only when its command is handled as well).
  std::vector<std::pair<unsigned, bool>> ContextMenuRules(plat::Point p, int* popup);
  // The selection in the document's stacking order, back first.
  std::vector<CFrame*> SelectionInDocumentOrder() const;
  // Re-fits the bordered text boxes of `list` (alone or in groups); when characters fell out of a
  // box, asks whether they may go: false when the user cancels.
  bool ConfirmTextOverflow(const std::vector<CFrame*>& list);
  // The next Paste puts the objects' top-left corner at the context menu's point.
  bool m_bPasteAtCursor = false;
  // The layout mode of the last bordered text box the properties rule looked at.
  bool m_bFrameTextKind = false;

  // --- outline placement and the artwork import (view_outline.cpp) ---
  // The label an inserted object goes on, in document units: the first label of a label sheet,
  // else the page.
  plat::Rect GetInsertTarget() const;
  // Where an inserted object puts its centre: the middle of the part of that label the window
  // shows (the label's middle when the window shows none of it).
  plat::Point GetInsertAnchor() const;
  // Moves an inserted object (made at the origin) so that its centre lies on the insert anchor,
  // then into the label along each axis where it fits there, then within the coordinate range.
  void PlaceInserted(CFrame& obj) const;
  // Moves an object left and then up so that its right and bottom edges stay within 32000.
  static void ClampPlacement(CFrame& obj);
  // A new outline picture of width x height (0 becomes 10) placed as an inserted object, holding
  // the points and path types (relative to its top-left, y downwards, drawn for that extent); in
  // a printing label it takes the view's current colour and the process-colour flag that goes
  // with it. The caller adds it to the document within its undo step.
  std::unique_ptr<CDrawPict> PlaceOutline(int width, int height, std::vector<plat::Point> points,
                                          std::vector<std::uint8_t> types);
  // Command 32921: the path outlines of an EPS or AI file as one closed outline picture.
  void OnImportEps();

  // --- the bordering command (view_bordering.cpp) ---
  void OnObjectFuchidore();
  void OnUpdateObjectFuchidore(plat::CmdUI& ui);
  // The selected printed objects as a 1-bit picture (bit 1 white) of the document area W x H at
  // (ox, oy), one pixel per quality + 1 units, every inked area grown by `distance`; false after
  // a message (an error or a cancel through `progress`).
  bool BuildBorderingRaster(plat::Bitmap* raster, int width, int height, int ox, int oy, int distance,
                            CProgressFuchidoraisDlg* progress, int quality, bool coarse);
  // Whether the bordering raster grows by the coarse dilation: distances over 200 units, or
  // whenever the user asked for the slow-processor mode.
  static bool BorderingDilatesCoarsely(int distance, bool slowProcessor);
  // Drops every traced figure that lies wholly inside an earlier one.
  static void RemoveEnclosedFigures(std::vector<trace::TAG_BezierArray>& outline);
  // Set while the bordering line is inserted: a symbol the scan program sends is ignored then.
  bool m_bBorderingBusy = false;

  // --- the scan application (view_scan_link.cpp) ---
  // Design Clipart: starts the scan application and makes this window its owner, or brings the
  // running one forward when it works for this window.
  void LaunchScanProgram();
  // The symbol the frame took: an outline picture in the middle of the view, one undo step.
  std::intptr_t OnSymbolReceived(std::uintptr_t wParam, std::intptr_t lParam);

  // --- table editing and objects aligned in table cells (view_table.cpp) ---
  // The one selected table with selected cells, in the cell tool; null otherwise.
  CFrame* SingleTableWithCells() const;
  bool DistributeRuleHolds(bool columns) const;
  bool CellAlignRuleHolds() const;
  void RunTableCommand(unsigned id, TableCommand command, bool alwaysChanged);
  void EqualizeCommand(unsigned id, bool columns);
  void AlignInCell(unsigned id);
  void OnObjectTableCombine();
  void OnUpdateObjectTableCombine(plat::CmdUI& ui);
  void OnObjectTableUncombine();
  void OnUpdateObjectTableUncombine(plat::CmdUI& ui);
  void OnObjectTableInsertRow();
  void OnObjectTableInsertCol();
  void OnUpdateObjectTableInsert(plat::CmdUI& ui);
  void OnObjectTableDeleteRow();
  void OnUpdateObjectTableDeleteRow(plat::CmdUI& ui);
  void OnObjectTableDeleteCol();
  void OnUpdateObjectTableDeleteCol(plat::CmdUI& ui);
  void OnObjectTableEqualityRow();
  void OnObjectTableEqualityCol();
  void OnUpdateObjectTableEqualityRow(plat::CmdUI& ui);
  void OnUpdateObjectTableEqualityCol(plat::CmdUI& ui);
  void OnObjectTableCellHeight();
  void OnObjectTableCellWidth();
  void OnTableCellAlignTopLeft();
  void OnTableCellAlignTopCenter();
  void OnTableCellAlignTopRight();
  void OnTableCellAlignMidLeft();
  void OnTableCellAlignMidCenter();
  void OnTableCellAlignMidRight();
  void OnTableCellAlignBtmLeft();
  void OnTableCellAlignBtmCenter();
  void OnTableCellAlignBtmRight();
  void OnUpdateTableCellAlign(plat::CmdUI& ui);
  void OnTableCellMargin();
  void OnCellAlignRefresh();
  void OnTableMenuButton();
  static std::vector<plat::CommandMap::Entry> TableCommandEntries();
  // The distances the cell alignment keeps from the cell's edges (settings 38 to 41).
  int m_nCellMarginTop = 0;
  int m_nCellMarginBottom = 0;
  int m_nCellMarginLeft = 19;
  int m_nCellMarginRight = 19;

  // --- automatic copies and serial numbering (view_auto_copy.cpp), placed on the tape as
  // PlaceObjectsOnTape does ---
  using FrameList = std::vector<CFrame*>;
  using OwnedFrames = CTavikDoc::ObjectList;
  using NumberingParts = std::vector<std::unique_ptr<CNumbering>>;
  // The three layouts of one source object (the first of `source`): true when every copy was
  // placed; the copies not placed are deleted.
  bool LayOutCopies(const OwnedFrames& source, int copies, int gapX, int gapY, bool startAtFirst);
  bool LayOutNumberedCopies(const OwnedFrames& source, const NumberingParts& parts, int values, int gapX, int gapY,
                            int repeat, bool startAtFirst);
  bool LayOutRecordCopies(const OwnedFrames& source, bool markedOnly, int gapX, int gapY, int repeat, bool startAtFirst);
  // Appends a numbering part for every numberable text of `objects` the model allows; the text
  // index counts every slot visited, across groups.
  static void CollectNumberingParts(NumberingParts& parts, const FrameList& objects, int* textIndex);
  // "Creating Layout..." with a progress of `steps` in the status bar while the returned guard lives.
  std::unique_ptr<class CStatusProgress> ShowLayoutProgress(int steps);
  void OnEditCopyLabel();
  void OnEditNumbering();
  void OnEditRecordLabel();
  void OnSequenceRepeatMenu();
  void OnUpdateEditCopyLabel(plat::CmdUI& ui);
  void OnUpdateEditNumbering(plat::CmdUI& ui);
  void OnUpdateEditRecordLabel(plat::CmdUI& ui);
  bool CanAutoCopy() const;
  bool CanNumber() const;
  bool CanCopyRecords() const;
  static std::vector<plat::CommandMap::Entry> AutoCopyCommandEntries();

  // --- label setup print (view_label_print.cpp): the design made whole sheet pages of copies,
  // numbers or records, shown in the preview and printed page by page ---
  void OnFilePrintLabelMenu() {}
  void OnUpdateFilePrintLabelMenu(plat::CmdUI& ui);
  void OnFileLabelPrintNumbering();
  void OnUpdateFileLabelPrintNumbering(plat::CmdUI& ui);
  void OnFileLabelPrintCopyLabel();
  void OnUpdateFileLabelPrintCopyLabel(plat::CmdUI& ui);
  void OnFileLabelPrintRecord();
  void OnUpdateFileLabelPrintRecord(plat::CmdUI& ui);
  void OnFileLabelPreviewNext();
  void OnFileLabelPreviewPrev();
  // Which kinds the quick print of a label sheet offers (bits of CLabelPrnSelectDlg::m_nAvailable).
  int AvailableLabelPrintKinds() const;
  // Builds sheet page `page` of the running label setup print; shows the preview when the run
  // starts. Always 0.
  int BuildCopyLabelPage(int page, int pageCount);
  int BuildNumberingLabelPage(int page, int pageCount);
  int BuildRecordLabelPage(int page, int pageCount);
  int BuildLabelPage(int page);
  // The labels `first` .. `first + count - 1` of the run, placed on the sheet's grid: false when
  // a label would leave the editing area or there is no template.
  bool LayOutCopiedLabels(const OwnedFrames& templateList, int total, int first, int count);
  // Label j shows number `numbers[j / copies]`.
  bool LayOutNumberedLabels(const OwnedFrames& templateList, const NumberingParts& items,
                            const std::vector<int>& numbers, int copies, int first, int count);
  bool LayOutRecordLabels(const OwnedFrames& templateList, int scope, int copies, int first, int count);
  // Places `labels` from `first` on on the grid from the top-left of the label before it; 1 when
  // a label would end beyond the coordinate range (it and the rest stay out).
  int PlaceLabelsOnSheet(OwnedFrames& labels, int pitchX, int pitchY, int first, int count, bool keepSelection);
  // Splits a one-page layout too long for `maximum` into sheet pages: 1 when split.
  int SplitOnePageLayout(int maximum, int* pageLength, int labelCount);
  // The label setup print given up: sheet rows back, pages and template gone.
  void DropLabelSetupPrint();
  // A copy of `source` whose enabled numbering items show their `step`-th successor; null when a
  // wire marker's numbered text comes out too small to print (the number is left out).
  static std::unique_ptr<CFrame> NumberedCopy(const CFrame& source, const NumberingParts& parts, int step);
  // The numbers 0 .. `numbers` - 1 whose copies print, in order.
  static std::vector<int> PrintedNumbers(const CFrame& source, const NumberingParts& parts, int numbers);
  // A copy of `source` holding the values of record `row` as its own.
  std::unique_ptr<CFrame> RecordCopy(const CFrame& source, int row);
  int m_nLabelPrintKind = 0;
  int m_nLabelLayoutMode = 0;
  int m_nLabelPageCount = 0;
  int m_nLabelsPerPage = 0;
  std::vector<int> m_arrLabelPageLength;
  int m_nFirstLabelOnPage = 0;
  int m_nCurrentLabelPage = 0;
  OwnedFrames m_lstLabelTemplate;
  NumberingParts m_lstNumberingItems;
  int m_nCopyLabelCount = 0, m_nCopyPageCount = 0;
  bool m_bCopyByPages = false;
  int m_nNumberCount = 0, m_nNumberCopies = 1;
  std::vector<int> m_arrPrintedNumbers;
  int m_nRecordScope = 0, m_nRecordCount = 0, m_nRecordCopies = 1;
  int m_nSavedSheetRows = 0;

  // --- print preview and data position previews (view_preview.cpp) ---
  void OnFilePrintPreview();
  // The end of every preview, before its button acts: a page of two columns that Print Preview
  // doubled gets its length back, the view is redrawn.
  void OnEndPrintPreview();
  // Previews the temporary preview layout just put into the document; it ends when the preview
  // prints or closes.
  void ShowPrintPreview();
  // The design back as it was before the temporary preview layout, with its page size and
  // modified flag.
  void EndLabelSetupPrint();
  std::intptr_t OnPreviewPrintMessage(std::uintptr_t, std::intptr_t);
  std::intptr_t OnPreviewColorPrintMessage(std::uintptr_t, std::intptr_t);
  std::intptr_t OnPreviewColorAdjustPrintMessage(std::uintptr_t, std::intptr_t);
  void OnFilePrintPreviewMenu() {}
  void OnUpdateFilePrintPreviewMenu(plat::CmdUI& ui);
  void OnFilePrintPreviewCopyLabel();
  void OnUpdateFilePrintPreviewCopyLabel(plat::CmdUI& ui);
  void OnFilePrintPreviewNumbering();
  void OnUpdateFilePrintPreviewNumbering(plat::CmdUI& ui);
  // The database data position preview: one copy of the selected linked object per record.
  void OnFilePrintRecord();
  void OnUpdateFilePrintRecord(plat::CmdUI& ui);
  // The numbering dialog's preview: the selected objects put aside for `values` numbered values
  // of `source`'s first object, `repeat` copies each, `gapX` and `gapY` inches apart, on a page
  // fitted to them when `fitTape`; previewed, then the design and its selection are back.
  void ApplyAutoCopy(int values, float gapX, float gapY, int repeat, const FrameList& source,
                     const NumberingParts& parts, bool fitTape);
  // Lets `dlg` preview its run through ApplyAutoCopy.
  void OfferNumberingPreview(class CNumberingDlg& dlg);
  // The data position previews' common road: the selected object put aside, `layOut` makes its
  // copies (false when not every one was placed: `tooLarge` says so), the page fitted to them,
  // the preview shown.
  void PreviewDataPositions(const std::function<bool()>& layOut, unsigned tooLarge);
  // The objects of the document that are not selected.
  FrameList UnselectedObjects() const;
  // Puts the design aside before a temporary preview layout, with its page size; copies of
  // `staying` come back into the document at once.
  void BeginTemporaryLayout(const FrameList& staying);
  // The page sized for a temporary layout: `length` along the feed, the printer's tape across.
  void SetTemporaryPage(int length);
  // Runs the preview with bar `barId`; a print or close button's action follows once it is gone.
  void RunPrintPreview(unsigned barId, bool restoreOnClose);
  // The single-colour print of the view's document (the confirmation already answered), page by
  // page through `buildPage` when it is set.
  void PrintSingleColourFromView(std::function<void(int)> buildPage, int pageCount);
  // After a print: the page drawn again as the print left it (the record row, the page size the
  // print dialog set), its rulers and scroll extent with it.
  void ShowPageAfterPrint();
  // The preview's print in one colour (mode 0) or by ink: every sheet page of a label setup print,
  // and the design back afterwards.
  void PrintFromPreview(int mode);
  // The first page's length of a temporary layout is longer than the model prints: say so.
  static void SayTooLong(int maximum);
  static std::vector<plat::CommandMap::Entry> PreviewCommandEntries();
  int m_nSavedPageLength = 0;
  int m_nSavedPageWidth = 0;
  bool m_bSavedModified = false;
  OwnedFrames m_savedDesign;
  bool m_bTemporaryLayout = false;
  // Print Preview shows a page of two columns at twice its length.
  bool m_bTwoColumnPreview = false;

  // --- text styles, the font box and the text printing options (text_style.cpp) ---
  void SyncTextToolState() override;
  const TextToolState& GetTextToolState() const { return m_textTool; }
  // The tool-bar style commands apply the button's state; the ribbon forms toggle it first.
  void OnTextStyle(unsigned id);
  void OnTextStyleRibbon(unsigned id);
  void OnUpdateTextStyle(plat::CmdUI& ui);
  void OnFontBox();
  std::intptr_t OnApplyFont(std::uintptr_t, std::intptr_t);
  void OnTextboxOption();
  void OnUpdateTextboxOption(plat::CmdUI& ui);
  static CTextToolFrame* TextToolFrame();
  TextToolState m_textTool;

  // Draws everything the screen shows onto `dc`, which covers `client` pixels of the view.
  void DrawScreen(plat::Dc& dc, const plat::Rect& client);
  void DrawPage(plat::Dc& dc);
  void DrawLabelSheet(plat::Dc& dc, bool outline);
  // The colour labels stand in: the label colour, or the label outline colour the label took.
  std::uint32_t LabelColor() const;
  void DrawGrid(plat::Dc& dc);
  void DrawSplitLines(plat::Dc& dc);
  void DrawSplitLegend(plat::Dc& dc);
  // The pixel size in document units at the current zoom.
  plat::Size PixelsToDoc(int cx, int cy) const;
  // The picture the view shows now (repainted first when something changed).
  const plat::Bitmap& ScreenPicture();

  bool m_bGuidesShown = false;
  bool m_bSpacingShown = false;
  // The selected objects in the order they were selected; changed only through the three
  // functions below, which keep the set of them that look-ups use.
  std::vector<CFrame*> m_selection;
  void ClearSelectionList();
  void AppendToSelection(CFrame* obj);
  void RemoveFromSelection(std::vector<CFrame*>::iterator at);
  // Open selection changes, and whether the read-outs are due when the last one ends.
  int m_nSelectionChanges = 0;
  std::unordered_set<const CFrame*> m_selectedSet;
  bool m_bSelectionReadOutsDue = false;
  std::uint32_t m_crBack = 0xC57D00;
  std::uint32_t m_crSheet = 0xFFFFFF;
  std::uint32_t m_crGrid = 0xE0E0E0;
  std::uint32_t m_crLabel = 0xFFFFFF;
  std::uint32_t m_crGuide = 0x8000FF;
  int m_nCurColor = 1;
  int m_nGuideDistance = 10;
  // Guides on (setting GuideSetNP).
  bool m_bGuideLines = true;
  // The last mouse position in client pixels, for the drag auto-scroll.
  plat::Point m_ptMouseClient;
  bool m_bAutoScroll = true;
  bool m_bScrolledLastMove = false;
  plat::Point m_ptCursorDoc;

 protected:
  bool IsPageTurned() const override;
  void OnScrolled() override;

 private:
  void OpenRecordGrid(const std::filesystem::path& path, const std::u16string& sheet);
  // Puts the grid window aside (hidden) to be destroyed from the message loop.
  void ReleaseRecordGrid();
  void PasteDroppedKind(ObjectKind kind);
  std::unique_ptr<CCsvDlg> m_pCsvDlg;
  std::vector<std::unique_ptr<CCsvDlg>> m_retiredCsvDlgs;
  // A new or opened label starts with the select tool, no cursor marks, fresh rulers and, when it
  // prints, the colour bar shown.
  void ResetEditingState();
  // Marks the picture stale; the next paint redraws it.
  void MarkDirty();
  // The page at `zoom` from the origin, at its size.
  void ShowPage(int zoom);

  CTavikDoc* m_pDoc = nullptr;
  plat::Bitmap m_screen;
  bool m_bDirty = true;
  // The screen mapping while the picture is drawn, none between paints.
  std::optional<plat::Mapping> m_paintMapping;
  std::u16string m_strSizeText;
  std::u16string m_strCursorText;
  std::vector<GuideLine> m_guides;
};

// Inches to two decimals, as the size and cursor read-outs show them.
std::u16string FormatInchPair(int x, int y);
// Grid line k of a pitch in document units: the same positions the grid is drawn at.
int GridLine(int pitch, int k);
// A coordinate moved to the nearer of its two grid lines.
int SnapCoordinate(int v, int pitch);
