#pragma once
// What the wrap-around and flag wizards share over their base for their own label and page
// classes: the label and its working copy, the two pages (the shape page made by the factory its
// module sets, the text page by the wizard), and the wizard's ids, headers and value checks. The
// members are defined in wire_wizard_of_impl.h, instantiated once by each wizard.

#include <memory>
#include <span>

#include "design/wiremarking/wire_wizard_dlg.h"

template <class Wizard, class Label, class ShapePageT, class TextPageT>
class WireWizardOf : public WireWizardDlg {
 public:
  // Makes the shape page of a wizard (its window is made by the wizard); the module that builds
  // the page sets it once at start-up. Without one the wizard runs with its text page alone.
  using ShapePageFactory = std::unique_ptr<ShapePageT> (*)(Wizard& wizard);
  static inline ShapePageFactory shapePageFactory = nullptr;

  ~WireWizardOf() override;

  Label* label = nullptr;              // written only on OK
  std::unique_ptr<Label> workingCopy;  // every preview refreshes it from the pages
  std::unique_ptr<ShapePageT> shapePage;
  std::unique_ptr<TextPageT> textPage;

  const plat::CommandMap& GetCommandMap() const override;

 protected:
  WireWizardOf(unsigned templateId, const WireWizardIds& ids, std::span<const WireWizardHeader> headers,
               std::span<const WireValueCheck> checks, plat::Window* parent);

  std::span<const WireWizardHeader> Headers() const override { return headers_; }
  std::span<const WireValueCheck> ShapeChecks() const override { return checks_; }
  int LabelKind() const override;
  plat::Dialog* ShapePage() const override;
  plat::Dialog* TextPage() const override;
  bool CreateShapePage(plat::Window* host) override;
  bool CreateTextPage(plat::Window* host) override;

 private:
  std::span<const WireWizardHeader> headers_;
  std::span<const WireValueCheck> checks_;
};
