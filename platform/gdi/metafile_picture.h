#pragma once
// Windows metafiles (WMF, with or without the placeable header) as pictures: played at `dpi` onto
// a white page of the metafile's size, in place of the platform's metafile player.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/picture.h"

namespace plat {

// Whether the bytes start as a metafile does.
bool IsMetafile(std::span<const std::uint8_t> bytes);
// The metafile's picture; none when the bytes are no metafile or it cannot be played.
std::optional<Picture> DecodeMetafile(std::span<const std::uint8_t> bytes, int dpi);

}  // namespace plat
