#pragma once
// Picture files decoded by the image readers (PNG, JPEG, BMP, GIF, TIFF and whatever else the
// installed readers know, and Windows metafiles through metafile_picture.h), in place of the
// platform's picture decoder: the pixels with their alpha, for drawing a picture that keeps its
// file's bytes. 8-bit true-colour PNG files, photographs above all, take a shorter road to the
// same pixels.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, not premultiplied, top row first
  // Known to have no alpha below 255 (its file holds none), so nothing need look for any.
  bool opaque = false;
};

// The picture the bytes hold; none when no reader knows them or they are damaged.
std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes);

// The shorter road: a non-interlaced PNG file of 8-bit RGB or RGBA pixels without a colour key,
// whole and regular, its pixels inflated in one pass into the picture's own memory and laid out
// there (the image readers inflate row by row, have each pixel turned round, fill a picture first
// and look at it again). None for any other file, damaged or merely unusual: the image readers
// decide on those.
std::optional<Picture> DecodeTrueColourPng(std::span<const std::uint8_t> bytes);

// The picture as the image readers alone decode it (the road of every other file).
std::optional<Picture> DecodePictureByReaders(std::span<const std::uint8_t> bytes);

// The file format the readers or the metafile player find in the bytes ("png", "jpeg", "bmp",
// "gif", "tiff", "ico", "wmf" ..., lower case, from the content rather than a name); empty when
// none knows them.
std::string PictureFormatOf(std::span<const std::uint8_t> bytes);

}  // namespace plat
