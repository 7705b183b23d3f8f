#pragma once
// Artwork files (EPS and AI) read as one outline through the artwork reader: the reader's points
// moved to the origin, every open figure closed by retracing it back to its start, and turned
// from the drawing's upward y into the document's downward y.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/base/geometry.h"

inline constexpr unsigned IDS_EPS_SELECT_FILE = 34256, IDS_EPS_OPEN_FAILED = 34257, IDS_EPS_OLD_VERSION = 34258,
                          IDS_EPS_NOT_EPS = 34259, IDS_EPS_NO_DATA = 34260, IDS_EPS_NO_MEMORY = 34261,
                          IDS_EPS_FILTER = 34264;

struct EpsOutline {
  // 0 when the outline was read, else the message that says why not.
  unsigned message = 0;
  // The outline's extent; a zero extent is 10, as the object is made.
  std::int32_t width = 0, height = 0;
  std::vector<plat::Point> points;
  std::vector<std::uint8_t> types;
};

// The outline of the artwork file at `path`, ready to be placed.
EpsOutline ReadEpsOutline(const std::filesystem::path& path);

// Closes every open figure (move-to up to the next move-to, its last point without the close
// bit) by going back over it to its start: line and curve segments are retraced with their own
// kinds, so a figure of n points becomes 2n - 1 points and encloses nothing. Closed figures and
// lone move-tos are kept as they are.
void CloseOpenFigures(std::vector<plat::Point>& points, std::vector<std::uint8_t>& types);

// The message for a failed pass of the reader, from its error code.
unsigned EpsErrorMessage(int errorCode);
