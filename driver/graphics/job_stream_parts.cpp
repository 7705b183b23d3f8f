/*
 * Frames a job's output as a PJL header, a PCL opening and a form feed for its pages, and a job
 * end, with raster bands or a cut plot in between. The header and the first page can open lazily:
 * WriteJobData checks the bits of jobStatus and writes what is still due before the caller's
 * bytes. The writers share the StreamState in the device, which phase 1 of SetupStreamState has to
 * fill first and phase 2 releases. Its outputEnabled and pagesEnded carry decisions from the
 * header and from ended pages to later pages and the job end.
 */
#include "driver/graphics/job_stream_parts.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "driver/graphics/color/color_matching.h"
#include "driver/graphics/desktop_message.h"
#include "driver/graphics/job_writer.h"
#include "driver/graphics/pjl/pjl_header.h"
#include "driver/graphics/raster/rgb_band_matching.h"
#include "driver/graphics/stream_writers.h"

namespace {

using F = ExtField;

void WriteText(PrinterPdev& pdev, const std::string& text) {
  WriteJobStream(pdev, text.data(), static_cast<std::uint32_t>(text.size()));
}

// The length snprintf reports is used as it is, so a format and its number must stay under 64
// characters together.
std::string Printf(const char* format, int value) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Needs both a model that offers it and the setting. While it holds, the PJL header, the page
// opening, the form feed and the job end are all left out.
bool BitmapTestOutput(const PrinterPdev& pdev) {
  return pdev.model->bitmapTestOutput && ExtOr(pdev, F::extBitmapOut, 0) != 0;
}

// The colour matching buffer of a disabled device, kept for the next one: a merge print enables
// a device for every label, and its bytes need no clearing, as each band is copied in before it
// is matched.
constexpr std::size_t kColorWorkBytes = std::size_t{1} << 20;
std::mutex g_spareColorWorkLock;
std::vector<std::uint8_t> g_spareColorWork;

std::vector<std::uint8_t> TakeColorWork() {
  std::vector<std::uint8_t> work;
  {
    std::lock_guard hold(g_spareColorWorkLock);
    work.swap(g_spareColorWork);
  }
  // The size differs when nothing was parked yet or another device holds the spare; this device
  // then gets a buffer of its own.
  if (work.size() != kColorWorkBytes) work.assign(kColorWorkBytes, 0);
  return work;
}

void ParkColorWork(std::vector<std::uint8_t>& work) {
  // A device that never took a buffer arrives here with an empty one, which must not displace a
  // good spare.
  if (work.size() != kColorWorkBytes) return;
  std::lock_guard hold(g_spareColorWorkLock);
  g_spareColorWork.swap(work);
}

}  // namespace

// Phase 1 prepares the state of a new device and phase 2 lets it go; another phase changes nothing
// and still succeeds.
bool SetupStreamState(PrinterPdev& pdev, int phase) {
  StreamState& s = pdev.stream;
  switch (phase) {
    case 1:
      s.cutResolution = pdev.settings.resolutionX;
      s.penMemory = PenPositionMemory{ExtOr(pdev, F::extPuOptimizeOff, 0) == 0, false, {}};
      // With extImageCorrectA at 1 a vertex must pass both of the filter's tests to be smoothed;
      // with another value either test is enough.
      s.vertexFilter = VertexFilterSettings{ExtOr(pdev, F::extImageCorrect, 0) != 0,
                                            ExtOr(pdev, F::extImageCorrectA, 0) == 1,
                                            static_cast<std::int32_t>(ExtOr(pdev, F::extImageCorrectB, 0))};
      // The row sender copes without its seed and delta buffers: every row then goes out in
      // PackBits (row method 2).
      try {
        s.raster = std::make_unique<qlgdi::BandRasterState>();
      } catch (const std::bad_alloc&) {
        s.raster.reset();
      }
      if (pdev.working->model().colourManagement && Ext(pdev, F::extIcmMethod) == qlgdi::kIcmMethodDriver) {
        // The banding surface holds red-green-blue pixels; the transform reads them in that order.
        s.colorTransform = qlgdi::SetUpColorMatching(pdev.working->model().profiles, int(Ext(pdev, F::extIcmIntent)),
                                                     int(Ext(pdev, F::extIcmProfile)), plat::PixelOrder::Rgb);
        s.colorWork = TakeColorWork();  // the plane buffer the bands are matched through
      }
      s.outputStyle = qlgdi::ComputeOutputStyle(pdev.working->ext());
      s.pagesEnded = 0;
      s.outputEnabled = 1;
      s.pathWriterState = 1;
      s.errorDiffusion = {128, 0, 0};
      SetJobFilePath(pdev);
      break;
    case 2:
      s.raster.reset();
      s.colorTransform.reset();
      ParkColorWork(s.colorWork);
      // After parking, this vector holds the former spare. Emptied, it fails the size check, so a
      // repeated phase 2 parks nothing.
      s.colorWork.clear();
      if (s.jobFile) {
        std::fclose(s.jobFile);
        s.jobFile = nullptr;
      }
      break;
    default:
      break;
  }
  return true;
}

// The job's first write counts page one along with the header. A later page is counted as it
// opens, and only if kPageEnded shows that one ended before it, so the first page is not counted
// twice.
bool WriteJobData(PrinterPdev& pdev, const void* bytes, std::uint32_t length) {
  if (!(pdev.jobStatus & kJobHeaderWritten)) {
    ++pdev.pageNumber;
    WritePjlJobHeader(pdev);
    pdev.jobStatus |= kJobHeaderWritten;
  }
  if (!(pdev.jobStatus & kPageStarted)) {
    if (pdev.jobStatus & kPageEnded) ++pdev.pageNumber;
    BeginPclRaster(pdev);
    // Set before BeginCutVectors, so that plot data passing through here finds the page started
    // and does not open it again.
    pdev.jobStatus |= kPageStarted;
    if (!pdev.banding) {
      BeginCutVectors(pdev);
      pdev.cutPlotOpen = 1;
    }
  }
  return SpoolWrite(pdev, bytes, length);
}

bool WriteJobText(PrinterPdev& pdev, const void* bytes, std::uint32_t length) {
  return WriteJobData(pdev, bytes, length);
}

// Takes WriteJobText as its sink, so cut data also brings out a header or page opening that is
// still due.
int WriteCutStream(PrinterPdev& pdev, const void* bytes, std::uint32_t length) {
  return WriteStreamTo(pdev, bytes, length, WriteJobText);
}

void WritePjlJobHeader(PrinterPdev& pdev) {
  StreamState& s = pdev.stream;
  qlgdi::PjlDeviceValues device;
  // The name is a fixed array that may be filled to its end without a terminator; the search then
  // stops at the array's end.
  device.printerName.assign(pdev.printerName.data(),
                            std::find(pdev.printerName.begin(), pdev.printerName.end(), u'\0'));
  device.pageWidthTenthMm = pdev.geometry.pageWidth;
  device.pageHeightTenthMm = pdev.geometry.pageHeight;
  device.pageWidthDots = pdev.geometry.pageWidthDots;
  device.pageHeightDots = pdev.geometry.pageHeightDots;
  device.resolution = pdev.resolution[0];
  device.outputStyle = s.outputStyle;
  device.copies = pdev.settings.copies;
  const qlgdi::PjlJobHeader header = qlgdi::BuildPjlJobHeader(pdev.working->ext(), device);
  s.appPageCount = header.keptAppPageCount;
  if (!header.outputAllowed) {
    // The pages are still rendered, but only the job end reaches the printer.
    s.outputEnabled = 0;
    s.fileOutput = 0;
  }
  if (header.messageId != 0)
    ShowDesktopMessage(device.printerName, DriverString(int(header.messageId), pdev.model->id),
                       MB_ICONWARNING | MB_SETFOREGROUND);
  if (BitmapTestOutput(pdev)) {
    if (IsPrintOnly(pdev)) WriteBitmapHeaders(pdev);
    return;
  }
  // The record goes straight to the spooler ahead of the header, and is left out when the job goes
  // to a file or its output is off.
  if (!s.fileOutput && s.outputEnabled) SpoolWrite(pdev, header.record.data(), std::uint32_t(header.record.size()));
  OpenJobFile(pdev);
  WriteText(pdev, header.header);
}

void BeginPclRaster(PrinterPdev& pdev) {
  if (BitmapTestOutput(pdev)) return;
  StreamState& s = pdev.stream;
  if (s.raster) {
    s.raster->rowState.Reset();
    s.raster->BeginPage();
  }
  // Outside application jobs only the first page is output: once EndPclPage has counted one, later
  // pages run with output off until EndPclJob restores it.
  if (!IsApplicationJob(pdev) && s.pagesEnded > 0) s.outputEnabled = 0;
  const bool a7 = pdev.model->id == ModelId::A7;
  // On models other than A7 these pages get their opening and form feed plane by plane from the
  // callbacks in RasterizeBand. EndPclPage tests the same condition, and the two must stay in
  // step.
  if (!a7 && (IsLastPlanePageOfApplicationJob(pdev) || IsProcessColourJob(pdev))) return;
  WriteText(pdev, "@PJL ENTER LANGUAGE=PCL\n");
  if (IsPrintOnly(pdev)) {
    WriteText(pdev, Printf("\33*t%dR", pdev.resolution[0]));
    WriteText(pdev, Printf("\33&u%dD", pdev.resolution[0]));
    if (a7) return;
    const std::int64_t compression = Ext(pdev, F::extCompression);
    const bool seed = s.raster && s.raster->rowState.hasSeed();
    // Setting 0, or 2 with a seed buffer, starts in method 0. Setting 3 with a seed sends no
    // method here. The rest start in method 2, so 2 or 3 without a seed falls back to PackBits.
    if (compression == 0 || (compression == 2 && seed))
      WriteText(pdev, "\33*b0M");
    else if (!(compression == 3 && seed))
      WriteText(pdev, "\33*b2M");
  } else {
    WriteText(pdev, "\33%0A");
  }
}

void EndPclPage(PrinterPdev& pdev) {
  if (!BitmapTestOutput(pdev)) {
    const bool a7 = pdev.model->id == ModelId::A7;
    if (a7 || !(IsLastPlanePageOfApplicationJob(pdev) || IsProcessColourJob(pdev))) WriteText(pdev, "\f");
  }
  // Counted even when no form feed was written, because BeginPclRaster relies on the count.
  ++pdev.stream.pagesEnded;
}

// A complete page of its own, with one raster row of zero bytes. It bypasses BeginPclRaster and
// EndPclPage, so the page count stays as it was.
void WriteBlankPclPage(PrinterPdev& pdev) {
  WriteText(pdev, "@PJL ENTER LANGUAGE=PCL\n");
  WriteText(pdev, Printf("\33*t%dR", pdev.resolution[0]));
  WriteText(pdev, Printf("\33&u%dD", pdev.resolution[0]));
  WriteText(pdev, "\33*b0M\33*p0X\33*p0Y\33*r1A\33*b0W\33*r0B\f");
}

void EndPclJob(PrinterPdev& pdev) {
  if (BitmapTestOutput(pdev)) return;
  // Must come before the writes below, or output switched off by the header or after the first
  // page would swallow the job end too.
  if (!IsApplicationJob(pdev)) pdev.stream.outputEnabled = 1;
  if (IsPrintOnly(pdev)) {
    if (Ext(pdev, F::extLaminateRibbon)) WriteBlankPclPage(pdev);
    if (Ext(pdev, F::extCutPrintableArea)) WriteCutFramePlot(pdev);
  }
  WriteText(pdev, "\33%-12345X");
  CloseJobFile(pdev);
}

// Opens a page without looking at jobStatus, writing a header or counting the page, unlike
// WriteJobData. The bit is again set before the plot opens.
void BeginPageOutput(PrinterPdev& pdev) {
  BeginPclRaster(pdev);
  pdev.jobStatus |= kPageStarted;
  if (!pdev.banding) {
    BeginCutVectors(pdev);
    pdev.cutPlotOpen = 1;
  }
}

void RasterizeBand(PrinterPdev& pdev) {
  if (!IsPrintOnly(pdev)) return;
  const bool bitmapTest = BitmapTestOutput(pdev);
  // The W4 build's test rows are its printing rows; the other builds dither them for the test.
  if (bitmapTest && !IsProcessColourPage(pdev) && pdev.model->id != ModelId::W4) {
    WriteBitmapTestBand(pdev);
    return;
  }
  StreamState& s = pdev.stream;
  const BandBitmapDescriptor& bitmap = pdev.bandBitmap;
  // A band without raster state or pixels sends nothing.
  if (!s.raster || !bitmap.bits) return;
  const BandEntry& entry = pdev.bandTable[static_cast<std::size_t>(pdev.bands.current)];
  qlgdi::RasterBand band;
  band.bits = const_cast<std::uint8_t*>(bitmap.bits);  // colour matching converts the band in place
  band.x = entry.x;
  band.y = entry.y;
  band.width = entry.contentWidth;
  band.height = entry.contentHeight;
  band.rowDelta = bitmap.stride;
  const qlgdi::PageRasterSize page{pdev.bands.fullWidth, pdev.bands.fullHeight};
  const qlgdi::RasterJob job{IsApplicationJob(pdev), IsLastPlanePageOfApplicationJob(pdev)};
  qlgdi::RasterOutput output;
  output.write = [&pdev](std::span<const std::uint8_t> bytes) {
    WriteJobStream(pdev, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  };
  // Each plane is a PCL page of its own, so language, resolution and row method are sent again;
  // the method here is 2 whatever the compression setting.
  output.beginPlanePage = [&pdev](qlgdi::InkPlane) {
    WriteText(pdev, "@PJL ENTER LANGUAGE=PCL\n");
    WriteText(pdev, Printf("\33*t%dR", pdev.resolution[0]));
    WriteText(pdev, Printf("\33&u%dD", pdev.resolution[0]));
    WriteText(pdev, "\33*b2M");
  };
  output.endPlanePage = [&pdev](qlgdi::InkPlane) { WriteText(pdev, "\f"); };
  // Choosing the driver's colour method is not enough: extAssignProfile must be 1 as well,
  // otherwise the band keeps its colours.
  if (ExtOr(pdev, F::extIcmMethod, 0) == qlgdi::kIcmMethodDriver && ExtOr(pdev, F::extAssignProfile, 0) == 1) {
    output.matchColors = [&s](const qlgdi::RasterBand& b) {
      return qlgdi::MatchRgbBandColors(s.colorTransform.get(), b, s.colorWork);
    };
  }
  if (bitmapTest) {
    const std::int64_t selected = ExtOr(pdev, F::extBmpOutColor, 0);
    output.bitmapRow = [&pdev, selected](std::span<const std::uint8_t> row) {
      // Whole rows are written only for selection 4; for other values they are dropped here, while
      // plane views still go to WriteBitmapPlanes.
      if (selected == 4) WriteBitmapRow(pdev, row.data(), static_cast<std::uint32_t>(row.size()));
    };
    output.bitmapPlanes = [&pdev](const qlgdi::PlanePageView& view) { WriteBitmapPlanes(pdev, view); };
  }
  output.whiteRows = &pdev.bandWhiteRows;
  pdev.bandWhiteWidth = band.width;
  qlgdi::RasterizeBand(band, page, qlgdi::RasterSettings::FromExtDMode(pdev.working->ext()), job, *s.raster, output);
}
