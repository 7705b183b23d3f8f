#pragma once
// The document whose page and settings a job takes: that of the main frame's active view.

class CTavikDoc;

// The active view's document; a document with the default page when there is none (no main
// window yet, or a view without a document).
const CTavikDoc& PrintDocument();
