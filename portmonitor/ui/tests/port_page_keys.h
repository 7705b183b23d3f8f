#pragma once
// The port page's hidden Option dialog reached as a user reaches it, on a port sheet that the port
// monitor's library opened in another program's road: through the toolkit at the windows' points.

#include <QString>

class QWidget;

namespace port_page_keys {

struct ChordAnswer {
  bool optionShown = false;  // the About box showed its Option button
  QString opened;            // the caption of the dialog the Option button opened
};

// Shift+K+E+L held on the port sheet while Version Info is pressed; on the About box that opens,
// Option pressed (when shown) and the dialog it opens cancelled, then the About box's OK. The
// port sheet stays up.
ChordAnswer OpenOptionUnderTheChord(QWidget* sheet);

}  // namespace port_page_keys
