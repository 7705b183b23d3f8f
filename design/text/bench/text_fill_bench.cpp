// Filling a label's text on a raster page, against FreeType rendering the same characters of the
// same face at the same pixel size (monochrome, unhinted, no cache) and copying each glyph's
// bitmap onto a page of the same kind, run beside it. "of_freetype" is FreeType's time over ours
// (goal: 1.0 or more). Two roads:
// - DeviceText: lines of 20 characters through the context's TextOut (how text boxes up to the
//   device-text size draw), 40 and 80 pixels high;
// - GlyphFill: text boxes past that size, filled glyph by glyph through a path each (how the text
//   objects draw large, italic or mirrored text); each draw lays the box's glyphs out again, as
//   it does on screen and in print, and that is timed with the fill.
// Each glyph shape is filled at several places, as on a label: the first fill of a shape pays for
// it, later ones move it.

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "design/text/bench/text_bench_kit.h"
#include "design/text/draw_text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font_database.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::u16string kText = u"Label text 0123 \u65e5\u672c\u8a9eAB";  // 20 characters
constexpr int kLines = 60;
constexpr int kPageWidth = 1600;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// FreeType: every character loaded, rendered to a 1-bit bitmap and its set bits copied onto the
// page, the pen moving by the advances.
class FreeTypePainter {
 public:
  FreeTypePainter(const std::string& file, int faceIndex, int cellHeight) {
    FT_Init_FreeType(&library_);
    FT_New_Face(library_, file.c_str(), faceIndex, &face_);
    if (face_ == nullptr) return;
    // The em of a cell that tall, as the context sizes a font by its cell.
    const double em = double(cellHeight) * face_->units_per_EM / double(face_->ascender - face_->descender);
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(std::lround(em)));
  }
  ~FreeTypePainter() {
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  bool Ready() const { return face_ != nullptr; }

  void Line(plat::Bitmap& page, int x, int baseline) {
    std::uint32_t* pixels = page.Pixels();
    const int width = page.Width(), height = page.Height();
    for (char16_t c : kText) {
      if (FT_Load_Char(face_, c, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_NO_HINTING) != 0) continue;
      const FT_GlyphSlot g = face_->glyph;
      const FT_Bitmap& b = g->bitmap;
      for (unsigned row = 0; row < b.rows; ++row) {
        const int y = baseline - g->bitmap_top + int(row);
        if (y < 0 || y >= height) continue;
        const unsigned char* bits = b.buffer + std::ptrdiff_t(row) * b.pitch;
        std::uint32_t* line = pixels + std::size_t(y) * width;
        for (unsigned col = 0; col < b.width; ++col) {
          const int px = x + g->bitmap_left + int(col);
          if ((bits[col >> 3] & (0x80 >> (col & 7))) != 0 && px >= 0 && px < width) line[px] = 0xFF000000u;
        }
      }
      x += int(g->advance.x >> 6);
    }
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

std::shared_ptr<const plat::Font> CellFont(int cellHeight) {
  return plat::Font::Create(cellHeight, 0, 0, 0, 0, false, false, false, plat::DEFAULT_CHARSET, plat::OUT_TT_PRECIS,
                            plat::CLIP_DEFAULT_PRECIS, plat::PROOF_QUALITY, 0, u"IPAGothic");
}

// Times our drawing and FreeType's one after the other in each iteration; the iteration's time is
// ours.
template <class Ours, class Theirs>
void RunBeside(benchmark::State& state, Ours ours, Theirs theirs) {
  double oursSeconds = 0, theirsSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ours();
    const auto middle = Clock::now();
    theirs();
    const auto end = Clock::now();
    oursSeconds += Seconds(middle - start);
    theirsSeconds += Seconds(end - middle);
    state.SetIterationTime(Seconds(middle - start));
  }
  state.SetItemsProcessed(state.iterations() * kLines * std::int64_t(kText.size()));
  state.counters["of_freetype"] = theirsSeconds / oursSeconds;
}

void BM_DeviceText(benchmark::State& state) {
  const int cell = int(state.range(0));
  plat::Dc dc = plat::Dc::CreateRaster(kPageWidth, kLines * (cell + 4));
  const auto font = CellFont(cell);
  dc.SelectObject(font);
  dc.SetBkMode(plat::TRANSPARENT);
  const plat::ResolvedFace& resolved = font->Resolved();
  FreeTypePainter freetype(resolved.face->File(), resolved.face->Index(), cell);
  plat::Bitmap page = plat::Bitmap::Create(kPageWidth, kLines * (cell + 4), 32);
  if (!freetype.Ready()) state.SkipWithError("FreeType cannot open the face");
  RunBeside(
      state, [&] { for (int i = 0; i < kLines; ++i) dc.TextOut(10 + i % 5 * 37, i * (cell + 4), kText); },
      [&] {
        for (int i = 0; i < kLines; ++i) freetype.Line(page, 10 + i % 5 * 37, i * (cell + 4) + cell * 4 / 5);
        benchmark::DoNotOptimize(page.Pixels());
      });
}
BENCHMARK(BM_DeviceText)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GlyphFill(benchmark::State& state) {
  const int cell = int(state.range(0));
  const int pitch = cell + 10;
  std::vector<std::unique_ptr<CDrawText>> boxes;
  for (int i = 0; i < kLines; ++i) {
    const int left = 10 + i % 5 * 37, top = i * pitch;
    auto t = std::make_unique<CDrawText>(plat::Rect{left, top, left + 1300, top + cell});
    t->m_strFaceName = u"IPAGothic";
    t->m_strText = kText;
    t->m_nCharCount = std::uint16_t(kText.size());
    t->m_rcText = t->m_rcBase;
    t->m_nOutputMode = 1;  // printed: filled
    boxes.push_back(std::move(t));
  }
  plat::Dc dc = plat::Dc::CreateRaster(kPageWidth, kLines * pitch);
  const auto font = CellFont(cell);
  const plat::ResolvedFace& resolved = font->Resolved();
  FreeTypePainter freetype(resolved.face->File(), resolved.face->Index(), cell);
  plat::Bitmap page = plat::Bitmap::Create(kPageWidth, kLines * pitch, 32);
  if (!freetype.Ready()) state.SkipWithError("FreeType cannot open the face");
  // The first draw fits each box (and fills the glyph cache, as a label's first page does).
  for (auto& t : boxes) t->Draw(dc);
  RunBeside(
      state, [&] { for (auto& t : boxes) t->Draw(dc); },
      [&] {
        for (int i = 0; i < kLines; ++i) freetype.Line(page, 10 + i % 5 * 37, i * pitch + cell * 4 / 5);
        benchmark::DoNotOptimize(page.Pixels());
      });
}
BENCHMARK(BM_GlyphFill)->Arg(90)->Arg(160)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
