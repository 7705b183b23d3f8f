// A 100,000-record CSV and a 100,000-record .xlsx opened into the record grid, beside Python's csv
// module and openpyxl's read-only mode reading the same files (written once by the benchmark with
// those modules, removed at its end). The counters give the grid's speed as a multiple of theirs:
// for the CSV, each load is paired with a Python read just before it and the median of the pairs'
// ratios is given, as the machine's load changes from one moment to the next; "goal" is that
// median over the 3 times Python's speed a load should reach (1.0 or more meets it).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "design/database/csv_dlg.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/message_box.h"

namespace {

constexpr int kRecords = 100'000;
constexpr double kCsvGoal = 3.0;

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

const std::string& Script() {
  static const std::string script = TAVIK_DATABASE_BENCH_DIR "/make_bench_data.py";
  return script;
}

double PythonReadSeconds(const std::filesystem::path& file) {
  return std::atof(Run("/usr/bin/python3 '" + Script() + "' --read '" + file.string() + "'").c_str());
}

struct Data {
  std::filesystem::path folder;
  Data() {
    char pattern[] = "/tmp/tavik-database-bench-XXXXXX";
    folder = mkdtemp(pattern);
    Run("/usr/bin/python3 '" + Script() + "' '" + folder.string() + "' " + std::to_string(kRecords));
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

double LoadSeconds(const std::filesystem::path& file) {
  static plat::ScopedMessageBoxHook quiet([](const plat::MessageBoxRequest&) { return 1; });
  CCsvDlg grid;
  const auto start = std::chrono::steady_clock::now();
  if (!grid.LoadDatabaseFile(file) || grid.GetRecordCount() != kRecords) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : (n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void BM_OpenCsvIntoGrid(benchmark::State& state) {
  const auto file = TheData().folder / "bench.csv";
  std::vector<double> loads, ratios;
  for (auto _ : state) {
    state.PauseTiming();
    const double python = PythonReadSeconds(file);
    state.ResumeTiming();
    loads.push_back(LoadSeconds(file));
    ratios.push_back(python / loads.back());
  }
  state.counters["s/load"] = Median(loads);
  state.counters["x_python"] = Median(ratios);
  state.counters["goal"] = Median(ratios) / kCsvGoal;
}

void BM_OpenXlsxIntoGrid(benchmark::State& state) {
  const auto file = TheData().folder / "bench.xlsx";
  const double openpyxl = PythonReadSeconds(file);
  double seconds = 0;
  for (auto _ : state) seconds += LoadSeconds(file);
  const double perLoad = seconds / double(state.iterations());
  state.counters["s/load"] = perLoad;
  state.counters["x_openpyxl"] = openpyxl > 0 ? openpyxl / perLoad : 0;
}

BENCHMARK(BM_OpenCsvIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_OpenXlsxIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
