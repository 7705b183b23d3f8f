// The shape pages' value box rule.
#include "design/wiremarking/shape_page_box.h"

#include <cmath>

#include "platform/base/text.h"
#include "platform/ui/message_box.h"

// Reads a box's text into its field and tells the caller whether the follow-up is still to run.
// The text is sorted into a number, a lone "." or anything else; what goes on from there passes
// `reset`, the zero rule and then the range check. Corrections go through one rewrite step, which
// leaves the follow-up to the change handler when the box is an edit.
template <class T>
BoxTyping TypeIntoBox(plat::Dialog& page, unsigned id, T& field, const ShapePageBox& box,
                      const std::function<void()>& reset, const std::function<bool()>& restore) {
  const std::u16string text = page.GetDlgItemText(id);
  if (text.empty()) return BoxTyping::Nothing;
  const bool rerunsOnWrite = page.Item<plat::Edit>(id) != nullptr;
  // The bounds are compared in the field's own type: 125.98 as a float lies slightly above 125.98
  // as a double, so a field at that bound would otherwise count as too high.
  const T low = T(box.low), high = T(box.high);
  const auto rewrite = [&] {
    page.SetDlgItemText(id, plat::Format(box.format, double(field)));
    return rerunsOnWrite ? BoxTyping::Nothing : BoxTyping::Accepted;
  };
  std::size_t used = 0;
  const double v = plat::ParseDouble(text, &used);
  if (used == text.size() && std::isfinite(v)) {
    field = T(v);
  } else if (text == u".") {
    field = 0;
    if (box.dot == ShapePageBox::DotStops) return BoxTyping::Nothing;
    if (box.dot == ShapePageBox::DotNotifies) return BoxTyping::Notify;
  } else {
    plat::MessageBoxById(box.message, plat::MB_OK, &page);
    if (restore && restore()) return BoxTyping::Nothing;
    if (field < low) field = low;
    if (rewrite() == BoxTyping::Nothing) return BoxTyping::Nothing;
  }
  if (reset) reset();
  // Typing "0.5" passes through "0", which must not raise the message halfway.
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
