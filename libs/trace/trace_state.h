#pragma once
// The working state of one tracing run, shared by the walk and the curve fitting.

#include <vector>

#include "libs/trace/outline_tracer.h"

namespace trace {

// A point of a walk or of the reduced vertex list, in tenths of a pixel.
struct TracePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TracePoint&, const TracePoint&) = default;
};

// The two builds of the tracer: the design program's bordering and the scan application.
enum class TraceBuild { kDesign, kScan };

struct TraceState {
  TraceBuild build = TraceBuild::kDesign;
  double tolerance = 0;
  std::vector<TracePoint> rawPoints;  // the current walk's direction changes
  std::vector<TAG_BezierArray>* output = nullptr;
};

// Appends one outline point at the end of the output.
inline void AppendOutlinePoint(std::vector<TAG_BezierArray>& output, std::int32_t x, std::int32_t y,
                               std::uint32_t type) {
  output.push_back({x, y, type});
}

// Fits the walk in `state.rawPoints` (its first point repeated at its end) and appends the loop.
void ProcessContour(TraceState& state);

}  // namespace trace
