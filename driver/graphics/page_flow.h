#pragma once
// Documents, pages and bands: how the printable page is cut into bands, what each document,
// page and band entry does, and in which order the pieces of the job stream are written.

#include <cstdint>

#include "driver/graphics/printer_pdev.h"

struct BandLayout {
  std::int32_t width = 0, height = 0, stride = 0;
};

// The band geometry and band table for n bands.
BandLayout LayoutBands(PrinterPdev& pdev, int n);
void RenderBand(PrinterPdev& pdev);
void AdvanceBand(PrinterPdev& pdev, plat::Point* point);
// White over the band bitmap's erase rectangle, done when the bitmap is next drawn on or rendered.
void EraseBandBitmap(PrinterPdev& pdev);
// The surface a drawing hook draws on: the band bitmap for print-only output, else the caller's.
plat::SurfObj* SelectDrawingSurface(PrinterPdev& pdev, plat::SurfObj* pso);
// Page pixels to band pixels; points with a negative coordinate stay as they are.
plat::Point ToBandCoordinates(const PrinterPdev& pdev, plat::Point point);

plat::DdiBool DrvStartDoc(plat::SurfObj* pso, const char16_t* docName, std::uint32_t jobId);
plat::DdiBool DrvStartPage(plat::SurfObj* pso);
plat::DdiBool DrvSendPage(plat::SurfObj* pso);
plat::DdiBool DrvEndDoc(plat::SurfObj* pso, std::uint32_t flags);
plat::DdiBool DrvStartBanding(plat::SurfObj* pso, plat::Point* pptl);
plat::DdiBool DrvNextBand(plat::SurfObj* pso, plat::Point* pptl);
