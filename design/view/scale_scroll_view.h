#pragma once
// The zooming scroll base of the layout view: document units (1/10 mm) shown at a zoom
// percentage with a 50-pixel margin, scroll bars over a fixed canvas of 30000 x 30000 units, the
// preset zoom steps and the check that keeps a page inside the 16-bit device range.

#include <array>

#include "platform/base/geometry.h"
#include "platform/gdi/dc.h"
#include "platform/ui/frame_window.h"

class CScaleScrollView : public plat::View {
 public:
  static constexpr int kMargin = 50;
  static constexpr int kCanvas = 30000;
  static constexpr std::array<int, 9> kZoomPresets{10, 25, 50, 75, 100, 150, 200, 400, 800};

  // One preset step; a zoom that is no preset stays as it is.
  static int ZoomStepUp(int zoom);
  static int ZoomStepDown(int zoom);

  CScaleScrollView();

  // The screen mapping with the scroll origin, and without any origin (for converting sizes).
  plat::Mapping ScreenMapping() const;
  plat::Mapping ZoomMapping(double zoom) const;
  void OnPrepareDC(plat::Dc& dc) const;
  void PrepareZoomDC(plat::Dc& dc) const;

  void SetLogicalSize(int cx, int cy);
  void SetZoom(double zoom, bool redraw);
  void RecalcDeviceSize();
  // The page (swapped when turned) stays within -32767 ... 32766 device units at `zoom`.
  bool CheckZoomFits(int cx, int cy, double zoom) const;
  void ScrollToDevicePos(int x, int y);
  plat::Point GetScrollPosition() const;
  // The highest position a bar can take.
  int GetScrollLimit(int bar) const;
  void UpdateScrollBars();
  void DoScroll(int bar, int code, int pos);

  void OnHScroll(int code, int pos) override { DoScroll(plat::SB_HORZ, code, pos); }
  void OnVScroll(int code, int pos) override { DoScroll(plat::SB_VERT, code, pos); }
  void OnSize(int cx, int cy) override;
  bool OnMouseWheel(unsigned flags, int delta, plat::Point point) override;

  double GetZoom() const { return m_dZoom; }
  plat::Size GetDeviceSize() const { return m_sizeDevice; }
  plat::Size GetPageStep() const { return m_sizePage; }
  plat::Size GetLineStep() const { return m_sizeLine; }

  plat::Size m_sizeTotal;
  plat::Size m_sizeDevice;
  plat::Size m_sizePage;
  plat::Size m_sizeLine;
  bool m_bInScrollUpdate = false;
  bool m_bScrollRecalcPending = false;
  int m_nPixPerCmX = 0;
  int m_nPixPerCmY = 0;
  int m_nUnitsPerCm = 0;
  double m_dZoom = 100.0;
  int m_nLabelPrintState = 0;

 protected:
  // The page is shown turned (length down the screen).
  virtual bool IsPageTurned() const { return false; }
  // A scroll position changed: the whole picture moves.
  virtual void OnScrolled() {}

 private:
  void MeasureScreen();
  // Steps 2 to 6 of the range computation; `redraw` false while a scroll action recomputes.
  void ComputeRanges(bool redraw);
  int logPixelsX_ = 96;
  int logPixelsY_ = 96;
};
