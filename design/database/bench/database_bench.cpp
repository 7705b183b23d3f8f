// A 100,000-record CSV and a 100,000-record .xlsx opened into the record grid, beside Python's csv
// module and openpyxl's read-only mode reading the same files (written once by the benchmark with
// those modules, removed at its end). The counters give the grid's speed as a multiple of theirs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "design/database/csv_dlg.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/message_box.h"

namespace {

constexpr int kRecords = 100'000;

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

struct Data {
  std::filesystem::path folder;
  double pythonCsvSeconds = 0, openpyxlSeconds = 0;
  Data() {
    char pattern[] = "/tmp/tavik-database-bench-XXXXXX";
    folder = mkdtemp(pattern);
    const std::string script = TAVIK_DATABASE_BENCH_DIR "/make_bench_data.py";
    Run("/usr/bin/python3 '" + script + "' '" + folder.string() + "' " + std::to_string(kRecords));
    pythonCsvSeconds = std::atof(Run("/usr/bin/python3 '" + script + "' --read '" + (folder / "bench.csv").string() + "'").c_str());
    openpyxlSeconds = std::atof(Run("/usr/bin/python3 '" + script + "' --read '" + (folder / "bench.xlsx").string() + "'").c_str());
    std::printf("%d records; Python csv %.3f s, openpyxl read-only %.3f s\n", kRecords, pythonCsvSeconds, openpyxlSeconds);
  }
  ~Data() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

const Data& TheData() {
  static const Data data;
  return data;
}

void Measure(benchmark::State& state, const char* file, double anchorSeconds) {
  static plat::ScopedMessageBoxHook quiet([](const plat::MessageBoxRequest&) { return 1; });
  const Data& d = TheData();
  double seconds = 0;
  for (auto _ : state) {
    CCsvDlg grid;
    const auto start = std::chrono::steady_clock::now();
    if (!grid.LoadDatabaseFile(d.folder / file) || grid.GetRecordCount() != kRecords) std::abort();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perLoad = seconds / double(state.iterations());
  state.counters["s/load"] = perLoad;
  state.counters["x_python"] = anchorSeconds > 0 ? anchorSeconds / perLoad : 0;
}

void BM_OpenCsvIntoGrid(benchmark::State& state) { Measure(state, "bench.csv", TheData().pythonCsvSeconds); }
void BM_OpenXlsxIntoGrid(benchmark::State& state) { Measure(state, "bench.xlsx", TheData().openpyxlSeconds); }
BENCHMARK(BM_OpenCsvIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenXlsxIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
