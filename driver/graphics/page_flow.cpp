#include "driver/graphics/page_flow.h"

#include <algorithm>

#include "driver/graphics/job_stream_parts.h"
#include "driver/graphics/job_writer.h"
#include "platform/ddi/engine_services.h"
#include "platform/spool/last_error.h"

namespace {

std::int32_t CeilDiv(std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>((a + b - 1) / b); }

PrinterPdev* Checked(plat::SurfObj* pso) {
  PrinterPdev* pdev = PdevOfSurface(pso);
  if (!pdev) plat::SetLastError(plat::ERROR_INVALID_PARAMETER);
  return pdev;
}

void ReportBandOrigin(PrinterPdev& pdev, plat::Point* point) {
  const BandEntry& band = pdev.bandTable[static_cast<std::size_t>(pdev.bands.current)];
  pdev.bands.currentOrigin = plat::Point{band.x, band.y};
  if (point) *point = pdev.bands.currentOrigin;
}

void StartJobHeaderOnFirstPage(PrinterPdev& pdev) {
  if (pdev.pageNumber == 1) {
    WritePjlJobHeader(pdev);
    pdev.jobStatus |= kJobHeaderWritten;
  }
}

void EndPage(PrinterPdev& pdev) {
  EndPclPage(pdev);
  pdev.jobStatus = (pdev.jobStatus & ~kPageStarted) | kPageEnded;
  FlushJobBuffer(pdev);
}

}  // namespace

BandLayout LayoutBands(PrinterPdev& pdev, int n) {
  BandGeometry& g = pdev.bands;
  const BandLimits& limits = pdev.bandLimits;
  const std::int64_t W = pdev.geometry.printableWidthDots;
  const std::int64_t H = pdev.geometry.printableHeightDots;
  const std::int64_t m4 = limits.widthMultiple > 0 ? limits.widthMultiple : 4;
  const std::int64_t m1 = limits.heightMultiple > 0 ? limits.heightMultiple : 1;
  n = std::max(n, 1);
  const bool horizontal = limits.direction == kBandsHorizontal;
  std::int32_t S = 0, bandWidth = 0, bandHeight = 0, F = 0;
  const std::int32_t fullHeight = CeilDiv(H, m1) * static_cast<std::int32_t>(m1);
  if (horizontal) {
    S = CeilDiv(3 * W, m4) * static_cast<std::int32_t>(m4);
    bandWidth = (limits.flags & 0x2) ? S / 3 : static_cast<std::int32_t>(W);
    F = CeilDiv(CeilDiv(H, n), m1) * static_cast<std::int32_t>(m1);
    bandHeight = F;
  } else {
    S = CeilDiv(CeilDiv(3 * W, n), m4) * static_cast<std::int32_t>(m4);
    F = S / 3;
    bandWidth = F;
    bandHeight = fullHeight;
  }
  g.bandWidth = bandWidth;
  g.bandHeight = bandHeight;
  g.stride = S;
  g.pageOrigin = plat::Point{0, 0};
  g.fullWidth = CeilDiv(3 * W, m4) * static_cast<std::int32_t>(m4) / 3;
  g.fullHeight = fullHeight;
  g.printableWidth = static_cast<std::int32_t>(W);
  g.printableHeight = static_cast<std::int32_t>(H);
  g.erase = plat::Rect{0, 0, S / 3, bandHeight};
  const std::int64_t extent = horizontal ? H : W;
  g.count = std::clamp(F > 0 ? CeilDiv(extent, F) : 1, 1, kMaxBands);
  g.current = 0;

  pdev.bandTable.fill(BandEntry{});
  for (int i = 0; i < g.count; ++i) {
    BandEntry e;
    const bool last = i == g.count - 1;
    if (horizontal) {
      e = BandEntry{0, i * F, g.fullWidth, F, static_cast<std::int32_t>(W), last ? static_cast<std::int32_t>(H) - i * F : F,
                    S, kBandHasRaster};
    } else {
      e = BandEntry{i * F, 0, F, g.fullHeight, last ? static_cast<std::int32_t>(W) - i * F : F,
                    static_cast<std::int32_t>(H), S, kBandHasRaster};
    }
    const int slot = limits.direction == kBandsVerticalFromRight ? g.count - 1 - i : i;
    pdev.bandTable[static_cast<std::size_t>(slot)] = e;
  }
  g.currentOrigin = plat::Point{pdev.bandTable[0].x, pdev.bandTable[0].y};
  return BandLayout{bandWidth, bandHeight, S};
}

void EraseBandBitmap(PrinterPdev& pdev) {
  if (pdev.bandSurface) pdev.bandErasePending = true;
}

namespace {

// Erases the erase rectangle but for the pixels the last render found white: a label's band is
// mostly rows that no drawing touched.
void EraseBandBitmapNow(PrinterPdev& pdev) {
  const plat::Rect& area = pdev.bands.erase;
  const std::vector<std::uint8_t>& white = pdev.bandWhiteRows;
  auto erase = [&](plat::Rect r) {
    if (!r.IsEmpty()) plat::EngEraseSurface(pdev.bandSurface, &r, 0xFFFFFFFFu);
  };
  const auto isWhite = [&](int y) { return y >= 0 && std::size_t(y) < white.size() && white[std::size_t(y)] != 0; };
  for (int y = area.top; y < area.bottom;) {
    const bool rowWhite = isWhite(y);
    int end = y + 1;
    while (end < area.bottom && isWhite(end) == rowWhite) ++end;
    erase(rowWhite ? plat::Rect{std::max(area.left, pdev.bandWhiteWidth), y, area.right, end}
                   : plat::Rect{area.left, y, area.right, end});
    y = end;
  }
}

plat::SurfObj* BandBitmapForUse(PrinterPdev& pdev) {
  if (pdev.bandErasePending) {
    EraseBandBitmapNow(pdev);
    pdev.bandErasePending = false;
  }
  // The bitmap is drawn on or rendered from here on: what was known of it no longer holds.
  pdev.bandWhiteRows.clear();
  return pdev.bandSurface;
}

}  // namespace

plat::SurfObj* SelectDrawingSurface(PrinterPdev& pdev, plat::SurfObj* pso) {
  return IsPrintOnly(pdev) && pdev.bandSurface ? BandBitmapForUse(pdev) : pso;
}

plat::Point ToBandCoordinates(const PrinterPdev& pdev, plat::Point p) {
  if (p.x < 0 || p.y < 0) return p;
  return plat::Point{p.x - pdev.bands.currentOrigin.x, p.y - pdev.bands.currentOrigin.y};
}

void RenderBand(PrinterPdev& pdev) {
  if (!pdev.banding) EndCutVectors(pdev);
  if (IsPrintOnly(pdev) && pdev.bandSurface) {
    pdev.bandBitmap.bits = static_cast<const std::uint8_t*>(BandBitmapForUse(pdev)->pvScan0);
    RasterizeBand(pdev);  // tells the rows it found white
  }
}

void AdvanceBand(PrinterPdev& pdev, plat::Point* point) {
  if (pdev.bands.current + 1 < pdev.bands.count) {
    ++pdev.bands.current;
    ReportBandOrigin(pdev, point);
    return;
  }
  EndPage(pdev);
  pdev.bands.current = 0;
  ReportBandOrigin(pdev, nullptr);
  if (point) *point = plat::Point{-1, -1};
}

plat::DdiBool DrvStartDoc(plat::SurfObj* pso, const char16_t*, std::uint32_t) {
  PrinterPdev* pdev = Checked(pso);
  if (!pdev) return false;
  FlushJobBuffer(*pdev);
  return true;
}

plat::DdiBool DrvStartPage(plat::SurfObj* pso) {
  PrinterPdev* pdev = Checked(pso);
  if (!pdev) return false;
  ++pdev->pageNumber;
  SetupStreamState(*pdev, 4);
  if (!pdev->banding) {
    StartJobHeaderOnFirstPage(*pdev);
    BeginPclRaster(*pdev);
    pdev->jobStatus |= kPageStarted;
    BeginCutVectors(*pdev);
    pdev->cutPlotOpen = 1;
    pdev->bands.current = 0;
    ReportBandOrigin(*pdev, nullptr);
    EraseBandBitmap(*pdev);
  }
  return true;
}

plat::DdiBool DrvStartBanding(plat::SurfObj* pso, plat::Point* pptl) {
  PrinterPdev* pdev = Checked(pso);
  if (!pdev) return false;
  pdev->bands.current = 0;
  ReportBandOrigin(*pdev, pptl);
  EraseBandBitmap(*pdev);
  return true;
}

plat::DdiBool DrvNextBand(plat::SurfObj* pso, plat::Point* pptl) {
  PrinterPdev* pdev = Checked(pso);
  if (!pdev) return false;
  if (pdev->bands.current == 0) {
    StartJobHeaderOnFirstPage(*pdev);
    BeginPageOutput(*pdev);
  }
  RenderBand(*pdev);
  EraseBandBitmap(*pdev);
  AdvanceBand(*pdev, pptl);
  return true;
}

plat::DdiBool DrvSendPage(plat::SurfObj* pso) {
  PrinterPdev* pdev = Checked(pso);
  if (!pdev) return false;
  if (pdev->banding) return true;
  RenderBand(*pdev);
  EraseBandBitmap(*pdev);
  EndPage(*pdev);
  return true;
}

plat::DdiBool DrvEndDoc(plat::SurfObj* pso, std::uint32_t) {
  PrinterPdev* pdev = Checked(pso);
  if (!pdev) return false;
  if (pdev->jobStatus & kJobHeaderWritten) {
    EndPclJob(*pdev);
    pdev->jobStatus &= ~kJobHeaderWritten;
  }
  FlushJobBuffer(*pdev);
  pdev->pageNumber = 0;
  pdev->jobStatus = 0;
  SetupStreamState(*pdev, 3);
  return true;
}
