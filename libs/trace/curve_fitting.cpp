// Curve fitting of one traced boundary: the walk is reduced to vertices by mean deviation, the
// vertices are sorted into corners and smooth breaks by their radii, turning sums and
// inflections, the turning profile adds breaks where a run bends unevenly, tangents are
// estimated at the breaks and the loop is written as lines and cubic Beziers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "libs/trace/trace_state.h"

namespace trace {

namespace {

constexpr double kPi = 3.1415926536;
constexpr double kTwoPi = 6.2831853072;
// A run's turning sum beyond this makes a smooth break: the design build's and the scan build's.
constexpr double kDesignTurningSumLimit = 0.392699082;
constexpr double kScanTurningSumLimit = 0.7;

enum Kind : std::uint8_t { kNone = 0, kVertex = 1, kSmooth = 2, kCorner = 3 };

double Distance(TracePoint a, TracePoint b) {
  return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y));
}

// Distance of p from the line through a and b (a != b).
double LineDistance(TracePoint p, TracePoint a, TracePoint b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  return std::fabs(dx * (double(p.y) - a.y) - dy * (double(p.x) - a.x)) / std::sqrt(dx * dx + dy * dy);
}

// The signed turn at p1 coming from p0 going to p2: 0 straight on, positive to the left.
double TurningAngle(TracePoint p0, TracePoint p1, TracePoint p2) {
  const double ux = double(p1.x) - p0.x, uy = double(p1.y) - p0.y;
  const double vx = double(p2.x) - p1.x, vy = double(p2.y) - p1.y;
  const double cross = ux * vy - uy * vx;
  if (cross == 0) return ux * vx + uy * vy > 0 ? 0.0 : -kPi;
  const double a = Distance(p2, p1), b = Distance(p1, p0), c = Distance(p2, p0);
  const double s = (a + b + c) / 2;
  const double interior = 2 * std::atan(std::sqrt((s - a) * (s - b) / (s * (s - c))));
  const double turn = kPi - interior;
  return cross < 0 ? -turn : turn;
}

bool SignsDiffer(double a, double b) { return (a >= 0) != (b >= 0); }

class ContourFit {
 public:
  ContourFit(TraceState& state, std::vector<TracePoint> points) : state_(state), p_(std::move(points)) {}

  void Run() {
    kinds_.assign(p_.size(), kNone);
    ReduceByMeanDeviation();
    KeepVertices();
    const std::size_t n = p_.size();
    if (n <= 3) return;
    a_.assign(n, 0);
    b_.assign(n, 0);
    c_.assign(n, 0);
    MeasureVertices();
    ClassifyVertices();
    MeasureVertices();
    AccumulateProfiles();
    SplitByTurningProfile();
    EstimateTangents();
    EmitLoop();
  }

 private:
  void ReduceByMeanDeviation() {
    const std::size_t count = p_.size();
    kinds_[0] = kinds_[count - 1] = kVertex;
    const double tolerance = state_.tolerance;
    bool changed = true;
    while (changed) {
      changed = false;
      std::size_t p = 0;
      while (p < count - 1) {
        std::size_t c = p + 1;
        while (kinds_[c] != kVertex) ++c;
        const double m = double(c - p + 1);
        const double length = Distance(p_[p], p_[c]);
        double sum = 0, largest = -1;
        std::size_t at = p;
        for (std::size_t i = p; i <= c; ++i) {
          const double d = (length * m == 0 ? Distance(p_[i], p_[p]) : LineDistance(p_[i], p_[p], p_[c])) / m * 0.1;
          sum += d;
          if (d > largest) largest = d, at = i;
        }
        if (sum > tolerance && kinds_[at] != kVertex) {
          kinds_[at] = kVertex;
          changed = true;
        }
        p = c;
      }
    }
  }

  void KeepVertices() {
    std::vector<TracePoint> kept;
    for (std::size_t i = 0; i < p_.size(); ++i) {
      if (kinds_[i] == kVertex) kept.push_back(p_[i]);
    }
    p_ = std::move(kept);
    kinds_.assign(p_.size(), kVertex);
  }

  void MeasureVertices() {
    const std::size_t n = p_.size();
    a_[0] = 0;
    for (std::size_t j = 1; j < n; ++j) a_[j] = Distance(p_[j], p_[j - 1]) * 0.1;
    b_[0] = TurningAngle(p_[n - 2], p_[0], p_[1]);
    for (std::size_t k = 1; k + 1 < n; ++k) b_[k] = TurningAngle(p_[k - 1], p_[k], p_[k + 1]);
    b_[n - 1] = TurningAngle(p_[n - 2], p_[n - 1], p_[1]);
  }

  // The vertices of a kind set: 1, 2, 3 that kind; 4 kinds 1 and 2; 5 the breaks (2 and 3); 6 all.
  std::vector<std::size_t> CollectVertexIndices(int set) const {
    auto in = [set](std::uint8_t k) {
      switch (set) {
        case 1: case 2: case 3: return k == set;
        case 4: return k == kVertex || k == kSmooth;
        case 5: return k == kSmooth || k == kCorner;
        case 6: return k == kVertex || k == kSmooth || k == kCorner;
        default: return false;
      }
    };
    std::vector<std::size_t> d;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
      if (in(kinds_[i])) d.push_back(i);
    }
    return d;
  }
  std::vector<std::size_t> Breaks() const { return CollectVertexIndices(5); }

  void ClassifyVertices() {
    const std::size_t n = p_.size();
    kinds_[0] = kinds_[n - 1] = kCorner;
    MarkCornersByRadius();
    ClassifyRuns();
    MarkInflections();
    // The design build's straightening between corners removes no points.
    if (state_.build == TraceBuild::kScan) StraightenBetweenCorners();
  }

  // Vertices between two corners go when all of them lie within five tolerances of the chord.
  void StraightenBetweenCorners() {
    const std::vector<std::size_t> corners = CollectVertexIndices(3);
    const double limit = 5 * state_.tolerance;
    for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
      const std::size_t a = corners[k], b = corners[k + 1];
      if (b - a <= 1 || Distance(p_[a], p_[b]) < 1e-5) continue;
      for (std::size_t i = a + 1; i < b; ++i) {
        if (LineDistance(p_[i], p_[a], p_[b]) * 0.1 < limit) {
          kinds_[i] += 10;
          continue;
        }
        for (std::size_t j = a; j < b; ++j)
          if (kinds_[j] >= 10) kinds_[j] -= 10;
        break;
      }
    }
    std::vector<TracePoint> kept;
    std::vector<std::uint8_t> keptKinds;
    for (std::size_t i = 0; i < p_.size(); ++i) {
      if (kinds_[i] > kCorner) continue;
      kept.push_back(p_[i]);
      keptKinds.push_back(kinds_[i]);
    }
    p_ = std::move(kept);
    kinds_ = std::move(keptKinds);
    a_.assign(p_.size(), 0);
    b_.assign(p_.size(), 0);
    c_.assign(p_.size(), 0);
  }

  // Corners by the radius of the circle through each vertex and its neighbours.
  void MarkCornersByRadius() {
    const std::size_t n = p_.size();
    const double tolerance = state_.tolerance;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      if (SignsDiffer(b_[i], b_[i + 1])) kinds_[i] = kSmooth;
      const double h = Distance(p_[i - 1], p_[i + 1]) * 0.1 / 2;
      const double theta = b_[i] < 0 ? std::fmod(b_[i] + kPi, kTwoPi) : kPi - b_[i];
      if (std::fabs(std::fmod(theta, kTwoPi)) < 1e-5) {
        c_[i] = 1.0;  // the path turns back on itself
        continue;
      }
      const double r = h / std::sin(theta);
      c_[i] = r;
      for (double edge : {a_[i], a_[i + 1]}) {
        const double sagitta = std::max(0.0, r - std::sqrt(std::max(0.0, r * r - edge * edge / 4)));
        if (sagitta >= 5 * tolerance) kinds_[i] = kCorner;
      }
    }
  }

  // Runs between breaks: a turning sum or a change of radius breaks them smoothly, a sudden
  // change of radius at a corner.
  void ClassifyRuns() {
    const std::vector<std::size_t> breaks = Breaks();
    const bool scan = state_.build == TraceBuild::kScan;
    const double turningLimit = scan ? kScanTurningSumLimit : kDesignTurningSumLimit;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
      const std::size_t a = breaks[k], b = breaks[k + 1];
      if (b - a <= 1) continue;
      double sum = 0, ref = c_[a + 1];
      for (std::size_t i = a + 1; i < b; ++i) {
        auto reset = [&] {
          sum = 0;
          ref = c_[i + 1];
        };
        sum += b_[i];
        const double c0 = c_[i], c1 = c_[i + 1];
        if (std::max(c0, c1) < 1e-5) {
          kinds_[i] = kCorner;
          reset();
          continue;
        }
        const double r1 = std::min(c0, c1) / std::max(c0, c1);
        if (std::max(ref, c1) < 1e-5) {
          kinds_[i] = kCorner;
          reset();
          continue;
        }
        const double r2 = std::min(ref, c1) / std::max(ref, c1);
        bool smooth = false;
        if (std::fabs(sum) > turningLimit && kinds_[i] == kVertex) {
          kinds_[i] = kSmooth;
          smooth = true;
          reset();
        }
        if (std::min(r1, r2) <= 0.57 && kinds_[i] == kVertex) {
          kinds_[i] = kSmooth;
          smooth = true;
          reset();
        }
        // The scan build tests a vertex just made a smooth break against the ratio too.
        if ((scan || !smooth) && r1 < 0.2) {
          kinds_[i] = kCorner;
          reset();
        }
      }
    }
  }

  // Inflections: both vertices around a change of the turning sign become breaks.
  void MarkInflections() {
    const std::size_t n = p_.size();
    for (std::size_t i = 2; i + 1 < n; ++i) {
      if (SignsDiffer(b_[i - 1], b_[i]) && kinds_[i] == kVertex) {
        kinds_[i] = kinds_[i + 1] == kCorner ? kCorner : kSmooth;
      }
    }
  }

  // The arc length S and the turning sum T from the edge lengths and turns.
  void AccumulateProfiles() {
    for (std::size_t j = 1; j < p_.size(); ++j) {
      a_[j] += a_[j - 1];
      b_[j] += b_[j - 1];
    }
  }

  // One pass over the runs in the plane of arc length and turning sum: the vertex farthest
  // from the chord of a run becomes a smooth break when it lies a tolerance away.
  void SplitByTurningProfile() {
    const std::vector<std::size_t> breaks = Breaks();
    const std::vector<double>& s = a_;
    const std::vector<double>& t = b_;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
      const std::size_t a = breaks[k], b = breaks[k + 1];
      if (b - a <= 1) continue;
      const double length = std::sqrt((s[b] - s[a]) * (s[b] - s[a]) + (t[b] - t[a]) * (t[b] - t[a]));
      if (!(length >= 0.01)) continue;
      double farthest = -1;
      std::size_t at = a + 1;
      for (std::size_t i = a + 1; i < b; ++i) {
        const double d = std::fabs(t[i] * (s[a] - s[b]) + s[i] * (t[b] - t[a]) + (t[a] * s[b] - t[b] * s[a])) / length;
        if (d > farthest) farthest = d, at = i;
      }
      if (farthest >= state_.tolerance) kinds_[at] = kSmooth;
    }
  }

  struct Tangents {
    double inX = 0, inY = 0, outX = 0, outY = 0;
  };

  void EstimateTangents() {
    const std::vector<std::size_t> breaks = Breaks();
    e_.assign(p_.size(), Tangents{});
    const std::vector<double>& s = a_;
    const std::vector<double>& t = b_;
    const std::size_t cnt = breaks.size();
    for (std::size_t k = 0; k + 1 < cnt; ++k) {
      const std::size_t a = breaks[k], b = breaks[k + 1];
      const double dx = double(p_[b].x) - p_[a].x, dy = double(p_[b].y) - p_[a].y;
      const double length = std::sqrt(dx * dx + dy * dy);
      if (length == 0) continue;
      if (b - a <= 1) {
        e_[a].outX = dx / length, e_[a].outY = dy / length;
        e_[b].inX = -dx / length, e_[b].inY = -dy / length;
        continue;
      }
      const double wide = (s[b] - s[a]) / (t[b] - t[a]);
      const double narrow = (s[b] - s[a + 1]) / (t[b - 1] - t[a]);
      const bool special = k != 0 && k != cnt - 2 && kinds_[b + 1] == kCorner && kinds_[a - 1] != kCorner;
      double r = special ? narrow : wide;
      double q = (length / 20) / std::fabs(r);
      if (q > 1) {
        r = special ? wide : narrow;
        q = std::min(1.0, (length / 20) / std::fabs(r));
      }
      if (std::isnan(q)) q = 0;  // no turning and no length: a straight chord
      const double c = std::sqrt(1 - q * q), sn = r >= 0 ? -q : q;
      e_[a].outX = (c * dx - sn * dy) / length, e_[a].outY = (sn * dx + c * dy) / length;
      e_[b].inX = (-c * dx - sn * dy) / length, e_[b].inY = (sn * dx - c * dy) / length;
    }
  }

  void Append(double x, double y, std::uint32_t type) {
    auto whole = [](double v) {
      return std::int32_t(std::clamp(std::trunc(v * 0.1), -2147483648.0, 2147483647.0));
    };
    AppendOutlinePoint(*state_.output, whole(x), whole(y), type);
  }

  void EmitLoop() {
    const std::vector<std::size_t> breaks = Breaks();
    const std::size_t cnt = breaks.size();
    if (cnt <= 3) return;
    Append(p_[breaks[0]].x, p_[breaks[0]].y, 6);
    bool curve = false;
    TracePoint pending = p_[breaks[0]];
    for (std::size_t k = 0; k + 1 < cnt; ++k) {
      const std::size_t a = breaks[k], b = breaks[k + 1];
      if (k > 0) Append(pending.x, pending.y, curve ? 4 : 2);
      pending = p_[b];
      if (b - a <= 1) {
        curve = false;
        continue;
      }
      const double h = Distance(p_[b], p_[a]) / 3;
      Append(p_[a].x + e_[a].outX * h, p_[a].y + e_[a].outY * h, 4);
      Append(p_[b].x + e_[b].inX * h, p_[b].y + e_[b].inY * h, 4);
      curve = true;
    }
    Append(pending.x, pending.y, curve ? 5 : 3);
  }

  TraceState& state_;
  std::vector<TracePoint> p_;
  std::vector<std::uint8_t> kinds_;
  std::vector<double> a_, b_, c_;
  std::vector<Tangents> e_;
};

// Each point that repeats the one kept before it goes.
std::vector<TracePoint> RemoveDuplicatePoints(const std::vector<TracePoint>& raw) {
  std::vector<TracePoint> points;
  points.reserve(raw.size());
  for (const TracePoint& p : raw) {
    if (points.empty() || !(p == points.back())) points.push_back(p);
  }
  return points;
}

}  // namespace

void ProcessContour(TraceState& state) {
  std::vector<TracePoint> points = RemoveDuplicatePoints(state.rawPoints);
  if (points.size() < 2) return;
  ContourFit(state, std::move(points)).Run();
}

}  // namespace trace
