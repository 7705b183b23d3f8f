// A long sign from the print job to the last byte on a loopback socket, per model build: a label
// 100 mm wide and 1000 mm long of mixed shapes, drawn by the document on the printer device
// context of a store printer whose raw TCP/IP port reaches a listener on 127.0.0.1. The ratio is
// to a printer feeding 100 mm a second (an assumed speed: no printer speed is given).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/printing/print_job.h"
#include "design/printing/tests/job_devmode.h"
#include "platform/base/text.h"
#include "platform/spool/printer_store.h"
#include "platform/system/settings_store.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"
#include "tools/tavikprinters/printer_setup.h"

namespace {

using qlport::testing::PrinterStandIn;
using namespace std::chrono_literals;

constexpr double kLabelMm = 1000, kPrinterMmPerSecond = 100;
constexpr double kPrinterSeconds = kLabelMm / kPrinterMmPerSecond;

struct Build {
  const char* name;
  int model;
  const char16_t* driverName;
  const char* graphicsLibrary;
  const char* uiLibrary;
};
const Build kBuilds[] = {{"K9", 0, u"Kel QLP-K9", QLK9GDI_PATH, QLK9UI_PATH},
                         {"A9", 1, u"Kel QLP-A9", QLA9GDI_PATH, QLA9UI_PATH},
                         {"W4", 2, u"Kel QLP-W4", QLW4GDI_PATH, QLW4UI_PATH},
                         {"A7", 3, u"Kel QLP-A7", QLA7GDI_PATH, QLA7UI_PATH}};

// Every 25 mm along the label: a frame, an ellipse, a line and a group of two shapes.
void DrawSign(CTavikDoc& doc) {
  auto shape = [](plat::Rect r, int kind) {
    auto s = std::make_unique<CDrawRect>(r);
    s->m_nShapeKind = kind;
    s->m_nOutputMode = 1;
    return s;
  };
  for (int y = 0; y + 250 <= 10000; y += 250) {
    doc.AddObject(shape({50, y + 20, 300, y + 200}, CDrawRect::kRectangle));
    doc.AddObject(shape({350, y + 20, 600, y + 220}, CDrawRect::kEllipse));
    doc.AddObject(shape({620, y + 120, 700, y + 120}, CDrawRect::kLine));
    auto group = std::make_unique<CGroupFrame>();
    group->AddMember(shape({720, y + 20, 950, y + 100}, CDrawRect::kRectangle));
    group->AddMember(shape({720, y + 140, 950, y + 230}, CDrawRect::kEllipse));
    group->RecalcLayout();
    doc.AddObject(std::move(group));
  }
}

// A store of its own with one printer per build, each on a listener that counts what arrives.
struct Store {
  Store() {
    folder = std::filesystem::temp_directory_path() / ("print_job_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "settings");
    std::filesystem::create_directories(folder / "spool");
    ::setenv("TAVIK_SETTINGS_DIR", (folder / "settings").c_str(), 1);
    ::setenv("TAVIK_SPOOL_DIR", (folder / "spool").c_str(), 1);
    plat::ResetSettingsCache();
    plat::AddPrintMonitor(std::u16string(tavikprinters::kMonitorName), plat::FromUtf8(QLK9PORT_PATH));
    for (const Build& b : kBuilds) {
      plat::DriverRecord driver;
      driver.name = b.driverName;
      driver.driverPath = plat::FromUtf8(b.graphicsLibrary);
      driver.configFile = plat::FromUtf8(b.uiLibrary);
      plat::AddPrinterDriver(driver);
      listeners[b.model] = std::make_unique<PrinterStandIn>(PrinterStandIn::Mode::kDiscard);
      tavikprinters::PortSpec port;
      port.kind = tavikprinters::PortSpec::Tcp;
      port.host = u"127.0.0.1";
      port.port = listeners[b.model]->port();
      tavikprinters::AddPrinterWithPort(std::u16string(u"Sign ") + b.driverName, b.driverName, port);
    }
  }
  ~Store() {
    for (auto& l : listeners) l.reset();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::unique_ptr<PrinterStandIn> listeners[4];
};

Store& TheStore() {
  static Store store;
  return store;
}

void BM_SignToTheSocket(benchmark::State& state, const Build& b) {
  Store& store = TheStore();
  PrinterStandIn& listener = *store.listeners[b.model];
  CTavikDoc doc;
  DrawSign(doc);
  PrintJobRequest request;
  request.printerName = std::u16string(u"Sign ") + b.driverName;
  request.devmode = JobDevmode(b.model, request.printerName, 1, 10000);
  request.documentName = u"Sign";
  double seconds = 0;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = listener.connections().size();
    const auto start = std::chrono::steady_clock::now();
    if (RunPrintJob(doc, request) != PrintJobResult::Printed || !listener.WaitForEnded(before + 1, 60s)) {
      state.SkipWithError("the job did not reach the listener");
      return;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
    bytes = listener.connections()[before].bytes;
  }
  state.counters["x_printer"] = kPrinterSeconds / (seconds / double(state.iterations()));
  state.counters["job_MB"] = double(bytes) / 1e6;
}

const bool registered = [] {
  for (const Build& b : kBuilds)
    benchmark::RegisterBenchmark((std::string("SignToTheSocket/") + b.name).c_str(), BM_SignToTheSocket, b)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  return true;
}();

}  // namespace
