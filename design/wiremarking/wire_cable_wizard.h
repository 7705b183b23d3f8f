#pragma once
// The wire and cable marking menu: one picture per label type. A click on one makes the layout
// view place a new label of that type as its drawing tool would, and the new label's properties
// operation ends the menu and opens the label's wizard. Also the drawing tools of the seven types
// (shapes 30 to 36) that place the labels.

#include <cstdint>

#include "platform/ui/dialog.h"

class CTavikView;

class CWireCableWizard : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 277;
  static constexpr unsigned IDC_DISPLAY_AT_STARTUP = 1931;
  // The pictures of the seven usable types in hover order (hover value 1 to 7), then the two
  // hidden ones.
  static constexpr unsigned kPictures[] = {1922, 1923, 1924, 1925, 1926, 1927, 1928};
  static constexpr unsigned IDC_MARKING_STRIP = 1929, IDC_PATCH_PANEL = 1930;
  static constexpr unsigned kHandCursor = 284;

  explicit CWireCableWizard(plat::Window* parent = nullptr);
  ~CWireCableWizard() override;

  bool OnInitDialog() override;
  // Enter never closes the menu; Escape cancels it.
  bool PreTranslateKey(int virtualKey) override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  std::optional<plat::Cursor> OnSetCursor(plat::Point point) override;

  // The type under `point` (dialog client coordinates): 1 to 7, 0 for none. Edges count; the
  // first picture in the list wins.
  int HitPicture(plat::Point point) const;

  int displayAtStartup = 0;
  int hoveredPicture = 0;

  // The layout view the menu places labels in; the main frame's layout view unless a caller sets
  // one.
  CTavikView* view = nullptr;
};

// Registers the tools of shapes 30 to 36 that place the seven label types, and the wizards the
// labels' properties operation runs.
void RegisterWireMarkingTools();
