#pragma once
// The main frame of tavikdesign: the one top-level window with the ribbon, the classic tool bars,
// the status bar with its zoom slider, the colour bar and the side bars around the label pane. It
// keeps the state the bars share, receives symbols from the scan application over the user's
// socket, and lines the colour swatches up with the model and the selection.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/app/color_bar.h"
#include "design/app/table_cell_align_panel.h"
#include "design/app/text_bar.h"
#include "design/view/cell_align_frame.h"
#include "design/view/tavik_view.h"
#include "design/view/rulers.h"
#include "design/view/scan_link_frame.h"
#include "libs/scanlink/symbol_payload.h"
#include "design/document/document_view.h"
#include "design/document/status_bar_frame.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/control_bars.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/local_server.h"
#include "platform/ui/recent_file_list.h"

class CTavikDoc;

// Command ids the frame and its bars use.
inline constexpr unsigned ID_FILE_NEW = 57600, ID_APP_EXIT = 57665, ID_VIEW_RULER = 59398,
                          ID_VIEW_RULER_VERT = 59399,
                          ID_VIEW_COLOR_BAR = 59400, ID_VIEW_TEXT_BAR = 32954, ID_VIEW_CUTSHAPE_BAR = 32869,
                          ID_ZOOM_SLIDER = 33071, ID_EDIT_FONT = 33077, IDC_ZOOM_CUSTOM = 33066,
                          ID_ALWAYS_DISABLED = 32971, ID_INDICATOR_CAPS = 59137, ID_INDICATOR_NUM = 59138,
                          ID_STATUS_SIZE = 33072, ID_STATUS_CURSOR = 33073, ID_STATUS_ZOOM_RATE = 33076,
                          IDC_TOOLBAR_ZOOM = 1975;
// The document commands and the texts of their file prompts.
inline constexpr unsigned ID_FILE_OPEN = 57601, ID_FILE_SAVE = 57603, ID_FILE_SAVE_AS = 57604,
                          ID_LABEL_FILE_FILTER = 61703, ID_PROMPT_SAVE_COPY = 61704;
// The page commands: Tape Setup, Product Label Mode (its state only) and the zoom to the label.
inline constexpr unsigned ID_FILE_SHEET_SETUP = 32795, ID_NAMEPLATE_MODE = 33079, ID_VIEW_ZOOM_OPTIMAL = 33082;
// The entries of the recent-file list.
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616, kRecentFileCount = 4;

// The ribbon with its font box, zoom boxes and stored quick-access row.
class CTavikRibbonBar : public plat::RibbonBar {
 public:
  // Loads the layout, lists the fonts and restores the quick-access row: 1, or 0 when the
  // layout cannot be loaded.
  int LoadRibbon(plat::Window* frame, unsigned resourceId);
  int AddFontName(std::u16string_view name);
  std::u16string GetSelectedFontName() const;
  void GetFontNameList(std::vector<std::u16string>& names) const { names = m_fontNames; }
  void SetFontName(std::u16string_view name);
  // Selects the zoom in every zoom box, adding it when it is missing and the page can take it.
  void UpdateZoomCombo(int zoom, bool fits);

  // The quick-access row stored by the settings store ("QATvolume", "QuickAccessToolBar").
  static std::u16string QuickAccessKeyPath();

 private:
  CStringArray2 m_fontNames;
};

// The classic tool bar with the zoom drop-down in place of button 32771.
class CTavikToolBar : public plat::ToolBar {
 public:
  bool Create(plat::Window* frame);
};

// The side bars of alignment and order commands, at the right only.
class CSideBar : public plat::ToolBar {
 public:
  bool Create(plat::Window* frame, unsigned id);
  int m_nCreated = 0;
};

class CMainFrame : public plat::FrameWindow,
                   public CDocumentFrame,
                   public CTextToolFrame,
                   public CStatusBarFrame,
                   public CCellAlignFrame,
                   public CScanLinkFrame {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Creates the window, every bar, and the pane of `doc`; false when a bar cannot be made.
  bool Create(std::unique_ptr<CTavikDoc> doc);
  // A new document in the pane (the frame keeps it).
  void SetDocument(std::unique_ptr<CTavikDoc> doc);
  CTavikDoc* GetDocument() const { return m_pDoc.get(); }
  CTavikView* GetLayoutView() const { return m_pPane.get(); }

  // The document's seam.
  const plat::Palette* GetPalette() const override { return nullptr; }
  CDocumentView* GetActiveView() const override { return m_pPane.get(); }
  void OnUpdateFrameTitle(const std::u16string& title) override;
  int CalcFitZoom(double lengthMm, double widthMm) const override;
  std::filesystem::path PromptSaveFileName(const std::filesystem::path& proposed, bool saveCopy) override;
  void PostAppExit() override;

  // --- the page: its setup, the zoom to the label and the room a fitting zoom measures
  // (main_frame_page.cpp) ---
  void ShowColorBar() override;
  plat::Rect GetToolBarButtonRect(unsigned id) const override { return m_wndToolBar.GetButtonRect(id); }
  bool RenewDocument() override;
  void ShowColorSwatch(ColorSwatch id, bool show) override;
  void PostCommand(unsigned id) override;
  // The pixels the window leaves the page: its size less the side bars, the ribbon, the status
  // bar and the margins around the page.
  plat::Size PageRoom() const;
  void OnFileSheetSetup();
  void OnZoomToLabel();
  // Product Label Mode has a state but does nothing when chosen.
  void OnProductLabelMode() {}
  void OnUpdateProductLabelMode(plat::CmdUI& ui);

  // --- the recent-file list, offered in the ribbon's application menu (recent_files.cpp) ---
  void AddToRecentFileList(const std::filesystem::path& path) override;
  // Reads the list from the settings and shows it.
  void LoadRecentFiles();
  void RemoveRecentFile(int index);
  // The list's entries at the end of the application menu.
  void ShowRecentFiles();
  plat::RecentFileList m_recentFiles;

  // Symbols from the scan application: true when the record was taken.
  bool OnCopyData(std::span<const std::uint8_t> payload);
  // Listens for symbols at the user's socket of this process; false when it cannot.
  bool ListenForSymbols();
  static std::filesystem::path SymbolSocketPath(int processId);
  void StopListening() { m_symbolServer.Close(); }

  void ShowBars(int show);
  void SetObjectSizeText(std::u16string_view text) override;
  void SetCursorPositionText(std::u16string_view text) override;
  // The same with the text of a string of the resources.
  void SetObjectSizeText(std::uint32_t stringId);
  void SetCursorPositionText(std::uint32_t stringId);
  // Applies a zoom typed or chosen as "<n>%" when the page can take it; the boxes show the zoom
  // in force afterwards.
  void ApplyZoomText(std::u16string_view text);
  // The text controls (the text bar and the ribbon's Font panel) as the view uses them.
  std::u16string GetRibbonFontName() const override { return m_wndRibbonBar.GetSelectedFontName(); }
  void SetRibbonFontName(std::u16string_view name) override { m_wndRibbonBar.SetFontName(name); }
  bool IsTextToolBarButtonChecked(unsigned command) const override { return m_wndTextBar.IsButtonChecked(command); }
  void CheckTextToolBarButton(unsigned command, bool checked) override { m_wndTextBar.CheckButton(command, checked); }
  bool GetRibbonFontBoxText(std::u16string* text) const override;
  std::vector<std::u16string> GetFontNameList() const override;
  plat::Rect GetMainWindowScreenRect() const override { return GetWindowRect(); }
  plat::Rect GetFontBoxButtonRect() const override;
  plat::StatusBar* GetStatusBar() override { return &m_wndStatusBar; }
  void OnTextBarFontSelected();
  void UpdateToolPane(COLORREF tapeColor, CTavikDoc* doc, CDocumentView* view);
  // The colour bar as the layout view's colour commands use it.
  void RefreshToolPane(CTavikDoc* doc, CDocumentView* view) override {
    UpdateToolPane(theApp().GetColorRgb(0), doc, view);
  }
  void ShowColorButtons() override { m_wndColorBar.ShowColorButtons(); }
  void HideColorButtons() override { m_wndColorBar.HideColorButtons(); }
  bool AreColorButtonsShown() const override { return m_wndColorBar.AreColorButtonsShown(); }
  bool IsProcessColorAllowed() const override { return m_processColorAllowed != 0; }
  // Start-up and file opening: swatches of the model's colours, the view's colour moved to black
  // when the model lacks it.
  void AlignColorBarWithModel(ModelFlags model);

  void OnZoomSlider();
  void OnZoomCombo();
  void OnToolBarZoom();
  // Shows the zoom on the slider, the rate pane and the zoom boxes.
  void ShowZoom(int zoom) override;
  // The zoom boxes offer the zoom levels the document's page can be shown at.
  void SetZoomText();
  // Shows or hides both rulers.
  void OnViewRuler();
  void OnUpdateViewRuler(plat::CmdUI& ui);
  void OnViewColorBar();
  void OnUpdateViewColorBar(plat::CmdUI& ui);
  void OnUpdateViewCutShapeBar(plat::CmdUI& ui);
  void OnViewCutShapeBar();
  void OnViewBar(unsigned id);
  void OnViewTextBar();
  void OnUpdateViewBar(plat::CmdUI& ui);
  void OnUpdateAlwaysDisabled(plat::CmdUI& ui);
  void OnUpdateEditFont(plat::CmdUI& ui);
  void OnEditFont();
  void OnUpdateIndicator(plat::CmdUI& ui);
  const plat::CommandMap& GetCommandMap() const override;

  CTavikRibbonBar m_wndRibbonBar;
  plat::StatusBar m_wndStatusBar;
  CTavikToolBar m_wndToolBar;
  plat::ToolBar m_wndSelectBar, m_wndObjectBar, m_wndHelpBar, m_wndCutShapeBar, m_wndTableBar;
  CColorBar m_wndColorBar;
  // The panel of the alignments of objects in a table cell: made hidden with the frame.
  CTableCellAlignNewDlg m_wndCellAlign{this};
  // Shows and enables the panel when `hide` is 0; otherwise does nothing.
  void ShowCellAlignPanel(int hide, plat::Point point) override;
  CTextBar m_wndTextBar;
  CSideBar m_wndSideBar1, m_wndSideBar2;
  // The rulers along the top and the left of the layout view.
  CRulerBar m_wndRuler;
  CRulerBarVert m_wndRulerVert;
  TAG_SymbolData m_receivedSymbol;
  // CScanLinkFrame: the application's shared window table and the symbol received last.
  CFileMapping* GetScanOwnerTable() override;
  TAG_SymbolData& GetReceivedSymbol() override { return m_receivedSymbol; }
  std::array<CColorSwatch*, 41> m_swatches{};
  int m_processColorAllowed = 1;
  int m_16ColorDisplay = 0;
  // Called when the window is closed by the user (the application ends its loop).
  std::function<void()> m_onClosed;

  bool OnClose() override;

 private:
  plat::ToolBar* BarOf(unsigned id);
  std::unique_ptr<CTavikDoc> m_pDoc;
  std::unique_ptr<CTavikView> m_pPane;
  plat::LocalMessageServer m_symbolServer;
};
