// Saving and opening a label of 10,000 objects. Opening reports "of_goal": objects per second
// over the 3 million a second a label should open at (1.0 or more meets it).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "design/document/tavik_doc.h"
#include "platform/archive/memory_file.h"

namespace {

constexpr int kObjects = 10000;
constexpr double kOpenGoalPerSecond = 3e6;

// Saving reads the screen-colour settings (writing their defaults back): keep them away from
// the user's own.
const bool kPrivateSettings = [] {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_bench_settings";
  return setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 0) == 0;
}();

void Fill(CTavikDoc& doc) {
  for (int i = 0; i < kObjects; ++i) {
    const int x = i % 1000, y = i / 1000;
    doc.AddObject(std::make_unique<CFrame>(plat::Rect{x, y, x + 50, y + 30}));
  }
}

void BM_SaveDocument(benchmark::State& state) {
  CTavikDoc doc;
  Fill(doc);
  for (auto _ : state) {
    plat::MemoryFile file;
    doc.Store(file);
    benchmark::DoNotOptimize(file.Length());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state) {
  CTavikDoc doc;
  Fill(doc);
  plat::MemoryFile saved;
  doc.Store(saved);
  const std::vector<std::uint8_t> bytes = saved.Detach();
  for (auto _ : state) {
    CTavikDoc loaded;
    plat::MemoryFile file(bytes);
    loaded.Load(file);
    benchmark::DoNotOptimize(loaded.m_objects.size());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["of_goal"] =
      benchmark::Counter(kObjects / kOpenGoalPerSecond, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

}  // namespace
