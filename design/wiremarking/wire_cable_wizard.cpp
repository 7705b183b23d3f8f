// The wire and cable marking menu and the tools that place its seven label types.
#include "design/wiremarking/wire_cable_wizard.h"

#include <chrono>
#include <thread>

#include "design/document/draw_tool.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/wire_label_edit.h"
#include "design/wiremarking/wrap_around.h"
#include "design/wiremarking/wrap_around_dlg.h"

namespace {

constexpr unsigned kWireCableCommand = 33005;
constexpr int kFirstShape = 30;

// The label kind each drawing shape places (30 to 36).
constexpr int kKindOfShape[] = {0, 1, 2, 3, 4, 5, 6};

// A colour setting's value; one of 38 or more stands for the default.
int ColorSetting(int id, int fallback) {
  // Starts as the fallback, so a read that leaves it untouched still gives a usable colour. The
  // test below is unsigned: a stored 0xFFFFFFFF counts as 38 or more and gives the fallback
  // instead of turning into -1.
  std::uint32_t value = std::uint32_t(fallback);
  theApp().GetRegSetting(id, &value);
  return value >= 38 ? fallback : int(value);
}

template <class Label>
std::unique_ptr<CFrame> MakeLabel(CTavikView& view, int kind) {
  auto label = std::make_unique<Label>(plat::Rect{0, 0, 0, 0}, kind);
  const bool wrapLami = kind == 1 || kind == 6;
  // Kinds 1 and 6 fall back to label colour 4, the others to 27.
  label->labelColor = ColorSetting(WireLabelColorSetting(kind), wrapLami ? 4 : 27);
  label->textColor = ColorSetting(kWireTextColorSetting, 1);
  // Comes after both colours are set, because it replaces those the model refuses.
  label->AdjustColorIndexForModel(1, theApp().m_modelFlags);
  label->kind = kind;
  label->m_rcTrackPosition = {0, 0, 1, 1};
  label->EndTrack(&view, 0);
  return label;
}

template <class Label>
bool EditNewLabel(CTavikView& view, Label& label) {
  bool accepted = false;
  label.EditProperties(&view, &accepted, 1);
  // A cancelled edit returns before the log entry and the move.
  if (!accepted) return false;
  theApp().m_commandLog.Write(kWireCableCommand, WireLabelLogName(label.kind));
  // The corner the turn leaves first goes onto the document origin.
  const plat::Point corner = label.m_ptCorners[std::size_t((4 - label.rotation) % 4)];
  // Rotation 0 picks corner 0, 1 picks 3, 2 picks 2 and 3 picks 1; the modulo keeps rotation 0
  // from indexing corner 4. A corner at (30, 50) moves the label by (-30, -50).
  label.Offset(-corner.x, -corner.y);
  label.EndTrack(&view, 0);
  return true;
}

template <class Label>
ShapeMaker WireLabelMaker(int kind) {
  ShapeMaker maker;
  // The drawn rectangle is ignored: MakeLabel starts from an empty one.
  maker.make = [kind](CTavikView& view, const plat::Rect&) { return MakeLabel<Label>(view, kind); };
  // The cast is unchecked, so this must only get objects that the same maker's make built.
  maker.edit = [](CTavikView& view, CFrame* obj, bool) { return EditNewLabel(view, *static_cast<Label*>(obj)); };
  return maker;
}

// The label's wizard over the view, on an undo copy of the label, opening on the label's page.
template <class Wizard, class Label>
bool RunWizard(CDocumentView* view, Label& label, std::unique_ptr<CFrame> workingCopy) {
  Wizard dlg(dynamic_cast<plat::Window*>(view));
  dlg.view = view;
  dlg.label = &label;
  // Ownership of the undo copy passes to the dialog. The cast is unchecked, so the copy must be of
  // the wizard's own label type.
  dlg.workingCopy.reset(static_cast<Label*>(workingCopy.release()));
  dlg.currentPage = label.initialWizardPage;
  return dlg.DoModal() == plat::IDOK;
}

}  // namespace

void RegisterWireMarkingTools() {
  TheWireLabelWizards().wrapAround = RunWizard<CWrapAroundDlg, CWrapAround>;
  TheWireLabelWizards().flag = RunWizard<CFlagTypePDlg, CFlagTypeP>;
  for (int i = 0; i < 7; ++i) {
    const int kind = kKindOfShape[i];
    // Kinds 2 to 4 are flags, so shapes 32 to 34 make CFlagTypeP and shapes 30, 31, 35 and 36 make
    // CWrapAround.
    const bool flag = kind >= 2 && kind <= 4;
    RegisterShapeMaker(kFirstShape + i, flag ? WireLabelMaker<CFlagTypeP>(kind) : WireLabelMaker<CWrapAround>(kind));
  }
}

CWireCableWizard::CWireCableWizard(plat::Window* parent) : plat::Dialog(IDD, parent) {}

// OnLButtonUp stores a callback that holds this dialog's address; clearing it here keeps a later
// call from reaching a destroyed menu.
CWireCableWizard::~CWireCableWizard() {
  // The menu's end goes with it.
  TheWireLabelWizards().endMenu = nullptr;
}

bool CWireCableWizard::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (plat::Control* box = GetDlgItem(IDC_DISPLAY_AT_STARTUP)) box->ShowWindow(plat::SW_HIDE);
  return true;
}

bool CWireCableWizard::PreTranslateKey(int virtualKey) {
  // Reporting the key as handled keeps Enter from the base dialog.
  if (virtualKey == plat::VK_RETURN) return true;
  return plat::Dialog::PreTranslateKey(virtualKey);
}

void CWireCableWizard::DoDataExchange(plat::DataExchange& dx) {
  plat::Dialog::DoDataExchange(dx);
  dx.Check(IDC_DISPLAY_AT_STARTUP, displayAtStartup);
}

int CWireCableWizard::HitPicture(plat::Point point) const {
  for (int i = 0; i < 7; ++i) {
    const plat::Control* picture = GetDlgItem(kPictures[i]);
    if (picture == nullptr) continue;
    const plat::Rect r = picture->GetWindowRect();
    // One is added so that 0 can mean no picture.
    if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom) return i + 1;
  }
  return 0;
}

void CWireCableWizard::OnMouseMove(unsigned flags, plat::Point point) {
  // The pointing hand over a usable picture comes through OnSetCursor.
  hoveredPicture = HitPicture(point);
  plat::Dialog::OnMouseMove(flags, point);
}

std::optional<plat::Cursor> CWireCableWizard::OnSetCursor(plat::Point point) {
  if (HitPicture(point) != 0) return plat::Cursor::FromResource(kHandCursor);
  return std::nullopt;
}

void CWireCableWizard::OnLButtonUp(unsigned flags, plat::Point point) {
  // Set before the click is replayed, because the new label's properties operation ends the menu
  // through it while that click is still being handled.
  TheWireLabelWizards().endMenu = [this](int result) { EndDialog(result); };
  CTavikView* target = view;
  if (target == nullptr) {
    CDocumentFrame* frame = CTavikDoc::GetMainFrame();
    // Another kind of active view gives null, and then the click places nothing.
    target = frame != nullptr ? dynamic_cast<CTavikView*>(frame->GetActiveView()) : nullptr;
  }
  if (hoveredPicture >= 1 && hoveredPicture <= 7 && target != nullptr) {
    // Picture 1 selects shape 30 and picture 7 shape 36, matching the order in which
    // RegisterWireMarkingTools registers them. The shape must be set before the view gets the
    // button press.
    CDrawTool::s_nCurrentShape = 29 + hoveredPicture;
    target->OnLButtonDown(plat::MK_LBUTTON, {128, 84});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    target->OnLButtonUp(plat::MK_LBUTTON, {138, 94});
  }
  plat::Dialog::OnLButtonUp(flags, point);
}
