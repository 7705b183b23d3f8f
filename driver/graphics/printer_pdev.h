#pragma once
// PrinterPdev, the graphics driver's record of one enabled device, and the validity check every
// entry makes before it touches one. The record's address is the device handle the engine keeps
// and the handle of the device surface.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include <optional>
#include <string>

#include "driver/graphics/graphics_model.h"
#include "driver/graphics/raster/band_raster.h"
#include "platform/color/color_transform.h"
#include "driver/ui/devmode_handling.h"
#include "platform/ddi/ddi_types.h"

// A zero-filled heap block, freed with its owner. A freed block is kept for the next device's
// block of its size, zero-filled again when its address went out: a merge print enables a device
// for every label, and fresh memory for its buffers cost more than the label.
class ZeroBlock {
 public:
  ZeroBlock() = default;
  bool Allocate(std::size_t size);
  void Free();
  // The block may be written through the address from here on.
  std::uint8_t* data() const {
    handedOut_ = data_ != nullptr;
    return data_.get();
  }
  std::size_t size() const { return size_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  struct Deleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t, Deleter> data_;
  std::size_t size_ = 0;
  mutable bool handedOut_ = false;
};

inline constexpr std::uint32_t kJobBufferCapacity = 63488;  // 0xF800
inline constexpr std::size_t kOutputBufferLead = 1024;      // free bytes in front of the data
inline constexpr int kMaxBands = 128;
inline constexpr std::size_t kPrinterNameChars = 260;

// Job status bits.
inline constexpr std::uint32_t kJobHeaderWritten = 0x1;
inline constexpr std::uint32_t kPageStarted = 0x2;
inline constexpr std::uint32_t kWriteFailed = 0x8;
inline constexpr std::uint32_t kPageEnded = 0x10;

// Band directions.
inline constexpr int kBandsHorizontal = 17;
inline constexpr int kBandsVerticalFromLeft = 18;
inline constexpr int kBandsVerticalFromRight = 34;

// Surface kinds.
inline constexpr std::uint32_t kSurfacePrintOnly = 1;
inline constexpr std::uint32_t kSurfaceDeviceOnly = 2;

inline constexpr std::uint32_t kCutRoutingMask = 0x76FDF;

struct DeviceSettings {
  std::int32_t orientation = 0;
  std::int32_t resolutionX = 0, resolutionY = 0, resolutionDiagonal = 0;
  std::uint32_t ditherKind = 0, secondDitherKind = 0;
  std::int32_t copies = 0;
  std::uint32_t jobBufferCapacity = 0;
  std::uint32_t surfaceKind = 0;
  std::uint32_t colorOrder = 0;
  std::uint32_t routingMask = 0;
  std::array<std::uint32_t, 5> planeRequests{};
};

// Lengths in 0.1 mm, then in dots.
struct PageGeometry {
  std::int32_t pageWidth = 0, pageHeight = 0;
  std::int32_t printableWidth = 0, printableHeight = 0;
  std::int32_t originX = 0, originY = 0;
  std::int32_t pageWidthDots = 0, pageHeightDots = 0;
  std::int32_t printableWidthDots = 0, printableHeightDots = 0;
  std::int32_t originXDots = 0, originYDots = 0;
};

struct BandLimits {
  std::int32_t minCount = 0, maxCount = 0;
  std::int32_t widthMultiple = 0, heightMultiple = 0;
  std::int32_t direction = 0;
  std::uint32_t flags = 0;
};

// One row of the band table, in rendering order.
struct BandEntry {
  std::int32_t x = 0, y = 0;
  std::int32_t width = 0, height = 0;                // as allocated
  std::int32_t contentWidth = 0, contentHeight = 0;  // on the page
  std::int32_t stride = 0;
  std::int32_t flags = 0;                            // 0x1: carries raster content
};
inline constexpr std::int32_t kBandHasRaster = 0x1;

struct BandGeometry {
  std::int32_t bandWidth = 0, bandHeight = 0, stride = 0;
  plat::Rect erase;
  plat::Point pageOrigin;
  std::int32_t fullWidth = 0, fullHeight = 0;
  std::int32_t printableWidth = 0, printableHeight = 0;
  std::int32_t count = 0;
  std::int32_t current = 0;
  plat::Point currentOrigin;
};

// What the band rasteriser reads of the band bitmap.
struct BandBitmapDescriptor {
  std::uint32_t colorOrder = 0;
  const std::uint8_t* bits = nullptr;  // the top row
  std::int32_t width = 0, height = 0, stride = 0;
};

// Where the last remembered cut path left the cutter's pen, in device pixels.
struct PenPositionMemory {
  bool enabled = false;  // "PU Optimize" valid
  bool valid = false;
  plat::Point point;
};

// The smoothing of short zigzags in cut point runs.
struct VertexFilterSettings {
  bool enabled = false;
  bool andDecision = false;     // else a point is corrected when either test holds
  std::int32_t correction = 0;  // 0 removal, 1 midpoint, 2 multiple, 3 auto
};

// State of the job-stream writers that the device holds between enable and disable.
struct StreamState {
  std::int32_t cutResolution = 0;
  std::uint32_t outputStyle = 0;
  std::int32_t pagesEnded = 0;
  std::int32_t outputEnabled = 0;
  std::uint32_t pathWriterState = 0;  // 0 while a cut point run waits for its ";"
  PenPositionMemory penMemory;
  VertexFilterSettings vertexFilter;
  std::array<std::int32_t, 3> errorDiffusion{};
  // Colour matching of process-colour bands, when the job asks the driver for it.
  std::unique_ptr<plat::ColorTransform> colorTransform;
  std::vector<std::uint8_t> colorWork;
  // The band rasteriser with its row compression state; null when its buffers could not be had
  // (the page start then announces PackBits and no rows are rendered). Declared after the colour
  // matching, which a band it still works on in the background uses: it goes first.
  std::unique_ptr<qlgdi::BandRasterState> raster;
  // Job file.
  std::uint16_t fileOutput = 0;
  std::array<char, 260> jobFilePath{};
  std::FILE* jobFile = nullptr;
  std::uint16_t fileError = 0;
  std::int32_t appPageCount = 0;
};

inline constexpr std::size_t kDitherTableSize = 1024;

struct PrinterPdev {
  std::uint16_t tag = 0;
  std::uint32_t recordSize = 0;
  std::optional<DevmodeRecord> workingRecord;
  DevmodeRecord* working = nullptr;
  const GraphicsModel* model = nullptr;
  DeviceSettings settings;
  std::array<char16_t, kPrinterNameChars> printerName{};
  PageGeometry geometry;
  BandLimits bandLimits;
  plat::LogFontW defaultFont, variableFont, fixedFont;
  plat::Printer* printer = nullptr;
  plat::Hdev engineDevice = nullptr;
  plat::Hpalette palette = nullptr;
  plat::Hsurf deviceSurface = nullptr;
  PrinterPdev* recordToFree = nullptr;
  std::int32_t orientation = 0;
  std::int32_t pageNumber = 0;
  BandGeometry bands;
  std::array<BandEntry, kMaxBands + 1> bandTable{};
  std::int32_t banding = 0;
  std::array<std::int32_t, 3> resolution{};
  // Job buffers: slots 7 and 8 brush patterns, 9 reserved, 10 the output buffer.
  ZeroBlock jobBufferBlock;
  std::array<std::uint8_t*, 11> jobBuffer{};
  std::array<std::uint32_t, 11> jobBufferSize{};
  std::uint32_t outputCapacity = 0;
  std::uint32_t outputUsed = 0;
  std::uint32_t jobStatus = 0;
  std::array<ZeroBlock, 5> planeBuffers;
  BandBitmapDescriptor bandBitmap;
  std::uint32_t ditherKind = 0;
  std::array<std::uint8_t, kDitherTableSize> ditherTable{};
  plat::ColorInfo halftoneColorInfo;
  std::uint32_t halftoneFlags = 0, halftonePatternSize = 0, halftoneDevicePelsDpi = 0;
  plat::ColorAdjustmentRec colorAdjustment;
  std::array<std::int32_t, 3> colorFormatFlags{};
  std::int32_t cutPlotOpen = 0;
  plat::SurfObj* bandSurface = nullptr;
  plat::Hsurf bandSurfaceHandle = nullptr;
  // The band bitmap is to be erased before it is next drawn on or rendered: an erase waits for
  // its use, so the erase after a job's last page, and one of the two between pages, cost nothing.
  bool bandErasePending = false;
  // What the band bitmap's rows held when the last band was rendered: 1 for a row white across its
  // first bandWhiteWidth pixels; empty when nothing is known. Nothing draws between a render and
  // the erase after it, so that erase need not write those pixels again.
  std::vector<std::uint8_t> bandWhiteRows;
  std::int32_t bandWhiteWidth = 0;
  std::int32_t bandLimitFlags = 0;
  StreamState stream;
  std::uint16_t closingTag = 0;
};

// The tag, record size and closing tag of a live record of this build.
bool IsValidPdev(const PrinterPdev* pdev);
// The device record behind a surface the engine passes (its device handle), or null.
PrinterPdev* PdevOfSurface(const plat::SurfObj* pso);

// Print-only output: band bitmap and raster rows; every other output mode makes a cut job.
bool IsPrintOnly(const PrinterPdev& pdev);
std::int64_t Ext(const PrinterPdev& pdev, ExtField field, int index = 0);
// Reads a field the build may not have; `fallback` when it has not.
std::int64_t ExtOr(const PrinterPdev& pdev, ExtField field, std::int64_t fallback);

// An application job: the settings carry the design application's current marker.
bool IsApplicationJob(const PrinterPdev& pdev);
// A process-colour page of a job that is not an application job.
bool IsProcessColourJob(const PrinterPdev& pdev);
// A page sent as four colour planes: a process-colour job's, or the last page of an application
// job that asks for the planes.
bool IsProcessColourPage(const PrinterPdev& pdev);
// The last page of an application job whose pages carry the four process-colour planes.
bool IsLastPlanePageOfApplicationJob(const PrinterPdev& pdev);
