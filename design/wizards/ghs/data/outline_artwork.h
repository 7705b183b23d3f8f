#pragma once
// Outline artwork for the shipped pictures and symbols, drawn by the data generators themselves:
// coloured parts of closed paths in a 500 x 500 design box, each part painted in order. A path
// inside another of the same part leaves a hole.

#include <cstdint>
#include <vector>

#include "platform/base/geometry.h"

class Artwork {
 public:
  static constexpr int kBox = 500;

  void Begin(std::uint32_t color);
  void Polygon(const std::vector<plat::Point>& pts);
  // Four Bezier quarters, the usual 0.5523 handle length.
  void Ellipse(int cx, int cy, int rx, int ry);
  // A straight bar of `width` from a to b.
  void Bar(plat::Point a, plat::Point b, int width);
  // A flame standing on (cx, bottom), `h` tall and `w` wide, drawn on a unit outline.
  void Flame(int cx, int bottom, int w, int h);
  // A star of `n` points about (cx, cy).
  void Star(int cx, int cy, int outer, int inner, int n);

  // The parts' path points and kinds one part after another, each part's point count and ink.
  const std::vector<plat::Point>& Points() const { return points_; }
  const std::vector<std::uint8_t>& Types() const { return types_; }
  const std::vector<std::uint32_t>& Counts() const { return counts_; }
  const std::vector<std::uint32_t>& Colors() const { return colors_; }

 private:
  void Add(plat::Point p, std::uint8_t type);
  std::vector<plat::Point> points_;
  std::vector<std::uint8_t> types_;
  std::vector<std::uint32_t> counts_, colors_;
};
