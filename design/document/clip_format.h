#pragma once
// The clipboard format of drawing objects: its name, its registered number, and the bytes of its
// data, which are one object list exactly as a label file stores it (current layout, no header).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "design/document/tavik_doc.h"

inline constexpr std::u16string_view kDrawObjectClipFormatName = u"TAVIK ST Draw Object Format";

// The format's number, registered once when the program starts; 0 until then.
extern unsigned DrawObjectClipFormat;

// The data of a list of objects, in the list's order; the objects do not change.
std::vector<std::uint8_t> WriteClipObjects(std::span<CFrame* const> objects);

// New objects from the data, owned by the caller and belonging to `doc`, whose extended-fields
// flag is set first (writers always store the fixed-position field). Bytes after the list are
// ignored: a block may be longer than its data. Data that is damaged, holds anything but drawing
// objects or lists one object twice throws plat::ArchiveException; nothing read is kept then.
CTavikDoc::ObjectList ReadClipObjects(std::span<const std::uint8_t> data, CTavikDoc& doc);
