#pragma once
// The creation tools' makers of the sign-making shapes: polygons (drawing shape 5), stars (6),
// right and left arrows (7, 8), the three talk balloons (12 thin, 11 medium, 10 bold) and the
// warning stripe (29).

void RegisterShapeTools();
