#pragma once
// The wizards' marking-preview sketches of the label body (kinds 7 to 13): the label wound on or
// standing off its cable, and the cable's cut end drawn grey on top of it.

#include <cstdint>

#include "platform/base/geometry.h"

class CDrawRectWireMarking;

namespace marking_preview {

// Array sizes of the two figures for a preview kind and cross-section; 0 for the printed kinds.
int OutlinePointCount(int kind, int shape);
int SectionPointCount(int kind, int shape);
// Fill arrays of those sizes (zeroed by the caller) from the base rectangle's left and top (the I
// shape's flag also reaches its right and bottom).
void BuildOutline(const CDrawRectWireMarking& body, plat::Point* points, std::uint8_t* codes, const plat::Rect& rect);
void BuildSection(const CDrawRectWireMarking& body, plat::Point* points, std::uint8_t* codes, const plat::Rect& rect);

}  // namespace marking_preview
