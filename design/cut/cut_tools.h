#pragma once
// The cut-shape tools of the layout view: drawing shapes 14 to 17, 23, 24 and 26 each make a cut
// shape of their kind at the button-down point, in the view's colour, which the drag then sizes;
// shape 9 makes a frame cut and shape 28 a line segment cut there the same way.

void RegisterCutTools();
