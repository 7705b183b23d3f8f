#pragma once
// The pictogram page's rules without its window: which pictogram a file chosen in the chooser
// is, and how a pictogram position's row shows.

#include <cstdint>
#include <string>
#include <string_view>

#include "design/wizards/ghs/ghs_label_state.h"

// The type of the pictogram file `path`: a ".lcb" file of the program's pictogram folder titled
// with one of the nine names (exactly, case counting). False for any other file: a position
// must not silently become "Flammable" when the file is not a GHS pictogram.
bool PictogramTypeFromPath(std::u16string_view path, std::int32_t* type);

// A position's row: a position the template lacks is all disabled and keeps its shown name;
// otherwise the row is enabled, its Change Pictogram button only while the pictogram is shown,
// and it names the pictogram.
struct GhsPictogramRowState {
  bool enabled = false;
  bool changeEnabled = false;
  bool showsName = false;
  std::u16string name;
};
GhsPictogramRowState PictogramRowState(const GhsPictogramSlot& slot);
