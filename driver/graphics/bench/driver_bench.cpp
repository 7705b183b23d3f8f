// The whole driver through the engine: a 100 mm x 1000 mm label (text outlines, barcode bars, a
// QR-style module grid, frames, a photo-like grey area, colour areas), with and without a
// full-page picture under it, recorded once and played page by page into each build's driver
// library, in spot and process colour and both orientations.
//
// Reported against two anchors:
// - x_printer: how many times faster than the printer prints the page, from the time the page
//   takes from the start of the job to its end (large bands are matched and dithered on a few
//   threads at once, so the time of the job's own thread would undercount). No print speed is
//   given for these printers (the model tables carry none), so the pace is an assumed 100 mm/s: a
//   1000 mm label takes the printer 10 s. Goal: 20 or more. x_printer_cpu gives the same ratio
//   for the processor time of all the process's threads: the work the page costs in all.
// - mem_x_picture (picture pages): the memory the engine and driver take on top of the recorded
//   page while playing it (peak resident set over the resident set before), over the picture's
//   own size. Goal: 2 or less.
// The Whole/ runs time and measure the whole printing process of a picture page instead: the
// page recorded from the application's pictures (packed DIBs drawn with StretchDIBits, as the
// label's picture objects draw them) and then played. Goals: x_printer 30 or more for the K9's
// process-colour page, mem_x_picture under 2.
// The label carries the FNV-1a hash of the job bytes, so runs before and after a change can be
// compared byte for byte.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/gdi/dc.h"

namespace {

using namespace plat;
using F = ExtField;

constexpr double kLabelAcrossMm = 100;
constexpr double kLabelAlongMm = 1000;
constexpr double kPrinterMmPerSecond = 100;  // assumed, see above
constexpr double kPrinterSeconds = kLabelAlongMm / kPrinterMmPerSecond;

struct Build {
  const char* name;
  ModelId model;
  const char* library;
  bool processColour;  // the build prints process colour as well as spot colour
};
const Build kBuilds[] = {{"K9", ModelId::K9, QLK9GDI_PATH, true},
                         {"A9", ModelId::A9, QLA9GDI_PATH, true},
                         {"W4", ModelId::W4, QLW4GDI_PATH, true},
                         {"A7", ModelId::A7, QLA7GDI_PATH, false}};

// One loaded driver library per build for the whole run.
const GraphicsDriver& DriverOf(const Build& build) {
  static std::map<std::string, std::unique_ptr<GraphicsDriver>> loaded;
  auto& driver = loaded[build.name];
  if (!driver) driver = GraphicsDriver::Load(build.library);
  return *driver;
}

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The process's resident set now and its peak since the last reset, in bytes.
std::int64_t StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size() + 1));
  return -1;
}
bool ResetPeak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// Lays the label out in tape millimetres (across, along) and draws it on the recording Dc in
// device dots: across is y on a landscape page (the label runs along x) and x on a portrait one.
class LabelPainter {
 public:
  LabelPainter(Dc& dc, bool portrait, double dotsPerMm) : dc_(dc), portrait_(portrait), dpm_(dotsPerMm) {}

  Rect Box(double across, double along, double acrossSize, double alongSize) const {
    const int a0 = Dots(across), a1 = Dots(across + acrossSize), l0 = Dots(along), l1 = Dots(along + alongSize);
    return portrait_ ? Rect{a0, l0, a1, l1} : Rect{l0, a0, l1, a1};
  }
  int Dots(double mm) const { return int(std::lround(mm * dpm_)); }

  // A photo-like picture: smooth colour (or grey) fields with fine grain, as a scan shows.
  static Bitmap Photo(int width, int height, bool grey) {
    Bitmap b = Bitmap::Create(width, height, 32);
    std::uint32_t* px = b.Pixels();
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        noise = noise * 1664525u + 1013904223u;
        const int grain = int(noise >> 28) - 8;
        auto channel = [&](int period, int phase) {
          const int v = 128 + int(100 * std::sin((x + 2 * y + phase) * 6.2831853 / period)) + grain;
          return std::uint32_t(std::clamp(v, 0, 255));
        };
        const std::uint32_t r = channel(700, 0), g = grey ? r : channel(900, 200), bl = grey ? r : channel(1300, 500);
        *px++ = 0xFF000000u | (r << 16) | (g << 8) | bl;
      }
    return b;
  }

  void Picture(const Dib& picture, const Rect& at) {
    dc_.StretchDIBits(at.left, at.top, at.Width(), at.Height(), 0, 0, picture.width, picture.AbsHeight(), picture,
                      SRCCOPY);
  }

  void Picture(const Bitmap& picture, const Rect& at) {
    Dc memory = Dc::CreateCompatibleDc(&dc_);
    memory.SelectObject(picture);
    dc_.BitBlt(at.left, at.top, at.Width(), at.Height(), &memory, 0, 0, SRCCOPY);
  }

  // Text as the label's text objects draw it: glyph outlines gathered in a path and filled.
  void Text(double across, double along, double heightMm, std::u16string_view text) {
    // On a portrait page the tape runs down the page: the text turns with it.
    const int escapement = portrait_ ? 2700 : 0;
    dc_.SelectObject(Font::Create(-Dots(heightMm), 0, escapement, escapement, FW_NORMAL, false, false, false,
                                  DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0,
                                  u"Liberation Sans"));
    const Rect at = Box(portrait_ ? across + heightMm : across, along, 0, 0);
    dc_.BeginPath();
    dc_.TextOut(at.left, at.top, text);
    dc_.EndPath();
    dc_.SelectObject(Pen::Create(PS_NULL, 0, 0));
    dc_.SelectObject(Brush::Solid(Rgb(0, 0, 0)));
    dc_.FillPath();
  }

  // Barcode bars of one to four modules, as Code 128 lays them out (modules of 0.33 mm).
  void Barcode(double across, double along) {
    const double module = 0.33;
    double at = along;
    std::uint32_t pattern = 0x2C5A3B17;
    for (int bar = 0; bar < 90; ++bar) {
      pattern = pattern * 1103515245u + 12345u;
      const int width = 1 + int(pattern >> 30), space = 1 + int((pattern >> 28) & 3);
      dc_.FillSolidRect(Box(across, at, 15, width * module), Rgb(0, 0, 0));
      at += (width + space) * module;
    }
  }

  // A QR-style grid of 33 x 33 modules of 0.5 mm with its three finder squares.
  void ModuleGrid(double across, double along) {
    const double module = 0.5;
    std::uint32_t bits = 0x9E3779B9;
    for (int r = 0; r < 33; ++r)
      for (int c = 0; c < 33; ++c) {
        bits ^= bits << 13;
        bits ^= bits >> 17;
        bits ^= bits << 5;
        auto finder = [&](int r0, int c0) {
          const int dr = r - r0, dc = c - c0;
          if (dr < 0 || dc < 0 || dr > 6 || dc > 6) return -1;
          return int(dr == 0 || dr == 6 || dc == 0 || dc == 6 || (dr >= 2 && dr <= 4 && dc >= 2 && dc <= 4));
        };
        int dark = finder(0, 0);
        if (dark < 0) dark = finder(0, 26);
        if (dark < 0) dark = finder(26, 0);
        if (dark < 0) dark = int(bits & 1);
        if (dark) dc_.FillSolidRect(Box(across + r * module, along + c * module, module, module), Rgb(0, 0, 0));
      }
  }

  void Frame(const Rect& r, int penDots, bool round) {
    dc_.SelectObject(Pen::Create(PS_SOLID, penDots, Rgb(0, 0, 0)));
    dc_.SelectObject(Brush::Null());
    if (round) {
      dc_.RoundRect(r.left, r.top, r.right, r.bottom, Dots(6), Dots(6));
    } else {
      dc_.Rectangle(r);
    }
  }

  void ColourArea(const Rect& r, ColorRef colour, bool ellipse) {
    dc_.SelectObject(Pen::Create(PS_NULL, 0, 0));
    dc_.SelectObject(Brush::Solid(colour));
    if (ellipse) {
      dc_.Ellipse(r);
    } else {
      dc_.Rectangle(r);
    }
  }

 private:
  Dc& dc_;
  bool portrait_;
  double dpm_;
};

// The label: ten 100 mm blocks along the tape, each with its text, codes, frames, grey photo and
// colour areas; with `picture`, a full-page photo under all of it.
template <typename Picture>
void DrawLabel(Dc& dc, bool portrait, bool picture, const Picture& greyPhoto, const Picture& fullPhoto) {
  const double dpm = dc.GetDeviceCaps(LOGPIXELSX) / 25.4;
  LabelPainter p(dc, portrait, dpm);
  if (picture) p.Picture(fullPhoto, Rect{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)});
  for (int block = 0; block < 10; ++block) {
    const double at = block * 100.0;
    p.Frame(p.Box(2, at + 2, 96, 96), p.Dots(0.5), block % 2 == 1);
    p.Text(6, at + 6, 6, u"Thermal transfer label " + std::u16string(1, char16_t(u'A' + block)));
    p.Text(14, at + 6, 3.5, u"Cut to shape: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    p.Text(19, at + 6, 3.5, u"abcdefghijklmnopqrstuvwxyz (100 mm x 1000 mm)");
    p.Barcode(26, at + 6);
    p.ModuleGrid(26, at + 60);
    p.Picture(greyPhoto, p.Box(46, at + 6, 40, 30));
    p.ColourArea(p.Box(46, at + 42, 20, 25), Rgb(220, 30, 40), false);
    p.ColourArea(p.Box(68, at + 42, 20, 25), Rgb(20, 90, 200), true);
    p.ColourArea(p.Box(46, at + 70, 42, 22), Rgb(250, 200, 0), false);
    p.Frame(p.Box(90, at + 6, 6, 86), p.Dots(0.3), false);
  }
}

void PlayLabel(benchmark::State& state, const Build& build, bool process, bool portrait, bool picture, bool whole) {
  const GraphicsDriver& driver = DriverOf(build);
  CapturePrinter printer{std::u16string(GetModelTable(build.model).driverName)};
  auto devmode = MakeDevmode(build.model, printer.name, [&](DevmodeRecord& r) {
    auto set = [&r](F field, int value) {
      if (r.Has(field)) r.Set(field, value);
    };
    set(F::extOutputMode, 1);  // print only
    set(F::extResolutionIndex, 1);  // the higher print resolution where the build offers one
    set(F::extSpotMode, process ? 0 : 1);
    set(F::extOrientation, portrait ? 1 : 2);
    set(F::extRotate90, 1);
    set(F::extSheetWidth, int(kLabelAcrossMm * 10));
    set(F::extSheetLength, int(kLabelAlongMm * 10));
    for (F margin : {F::extCutMarginLeft, F::extCutMarginFront, F::extCutMarginRight, F::extCutMarginRear})
      set(margin, 0);
  });
  // Each job opens its own device, as each print job of an application opens its own printer DC.
  auto openDevice = [&] { return DriverDevice::Enable(driver, devmode, printer.name, &printer); };
  auto device = openDevice();
  if (!device) {
    state.SkipWithError("the driver refused the device");
    return;
  }
  const DeviceCaps caps = device->Caps();
  std::size_t pictureBytes = 0;
  std::vector<DisplayItem> page;
  // The application's pictures, for the whole process.
  Dib greyDib, fullDib;
  auto recordPage = [&] {
    Dc dc = Dc::CreateRecording(caps);
    DrawLabel(dc, portrait, picture, greyDib, fullDib);
    page = static_cast<RecordingBackend&>(dc.Backend()).TakeItems();
  };
  if (whole) {
    const double dpm = caps.logPixelsX / 25.4;
    const int along = int(std::lround(40 * dpm)), across = int(std::lround(30 * dpm));
    greyDib = GetDIBits(LabelPainter::Photo(portrait ? along : across, portrait ? across : along, true), 24);
    fullDib = GetDIBits(LabelPainter::Photo(caps.horzRes, caps.vertRes, false), 24);
    pictureBytes = std::size_t(caps.horzRes) * std::size_t(caps.vertRes) * 4;
  } else {
    Dc dc = Dc::CreateRecording(caps);
    const double dpm = caps.logPixelsX / 25.4;
    const Bitmap grey = LabelPainter::Photo(int(std::lround(30 * dpm)), int(std::lround(40 * dpm)), true);
    const Bitmap greyPhoto = portrait ? LabelPainter::Photo(int(std::lround(40 * dpm)), int(std::lround(30 * dpm)), true)
                                      : grey;
    Bitmap fullPhoto;
    if (picture) {
      fullPhoto = LabelPainter::Photo(caps.horzRes, caps.vertRes, false);
      pictureBytes = std::size_t(caps.horzRes) * std::size_t(caps.vertRes) * 4;
    }
    DrawLabel(dc, portrait, picture, greyPhoto, fullPhoto);
    page = static_cast<RecordingBackend&>(dc.Backend()).TakeItems();
  }  // the application's own bitmaps go; the recorded copies stay with the page

  auto printPage = [&] {
    printer.data.clear();
    device.reset();
    device = openDevice();
    const bool ok = device && device->StartDoc(u"Label", 1) && device->PlayPage(page) && device->EndDoc(false);
    if (!ok) state.SkipWithError("the page did not print");
    return ok;
  };

  // One page measured for memory first.
  malloc_trim(0);
  const bool peakKnown = ResetPeak();
  const std::int64_t before = StatusKb("VmRSS:");
  if (whole) recordPage();
  if (!printPage()) return;
  const std::int64_t peak = StatusKb("VmHWM:");

  auto seconds = [](clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  double wall = 0, processor = 0;
  for (auto _ : state) {
    const double start = seconds(CLOCK_MONOTONIC), startProcessor = seconds(CLOCK_PROCESS_CPUTIME_ID);
    if (whole) {
      page.clear();
      recordPage();
    }
    if (!printPage()) return;
    const double took = seconds(CLOCK_MONOTONIC) - start;
    processor += seconds(CLOCK_PROCESS_CPUTIME_ID) - startProcessor;
    state.SetIterationTime(took);
    wall += took;
  }
  const double pages = double(state.iterations());
  state.counters["x_printer"] = kPrinterSeconds / (wall / pages);
  state.counters["x_printer_cpu"] = kPrinterSeconds / (processor / pages);
  state.counters["dots_across"] = portrait ? caps.horzRes : caps.vertRes;
  state.counters["dots_along"] = portrait ? caps.vertRes : caps.horzRes;
  state.counters["job_MB"] = double(printer.data.size()) / 1e6;
  if (picture && peakKnown && before > 0 && peak > 0) {
    state.counters["picture_MB"] = double(pictureBytes) / 1e6;
    state.counters["extra_MB"] = double(peak - before) * 1024 / 1e6;
    state.counters["mem_x_picture"] = double(peak - before) * 1024 / double(pictureBytes);
  }
  if (const char* dump = std::getenv("BENCH_DRIVER_DUMP")) std::ofstream(dump, std::ios::binary).write(reinterpret_cast<const char*>(printer.data.data()), std::streamsize(printer.data.size()));
  char hash[40];
  std::snprintf(hash, sizeof hash, "fnv=%016llx", static_cast<unsigned long long>(Fnv1a(printer.data)));
  state.SetLabel(hash);
}

void Register() {
  for (const Build& build : kBuilds)
    for (bool picture : {false, true})
      for (bool process : {false, true}) {
        if (process && !build.processColour) continue;
        for (bool portrait : {true, false}) {
          const std::string name = std::string("Label/") + build.name + (process ? "/process" : "/spot") +
                                   (portrait ? "/portrait" : "/rotated") + (picture ? "/picture" : "/plain");
          benchmark::RegisterBenchmark(name.c_str(),
                                       [&build, process, portrait, picture](benchmark::State& s) {
                                         PlayLabel(s, build, process, portrait, picture, false);
                                       })
              ->UseManualTime()
              ->Unit(benchmark::kMillisecond)
              ->MinTime(0.5);
        }
      }
  for (const Build& build : kBuilds)
    for (bool process : {false, true}) {
      if (process && !build.processColour) continue;
      for (bool portrait : {true, false}) {
        const std::string name = std::string("Whole/") + build.name + (process ? "/process" : "/spot") +
                                 (portrait ? "/portrait" : "/rotated") + "/picture";
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&build, process, portrait](benchmark::State& s) {
                                       PlayLabel(s, build, process, portrait, true, true);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
      }
    }
}

const int kRegistered = (Register(), 0);

}  // namespace
