// Generating and drawing 1,000 QR codes of 40 characters and 1,000 CODE128 symbols at 600 dpi,
// beside the library's own encoding of the same symbols (the anchor): the goal is under a second
// and within 1.5 times the anchor.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <chrono>
#include <string>

#include "platform/barcode/code_generator.h"
#include "platform/gdi/dc.h"

namespace {

std::string Data(int i, bool qr) {
  std::string s = (qr ? "https://label.example/item/" : "LOT-") + std::to_string(100000 + i);
  if (qr) s.resize(40, 'X');
  return s;
}

void Ours(plat::Dc& page) {
  for (int i = 0; i < 2000; ++i) {
    const bool qr = i < 1000;
    const std::string d = Data(i, qr);
    plat::CodeGenerator g;
    g.SetProperty(plat::CodeGenerator::kSymbology, qr ? 0 : 10);
    g.SetProperty(plat::CodeGenerator::kResolution, 600);
    g.SetProperty(plat::CodeGenerator::kModuleSize, qr ? 10 : 5);
    g.SetProperty(plat::CodeGenerator::kModel, 2);
    g.SetProperty(plat::CodeGenerator::kQuietZone, 4);
    g.SetProperty(plat::CodeGenerator::kBarHeight, 10);
    g.SetProperty(plat::CodeGenerator::kText, std::u16string(d.begin(), d.end()));
    g.Refresh();
    g.DrawSymbol(page, (i % 10) * 400, (i / 10 % 10) * 400);
  }
}

double Anchor() {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 2000; ++i) {
    const bool qr = i < 1000;
    const std::string d = Data(i, qr);
    zint_symbol* z = ZBarcode_Create();
    z->symbology = qr ? BARCODE_QRCODE : BARCODE_CODE128;
    if (qr) z->option_1 = 2;
    ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(d.data()), static_cast<int>(d.size()));
    ZBarcode_Delete(z);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ThousandQrAndCode128(benchmark::State& state) {
  plat::Dc page = plat::Dc::CreateRaster(4800, 4800, 600);
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Ours(page);
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    anchor += Anchor();
  }
  state.counters["seconds_per_run"] = ours / static_cast<double>(state.iterations());
  state.counters["ratio_to_zint_encode"] = ours / anchor;
}
BENCHMARK(BM_ThousandQrAndCode128)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
