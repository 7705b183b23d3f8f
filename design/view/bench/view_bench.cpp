// Repainting the layout view: a label of rectangles and groups drawn whole at 100 % and 400 %, in
// frames per second; the 1,000-object label at 100 % also reports its repaint time as a ratio to
// the 50 ms goal (below 1 meets it). Labels of 1,000 text boxes with border and of 1,000 QR codes
// report theirs against the 25 ms and 15 ms goals.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "design/barcode/draw_bar_code.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"

namespace {

const bool kEnvironment = [] {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_view_bench_settings";
  setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

class BenchFrame : public CDocumentFrame {};

std::unique_ptr<CDrawRect> Rect(int x, int y, int kind) {
  auto r = std::make_unique<CDrawRect>(plat::Rect{x, y, x + 16, y + 11});
  r->m_nShapeKind = kind;
  r->m_nLineWidth = 3;
  return r;
}

// `count` objects over a 2000 x 1500 page: every tenth a group of three rectangles.
void Fill(CTavikDoc& doc, int count) {
  for (int i = 0; i < count; ++i) {
    const int x = (i % 100) * 20, y = (i / 100) % 100 * 15;
    if (i % 10 == 9) {
      auto group = std::make_unique<CGroupFrame>();
      for (int k = 0; k < 3; ++k) group->AddMember(Rect(x + k * 2, y + k, CDrawRect::kRectangle));
      doc.AddObject(std::move(group));
    } else {
      doc.AddObject(Rect(x, y, i % 3 == 0 ? CDrawRect::kEllipse : CDrawRect::kRectangle));
    }
  }
}

void BM_RepaintView(benchmark::State& state) {
  (void)kEnvironment;
  RegisterDocumentObjectTraits();
  BenchFrame frame;
  CTavikDoc::SetMainFrame(&frame);
  CTavikDoc doc;
  doc.m_pageLength = 2000;
  doc.m_pageWidth = 1500;
  doc.m_zoom = int(state.range(1));
  Fill(doc, int(state.range(0)));
  CTavikView view;
  view.AttachDocument(&doc);
  view.CreateView(nullptr, {0, 0, 1200, 900});
  view.ScreenPicture();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    view.InvalidateAll();
    benchmark::DoNotOptimize(view.ScreenPicture().Width());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perFrame = seconds / double(state.iterations());
  state.counters["fps"] = 1.0 / perFrame;
  if (state.range(0) == 1000 && state.range(1) == 100) state.counters["of_50ms_goal"] = perFrame / 0.050;
  view.AttachDocument(nullptr);
  view.DestroyWindow();
  CTavikDoc::SetMainFrame(nullptr);
}
BENCHMARK(BM_RepaintView)
    ->ArgNames({"objects", "zoom"})
    ->Args({1000, 100})
    ->Args({10000, 100})
    ->Args({10000, 400})
    ->Unit(benchmark::kMillisecond);

// 1,000 objects of one kind in a 40 x 25 grid over a 300 x 230 mm page, all in view at 100 %:
// text boxes with border holding a short line of small text, or QR codes of a short item number.
enum LabelKind { kBorderedTexts, kQrCodes };

void FillKind(CTavikDoc& doc, LabelKind kind) {
  for (int i = 0; i < 1000; ++i) {
    const int x = 20 + (i % 40) * 74, y = 20 + (i / 40) * 90;
    if (kind == kBorderedTexts) {
      auto t = std::make_unique<CDrawFrameText>(plat::Rect{x, y, x + 70, y + 40});
      t->m_strFaceName = u"Liberation Sans";
      const std::u16string text = u"Box " + plat::FromUtf8(std::to_string(i));
      t->m_strText = text;
      t->m_nTextLength = static_cast<int>(text.size());
      t->m_nCharHeight = 25;
      doc.AddObject(std::move(t));
    } else {
      auto b = std::make_unique<CDrawBarCode>(plat::Rect{x, y, x + 70, y + 70});
      b->BarCodeType = kBarQr;
      b->ModuleSizeIndex = 0;
      b->SetData(u"ITEM-" + plat::FromUtf8(std::to_string(100000 + i)));
      doc.AddObject(std::move(b))->m_nOutputMode = 1;  // printed, not cut only
    }
  }
}

void BM_RepaintLabel(benchmark::State& state) {
  (void)kEnvironment;
  const auto kind = static_cast<LabelKind>(state.range(0));
  RegisterDocumentObjectTraits();
  RegisterFrameTextTraits();
  RegisterBarCodeTraits();
  for (int bit = 0; bit < kModelCount; ++bit) {  // the first model of a 203 dpi head
    const ModelFlags f = ModelFlags{1} << bit;
    if (!Is300DpiModel(f) && !Is400DpiModel(f) && !Is600DpiModel(f)) {
      theApp().m_modelFlags = f;
      break;
    }
  }
  theApp().LoadPitchRows();
  theApp().FillColorTable(RGB(255, 255, 255), {}, {});
  BenchFrame frame;
  CTavikDoc::SetMainFrame(&frame);
  CTavikDoc doc;
  doc.m_pageLength = 3000;
  doc.m_pageWidth = 2300;
  doc.m_zoom = 100;
  FillKind(doc, kind);
  CTavikView view;
  view.AttachDocument(&doc);
  view.CreateView(nullptr, {0, 0, 1200, 900});
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    view.InvalidateAll();
    benchmark::DoNotOptimize(view.ScreenPicture().Width());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perFrame = seconds / double(state.iterations());
  state.counters[kind == kBorderedTexts ? "of_25ms_goal" : "of_15ms_goal"] =
      perFrame / (kind == kBorderedTexts ? 0.025 : 0.015);
  view.AttachDocument(nullptr);
  view.DestroyWindow();
  CTavikDoc::SetMainFrame(nullptr);
}
BENCHMARK(BM_RepaintLabel)
    ->ArgNames({"kind"})
    ->Arg(kBorderedTexts)
    ->Arg(kQrCodes)
    ->Unit(benchmark::kMillisecond);

// Select All, moving the selection by the arrow key, Delete and Undo on a label of 10,000 objects,
// the view repainted after each: the time of each as a ratio to the 100 ms goal (below 1 meets it).
// The processor time beside it ("_cpu") tells what a quiet machine would show when others load it.
void BM_SelectionCommands(benchmark::State& state) {
  (void)kEnvironment;
  RegisterDocumentObjectTraits();
  BenchFrame frame;
  CTavikDoc::SetMainFrame(&frame);
  CTavikDoc doc;
  doc.m_pageLength = 2000;
  doc.m_pageWidth = 1500;
  Fill(doc, 10000);
  CTavikView view;
  view.AttachDocument(&doc);
  view.CreateView(nullptr, {0, 0, 1200, 900});
  view.ScreenPicture();
  double seconds[4] = {}, processor[4] = {};
  for (auto _ : state) {
    const std::function<void()> steps[4] = {[&] { view.OnEditSelectAll(); },
                                            [&] { view.OnKeyDown(plat::VK_RIGHT, 1, 0); },
                                            [&] { view.OnEditDelete(); }, [&] { doc.OnEditUndo(); }};
    for (int i = 0; i < 4; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const std::clock_t startCpu = std::clock();
      steps[i]();
      benchmark::DoNotOptimize(view.ScreenPicture().Width());
      seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      processor[i] += double(std::clock() - startCpu) / CLOCKS_PER_SEC;
    }
    view.Select(nullptr, false, true);
  }
  const double runs = double(state.iterations());
  const char* names[4] = {"select_all", "move", "delete", "undo"};
  for (int i = 0; i < 4; ++i) {
    state.counters[std::string(names[i]) + "_of_100ms_goal"] = seconds[i] / runs / 0.100;
    state.counters[std::string(names[i]) + "_cpu"] = processor[i] / runs / 0.100;
  }
  view.AttachDocument(nullptr);
  view.DestroyWindow();
  CTavikDoc::SetMainFrame(nullptr);
}
BENCHMARK(BM_SelectionCommands)->Unit(benchmark::kMillisecond);

}  // namespace
