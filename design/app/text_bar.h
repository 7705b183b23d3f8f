#pragma once
// The text bar of the main frame: the text tools, the font box and the Bold, Italic, Underline
// and Reverse Order buttons, built over the text tool bar's logic. It is created hidden and no
// command shows it (32954 only carries its check mark): its buttons' states serve the ribbon.

#include "design/text/text_tool_bar.h"
#include "platform/ui/control_bars.h"

class CDocumentView;

class CTextBar : public plat::ToolBar {
 public:
  static constexpr unsigned kBarId = 32954;

  // Loads the buttons of the text bar's tool bar resource and fills the font box with the faces
  // the model allows, the default face chosen; false when the resource is missing.
  bool Create(plat::Window* frame);
  // The face picked in the font box goes to the active view's selection.
  void OnFontSelected(CDocumentView* activeView);
  // The style buttons follow the selection even while the bar is hidden, so that the ribbon's
  // style buttons, which toggle these, never start from a stale state; the font box follows the
  // font box command's state.
  void OnIdleUpdateCmdUI() override;

  CTextToolBar m_logic;

 private:
  bool m_bFontBox = false;  // the font box took its button's place
};
