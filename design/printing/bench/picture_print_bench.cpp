// A label holding a 3000 x 3000 pixel photograph (a PNG Pillow writes), opened from its file and
// printed on the K9 build through the driver to a listener on 127.0.0.1: the picture is stretched
// over a square label as wide as the printable tape. Two ratios: the time of a printer feeding the
// label at 100 mm a second over the time taken (goal 20 or more), and the peak of the resident
// memory during open and print over the decoded picture's 36 MB (goal below 2).
// Decoding the picture, which every print of it does once, is timed on its own beside Pillow
// decoding the same file (the outside anchor: x_pillow above 1 is faster than Pillow), so the
// print's own share is the difference.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/document/tavik_doc.h"
#include "design/picture/draw_image_obj.h"
#include "design/printing/print_job.h"
#include "design/printing/tests/job_devmode.h"
#include "platform/base/text.h"
#include "platform/gdi/picture.h"
#include "platform/ddi/printer_dc.h"
#include "platform/spool/printer_store.h"
#include "platform/system/settings_store.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"
#include "tools/tavikprinters/printer_setup.h"

namespace {

using qlport::testing::PrinterStandIn;
using namespace std::chrono_literals;

constexpr int kPixels = 3000;
constexpr double kPictureBytes = double(kPixels) * kPixels * 4;  // decoded, 32 bits a pixel
constexpr double kPrinterMmPerSecond = 100;
const std::u16string kPrinter = u"Photo Kel QLP-K9";

// A resident-memory figure of this process from /proc/self/status, in bytes.
double StatusBytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) * 1024;
  return 0;
}
// Starts a new peak of the resident memory from what is resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A store of its own with a K9 printer on a listener, and the label file holding the picture.
struct Fixture {
  Fixture() {
    folder = std::filesystem::temp_directory_path() / ("picture_print_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "settings");
    std::filesystem::create_directories(folder / "spool");
    ::setenv("TAVIK_SETTINGS_DIR", (folder / "settings").c_str(), 1);
    ::setenv("TAVIK_SPOOL_DIR", (folder / "spool").c_str(), 1);
    plat::ResetSettingsCache();
    plat::AddPrintMonitor(std::u16string(tavikprinters::kMonitorName), plat::FromUtf8(QLK9PORT_PATH));
    plat::DriverRecord driver;
    driver.name = u"Kel QLP-K9";
    driver.driverPath = plat::FromUtf8(QLK9GDI_PATH);
    driver.configFile = plat::FromUtf8(QLK9UI_PATH);
    plat::AddPrinterDriver(driver);
    listener = std::make_unique<PrinterStandIn>(PrinterStandIn::Mode::kDiscard);
    tavikprinters::PortSpec port;
    port.kind = tavikprinters::PortSpec::Tcp;
    port.host = u"127.0.0.1";
    port.port = listener->port();
    tavikprinters::AddPrinterWithPort(kPrinter, driver.name, port);

    // A photograph-like picture: Pillow's Mandelbrot set, which compresses as a photograph does.
    const std::filesystem::path written = folder / "photo.png";
    const std::string write = "/usr/bin/python3 -c \"from PIL import Image; Image.effect_mandelbrot((" +
                              std::to_string(kPixels) + ", " + std::to_string(kPixels) +
                              "), (-2, -1.5, 1, 1.5), 100).convert('RGB').save('" + written.string() + "')\"";
    if (std::system(write.c_str()) != 0) return;

    // The label: square, as wide as the printable tape, the picture stretched over it.
    request.printerName = kPrinter;
    const auto dc = plat::PrinterDc::Create(kPrinter, JobDevmode(0, kPrinter, 1));
    if (!dc) return;
    side = dc->dc().GetDeviceCaps(plat::HORZSIZE) * 10;
    request.devmode = JobDevmode(0, kPrinter, 1, side);
    request.documentName = u"Photo";
    RegisterImageObjTraits();
    CTavikDoc doc;
    doc.m_outputMode = 1;
    doc.m_orientation = 1;
    doc.m_pageWidth = side;
    doc.m_pageLength = side;
    auto picture = std::make_unique<CDrawImageObj>(plat::Rect{0, 0, 100, 100});
    if (picture->LoadImageFile(written) != 1) return;
    picture->PlacePicture(side, side);
    doc.AddObject(std::move(picture));
    label = folder / "photo.lpb";
    doc.SaveToFile(label);
    png = folder / "photo.png";
  }
  ~Fixture() {
    listener.reset();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder, label, png;
  std::unique_ptr<PrinterStandIn> listener;
  PrintJobRequest request;
  int side = 0;
};

// One store, label and picture for both benchmarks.
Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_OpenAndPrintAPhotograph(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  if (fixture.label.empty()) {
    state.SkipWithError("the label with the picture could not be made");
    return;
  }
  double seconds = 0, peak = 0;
  for (auto _ : state) {
    const std::size_t before = fixture.listener->connections().size();
    ResetPeak();
    const double resident = StatusBytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    {
      CTavikDoc doc;
      doc.LoadFromFile(fixture.label);
      if (RunPrintJob(doc, fixture.request) != PrintJobResult::Printed ||
          !fixture.listener->WaitForEnded(before + 1, 60s)) {
        state.SkipWithError("the job did not reach the listener");
        return;
      }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
    peak = std::max(peak, StatusBytes("VmHWM") - resident);
  }
  const double printerSeconds = fixture.side / 10.0 / kPrinterMmPerSecond;
  state.counters["x_printer"] = printerSeconds / (seconds / double(state.iterations()));
  state.counters["peak_of_picture"] = peak / kPictureBytes;
}
BENCHMARK(BM_OpenAndPrintAPhotograph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Seconds Pillow takes to decode the file, the fastest of three; 0 when it cannot.
double PillowDecodeSeconds(const std::filesystem::path& png) {
  const std::string command = "/usr/bin/python3 -c \"import time; from PIL import Image\n"
                              "best = 1e9\n"
                              "for _ in range(3):\n"
                              "    t = time.perf_counter(); Image.open('" + png.string() + "').load()\n"
                              "    best = min(best, time.perf_counter() - t)\n"
                              "print(best)\"";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char line[64] = {};
  if (!pipe || !std::fgets(line, sizeof line, pipe.get())) return 0;
  return std::atof(line);
}

void BM_DecodeThePhotograph(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  std::ifstream in(fixture.png, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (fixture.label.empty() || bytes.empty()) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<plat::Picture> picture = plat::DecodePicture(bytes);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!picture || picture->width != kPixels) {
      state.SkipWithError("the picture did not decode");
      return;
    }
    state.SetIterationTime(took);
    best = std::min(best, took);
  }
  if (const double pillow = PillowDecodeSeconds(fixture.png); pillow > 0) {
    state.counters["pillow_ms"] = pillow * 1000;
    state.counters["x_pillow"] = pillow / best;
  }
}
BENCHMARK(BM_DecodeThePhotograph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
