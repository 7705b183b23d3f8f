#pragma once
// The per-class registry of what the document, the group and the view ask of drawing-object
// classes, most of which other subsystems build (texts, barcodes, tables, cut frames, symbols,
// outline shapes). A class registers one record when its module starts; every question is looked
// up along the object's base-class chain, the nearest class that answers it winning, so a
// subclass answers as its base until it registers an answer of its own.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/archive/object.h"
#include "platform/base/geometry.h"

class CFrame;
class CDocumentView;
namespace plat {
class Dc;
}

// What kind of drawing object a class is: the document treats the kinds alike whichever class
// is one. A class is of its own kinds and of every kind of its bases.
enum class ObjectKind : std::uint8_t {
  Text,            // CDrawText
  TimeBox,         // CDrawTimeBox
  ArcText,         // CDrawArcText
  MergeText,       // CDrawMergeText
  FrameText,       // CDrawFrameText, the bordered text box
  DxfText,         // CDrawDxfText
  DxfGroup,        // CDrawDxfGroup
  BarCode,         // CDrawBarCode
  ImageObj,        // CDrawImageObj
  MergeImage,      // CMergeImageObj
  OleObj,          // CDrawOleObj
  WakuCut,         // CDrawWakuCut, the frame cut
  SenbunCut,       // CSenbunCut, the line cut
  CutFrame,        // CDrawCutFrame
  CutFuchidore,    // CDrawCutFuchidore, the bordering and cut line
  Pict,            // CDrawPict, the outline picture
  WrapAround,      // CWrapAround, a wire marker
  FlagTypeP,       // CFlagTypeP, a flag wire marker
  Table,           // CDrawTable
  TableCell,       // CTableCell
  TableUnionCell,  // CTableUnionCell
  Tora,            // CDrawTora, the hazard stripe
  ColorSymbol,     // CColorSymbol
  MergeSymbol,     // CMergeSymbolObj
  Group,           // CGroupFrame
  ArcRect,         // CDrawArcRect
  Poly,            // CDrawPoly
  Arrow,           // CDrawArrow
  Bomb,            // CDrawBomb
  Cloud,           // CDrawCloud
  LineText,        // CDrawLineText, text between two guide lines
};

// The face and style flags of a text-bearing object, or of one table cell's text.
struct TextStyleFlags {
  std::u16string face;
  bool bold = false, italic = false, underline = false, reverse = false;
};

// The outline fields of an outline picture or a bordering and cut line: the path and the extent
// it was drawn for.
struct OutlineFields {
  std::vector<plat::Point> points;
  std::vector<std::uint8_t> types;
  std::int32_t extentWidth = 0;
  std::int32_t extentHeight = 0;
  // A cut line made from mirrored text keeps its points unmirrored and carries the flag.
  std::int32_t mirror = 0;
};

// A colour clipart's coloured parts in order: each part's point count, ink and CMYK flag, and
// the paths of all parts one after another, in document units.
struct ColorParts {
  std::vector<std::uint32_t> counts, colors;
  std::vector<std::uint8_t> flags;
  std::vector<plat::Point> points;
  std::vector<std::uint8_t> types;
};

// A table's cell selection as the view's rules read it besides the number of selected cells:
// whether one of them is a merged cell and the only one a plain cell, the table's rows and
// columns, the first and last row and column the selected cells cover, and the quarter turns.
struct TableCellState {
  bool mergedCellSelected = false;
  bool onlyAPlainCell = false;
  int rows = 0, columns = 0;
  int firstRow = -1, lastRow = -1, firstColumn = -1, lastColumn = -1;
  int quarterTurns = 0;
};

// The structure commands of a table's cell selection.
enum class TableCommand : std::uint8_t {
  combine, split, insertRow, insertColumn, deleteRow, deleteColumn, equalizeRows, equalizeColumns, rowHeight,
  columnWidth,
};

// How the cell tool selects: no cell, the cell at the point alone, the block from the first
// selected cell to the point (Shift), or the cells from the first selected cell (else an anchor
// point) to the point (a drag).
enum class TableCellPick : std::uint8_t { none, only, extend, drag };

// One class's answers; an empty entry leaves the question to the base classes, and where no
// class answers, the object answers as one without that property would.
struct ObjectTraits {
  std::vector<ObjectKind> kinds{};
  // The flag that makes a text, merge text, bordered text box or hazard stripe count its
  // outline as cutting data.
  std::function<bool(const CFrame*)> cutOutlineFlag{};
  std::function<void(CFrame*)> clearCutOutlineFlag{};
  // A barcode's code type, and whether it is bound to a data field.
  std::function<int(const CFrame*)> barcodeType{};
  std::function<bool(const CFrame*)> barcodeBound{};
  std::function<void(CFrame*)> refreshMatrixCode{};
  // A cut frame's cut-shape kind and its horizontal corner value.
  std::function<int(const CFrame*)> cutFrameKind{};
  std::function<int(const CFrame*)> cutFrameCorner{};
  // A cut frame fills the label it cuts out of the tape with a colour (the layout's label body).
  std::function<void(CFrame*, plat::Dc&, std::uint32_t colour)> drawLabelBody{};
  // Gives a cut frame its shape kind and corner ellipse (a stripe's bordering frame).
  std::function<void(CFrame*, int kind, int cornerWidth, int cornerHeight)> setCutFrameShape{};
  // A merge symbol's child: its clipart when it has one, else its colour symbol; null for none.
  std::function<CFrame*(CFrame*)> mergeSymbolChild{};
  // A table: colour of every cell (true when something changed), and its number of cells.
  std::function<bool(CFrame*, int)> tableSetColorAll{};
  std::function<int(const CFrame*)> tableCellCount{};
  // A table: how many of its cells are selected.
  std::function<int(const CFrame*)> tableSelectedCellCount{};
  // A bordered text box lays itself out again with the frame-text setting.
  std::function<void(CFrame*, const void*)> frameTextRecalcLayout{};
  // An outline class: a new object of it on a rectangle, and where an object's outline fields are.
  std::function<std::unique_ptr<CFrame>(const plat::Rect&)> createOutline{};
  std::function<OutlineFields*(CFrame*)> outlineFields{};
  // Whether the object is linked to a database field.
  std::function<bool(const CFrame*)> linkedField{};
  // The view's properties and conversion commands: a text's or bordered text box's number of
  // lines, a bordered text box's layout mode, the properties dialog for several objects of the
  // class at once (true on OK; the dialog brackets its own undo step), and the printable shape of
  // a cut frame or a bordering and cut line in a colour (null when none).
  std::function<int(const CFrame*)> lineCount{};
  std::function<int(const CFrame*)> frameTextLayout{};
  // A bordered text box that breaks its lines itself breaks them again at its width, so that its
  // line count is the one it shows.
  std::function<void(CFrame*)> refitLines{};
  std::function<bool(CDocumentView*, const std::vector<CFrame*>&)> batchEdit{};
  std::function<std::unique_ptr<CFrame>(const CFrame*, int)> printShape{};
  // A table's cell selection, and picking the cell at a point (it becomes the only selected cell
  // unless it is selected already; no cell there clears the cell selection, answering false).
  std::function<TableCellState(const CFrame*)> tableCellState{};
  std::function<bool(CFrame*, plat::Point, CDocumentView*)> tablePickCell{};
  // Opens the text dialog of a table's selected cells; it commits the view's open undo step.
  std::function<void(CFrame*, CDocumentView*)> tableEditCellText{};
  // A table's structure command (true when the table changed), the position of the cell selected
  // last, the cell tool's selection (false when no cell ends selected) and the arrow keys.
  std::function<bool(CFrame*, TableCommand, CDocumentView*)> tableCommand{};
  std::function<plat::Rect(const CFrame*)> tableCurrentCell{};
  std::function<bool(CFrame*, TableCellPick, plat::Point, plat::Point, CDocumentView*)> tableSelectCells{};
  std::function<void(CFrame*, int key, bool shift, CDocumentView*)> tableTrackKey{};
  // A text-bearing object's face and style flags; a table's cells of class CTableCell or
  // CTableUnionCell (its selected cells, or every cell when none is selected or `allCells`).
  std::function<TextStyleFlags(const CFrame*)> textStyle{};
  std::function<std::vector<TextStyleFlags>(const CFrame*, bool allCells)> tableCellStyles{};
  // The coloured parts the object gives a colour clipart (appended to the list), for a class
  // that is more than one part of its own colour; and a text that re-fits itself into its box
  // before a clipart is built of it, true when characters no longer fit.
  std::function<void(CFrame*, ColorParts&)> colorParts{};
  std::function<bool(CFrame*)> refitText{};
  // The embedded items an OLE object (or a group, of its members) holds, appended in order: the
  // document lists every item it saves.
  std::function<void(const CFrame*, std::vector<const plat::Object*>&)> oleItems{};
  // The properties command's dialog for a class whose double-click does something else.
  std::function<void(CFrame*, CDocumentView*)> editProperties{};
  // Serial numbering: the text of each numberable slot of the object in order (a table one per
  // cell, a flag marker two), none for a slot that offers nothing (a linked text or barcode, a
  // cell without text); and a new text for one slot, laid out again.
  std::function<std::vector<std::optional<std::u16string>>(const CFrame*)> numberingTexts{};
  std::function<void(CFrame*, int slot, const std::u16string&)> setNumberingText{};
  // The object that holds a slot's text where that is a part of the object (a flag marker's text
  // box, a table cell's text); the numbering preview marks its corners.
  std::function<const CFrame*(const CFrame*, int slot)> numberingFrame{};
  // A wire marker laid out again after a numbering gave it new texts; false when a text's fitted
  // height fell below the smallest that still prints (the numbered copy is left out).
  std::function<bool(CFrame*, CDocumentView*)> layoutNumberedTexts{};
  // A group: the member that holds numberable slot `n`, counting its members' slots on from
  // `*counter` (null when the group does not reach it).
  std::function<CFrame*(CFrame*, int n, int* counter)> textObjectAt{};
  // The cut frame an object owns and draws around itself while it counts in the object's layout
  // extent on the tape (a text's or bordered box's square cut, a stripe's bordering frame of a
  // usable size), first brought in line with where the object is now; null when there is none.
  std::function<const CFrame*(CFrame*)> layoutCutFrame{};
  // A text whose box is fitted to its text (its fit flag set): laid out again, the area its text
  // takes; nullopt while the flag is clear.
  std::function<std::optional<plat::Rect>(CFrame*)> fittedTextArea{};
  // The largest x and y an object reaches in the document's extent where its corners fall short
  // (a line's stroke, a group's members); nullopt leaves it to the corners.
  std::function<std::optional<plat::Point>(CFrame*)> extentCorner{};
  // Gives a cut frame its name (the one the cut list shows).
  std::function<void(CFrame*, const std::u16string&)> setCutFrameName{};
};

// Replaces the class's earlier record, if any.
void RegisterObjectTraits(const plat::RuntimeClass& cls, ObjectTraits traits);
void UnregisterObjectTraits(const plat::RuntimeClass& cls);

// Kind-of tests: the object's class or one of its bases registered the kind (or one of them).
bool IsObjectKind(const plat::Object* obj, ObjectKind kind);
bool IsObjectKind(const plat::Object* obj, std::initializer_list<ObjectKind> kinds);
// The exact test: the nearest class on the chain that registered kinds has this one (a date/time
// stamp is not a text box here).
bool IsExactObjectKind(const plat::Object* obj, ObjectKind kind);
// The kinds that exact test looks among (empty when no class on the chain registered any), for a
// caller that asks about several kinds of one object.
std::span<const ObjectKind> ExactObjectKinds(const plat::Object* obj);

// The answers, with the defaults of an object without the property.
bool HasCutOutlineFlag(const CFrame* obj);
void ClearCutOutlineFlag(CFrame* obj);
int BarcodeType(const CFrame* obj);
// A barcode whose code type is a matrix code (types 0, 15, 16, 17, 90 and 91).
bool IsMatrixBarcode(const CFrame* obj);
bool IsBarcodeBound(const CFrame* obj);
void RefreshMatrixCode(CFrame* obj);
int CutFrameKind(const CFrame* obj);
int CutFrameCorner(const CFrame* obj);
void SetCutFrameShape(CFrame* obj, int kind, int cornerWidth, int cornerHeight);
// Fills the label `obj` cuts out with `colour`; nothing for an object that cuts out no label.
void DrawLabelBody(CFrame* obj, plat::Dc& dc, std::uint32_t colour);
CFrame* MergeSymbolChild(CFrame* obj);
// A table colours every cell; any other object takes the colour through SetColorIndex. True when
// something changed.
bool SetColorOfAllCells(CFrame* obj, int index);
int TableCellCount(const CFrame* obj);
int TableSelectedCellCount(const CFrame* obj);
void FrameTextRecalcLayout(CFrame* obj, const void* value);
bool HasLinkedField(const CFrame* obj);
// 1 for an object without lines of text; its layout mode 0 for one without a layout mode.
int TextLineCount(const CFrame* obj);
int FrameTextLayout(const CFrame* obj);
void RefitTextLines(CFrame* obj);
// The class's dialog for several objects; false (nothing opened) for a class without one.
bool BatchEditObjects(CDocumentView* view, const std::vector<CFrame*>& objects);
std::unique_ptr<CFrame> MakePrintShape(const CFrame* obj, int colorIndex);
// An object without cells has none selected.
TableCellState GetTableCellState(const CFrame* obj);
bool PickTableCell(CFrame* obj, plat::Point point, CDocumentView* view);
// False (nothing opened) for an object without cell texts.
bool EditTableCellText(CFrame* obj, CDocumentView* view);
// False for an object without cells.
bool RunTableEdit(CFrame* obj, TableCommand command, CDocumentView* view);
plat::Rect TableCurrentCellRect(const CFrame* obj);
bool SelectTableCells(CFrame* obj, TableCellPick pick, plat::Point anchor, plat::Point point, CDocumentView* view);
void TrackTableCellKey(CFrame* obj, int key, bool shift, CDocumentView* view);
// Empty face and no flags for an object without text.
TextStyleFlags TextStyleOf(const CFrame* obj);
std::vector<TextStyleFlags> TableCellStyles(const CFrame* obj, bool allCells);
// Appends the object's coloured parts when its class gives them; false when it does not.
bool AppendColorParts(CFrame* obj, ColorParts& parts);
// Appends one part of `color` and CMYK `flag` whose path is the outline picture `pict` (a part of
// no points when it is null or not an outline).
void AppendOutlinePart(ColorParts& parts, CFrame* pict, int color, int flag);
// Re-fits a text that re-fits itself; true when characters were dropped.
bool RefitText(CFrame* obj);
// Whether the object's class re-fits its text.
bool IsRefittingText(const CFrame* obj);
// Appends the embedded items the object holds (none for most objects).
void CollectOleItems(const CFrame* obj, std::vector<const plat::Object*>& items);
// Opens the class's properties dialog when it has one apart from its double-click; false (nothing
// opened) otherwise.
bool EditObjectProperties(CFrame* obj, CDocumentView* view);
// The numberable slots of one object (a group's members count through the group), their texts
// (an object without any has none) and a new text for one of them (false when the class takes
// none).
int NumberingSlotCount(const CFrame* obj);
std::vector<std::optional<std::u16string>> NumberingTexts(const CFrame* obj);
bool SetNumberingText(CFrame* obj, int slot, const std::u16string& text);
// The object whose corners mark slot `slot` of `obj`: the part that holds its text, else `obj`.
const CFrame* NumberingFrame(const CFrame* obj, int slot);
// Lays out again an object whose numbered texts changed, when its class does so; false when the
// numbered copy is to be left out (true for every other object).
bool LayoutNumberedTexts(CFrame* obj, CDocumentView* view);
// The object of numberable slot `n` when it is `obj` or one of its members, counting on from
// `*counter` (which passes the slots looked at); null otherwise.
CFrame* FindTextSlot(CFrame* obj, int n, int* counter);
// The owned cut frame that widens the object's layout extent; null for none.
const CFrame* LayoutCutFrame(CFrame* obj);
std::optional<plat::Rect> FittedTextArea(CFrame* obj);
std::optional<plat::Point> ExtentCorner(CFrame* obj);
// Names a cut frame; other objects keep no name.
void SetCutFrameName(CFrame* obj, const std::u16string& name);
// A cut frame of kind 1 at exactly (0, 0, width, height) with the given corner value.
bool IsLabelCutFrame(const CFrame* obj, int width, int height, int corner);

// The outline shapes: a new object of the first registered class of `kind` that makes them (null
// when none is registered), and an object's outline fields (null for a class without them).
std::unique_ptr<CFrame> MakeOutlineShape(ObjectKind kind, const plat::Rect& rect);
OutlineFields* GetOutlineFields(CFrame* obj);
