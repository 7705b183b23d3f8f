#pragma once
// The print command's dialog step: the print dialog shown, and its choices turned into the page
// length and width, the print content, the strips and the copies of the job.

#include <cstdint>
#include <functional>
#include <utility>

#include "design/printing/print_dialog.h"
#include "design/shell/model_flags.h"

class CTavikDoc;
namespace plat {
class Window;
}

// Bits of the dialog step's result.
inline constexpr std::int32_t kPrintDialogMarkedRows = 0x1;
inline constexpr std::int32_t kPrintDialogFittedLength = 0x2;
inline constexpr std::int32_t kPrintDialogCancelled = std::int32_t(0x80000000u);

// The page length fitted to the objects: their extent along the feed plus 2 mm, within the
// model's limits.
std::int32_t FittedPageLength(const CTavikDoc& doc, ModelFlags model);

// The page length fitted to the objects as above and the tape width of the bound printer's
// settings (the document keeps its width while no printer is bound); the document is marked
// modified when its length or width in millimetres changes.
void FitPageToObjects(CTavikDoc& doc, ModelFlags model);

// The page length a job with the automatic length uses: the objects' extent along the feed plus
// 2 mm, twice that for a page of two columns, within the model's limits.
std::int32_t FittedJobLength(const CTavikDoc& doc, ModelFlags model);

// After a two-column job, the page of one column again: the fitted length with only its lower
// limit when the job fitted its length, else half the job's length; at most 1000 mm.
void RestoreSingleColumnPage(CTavikDoc& doc, ModelFlags model, bool fitted);

// The page the bound printer's settings describe, (length, width) in 1/10 mm: the paper less its
// allowances, the tube printers' tape width from their paper code; (0, 0) while no printer is
// bound.
std::pair<std::int32_t, std::int32_t> PrinterSettingsPage(ModelFlags model);

// Shows the print dialog for `doc` (bound model printer and locked settings expected) and
// applies its choices. Negative when the print does not go on (the page is then taken back from
// the printer settings); else the flag bits above with the copies in bits 16 to 31.
std::int32_t RunPrintDialog(CTavikDoc& doc, const PrintDialogView& view = {}, plat::Window* parent = nullptr);
// The same with a print dialog made by the caller (the colour print dialog of the adjustment mode).
std::int32_t RunPrintDialog(CTavikDoc& doc, CTavikNewPrnDlg& dlg, const PrintDialogView& view, plat::Window* parent);
