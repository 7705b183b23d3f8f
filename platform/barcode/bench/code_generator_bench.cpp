// 1,000 QR codes of 40 characters and 1,000 CODE128 symbols at 600 dpi: generated (encoding and
// layout in printer dots) and drawn dot for dot, beside the library's own work on the same symbols
// as anchors: its encoding alone, and its encoding with its own raster output. The runs alternate
// and each side's time is the median of its runs, per kind and for both kinds.
//
// What is compared: the library's raster is the symbol alone in a buffer of its own, at the same
// dots per module (two pixels a module at scale 1) and bar height, without its human-readable line
// (the barcode object writes that itself, and the generator's symbol has none) and without quiet
// zones; every pixel of it is written, at 24 bits, into memory the size of one symbol, which stays
// in the processor's cache. Ours is timed three ways: "drawn" writes the dark pixels of each
// symbol into a whole 600 dpi page at 32 bits a pixel (a preview page, 92 MB, where each symbol
// lands on memory the cache no longer holds); "drawn_1bit" writes them into the same page kept at
// one bit a pixel (a monochrome bitmap selected into a device context: 2.9 MB, drawn on in bits);
// "own" plays each symbol, quiet zones included, into a bitmap of its own size at 32 bits, white
// and then its dark pixels, as the library's raster does. The x_ counters are the library's time
// over ours (above 1: faster); the goal is at least 1.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/barcode/code_generator.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int kEach = 1000;
constexpr int kRounds = 7;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each run takes data of its own: the generator keeps the symbols it made lately, and a run on
// the last run's data would time that memory instead of the encoding.
int g_run = 0;

std::string Data(int i, bool qr) {
  std::string s = (qr ? "https://label.example/item/" : "LOT-") + std::to_string(1000000 + g_run * kEach + i);
  if (qr) s.resize(40, 'X');
  return s;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Ours: every symbol generated, and drawn on `page` when one is given, else into a bitmap of its
// own with `own`.
double Ours(bool qr, plat::Dc* page, bool own = false) {
  ++g_run;
  const auto t0 = Clock::now();
  for (int i = 0; i < kEach; ++i) {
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
    if (page != nullptr) {
      g.DrawSymbol(*page, (i % 10) * 400, (i / 10 % 10) * 400);
    } else if (own) {
      const auto pic = g.Picture();
      plat::Dc symbol = plat::Dc::CreateRaster(pic->dots.cx, pic->dots.cy, 600);
      symbol.FillSolidRect(plat::Rect{0, 0, pic->dots.cx, pic->dots.cy}, plat::Rgb(255, 255, 255));
      g.DrawSymbol(symbol, 0, 0);
    }
  }
  return Seconds(t0);
}

// The library: encoding, and with `raster` its own bitmap at the same module sizes.
double Library(bool qr, bool raster) {
  ++g_run;
  const auto t0 = Clock::now();
  for (int i = 0; i < kEach; ++i) {
    const std::string d = Data(i, qr);
    zint_symbol* z = ZBarcode_Create();
    z->symbology = qr ? BARCODE_QRCODE : BARCODE_CODE128;
    if (qr) z->option_1 = 2;
    z->scale = qr ? 5.0f : 2.5f;
    z->height = 10 * 600 / 25.4f / 5;
    z->show_hrt = 0;
    ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(d.data()), static_cast<int>(d.size()));
    if (raster) ZBarcode_Buffer(z, 0);
    ZBarcode_Delete(z);
  }
  return Seconds(t0);
}

struct Times {
  std::vector<double> generated, drawn, drawnMono, own, encoded, rastered;
};

void BM_ThousandQrAndCode128(benchmark::State& state) {
  plat::Dc page = plat::Dc::CreateRaster(4800, 4800, 600);
  plat::Dc monoPage = plat::Dc::CreateOnBitmap(plat::Bitmap::Create(4800, 4800, 1), 600);
  monoPage.PatBlt(0, 0, 4800, 4800, plat::WHITENESS);
  Times kinds[2];
  for (auto _ : state)
    for (int round = 0; round < kRounds; ++round)
      for (int k = 0; k < 2; ++k) {
        const bool qr = k == 0;
        kinds[k].drawn.push_back(Ours(qr, &page));
        kinds[k].encoded.push_back(Library(qr, false));
        kinds[k].drawnMono.push_back(Ours(qr, &monoPage));
        kinds[k].own.push_back(Ours(qr, nullptr, true));
        kinds[k].generated.push_back(Ours(qr, nullptr));
        kinds[k].rastered.push_back(Library(qr, true));
      }
  auto put = [&](const std::string& name, double library, double ours) { state.counters[name] = library / ours; };
  double sum[6] = {};
  for (int k = 0; k < 2; ++k) {
    const Times& t = kinds[k];
    const double g = Median(t.generated), d = Median(t.drawn), o = Median(t.own), e = Median(t.encoded),
                 r = Median(t.rastered), m = Median(t.drawnMono);
    const std::string kind = k == 0 ? "qr_" : "code128_";
    put(kind + "x_generated", e, g);
    put(kind + "x_drawn", r, d);
    put(kind + "x_drawn_1bit", r, m);
    state.counters[kind + "drawn_1bit_ms"] = m * 1000;
    put(kind + "x_own", r, o);
    state.counters[kind + "drawn_ms"] = d * 1000;
    state.counters[kind + "library_raster_ms"] = r * 1000;
    state.counters[kind + "generated_ms"] = g * 1000;
    state.counters[kind + "library_encoded_ms"] = e * 1000;
    state.counters[kind + "own_ms"] = o * 1000;
    sum[0] += g, sum[1] += d, sum[2] += o, sum[3] += e, sum[4] += r, sum[5] += m;
  }
  put("x_generated", sum[3], sum[0]);
  put("x_drawn", sum[4], sum[1]);
  put("x_drawn_1bit", sum[4], sum[5]);
  put("x_own", sum[4], sum[2]);
}
BENCHMARK(BM_ThousandQrAndCode128)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
