// The screen paint's clip test of an object's box.
#include "design/document/screen_clip.h"

bool OutsideScreenClip(const plat::Dc& dc, const plat::Rect& position) {
  if (dc.IsPrinting()) return false;
  plat::Rect clip;
  dc.GetClipBox(&clip);
  clip.Inflate(2, 2);
  plat::Rect pos = position.Normalized();
  pos.Inflate(1, 1);
  return plat::Rect::Intersection(clip, pos).IsEmpty();
}
