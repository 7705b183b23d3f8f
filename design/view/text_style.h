#pragma once
// The text tool state of the layout view's selection (how many objects of each text kind, their
// common face and how many are bold, italic, underlined or reversed), the enable and check rules
// the text style commands and the font box read from it, and what the view asks of the main
// frame's text controls.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"

class CFrame;

inline constexpr unsigned ID_TEXT_BOLD = 32949, ID_TEXT_ITALIC = 32950, ID_TEXT_UNDERLINE = 32951,
                          ID_TEXT_REVERSE = 32952;
inline constexpr unsigned ID_OBJECT_BOLD_RIBBON = 33067, ID_OBJECT_ITALIC_RIBBON = 33068,
                          ID_OBJECT_UNDERLINE_RIBBON = 33069, ID_OBJECT_ORDER_RIBBON = 33070;
inline constexpr unsigned IDC_FONTBOX = 1976, ID_EDIT_FONT_BOX = 33077, ID_TEXTBOX_OPTION = 32880;
// Sent to the active view: the face in the ribbon's font-name box goes to the selection.
inline constexpr unsigned WM_APPLY_FONT = 0x8068;

// The counters, recounted from the selection by CountTextToolState.
struct TextToolState {
  int m_nTextCount = 0;
  int m_nArcTextCount = 0;
  int m_nLineTextCount = 0;
  int m_nTimeBoxCount = 0;
  int m_nMergeTextCount = 0;
  int m_nWireMarkerCount = 0;
  int m_nFrameTextCount = 0;
  int m_nTableCount = 0;
  // 0 no face seen, 1 one common face so far, 2 or more the faces differ.
  int m_nFontNameState = 0;
  int m_nBoldCount = 0;
  int m_nItalicCount = 0;
  int m_nUnderlineCount = 0;
  int m_nReverseCount = 0;
  // The first face seen.
  std::u16string m_strFontName;

  // The objects the command's attribute applies to (each command's own sum of kinds).
  int BoldTargets() const;
  int ItalicTargets() const;
  int UnderlineTargets() const;
  int ReverseTargets() const;
  bool HasFontTargets() const;
  // The face the ribbon's font-name box shows: `current` (the face of new text) when no face was
  // seen, the common face, or empty when they differ.
  std::u16string ShownFontName(const std::u16string& current) const;
};

// Members of groups count as selected themselves; a table is judged on its selected cells (all
// cells inside a group, or when none is selected).
TextToolState CountTextToolState(const std::vector<CFrame*>& selection);

// The enable and check state of a style command (tool-bar or ribbon form) or of the font box
// button for `selected` objects.
struct TextCommandState {
  bool enabled = false;
  bool checked = false;
};
TextCommandState TextCommandStateOf(unsigned command, const TextToolState& state, int selected);
// The tool-bar command of a ribbon style button (33067 .. 33070), else 0.
unsigned ToolBarStyleCommand(unsigned ribbonCommand);

// The main frame's text controls as the view uses them.
class CTextToolFrame {
 public:
  virtual ~CTextToolFrame() = default;
  virtual bool IsTextToolBarButtonChecked(unsigned command) const = 0;
  virtual void CheckTextToolBarButton(unsigned command, bool checked) = 0;
  // The face in the ribbon's font-name box when it is a known face, else empty.
  virtual std::u16string GetRibbonFontName() const = 0;
  virtual void SetRibbonFontName(std::u16string_view face) = 0;
  // The text of the ribbon's font-name box; false when the ribbon shows none.
  virtual bool GetRibbonFontBoxText(std::u16string* text) const = 0;
  // The faces the ribbon's font list knows, in their order.
  virtual std::vector<std::u16string> GetFontNameList() const = 0;
  // The main window on the screen and the ribbon's font box button within it (empty when the
  // ribbon has none), for placing the font list dialog.
  virtual plat::Rect GetMainWindowScreenRect() const = 0;
  virtual plat::Rect GetFontBoxButtonRect() const = 0;
};
