#pragma once
// The typing rule of the shape pages' value boxes, checked on every change of their text: a
// number is taken, a number out of range is said and replaced by the nearer bound, text that is
// no number is said and the last value put back; "." alone reads as 0.

#include <functional>

#include "platform/ui/dialog.h"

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
