// What both shape pages share.
#include "design/wiremarking/shape_page_kit.h"

#include <algorithm>
#include <cmath>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/shape_diagram.h"
#include "design/wiremarking/wire_shape_reg_dlg.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

// Moves values between a shape page's controls, its section fields, the profile file and the
// picture. Typed or stepped text ends up in a field; a chosen or edited profile is read from the
// file into the section after the page's controls have been read, so old box texts cannot replace
// it. The visible boxes follow from the section's shape, and the picture step moves just those
// that are shown, so the boxes have to be switched before the picture is rebuilt. Controls are
// looked up by id, and a missing list or picture ends the step early.
constexpr unsigned IDS_DIRECT_ENTRY = 43191, IDS_CMYK_NAMES = 43198, IDS_NONE = 43208, IDS_SAVE_DEL_TIP = 43256;
// The background colours offered, in list order.
constexpr int kColorCandidates[] = {27, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 38, 39, 40, 0, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37};

std::u16string DirectEntry() { return CTavikApp::LoadStringRes(IDS_DIRECT_ENTRY); }

}  // namespace

void ShowControl(plat::Dialog& page, unsigned id, bool show) {
  if (plat::Control* c = page.GetDlgItem(id)) {
    c->EnableWindow(show);
    c->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
  }
}

template <class T>
BoxTyping TypeIntoBox(plat::Dialog& page, unsigned id, T& field, const ShapePageBox& box,
                      const std::function<void()>& reset, const std::function<bool()>& restore) {
  const std::u16string text = page.GetDlgItemText(id);
  if (text.empty()) return BoxTyping::Nothing;
  // Decides who runs the follow-up: for an edit the write below starts the handler again, so this
  // outer call must end with Nothing or the follow-up would run twice.
  const bool rerunsOnWrite = page.Item<plat::Edit>(id) != nullptr;
  const T low = T(box.low), high = T(box.high);
  const auto rewrite = [&] {
    page.SetDlgItemText(id, plat::Format(box.format, double(field)));
    return rerunsOnWrite ? BoxTyping::Nothing : BoxTyping::Accepted;
  };
  std::size_t used = 0;
  const double v = plat::ParseDouble(text, &used);
  // The whole text has to be used up, so "1.2x" is no number although it starts with one.
  if (used == text.size() && std::isfinite(v)) {
    field = T(v);
  } else if (text == u".") {
    // The field becomes 0 in all three cases, but DotStops and DotNotifies leave before `reset`
    // and the range check. Only DotGoesOn is checked like a typed 0.
    field = 0;
    if (box.dot == ShapePageBox::DotStops) return BoxTyping::Nothing;
    if (box.dot == ShapePageBox::DotNotifies) return BoxTyping::Notify;
  } else {
    plat::MessageBoxById(box.message, plat::MB_OK, &page);
    if (restore && restore()) return BoxTyping::Nothing;
    // The field may still hold a 0 kept by an earlier zero or "." entry; writing that back would
    // show a value below the bound.
    if (field < low) field = low;
    if (rewrite() == BoxTyping::Nothing) return BoxTyping::Nothing;
  }
  // Reached by a number, by "." with DotGoesOn, and by a combo whose last value was just put back.
  if (reset) reset();
  if (box.zeroEnds && field == 0) return BoxTyping::Nothing;
  if (field < low || field > high) {
    plat::MessageBoxById(box.message, plat::MB_OK, &page);
    field = field < low ? low : high;
    return rewrite();
  }
  return BoxTyping::Accepted;
}

template BoxTyping TypeIntoBox<float>(plat::Dialog&, unsigned, float&, const ShapePageBox&,
                                      const std::function<void()>&, const std::function<bool()>&);
template BoxTyping TypeIntoBox<double>(plat::Dialog&, unsigned, double&, const ShapePageBox&,
                                       const std::function<void()>&, const std::function<bool()>&);

void StepBox(plat::Dialog& page, unsigned id, float& field, int delta) {
  // A box showing 1.25 with a delta of 3 goes to 1.28; at 125.98 a further step up changes
  // nothing.
  const float v = std::clamp(float(plat::ParseDouble(page.GetDlgItemText(id))) + float(delta) / 100, 0.0f, 125.98f);
  const std::u16string text = plat::Format(u"%.2f", double(v));
  // The field is read back from the two-decimal text, so it holds what the box shows, and it is
  // set before the write because that write can run the box's change rule.
  field = float(plat::ParseDouble(text));
  page.SetDlgItemText(id, text);
}

void ShowShapeBoxes(plat::Dialog& page, const ShapeBoxIds& ids, const ShapePageSection& s) {
  // All five groups are hidden first, so nothing of the previous shape stays. The units are not
  // shown again for any shape, and of the captions only the circumference's is.
  for (const SectionBoxIds& b : {ids.diameter, ids.thickness, ids.width, ids.radius, ids.circumference})
    for (unsigned id : {b.edit, b.caption, b.unit}) ShowControl(page, id, false);
  for (unsigned i = 0; i < 4; ++i) page.CheckDlgButton(ids.firstButton + i, 0);
  const auto show = [&](unsigned id, double value, const char16_t* format) {
    ShowControl(page, id, true);
    page.SetDlgItemText(id, plat::Format(format, value));
  };
  switch (s.shape) {
    case 0: show(ids.diameter.edit, s.diameter, u"%.3f"); break;
    case 1:
    case 2:
      show(ids.thickness.edit, s.thickness, u"%.3f");
      show(ids.width.edit, s.width, u"%.3f");
      if (s.shape == 2) show(ids.radius.edit, s.cornerRadius, u"%.2f");
      break;
    case 3:
      show(ids.circumference.edit, s.circumference, u"%.3f");
      ShowControl(page, ids.circumference.caption, true);
      break;
    // An unknown shape leaves all size boxes hidden and no button checked.
    default: return;
  }
  page.CheckDlgButton(ids.firstButton + unsigned(s.shape), 1);
}

void SetSaveDelTip(plat::Dialog& page, unsigned button) {
  if (plat::Control* c = page.GetDlgItem(button)) c->SetToolTip(CTavikApp::LoadStringRes(IDS_SAVE_DEL_TIP));
}

void LoadProfileList(plat::Dialog& page, unsigned list, const std::filesystem::path& file) {
  auto* profiles = page.Item<plat::ComboBox>(list);
  if (profiles == nullptr) return;
  profiles->ResetContent();
  // This entry goes in first; `EditProfiles` falls back to item 0.
  profiles->AddString(DirectEntry());
  // Every stored profile by name; the count key is found by its name, not by its place.
  for (const std::u16string& name : ListWireShapeProfiles(file)) profiles->AddString(name);
}

void SelectDirectEntry(plat::Dialog& page, unsigned list) {
  if (auto* profiles = page.Item<plat::ComboBox>(list)) {
    const int at = profiles->FindStringExact(-1, DirectEntry());
    if (at >= 0) profiles->SetCurSel(at);
  }
}

std::u16string SelectedProfile(const plat::Dialog& page, unsigned list) {
  const auto* profiles = page.Item<plat::ComboBox>(list);
  if (profiles == nullptr || profiles->GetCurSel() < 0) return {};
  std::u16string name = profiles->GetLBText(profiles->GetCurSel());
  return name == DirectEntry() ? std::u16string() : name;
}

bool TakeSelectedProfile(plat::Dialog& page, unsigned list, const std::filesystem::path& file,
                         ShapePageSection& section) {
  const std::u16string name = SelectedProfile(page, list);
  if (name.empty()) return false;
  // The controls are read before the profile is taken. The other way round, the old box texts
  // would overwrite the sizes just loaded.
  page.UpdateData(true);
  // A name whose record no longer reads back changes nothing; the page is still refreshed.
  if (const auto p = ReadWireShapeProfile(file, name)) section.TakeProfile(*p);
  return true;
}

bool EditProfiles(plat::Dialog& page, unsigned list, const std::filesystem::path& file, ShapePageSection& s) {
  WireShapeRegDlg editor;
  // The editor works on copies, so after a cancel the section and the list are as they were.
  editor.name = SelectedProfile(page, list);
  editor.shape = s.shape;
  editor.diameter = s.diameter;
  editor.thickness = s.thickness;
  editor.width = s.width;
  editor.cornerRadius = s.cornerRadius;
  editor.circumference = s.circumference;
  editor.profileFile = file;
  if (editor.DoModal() != plat::IDOK) return false;
  LoadProfileList(page, list, file);
  auto* profiles = page.Item<plat::ComboBox>(list);
  const int at = profiles && !editor.name.empty() ? profiles->FindStringExact(-1, editor.name) : -1;
  // Covers a missing list, an empty name and a name no longer in the file. The section keeps its
  // sizes, yet the result is true because the list was reloaded.
  if (at < 0) {
    if (profiles) profiles->SetCurSel(0);
    return true;
  }
  page.UpdateData(true);
  profiles->SetCurSel(at);
  if (const auto p = ReadWireShapeProfile(file, editor.name)) s.TakeProfile(*p, editor.shape);
  return true;
}

std::unique_ptr<CColorComboBox> FillBackgroundColors(plat::Dialog& page, unsigned id, int labelColor) {
  auto* box = page.Item<plat::ComboBox>(id);
  if (box == nullptr) return nullptr;
  auto colors = std::make_unique<CColorComboBox>(*box);
  std::vector<int> offered;
  const bool cmyk = IsCmykModel(theApp().m_modelFlags);
  // Colours 28 to 37 need a CMYK model; without one, 15 of the 25 candidates remain, still in list
  // order.
  for (int c : kColorCandidates)
    if (cmyk || c < 28 || c > 37) offered.push_back(c);
  colors->m_names[27] = CTavikApp::LoadStringRes(IDS_NONE);
  // The ten names have consecutive string ids: colour 30 takes 43198 + 2 = 43200. They are set
  // even when the colours are not offered.
  for (int c = 28; c <= 37; ++c) colors->m_names[std::size_t(c)] = CTavikApp::LoadStringRes(IDS_CMYK_NAMES + unsigned(c - 28));
  colors->SetColors(offered, labelColor);
  return colors;
}

void RenderPageDiagram(plat::Dialog& page, wire_diagram::ShapeDiagram& diagram, unsigned pictureId, unsigned area,
                       int kind, int shape) {
  plat::Control* picture = page.GetDlgItem(pictureId);
  if (picture == nullptr) return;
  const plat::Rect client = picture->GetClientRect();
  // The picture is built before the controls are placed, since the places refer to the last
  // picture.
  diagram.RenderDiagram(kind, shape, client.Width(), client.Height());
  // The picture's place in the page (window rectangles are in the parent's client area).
  const plat::Rect at = picture->GetWindowRect();
  const auto size = [&page](unsigned id) -> std::optional<plat::Size> {
    const plat::Control* c = page.GetDlgItem(id);
    // A hidden control reports no size and so gets no place; this is what keeps the boxes of other
    // shapes where they are.
    if (c == nullptr || !c->IsShownFlag()) return std::nullopt;
    const plat::Rect r = c->GetWindowRect();
    return plat::Size{r.Width(), r.Height()};
  };
  for (const wire_diagram::ControlPlace& p : diagram.PlaceDiagramControls(kind, shape, size)) {
    plat::Control* c = page.GetDlgItem(p.id);
    const plat::Rect r = c->GetWindowRect();
    // Places count from the picture's corner: with the picture at (20, 30), a place of (5, 7)
    // moves the control to (25, 37). Its size is kept.
    const plat::Point to{at.left + p.topLeft.x, at.top + p.topLeft.y};
    c->MoveWindow({to.x, to.y, to.x + r.Width(), to.y + r.Height()});
  }
  if (plat::Control* around = page.GetDlgItem(area)) around->Invalidate(false);
  picture->Invalidate(false);
}
