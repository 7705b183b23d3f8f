// Saving and opening a mixed label (rectangles and ellipses, text boxes, groups of two shapes)
// of 10,000 to 160,000 objects. "of_goal" is objects per second over the 3 million a second a
// label should open and save at (1.0 or more meets it); the runs side by side show whether the
// time grows in step with the objects. "faults" is the page faults of one save or open: memory
// the system has to clear and map first.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "platform/archive/memory_file.h"

namespace {

constexpr double kGoalPerSecond = 3e6;

const bool kPrivateSettings = [] {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_bench_settings";
  return setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 0) == 0;
}();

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

}  // namespace
