#pragma once
// The main window's status bar as long commands use it (reading a data file, building many
// copies): a text element and a progress element, both hidden normally. Found on the document's
// main frame by dynamic_cast, as the view finds the frame's other controls.

namespace plat {
class StatusBar;
}

inline constexpr unsigned ID_STATUS_LABEL = 33074, ID_STATUS_PROGRESS = 33075;

class CStatusBarFrame {
 public:
  virtual ~CStatusBarFrame() = default;
  virtual plat::StatusBar* GetStatusBar() = 0;
};
