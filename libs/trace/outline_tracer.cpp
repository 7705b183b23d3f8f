// The tracer's entry point, its checks, pixel access, the raster scan for start pixels and the
// walk around each boundary.
#include "libs/trace/outline_tracer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "libs/trace/trace_state.h"

namespace trace {

namespace {

// Neighbour codes in the tracer's frame (y up): E is code 6, searched in increasing code order.
constexpr int kDx[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A 1-bit plane laid out as the picture: rows top first, the tracer's y counted from the bottom.
class BitPlane {
 public:
  BitPlane(const TraceBitmap& header, std::vector<std::uint8_t> bits) : header_(header), bits_(std::move(bits)) {}
  // Read in place: the walk asks for every pixel around every boundary step.
  bool Get(int x, int y) const { return (Byte(x, y) & (0x80 >> (x & 7))) != 0; }
  void Set(int x, int y, bool value) { SetTracePixel(x, y, value ? 1 : 0, header_, bits_); }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < header_.width && y < header_.height; }
  // The byte that holds (x, y) and the seven pixels after it when x is a multiple of 8.
  std::uint8_t Byte(int x, int y) const {
    return bits_[std::size_t(header_.height - 1 - y) * std::size_t(header_.widthBytes) + std::size_t(x >> 3)];
  }
  const std::uint8_t* Row(int y) const {
    return &bits_[std::size_t(header_.height - 1 - y) * std::size_t(header_.widthBytes)];
  }
  int WidthBytes() const { return header_.widthBytes; }

 private:
  TraceBitmap header_;
  std::vector<std::uint8_t> bits_;
};

class Tracer {
 public:
  Tracer(const TraceBitmap& b, TraceState& state, int minSteps)
      : width_(b.width),
        height_(b.height),
        bits_(b, std::vector<std::uint8_t>(b.bits.begin(), b.bits.begin() + std::ptrdiff_t(b.height) * b.widthBytes)),
        marks_(b, std::vector<std::uint8_t>(std::size_t(b.height) * std::size_t(b.widthBytes))),
        state_(state),
        minSteps_(minSteps) {}

  // The two outer rows and columns are cleared, so that every walk stays inside the picture.
  void ClearTraceBorder() {
    for (int x = 0; x < width_; ++x) {
      for (int y : {0, 1, height_ - 2, height_ - 1}) {
        if (bits_.Inside(x, y)) bits_.Set(x, y, false);
      }
    }
    for (int y = 0; y < height_; ++y) {
      for (int x : {0, 1, width_ - 2, width_ - 1}) {
        if (bits_.Inside(x, y)) bits_.Set(x, y, false);
      }
    }
  }

  void ScanForContours() {
    // Sixty-four pixels at a time: a pixel starts a walk when it is set, not yet walked and not
    // inside its region (one of its four neighbours is clear). The two outer rows and columns
    // are clear, so rows 2 to height - 3 hold every start pixel and each has all its neighbours.
    const int widthBytes = bits_.WidthBytes(), words = (widthBytes + 7) / 8;
    // The bits of word i of a row, the leftmost pixel in the top bit; 0 past the row.
    auto load = [widthBytes, words](const std::uint8_t* row, int i) -> std::uint64_t {
      if (i < 0 || i >= words) return 0;
      std::uint8_t bytes[8] = {};
      std::memcpy(bytes, row + 8 * std::size_t(i), std::size_t(std::min(8, widthBytes - 8 * i)));
      std::uint64_t v = 0;
      for (std::uint8_t b : bytes) v = v << 8 | b;
      return v;
    };
    for (int y = 2; y < height_ - 2; ++y) {
      const std::uint8_t *row = bits_.Row(y), *above = bits_.Row(y + 1), *below = bits_.Row(y - 1),
                         *marked = marks_.Row(y);
      std::uint64_t previous = 0, word = load(row, 0);
      for (int i = 0; i < words; ++i) {
        const std::uint64_t next = load(row, i + 1);
        if (word != 0) {
          const std::uint64_t inside =
              word & load(above, i) & load(below, i) & (word << 1 | next >> 63) & (word >> 1 | previous << 63);
          // Only pixels of the picture, not the padding of its rows.
          const int inRow = std::clamp(width_ - 64 * i, 0, 64);
          std::uint64_t starts = (word & ~inside) & (inRow == 64 ? ~std::uint64_t(0) : ~(~std::uint64_t(0) >> inRow));
          // A walk marks the pixels it passes, so the marks are read again after each one.
          while ((starts &= ~load(marked, i)) != 0) {
            const int bit = std::countl_zero(starts);
            starts &= ~(std::uint64_t(1) << (63 - bit));
            const int x = 64 * i + bit;
            const bool left = bits_.Get(x - 1, y), down = bits_.Get(x, y - 1), right = bits_.Get(x + 1, y);
            // The code of the neighbour that is 0: each boundary is walked from the first start
            // pixel the scan meets on it.
            int code = 4;
            if (!right) code = 6;
            else if (!down) code = 0;
            else if (!left) code = 2;
            WalkContour(x, y, code);
          }
        }
        previous = word;
        word = next;
      }
    }
  }

 private:
  bool Neighbour(int x, int y, int d) const { return bits_.Get(x + kDx[d], y + kDy[d]); }

  void WalkContour(int x0, int y0, int code) {
    bool any = false;
    for (int d = 0; d < 8 && !any; ++d) any = Neighbour(x0, y0, d);
    if (!any) {
      marks_.Set(x0, y0, true);
      return;
    }
    std::vector<TracePoint>& points = state_.rawPoints;
    points.clear();
    std::int64_t steps = 0;
    int d = code + 4;
    int firstCode = -1, stopCode = -1, lastCode = -1;
    int x = x0, y = y0;
    // Every boundary pixel is passed at most four times; more means the walk cannot close.
    const std::int64_t limit = 4 * std::int64_t(width_) * height_ + 8;
    while (steps <= limit) {
      points.push_back({x * 10, y * 10});
      ++steps;
      marks_.Set(x, y, true);
      d += 4;
      do {
        d = (d + 1) % 8;
      } while (!Neighbour(x, y, d));
      if (firstCode < 0) firstCode = d;
      else if (stopCode < 0) stopCode = firstCode;
      // Inside a straight run only the pixels where the direction changes stay.
      if (d == lastCode) points.pop_back();
      lastCode = d;
      if (x == x0 && y == y0 && d == stopCode) break;
      x += kDx[d];
      y += kDy[d];
    }
    points.push_back(points.front());
    if (steps + 1 > minSteps_) ProcessContour(state_);
    points.clear();
  }

  int width_, height_;
  BitPlane bits_, marks_;
  TraceState& state_;
  int minSteps_;
};

// The caller's tolerance, 0.1 more for a picture whose longer side passes 4000 pixels and 0.1
// more again past 8000.
double SetTraceTolerance(const TraceBitmap& b, double tolerance) {
  const double side = std::max(b.width, b.height) * 0.001;
  return tolerance + (side > 4 ? 0.1 : 0.0) + (side > 8 ? 0.1 : 0.0);
}

bool CheckTraceBitmap(const TraceBitmap& b) {
  if (b.width <= 0 || b.height <= 0 || b.width > kMaxTraceSide || b.height > kMaxTraceSide) return false;
  if (b.planes != 1 || b.bitsPixel != 1) return false;
  if (b.widthBytes < (b.width + 7) / 8) return false;
  return b.bits.size() >= std::size_t(b.height) * std::size_t(b.widthBytes);
}

}  // namespace

int GetTracePixel(int x, int y, const TraceBitmap& b, std::span<const std::uint8_t> bits) {
  return (bits[std::size_t(b.height - 1 - y) * std::size_t(b.widthBytes) + std::size_t(x >> 3)] & (0x80 >> (x & 7)))
             ? 1
             : 0;
}

void SetTracePixel(int x, int y, int value, const TraceBitmap& b, std::span<std::uint8_t> bits) {
  std::uint8_t& byte = bits[std::size_t(b.height - 1 - y) * std::size_t(b.widthBytes) + std::size_t(x >> 3)];
  const std::uint8_t mask = std::uint8_t(0x80 >> (x & 7));
  byte = value != 0 ? std::uint8_t(byte | mask) : std::uint8_t(byte & ~mask);
}

namespace {

int Trace(const TraceBitmap& bitmap, std::vector<TAG_BezierArray>* outline, TraceBuild build, double tolerance,
          int minSteps) {
  outline->clear();
  if (!CheckTraceBitmap(bitmap)) return 0;
  TraceState state;
  state.build = build;
  state.output = outline;
  state.tolerance = tolerance;
  Tracer tracer(bitmap, state, minSteps);
  tracer.ClearTraceBorder();
  tracer.ScanForContours();
  return 1;
}

}  // namespace

int TraceBitmapOutline(const TraceBitmap& bitmap, std::vector<TAG_BezierArray>* outline, double tolerance,
                       int minSteps) {
  return Trace(bitmap, outline, TraceBuild::kDesign, SetTraceTolerance(bitmap, tolerance), minSteps);
}

int TraceBitmapOutline(const TraceBitmap& bitmap, std::vector<TAG_BezierArray>* outline, double) {
  const double tolerance = std::clamp(std::min(bitmap.width, bitmap.height) * 0.001, 0.4, 1.2);
  return Trace(bitmap, outline, TraceBuild::kScan, tolerance, 30);
}

}  // namespace trace
