// The fields the text-like objects' dialogs share.
#include "design/text/dialogs/text_dialog_fields.h"

#include "platform/gdi/font_database.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace text_dialog {

// Fills and reads the face list, width list and full-colour check that several text dialogs share,
// and paints the font sample. OfferedFaces supplies the names FillFaceList puts in the list, and
// FindFace turns a stored face into a list index, which ChosenFace later compares with the user's
// choice. The list control itself holds the current choice, so nothing is kept here between calls.
// FillFaceList has to run before the functions that look into the list.
std::vector<std::u16string> OfferedFaces(const std::function<bool(std::uint8_t)>& isCharsetAllowed) {
  return plat::FontDatabase::Instance().OfferedFaceNames(isCharsetAllowed);
}

int FindFace(const plat::ComboBox& fonts, std::u16string_view face) {
  // An empty face stands for boxes that differ; it matches only the blank entry that FillFaceList
  // adds in that case.
  if (face.empty()) return fonts.FindStringExact(-1, face);
  for (std::u16string_view name : plat::FontDatabase::ListedNames(face))
    if (const int at = fonts.FindStringExact(-1, name); at >= 0) return at;
  return -1;
}

std::u16string ChosenFace(const plat::ComboBox& fonts, int chosen, const std::u16string& stored) {
  if (chosen < 0) return stored;
  // With "Arial" stored and "Liberation Sans" showing for it, an untouched choice equals
  // FindFace's index, so "Arial" is kept.
  return chosen == FindFace(fonts, stored) ? stored : fonts.GetLBText(chosen);
}

int FillFaceList(plat::Dialog& dialog, unsigned listId, const std::u16string& face,
                 const std::function<bool(std::uint8_t)>& isCharsetAllowed, bool warnMissing) {
  auto* fonts = dialog.Item<plat::ComboBox>(listId);
  if (!fonts) return -1;
  fonts->ResetContent();
  if (face.empty()) fonts->AddString(u"");
  for (const std::u16string& name : OfferedFaces(isCharsetAllowed)) fonts->AddString(name);
  fonts->SetCurSel(0);
  const int at = FindFace(*fonts, face);
  fonts->SetCurSel(at);
  if (at < 0 && warnMissing) plat::MessageBoxById(IDS_CANNOT_FIND_FONT, plat::MB_ICONEXCLAMATION, &dialog);
  return at;
}

void FillWidthPercents(plat::Dialog& dialog, unsigned listId) {
  // Entries are appended without clearing the list, so a second call would offer each percentage
  // twice.
  if (auto* box = dialog.Item<plat::ComboBox>(listId))
    for (const char16_t* percent : {u"50", u"75", u"100", u"125", u"150", u"200"}) box->AddString(percent);
}

void ShowCmykPrint(plat::Dialog& dialog, unsigned checkId, ModelFlags model, int outputMode) {
  if (auto* check = dialog.GetDlgItem(checkId))
    check->ShowWindow(IsCmykModel(model) && outputMode != 2 ? plat::SW_SHOWNORMAL : plat::SW_HIDE);
}

std::u16string SelectedFace(const plat::Dialog& dialog, unsigned listId) {
  const auto* fonts = dialog.Item<plat::ComboBox>(listId);
  const int at = fonts != nullptr ? fonts->GetCurSel() : -1;
  return at >= 0 ? fonts->GetLBText(at) : u"";
}

void PaintFaceSample(plat::PaintSurface& surface, const plat::Dialog& dialog, unsigned listId,
                     const std::function<void(plat::Dc& dc, const plat::Rect& box, const std::u16string& face)>& draw) {
  const plat::Rect r = surface.GetClientRect();
  surface.FillSolidRect(r, plat::Rgb(255, 255, 255));
  const std::u16string face = SelectedFace(dialog, listId);
  if (face.empty() || !draw) return;
  // In an area 200 wide and 40 high, 3 characters give (200 - 120) / 2 = 40 a side; 8 give -60,
  // which becomes 5.
  int side = (r.Width() - r.Height() * int(face.size())) / 2;
  if (side < 0) side = 5;
  draw(surface.dc(), {r.left + side, r.top + 5, r.right - side, r.bottom - 5}, face);
}

void Exchange(plat::Dialog& dialog, const std::function<void()>& change) {
  if (!dialog.UpdateData(true)) return;
  change();
  dialog.UpdateData(false);
}

}  // namespace text_dialog
