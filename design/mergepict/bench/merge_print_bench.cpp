// A merge print of 1,000 records: a label 30 mm long with five linked texts and a serial number, each record taken into the label as the print loop does (its values applied, the
// label laid out again, the number counted up) and printed as its own job on a store printer
// whose port is the NULL port. The ratio is to a printer feeding 100 mm a second (an assumed
// speed: no printer speed is given) for the same 1,000 labels. When glabels-3-batch is installed
// (scripts/packages/bench.list), the same merge from a CSV file (five fields and the number) is
// run through it right after, and the ratio of its time to ours is printed beside.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/numbering/numbering.h"
#include "design/printing/print_job.h"
#include "design/printing/tests/job_devmode.h"
#include "design/text/draw_text.h"
#include "platform/base/text.h"
#include "platform/spool/printer_store.h"
#include "platform/system/settings_store.h"
#include "tools/tavikprinters/printer_setup.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRecords = 1000, kFields = 5;
constexpr int kLabelLength = 300;  // 1/10 mm
constexpr double kPrinterMmPerSecond = 100;
constexpr char16_t kPrinter[] = u"Merge Kel QLP-K9";

// The record grid as the document asks it: field n of record r is "R<r>F<n>".
class Records : public CDocumentView {
 public:
  std::optional<std::u16string> GetRecordFieldValue(int row, std::u16string_view field, int* found) const override {
    if (row < 1 || row > kRecords || field.size() != 2 || field[0] != u'F') return std::u16string();
    *found = 1;
    return u"R" + plat::FromAscii(std::to_string(row)) + u"F" + std::u16string(field.substr(1));
  }
};

struct Store {
  Store() {
    folder = std::filesystem::temp_directory_path() / ("merge_print_bench_" + std::to_string(::getpid()));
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

// The label as glabels lays it out: 30 mm along the tape and 100 mm across, the five linked
// texts along the top and the number below, all from a CSV file of 1,000 rows.
std::optional<double> SecondsInGlabels(const std::filesystem::path& folder) {
  if (std::system("command -v glabels-3-batch >/dev/null 2>&1") != 0) return std::nullopt;
  {
    std::ofstream csv(folder / "records.csv");
    csv << "F1,F2,F3,F4,F5,No\n";
    for (int r = 1; r <= kRecords; ++r) {
      for (int n = 1; n <= kFields; ++n) csv << "R" << r << "F" << n << ",";
      char number[16];
      std::snprintf(number, sizeof number, "No.%04d", r);
      csv << number << "\n";
    }
  }
  {
    std::ofstream label(folder / "merge.glabels");
    label << "<?xml version=\"1.0\"?>\n<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
             "<Template brand=\"User\" part=\"merge\" size=\"Other\" width=\"100mm\" height=\"30mm\" "
             "description=\"merge\">\n<Label-rectangle id=\"0\" width=\"100mm\" height=\"30mm\" round=\"0mm\" "
             "x_waste=\"0mm\" y_waste=\"0mm\">\n<Markup-margin size=\"0mm\"/>\n"
             "<Layout nx=\"1\" ny=\"1\" x0=\"0mm\" y0=\"0mm\" dx=\"100mm\" dy=\"30mm\"/>\n"
             "</Label-rectangle>\n</Template>\n<Objects id=\"0\" rotate=\"False\">\n";
    auto text = [&](int x, int y, int w, int h, const std::string& field) {
      label << "<Object-text x=\"" << x << "mm\" y=\"" << y << "mm\" w=\"" << w << "mm\" h=\"" << h
            << "mm\" justify=\"Left\" valign=\"Top\" auto_shrink=\"False\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" "
               "a4=\"0\" a5=\"0\">\n"
               "<Span font_family=\"Liberation Sans\" font_size=\"10\" font_weight=\"Regular\" "
               "font_italic=\"False\" color=\"0x000000ff\" line_spacing=\"1\"><Field name=\""
            << field << "\"/></Span>\n</Object-text>\n";
    };
    for (int n = 0; n < kFields; ++n) text(2 + 20 * n, 2, 18, 6, "F" + std::to_string(n + 1));
    text(2, 20, 38, 8, "No");
    label << "</Objects>\n<Merge type=\"Text/Comma/Line1Keys\" src=\"" << (folder / "records.csv").string()
          << "\"/>\n</Glabels-document>\n";
  }
  const std::string command = "glabels-3-batch -o '" + (folder / "merge.pdf").string() + "' '" +
                              (folder / "merge.glabels").string() + "' >/dev/null 2>&1";
  const auto begin = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(folder / "merge.pdf")) return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_MergePrintToTheNullPort(benchmark::State& state) {
  static Store store;
  RegisterTextObjectTraits();
  RegisterMergeTextTraits();
  CTavikDoc doc;
  doc.m_outputMode = 1;
  doc.m_orientation = 1;
  doc.m_pageLength = kLabelLength;
  Records records;
  doc.AddView(&records);
  for (int n = 0; n < kFields; ++n) {
    auto linked = std::make_unique<CDrawMergeText>(plat::Rect{20 + 200 * n, 20, 200 + 200 * n, 80});
    linked->m_strFaceName = u"Liberation Sans";
    linked->m_strFieldName = u"F" + plat::FromAscii(std::to_string(n + 1));
    linked->m_strText = u" ";
    linked->m_nCharCount = 1;
    linked->m_nOutputMode = 1;
    linked->UpdateRegion();
    doc.AddObject(std::move(linked));
  }
  auto text = std::make_unique<CDrawText>(plat::Rect{20, 200, 400, 280});
  text->m_strFaceName = u"Liberation Sans";
  text->SetText(u"No.0001");
  text->m_rcText = text->m_rcBase;
  auto* serial = static_cast<CDrawText*>(doc.AddObject(std::move(text)));
  const std::u16string first = serial->m_strText;
  int start = 0, length = 0;
  CNumbering::ScanText(first, start, length);

  PrintJobRequest request;
  request.printerName = kPrinter;
  request.devmode = JobDevmode(0, request.printerName, 1, kLabelLength);
  request.documentName = u"Merge";
  double seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    for (int r = 1; r <= kRecords; ++r) {
      doc.m_recordRow = r;
      for (const auto& obj : doc.GetObjects()) obj->ApplyLinkData();
      serial->SetText(CNumbering::Increment(first, start, length, 1, r - 1));
      for (const auto& obj : doc.GetObjects()) obj->RecalcLayout();
      if (RunPrintJob(doc, request) != PrintJobResult::Printed) {
        state.SkipWithError("a job did not reach the port");
        return;
      }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(took);
    seconds += took;
  }
  doc.RemoveView(&records);
  const double printerSeconds = kRecords * (kLabelLength / 10.0) / kPrinterMmPerSecond;
  state.counters["x_printer"] = printerSeconds / (seconds / double(state.iterations()));
  state.counters["labels_per_s"] = kRecords / (seconds / double(state.iterations()));
  if (const auto glabels = SecondsInGlabels(store.folder)) state.counters["x_glabels"] = *glabels / (seconds / double(state.iterations()));
}

BENCHMARK(BM_MergePrintToTheNullPort)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
