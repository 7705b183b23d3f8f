// From a scanned A4 page to the saved symbol file, at 300 and 600 dots an inch, beside the
// potrace program on the same page: the page (grey, 8 bits) is read from its BMP file, goes onto
// its white canvas and is thresholded (SetPicture), is traced into the outline and the symbol
// record in 0.1 mm (MakeOutline) and is written as a symbol file; potrace reads the same page as
// a PGM file, thresholds it at its own black level (-k 0.5, the document's 128) and writes its
// SVG. The runs alternate, and each side's time is the median of its runs. x_potrace is the
// road's speed over the potrace program's (above 1: faster); x_potracelib its speed over
// potrace's library tracing the page already thresholded, which leaves out potrace's reading,
// thresholding and writing.

#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "scan/editor/scan_doc.h"
#include "symbolfile/symbol_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A page of letter-like strokes and bowls, a few discs and scanner specks, grey on near white.
struct Page {
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;  // top row first
};

const Page& ScannedPage(int dpi) {
  static std::map<int, Page> pages;
  auto found = pages.find(dpi);
  if (found != pages.end()) return found->second;
  Page p;
  p.width = 2480 * dpi / 300, p.height = 3508 * dpi / 300;
  p.grey.assign(std::size_t(p.width) * std::size_t(p.height), 235);
  const double s = dpi / 300.0;
  auto put = [&p](int x, int y) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.grey[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] = 30;
  };
  std::mt19937 random(20261218);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int row = int(300 * s); row < p.height - int(300 * s); row += int(60 * s)) {
    for (int x = int(250 * s); x < p.width - int(250 * s); x += int(pick(28, 40) * s)) {
      if (pick(0, 9) == 0) continue;
      const int h = int(pick(24, 34) * s), w = int(pick(14, 22) * s), stroke = int(pick(3, 5) * s);
      for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < stroke; ++dx) put(x + dx, row + dy);
      if (pick(0, 1)) {
        const double cx = x + w / 2.0, cy = row + h * 0.65, r = w / 2.0;
        for (int dy = -int(r) - 1; dy <= int(r) + 1; ++dy)
          for (int dx = -int(r) - 1; dx <= int(r) + 1; ++dx) {
            const double d = std::hypot(dx, dy);
            if (d <= r && d >= r - stroke) put(int(cx) + dx, int(cy) + dy);
          }
      }
    }
  }
  for (int i = 0; i < 12; ++i) {
    const int cx = pick(int(300 * s), p.width - int(300 * s)), cy = pick(int(300 * s), p.height - int(300 * s));
    const int r = int(pick(40, 160) * s);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r) put(cx + dx, cy + dy);
  }
  for (int i = 0; i < 20000; ++i) put(pick(0, p.width - 1), pick(0, p.height - 1));
  return pages.emplace(dpi, std::move(p)).first->second;
}

// The page as the two programs read it: an 8-bit grey BMP for the road, a PGM for potrace.
struct PageFiles {
  fs::path folder, bmp, pgm;
};

PageFiles WritePageFiles(int dpi) {
  const Page& page = ScannedPage(dpi);
  PageFiles files;
  files.folder = fs::temp_directory_path() / ("tavik_scan_bench_" + std::to_string(dpi));
  fs::create_directories(files.folder);
  files.bmp = files.folder / "page.bmp";
  files.pgm = files.folder / "page.pgm";
  plat::Dib dib = plat::Dib::Create(page.width, page.height, 8);
  for (int y = 0; y < page.height; ++y)
    std::copy_n(&page.grey[std::size_t(y) * std::size_t(page.width)], page.width,
                &dib.bits[std::size_t(page.height - 1 - y) * std::size_t(dib.Stride())]);
  scan::IKImage picture(dib.ToPacked());
  scan::IKSetDpi(&picture, dpi, dpi);
  if (scan::IKBmpFileSave(files.bmp, &picture) == 0) return {};
  std::ofstream pgm(files.pgm, std::ios::binary);
  pgm << "P5\n" << page.width << ' ' << page.height << "\n255\n";
  pgm.write(reinterpret_cast<const char*>(page.grey.data()), std::streamsize(page.grey.size()));
  return pgm ? files : PageFiles{};
}

// potrace's library on the page thresholded beforehand: the tracing alone.
double PotraceLibrarySeconds(const Page& page) {
  const int wordBits = int(sizeof(potrace_word) * 8);
  const int dy = (page.width + wordBits - 1) / wordBits;
  std::vector<potrace_word> words(std::size_t(dy) * std::size_t(page.height));
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.grey[std::size_t(y) * std::size_t(page.width) + std::size_t(x)] < 128)
        words[std::size_t(page.height - 1 - y) * std::size_t(dy) + std::size_t(x / wordBits)] |=
            potrace_word(1) << (wordBits - 1 - x % wordBits);
  potrace_bitmap_t bitmap{page.width, page.height, dy, words.data()};
  potrace_param_t* param = potrace_param_default();
  const auto start = Clock::now();
  potrace_state_t* state = potrace_trace(param, &bitmap);
  const double seconds = SecondsSince(start);
  potrace_state_free(state);
  potrace_param_free(param);
  return seconds;
}

void BM_PageToSavedSymbol(benchmark::State& state) {
  const int dpi = int(state.range(0));
  const PageFiles files = WritePageFiles(dpi);
  if (files.folder.empty()) {
    state.SkipWithError("the page files were not written");
    return;
  }
  const std::string potrace =
      "/usr/bin/potrace -k 0.5 -b svg -o '" + (files.folder / "page.svg").string() + "' '" + files.pgm.string() + "'";
  const std::u16string folder = (files.folder.u16string() + u"/");
  std::vector<double> road, program, library;
  int points = 0;
  for (auto _ : state) {
    for (int run = 0; run < 7; ++run) {
      // Each side goes first in turn, so that neither always finds the caches the other left.
      for (int side = 0; side < 2; ++side) {
        if ((side + run) % 2 == 0) {
          const auto start = Clock::now();
          scan::PictureHandle picture = scan::IKFileLoad(files.bmp);
          scan::CTavikScanDoc doc;
          if (!picture || !doc.SetPicture(picture.get(), u"page") || !doc.MakeOutline()) {
            state.SkipWithError("the page was not traced");
            return;
          }
          doc.SyncSymbolPoints();
          if (tvsymbolrw::SymbolWrite(folder.c_str(), u"page.pcf", &doc.GetSymbol()) != 1) {
            state.SkipWithError("the symbol was not saved");
            return;
          }
          road.push_back(SecondsSince(start));
          points = doc.GetSymbol().count;
        } else {
          const auto start = Clock::now();
          if (std::system(potrace.c_str()) != 0) {
            state.SkipWithError("potrace failed");
            return;
          }
          program.push_back(SecondsSince(start));
        }
      }
      library.push_back(PotraceLibrarySeconds(ScannedPage(dpi)));
    }
  }
  fs::remove_all(files.folder);
  const double ours = Median(road);
  state.counters["points"] = points;
  state.counters["road_ms"] = ours * 1000;
  state.counters["potrace_ms"] = Median(program) * 1000;
  state.counters["potracelib_ms"] = Median(library) * 1000;
  state.counters["x_potrace"] = Median(program) / ours;
  state.counters["x_potracelib"] = Median(library) / ours;
}
BENCHMARK(BM_PageToSavedSymbol)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
