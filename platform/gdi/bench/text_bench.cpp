// Text throughput: 10,000 characters laid out and outlined through a path bracket (the way the
// text objects record their glyphs), and the same characters filled on a raster; reported as
// characters per second. The outlines are also measured against FreeType itself, loading and
// decomposing the same glyphs of the same face at the same size: "of_freetype" is FreeType's
// time over ours (goal: 0.8 or more).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <chrono>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_database.h"

namespace {

using namespace plat;

constexpr int kCharacters = 10000;

// Cuts kCharacters into lines of 100 units, so 10000 give 100 lines. The sample has no surrogate
// pairs, so a UTF-16 unit is one character and the rates count real characters.
std::vector<std::u16string> Lines() {
  const std::u16string sample =
      u"Thermal transfer labels and signs, cut to shape: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ "
      u"abcdefghijklmnopqrstuvwxyz \u65E5\u672C\u8A9E\u306E\u30E9\u30D9\u30EB ";
  std::vector<std::u16string> lines;
  int left = kCharacters;
  while (left > 0) {
    const int n = std::min<int>(left, 100);
    std::u16string line;
    for (int i = 0; i < n; ++i) line.push_back(sample[(lines.size() * 7 + i) % sample.size()]);
    lines.push_back(line);
    left -= n;
  }
  return lines;
}

std::shared_ptr<const Font> BenchFont(int height, std::u16string_view face) {
  // By the platform's convention a negative height is the em height, not the cell height; that
  // makes 500 here the same size as the em of 500 given to FreeTypeOutliner.
  return Font::Create(-height, 0, 0, 0, 0, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_LH_ANGLES,
                      PROOF_QUALITY, 0, face);
}

// The lines' glyph outlines gathered in a path bracket and read back, 600 units apart.
void OutlineLines(Dc& dc, const std::vector<std::u16string>& lines, std::vector<Point>& points,
                  std::vector<std::uint8_t>& types) {
  // Between BeginPath and EndPath the text adds its outlines to the path instead of being drawn.
  // AbortPath at the end drops the path, so the next round starts from an empty one.
  dc.BeginPath();
  int y = 0;
  for (const std::u16string& line : lines) dc.TextOut(0, y += 600, line);
  dc.EndPath();
  benchmark::DoNotOptimize(dc.GetPath(points, types));
  dc.AbortPath();
}

void BM_OutlineThroughPath(benchmark::State& state) {
  const std::vector<std::u16string> lines = Lines();
  Dc dc = Dc::CreateRaster(16, 16);
  dc.SelectObject(BenchFont(500, u"MS Gothic"));
  std::vector<Point> points;
  std::vector<std::uint8_t> types;
  for (auto _ : state) {
    OutlineLines(dc, lines, points, types);
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_OutlineThroughPath)->Unit(benchmark::kMillisecond);

// FreeType on its own: each character's glyph loaded at the em size and decomposed into points
// in 28.4 device units along the line, quadratic segments raised to cubic ones as ours are.
struct FreeTypeOutliner {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<FixPoint> points;
  std::vector<std::uint8_t> types;
  // The end of the last segment, which FreeType leaves out of its callbacks but the quadratic
  // conversion needs as the start of the next.
  FT_Vector current{};

  FreeTypeOutliner(const FontFace& font, int em) {
    FT_Init_FreeType(&library);
    FT_New_Face(library, font.File().c_str(), font.Index(), &face);
    if (face) FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
  }
  ~FreeTypeOutliner() {
    // The face goes first: closing the library also frees its faces, and the handle would then be
    // stale.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
  }

  // 26.6 with y up to 28.4 with y down.
  void Add(const FT_Vector& v, std::uint8_t type, FT_Pos originY) {
    points.push_back({std::int32_t(v.x * 4), std::int32_t((originY - v.y) * 4)});
    types.push_back(type);
  }

  void Lines(const std::vector<std::u16string>& lines) {
    // Captureless lambdas convert to the plain function pointers FreeType takes; the object
    // reaches them through the user argument. Returning 0 lets the decomposition go on, anything
    // else would stop it.
    static const FT_Outline_Funcs funcs = {
        [](const FT_Vector* to, void* user) {
          auto* self = static_cast<FreeTypeOutliner*>(user);
          self->Add(*to, PT_MOVETO, self->baseline);
          self->current = *to;
          return 0;
        },
        [](const FT_Vector* to, void* user) {
          auto* self = static_cast<FreeTypeOutliner*>(user);
          self->Add(*to, PT_LINETO, self->baseline);
          self->current = *to;
          return 0;
        },
        [](const FT_Vector* control, const FT_Vector* to, void* user) {
          auto* self = static_cast<FreeTypeOutliner*>(user);
          // c refers to current, so current may only move on after both control points are
          // computed. They lie two thirds of the way from each end to the control point: from 0
          // over 30 to 60 they are 20 and 40.
          const FT_Vector& c = self->current;
          const FT_Vector c1{c.x + 2 * (control->x - c.x) / 3, c.y + 2 * (control->y - c.y) / 3};
          const FT_Vector c2{to->x + 2 * (control->x - to->x) / 3, to->y + 2 * (control->y - to->y) / 3};
          self->Add(c1, PT_BEZIERTO, self->baseline);
          self->Add(c2, PT_BEZIERTO, self->baseline);
          self->Add(*to, PT_BEZIERTO, self->baseline);
          self->current = *to;
          return 0;
        },
        [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
          auto* self = static_cast<FreeTypeOutliner*>(user);
          self->Add(*c1, PT_BEZIERTO, self->baseline);
          self->Add(*c2, PT_BEZIERTO, self->baseline);
          self->Add(*to, PT_BEZIERTO, self->baseline);
          self->current = *to;
          return 0;
        },
        0, 0};
    // clear keeps the capacity, so after the first round the vectors no longer grow within the
    // timed part.
    points.clear();
    types.clear();
    FT_Pos y = 0;
    for (const std::u16string& line : lines) {
      y += 600 * 64;
      baseline = y;
      FT_Pos pen = 0;
      for (char16_t c : line) {
        // A glyph that fails to load is skipped without moving the pen. FT_LOAD_NO_BITMAP keeps an
        // embedded bitmap from taking the outline's place.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        FT_Outline& outline = face->glyph->outline;
        FT_Outline_Translate(&outline, pen, 0);
        FT_Outline_Decompose(&outline, &funcs, this);
        pen += face->glyph->advance.x;
      }
    }
  }
  // Set for each line before its glyphs are decomposed; the callbacks read it to turn y over.
  FT_Pos baseline = 0;
};

void BM_OutlinesAgainstFreeType(benchmark::State& state) {
  const std::vector<std::u16string> lines = Lines();
  Dc dc = Dc::CreateRaster(16, 16);
  const auto font = BenchFont(500, u"MS Gothic");
  dc.SelectObject(font);
  FreeTypeOutliner freetype(*font->Resolved().face, 500);
  std::vector<Point> points;
  std::vector<std::uint8_t> types;
  double ours = 0, theirs = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    // Both sides run in each round, so they share the machine's conditions, but only the first
    // span is given as the iteration time.
    const auto start = Clock::now();
    OutlineLines(dc, lines, points, types);
    const auto middle = Clock::now();
    freetype.Lines(lines);
    benchmark::DoNotOptimize(freetype.points.data());
    const auto end = Clock::now();
    ours += std::chrono::duration<double>(middle - start).count();
    theirs += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  // Summed over all rounds: 0.8 s for FreeType against 1.0 s for the path give 0.8, and a larger
  // value means the path side is faster.
  state.counters["of_freetype"] = theirs / ours;
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["freetype_points"] = static_cast<double>(freetype.points.size());
}
BENCHMARK(BM_OutlinesAgainstFreeType)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FillOnRaster(benchmark::State& state) {
  const std::vector<std::u16string> lines = Lines();
  Dc dc = Dc::CreateRaster(2400, 2000);
  dc.SelectObject(BenchFont(18, u"Liberation Sans"));
  dc.SetBkMode(TRANSPARENT);
  for (auto _ : state) {
    int y = 0;
    for (const std::u16string& line : lines) dc.TextOut(0, y += 20, line);
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_FillOnRaster)->Unit(benchmark::kMillisecond);

}  // namespace
