// Saving and opening a mixed label (rectangles and ellipses, text boxes, groups of two shapes)
// of 10,000 to 160,000 objects. "of_goal" is objects per second over the 3 million a second a
// label should open and save at (1.0 or more meets it); the runs side by side show whether the
// time grows in step with the objects. "faults" is the page faults of one save or open: memory
// the system has to clear and map first.
//
// The two scaling runs save (or open) the label of 10,000 objects and the one of 160,000 in
// turn, as the machine's load changes from one moment to the next, and give the medians:
// "x_per_object" is the time per object at 160,000 over the time at 10,000 (its goal: 1.3 at
// most, "linear_goal" = 1.3 / x_per_object, 1.0 or more meets it), "Mobj/s" the objects per
// second at 160,000 and "rate_goal" those over 3 million. An open is timed up to the opened
// label; closing it again (destroying its objects) is "close_ns/obj", apart.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/text/bench/text_bench_kit.h"
#include "design/text/draw_text.h"
#include "platform/archive/memory_file.h"

namespace {

constexpr double kGoalPerSecond = 3e6;
constexpr double kLinearGoal = 1.3;
constexpr int kSmall = 10000, kLarge = 160000;

// Objects in turn: a rectangle, an ellipse, a text box, a group of two shapes.
void Fill(CTavikDoc& doc, int objects) {
  auto shape = [](plat::Rect r, int kind) {
    auto s = std::make_unique<CDrawRect>(r);
    s->m_nShapeKind = kind;
    return s;
  };
  for (int i = 0; i < objects; ++i) {
    const int x = i % 1000 * 10, y = i / 1000 * 10;
    const plat::Rect r{x, y, x + 50, y + 30};
    switch (i % 4) {
      case 0: doc.AddObject(shape(r, CDrawRect::kRectangle)); break;
      case 1: doc.AddObject(shape(r, CDrawRect::kEllipse)); break;
      case 2: {
        auto text = std::make_unique<CDrawText>(r);
        text->m_strFaceName = u"Liberation Sans";
        text->m_strText = u"Label " + std::u16string(1, char16_t(u'A' + i % 26));
        text->m_nCharCount = std::uint16_t(text->m_strText.size());
        doc.AddObject(std::move(text));
        break;
      }
      default: {
        auto group = std::make_unique<CGroupFrame>();
        group->AddMember(shape(r, CDrawRect::kRectangle));
        group->AddMember(shape({x, y + 40, x + 50, y + 60}, CDrawRect::kEllipse));
        doc.AddObject(std::move(group));
        break;
      }
    }
  }
}

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

void Goal(benchmark::State& state, long faults) {
  state.counters["faults"] = double(faults) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["of_goal"] =
      benchmark::Counter(double(state.range(0)) / kGoalPerSecond, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveMixedLabel(benchmark::State& state) {
  CTavikDoc doc;
  Fill(doc, int(state.range(0)));
  std::uint64_t bytes = 0;
  const long faults = PageFaults();
  for (auto _ : state) {
    plat::MemoryFile file;
    doc.Store(file);
    bytes = file.Length();
    benchmark::DoNotOptimize(bytes);
  }
  Goal(state, PageFaults() - faults);
  state.counters["file_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_SaveMixedLabel)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// Opened as File Open opens a label: from its file (here in the system's file cache).
void BM_OpenMixedLabel(benchmark::State& state) {
  // A folder of its own: saving looks through the label's folder for leftovers of earlier saves.
  const auto folder = std::filesystem::temp_directory_path() / ("tavik_open_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "label.lpb";
  {
    CTavikDoc doc;
    Fill(doc, int(state.range(0)));
    doc.SaveToFile(path);
  }
  const long faults = PageFaults();
  for (auto _ : state) {
    CTavikDoc loaded;
    loaded.LoadFromFile(path);
    benchmark::DoNotOptimize(loaded.m_objects.size());
  }
  Goal(state, PageFaults() - faults);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenMixedLabel)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// --- the scaling runs ---

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : (n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `once(objects)` (seconds per object of one run) for the small and the large label in turn.
template <class Once>
void Scaling(benchmark::State& state, Once once) {
  std::vector<double> small, large;
  for (auto _ : state) {
    // A few runs of the small label for one of the large, so that each size runs as long.
    std::vector<double> runs;
    for (int i = 0; i < kLarge / kSmall / 4; ++i) runs.push_back(once(kSmall));
    small.push_back(Median(runs));
    large.push_back(once(kLarge));
  }
  const double ratio = Median(large) / Median(small);
  state.counters["ns/obj_10k"] = Median(small) * 1e9;
  state.counters["ns/obj_160k"] = Median(large) * 1e9;
  state.counters["x_per_object"] = ratio;
  state.counters["linear_goal"] = kLinearGoal / ratio;
  state.counters["Mobj/s"] = 1e-6 / Median(large);
  state.counters["rate_goal"] = 1 / (Median(large) * kGoalPerSecond);
}

const CTavikDoc& MixedLabel(int objects) {
  static CTavikDoc small, large;
  CTavikDoc& doc = objects == kSmall ? small : large;
  if (doc.m_objects.empty()) Fill(doc, objects);
  return doc;
}

void BM_SaveScaling(benchmark::State& state) {
  Scaling(state, [](int objects) {
    CTavikDoc& doc = const_cast<CTavikDoc&>(MixedLabel(objects));
    plat::MemoryFile file;
    const auto start = std::chrono::steady_clock::now();
    doc.Store(file);
    const double seconds = SecondsSince(start);
    benchmark::DoNotOptimize(file.Length());
    return seconds / objects;
  });
}
BENCHMARK(BM_SaveScaling)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_OpenScaling(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("tavik_open_scaling_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const int objects : {kSmall, kLarge}) {
    const_cast<CTavikDoc&>(MixedLabel(objects)).SaveToFile(folder / (std::to_string(objects) + ".lpb"));
  }
  std::vector<double> closes;
  Scaling(state, [&](int objects) {
    auto loaded = std::make_unique<CTavikDoc>();
    const auto start = std::chrono::steady_clock::now();
    loaded->LoadFromFile(folder / (std::to_string(objects) + ".lpb"));
    const double seconds = SecondsSince(start);
    if (loaded->m_objects.size() != std::size_t(objects)) std::abort();
    const auto closing = std::chrono::steady_clock::now();
    loaded.reset();
    if (objects == kLarge) closes.push_back(SecondsSince(closing) / objects);
    return seconds / objects;
  });
  state.counters["close_ns/obj"] = Median(closes) * 1e9;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenScaling)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
