#pragma once
// The guide lines of a line text: the ends of a top and a bottom line in percent of the box's
// width (x) and height (y), and the four preset patterns the properties dialog offers.

#include <array>

struct PatternPoint {
  double x = 0, y = 0;
  friend bool operator==(const PatternPoint&, const PatternPoint&) = default;
};
// Top line start and end, bottom line start and end.
using LinePattern = std::array<PatternPoint, 4>;
inline constexpr LinePattern kDefaultLinePattern = {{{0, 25}, {100, 0}, {0, 75}, {100, 100}}};

// The presets' y values (top start, top end, bottom start, bottom end); their x stay 0, 100, 0, 100.
inline constexpr std::array<std::array<double, 4>, 4> kPresetPatterns = {{
    {0, 25, 100, 75}, {25, 0, 75, 100}, {0, 50, 50, 100}, {50, 0, 100, 50}}};

// The preset whose y values the pattern has exactly, in table order; -1 for none.
inline int MatchPresetPattern(const LinePattern& p) {
  for (int i = 0; i < int(kPresetPatterns.size()); ++i) {
    const auto& row = kPresetPatterns[std::size_t(i)];
    if (p[0].y == row[0] && p[1].y == row[1] && p[2].y == row[2] && p[3].y == row[3]) return i;
  }
  return -1;
}
