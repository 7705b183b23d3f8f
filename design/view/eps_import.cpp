// Reading artwork files into one closed outline through the artwork reader's exports.
#include "design/view/eps_import.h"

#include <algorithm>
#include <new>

#include "libs/artwork/recfetch.h"

namespace {

constexpr std::uint8_t kCloseFigure = 1, kMoveTo = 6;

bool IsMoveTo(std::uint8_t type) { return (type & ~kCloseFigure) == kMoveTo; }

}  // namespace

unsigned EpsErrorMessage(int errorCode) {
  switch (errorCode) {
    case 1:
      return IDS_EPS_OPEN_FAILED;
    case 3:
      return IDS_EPS_OLD_VERSION;
    case 4:
      return IDS_EPS_NO_DATA;
    default:
      return IDS_EPS_NOT_EPS;
  }
}

void CloseOpenFigures(std::vector<plat::Point>& points, std::vector<std::uint8_t>& types) {
  const std::size_t n = std::min(points.size(), types.size());
  std::vector<plat::Point> outPoints;
  std::vector<std::uint8_t> outTypes;
  outPoints.reserve(2 * n);
  outTypes.reserve(2 * n);
  std::size_t s = 0;
  while (s < n) {
    std::size_t end = s + 1;  // one past the figure's last point
    while (end < n && !IsMoveTo(types[end])) ++end;
    outPoints.insert(outPoints.end(), points.begin() + std::ptrdiff_t(s), points.begin() + std::ptrdiff_t(end));
    outTypes.insert(outTypes.end(), types.begin() + std::ptrdiff_t(s), types.begin() + std::ptrdiff_t(end));
    const std::size_t e = end - 1;
    // Points before the first move-to belong to no figure and are kept as they are.
    const bool open = IsMoveTo(types[s]) && e > s && (types[e] & kCloseFigure) == 0;
    if (open) {
      // Back over the figure: each point takes the kind of the segment that led away from it,
      // so a curve's two control points come back in reverse order.
      for (std::size_t k = e - 1; k > s; --k) {
        outPoints.push_back(points[k]);
        outTypes.push_back(types[k + 1]);
      }
      outPoints.push_back(points[s]);
      outTypes.push_back(std::uint8_t(types[s + 1] | kCloseFigure));
    }
    s = end;
  }
  points = std::move(outPoints);
  types = std::move(outTypes);
}

EpsOutline ReadEpsOutline(const std::filesystem::path& path) {
  EpsOutline result;
  // The reader takes the file-system name as it is: UTF-8 names open as any other.
  const std::string name = path.string();
  int count = 0;
  if (readFileDataCount(name.c_str(), &count) == 0) {
    result.message = EpsErrorMessage(getErrorCode());
    return result;
  }
  // A file read without fault that holds no path: the reader's error code still names an
  // earlier file's fault, so it is not asked.
  if (count <= 0) {
    result.message = IDS_EPS_NO_DATA;
    return result;
  }
  std::vector<EpsPoint> read;
  std::vector<std::uint8_t> types;
  try {
    read.resize(std::size_t(count));
    types.resize(std::size_t(count));
  } catch (const std::bad_alloc&) {
    result.message = IDS_EPS_NO_MEMORY;
    return result;
  }
  EpsPathRecord record{};
  record.count = count;
  record.points = read.data();
  record.types = types.data();
  int kept = 0;
  if (readFileData(name.c_str(), &record, count, &kept) == 0 || kept <= 0) {
    result.message = EpsErrorMessage(getErrorCode());
    return result;
  }
  kept = std::min(kept, count);
  types.resize(std::size_t(kept));
  std::int32_t minX = read[0].x, maxX = read[0].x, minY = read[0].y, maxY = read[0].y;
  for (int i = 1; i < kept; ++i) {
    minX = std::min(minX, read[i].x);
    maxX = std::max(maxX, read[i].x);
    minY = std::min(minY, read[i].y);
    maxY = std::max(maxY, read[i].y);
  }
  // The reader keeps its coordinates within 2^30, so the extents fit.
  result.width = maxX - minX;
  result.height = maxY - minY;
  if (result.width == 0) result.width = 10;
  if (result.height == 0) result.height = 10;
  result.points.reserve(std::size_t(kept));
  for (int i = 0; i < kept; ++i) result.points.push_back({read[i].x - minX, read[i].y - minY});
  result.types = std::move(types);
  CloseOpenFigures(result.points, result.types);
  // The drawing's y runs upwards, the document's downwards.
  for (plat::Point& p : result.points) p.y = result.height - p.y;
  return result;
}
