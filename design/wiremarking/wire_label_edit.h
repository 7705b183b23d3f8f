#pragma once
// The properties operation of the wire-marking labels: the wizard of the label's kind run on it,
// the menu that placed a new label ended first, and on OK the font and colours kept as the next
// label's defaults. The labels link no user interface: the wizards and the menu enter themselves
// here.

#include <functional>
#include <memory>
#include <string>

class CDocumentView;
class CFrame;
class CFlagTypeP;
class CWrapAround;

struct WireLabelWizards {
  // The wizard on `label`, working on `workingCopy` (the label's undo copy, the wizard's from
  // then on); it applies its pages to the label on OK. True on OK.
  std::function<bool(CDocumentView* view, CWrapAround& label, std::unique_ptr<CFrame> workingCopy)> wrapAround;
  std::function<bool(CDocumentView* view, CFlagTypeP& label, std::unique_ptr<CFrame> workingCopy)> flag;
  // Ends the menu whose click made the new label, with the given result; the menu sets it on each
  // click and clears it when it goes.
  std::function<void(int result)> endMenu;
};
WireLabelWizards& TheWireLabelWizards();

// The command-log name of a new label of `kind` ("WrapaoundNon" ... "TurnLami"); empty for a kind
// no menu places.
std::u16string WireLabelLogName(int kind);

// The settings of the new labels' colours: 49 "WrapnonColor" (kinds 0 and 5), 50
// "WraplamiColor" (1 and 6), 51 "FlagColor" (2 to 4); 52 "TextColor".
int WireLabelColorSetting(int kind);
constexpr int kWireTextColorSetting = 52;
