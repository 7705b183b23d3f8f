// Rasterising and compressing a 100 mm x 1000 mm label page at the print resolution of each build,
// band by band as the band flow hands them over: spot colour (gray rows straight to the row
// sender) and process colour (four page planes sent as plane pages).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "driver/graphics/raster/band_raster.h"

namespace {

using namespace qlgdi;

struct Build {
  ModelId model;
  int dpi;  // the build's print resolution (its first resolution rows)
};
constexpr Build kBuilds[] = {{ModelId::K9, 400}, {ModelId::A9, 406}, {ModelId::W4, 600}, {ModelId::A7, 406}};

int Dots(double mm, int dpi) { return int(std::lround(mm * dpi / 25.4)); }

// One band of label-like content: white margins, black text strokes, a gray ramp and colour
// blocks (only the text strokes on a black-and-white page, the long text label's kind). Every
// band of the page shows the same content at its own place.
std::vector<std::uint8_t> MakeBand(int width, int height, std::ptrdiff_t delta, bool blackAndWhite) {
  std::vector<std::uint8_t> bits(std::size_t(delta) * height, 255);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = &bits[std::size_t(y) * delta];
    for (int x = width / 20; x < width - width / 20; ++x) {
      std::uint8_t* p = row + x * 3;
      const int zone = blackAndWhite ? 0 : (y / 64) % 4;
      if (zone == 0 && ((x / 7 + y / 9) % 5 == 0 || (x * 13 + y * 7) % 31 < 3)) {
        p[0] = p[1] = p[2] = 0;  // text strokes
      } else if (zone == 1) {
        p[0] = p[1] = p[2] = std::uint8_t(x * 255 / width);  // gray ramp
      } else if (zone == 2 && x < width / 2) {
        p[0] = 230;
        p[1] = std::uint8_t(40 + y % 100);
        p[2] = 20;  // colour block
      }
    }
  }
  return bits;
}

void RasterizePage(benchmark::State& state, const Build& build, bool process, int orientation, bool blackAndWhite) {
  // 100 mm across the tape, 1000 mm along it.
  const int across = Dots(100, build.dpi), along = Dots(1000, build.dpi);
  const PageRasterSize page = orientation == 1 ? PageRasterSize{across, along} : PageRasterSize{along, across};
  // Bands of about 8 MiB, as the band flow lays them out: horizontal strips for a portrait page,
  // vertical ones for a rotated page.
  const int bandCount = int((std::int64_t(page.width) * 3 * page.height + 0x7FFFFF) / 0x800000);
  const int bandWidth = orientation == 1 ? page.width : (page.width + bandCount - 1) / bandCount;
  const int bandHeight = orientation == 1 ? (page.height + bandCount - 1) / bandCount : page.height;
  const std::ptrdiff_t delta = (std::ptrdiff_t(bandWidth) * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> bits = MakeBand(bandWidth, bandHeight, delta, blackAndWhite);

  RasterSettings settings;
  settings.model = build.model;
  settings.orientation = orientation;
  settings.spotMode = process ? 0 : 1;
  settings.ditherPattern = build.model == ModelId::K9 || build.model == ModelId::A9 ? 0 : 2;
  BandRasterState raster;
  std::size_t bytes = 0;
  RasterOutput output;
  output.write = [&bytes](std::span<const std::uint8_t> data) { bytes += data.size(); };

  for (auto _ : state) {
    bytes = 0;
    raster.BeginPage();
    raster.rowState.Reset();
    for (int b = 0; b < bandCount; ++b) {
      RasterBand band{bits.data(), 0, 0, bandWidth, bandHeight, delta};
      if (orientation == 1) {
        band.y = b * bandHeight;
        band.height = std::min(bandHeight, page.height - band.y);
      } else {
        band.x = b * bandWidth;
        band.width = std::min(bandWidth, page.width - band.x);
      }
      RasterizeBand(band, page, settings, {}, raster, output);
    }
    benchmark::DoNotOptimize(bytes);
  }
  const double pixels = double(page.width) * page.height;
  state.counters["Mpx/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["out_bytes"] = double(bytes);
  state.counters["width"] = page.width;
  state.counters["height"] = page.height;
}

void Register() {
  for (const Build& build : kBuilds) {
    const char* name = build.model == ModelId::K9   ? "K9"
                       : build.model == ModelId::A9 ? "A9"
                       : build.model == ModelId::W4 ? "W4"
                                                    : "A7";
    for (bool blackAndWhite : {false, true})
      for (bool process : {false, true}) {
        if (process && (build.model == ModelId::A7 || blackAndWhite)) continue;  // gray only
        for (int orientation : {1, 2}) {
          const std::string label = std::string(name) + "/" + std::to_string(build.dpi) + "dpi/" +
                                    (process ? "process" : "spot") + (orientation == 1 ? "/portrait" : "/clockdir90") +
                                    (blackAndWhite ? "/black_and_white" : "");
          benchmark::RegisterBenchmark(("RasterizePage/" + label).c_str(),
                                       [build, process, orientation, blackAndWhite](benchmark::State& s) {
                                         RasterizePage(s, build, process, orientation, blackAndWhite);
                                       })
              ->UseRealTime()  // large bands are worked on by several threads
              ->Unit(benchmark::kMillisecond);
        }
      }
  }
}

const int kRegistered = (Register(), 0);

}  // namespace
