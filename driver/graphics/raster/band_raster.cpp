#include "driver/graphics/raster/band_raster.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/graphics/color/row_parts.h"

namespace qlgdi {
namespace {

constexpr int kMaxRowDots = int(pcl::kMaxRowBytes * 8);

void Write(const RasterOutput& output, std::string_view text) {
  if (output.write) output.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// How the band's printer rows are read: which surface row or column, in which direction, and
// where each lands on the page.
struct RowWalk {
  enum class Kind { Rows, ColumnsUp, ColumnsDown } kind = Kind::Rows;
  unsigned flags = kDirPortrait;
  int rowCount = 0;   // printer rows of the band
  int rowLength = 0;  // dots of each printer row
  mutable int blockFirst = -kGatherColumns - 1;  // first band column of the gathered block

  RowWalk(const RasterBand& band, const RasterSettings& settings) {
    if (settings.orientation == 1) {
      kind = Kind::Rows;
      flags = kDirPortrait;
      rowCount = band.height;
      rowLength = std::min(band.width, kMaxRowDots);
    } else {
      kind = settings.rotate90 == 1 ? Kind::ColumnsUp : Kind::ColumnsDown;
      flags = settings.rotate90 == 1 ? kDirClock90 : kDirClock270;
      rowCount = band.width;
      rowLength = std::min(band.height, kMaxColumnPixels);
    }
  }

  // Band column of printer row r (rotated bands).
  int Column(const RasterBand& band, int r) const { return kind == Kind::ColumnsDown ? band.width - 1 - r : r; }

  // False for a "Clock Dir 270" column at or past the page's right edge.
  bool Wanted(const RasterBand& band, PageRasterSize page, int r) const {
    return kind != Kind::ColumnsDown || band.x + Column(band, r) < page.width;
  }

  // The pixels of printer row r; rotated rows come from a block of gathered columns at `columns`
  // (kGatherColumns columns, kColumnBlockStride bytes apart).
  const std::uint8_t* Pixels(const RasterBand& band, int r, std::uint8_t* columns) const {
    if (kind == Kind::Rows) return band.bits + band.rowDelta * r;
    const int column = Column(band, r);
    if (column < blockFirst || column >= blockFirst + kGatherColumns) {
      // Printer rows walk the columns left to right (upwards) or right to left (downwards).
      blockFirst = kind == Kind::ColumnsUp ? column : std::max(0, column - kGatherColumns + 1);
      const int count = std::min(kGatherColumns, band.width - blockFirst);
      GatherColumns(band, blockFirst, count, kind == Kind::ColumnsUp, columns, kColumnBlockStride);
    }
    return columns + std::size_t(column - blockFirst) * kColumnBlockStride;
  }

  // Page position of the row's first pixel, which sets the matrix phase.
  int X(const RasterBand& band, int r) const { return kind == Kind::Rows ? band.x : band.x + Column(band, r); }
  int Y(const RasterBand& band, int r) const { return kind == Kind::Rows ? band.y + r : band.y; }

  // Index of the row among the page's printer rows, counted along the tape.
  int PageRow(const RasterBand& band, PageRasterSize page, int r) const {
    switch (kind) {
      case Kind::Rows: return band.y + r;
      case Kind::ColumnsUp: return band.x + r;
      case Kind::ColumnsDown: return page.width - 1 - (band.x + Column(band, r));
    }
    return -1;
  }
};

// Every band of the A7 build is a raster block of its own, placed at its first printer row. The
// row state starts afresh with each block: PCL's start-raster command ("\33*r1A") sets the
// printer's seed row to zeros, so a delta row sent after it against the seed the driver kept
// from the band before would print wrong dots. Delta rows therefore open each block with
// method 0, as at a page start.
void BeginBandBlock(BandRasterState& state, pcl::RowMethod method, int firstRow, const RasterOutput& output) {
  state.rowState.Reset();
  switch (method) {
    case pcl::RowMethod::Unencoded:
    case pcl::RowMethod::DeltaRow: Write(output, "\33*b0M"); break;
    case pcl::RowMethod::PackBits: Write(output, "\33*b2M"); break;
    case pcl::RowMethod::Adaptive: break;  // the row sender announces each method itself
  }
  char text[40];
  std::snprintf(text, sizeof text, "\33*p0X\33*p%dY\33*r1A", std::max(firstRow, 0));
  Write(output, text);
}

void RasterizeSpotBand(const RasterBand& band, PageRasterSize page, const RasterSettings& settings,
                       BandRasterState& state, const RasterOutput& output, const RowWalk& walk) {
  const pcl::RowMethod method = pcl::RowMethodFor(settings.compression, state.rowState.hasSeed());
  const DitherMatrix matrix = GrayDitherFor(settings, walk.flags);
  const bool block = settings.model == ModelId::A7 && !output.bitmapRow;
  if (block) {
    int first = 0;  // a band with no row on the page still makes an (empty) block
    for (int r = 0; r < walk.rowCount; ++r) {
      if (walk.Wanted(band, page, r)) {
        first = walk.PageRow(band, page, r);
        break;
      }
    }
    BeginBandBlock(state, method, first, output);
  }
  // Rows dithered against a matrix do not depend on one another: a large band is dithered in
  // parts on a few threads into rows of its own, then sent in order. The error threshold carries
  // its sum from row to row and stays in one part.
  const int parts =
      matrix.errorThreshold() ? 1 : GrayBandParts(std::size_t(walk.rowCount) * std::size_t(std::max(walk.rowLength, 0)));
  const std::size_t rowBytes = (std::size_t(std::max(walk.rowLength, 0)) + 7) / 8;
  // Not cleared: a row is sent only as far as its dithering wrote it.
  const auto rows = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * std::size_t(std::max(walk.rowCount, 0)));
  std::vector<std::size_t> lengths(std::size_t(std::max(walk.rowCount, 0)), 0);
  if (walk.kind != RowWalk::Kind::Rows) state.ReserveColumnParts(parts);
  // White takes no ink (the row's values are inverted to ink amounts) and leaves a running sum as
  // it was: a row's white start is blank bytes without a look at a threshold, and the rest is
  // dithered from there, its phase moved on with it. Which surface rows are white is told when the
  // rows are the band's rows whole.
  std::vector<std::uint8_t>* white = output.whiteRows;
  const bool rowsWhole = walk.kind == RowWalk::Kind::Rows && walk.rowLength == band.width;
  if (white && rowsWhole) white->assign(std::size_t(band.height), 0);
  const bool whiteIsBlank = (walk.flags & kDirInvert) != 0;
  ForEachRowPart(walk.rowCount, parts, kGatherColumns, [&](int part, int first, int count) {
    const RowWalk own = walk;
    std::uint8_t* columns = state.columns(part);
    int noSum = 0;  // a matrix keeps no running sum
    int& sum = matrix.errorThreshold() ? state.errorSum : noSum;
    for (int r = first; r < first + count; ++r) {
      if (!own.Wanted(band, page, r)) continue;
      const std::uint8_t* pixels = own.Pixels(band, r, columns);
      std::uint8_t* row = rows.get() + rowBytes * std::size_t(r);
      const int lead = whiteIsBlank && rowsWhole ? LeadingWhitePixels(pixels, own.rowLength) : 0;
      if (lead == own.rowLength) {
        std::memset(row, 0, rowBytes);
        lengths[std::size_t(r)] = rowBytes;
        if (white) (*white)[std::size_t(r)] = 1;
        continue;
      }
      const int blank = lead / 8;  // whole bytes of the white start
      // The test bitmap's rotated rows take their phase from the column within the band.
      const int x = output.bitmapRow && own.kind != RowWalk::Kind::Rows ? own.Column(band, r) : own.X(band, r);
      std::memset(row, 0, std::size_t(blank));
      lengths[std::size_t(r)] =
          std::size_t(blank) + DitherGrayRow(matrix, settings.brightness, sum, row + blank, pixels + 24 * blank,
                                             own.rowLength - 8 * blank, x + 8 * blank, own.Y(band, r),
                                             own.flags);
    }
  });
  for (int r = 0; r < walk.rowCount; ++r) {
    if (!walk.Wanted(band, page, r)) continue;
    std::uint8_t* row = rows.get() + rowBytes * std::size_t(r);
    const std::size_t n = lengths[std::size_t(r)];
    if (output.bitmapRow) {
      output.bitmapRow({row, n});
    } else {
      state.rowState.SendRasterRow({row, pcl::TrimRow({row, n})}, method, output.write);
    }
  }
  if (block) Write(output, "\33*r0B");
}

void SendPlanes(BandRasterState& state, const PlanePageView& view, const RasterOutput& output) {
  if (output.bitmapPlanes) {
    output.bitmapPlanes(view);
    return;
  }
  // Each plane is a PCL page of its own whose start announces PackBits, so its rows are sent in
  // PackBits whatever the compression setting: another method would be misread. The planes are
  // packed at the same time, each on a thread of its own when the page is large, then sent in turn.
  std::array<std::vector<std::uint8_t>, kInkPlaneCount> packed;
  std::array<std::vector<std::size_t>, kInkPlaneCount> rowEnds;
  const std::size_t dots = view.rowBytes * 8 * std::size_t(view.rows) * kInkPlaneCount;
  ForEachRowPart(kInkPlaneCount, BandParts(dots), 1, [&](int, int first, int count) {
    for (int p = first; p < first + count; ++p) {
      rowEnds[std::size_t(p)].reserve(std::size_t(view.rows));
      for (int r = 0; r < view.rows; ++r) {
        const std::span<const std::uint8_t> row{view.planes[p] + view.rowBytes * std::size_t(r), view.rowBytes};
        pcl::PackBitsEncode(row.first(pcl::TrimRow(row)), packed[std::size_t(p)]);
        rowEnds[std::size_t(p)].push_back(packed[std::size_t(p)].size());
      }
    }
  });
  state.rowState.Reset();  // the planes' PackBits rows keep no seed
  for (int p = 0; p < kInkPlaneCount; ++p) {
    const InkPlane plane = InkPlane(p);
    if (output.beginPlanePage) output.beginPlanePage(plane);
    const std::uint8_t* bytes = packed[std::size_t(p)].data();
    std::size_t start = 0;
    for (const std::size_t end : rowEnds[std::size_t(p)]) {
      pcl::SendBytes(output.write, {bytes + start, end - start});
      start = end;
    }
    if (output.endPlanePage) output.endPlanePage(plane);
  }
}

// Where a process-colour page's rows go in the planes.
struct PlaneLayout {
  std::size_t rowBytes = 0;
  int planeRows = 0;
  std::size_t planeSize = 0;  // bytes of each plane when the page is complete
  int dots = 0;               // dots of each of the band's rows

  PlaneLayout(const RowWalk& walk, PageRasterSize page) {
    const bool portrait = walk.kind == RowWalk::Kind::Rows;
    const int pageRowDots = std::min(portrait ? page.width : page.height, kMaxRowDots);
    const int pageRows = portrait ? page.height : page.width;
    if (pageRowDots <= 0 || pageRows <= 0) return;
    rowBytes = (std::size_t(pageRowDots) + 7) / 8;
    planeRows = int(std::min<std::size_t>(std::size_t(pageRows), kPlaneCapacity / rowBytes));
    planeSize = rowBytes * std::size_t(planeRows);
    dots = std::min(walk.rowLength, pageRowDots);
  }
  bool empty() const { return rowBytes == 0; }

  // Rows go to their place on the page, so bands listed from the right ("Clock Dir 270") and
  // rows past the page's end cannot push the planes out of line.
  bool Keeps(const RasterBand& band, PageRasterSize page, const RowWalk& walk, int r) const {
    const int pageRow = walk.PageRow(band, page, r);
    return walk.Wanted(band, page, r) && pageRow >= 0 && pageRow < planeRows;
  }
};

// Matches the band's colours when `matchColors` is given and dithers its rows into the page
// planes; returns the plane bytes it added to each plane, none for a band the colour transform
// failed on (it is dropped, not printed unmatched). Rows depend on nothing but their pixels and
// place, so a large band is dithered in parts at the same time; each rotated part gathers its own
// columns, in whole blocks.
std::size_t MatchAndDither(const RasterBand& band, PageRasterSize page, const RasterSettings& settings,
                           BandRasterState& state, const std::function<bool(const RasterBand&)>& matchColors,
                           const RowWalk& walk, const PlaneLayout& layout) {
  if (matchColors && !matchColors(band)) return 0;
  ColorDither dither;
  dither.matrix = ColorDitherFor(settings, walk.flags);
  dither.brightness = settings.brightness;
  dither.ink = ColorInk{settings.kFormula, settings.ucrOff};
  dither.samePhase = settings.colorModeG == 1;
  std::uint8_t* planes[kInkPlaneCount];
  for (int p = 0; p < kInkPlaneCount; ++p) planes[p] = state.plane(InkPlane(p));
  const int parts = BandParts(std::size_t(walk.rowCount) * std::size_t(layout.dots));
  if (walk.kind != RowWalk::Kind::Rows) state.ReserveColumnParts(parts);
  std::array<std::size_t, kMaxBandThreads> rowsDone{};
  ForEachRowPart(walk.rowCount, parts, kGatherColumns, [&](int part, int first, int count) {
    const RowWalk own = walk;
    std::uint8_t* columns = state.columns(part);
    for (int r = first; r < first + count; ++r) {
      if (!layout.Keeps(band, page, own, r)) continue;
      const std::uint8_t* pixels = own.Pixels(band, r, columns);
      std::uint8_t* out[kInkPlaneCount];
      for (int p = 0; p < kInkPlaneCount; ++p)
        out[p] = planes[p] + layout.rowBytes * std::size_t(own.PageRow(band, page, r));
      const std::size_t n = DitherColorRow(dither, out, pixels, layout.dots, own.X(band, r), own.Y(band, r), own.flags);
      for (std::uint8_t* row : out) std::memset(row + n, 0, layout.rowBytes - n);
      ++rowsDone[std::size_t(part)];
    }
  });
  std::size_t added = 0;
  for (const std::size_t rows : rowsDone) added += rows * layout.rowBytes;
  return added;
}

void RasterizeProcessBand(const RasterBand& band, PageRasterSize page, const RasterSettings& settings,
                          BandRasterState& state, const RasterOutput& output, const RowWalk& walk) {
  const std::function<bool(const RasterBand&)> noMatching;
  const auto& matchColors =
      settings.icmMethod == 3 && settings.assignProfile == 1 && output.matchColors ? output.matchColors : noMatching;
  const PlaneLayout layout(walk, page);
  if (layout.empty()) {
    // No page to put rows on; the band is still matched, as every process-colour band is.
    if (matchColors) matchColors(band);
    return;
  }
  // Rows a band does not cover must be blank, not what the previous page left.
  if (state.planeOffset == 0) {
    for (int p = 0; p < kInkPlaneCount; ++p) std::memset(state.plane(InkPlane(p)), 0, layout.planeSize);
  }

  // A large band that does not complete the page is matched and dithered in the background while
  // the engine draws the next band; the band that completes it is done here, and its page sent.
  if (BandParts(std::size_t(walk.rowCount) * std::size_t(layout.dots)) > 1) {
    std::size_t bandBytes = 0;
    for (int r = 0; r < walk.rowCount; ++r) bandBytes += layout.Keeps(band, page, walk, r) ? layout.rowBytes : 0;
    if (state.planeOffset + bandBytes < layout.planeSize &&
        state.StartBackgroundBand(band, [page, settings, matchColors, walk, layout, &state](const RasterBand& copy) {
          return MatchAndDither(copy, page, settings, state, matchColors, walk, layout);
        })) {
      return;
    }
  }
  state.planeOffset += MatchAndDither(band, page, settings, state, matchColors, walk, layout);
  if (state.planeOffset >= layout.planeSize) {
    PlanePageView view;
    view.rowBytes = layout.rowBytes;
    view.rows = layout.planeRows;
    for (int p = 0; p < kInkPlaneCount; ++p) view.planes[p] = state.plane(InkPlane(p));
    SendPlanes(state, view, output);
    state.planeOffset = 0;
  }
}

}  // namespace

BandRasterState::BandRasterState()
    : columns_(std::make_unique_for_overwrite<std::uint8_t[]>(kColumnBlockStride * kGatherColumns)),
      columnsSize_(kColumnBlockStride * kGatherColumns) {}

BandRasterState::~BandRasterState() {
  try {
    FinishBackgroundBand();
  } catch (...) {  // the band's rows are lost with the state
  }
}

void BandRasterState::BeginPage() {
  FinishBackgroundBand();
  planeOffset = 0;
}

bool BandRasterState::StartBackgroundBand(const RasterBand& band, std::function<std::size_t(const RasterBand&)> work) {
  if (band.rowDelta < std::ptrdiff_t(band.width) * 3) return false;
  // The engine draws the next band into the same bits, so the band is copied first.
  const std::size_t bytes = std::size_t(band.rowDelta) * std::size_t(band.height - 1) + std::size_t(band.width) * 3;
  try {
    background_.bits.resize(bytes);
    std::memcpy(background_.bits.data(), band.bits, bytes);
    RasterBand copy = band;
    copy.bits = background_.bits.data();
    background_.thread = std::thread([this, copy, work = std::move(work)] {
      try {
        background_.bytes = work(copy);
      } catch (...) {
        background_.bytes = 0;
        background_.failure = std::current_exception();
      }
    });
  } catch (const std::exception&) {  // no memory or no thread: the band is done on the calling thread
    return false;
  }
  return true;
}

void BandRasterState::FinishBackgroundBand() {
  if (!background_.thread.joinable()) return;
  background_.thread.join();
  planeOffset += background_.bytes;
  if (background_.failure) std::rethrow_exception(std::exchange(background_.failure, nullptr));
}

void BandRasterState::ReserveColumnParts(int parts) {
  const std::size_t size = kColumnBlockStride * kGatherColumns * std::size_t(std::max(parts, 1));
  if (columnsSize_ >= size) return;
  columns_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  columnsSize_ = size;
}

std::uint8_t* BandRasterState::plane(InkPlane p) {
  if (!planes_) planes_ = std::make_unique_for_overwrite<std::uint8_t[]>(kPlaneCapacity * kInkPlaneCount);
  return planes_.get() + kPlaneCapacity * std::size_t(p);
}

void GatherColumns(const RasterBand& band, int first, int count, bool upwards, std::uint8_t* out,
                   std::size_t columnStride) {
  const std::uint8_t* row = band.bits + (upwards ? band.rowDelta * (band.height - 1) : 0) + std::ptrdiff_t(first) * 3;
  const std::ptrdiff_t step = upwards ? -band.rowDelta : band.rowDelta;
  for (int j = 0; j < band.height; ++j, row += step) {
    std::uint8_t* to = out + std::size_t(j) * 3;
    for (int i = 0; i < count; ++i, to += columnStride) std::memcpy(to, row + i * 3, 3);
  }
}

void GatherColumnDown(const RasterBand& band, int column, std::uint8_t* out) {
  GatherColumns(band, column, 1, false, out, 0);
}

void GatherColumnUp(const RasterBand& band, int column, std::uint8_t* out) {
  GatherColumns(band, column, 1, true, out, 0);
}

bool IsProcessColourBand(const RasterSettings& settings, const RasterJob& job) {
  if (settings.model == ModelId::A7) return false;
  return (!job.applicationJob && settings.spotMode == 0) || job.lastApplicationPageWithBit4;
}

void RasterizeBand(const RasterBand& given, PageRasterSize page, const RasterSettings& settings, const RasterJob& job,
                   BandRasterState& state, const RasterOutput& output) {
  if (output.whiteRows) output.whiteRows->clear();
  // A band still in the background belongs before this one.
  state.FinishBackgroundBand();
  if (!given.bits || given.width <= 0 || given.height <= 0) return;
  RasterBand band = given;
  // A gathered column holds at most kMaxColumnPixels; the tape is never that wide.
  if (settings.orientation != 1) band.height = std::min(band.height, kMaxColumnPixels);
  const RowWalk walk(band, settings);
  if (IsProcessColourBand(settings, job)) {
    RasterizeProcessBand(band, page, settings, state, output, walk);
  } else {
    RasterizeSpotBand(band, page, settings, state, output, walk);
  }
}

}  // namespace qlgdi
