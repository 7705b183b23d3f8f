#pragma once
// What the graphics driver derives from the job's settings when a device is enabled: the working
// record, the device settings block, the resolution, the page geometry in 0.1 mm and dots, the
// band limits, the default fonts, the palette and the capabilities reported to the engine.

#include <cstdint>
#include <string_view>

#include "driver/graphics/printer_pdev.h"

struct Resolution {
  int x = 0, y = 0, diagonal = 0;
};

// Builds the device's working record from the printer's stored settings and the caller's
// DEVMODE (null: none). False when no record can be made.
bool BuildPdevWorkingRecord(PrinterPdev& pdev, const std::uint8_t* devmode, plat::Printer* printer,
                            std::u16string_view printerName);
// The printer's stored DEVMODE and "Private DevMode", or the build's defaults. Always true.
bool LoadPdevDevMode(DevmodeRecord& record, plat::Printer* printer, std::u16string_view printerName);
// The device settings block; false on the builds that need settings of their own model when
// the record's are not.
bool ReadPdevSettings(PrinterPdev& pdev);

Resolution JobResolution(const DevmodeRecord& record, const GraphicsModel& model);
int GetResolutionX(const DevmodeRecord& record, const GraphicsModel& model);
int GetResolutionY(const DevmodeRecord& record, const GraphicsModel& model);
int GetResolutionDiagonal(const DevmodeRecord& record, const GraphicsModel& model);

PageGeometry ComputePageGeometry(const DevmodeRecord& record, const GraphicsModel& model, int orientation);
BandLimits ComputeBandLimits(const DevmodeRecord& record, const PageGeometry& geometry, int orientation);
int MinimumBandCount(std::int64_t printableWidthDots, std::int64_t printableHeightDots);
void BuildDefaultFonts(int resolutionX, plat::LogFontW& defaultFont, plat::LogFontW& variableFont,
                       plat::LogFontW& fixedFont);

bool CreateDriverPalette(PrinterPdev& pdev);
// Zero-fill `size` bytes of the caller's buffer, then give it at most the record's own size.
void FillGdiInfo(void* buffer, std::uint32_t size, const PrinterPdev& pdev);
void FillDevInfo(void* buffer, std::uint32_t size, const PrinterPdev& pdev);
