// Importing a 50 MB drawing of 500,000 lines written by ezdxf: read, converted and placed on a
// label as one DXF group, set beside ezdxf reading the same file (the goal: 20 times as fast).
// The drawing is written when the benchmark starts and removed when it ends.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/dxf/draw_dxf.h"
#include "design/dxf/dxf_import_context.h"
#include "platform/base/text.h"

namespace {

constexpr int kLines = 500000;

std::string Run(const std::string& command) {
  std::string out;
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
  double ezdxfSeconds = 0;  // ezdxf reading the same file, measured once

  Drawing() {
    file = std::filesystem::temp_directory_path() / ("tavik_dxf_import_bench_" + std::to_string(getpid()) + ".dxf");
    const std::string script = TAVIK_DXF_BENCH_DIR "/make_bench_drawing.py";
    Run("/usr/bin/python3 '" + script + "' --lines '" + file.string() + "' " + std::to_string(kLines));
    megabytes = double(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    ezdxfSeconds = std::atof(Run("/usr/bin/python3 '" + script + "' --read '" + file.string() + "'").c_str());
    std::printf("drawing: %d lines, %.1f MB; ezdxf reads it in %.2f s\n", kLines, megabytes, ezdxfSeconds);
  }
  ~Drawing() {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
};

const Drawing& TheDrawing() {
  static const Drawing drawing;
  return drawing;
}

void BM_ImportDxf(benchmark::State& state) {
  const Drawing& d = TheDrawing();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CDxfImportContext context;
    if (!context.ReadFile(plat::FromUtf8(d.file.string()))) std::abort();
    for (auto& row : context.m_settings.lineTypes) row.imported = 1;
    for (const CDxfTableLayer& layer : context.Document().m_tables.m_layers)
      context.m_settings.LayerList.push_back(layer.m_name.value);
    CTavikDoc doc;
    context.m_pDocument = &doc;
    if (!context.ConvertDrawing() || doc.GetObjects().size() != 1) std::abort();
    benchmark::DoNotOptimize(static_cast<const CDrawDxf*>(doc.GetObjects()[0].get())->GetPathCount());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double each = seconds / double(state.iterations());
  state.counters["s"] = each;
  state.counters["x_ezdxf"] = d.ezdxfSeconds > 0 ? d.ezdxfSeconds / each : 0;
}
BENCHMARK(BM_ImportDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
