#pragma once
// The layout view's colour, conversion, properties and settings commands and its context menu:
// their command ids and the rules they follow, apart from the widgets.

#include <array>
#include <utility>
#include <vector>

#include "design/shell/model_flags.h"

// The colour commands of the menu and the colour bar, each with the colour index it applies.
struct ColorCommand {
  unsigned id;
  int index;
};
inline constexpr std::array<ColorCommand, 14> kColorCommands{{
    {32846, 0}, {32840, 1}, {32841, 2}, {32842, 3}, {32844, 4}, {32845, 5}, {32843, 6},
    {32853, 7}, {32854, 8}, {32855, 9}, {32879, 10}, {33023, 38}, {33024, 39}, {33025, 40},
}};
inline constexpr unsigned ID_COLOR_CMYK = 32856;
// The colour bar's process-colour swatches (indices 12 to 26) and its Close button.
inline constexpr unsigned IDC_COLOR_SWATCH_FIRST = 1771, IDC_COLOR_SWATCH_LAST = 1785, IDC_COLOR_BAR_CLOSE = 1786;
inline constexpr unsigned ID_CUSTOM_COLOR = 33019, ID_EXT_COLOR_SET = 32836;

inline constexpr unsigned ID_OBJECT_FUCHIDORE = 32876;
inline constexpr unsigned ID_OBJECT_CHN_CUTF = 32877, ID_OBJECT_CHN_PRINTDATA = 43040, ID_OBJECT_CHN_MENU = 33037;

// Inserts a barcode and opens its properties sheet.
inline constexpr unsigned ID_OBJECT_BARCODE = 32910;
inline constexpr unsigned ID_OBJECT_PROPERTY = 32815, ID_TABLE_PROPERTIES = 32969, ID_OBJECT_BATCH_SETTING = 32941,
                          ID_GRID = 32800, ID_GRID_HIDE = 32986, ID_GRID_SHOW = 32987;

// The context menu: MENU 141, and the commands of its editing and table-cell pop-ups.
inline constexpr unsigned IDR_CONTEXT_MENU = 141;
namespace menu_item {
inline constexpr unsigned ID_EDIT_CUT = 57635, ID_EDIT_COPY = 57634, ID_EDIT_PASTE = 57637, ID_OBJECT_DELETE = 32796,
                          ID_OBJECT_TO_FRONT = 32818, ID_OBJECT_TO_BACK = 32819, ID_OBJECT_FORWARD = 32816,
                          ID_OBJECT_BACKWARD = 32817, ID_OBJECT_GROUP = 32827, ID_OBJECT_UNGROUP = 32828,
                          ID_OBJECT_BORDERING = ID_OBJECT_FUCHIDORE, ID_ALIGN_FIRST = 32821, ID_ALIGN_LAST = 32826,
                          ID_SPACING_VERTICAL = 32955, ID_SPACING_HORIZONTAL = 32956;

inline constexpr unsigned ID_TABLE_INSERT_ROW = 32896, ID_TABLE_INSERT_COLUMN = 32897, ID_TABLE_DELETE_ROWS = 32898,
                          ID_TABLE_DELETE_COLUMNS = 32899, ID_TABLE_DISTRIBUTE_ROWS = 32900,
                          ID_TABLE_DISTRIBUTE_COLUMNS = 32901, ID_TABLE_MERGE_CELLS = 32893,
                          ID_TABLE_UNMERGE_CELLS = 32894, ID_TABLE_ROW_HEIGHT = 32902, ID_TABLE_COLUMN_WIDTH = 32903,
                          ID_CELL_ALIGN_FIRST = 32960, ID_CELL_ALIGN_LAST = 32968;
}  // namespace menu_item

// The table commands outside the context menu: the alignment of objects in a cell (one id per
// place, 32960 to 32968 in reading order), its margins, the refresh and the ribbon's menu buttons.
inline constexpr unsigned ID_TABLE_CELL_ALIGN_TOP_LEFT = 32960, ID_TABLECELL_MARGIN = 32959,
                          ID_CELL_ALIGN_REFRESH = 61603, ID_OBJECT_TABLE_MENU = 33039,
                          ID_OBJECT_TABLE_INSERT_MENU = 33040, ID_OBJECT_TABLE_DELETE_MENU = 33041,
                          ID_OBJECT_TABLE_EQUALITY_MENU = 33042, ID_TABLE_CELL_MENU = 33043;

struct TableCellState;
// The cell pop-up's table items for a table's cell selection, without the alignment of objects
// in cells.
std::vector<std::pair<unsigned, bool>> CellMenuRules(int selectedCells, const TableCellState& cells);

// A colour command's index; -1 for any other command.
int ColorIndexOfCommand(unsigned id);
// The colour commands' enable rule: the document prints (output mode 1 or 4) and the model has
// the ink.
bool IsColorCommandEnabled(int index, ModelFlags model, int outputMode);
// The output mode prints (print, or print and cut).
inline bool OutputModePrints(int outputMode) { return (outputMode & 5) != 0; }
