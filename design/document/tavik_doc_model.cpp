// The printer model of an opened file: replacing a model whose printer is missing by an installed
// one that prints the label best, and bringing colours in line with what the model prints.

#include <algorithm>
#include <bit>
#include <utility>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"

namespace {

// Works from a table of preferences kept as text. ReplaceModelForFile turns the application's flag
// word into a bit number, lets BuildCandidates choose and parse one row of the table, and takes
// the first candidate whose printer was found. That candidate's values overwrite the document's
// output mode and, where given, page width, zoom and length. Everything hangs on two words of the
// application: m_foundModels must be filled before a replacement, and AlignColorsWithModel must
// run after it, since it reads m_modelFlags as the replacement left it.
struct Candidate {
  int bit;
  int outputMode;
  int pageWidth;   // -1: left as it is
  int zoom;        // -1: left as it is
  bool limitLength;
};

// Narrows a row by the document's output mode. Where a set of file bits depends on the mode, it
// has one not4 and one only4 row, so that between them no mode is left without a list.
enum class ModeMatch { any, not4, only4 };

// One line of the table: the file's model must be among fileBits and its output mode must fit. The
// view points into a string literal, which lives as long as the program, so rows can be kept
// without copying text.
struct CandidateRow {
  std::vector<int> fileBits;
  ModeMatch mode;
  std::string_view list;  // "29 (2 - -), 24 (2 2000 - L), ..."
};

// The candidates in order of preference, written as "bit (output mode, page width, zoom [L])"; a
// dash leaves the value alone and L limits the page length to 20000 units.
const std::vector<CandidateRow>& CandidateRows() {
  // Built on the first call and shared afterwards. The order inside a list decides the result,
  // because the first installed candidate wins. Bits 5, 6, 14 and 15 have rows as file models but
  // stand in no list, so a replacement never ends on one of them.
  static const std::vector<CandidateRow> rows = {
      {{0}, ModeMatch::any,
       "29 (2 - -), 23 (2 - -), 22 (2 - -), 35 (2 - -), 34 (2 - -), 33 (2 - -), 31 (2 - -), 30 (2 - -), 28 (2 - -), 27 (2 - -), 21 (2 - -), 20 (2 - -), 17 (2 - -), 18 (2 - -), 13 (2 - -), 12 (2 - -), 8 (2 - -), 7 (2 - -), 10 (2 2750 -), 4 (2 2750 -), 25 (2 2740 50), 24 (2 2000 -), 32 (2 2000 -), 16 (2 2000 -), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -), 26 (4 - -), 19 (4 - -), 11 (4 - -), 3 (1 - -)"},
      {{1, 2, 9}, ModeMatch::any,
       "9 (2 - -), 1 (2 - -), 2 (2 - -), 10 (2 2750 -), 4 (2 2750 -), 24 (2 2000 - L), 32 (2 2000 - L), 16 (2 2000 -), 25 (2 2740 50 L), 29 (2 1000 - L), 23 (2 1000 - L), 22 (2 1000 - L), 35 (2 1000 - L), 34 (2 1000 - L), 33 (2 1000 - L), 31 (2 1000 - L), 30 (2 1000 - L), 28 (2 1000 - L), 27 (2 1000 - L), 21 (2 1000 - L), 20 (2 1000 - L), 17 (2 1000 - L), 18 (2 1000 - L), 13 (2 1000 - L), 12 (2 1000 - L), 8 (2 1000 - L), 7 (2 1000 - L), 0 (2 1000 - L), 26 (4 1000 - L), 19 (4 1000 - L), 11 (4 1000 - L), 3 (1 1000 - L)"},
      {{3}, ModeMatch::any,
       "29 (4 - -), 23 (4 - -), 22 (4 - -), 35 (4 - -), 34 (4 - -), 33 (4 - -), 31 (4 - -), 30 (4 - -), 28 (4 - -), 27 (4 - -), 26 (4 - -), 21 (4 - -), 20 (4 - -), 17 (4 - -), 18 (4 - -), 19 (4 - -), 13 (4 - -), 12 (4 - -), 11 (4 - -), 8 (4 - -), 7 (4 - -), 25 (4 2740 50), 24 (4 2000 -), 32 (4 2000 -), 16 (4 2000 -), 0 (2 - -), 10 (2 2750 -), 4 (2 2750 -), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -)"},
      {{4, 10}, ModeMatch::any,
       "4 (2 2750 -), 10 (2 2750 -), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -), 25 (2 2740 50 L), 24 (2 2000 - L), 32 (2 2000 - L), 16 (2 2000 - L), 29 (2 1000 - L), 23 (2 1000 - L), 22 (2 1000 - L), 35 (2 1000 - L), 34 (2 1000 - L), 33 (2 1000 - L), 31 (2 1000 - L), 30 (2 1000 - L), 28 (2 1000 - L), 27 (2 1000 - L), 21 (2 1000 - L), 20 (2 1000 - L), 17 (2 1000 - L), 18 (2 1000 - L), 13 (2 1000 - L), 12 (2 1000 - L), 8 (2 1000 - L), 7 (2 1000 - L), 0 (2 1000 - L), 26 (4 1000 - L), 19 (4 1000 - L), 11 (4 1000 - L), 3 (1 1000 - L)"},
      {{14, 15}, ModeMatch::any,
       "25 (4 2740 50), 24 (4 2000 -), 32 (4 2000 -), 16 (4 2000 -), 29 (4 1000 -), 23 (4 1000 -), 22 (4 1000 -), 35 (4 1000 -), 34 (4 1000 -), 33 (4 1000 -), 31 (4 1000 -), 30 (4 1000 -), 28 (4 1000 -), 27 (4 1000 -), 26 (4 1000 -), 21 (4 1000 -), 20 (4 1000 -), 17 (4 1000 -), 18 (4 1000 -), 19 (4 1000 -), 13 (4 1000 -), 12 (4 1000 -), 11 (4 1000 -), 8 (4 1000 -), 7 (4 1000 -), 0 (2 1000 -), 10 (2 2750 -), 4 (2 2750 -), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -)"},
      {{5, 6, 7, 8, 11, 12, 13, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 30, 31, 33, 34, 35}, ModeMatch::not4,
       "29 (2 - -), 23 (2 1000 100), 22 (2 1000 100), 35 (2 - -), 34 (2 1000 100), 33 (2 1000 100), 31 (2 1000 100), 30 (2 1000 100), 28 (2 - -), 27 (2 - -), 21 (2 - -), 20 (2 - -), 17 (2 - -), 18 (2 - -), 13 (2 - -), 12 (2 - -), 8 (2 - -), 7 (2 - -), 0 (2 - -), 25 (2 2740 50), 10 (2 2750 -), 4 (2 2750 -), 24 (2 2000 75), 32 (2 2000 75), 16 (2 2000 -), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -), 26 (4 - -), 19 (4 - -), 11 (4 - -), 3 (1 - -)"},
      {{5, 6, 7, 8, 11, 12, 13, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 30, 31, 33, 34, 35}, ModeMatch::only4,
       "29 (4 - -), 23 (4 1000 100), 22 (4 1000 100), 35 (4 - -), 34 (4 1000 100), 33 (4 1000 100), 31 (4 1000 100), 30 (4 1000 100), 28 (4 - -), 27 (4 - -), 26 (4 - -), 21 (4 - -), 20 (4 - -), 17 (4 - -), 18 (4 - -), 19 (4 - -), 13 (4 - -), 12 (4 - -), 11 (4 - -), 8 (4 - -), 7 (4 - -), 25 (4 2740 50), 24 (4 2000 75), 32 (4 2000 75), 16 (4 2000 -), 3 (1 - -), 0 (2 - -), 10 (2 2750 -), 4 (2 2750 -), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -)"},
      {{16, 24, 32}, ModeMatch::not4,
       "24 (2 2000 75), 32 (2 2000 75), 16 (2 2000 75), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -), 25 (2 2740 50), 10 (2 2750 50), 4 (2 2750 50), 29 (2 1000 100), 23 (2 1000 100), 22 (2 1000 100), 35 (2 1000 100), 34 (2 1000 100), 33 (2 1000 100), 31 (2 1000 100), 30 (2 1000 100), 28 (2 1000 100), 27 (2 1000 100), 21 (2 1000 100), 20 (2 1000 100), 17 (2 1000 100), 18 (2 1000 100), 13 (2 1000 100), 12 (2 1000 100), 8 (2 1000 100), 7 (2 1000 100), 0 (2 1000 100), 26 (4 1000 100), 19 (4 1000 100), 11 (4 1000 100), 3 (1 1000 100)"},
      {{16, 24, 32}, ModeMatch::only4,
       "24 (4 2000 75), 32 (4 2000 75), 16 (4 2000 75), 25 (4 2740 50), 29 (4 1000 100), 23 (4 1000 100), 22 (4 1000 100), 35 (4 1000 100), 34 (4 1000 100), 33 (4 1000 100), 31 (4 1000 100), 30 (4 1000 100), 28 (4 1000 100), 27 (4 1000 100), 26 (4 1000 100), 21 (4 1000 100), 20 (4 1000 100), 17 (4 1000 100), 18 (4 1000 100), 19 (4 1000 100), 13 (4 1000 100), 12 (4 1000 100), 11 (4 1000 100), 8 (4 1000 100), 7 (4 1000 100), 3 (1 1000 100), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -), 10 (2 2750 50), 4 (2 2750 50), 0 (2 1000 100)"},
      {{25}, ModeMatch::not4,
       "10 (2 2750 50), 4 (2 2750 50), 24 (2 2000 75), 32 (2 2000 75), 16 (2 2000 75), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -), 29 (2 1000 100), 23 (2 1000 100), 22 (2 1000 100), 35 (2 1000 100), 34 (2 1000 100), 33 (2 1000 100), 31 (2 1000 100), 30 (2 1000 100), 28 (2 1000 100), 27 (2 1000 100), 21 (2 1000 100), 20 (2 1000 100), 17 (2 1000 100), 18 (2 1000 100), 13 (2 1000 100), 12 (2 1000 100), 8 (2 1000 100), 7 (2 1000 100), 0 (2 1000 100), 26 (4 1000 100), 19 (4 1000 100), 11 (4 1000 100), 3 (1 1000 100)"},
      {{25}, ModeMatch::only4,
       "24 (4 2000 75), 32 (4 2000 75), 16 (4 2000 75), 29 (4 1000 100), 23 (4 1000 100), 22 (4 1000 100), 35 (4 1000 100), 34 (4 1000 100), 33 (4 1000 100), 31 (4 1000 100), 30 (4 1000 100), 28 (4 1000 100), 27 (4 1000 100), 26 (4 1000 100), 21 (4 1000 100), 20 (4 1000 100), 17 (4 1000 100), 18 (4 1000 100), 19 (4 1000 100), 13 (4 1000 100), 12 (4 1000 100), 11 (4 1000 100), 8 (4 1000 100), 7 (4 1000 100), 3 (1 1000 100), 10 (2 2750 50), 4 (2 2750 50), 9 (2 2000 -), 1 (2 2000 -), 2 (2 2000 -), 0 (2 1000 100)"},
  };
  return rows;
}

// "24 (2 2000 - L), ..." into entries.
std::vector<Candidate> ParseCandidates(std::string_view list) {
  // Each pass reads one entry from the front and cuts it off. An entry needs its parentheses and
  // three fields parted by single spaces; the form is not checked, so a new row must keep to it.
  std::vector<Candidate> out;
  while (!list.empty()) {
    const std::size_t open = list.find('(');
    const std::size_t close = list.find(')');
    Candidate c{};
    c.bit = std::atoi(std::string(list.substr(0, open)).c_str());
    std::string_view fields = list.substr(open + 1, close - open - 1);
    // Starting values for a dash: -1 tells ReplaceModelForFile to leave width or zoom alone. The
    // output mode has no such marker, so each entry must give it as a number.
    int values[3] = {0, -1, -1};
    for (int i = 0; i < 3; ++i) {
      // When no space is left, find gives npos and min turns it into the end of the text. "2 2000
      // - L" thus yields 2, 2000 and an untouched -1.
      const std::size_t end = std::min(fields.find(' '), fields.size());
      const std::string_view field = fields.substr(0, end);
      if (field != "-") values[i] = std::atoi(std::string(field).c_str());
      fields.remove_prefix(std::min(end + 1, fields.size()));
    }
    c.outputMode = values[0];
    c.pageWidth = values[1];
    c.zoom = values[2];
    // After three fields only the optional mark can remain: "2 2000 - L" leaves "L" here, while "2
    // 2740 50" leaves nothing.
    c.limitLength = fields == "L";
    out.push_back(c);
    // The search for the comma starts at the closing parenthesis of this entry. The last entry has
    // no comma, so the whole rest is dropped and the loop ends.
    list.remove_prefix(std::min(list.find(',', close) == std::string_view::npos ? list.size() : list.find(',', close) + 1,
                                list.size()));
    while (!list.empty() && list.front() == ' ') list.remove_prefix(1);
  }
  return out;
}

// Takes the entry of `bit` out and puts it after the entry of `anchor`, with the anchor's values;
// false, the list unchanged, when either is not in it.
bool MoveAfter(std::vector<Candidate>& list, int bit, int anchor) {
  const auto moved = std::find_if(list.begin(), list.end(), [bit](const Candidate& c) { return c.bit == bit; });
  // Both entries are looked for before anything is erased; otherwise a missing anchor would cost
  // the list an entry.
  if (moved == list.end() || std::ranges::none_of(list, [anchor](const Candidate& c) { return c.bit == anchor; }))
    return false;
  list.erase(moved);
  // Erasing shifts the later elements, so a position found earlier could now point at the wrong
  // entry.
  const auto at = std::find_if(list.begin(), list.end(), [anchor](const Candidate& c) { return c.bit == anchor; });
  // A copy, since the insertion may move the vector's storage and with it the anchor's entry.
  Candidate entry = *at;
  entry.bit = bit;
  list.insert(at + 1, entry);
  return true;
}

// The candidates of a file's model bit and output mode, with the entries that the installed
// model definition moves forward.
std::vector<Candidate> BuildCandidates(int fileBit, int outputMode, bool builtInK7, bool builtInA7) {
  std::vector<Candidate> list;
  for (const CandidateRow& row : CandidateRows()) {
    // The comparison holds when both sides agree: an only4 row with mode 4, or a not4 row with any
    // other mode.
    const bool modeFits = row.mode == ModeMatch::any || (row.mode == ModeMatch::only4) == (outputMode == 4);
    if (modeFits && std::ranges::find(row.fileBits, fileBit) != row.fileBits.end()) {
      list = ParseCandidates(row.list);
      break;
    }
  }
  // The rows are shared by several file models and may name the file's own. It goes before the
  // moves below, so that no entry can be placed relative to it.
  std::erase_if(list, [fileBit](const Candidate& c) { return c.bit == fileBit; });
  // Entry 22 was just erased from the list of a bit-22 file, so 23 stands in for it there.
  const int anchor = fileBit == 22 ? 23 : 22;
  // In a bit-12 file's list 12 is not there to move: 11 then follows the anchor itself.
  const bool movedK7 = builtInK7 && MoveAfter(list, 12, anchor);
  if (builtInA7) MoveAfter(list, 11, movedK7 ? 12 : anchor);
  return list;
}

// The single model bit of a flag word; -1 for none, several or one past the last model.
int SingleModelBit(ModelFlags flags) {
  // flags & (flags - 1) clears the lowest set bit, so anything left means at least two: 0b1100
  // leaves 0b1000 and is refused, 0b1000 leaves 0 and gives 3.
  if (flags == 0 || (flags & (flags - 1)) != 0 || (flags & ~kAllModelFlags) != 0) return -1;
  return std::countr_zero(flags);
}

// Sets the index to 1 if it lies in one of the ranges, both ends included. With {5, 6}, {9, 9} and
// {27, 37}, 30 becomes 1 and 10 stays.
void SetColorIndexRange(int* index, const std::vector<std::pair<int, int>>& ranges) {
  for (const auto& [low, high] : ranges) {
    if (*index >= low && *index <= high) *index = 1;
  }
}

}  // namespace

// For a bit-24 file in output mode 2 with only 16 and 9 found, 32 is passed over and 16 (2 2000
// 75) is taken: width 2000, zoom 75, length unchanged. False means that no candidate is installed,
// and then neither document nor application has been altered.
bool CTavikDoc::ReplaceModelForFile() {
  CTavikApp& app = theApp();
  // A flag word that names no single model skips the choice: model, mode and sizes stay, yet the
  // layout is still reset below and the result is true.
  if (const int fileBit = SingleModelBit(app.m_modelFlags); fileBit >= 0) {
    const auto list = BuildCandidates(fileBit, m_outputMode, app.IsBuiltInK7DriverName(), app.IsBuiltInA7DriverName());
    const auto found = std::find_if(list.begin(), list.end(), [&app](const Candidate& c) {
      return (app.m_foundModels & (ModelFlags{1} << c.bit)) != 0;
    });
    if (found == list.end()) return false;
    app.m_modelFlags = ModelFlags{1} << found->bit;
    m_outputMode = found->outputMode;
    if (found->pageWidth >= 0) m_pageWidth = found->pageWidth;
    if (found->zoom >= 0) m_zoom = found->zoom;
    // The limit only shortens: 25000 becomes 20000, while 15000 stays.
    if (found->limitLength) m_pageLength = std::min(m_pageLength, 20000);
  }
  m_layoutMode = 0;
  m_stripCount = 2;
  // Follows the changes of width and length, and the objects are then filtered by the output mode
  // just taken over.
  UpdatePageUnits();
  RemoveObjectsForOutputMode(m_outputMode, false);
  // The document now differs from its file. OnOpenDocument clears the flag before it calls this
  // method, so the mark survives the opening.
  SetModifiedFlag(true);
  return true;
}

// The order of the tests matters, as the first that fits decides. Rows for custom colour models
// name just the two process swatches and leave the other six as they are; the remaining rows place
// all eight, so changing between those leaves nothing over from the model before. The pairs are
// the colour indices the model does not keep, which AlignColorsWithModel turns into 1.
ColorBarRow ColorBarRowForModel(ModelFlags model) {
  using enum ColorSwatch;
  if (IsCustomColorModel(model) && IsCmykModel(model))
    return {{processColor}, {processColorDisabled}, false, {{5, 6}, {9, 9}, {27, 37}}};
  if (IsCustomColorModel(model)) return {{processColorDisabled}, {processColor}, true, {{5, 6}, {9, 9}, {11, 37}}};
  if (model & Flags(ModelBit::QLPW1, ModelBit::QLPW4))
    return {{white, darkGreen, green, orange, processColor}, {darkBlue, gray, processColorDisabled}, false, {{5, 5}, {9, 9}}};
  if (model & Flag(ModelBit::QLPY4))
    return {{white, darkBlue, green, processColorDisabled}, {darkGreen, gray, orange, processColor}, true,
            {{5, 6}, {9, 10}, {11, 40}}};
  if (IsFullSpotColorModel(model))
    return {{white, darkBlue, darkGreen, green, gray, orange, processColor}, {processColorDisabled}, false, {{27, 40}}};
  return {{white, darkBlue, darkGreen, green, gray, orange, processColorDisabled}, {processColor}, true, {{11, 40}}};
}

void CTavikDoc::AlignColorsWithModel() {
  const ModelFlags model = theApp().m_modelFlags;
  CDocumentFrame* frame = GetMainFrame();
  // The colour bar is touched in output modes 1 and 4 only, and only if there is a frame; the
  // objects further down are adjusted in every case.
  if ((m_outputMode == 1 || m_outputMode == 4) && frame != nullptr) {
    const ColorBarRow row = ColorBarRowForModel(model);
    for (ColorSwatch id : row.shown) frame->ShowColorSwatch(id, true);
    for (ColorSwatch id : row.hidden) frame->ShowColorSwatch(id, false);
    if (row.hideProcessColors) frame->HideColorButtons();
    if (CDocumentView* view = frame->GetActiveView()) {
      int index = view->GetCurrentColor();
      SetColorIndexRange(&index, row.toBlack);
      // The view is called only for a real change. Under the last row, {11, 40}, a current colour
      // of 12 becomes 1, while 10 causes no call.
      if (index != view->GetCurrentColor()) view->SetCurrentColor(index);
    }
  }
  for (const auto& obj : m_objects) {
    obj->AdjustColorIndexForModel(1, model);
    if (!IsCmykModel(model)) obj->SetCmykPrint(0);
  }
}
