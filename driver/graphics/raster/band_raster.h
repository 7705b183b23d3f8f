#pragma once
// Turning finished bands of the 24-bit banding surface into printer rows. Printer rows always run
// across the tape; a band whose surface rows run along the tape is read column by column. Spot
// colour rows go straight to the row sender; process colour rows are collected in four page
// planes and sent plane by plane, one PCL page each, when the page's last band is in.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "driver/graphics/pcl/row_compression.h"
#include "driver/graphics/raster/dither.h"

namespace qlgdi {

// One finished band: 3 bytes a pixel in the order red, green, blue, rows `rowDelta` bytes apart.
// The bits are writable because colour matching converts them in place.
struct RasterBand {
  std::uint8_t* bits = nullptr;
  int x = 0;  // origin on the page, pixels
  int y = 0;
  int width = 0;
  int height = 0;
  std::ptrdiff_t rowDelta = 0;
};

struct PageRasterSize {
  int width = 0;  // pixels
  int height = 0;
};

// What kind of job the band belongs to; decides between spot and process colour.
struct RasterJob {
  bool applicationJob = false;
  // The last page of an application job whose application flags have bit 4.
  bool lastApplicationPageWithBit4 = false;
};

// Longest printer row: a gathered column is held in 64 KB of 3-byte pixels.
inline constexpr int kMaxColumnPixels = 21845;
// Rotated bands are gathered this many columns at a time, so the band is read row by row rather
// than once per column across every row.
inline constexpr int kGatherColumns = 16;
// Bytes from one gathered column to the next: room for kMaxColumnPixels, offset by five cache
// lines so the columns of a block do not all fall into the same cache sets.
inline constexpr std::size_t kColumnBlockStride = 16 * 4096 + 320;
// A page plane holds at most this many bytes; rows past it are not kept.
inline constexpr std::size_t kPlaneCapacity = 16u * 1024 * 1024;

// The four page planes of a process-colour page as they are sent.
struct PlanePageView {
  const std::uint8_t* planes[kInkPlaneCount] = {};  // yellow, magenta, cyan, black
  std::size_t rowBytes = 0;
  int rows = 0;
};

// Per-device state of the rasteriser, made when the device is enabled. Only the running error
// sum survives pages; the plane write offset starts at 0 with every page.
class BandRasterState {
 public:
  BandRasterState();
  ~BandRasterState();
  BandRasterState(const BandRasterState&) = delete;
  BandRasterState& operator=(const BandRasterState&) = delete;

  // Page start: no plane bytes of the page yet (a band of the last page still in the background
  // is finished first).
  void BeginPage();

  // Runs `work` on a copy of the band on a thread of its own, so that the caller can reuse the
  // band's bits at once; false (nothing started) when no copy or thread can be had.
  // FinishBackgroundBand waits for it and adds the plane bytes it returns to planeOffset, or
  // throws what it threw; the state must not be used otherwise meanwhile.
  bool StartBackgroundBand(const RasterBand& band, std::function<std::size_t(const RasterBand&)> work);
  void FinishBackgroundBand();

  int errorSum = 0;             // running sum of the error threshold
  std::size_t planeOffset = 0;  // bytes of the current page already in each plane
  pcl::RowCompressionState rowState;

  // kGatherColumns gathered columns, kColumnBlockStride bytes apart; one block for each part of a
  // band dithered in parts, once ReserveColumnParts has made room for them.
  std::uint8_t* columns(int part = 0) { return columns_.get() + kColumnBlockStride * kGatherColumns * std::size_t(part); }
  void ReserveColumnParts(int parts);
  // The plane block is taken on the first process-colour page only: spot-colour devices never
  // need its 64 MB.
  std::uint8_t* plane(InkPlane p);

 private:
  // Not cleared: a row reads only the columns gathered for it.
  std::unique_ptr<std::uint8_t[]> columns_;
  std::size_t columnsSize_ = 0;
  std::unique_ptr<std::uint8_t[]> planes_;
  struct Background {
    std::vector<std::uint8_t> bits;  // the band's copy
    std::thread thread;
    std::size_t bytes = 0;  // what the work returned
    std::exception_ptr failure;
  } background_;
};

// Where the rasteriser's output goes. `write` takes every job-stream byte and must be set unless
// both bitmap hooks are. The plane-page hooks frame each plane of a process-colour page: the
// device writes the PCL page start (announcing PackBits, in which the plane rows are sent) and
// the form feed. The optional hooks replace the normal path when set.
struct RasterOutput {
  pcl::ByteSink write;
  std::function<void(InkPlane)> beginPlanePage;
  std::function<void(InkPlane)> endPlanePage;
  // Colour matching of a process-colour band in place (RGB order); false drops the band.
  std::function<bool(const RasterBand&)> matchColors;
  // Bitmap test output: the dithered rows of spot-colour bands (untrimmed; a rotated row's matrix
  // phase counts its column within the band, not on the page), and the planes of a finished
  // process-colour page, instead of PCL rows.
  std::function<void(std::span<const std::uint8_t>)> bitmapRow;
  std::function<void(const PlanePageView&)> bitmapPlanes;
  // Optional: what the band's rows were found to hold. A spot-colour band whose surface rows are
  // read whole (rows across the tape) gets one entry per band row, 1 where every pixel of the row
  // is white; any other band leaves it empty, nothing known.
  std::vector<std::uint8_t>* whiteRows = nullptr;
};

// Copies column `column` of the band into `out` as 3-byte pixels, top to bottom or bottom to top.
void GatherColumnDown(const RasterBand& band, int column, std::uint8_t* out);
void GatherColumnUp(const RasterBand& band, int column, std::uint8_t* out);
// The same for `count` columns from `first` on; column i goes to out + i * columnStride bytes.
void GatherColumns(const RasterBand& band, int first, int count, bool upwards, std::uint8_t* out,
                   std::size_t columnStride);

// True when the band is rendered into the four ink planes rather than as gray rows.
bool IsProcessColourBand(const RasterSettings& settings, const RasterJob& job);

// Renders one finished band of a print-only page and sends its rows (spot colour) or adds them
// to the page planes, sending the planes once the page is complete (process colour). Spot rows
// go out in the row method of the compression setting; the page start that announced it is the
// device's. A7 bands are framed as raster blocks of their own. Process-colour rows are put at
// their place along the tape, so "Clock Dir 270" pages, whose bands come from the right, are
// rendered too; a page plane sends when all of the page's rows are in.
void RasterizeBand(const RasterBand& band, PageRasterSize page, const RasterSettings& settings, const RasterJob& job,
                   BandRasterState& state, const RasterOutput& output);

}  // namespace qlgdi
