/*
 * Supplies the steps of the shared wizard that depend on the wizard's own label and page classes.
 * The base asks for a page when the dialog opens or its tab is chosen; the page is then made as a
 * child of the tab control and kept here, while the base sees it only as a plain dialog. A page is
 * stored only after its window has been made, so a failed attempt leaves the pointer empty and can
 * be repeated.
 */
#pragma once
// The members of WireWizardOf, for the file that instantiates a wizard's (its label and page
// classes complete there).

#include "design/wiremarking/wire_wizard_of.h"

template <class Wizard, class Label, class ShapePageT, class TextPageT>
WireWizardOf<Wizard, Label, ShapePageT, TextPageT>::WireWizardOf(unsigned templateId, const WireWizardIds& ids,
                                                              std::span<const WireWizardHeader> headers,
                                                              std::span<const WireValueCheck> checks,
                                                              plat::Window* parent)
    : WireWizardDlg(templateId, ids, parent), headers_(headers), checks_(checks) {}

template <class Wizard, class Label, class ShapePageT, class TextPageT>
WireWizardOf<Wizard, Label, ShapePageT, TextPageT>::~WireWizardOf() {
  // The windows are destroyed while the page objects are still whole; the unique_ptrs delete the
  // objects after this body.
  if (shapePage) shapePage->DestroyWindow();
  if (textPage) textPage->DestroyWindow();
}

template <class Wizard, class Label, class ShapePageT, class TextPageT>
const plat::CommandMap& WireWizardOf<Wizard, Label, ShapePageT, TextPageT>::GetCommandMap() const {
  // Built once for each wizard class from the ids of the first object that asks, so all objects of
  // one class must use the same ids.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), CommonEntries(ids_));
  return map;
}

template <class Wizard, class Label, class ShapePageT, class TextPageT>
int WireWizardOf<Wizard, Label, ShapePageT, TextPageT>::LabelKind() const {
  return label ? label->kind : -1;
}

template <class Wizard, class Label, class ShapePageT, class TextPageT>
plat::Dialog* WireWizardOf<Wizard, Label, ShapePageT, TextPageT>::ShapePage() const {
  return shapePage.get();
}

template <class Wizard, class Label, class ShapePageT, class TextPageT>
plat::Dialog* WireWizardOf<Wizard, Label, ShapePageT, TextPageT>::TextPage() const {
  return textPage.get();
}

template <class Wizard, class Label, class ShapePageT, class TextPageT>
bool WireWizardOf<Wizard, Label, ShapePageT, TextPageT>::CreateShapePage(plat::Window* host) {
  if (shapePage) return true;
  // A build without the shape page runs the wizard with its text page alone.
  if (!shapePageFactory) return true;
  // The cast holds because Wizard is the class derived from this template.
  auto page = shapePageFactory(static_cast<Wizard&>(*this));
  if (!page || !page->CreateChild(host)) return false;
  shapePage = std::move(page);
  return true;
}

template <class Wizard, class Label, class ShapePageT, class TextPageT>
bool WireWizardOf<Wizard, Label, ShapePageT, TextPageT>::CreateTextPage(plat::Window* host) {
  if (textPage) return true;
  auto page = std::make_unique<TextPageT>(static_cast<Wizard*>(this));
  if (!page->CreateChild(host)) return false;
  textPage = std::move(page);
  return true;
}
