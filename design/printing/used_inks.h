#pragma once
// The inks a label uses, as the print road and the printer driver need them: one used flag per
// ink slot, whether an object prints in full colour (CMYK), and whether the label needs more than
// one ink.

class CTavikApp;
class CTavikDoc;

// Fills the application's used-ink state (`m_usedColor`, `m_processColor`, `m_multiColor`) from
// the document's objects. Cut frames and bordering lines carry no ink; a full-colour object other
// than a group marks no ink slot of its own. The model decides whether several inks are possible.
void FindUsedInkColors(const CTavikDoc& doc, CTavikApp& app);
// The same for the program's application object.
void FindUsedInkColors(const CTavikDoc& doc);

// Whether a layout of the document would print in colour: it prints (output mode 1 or 4), is not
// split into strips, and the last look at its inks found several or full colour.
bool IsColorPrintable(const CTavikDoc& doc);
