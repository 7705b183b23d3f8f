// Reading a 50 MB drawing written by ezdxf (lines, polylines, arcs, texts, block references),
// side by side with ezdxf and dxflib reading the same file. The drawing is written when the
// benchmark starts and removed when it ends.

#include <benchmark/benchmark.h>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "design/dxf/dxf_reader.h"
#include "platform/base/text.h"

namespace {

// Compares the read throughput of CDxfReader and dxflib on one shared file, with ezdxf's speed as
// the yardstick. The first benchmark to call TheDrawing runs the Python script twice, once to
// write the file and once to time ezdxf; later calls reuse the result. Both benchmarks pass a
// lambda to Measure, which times it and derives the counters, and a failed read aborts the
// program.
constexpr int kMegabytes = 50;

std::string Run(const std::string& command) {
  std::string out;
  // When the pipe can't be opened the result is an empty string, which atof later turns into 0
  // seconds.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

struct Drawing {
  std::filesystem::path file;
  double megabytes = 0;
  double ezdxfMBps = 0;  // ezdxf reading the same file, measured once

  Drawing() {
    // The process id keeps two runs at the same time from sharing a file.
    file = std::filesystem::temp_directory_path() / ("tavik_dxf_bench_" + std::to_string(getpid()) + ".dxf");
    const std::string script = TAVIK_DXF_BENCH_DIR "/make_bench_drawing.py";
    Run("/usr/bin/python3 '" + script + "' '" + file.string() + "' " + std::to_string(kMegabytes));
    megabytes = double(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    const double seconds = std::atof(Run("/usr/bin/python3 '" + script + "' --read '" + file.string() + "'").c_str());
    // 0 marks an ezdxf run without a usable time; Measure then reports a ratio of 0 rather than
    // dividing by it.
    ezdxfMBps = seconds > 0 ? megabytes / seconds : 0;
    std::printf("drawing: %.1f MB; ezdxf reads it at %.2f MB/s\n", megabytes, ezdxfMBps);
  }
  ~Drawing() {
    // With an error code, remove reports failure without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
};

const Drawing& TheDrawing() {
  static const Drawing drawing;
  return drawing;
}

// Times the loop itself so that the throughput can be set beside ezdxf's.
template <class Read>
void Measure(benchmark::State& state, Read&& read) {
  // Fetched before the clock starts, so writing the drawing isn't counted.
  const Drawing& d = TheDrawing();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    read(d);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // For example, 50 MB read 5 times in 2.5 s gives 100 MB/s, and x_ezdxf is 10 if ezdxf reads 10
  // MB/s.
  const double mbps = d.megabytes * double(state.iterations()) / seconds;
  state.counters["MB/s"] = mbps;
  state.counters["x_ezdxf"] = d.ezdxfMBps > 0 ? mbps / d.ezdxfMBps : 0;
}

void BM_ReadDxf(benchmark::State& state) {
  Measure(state, [](const Drawing& d) {
    CDxfReader reader;
    if (!reader.ReadFile(plat::FromUtf8(d.file.string()))) std::abort();
    benchmark::DoNotOptimize(reader.Document().m_entities.m_count[kDxfLine]);
  });
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond)->Iterations(5);

// Does next to no work per entity, so that the time measured is dxflib's parsing.
class Counter : public DL_CreationAdapter {
 public:
  void addLine(const DL_LineData&) override { ++entities; }
  void addArc(const DL_ArcData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
  void addVertex(const DL_VertexData&) override { ++entities; }
  void addText(const DL_TextData&) override { ++entities; }
  void addInsert(const DL_InsertData&) override { ++entities; }
  long entities = 0;
};

void BM_ReadDxflib(benchmark::State& state) {
  Measure(state, [](const Drawing& d) {
    Counter counter;
    DL_Dxf dxf;
    if (!dxf.in(d.file.string(), &counter)) std::abort();
    benchmark::DoNotOptimize(counter.entities);
  });
}
BENCHMARK(BM_ReadDxflib)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
