#pragma once
// The engine services a graphics driver calls back: surfaces (engine bitmaps, device surfaces,
// banding), palettes, erasing, the spooler write, and the engine's own drawing routines. The
// drawing routines rasterise into engine bitmaps of 24 or 32 bits per pixel with the drawing
// layer's raster backend, so that what a driver leaves to the engine lands in its band bitmap
// exactly as the same calls would on a raster device context.
//
// Failures return 0/false/null with the thread's last error set (plat::GetLastError).

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/ddi/ddi_types.h"

namespace plat {

// --- surfaces ---
// An engine-managed bitmap. `lWidth` is the row stride in bytes (0: the natural stride, rows
// padded to 4 bytes); `pvBits` given: the caller's memory is used and must outlive the bitmap.
// Rows are top-down with BMF_TOPDOWN, else bottom-up (pvScan0 then points at the last row).
// The engine's bits are zero-filled; with BMF_NOZEROINIT, bits kept from a deleted bitmap hold
// whatever they held, for a caller that writes every byte before it reads it.
Hsurf EngCreateBitmap(Size size, std::int32_t lWidth, std::uint32_t iFormat, std::uint32_t flags, void* pvBits);
// A surface the driver manages itself: it has no bits the engine could draw on.
Hsurf EngCreateDeviceSurface(Dhsurf dhsurf, Size size, std::uint32_t iFormatCompat);
// Ties a surface to a device and says which drawing calls the driver hooks on it.
DdiBool EngAssociateSurface(Hsurf hsurf, Hdev hdev, std::uint32_t flHooks);
// Makes the engine play pages band by band into this surface.
DdiBool EngMarkBandingSurface(Hsurf hsurf);
SurfObj* EngLockSurface(Hsurf hsurf);
void EngUnlockSurface(SurfObj* pso);
DdiBool EngDeleteSurface(Hsurf hsurf);
// Fills a rectangle of a bitmap surface with a colour index (0xFFFFFFFF: white on 24 bits).
DdiBool EngEraseSurface(SurfObj* pso, Rect* prcl, std::uint32_t iColor);

// --- palettes ---
Hpalette EngCreatePalette(std::uint32_t iMode, std::uint32_t cColors, const std::uint32_t* pulColors,
                          std::uint32_t flRed, std::uint32_t flGreen, std::uint32_t flBlue);
DdiBool EngDeletePalette(Hpalette hpal);
std::uint32_t EngPaletteMode(Hpalette hpal);  // 0 for no palette

// --- the spooler ---
// Passes job bytes to the printer's open document. True with `*written` set when any byte was
// taken (a short write: the caller sends the rest); false with the last error when none was.
DdiBool EngWritePrinter(Printer* printer, const void* buffer, std::uint32_t size, std::uint32_t* written);

// --- messages to the user ---
// A driver's message to the user who prints (a caption, a text and message-box style flags). The
// driver runs in the printing program, whose desktop the message is for: the program installs
// the handler that shows it (its message box). Without a handler the caption and text go to
// standard error as one line. Returns when the handler has returned (the user has answered).
using UserMessageHandler =
    std::function<void(std::u16string_view caption, std::u16string_view text, std::uint32_t style)>;
// Installs the handler; an empty function puts standard error back.
void SetUserMessageHandler(UserMessageHandler handler);
void EngShowUserMessage(std::u16string_view caption, std::u16string_view text, std::uint32_t style);

// --- the engine's drawing routines (the same parameters as the driver's hooks) ---
DdiBool EngBitBlt(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate, Rect* prclTrg,
                  Point* pptlSrc, Point* pptlMask, BrushObj* brush, Point* pptlBrush, std::uint32_t rop4);
DdiBool EngCopyBits(SurfObj* dst, SurfObj* src, ClipObj* clip, XlateObj* xlate, Rect* prclDest, Point* pptlSrc);
DdiBool EngStretchBlt(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate,
                      ColorAdjustmentRec* pca, Point* pptlHTOrg, Rect* prclDest, Rect* prclSrc, Point* pptlMask,
                      std::uint32_t iMode);
DdiBool EngStretchBltROP(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate,
                         ColorAdjustmentRec* pca, Point* pptlHTOrg, Rect* prclDest, Rect* prclSrc, Point* pptlMask,
                         std::uint32_t iMode, BrushObj* brush, std::uint32_t rop4);
DdiBool EngPlgBlt(SurfObj* dst, SurfObj* src, SurfObj* mask, ClipObj* clip, XlateObj* xlate,
                  ColorAdjustmentRec* pca, Point* pptlBrushOrg, FixPoint* pptfx, Rect* prcl, Point* pptl,
                  std::uint32_t iMode);
DdiBool EngAlphaBlend(SurfObj* dst, SurfObj* src, ClipObj* clip, XlateObj* xlate, Rect* prclDest, Rect* prclSrc,
                      std::uint32_t blendFunction);
DdiBool EngGradientFill(SurfObj* dst, ClipObj* clip, XlateObj* xlate, TriVertex* vertices, std::uint32_t nVertex,
                        void* mesh, std::uint32_t nMesh, Rect* prclExtents, Point* pptlDitherOrg,
                        std::uint32_t ulMode);
DdiBool EngTransparentBlt(SurfObj* dst, SurfObj* src, ClipObj* clip, XlateObj* xlate, Rect* prclDst, Rect* prclSrc,
                          std::uint32_t iTransColor, std::uint32_t ulReserved);
DdiBool EngTextOut(SurfObj* pso, StrObj* pstro, FontObj* pfo, ClipObj* clip, Rect* prclExtra, Rect* prclOpaque,
                   BrushObj* fore, BrushObj* opaque, Point* pptlOrg, std::uint32_t mix);
DdiBool EngPaint(SurfObj* pso, ClipObj* clip, BrushObj* brush, Point* pptlBrushOrg, std::uint32_t mix);
DdiBool EngLineTo(SurfObj* pso, ClipObj* clip, BrushObj* brush, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2, Rect* prclBounds, std::uint32_t mix);
DdiBool EngStrokePath(SurfObj* pso, PathObj* ppo, ClipObj* clip, XformObj* pxo, BrushObj* brush,
                      Point* pptlBrushOrg, LineAttrs* plineattrs, std::uint32_t mix);
DdiBool EngFillPath(SurfObj* pso, PathObj* ppo, ClipObj* clip, BrushObj* brush, Point* pptlBrushOrg,
                    std::uint32_t mix, std::uint32_t flOptions);
DdiBool EngStrokeAndFillPath(SurfObj* pso, PathObj* ppo, ClipObj* clip, XformObj* pxo, BrushObj* stroke,
                             LineAttrs* plineattrs, BrushObj* fill, Point* pptlBrushOrg, std::uint32_t mixFill,
                             std::uint32_t flOptions);

}  // namespace plat
