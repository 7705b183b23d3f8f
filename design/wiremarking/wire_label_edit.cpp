// The wire-marking labels' properties operation: the hooks the wizards and the menu set, the
// command-log names and the defaults an accepted wizard leaves for the next label.
#include "design/wiremarking/wire_label_edit.h"

#include "design/document/document_view.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"

WireLabelWizards& TheWireLabelWizards() {
  static WireLabelWizards wizards;
  return wizards;
}

std::u16string WireLabelLogName(int kind) {
  // Spelled as the command log has always had them.
  static const char16_t* const names[] = {u"WrapaoundNon", u"WrapaoundLami", u"FlagTypeI", u"FlagTypeP",
                                          u"FlagTypeT",    u"TurnNon",       u"TurnLami"};
  return kind >= 0 && kind < 7 ? names[kind] : u"";
}

int WireLabelColorSetting(int kind) {
  if (kind == 0 || kind == 5) return 49;
  if (kind >= 2 && kind <= 4) return 51;
  return 50;
}

namespace {

// Both labels' EditProperties: the label selected alone and, for a label the menu placed, the
// menu ended with 1; the wizard run; after an OK the font as the wire-marking default font
// (setting 63), the label and text colours as their settings and the undo step closed.
template <class Label, class Wizard>
bool EditWireLabel(CDocumentView* view, Label& label, int fromWizardMenu, const Wizard& run) {
  if (view != nullptr) view->Select(&label, false, true);
  if (fromWizardMenu == 1 && TheWireLabelWizards().endMenu) TheWireLabelWizards().endMenu(1);
  if (!run || !run(view, label, label.CloneForUndo())) return false;
  CTavikApp& app = theApp();
  // The face buffer holds 259 characters and its terminator.
  app.m_wireMarkingFont = label.fontName.substr(0, 259);
  app.SetRegString(kSetWireMarkingDefaultFont, app.m_wireMarkingFont);
  app.SetRegSetting(WireLabelColorSetting(label.kind), std::uint32_t(label.labelColor));
  app.SetRegSetting(kWireTextColorSetting, std::uint32_t(label.textColor));
  if (view != nullptr) view->EndUndoStep(true);
  return true;
}

template <class Label>
void OpenWireLabel(CDocumentView* view, Label& label) {
  if (view != nullptr) view->BeginUndoStep();
  bool accepted = false;
  label.EditProperties(view, &accepted, 0);
}

}  // namespace

void CWrapAround::EditProperties(CDocumentView* view, bool* result, int fromWizardMenu) {
  const bool ok = EditWireLabel(view, *this, fromWizardMenu, TheWireLabelWizards().wrapAround);
  if (result != nullptr) *result = ok;
}

void CWrapAround::OnOpen(CDocumentView* view) { OpenWireLabel(view, *this); }

void CFlagTypeP::EditProperties(CDocumentView* view, bool* result, int fromWizardMenu) {
  const bool ok = EditWireLabel(view, *this, fromWizardMenu, TheWireLabelWizards().flag);
  if (result != nullptr) *result = ok;
}

void CFlagTypeP::OnOpen(CDocumentView* view) { OpenWireLabel(view, *this); }
