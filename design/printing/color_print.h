#pragma once
// The colour print of a label: one page per ink the label uses, in the order the model prints its
// inks, each page only that ink's objects in black, the full-colour objects on a last page; a cut
// pass after it where the content asks for one. The adjustment mode hands the document's gap
// adjustments to the driver. Each copy is a job of its own.

#include <vector>

#include "design/printing/print_command.h"
#include "design/shell/model_flags.h"

class CTavikApp;
class CTavikDoc;

// The colour print modes (CTavikApp::m_printMode).
inline constexpr int kColourPrintMode = 1, kColourAdjustPrintMode = 2;

// The ink selectors of an ink-colour job's pages: the used inks (slots 1 to 15) in the model's
// order, then 0 (the colours as they are) when an object prints in full colour.
std::vector<int> InkPageSelectors(const CTavikApp& app);

// Whether the model has a colour job of the mode (the dispatcher would print something).
bool HasColourJob(ModelFlags model, int mode, int driverVersion);

// The colour job kind of the application's colour print mode and model: the ink-colour job, for
// most models after the two-pass preparation and followed by the cut pass when the content is 0.
PrintCommandResult DispatchPrintJob(CTavikDoc& doc, const PrintCommandUi& ui);

// The colour print command after its log entry: refuses a model without colour printing and a
// cut-only label, binds the model's printer, asks the dialog (ui.printDialog, in the mode) and
// runs one ink-colour job per copy, for a label setup print one for each sheet page that
// ui.buildPage builds. The print state is reset at the end.
PrintCommandResult PrintInColour(CTavikDoc& doc, int mode, const PrintCommandUi& ui);
