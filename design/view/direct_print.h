#pragma once
// The direct print of a label named on the command line with the direct-print switches.

class CTavikView;
class CTavikCmdLineInfo;

// Prints the view's label as the command line asks ("prep" link values, "prec" one label per
// record, "pcopy" copies). Failures say why through the message box; the exit status: 0 when
// the job reached the printer's port, 1 otherwise.
int RunDirectPrint(CTavikView& view, CTavikCmdLineInfo& info);
