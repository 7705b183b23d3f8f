#pragma once
// How product labels of one size lie on a model's tape or sheet: the model's printable limits, the
// direction the labels take, the checks of a setup and the page length it needs.

#include <cstdint>
#include <string>

#include "design/shell/model_flags.h"

namespace new_sheet {

// Widest printable area across the tape in millimetres.
int MaxPrintWidthMm(ModelFlags model);
// Longest page the setup accepts in millimetres.
int MaxPrintLengthMm(ModelFlags model);
// The page length in inches that the dialog's length field may hold.
float LimitLengthInches(float inches, ModelFlags model, bool multiStrip, int stripKind);
// The preview's page length limits, 0.1 mm.
int LimitPreviewLength(int length, ModelFlags model);
// Inches to millimetres with one decimal, as the dialog rounds them.
double InchToMm(double inches);

struct Setup {
  double width = 0, height = 0, radius = 0;  // inches
  double gapColumns = 0, gapRows = 0;        // inches
  int columns = 1, rows = 1;
  int direction = 0;  // 0: the width lies across; 1: the height does
};

struct Check {
  unsigned focus = 0;          // the control to focus; 0 when the setup passes
  std::u16string message;      // what the user is told
  int lengthMm = 0;            // the page length the labels need, when they pass
};

// Brings out-of-range values into range (in `setup`) and says what was wrong, or gives the
// page length.
Check CheckSetup(Setup& setup, ModelFlags model);

// The preview's drawing values, 0.1 mm, and the direction they decide.
struct PreviewLayout {
  int width = 0, height = 0, corner = 0, gapColumns = 0, gapRows = 0;
  int columns = 1, rows = 1;
  int across = 0;  // A: printable width
  int length = 0;  // L: page length along the feed
  int direction = 0;
};
PreviewLayout LayOut(const Setup& setup, ModelFlags model, int direction);

}  // namespace new_sheet
