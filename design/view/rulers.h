#pragma once
// The rulers beside the layout view: an inch scale along the top and the left that lines up with
// the view at its zoom and scroll position, the label page as a white band, and a red marker at
// the mouse cursor's document position. They read everything from the frame's active layout view.

#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/ui/control_bars.h"

class CTavikView;

// One tick of a ruler scale: where it lies (1/10 mm along the ruler) and how tall it is drawn.
struct RulerTick {
  enum Kind { Small, Half, Labelled };
  int pos = 0;
  Kind kind = Small;
  float inches = 0;
};

// The tick step in inches at a zoom percentage.
float RulerStep(int zoom);
// Where the scale stops (1/10 mm): 30000, or less where the view's device range ends.
int RulerLimit(const CTavikView& view, bool vertical);
// The ticks from 0 up to `limit` at a zoom.
std::vector<RulerTick> RulerTicks(int zoom, int limit);

class CRulerBar : public plat::ControlBar {
 public:
  static constexpr int kThickness = 26;

  CRulerBar() : CRulerBar(false) {}
  // Docked along the frame's top (the vertical twin: its left).
  bool Create(plat::Window* frame, unsigned id);

  void OnIdleUpdateCmdUI() override;
  void OnPaint(plat::PaintSurface& surface) override;
  void OnSize(int cx, int cy) override;

  // The picture the ruler shows now (repainted first when it was invalidated).
  const plat::Bitmap& Picture();
  // The ruler's mapping of document units onto its pixels for `view`.
  plat::Mapping RulerMapping(const CTavikView& view) const;

  int m_nLastScrollPos = 0;
  plat::LogFont m_lfLabel;

 protected:
  explicit CRulerBar(bool vertical);

 private:
  // The frame's active view when it is a layout view; null otherwise (print preview, none).
  CTavikView* ActiveLayoutView() const;
  // The whole pane repaints at the next paint.
  void InvalidatePane();
  void DoPaint(plat::Dc& dc);
  void DrawScale(plat::Dc& dc, const CTavikView& view);
  // The ruler's client size in document units of the view.
  plat::Size ExtentInDoc(const CTavikView& view) const;
  void DrawMarker(const CTavikView& view, int pos, int oldPos, bool removeOld);

  bool m_bVertical;
  plat::Bitmap m_picture;
  bool m_bRepaint = true;
};

class CRulerBarVert : public CRulerBar {
 public:
  static constexpr int kThickness = 24;
  CRulerBarVert() : CRulerBar(true) {}
};
