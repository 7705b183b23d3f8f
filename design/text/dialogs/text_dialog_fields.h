#pragma once
// The fields every text-like object's dialog shows alike (text box, line text, time stamp, and
// the text kinds to come): the face list with its stored face, the width percentages, and the
// full-colour print check that only colour models show; and how their dialogs change fields
// while they are open.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "design/shell/model_flags.h"

namespace plat {
class ComboBox;
class Dc;
class Dialog;
class PaintSurface;
struct Rect;
}  // namespace plat

namespace text_dialog {

// The faces the list offers: outline faces of allowed character sets, no vertical forms, each
// once.
std::vector<std::u16string> OfferedFaces(const std::function<bool(std::uint8_t)>& isCharsetAllowed);
// The list entry showing a stored face: the face itself, else the installed family that
// substitutes it ("Arial" shows as "Liberation Sans"); -1 when neither is listed.
int FindFace(const plat::ComboBox& fonts, std::u16string_view face);
// The face an OK stores: the stored name while its entry is still the chosen one (a label keeps
// "Arial" unless the user picks another face), else the chosen entry's name.
std::u16string ChosenFace(const plat::ComboBox& fonts, int chosen, const std::u16string& stored);

// Fills the face list (an empty entry first when the objects share no face) and chooses the
// stored face; when `warnMissing` and it is not installed, tells the user so. The entry chosen,
// or -1.
int FillFaceList(plat::Dialog& dialog, unsigned listId, const std::u16string& face,
                 const std::function<bool(std::uint8_t)>& isCharsetAllowed, bool warnMissing);
// The string id of "the font cannot be found".
inline constexpr unsigned IDS_CANNOT_FIND_FONT = 34005;

// The width percentages offered: 50 to 200.
void FillWidthPercents(plat::Dialog& dialog, unsigned listId);
// The full-colour print check shows only for a colour model whose page is not single-colour.
void ShowCmykPrint(plat::Dialog& dialog, unsigned checkId, ModelFlags model, int outputMode);
// The face the face list chooses now; empty when it chooses none.
std::u16string SelectedFace(const plat::Dialog& dialog, unsigned listId);
// The font sample: the area filled white and, while the face list `listId` chooses a face, `draw`
// given that face and the box its name fills (5 pixels in at the top and bottom, and at the sides
// as much as leaves one area height a character, at least 5).
void PaintFaceSample(plat::PaintSurface& surface, const plat::Dialog& dialog, unsigned listId,
                     const std::function<void(plat::Dc& dc, const plat::Rect& box, const std::u16string& face)>& draw);
// Reads the fields, lets `change` work on them and writes them back; nothing happens when a field
// does not read.
void Exchange(plat::Dialog& dialog, const std::function<void()>& change);

}  // namespace text_dialog
