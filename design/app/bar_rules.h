#pragma once
// The rules the main window's bars follow, kept apart from the widgets: which model start-up
// picks, which colour swatches a model offers, which colours the colour lists show, the zoom
// slider's steps and the stored quick-access row.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "design/shell/model_flags.h"
#include "design/shell/dialogs/color_combo.h"
#include "design/shell/tavik_app.h"

// The first model of the start-up priority list that has a printer; 0 when none has.
ModelFlags ChooseStartupModel(ModelFlags foundModels, bool builtInK7DriverName, bool builtInA7DriverName);

// Colour-bar controls of the fill colours start-up and file opening show and hide.
inline constexpr unsigned IDC_COLOR_WHITE = 32844, IDC_COLOR_DARKBLUE = 32845, IDC_COLOR_DARKGREEN = 32843,
                          IDC_COLOR_GREEN = 32853, IDC_COLOR_GRAY = 32855, IDC_COLOR_ORANGE = 32879,
                          IDC_COLOR_PROCESS = 32856, IDC_COLOR_PROCESS_OFF = 32857;

// How start-up lines the colour bar up with the model.
struct ColorBarAlignment {
  std::vector<unsigned> shown;
  std::vector<unsigned> hidden;
  bool hideProcessSwatches = false;
  // The view's current colour index goes back to black when it is one of these.
  std::vector<int> resetIndices;
};
ColorBarAlignment AlignColorBar(ModelFlags model);

// The swatches a model offers on the colour bar after each selection change, by colour index:
// white 4, dark blue 5, dark green 6, green 7, gray 9, orange 10 and the three custom colours.
struct SwatchOffer {
  bool white = true, darkBlue = true, darkGreen = true, green = true, gray = true, orange = true;
  bool custom = false;
};
SwatchOffer OfferedSwatches(ModelFlags model);

// The zoom a new label opens at by its page width (0.1 mm): 100 % up to 100 mm, 75 % up to
// 200 mm, else 50 %.
int ZoomForPageWidth(int pageWidth);

// Zoom slider positions 0..80 and zoom percentages.
int ZoomOfSliderPosition(int position);
int SliderPositionOfZoom(int zoom);
inline constexpr int kZoomLevels[] = {10, 25, 50, 75, 100, 150, 200, 400, 800};

// The stored quick-access row: `count` command ids as 32-bit little-endian values and a 16-bit
// byte-sum check. Nullopt when the size or the check does not hold.
std::optional<std::vector<std::uint32_t>> ParseQuickAccessState(std::uint32_t count, std::span<const std::uint8_t> bytes);

// The cut-shape bar is offered for every model but the oldest three (bits 3, 14, 15).
bool OffersCutShapeBar(ModelFlags model);
// The colour-bar command works while the document prints (output mode 1 or 4).
bool ColorBarCommandEnabled(int outputMode);
