#pragma once
// "Print Preview" of tape mode: the label the tape-mode dialog would make, drawn on a white tape
// over grey, whole in the window ("Full view") or filling it across the tape and scrolled along it
// ("Expand View"). Print closes it with OK; the objects shown belong to it.

#include "design/document/tavik_doc.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

// Where the tape lands in a drawing area: the tape's logical size in 0.1 mm, the pixels per unit,
// the device origin, and the scroll ranges (0.1 mm) of the bars across x and y.
struct TapePreviewMapping {
  int drawnLength = 0;    // 0.1 mm along the tape
  int drawnWidth = 0;     // 0.1 mm across it
  plat::Size extent;      // the tape in 0.1 mm, x and y
  double scale = 0;       // pixels per 0.1 mm
  plat::Point origin;     // device position of the tape's (0, 0)
  int rangeX = 0, rangeY = 0;
};

class CTapeModePreview : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 232;
  static constexpr unsigned IDC_FULL_VIEW = 1306, IDC_EXPAND_VIEW = 1307, IDC_AREA = 1325, IDC_VSCROLL = 1326,
                            IDC_HSCROLL = 1327;

  explicit CTapeModePreview(plat::Window* parent = nullptr);

  // The tape's geometry in an area of `client` pixels for the fields below, the bar along the
  // tape at `scrollPos` (0.1 mm); `wideFormat`: the model's shortest tape is 30 mm.
  static TapePreviewMapping Map(int lengthMm, int widthMm, int multiStrip, int strips, int orientation,
                                bool fullView, bool wideFormat, plat::Size client, int scrollPos);

  bool OnInitDialog() override;
  // The drawing area and the two bars follow the client edges (the bars 2 pixels inside the
  // right and bottom edges, the area up to them).
  void OnSize(int cx, int cy) override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnFullView();
  void OnExpandView();
  void OnScroll(plat::Notification& note);
  // Paints the area: grey, the white tape with its black edge, the blue dashed end of a tape of
  // 400 mm or less, and the objects.
  void DrawTapePreview(plat::PaintSurface& surface);

  CTavikDoc::ObjectList m_lstObjects;
  int m_nLength = 400;
  int m_nWidth = 100;
  int m_bMultiStrip = 0;
  int m_nOrientation = 2;
  int m_nStrips = 2;
  int m_bFullView = 1;
  // Logical width and height of the drawing area and its two margins, for the scroll ranges.
  plat::Rect m_rcView{};
  plat::ScrollBar* m_sbVert = nullptr;
  plat::ScrollBar* m_sbHorz = nullptr;

 private:
  TapePreviewMapping CurrentMapping(plat::Size client) const;
  void SetupScrollBars();
  void ShowView(bool full);
};
