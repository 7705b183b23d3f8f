// The symbol template page's grid of previews drawn again: eight shipped templates read and drawn
// into their cells of a 2 x 4 grid, one of them framed as chosen. Goal: under 50 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "design/cut/draw_cut_frame.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/wizards/signs/safety/safety_page_kit.h"
#include "design/wizards/signs/safety/safety_page_rules.h"
#include "design/wizards/signs/safety/safety_symbol_open_page.h"
#include "platform/base/path.h"
#include "platform/base/wildcard.h"
#include "platform/gdi/dc.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace {

void BM_RedrawPreviewGrid(benchmark::State& state) {
  const auto settings = std::filesystem::temp_directory_path() / "tavik_safety_grid_bench_settings";
  setenv("TAVIK_SETTINGS_DIR", settings.c_str(), 1);
  plat::ResetSettingsCache();
  plat::SetProgramResources(plat::Resources(nullptr, plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng")));
  RegisterCutFrameTraits();
  RegisterPictTraits();
  RegisterToraTraits();
  RegisterTextObjectTraits();
  theApp().m_modelFlags = ModelFlags{1} << 23;
  CTavikDoc doc;
  doc.m_outputMode = 4;
  const std::u16string folder = SafetyTemplateFolder();
  const auto names = plat::FindMatchingFiles(plat::ToFileSystemPath(folder), BuildSafetySearchPattern(0, 2, 0, 0));
  if (!names || names->size() < 8) {
    state.SkipWithError("fewer than eight shipped templates");
    return;
  }
  SafetyPreviewGrid grid;
  grid.selectedCell = 3;
  // The cells as the page lays them out: 2 x 4 of 116 x 88 pixels.
  plat::Dc dc = plat::Dc::CreateRaster(2 * 116, 4 * 88);
  for (auto _ : state) {
    for (int cell = 1; cell <= grid.CellCount(); ++cell) {
      const int c = (cell - 1) % grid.columns, r = (cell - 1) / grid.columns;
      DrawTemplatePreview(dc, {c * 116, r * 88, (c + 1) * 116, (r + 1) * 88}, &doc, folder,
                          (*names)[std::size_t(cell - 1)], cell == grid.selectedCell);
    }
  }
}
BENCHMARK(BM_RedrawPreviewGrid)->Unit(benchmark::kMillisecond);

}  // namespace
