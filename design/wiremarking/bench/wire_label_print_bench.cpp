// 500 wrap-around labels laid out and printed: each label takes its number (W-001 to W-500), lays
// itself out again (segments, body, cut line, the text fitted) and is printed and cut as its own
// job on a store printer whose port is the NULL port, as a row of numbered markers is. The ratio
// is to a printer feeding 100 mm a second (an assumed speed: no printer speed is given) over the
// same length of tape.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/numbering/numbering.h"
#include "design/printing/print_job.h"
#include "design/printing/tests/job_devmode.h"
#include "design/wiremarking/wrap_around.h"
#include "platform/base/text.h"
#include "platform/spool/printer_store.h"
#include "platform/system/settings_store.h"
#include "tools/tavikprinters/printer_setup.h"

namespace {

constexpr int kLabels = 500;
constexpr double kPrinterMmPerSecond = 100;
constexpr char16_t kPrinter[] = u"Wire Kel QLP-K9";

struct Store {
  Store() {
    folder = std::filesystem::temp_directory_path() / ("wire_label_print_bench_" + std::to_string(::getpid()));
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
    tavikprinters::PortSpec port;
    port.kind = tavikprinters::PortSpec::Null;
    tavikprinters::AddPrinterWithPort(kPrinter, u"Kel QLP-K9", port);
  }
  ~Store() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

void BM_WrapAroundLabelsToTheNullPort(benchmark::State& state) {
  static Store store;
  RegisterWrapAroundTraits();
  CTavikDoc doc;
  doc.m_outputMode = 4;
  doc.m_orientation = 1;
  auto made = std::make_unique<CWrapAround>(plat::Rect{0, 0, 100, 100}, 0);
  made->fontName = made->textBox->m_strFaceName = u"Liberation Sans";
  made->textBox->SetText(u"W-001");
  auto* label = static_cast<CWrapAround*>(doc.AddObject(std::move(made)));
  label->EndTrack(nullptr, 0);
  const std::u16string first = label->textBox->m_strText;
  int start = 0, length = 0;
  CNumbering::ScanText(first, start, length);
  // The page is the label with a millimetre round it.
  const plat::Rect extent = label->m_rcPosition.Normalized();
  label->Offset(10 - extent.left, 10 - extent.top);
  const int labelLength = extent.Height() + 20;
  doc.m_pageLength = labelLength;

  PrintJobRequest request;
  request.printerName = kPrinter;
  request.devmode = JobDevmode(0, request.printerName, 1, labelLength);
  request.documentName = u"Wire labels";
  double seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    for (int n = 0; n < kLabels; ++n) {
      label->textBox->SetText(CNumbering::Increment(first, start, length, 1, n));
      label->EndTrack(nullptr, 0);
      if (RunPrintJob(doc, request) != PrintJobResult::Printed) {
        state.SkipWithError("a job did not reach the port");
        return;
      }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(took);
    seconds += took;
  }
  const double printerSeconds = kLabels * (labelLength / 10.0) / kPrinterMmPerSecond;
  state.counters["x_printer"] = printerSeconds / (seconds / double(state.iterations()));
  state.counters["labels_per_s"] = kLabels / (seconds / double(state.iterations()));
  state.counters["label_mm"] = labelLength / 10.0;
}

BENCHMARK(BM_WrapAroundLabelsToTheNullPort)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
