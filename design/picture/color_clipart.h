#pragma once
// The colour clipart loader: a colour clipart file (".lcb", a label file whose content is one
// picture at the origin: one object or one group) becomes one multi-colour symbol, each coloured
// piece of the picture one part of it.

#include <filesystem>
#include <memory>

#include "design/picture/color_symbol.h"
#include "platform/base/geometry.h"

class CTavikDoc;
namespace plat {
class Window;
}

inline constexpr unsigned IDS_CLIPART_CANNOT_OPEN = 34051;
inline constexpr unsigned IDS_CLIPART_INVALID = 34052;
inline constexpr unsigned IDS_CLIPART_TEXT_CUT = 34301;

// The new symbol, owned by the caller, or null on every failure (the file's objects are then
// gone and nothing was added anywhere). `doc` is the document whose version fields the records
// consult while they are read; they are as before when the loader returns. `recalcText`
// re-fits the picture's framed texts first and asks before characters are dropped; `useRect`
// places the symbol in `rect` instead of the picture's own extent; `showMessages` reports a
// file that cannot be opened or used.
std::unique_ptr<CColorSymbol> LoadColorClipart(const std::filesystem::path& path, CTavikDoc* doc, bool recalcText,
                                               bool useRect, bool showMessages, plat::Rect rect,
                                               plat::Window* owner = nullptr);
