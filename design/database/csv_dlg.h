#pragma once
// The record grid window: a modeless tool window over the layout view holding the records of one
// CSV, TXT or workbook file in its grid (row 0 the field names, column 1 the print marks, records
// from row 1 and fields from column 2). It is the only store of the linked database: the
// document's linked values, the print loops' marked records and the current record come from it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/database/ms_hflex_grid.h"
#include "platform/ui/control_bars.h"
#include "platform/ui/dialog.h"
#include "platform/ui/wait_cursor.h"

namespace plat {
class GridControl;
}

class CTavikDoc;
class CExcelFacade;
class CFrame;

// Set by a left press in the mark column of a record row; the next mouse release in the grid
// consumes it.
extern bool g_bMarkClickPending;

// Private messages between the view and the grid window (wParam and lParam 0).
inline constexpr unsigned WM_CLOSE_DATABASE = 0x501;   // grid window or loader -> view
inline constexpr unsigned WM_LOAD_DATABASE = 0x502;    // grid window -> itself
inline constexpr unsigned WM_REFRESH_GRID_UI = 0x503;  // idle processing -> grid window
inline constexpr unsigned WM_RECORD_CHANGED = 0x504;   // grid window -> view

// Text encoding codes of a data file (the Save dialog's encoding items are 0 to 3).
enum DatabaseEncoding : int {
  kEncodingUtf16 = 0, kEncodingUtf16BigEndian = 1, kEncodingUtf8 = 2, kEncodingAnsi = 3,
  kEncodingUnusable = 4, kEncodingUnopenable = 5,
};

// False for the characters a worksheet name cannot hold.
bool IsValidSheetNameChar(char16_t c);

// The open error of a data file: the message, the file, and the reason when there is one.
std::u16string OpenErrorText(const std::filesystem::path& path, const std::u16string& reason);

// "Reading file data..." and the progress of a long read or write in the main window's status bar,
// from 0 to `maximum`; shown only when `show` and the main window has the elements, hidden again
// when this ends.
class CStatusProgress {
 public:
  // `textId` is the text shown beside the progress ("Reading file data..." unless given).
  CStatusProgress(bool show, int maximum, unsigned textId = 34175);
  ~CStatusProgress();
  CStatusProgress(const CStatusProgress&) = delete;
  CStatusProgress& operator=(const CStatusProgress&) = delete;
  void SetPos(int pos);
  // Shows the progress so far and tells whether the user pressed Escape to stop the work; other
  // input is dropped from the first call on until this ends. False while nothing is shown.
  bool CancelRequested();

 private:
  plat::StatusBar* bar_ = nullptr;
  std::unique_ptr<plat::EscapeWatch> escape_;
};

class CCsvDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 183;
  static constexpr unsigned IDC_GRID = 1279;
  static constexpr unsigned IDC_EDIT_CELL = 1086;
  static constexpr unsigned IDR_TOOLBAR = 185;
  static constexpr unsigned ID_FIELD_NAME_DISPLAY = 32904;
  static constexpr unsigned ID_NUMBER_OF_ROWS = 32884;

  explicit CCsvDlg(plat::Window* parent = nullptr);
  ~CCsvDlg() override;

  // --- lookups of the document's linked values (they read the grid on every call) ---
  std::u16string GetFieldValue(int row, std::u16string_view field, int* found) const;
  std::u16string GetImageFieldValue(int row, std::u16string_view field, int* found) const;
  std::u16string GetSymbolFieldValue(int row, std::u16string_view field, int* found) const;
  // As GetFieldValue without the flag; an existing but empty cell gives " ".
  std::u16string GetTextFieldValue(int row, std::u16string_view field) const;
  // Every field name in column order, each followed by a tab.
  std::u16string GetFieldNameList() const;

  // --- the print loops' records ---
  int CountMarkedRows() const;
  // The grid row of the n-th marked row (n from 1); -1 when there is none.
  int GetMarkedRow(int n) const;
  int GetRecordCount() const { return m_grid.GetRows() - 1; }
  // Makes the row current and brings it into view; the caller sets the document's record row.
  void GoToRow(int row);

  // --- services of the loaders and the editing commands ---
  void FormatGrid(bool fit);
  void NumberRows();
  // Sets or clears one row's print mark; row 0 means every row.
  void MarkRow(bool mark, int row);
  void SetModified(bool modified) { m_bModified = modified; }
  void UpdateTitle();
  // Each column's widest row (the upper one of equals), -1 where none is wider than twelve spaces.
  std::vector<int> FindWidestCells() const;
  // The selection as first column, first row, last column, last row.
  void GetSelection(int out[4]) const;
  // The window's message box; an empty caption reads "Error".
  int ShowMessage(std::u16string_view text, std::u16string_view caption, unsigned type);
  int ShowMessageById(unsigned id, unsigned type = plat::MB_ICONEXCLAMATION);
  // The mark that counts under the current user-interface language.
  static std::u16string RowMark();

  // --- database files (text files here, workbooks by extension) ---
  // False when the file did not load: the grid's records are then as they were before, and
  // m_bLoadCancelled tells whether the user stopped the load (the encoding, source and sheet name
  // are then as they were too).
  bool LoadDatabaseFile(const std::filesystem::path& path);
  bool DetectEncoding(const std::filesystem::path& path);
  bool ParseRecordLine(int row, int* startCol, std::u16string_view line, bool continued);
  std::u16string BuildRowText(int row) const;
  void WriteByteOrderMark(std::string& out) const;
  bool SaveTextFile(const std::filesystem::path& path);
  // The loaders' closing steps: row captions, formats, the document's record row, marks, title.
  void FinishLoad(int records);
  // The failure path of a load: the document's link cleared and, unless printing from the shell
  // (or `always`), the view told to close this window.
  void FailLoad(bool always = false);
  // Shows the status bar's text element with `text` and its progress element; false (nothing
  // shown) when there is no bar or it has no text element.
  static bool ShowStatusProgress(plat::StatusBar* bar, std::u16string_view text);

  // --- the window ---
  bool OnInitDialog() override;
  // Neither Esc nor the close box ends the window: the view does.
  void OnCancel() override;
  bool OnClose() override { return false; }
  void OnSize(int cx, int cy) override;
  const plat::CommandMap& GetCommandMap() const override;
  std::intptr_t OnLoadDatabase(std::uintptr_t, std::intptr_t);
  std::intptr_t OnRefreshUi(std::uintptr_t, std::intptr_t);
  // The editing buttons by the focus, the clipboard and the selection.
  void UpdateToolBarButtons();
  // The commands of the window's keys wait while the cell editor has the keys.
  void OnUpdateAccelerated(plat::CmdUI& ui);
  void OnGridRowColChange();
  void OnFieldNameDisplay();
  // "Number of Rows": the grid grows or shrinks at its end to the count the dialog takes.
  void OnNumberOfRows();
  // Save As of the database: path, type and encoding chosen in the file dialog.
  bool SaveDatabaseAs();
  // --- the pointer on the grid ---
  void OnDblClickGrid();
  void OnMouseDownGrid(int button, int shift, int x, int y);
  void OnMouseUpGrid(int button, int shift, int x, int y);
  // The linked objects of the selected fields, as the drag offers them: every linked text, then
  // (unless the label is cut only) every linked barcode and image, then every linked symbol, each
  // kind in column order, stacked from the top.
  std::vector<std::unique_ptr<CFrame>> MakeFieldObjects();
  void DragSelectedFields();
  // The context menu of a right press on a record's field.
  void ShowGridMenu(int row, int col);

  // --- editing (csv_dlg_edit.cpp) ---
  static constexpr unsigned ID_CUT = 32881, ID_COPY = 32882, ID_PASTE = 32883, ID_INSERT_ROW = 32885,
                            ID_DELETE_ROW = 32886, ID_DELETE_CELLS = 32887, ID_ADD_TO_LAYOUT = 32878,
                            ID_ADD_TEXT = 32911, ID_ADD_BARCODE = 32912, ID_ADD_SYMBOL = 32929, ID_ADD_IMAGE = 32992,
                            ID_PRINT_ROW = 32908, ID_DO_NOT_PRINT_ROW = 32909, ID_NEXT_CELL = 32859,
                            ID_PREVIOUS_CELL = 32860;
  static constexpr unsigned IDR_MENU = 185, IDR_ACCELERATORS = 179;
  static constexpr unsigned kMsgMarkedRows = 34168, kMsgPasteCut = 34169, kMsgPasteShape = 34170,
                            kMsgPasteShapeHelp = 34171, kMsgWholeRows = 34174;
  void OnCut();
  void OnCopy();
  void OnPaste();
  void OnInsertRow();
  void OnDeleteRow();
  void DeleteSelectedCells();
  void OnPrintRow();
  void OnDoNotPrintRow();
  void OnNextCell();
  void OnPreviousCell();
  // True when no row of the selection is marked for printing.
  bool IsSelectionUnmarked() const;
  // The largest number of tabs in one line and the number of carriage returns.
  static std::pair<int, int> MeasureClipboardText(std::u16string_view text);
  void MoveToNextRow();
  // The in-place editor over the current cell: opened (its text selected), and closed with its
  // text written into the cell.
  void BeginCellEdit();
  void PositionEditBox();
  void OnEditSetFocus();
  void OnEditKillFocus();
  void OnOK() override;
  void OnGridScroll();

  // --- linked objects from the selected columns (csv_dlg_layout.cpp) ---
  void OnAddSelectedToLayout();
  void OnAddText();
  // A linked text (60 units high at (0, y)), barcode (its code's size at (0, y)), image or symbol
  // (500 units square at (0, y) until its picture sizes it) of the field in column `col`, showing
  // row `row`: what the add-to-layout commands and the field drag make.
  std::unique_ptr<CFrame> MakeLinkedText(int col, int row, int y) const;
  std::unique_ptr<CFrame> MakeLinkedBarcode(int col, int row, int y) const;
  std::unique_ptr<CFrame> MakeLinkedImage(int col, int row, int y) const;
  std::unique_ptr<CFrame> MakeLinkedSymbol(int col, int row, int y) const;
  bool CanAddPrintedObjects() const;
  void OnUpdateAddPrinted(plat::CmdUI& ui);
  void OnAddBarcode();
  void OnAddSymbol();
  void OnAddImage();
  plat::ToolBar& GetToolBar() { return m_toolBar; }
  plat::GridControl* GetGridControl() const { return m_gridControl; }

  CMSHFlexGrid m_grid;
  bool m_bAccelEnabled = false;
  plat::Window* m_pView = nullptr;
  bool m_bModified = false;
  std::filesystem::path m_strFilePath;
  std::vector<int> m_pRowFlags;
  int m_nEncoding = kEncodingAnsi;
  bool m_bTabSeparated = false;
  bool m_bExcelSource = false;
  std::u16string m_strSheetName;
  bool m_bLoadCancelled = false;

  static constexpr unsigned kMsgIncompatibleEncoding = 43150;
  static constexpr unsigned kMsgOpenError = 34146;
  static constexpr unsigned kMsgWriteError = 34157;
  static constexpr unsigned kMsgBadPath = 34176;
  static constexpr unsigned kMsgDiskFull = 34177;
  static constexpr unsigned kMsgAccessDenied = 34178;
  static constexpr unsigned kMsgTooManyRows = 34173;
  static constexpr unsigned kMsgReading = 34175;

 protected:
  void LayOut();
  void RefreshGridControl();
  bool IsActiveWindow() const;
  plat::ToolBar m_toolBar;
  plat::GridControl* m_gridControl = nullptr;
  int m_shownTopRow = -1;
  // The document of the owning view; null without one.
  CTavikDoc* GetDocument() const;
  bool LoadTextFile(const std::filesystem::path& path);
  bool LoadWorkbook(const std::filesystem::path& path);
  bool ReadWorksheet(CExcelFacade& excel, const std::filesystem::path& path, const std::u16string& name, bool* reported);
  bool SaveWorkbook(const std::filesystem::path& path);
  // Sends the view the record-changed message when the grid's current row is the document's.
  void NotifyIfCurrentRecord();
  // The selection's first and last row and column.
  struct Block {
    int top, left, bottom, right;
  };
  Block SelectedBlock() const;
  void ScrollSelectionIntoView();
  // Row captions, the fixed row's widths for the count, and the flags from the marks.
  void AfterRowCountChange();
  // Adds the objects made for the selected columns to the layout in one undo step, selected.
  void AddLinkedObjects(std::vector<std::unique_ptr<CFrame>> objects);
};
