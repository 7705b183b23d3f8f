#pragma once
// The driver interface between the graphics engine (this folder) and a printer graphics driver
// loaded as a shared library: the records both sides read, the constants they agree on, and the
// signatures of the driver's entry points. The engine and the driver are built by the same
// compiler into one process, so the records are passed in memory as they are; byte layouts on
// disk or on the wire never come from here.
//
// Handles are opaque pointers to engine objects; the driver's own handles (its device record
// and the surfaces it manages) are whatever pointer it hands the engine.

#include <cstdint>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"

namespace plat {

class Printer;

// Engine objects, opaque to drivers.
struct EngSurface;
struct EngDevice;
struct EngPalette;
using Hsurf = EngSurface*;   // bitmaps and device surfaces alike
using Hdev = EngDevice*;     // the engine's side of an enabled device
using Hpalette = EngPalette*;
// The driver's handles.
using Dhpdev = void*;
using Dhsurf = void*;

using DdiBool = std::int32_t;  // 1 true, 0 false, as the entry points return it

// --- versions and indices ---
inline constexpr std::uint32_t kDdiDriverVersion = 0x30101;  // the version this engine speaks
inline constexpr std::uint32_t kEngineVersion = kDdiDriverVersion;

// Function indices of the hook table.
enum DdiIndex : std::uint32_t {
  INDEX_DrvEnablePDEV = 0,
  INDEX_DrvCompletePDEV = 1,
  INDEX_DrvDisablePDEV = 2,
  INDEX_DrvEnableSurface = 3,
  INDEX_DrvDisableSurface = 4,
  INDEX_DrvResetPDEV = 7,
  INDEX_DrvDisableDriver = 8,
  INDEX_DrvStrokePath = 14,
  INDEX_DrvFillPath = 15,
  INDEX_DrvStrokeAndFillPath = 16,
  INDEX_DrvPaint = 17,
  INDEX_DrvBitBlt = 18,
  INDEX_DrvCopyBits = 19,
  INDEX_DrvStretchBlt = 20,
  INDEX_DrvTextOut = 23,
  INDEX_DrvEscape = 24,
  INDEX_DrvQueryFont = 26,
  INDEX_DrvQueryFontTree = 27,
  INDEX_DrvQueryFontData = 28,
  INDEX_DrvLineTo = 31,
  INDEX_DrvSendPage = 32,
  INDEX_DrvStartPage = 33,
  INDEX_DrvEndDoc = 34,
  INDEX_DrvStartDoc = 35,
  INDEX_DrvGetGlyphMode = 37,
  INDEX_DrvSynchronize = 38,
  INDEX_DrvStartBanding = 57,
  INDEX_DrvNextBand = 58,
  INDEX_DrvIcmCreateColorTransform = 64,
  INDEX_DrvIcmDeleteColorTransform = 65,
  INDEX_DrvIcmCheckBitmapBits = 66,
  INDEX_DrvGradientFill = 68,
  INDEX_DrvStretchBltROP = 69,
  INDEX_DrvPlgBlt = 70,
  INDEX_DrvAlphaBlend = 71,
  INDEX_DrvTransparentBlt = 74,
  INDEX_DrvSynchronizeSurface = 88,
  INDEX_LAST = 89,
};

// One entry of the driver's hook table.
struct DrvFn {
  std::uint32_t iFunc = 0;
  void* pfn = nullptr;
};

// What DrvEnableDriver fills in: 16 bytes on this platform.
struct DrvEnableData {
  std::uint32_t iDriverVersion = 0;
  std::uint32_t c = 0;
  DrvFn* pdrvfn = nullptr;
};
static_assert(sizeof(DrvEnableData) == 16);

inline constexpr std::uint32_t DRVQUERY_USERMODE = 1;

// --- device information ---
struct CieChromaticity {
  std::int32_t x = 0, y = 0, Y = 0;
};

// Colour properties of the device, in units of 1/10000.
struct ColorInfo {
  CieChromaticity Red, Green, Blue, Cyan, Magenta, Yellow, AlignmentWhite;
  std::int32_t RedGamma = 0, GreenGamma = 0, BlueGamma = 0;
  std::int32_t MagentaInCyanDye = 0, YellowInCyanDye = 0, CyanInMagentaDye = 0;
  std::int32_t YellowInMagentaDye = 0, CyanInYellowDye = 0, MagentaInYellowDye = 0;
};

inline constexpr std::uint32_t DT_RASPRINTER_INFO = 2;
inline constexpr std::uint32_t HT_PATSIZE_8x8_M = 7;
inline constexpr std::uint32_t HT_FORMAT_24BPP = 6;
inline constexpr std::uint32_t HT_FLAG_HAS_BLACK_DYE = 2;

// The device's capabilities as the engine reads them after DrvEnablePDEV. The engine hands the
// driver a zero-filled buffer of sizeof(GdiInfo); a driver writes at most what it knows.
struct GdiInfo {
  std::uint32_t ulVersion = 0;
  std::uint32_t ulTechnology = 0;
  std::uint32_t ulHorzSize = 0;  // millimetres
  std::uint32_t ulVertSize = 0;
  std::uint32_t ulHorzRes = 0;   // pixels
  std::uint32_t ulVertRes = 0;
  std::uint32_t cBitsPixel = 0;
  std::uint32_t cPlanes = 0;
  std::uint32_t ulNumColors = 0;
  std::uint32_t flRaster = 0;
  std::uint32_t ulLogPixelsX = 0;
  std::uint32_t ulLogPixelsY = 0;
  std::uint32_t flTextCaps = 0;
  std::uint32_t ulDACRed = 0;
  std::uint32_t ulDACGreen = 0;
  std::uint32_t ulDACBlue = 0;
  std::uint32_t ulAspectX = 0;
  std::uint32_t ulAspectY = 0;
  std::uint32_t ulAspectXY = 0;
  std::int32_t xStyleStep = 0;
  std::int32_t yStyleStep = 0;
  std::int32_t denStyleStep = 0;
  Point ptlPhysOffset;
  Size szlPhysSize;
  std::uint32_t ulNumPalReg = 0;
  ColorInfo ciDevice;
  std::uint32_t ulDevicePelsDPI = 0;
  std::uint32_t ulPrimaryOrder = 0;
  std::uint32_t ulHTPatternSize = 0;
  std::uint32_t ulHTOutputFormat = 0;
  std::uint32_t flHTFlags = 0;
  std::uint32_t ulVRefresh = 0;
  std::uint32_t ulBltAlignment = 0;
  std::uint32_t ulPanningHorzRes = 0;
  std::uint32_t ulPanningVertRes = 0;
  std::uint32_t xPanningAlignment = 0;
  std::uint32_t yPanningAlignment = 0;
  std::uint32_t cxHTPat = 0;
  std::uint32_t cyHTPat = 0;
  const std::uint8_t* pHTPatA = nullptr;
  const std::uint8_t* pHTPatB = nullptr;
  const std::uint8_t* pHTPatC = nullptr;
  std::uint32_t flShadeBlend = 0;
  std::uint32_t ulPhysicalPixelCharacteristics = 0;
  std::uint32_t ulPhysicalPixelGamma = 0;
};

inline constexpr std::size_t kLfFaceSize = 32;

struct LogFontW {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char16_t lfFaceName[kLfFaceSize] = {};
};

// Graphics capabilities.
inline constexpr std::uint32_t GCAPS_BEZIERS = 0x1;
inline constexpr std::uint32_t GCAPS_GEOMETRICWIDE = 0x2;
inline constexpr std::uint32_t GCAPS_ALTERNATEFILL = 0x4;
inline constexpr std::uint32_t GCAPS_WINDINGFILL = 0x8;
inline constexpr std::uint32_t GCAPS_DONTJOURNAL = 0x2000;

// Bitmap formats.
enum BitmapFormat : std::uint32_t {
  BMF_1BPP = 1,
  BMF_4BPP = 2,
  BMF_8BPP = 3,
  BMF_16BPP = 4,
  BMF_24BPP = 5,
  BMF_32BPP = 6,
};
// Bitmap creation flags.
inline constexpr std::uint32_t BMF_TOPDOWN = 0x0001;
inline constexpr std::uint32_t BMF_NOZEROINIT = 0x0002;

struct DevInfo {
  std::uint32_t flGraphicsCaps = 0;
  LogFontW lfDefaultFont;
  LogFontW lfAnsiVarFont;
  LogFontW lfAnsiFixFont;
  std::uint32_t cFonts = 0;
  std::uint32_t iDitherFormat = 0;
  std::uint16_t cxDither = 0;
  std::uint16_t cyDither = 0;
  Hpalette hpalDefault = nullptr;
  std::uint32_t flGraphicsCaps2 = 0;
};

// --- palettes ---
inline constexpr std::uint32_t PAL_INDEXED = 0x1;
inline constexpr std::uint32_t PAL_BITFIELDS = 0x2;
inline constexpr std::uint32_t PAL_RGB = 0x4;
inline constexpr std::uint32_t PAL_BGR = 0x8;

// --- surfaces ---
inline constexpr std::uint16_t STYPE_BITMAP = 0;
inline constexpr std::uint16_t STYPE_DEVICE = 1;
inline constexpr std::uint16_t STYPE_DEVBITMAP = 3;

// Which drawing calls the driver wants to see on a surface.
inline constexpr std::uint32_t HOOK_BITBLT = 0x00000001;
inline constexpr std::uint32_t HOOK_STRETCHBLT = 0x00000002;
inline constexpr std::uint32_t HOOK_PLGBLT = 0x00000004;
inline constexpr std::uint32_t HOOK_TEXTOUT = 0x00000008;
inline constexpr std::uint32_t HOOK_PAINT = 0x00000010;
inline constexpr std::uint32_t HOOK_STROKEPATH = 0x00000020;
inline constexpr std::uint32_t HOOK_FILLPATH = 0x00000040;
inline constexpr std::uint32_t HOOK_STROKEANDFILLPATH = 0x00000080;
inline constexpr std::uint32_t HOOK_LINETO = 0x00000100;
inline constexpr std::uint32_t HOOK_COPYBITS = 0x00000400;
inline constexpr std::uint32_t HOOK_STRETCHBLTROP = 0x00002000;
inline constexpr std::uint32_t HOOK_TRANSPARENTBLT = 0x00008000;
inline constexpr std::uint32_t HOOK_ALPHABLEND = 0x00010000;
inline constexpr std::uint32_t HOOK_GRADIENTFILL = 0x00020000;

// The view of a surface that drivers get (EngLockSurface) and that every drawing call names.
struct SurfObj {
  Dhsurf dhsurf = nullptr;   // the driver's handle of a device surface
  Hsurf hsurf = nullptr;
  Dhpdev dhpdev = nullptr;   // the driver's device, once associated
  Hdev hdev = nullptr;
  Size sizlBitmap;
  std::uint32_t cjBits = 0;
  void* pvBits = nullptr;    // first byte of the bits (lowest address)
  void* pvScan0 = nullptr;   // first byte of the top row
  std::int32_t lDelta = 0;   // bytes from one row to the next one down; negative when bottom-up
  std::uint32_t iUniq = 0;
  std::uint32_t iBitmapFormat = 0;
  std::uint16_t iType = STYPE_BITMAP;
  std::uint16_t fjBitmap = 0;
};

// --- clipping ---
inline constexpr std::uint8_t DC_TRIVIAL = 0;
inline constexpr std::uint8_t DC_RECT = 1;
inline constexpr std::uint8_t DC_COMPLEX = 3;

struct ClipObj {
  std::uint32_t iUniq = 0;
  Rect rclBounds;                  // bounds of the visible area
  std::uint8_t iDComplexity = DC_TRIVIAL;
  std::uint8_t iFComplexity = 0;
  std::uint8_t iMode = 0;
  std::uint8_t fjOptions = 0;
  const Region* region = nullptr;  // the visible pixels for DC_COMPLEX (engine's own)
};
// The visible rectangles of a clip object, top to bottom; the bounds for DC_RECT, nothing for
// DC_TRIVIAL (everything is visible).
std::vector<Rect> ClipObjRects(const ClipObj* clip);

// --- brushes ---
inline constexpr std::uint32_t kBrushNotSolid = 0xFFFFFFFFu;

struct BrushObj {
  std::uint32_t iSolidColor = kBrushNotSolid;  // colour index in the surface's palette
  void* pvRbrush = nullptr;                     // a realised brush of the driver's, if any
  std::uint32_t flColorType = 0;
  const Brush* engineBrush = nullptr;           // what the engine draws with in its fallbacks
};

// --- paths ---
inline constexpr std::uint32_t PD_BEGINSUBPATH = 0x1;
inline constexpr std::uint32_t PD_ENDSUBPATH = 0x2;
inline constexpr std::uint32_t PD_RESETSTYLE = 0x4;
inline constexpr std::uint32_t PD_CLOSEFIGURE = 0x8;
inline constexpr std::uint32_t PD_BEZIERS = 0x10;

inline constexpr std::uint32_t PO_BEZIERS = 0x1;
inline constexpr std::uint32_t PO_ELLIPSE = 0x2;

// One record of a path's enumeration: points in 28.4 fixed device coordinates.
struct PathData {
  std::uint32_t flags = 0;
  std::uint32_t count = 0;
  const FixPoint* pptfx = nullptr;
};

struct PathObjState;  // the engine's enumeration state
struct PathObj {
  std::uint32_t fl = 0;
  std::uint32_t cCurves = 0;
  PathObjState* state = nullptr;
};
void PathObjEnumStart(PathObj* path);
// Fills the next record; true while more records follow.
bool PathObjEnum(PathObj* path, PathData* data);
// The engine's device path behind a path object (null for a foreign object).
const DevicePath* PathObjDevicePath(const PathObj* path);

// --- transforms ---
struct XformObj {
  // Logical to device, as the caller's pen width was scaled: device = m * logical.
  float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1;
};

// --- line attributes ---
inline constexpr std::uint32_t LA_GEOMETRIC = 0x1;
inline constexpr std::uint32_t LA_ALTERNATE = 0x2;
inline constexpr std::uint32_t LA_STARTGAP = 0x4;
inline constexpr std::uint32_t LA_STYLED = 0x8;
inline constexpr std::uint32_t JOIN_ROUND = 0;
inline constexpr std::uint32_t JOIN_BEVEL = 1;
inline constexpr std::uint32_t JOIN_MITER = 2;
inline constexpr std::uint32_t ENDCAP_ROUND = 0;
inline constexpr std::uint32_t ENDCAP_SQUARE = 1;
inline constexpr std::uint32_t ENDCAP_BUTT = 2;

struct LineAttrs {
  std::uint32_t fl = 0;
  std::uint32_t iJoin = JOIN_ROUND;
  std::uint32_t iEndCap = ENDCAP_ROUND;
  float elWidth = 0;       // device pixels for geometric lines
  float eMiterLimit = 10;
  std::uint32_t cstyle = 0;
  const float* pstyle = nullptr;
  std::int32_t elStyleState = 0;
  std::uint32_t penStyle = 0;  // the pen's style bits, for the engine's fallbacks
};

// --- colour translation ---
struct XlateObj {
  std::uint32_t iSrcType = 0;
  std::uint32_t iDstType = 0;
  std::uint32_t cEntries = 0;
  const std::uint32_t* pulXlate = nullptr;  // source index -> destination index (1-bit sources)
};

struct ColorAdjustmentRec {
  std::uint16_t caSize = 0, caFlags = 0, caIlluminantIndex = 0;
  std::uint16_t caRedGamma = 0, caGreenGamma = 0, caBlueGamma = 0;
  std::uint16_t caReferenceBlack = 0, caReferenceWhite = 0;
  std::int16_t caContrast = 0, caBrightness = 0, caColorfulness = 0, caRedGreenTint = 0;
};

class Font;

// A run of text as the engine hands it to a driver: its characters, each one's advance along
// the baseline and where the baseline starts on the surface (device pixels), and the box the
// run can touch. The engine's text routine draws it; a driver only looks.
struct StrObj {
  std::uint32_t cGlyphs = 0;
  Rect rclBkGround;
  const char16_t* pwszOrg = nullptr;
  const std::int32_t* plAdvances = nullptr;
  Point ptlOrigin;
};

// The font of a run: its height and average width in device pixels and its escapement
// (tenths of a degree); `engineFont` is the engine's own font behind it.
struct FontObj {
  std::int32_t lHeight = 0;
  std::int32_t lWidth = 0;
  std::int32_t lEscapement = 0;
  const Font* engineFont = nullptr;
};

struct TriVertex;

inline constexpr std::uint32_t FP_ALTERNATEMODE = 1;
inline constexpr std::uint32_t FP_WINDINGMODE = 2;
inline constexpr std::uint32_t ED_ABORTDOC = 1;
inline constexpr std::uint32_t FO_GLYPHBITS = 1;
inline constexpr std::uint32_t FD_ERROR = 0xFFFFFFFFu;
inline constexpr std::uint32_t HALFTONE_MODE = 4;
inline constexpr std::uint32_t COLORONCOLOR_MODE = 3;

// Escapes.
inline constexpr std::uint32_t QUERYESCSUPPORT = 8;
inline constexpr std::uint32_t SETCOPYCOUNT = 17;
inline constexpr std::uint32_t PASSTHROUGH = 19;
inline constexpr std::uint32_t GETTECHNOLOGY = 20;

// --- the driver's entry points ---
extern "C" {
using PfnDrvEnableDriver = DdiBool(std::uint32_t iEngineVersion, std::uint32_t cj, DrvEnableData* pded);
using PfnDrvQueryDriverInfo = DdiBool(std::uint32_t dwMode, void* pBuffer, std::uint32_t cbBuf,
                                      std::uint32_t* pcbNeeded);
using PfnDrvDisableDriver = void();
// `devmode` is a whole DEVMODE (its own size fields say how long); `printer` is the spooler's
// open printer every write and query of the device goes through.
using PfnDrvEnablePDEV = Dhpdev(const std::uint8_t* devmode, const char16_t* logAddress, std::uint32_t cPat,
                                Hsurf* phsurfPatterns, std::uint32_t cjCaps, GdiInfo* pdevcaps,
                                std::uint32_t cjDevInfo, DevInfo* pdi, Hdev hdev, const char16_t* deviceName,
                                Printer* printer);
using PfnDrvCompletePDEV = void(Dhpdev dhpdev, Hdev hdev);
using PfnDrvResetPDEV = DdiBool(Dhpdev oldPdev, Dhpdev newPdev);
using PfnDrvDisablePDEV = void(Dhpdev dhpdev);
using PfnDrvEnableSurface = Hsurf(Dhpdev dhpdev);
using PfnDrvDisableSurface = void(Dhpdev dhpdev);
using PfnDrvStartDoc = DdiBool(SurfObj* pso, const char16_t* docName, std::uint32_t jobId);
using PfnDrvEndDoc = DdiBool(SurfObj* pso, std::uint32_t fl);
using PfnDrvStartPage = DdiBool(SurfObj* pso);
using PfnDrvSendPage = DdiBool(SurfObj* pso);
using PfnDrvStartBanding = DdiBool(SurfObj* pso, Point* pptl);
using PfnDrvNextBand = DdiBool(SurfObj* pso, Point* pptl);
using PfnDrvEscape = std::uint32_t(SurfObj* pso, std::uint32_t iEsc, std::uint32_t cjIn, void* pvIn,
                                   std::uint32_t cjOut, void* pvOut);
using PfnDrvBitBlt = DdiBool(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate,
                             Rect* prclTrg, Point* pptlSrc, Point* pptlMask, BrushObj* brush, Point* pptlBrush,
                             std::uint32_t rop4);
using PfnDrvCopyBits = DdiBool(SurfObj* dst, SurfObj* src, ClipObj* clip, XlateObj* xlate, Rect* prclDest,
                               Point* pptlSrc);
using PfnDrvStretchBlt = DdiBool(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate,
                                 ColorAdjustmentRec* pca, Point* pptlHTOrg, Rect* prclDest, Rect* prclSrc,
                                 Point* pptlMask, std::uint32_t iMode);
using PfnDrvStretchBltROP = DdiBool(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate,
                                    ColorAdjustmentRec* pca, Point* pptlHTOrg, Rect* prclDest, Rect* prclSrc,
                                    Point* pptlMask, std::uint32_t iMode, BrushObj* brush, std::uint32_t rop4);
using PfnDrvPlgBlt = DdiBool(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate,
                             ColorAdjustmentRec* pca, Point* pptlBrushOrg, FixPoint* pptfx, Rect* prcl,
                             Point* pptl, std::uint32_t iMode);
using PfnDrvAlphaBlend = DdiBool(SurfObj* dst, SurfObj* src, ClipObj* clip, XlateObj* xlate, Rect* prclDest,
                                 Rect* prclSrc, std::uint32_t blendFunction);
using PfnDrvGradientFill = DdiBool(SurfObj* dst, ClipObj* clip, XlateObj* xlate, TriVertex* vertices,
                                   std::uint32_t nVertex, void* mesh, std::uint32_t nMesh, Rect* prclExtents,
                                   Point* pptlDitherOrg, std::uint32_t ulMode);
using PfnDrvTransparentBlt = DdiBool(SurfObj* dst, SurfObj* src, ClipObj* clip, XlateObj* xlate, Rect* prclDst,
                                     Rect* prclSrc, std::uint32_t iTransColor, std::uint32_t ulReserved);
using PfnDrvTextOut = DdiBool(SurfObj* pso, StrObj* pstro, FontObj* pfo, ClipObj* clip, Rect* prclExtra,
                              Rect* prclOpaque, BrushObj* fore, BrushObj* opaque, Point* pptlOrg,
                              std::uint32_t mix);
using PfnDrvPaint = DdiBool(SurfObj* pso, ClipObj* clip, BrushObj* brush, Point* pptlBrushOrg, std::uint32_t mix);
using PfnDrvLineTo = DdiBool(SurfObj* pso, ClipObj* clip, BrushObj* brush, std::int32_t x1, std::int32_t y1,
                             std::int32_t x2, std::int32_t y2, Rect* prclBounds, std::uint32_t mix);
using PfnDrvStrokePath = DdiBool(SurfObj* pso, PathObj* ppo, ClipObj* clip, XformObj* pxo, BrushObj* brush,
                                 Point* pptlBrushOrg, LineAttrs* plineattrs, std::uint32_t mix);
using PfnDrvFillPath = DdiBool(SurfObj* pso, PathObj* ppo, ClipObj* clip, BrushObj* brush, Point* pptlBrushOrg,
                               std::uint32_t mix, std::uint32_t flOptions);
using PfnDrvStrokeAndFillPath = DdiBool(SurfObj* pso, PathObj* ppo, ClipObj* clip, XformObj* pxo,
                                        BrushObj* stroke, LineAttrs* plineattrs, BrushObj* fill,
                                        Point* pptlBrushOrg, std::uint32_t mixFill, std::uint32_t flOptions);
using PfnDrvGetGlyphMode = std::uint32_t(Dhpdev dhpdev, FontObj* pfo);
using PfnDrvQueryFont = void*(Dhpdev dhpdev, std::uintptr_t iFile, std::uint32_t iFace, std::uintptr_t* pid);
using PfnDrvQueryFontTree = void*(Dhpdev dhpdev, std::uintptr_t iFile, std::uint32_t iFace, std::uint32_t iMode,
                                  std::uintptr_t* pid);
using PfnDrvQueryFontData = std::int32_t(Dhpdev dhpdev, FontObj* pfo, std::uint32_t iMode, std::uint32_t hg,
                                         void* pgd, void* pv, std::uint32_t cjSize);
using PfnDrvIcmCreateColorTransform = void*(Dhpdev dhpdev, void* logColorSpace, void* sourceProfile,
                                            std::uint32_t cjSource, void* destProfile, std::uint32_t cjDest,
                                            void* targetProfile, std::uint32_t cjTarget, std::uint32_t reserved);
using PfnDrvIcmDeleteColorTransform = DdiBool(Dhpdev dhpdev, void* transform);
using PfnDrvSynchronize = void(Dhpdev dhpdev, Rect* prcl);
}

}  // namespace plat
