#pragma once
// Turning a DIB by any angle about its centre onto a canvas that holds the whole turned picture,
// the corners filled with a background colour. Each pixel takes the source pixel nearest to
// where it comes from, so the depth and the colour table are kept.

#include "platform/gdi/dib.h"

namespace plat {

// `hundredths` is the angle in hundredths of a degree, counter-clockwise as the picture is seen.
// A bottom-up DIB comes back; turns by whole quarter turns are exact.
Dib RotateDib(const Dib& source, int hundredths, ColorRef background);

// The entry of the colour table nearest to a colour (0 for a table-less depth).
int NearestColorIndex(const Dib& dib, ColorRef color);

}  // namespace plat
