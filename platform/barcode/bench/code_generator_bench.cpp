// 1,000 QR codes of 40 characters and 1,000 CODE128 symbols for one label at 600 dpi: generated
// (encoding and layout in printer dots) and drawn dot for dot on a 600 dpi page, beside the
// library's own work on the same symbols as anchors: its encoding alone, and its encoding with its
// own raster output at the same module sizes. Goals: everything under a second; generation within
// 1.5 times the library's encoding.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <chrono>
#include <string>

#include "platform/barcode/code_generator.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int kSymbols = 2000;

// Each run takes data of its own: the generator keeps the symbols it made lately, and a run on
// the last run's data would time that memory instead of the encoding.
int g_run = 0;

std::string Data(int i, bool qr) {
  std::string s = (qr ? "https://label.example/item/" : "LOT-") + std::to_string(1000000 + g_run * kSymbols + i);
  if (qr) s.resize(40, 'X');
  return s;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Ours: every symbol generated, and drawn when a page is given.
double Ours(plat::Dc* page) {
  ++g_run;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kSymbols; ++i) {
    const bool qr = i < kSymbols / 2;
    const std::string d = Data(i, qr);
    plat::CodeGenerator g;
    g.SetProperty(plat::CodeGenerator::kSymbology, qr ? 0 : 10);
    g.SetProperty(plat::CodeGenerator::kResolution, 600);
    g.SetProperty(plat::CodeGenerator::kModuleSize, qr ? 10 : 5);
    g.SetProperty(plat::CodeGenerator::kModel, 2);
    g.SetProperty(plat::CodeGenerator::kErrorCorrection, 1);  // M, as the anchor
    g.SetProperty(plat::CodeGenerator::kQuietZone, 4);
    g.SetProperty(plat::CodeGenerator::kBarHeight, 10);
    g.SetProperty(plat::CodeGenerator::kText, std::u16string(d.begin(), d.end()));
    g.Refresh();
    if (page != nullptr) g.DrawSymbol(*page, (i % 10) * 400, (i / 10 % 10) * 400);
  }
  return Seconds(t0);
}

// The library: encoding, and with `raster` its own bitmap at the same module sizes.
double Library(bool raster) {
  ++g_run;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kSymbols; ++i) {
    const bool qr = i < kSymbols / 2;
    const std::string d = Data(i, qr);
    zint_symbol* z = ZBarcode_Create();
    z->symbology = qr ? BARCODE_QRCODE : BARCODE_CODE128;
    if (qr) z->option_1 = 2;
    z->scale = qr ? 5.0f : 2.5f;  // its bitmap has two pixels a module at scale 1
    z->height = 10 * 600 / 25.4f / 5;
    ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(d.data()), static_cast<int>(d.size()));
    if (raster) ZBarcode_Buffer(z, 0);
    ZBarcode_Delete(z);
  }
  return Seconds(t0);
}

void BM_ThousandQrAndCode128(benchmark::State& state) {
  plat::Dc page = plat::Dc::CreateRaster(4800, 4800, 600);
  double drawn = 0, generated = 0, encoded = 0, rastered = 0;
  for (auto _ : state) {
    drawn += Ours(&page);
    generated += Ours(nullptr);
    encoded += Library(false);
    rastered += Library(true);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["seconds_generated_and_drawn"] = drawn / n;
  state.counters["generation_to_library_encoding"] = generated / encoded;
  state.counters["drawn_to_library_raster"] = drawn / rastered;
}
BENCHMARK(BM_ThousandQrAndCode128)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
