#pragma once
// What both shape pages do alike with their own control ids: the typing rule of the value boxes,
// checked on every change of their text (a number is taken, a number out of range is said and
// replaced by the nearer bound, text that is no number is said and the last value put back; "."
// alone reads as 0), the spin steps, the boxes of the cross-section shape, the profile list and
// its editor, and the background colours.

#include <filesystem>
#include <functional>
#include <memory>

#include "design/wiremarking/shape_page_rules.h"
#include "platform/ui/dialog.h"

class CColorComboBox;
namespace wire_diagram {
class ShapeDiagram;
}

struct ShapePageBox {
  double low, high;
  unsigned message;        // string id said for a bad value
  const char16_t* format;  // how the box shows its value
  enum Dot { DotStops, DotGoesOn, DotNotifies } dot;
  bool zeroEnds;  // an exact 0 is kept without a word and without follow-up (boxes above 0)
};

enum class BoxTyping { Nothing, Notify, Accepted };

// Runs the rule for the box `id` holding `field`. `reset` runs before the range check of a typed
// value (a typed length drops the list choice); `restore` may put back the list item of a combo
// instead of the last value (true when it did, and the rule stops). Writing a text back into an
// edit runs its change handler again, which then sees a good value; a combo's does not, so its
// follow-up runs at once.
template <class T>
BoxTyping TypeIntoBox(plat::Dialog& page, unsigned id, T& field, const ShapePageBox& box,
                      const std::function<void()>& reset = {}, const std::function<bool()>& restore = {});

// One spin step of a box holding a length: 0.01 inch a step within 0 and 125.98, the box's text
// written (its rule runs) and the field taken from that text.
void StepBox(plat::Dialog& page, unsigned id, float& field, int delta);

// A cross-section size box with its caption and unit.
struct SectionBoxIds {
  unsigned edit, caption, unit;
};
struct ShapeBoxIds {
  SectionBoxIds diameter, thickness, width, radius, circumference;
  unsigned firstButton;  // the Circle button; Oval, Rectangle and Others follow
};
// Shows and enables a control of the page, or hides and disables it.
void ShowControl(plat::Dialog& page, unsigned id, bool show);
// Hides every size box with its caption and unit, then shows and fills those of the shape (with
// the circumference's caption) and checks its button.
void ShowShapeBoxes(plat::Dialog& page, const ShapeBoxIds& ids, const ShapePageSection& section);

// The tip of the "Save/Del" button.
void SetSaveDelTip(plat::Dialog& page, unsigned button);

// The profile list: "(Direct Entry)" and every profile of the file, by name.
void LoadProfileList(plat::Dialog& page, unsigned list, const std::filesystem::path& file);
void SelectDirectEntry(plat::Dialog& page, unsigned list);
// The selected profile's name; empty for "(Direct Entry)" or none.
std::u16string SelectedProfile(const plat::Dialog& page, unsigned list);
// The profile selected in the list taken onto the page (the page's controls read first); false
// when "(Direct Entry)" is selected and nothing is to be done.
bool TakeSelectedProfile(plat::Dialog& page, unsigned list, const std::filesystem::path& file,
                         ShapePageSection& section);
// The profile editor on the page's cable; after OK the list read again and the editor's profile
// selected and taken (the editor's shape with the record's sizes). False when it was cancelled.
bool EditProfiles(plat::Dialog& page, unsigned list, const std::filesystem::path& file, ShapePageSection& section);

// The background colours the model offers, "Tape", "None" and the CMYK inks named, with
// `labelColor` selected.
std::unique_ptr<CColorComboBox> FillBackgroundColors(plat::Dialog& page, unsigned box, int labelColor);

// Rebuilds the picture for the picture control `picture`, moves the page's boxes onto it and
// repaints it with the area `area` around it.
void RenderPageDiagram(plat::Dialog& page, wire_diagram::ShapeDiagram& diagram, unsigned picture, unsigned area,
                       int kind, int shape);
