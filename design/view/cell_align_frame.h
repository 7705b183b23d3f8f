#pragma once
// The main frame's cell-alignment panel as the view's cell tool reaches it.

#include "platform/base/geometry.h"

class CCellAlignFrame {
 public:
  virtual ~CCellAlignFrame() = default;
  // Enables and shows the panel of the nine alignments in a cell when `hide` is 0, else does
  // nothing; `point` is the click.
  virtual void ShowCellAlignPanel(int hide, plat::Point point) = 0;
};
