#pragma once
// The device's life from DrvEnablePDEV to DrvDisablePDEV: the device record, its surfaces and
// band bitmap, the job buffers and brush patterns, the plane buffers, the escapes and the
// memory-shortage message.

#include <cstdint>
#include <functional>

#include "driver/graphics/printer_pdev.h"

// The model this library was built for; the entry file sets it when the library loads.
void SetBuildModel(const GraphicsModel& model);
const GraphicsModel& BuildModel();

plat::Dhpdev DrvEnablePDEV(const std::uint8_t* devmode, const char16_t* logAddress, std::uint32_t cPat,
                           plat::Hsurf* phsurfPatterns, std::uint32_t cjCaps, plat::GdiInfo* pdevcaps,
                           std::uint32_t cjDevInfo, plat::DevInfo* pdi, plat::Hdev hdev, const char16_t* deviceName,
                           plat::Printer* printer);
void DrvCompletePDEV(plat::Dhpdev dhpdev, plat::Hdev hdev);
plat::DdiBool DrvResetPDEV(plat::Dhpdev oldPdev, plat::Dhpdev newPdev);
void DrvDisablePDEV(plat::Dhpdev dhpdev);
plat::Hsurf DrvEnableSurface(plat::Dhpdev dhpdev);
void DrvDisableSurface(plat::Dhpdev dhpdev);
std::uint32_t DrvEscape(plat::SurfObj* pso, std::uint32_t iEsc, std::uint32_t cjIn, void* pvIn, std::uint32_t cjOut,
                        void* pvOut);
void* DrvQueryFont(plat::Dhpdev dhpdev, std::uintptr_t iFile, std::uint32_t iFace, std::uintptr_t* pid);
void* DrvQueryFontTree(plat::Dhpdev dhpdev, std::uintptr_t iFile, std::uint32_t iFace, std::uint32_t iMode,
                       std::uintptr_t* pid);
std::int32_t DrvQueryFontData(plat::Dhpdev dhpdev, plat::FontObj* pfo, std::uint32_t iMode, std::uint32_t hg,
                              void* pgd, void* pv, std::uint32_t cjSize);
std::uint32_t DrvGetGlyphMode(plat::Dhpdev dhpdev, plat::FontObj* pfo);
void* DrvIcmCreateColorTransform(plat::Dhpdev dhpdev, void*, void*, std::uint32_t, void*, std::uint32_t, void*,
                                 std::uint32_t, std::uint32_t);
plat::DdiBool DrvIcmDeleteColorTransform(plat::Dhpdev dhpdev, void* transform);
void DrvDisableDriver();

void ShowMemoryError(PrinterPdev& pdev, int code, int detail);
bool EnableBandSurface(PrinterPdev& pdev);
bool AllocateJobBuffers(PrinterPdev& pdev);
bool AllocatePlaneBuffers(PrinterPdev& pdev);
// 256 patterns of 32 bytes (one per grey level) from a dither table of the given kind.
void BuildBrushPatterns(std::uint32_t kind, const std::uint8_t* table, std::uint8_t* out);

// The built-in 8 x 8 threshold matrix the brush patterns come from.
extern const std::uint8_t kBuiltInDitherTable[64];

// For tests: refuses the band bitmaps for band counts the function returns true for, as an
// engine short of memory would.
void SetBandBitmapRefusal(std::function<bool(int bands)> refuse);
