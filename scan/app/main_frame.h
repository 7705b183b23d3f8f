#pragma once
// The scan application's main window: menu, tool bar with the zoom box, symbol bar, image bar
// with the threshold slider, status bar with the cursor position; the picture commands (read
// and save images, scanning) and the symbol commands (new, read, save, and the hand-over to the
// design program on closing).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/control_bars.h"
#include "platform/ui/frame_window.h"
#include "scan/app/scan_dialogs.h"
#include "symbolfile/symbol_data.h"

#include "scan/editor/scan_doc.h"

class CTavikScanView;

inline constexpr unsigned ID_FILE_NEW_SYMBOL = 32816, ID_FILE_READ_SYMBOL = 32774, ID_FILE_SAVE_SYMBOL = 32775,
                          ID_FILE_READ_IMAGE = 32773, ID_FILE_SAVE_IMAGE = 32776, ID_SELECT_SCANNER = 32771,
                          ID_READ_SCANNER = 32772, ID_VIEW_IMAGE_BAR = 32801, ID_VIEW_SYMBOL_BAR = 32802,
                          ID_VIEW_TOOLBAR = 59392, ID_VIEW_STATUS_BAR = 59393, ID_CURSOR_PANE = 59143,
                          ID_THRESHOLD_LABEL = 32826, ID_THRESHOLD_SLIDER = 32827, ID_ZOOM_BOX = 1224,
                          ID_FILE_CLOSE = 57602;
// Messages to the view: show or hide the picture behind the outline, the zoom box's zoom, the
// threshold slider's value.
inline constexpr unsigned WM_SCAN_BACKGROUND = 0x0501, WM_SCAN_ZOOM = 0x0503, WM_SCAN_THRESHOLD = 0x0510;

class CMainFrame : public plat::FrameWindow {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The window with its bars, its document and its view; false when a part cannot be made.
  bool Create();
  const plat::CommandMap& GetCommandMap() const override;
  bool OnClose() override;
  // The menu and bars, and the zoom box, which a polygon being drawn or a missing picture greys.
  void OnIdleUpdateCmdUI() override;

  scan::CTavikScanDoc* GetDocument() const { return m_pDoc.get(); }
  CTavikScanView* GetView() const { return m_pView.get(); }

  // What the document and the view ask of the frame.
  void SetZoomBox(int percent);
  void SetThresholdSlider(int value);
  void EnableResizing(bool enable);
  unsigned GetBarStyle(int index) const;
  void SetCursorPosition(int x, int y);
  void RebuildZoomList();

  // The symbol commands.
  int QuerySaveChanges();
  int CreateNewSymbol();
  int ReadSymbol();
  int SaveSymbol();
  void CopySymbolData(TAG_SymbolData* copy);
  int TransmitSymbol();

  // The picture commands.
  void OnFileReadImage();
  void OnFileSaveImage();
  void OnSelectScanner();
  void OnReadScanner();
  int ScanImageCallback(const scan::IKImage* picture, int status, int value1, int value2);

  plat::ToolBar m_wndToolBar, m_wndSymbolBar, m_wndImageBar;
  plat::StatusBar m_wndStatusBar;
  CNewSheetDlg m_newSizeDlg;
  int m_cursorX = 0, m_cursorY = 0;
  // The sub-folder of the last symbol read, kept for the whole run.
  std::u16string m_symbolSubFolder;

 private:
  bool IsToolBusy() const;
  void OnFileNew() { CreateNewSymbol(); }
  void OnFileReadSymbol() { ReadSymbol(); }
  void OnFileSaveSymbol() { SaveSymbol(); }
  void OnUpdateNotBusy(plat::CmdUI& ui);
  void OnUpdateSaveSymbol(plat::CmdUI& ui);
  void OnUpdateSaveImage(plat::CmdUI& ui);
  void OnToggleBar(unsigned id);
  void OnUpdateBar(plat::CmdUI& ui);
  void OnUpdateCursorPane(plat::CmdUI& ui);
  void OnZoomBox();
  void OnThresholdChanged();

  std::unique_ptr<scan::CTavikScanDoc> m_pDoc;
  std::unique_ptr<CTavikScanView> m_pView;
};
