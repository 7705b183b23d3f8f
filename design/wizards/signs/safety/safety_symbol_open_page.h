#pragma once
// The symbol path's template page (step 1, dialog 2534): the shipped symbol templates narrowed
// down by category, text lines, arrangement, position and a keyword, listed and shown as a
// scrolled grid of previews. Picking one opens it into the frame's result document; Next is
// offered once the state names a complete template.

#include <array>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/wizards/signs/safety/safety_page_rules.h"
#include "design/wizards/signs/safety/safety_sign_page_base.h"

namespace plat {
class Dc;
class ListView;
}

class CSafetySignSymbolOpenPage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDD = 2534;
  static constexpr unsigned IDC_LIST = 1076, IDC_AREA = 1139, IDC_SCROLL = 1460, IDC_FIRST_CELL = 1461;
  static constexpr int kCellWindows = 8;  // 1461..1468
  static constexpr unsigned IDC_KEYWORD = 2480, IDC_SEARCH = 2464, IDC_RESET = 2382, IDC_SYMBOL = 2431,
                            IDC_MARKING = 2465, IDC_USER_TEMPLATE = 2466;
  static constexpr unsigned IDC_CATEGORY = 2384, IDC_TEXT_LINES = 2368, IDC_ARRANGEMENT = 2373, IDC_POSITION = 2377,
                            IDC_GRID = 2446;
  static constexpr std::array<unsigned, 4> kGridButtons = {2446, 2503, 2447, 2504};
  static constexpr unsigned kMsgNoTemplate = 2911;
  static constexpr COLORREF kSelectionColour = 0x46A45F;

  CSafetySignSymbolOpenPage();

  bool SetWizardState(SafetySignState) override { return true; }
  void InitPage() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;

  void OnSearch();
  void OnReset();
  // The templates of the folder that the choices and the keyword's tokens let through.
  int FillTemplateList(const std::u16string& tokens, int count);
  // Draws cell `cell` (1 based) of the grid into `rect` of `dc`: white, the selection frame, the
  // template it shows.
  void DrawPreviewCell(plat::Dc& dc, const plat::Rect& rect, int cell);
  // Every cell again; while scrolling the selection follows the template under its cell.
  void RedrawPreviews();

  SafetyPreviewGrid m_grid;
  int m_scrolling = 0;
  std::u16string m_keyword;
  int m_category = 0;
  int m_textLines = 0;
  int m_arrangement = 0;
  int m_position = 0;
  int m_gridChoice = 2;
  std::u16string m_selectedFile, m_selectedFolder;

 private:
  void OnTemplateListChanged(plat::Notification& note);
  void OnVScroll(plat::Notification& note);
  void OnGridChoice(unsigned);
  void OnMarking();
  void OnLoadUserTemplate();
  void UpdateScrollPos();
  void UpdateNextButton();
  void InvalidateCell(int cell);
  plat::ListView* List() const;

  std::array<CCustomButton, 5> m_buttons;  // Search, Reset, symbol, Marking, user template
};

// One preview cell: white, the selection frame when `selected`, and the template folder\file
// drawn in its own sheet colour (nothing more without a document or a readable template).
void DrawTemplatePreview(plat::Dc& dc, const plat::Rect& rect, CTavikDoc* doc, const std::u16string& folder,
                         const std::u16string& file, bool selected);
// A template's objects drawn fitted into `rect` (an eighth kept free on each side), centred, in
// its own proportion, clipped to the rectangle.
void DrawTemplateObjects(int outputMode, const CTavikDoc::ObjectList& objects, const plat::Rect& rect, plat::Dc& dc);
