#pragma once
// What the template dialogs share to preview a label file: the page as the current model prints
// it, its mapping into the preview control, the tape with its strip joins, and the scroll bars
// along the page.

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/gdi/dc.h"
#include "platform/ui/ui_types.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

class CFrame;

namespace plat {
class Dialog;
class PaintSurface;
class ScrollBar;
}

namespace template_preview {

// A previewed page in 0.1 mm: its length, the tape width, the layout (0 one strip), the strip
// count and the orientation (1: the length runs down the preview).
struct Page {
  int length = 0, tapeWidth = 0, layoutMode = 0, strips = 2, orientation = 2;
  bool Upright() const { return orientation == 1; }
};

// The length in mm a preview shows: 10..3000, then within the model's shortest and longest page.
int ShownLengthMm(int lengthMm, ModelFlags model);
// Only the multi-strip models keep the file's strip count; the others print two strips.
int ShownStrips(int strips, ModelFlags model);
// The output mode a preview draws the objects in: 2 on the multi-strip models, 4 on bit 11
// without the cutter option (MD16) and on bits 19 and 26, else the file's.
int ShownOutputMode(int fileMode, ModelFlags model, bool md16CutterOption);
// The page extent (0.1 mm): across the strips (neighbours overlap by 10 mm) and along the tape.
plat::Size PageExtent(const Page& page);

// The page in the preview: a margin of a twentieth, the page's aspect kept along its length.
struct Mapping {
  int mx = 0, my = 0;
  plat::Size extent, viewport;
};
Mapping MapPage(const plat::Rect& client, const Page& page);
// The same page made smaller, its aspect kept, until its length fits within the margins too: the
// whole page shows and nothing is left to scroll.
Mapping FitPage(const plat::Rect& client, const Page& page);
// Sets the mapping on the dc with the page moved back by the scroll position (page units).
void ApplyMapping(plat::Dc& dc, const Mapping& mapping, plat::Point scroll);

// The tape filled with its colour and outlined in black.
void DrawTapePage(plat::Dc& dc, const Page& page, plat::COLORREF colour);
// Where the strips of a multi-strip page join, across the page: the ends of the strips (blue),
// then the starts of the next ones (red); none for a one-strip page.
std::vector<std::pair<int, plat::COLORREF>> StripJoins(const Page& page);
// The dotted joins of a multi-strip page (blue where a strip ends, red where the next starts),
// the outline drawn again over them.
void DrawStripGuides(plat::Dc& dc, const Page& page);

// Shows the range on the bar along the page and hides the other; a range of 0 hides both.
void ShowScrollRange(plat::ScrollBar* horizontal, plat::ScrollBar* vertical, int range, bool upright);
// Where a bar goes for a scroll action: the page step is a tenth of the range, the line step a
// fifth of that (each at least 1), the result within 0..hi.
int ScrollTarget(int code, int thumb, int pos, int lo, int hi);
// Moves the bar for a user's scroll action (SBN_NOTIFY_SCROLL); false when it stays.
bool Scroll(plat::ScrollBar& bar, int code, int thumb);

// One of the active layout view's screen colours (0 back, 1 sheet, 2 grid, 3 label, 4 guide);
// without a view, its setting (white when unset).
plat::COLORREF ViewScreenColour(std::size_t index, int setting);

// The layout view's colours, for a file older than the colours of its own.
inline constexpr plat::COLORREF kViewBackColor = plat::RgbColor(0, 125, 197);
inline constexpr plat::COLORREF kViewSheetColor = plat::RgbColor(255, 255, 255);
// Draws `objects` on `page` over `back`: the tape filled with `sheet`, its strip joins, the
// objects in output mode `mode`, moved by the bars' positions, with the range along the page set
// on the bars. An object that throws ends the drawing there (the exception goes on to the caller).
void DrawPageObjects(plat::PaintSurface& surface, const Page& page, plat::COLORREF back, plat::COLORREF sheet,
                     const std::vector<std::unique_ptr<CFrame>>& objects, int mode, plat::ScrollBar* horizontal,
                     plat::ScrollBar* vertical);
// Draws a label file on a tape `tapeWidthMm` wide as the bound model prints it, in the output
// mode the model gives its objects, moved by the bars' positions, with the range along the page
// set on the bars; false when the file cannot be read (the preview is then left as it was).
bool DrawLabelFile(plat::PaintSurface& surface, const std::filesystem::path& file, int tapeWidthMm,
                   plat::ScrollBar* horizontal, plat::ScrollBar* vertical);
// A template dialog's preview of its selected file (an empty path: none, the back colour only),
// with the bars `hbar` and `vbar` of the dialog. `valid` and the dialog's OK say whether the
// selection may be taken: a file that was drawn, or none. True when a file was drawn.
bool DrawSelectedFile(plat::PaintSurface& surface, const std::filesystem::path& file, int tapeWidthMm,
                      plat::Dialog& dialog, unsigned hbar, unsigned vbar, bool& valid);

}  // namespace template_preview
