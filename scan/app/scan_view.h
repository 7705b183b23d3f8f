#pragma once
// The scan application's only view: the 1-bit picture at the chosen zoom with the grid and the
// outline over it, the zoom commands, and the editing tools that turn mouse and keys into the
// document's operations; Copy, Cut and Paste of whole loops through the desktop clipboard.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/ui/frame_window.h"
#include "scan/app/scan_dialogs.h"
#include "scan/editor/scan_doc.h"

class CMainFrame;

inline constexpr std::array<int, 14> kScanZoomLevels = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 400, 800};
// The largest picture side a window shows (16-bit window coordinates).
inline constexpr int kMaxViewPixels = 0x7FFF;

// The next zoom level up (+1) or down (-1); 100 for a value that is no level.
int NextZoom(int direction, int zoom);
// The smallest grid interval (inches) drawn at a zoom and resolution; 0 when every interval is.
double MinimumGridInterval(int zoom, unsigned dpi);

// The tilt of a line drawn from a point (dx, dy) view pixels away, in 1/100 degree; -1 for none.
int TiltDirection(int dx, int dy);
// The grid line nearest to v for grid lines `step` apart, limited to `limit`; v itself without a step.
int SnapToGrid(int v, int step, int limit);
// Where an arrow key takes a coordinate on a grid of lines `step` apart, moving by `direction`
// (-1 or +1): from a line (or within one pixel of it) a whole step on, else to the next line.
int GridKeyTarget(int v, int step, int direction);
// The square a circle is drawn in, dragged from `from` to `to`: the side is the smaller extent,
// each direction kept; the far corner is returned.
plat::Point SquareCorner(plat::Point from, plat::Point to);
// The step of an arrow key in picture pixels with Shift or Ctrl held.
int ArrowKeyStep(bool shift, bool control);
// The number of the loops' clipboard format.
unsigned ScanClipboardFormat();

// Clipboard format of the scan application's loops.
inline constexpr char16_t kScanClipboardFormat[] = u"TAVIKSCAN ST Draw Object Format";

class CTavikScanView : public plat::ScrollView, public scan::ScanDocumentView {
 public:
  enum Tool : int { kToolNone = 0, kToolTilt = 2, kToolEdit = 3, kToolMovePoint = 4, kToolAddPoints = 5,
                    kToolPolygon = 8, kToolSelectRect = 9, kToolCircle = 10, kToolMoveLoops = 11 };

  CTavikScanView();
  ~CTavikScanView() override;
  const plat::CommandMap& GetCommandMap() const override;

  scan::CTavikScanDoc* GetScanDocument() const { return m_pDoc; }
  void SetScanDocument(scan::CTavikScanDoc* doc);

  // ScanDocumentView: what the document asks of its view.
  void ResetView() override;
  void SetEditTool() override { SetTool(kToolEdit); }
  plat::Rect ClientRect() const override { return GetClientRect(); }
  int Zoom() const override { return zoom; }
  void SetZoomAndRebuild(int z) override;
  void ShowBackground(bool show) override { SendMessage(0x0501, show ? 3 : 0, 0); }
  void RebuildDisplayPicture() override { RebuildDisplay(1); }
  void UpdateView() override;

  void SetTool(int t);
  int RebuildDisplay(int force);
  int CanZoom(int z) const;
  int SetZoom(int z);
  void ZoomAt(int direction, int x, int y);
  void FullRedraw();

  void OnDraw(plat::PaintSurface& surface) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnLButtonDblClk(unsigned flags, plat::Point point) override;
  void OnRButtonDown(unsigned flags, plat::Point point) override;
  void OnRButtonUp(unsigned flags, plat::Point point) override;
  void OnKeyDown(int virtualKey, int repeat, unsigned flags) override;
  void OnKeyUp(int virtualKey, int repeat, unsigned flags) override;
  void OnHScroll(int code, int pos) override;
  void OnVScroll(int code, int pos) override;
  bool OnMouseWheel(unsigned flags, int delta, plat::Point point) override;
  void OnActivateView(bool activate, plat::View* activateView, plat::View* deactiveView) override;

  // Keeps what the window shows now, so that a gesture's shapes are drawn over it alone.
  void SaveBackground();
  // The cursor of the tool or zoom mode.
  void UpdateCursor();

  // Window point -> scrolled view pixel (clamped to the picture) and 0.1 mm ((-1, -1) outside).
  plat::Point ToViewPixels(plat::Point window) const;
  plat::Point ViewPixelsToTenthMm(plat::Point view) const;
  plat::Point TenthMmToViewPixels(plat::Point tenthMm) const;

  // Commands.
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomLevel(unsigned id);
  void OnStandardView();
  void OnAreaZoom(unsigned id);
  void OnDisplayBackground();
  void OnSetGrid();
  void OnEditTool();
  void OnAddPoints();
  void OnDrawPolygon();
  void OnDrawCircle();
  void OnMakeOutline();
  void OnAdjustTilt();
  void OnDeletePolygon();
  void OnHideLine();
  void OnDeletePoints();
  void OnStraightCurved();
  void OnDelete();
  void OnUndo();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();

  // The window's messages from the frame and the document.
  std::intptr_t OnBackgroundMessage(std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t OnZoomMessage(std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t OnThresholdMessage(std::uintptr_t wParam, std::intptr_t lParam);

  plat::Point pressPoint, lastPoint, currentPoint;
  int moved = 0;
  int zoom = 100;
  int displayZoom = 100;
  int zoomCursor = 0;
  std::optional<plat::Dib> displayPicture;
  int backgroundMode = 3;
  CGridSelDlg gridSettings;
  std::uint32_t gridColour = 0;
  std::vector<plat::Point> polygonPoints;
  plat::Point keyMoveOffset;
  int tool = kToolNone;
  int toolBeforeKeyMove = kToolNone;
  int toolBeforeZoomCursor = kToolNone;
  int backgroundValid = 0;
  plat::Bitmap backBuffer;
  int rubberDrawn = 0;
  int pressOnCurrent = 0;
  int polygonInProgress = 0;
  int hasSelection = 0;
  int currentIsNode = 0;
  plat::Point pastePoint{-1, -1};

 private:
  scan::CTavikScanDoc* m_pDoc = nullptr;
  // The arrow keys' offset of the selected loops in picture pixels (keyMoveOffset in 0.1 mm).
  plat::Point keyMovePixels_;
  CMainFrame* Frame() const;
  void SelectPoint(int index);
  void DrawGrid(plat::Dc& dc);
  void DrawTransient(plat::Dc& dc);
  void TrackTo(plat::Point view);
  // Grid snap of a point in view pixels (tools 8 and 10) and of one in 0.1 mm (polygon points,
  // a dragged node); both leave the point as it is while snapping is off.
  plat::Point SnapViewPoint(plat::Point view) const;
  plat::Point SnapPoint(plat::Point tenthMm) const;
  void AbandonShape();
  // Delete Polygon: the selected loops deleted; the Delete key keeps the tool, the commands end in Edit.
  bool DeleteSelectedLoops(bool toEditTool);
  void InvalidateChain();
  void InvalidateView(const plat::Rect& viewRect, int widen);
  void StartKeyMove();
  void KeyMove(int virtualKey);
  void EndKeyMove();
  void RepaintWithTool();
  void UpdateScrollSizes();
  void ReportCursor(plat::Point tenthMm);
  void OnUpdateZoomLevel(plat::CmdUI& ui);
  void OnUpdateZoomIn(plat::CmdUI& ui);
  void OnUpdateZoomOut(plat::CmdUI& ui);
  void OnUpdateAreaZoom(plat::CmdUI& ui);
  void OnUpdateNoPolygon(plat::CmdUI& ui);
  void OnUpdateDisplayBackground(plat::CmdUI& ui);
  void OnUpdateEditTool(plat::CmdUI& ui);
  void OnUpdateShapeTool(plat::CmdUI& ui);
  void OnUpdateOutlineCommands(plat::CmdUI& ui);
  void OnUpdateSelection(plat::CmdUI& ui);
  void OnUpdateNode(plat::CmdUI& ui);
  void OnUpdateDelete(plat::CmdUI& ui);
  void OnUpdateUndo(plat::CmdUI& ui);
  void OnUpdatePaste(plat::CmdUI& ui);
  void OnUpdateThreshold(plat::CmdUI& ui);
};
