/*
 * Declares the drawing functions that the hook table in driver_entry.cpp wraps, so that an
 * exception in one of them becomes a false result. True does not prove that pixels were written,
 * because a call that was converted or dropped also returns true; false comes only from the
 * engine's routine. For a surface with a device, the outcome depends on the device's current band
 * and settings at the time of the call. Brush, halftone and dither origins may be null, and the
 * hooks never modify them.
 */
#pragma once
// The drawing hooks. A print job draws everything with the engine's routine of the same name
// into the current band bitmap; a cut job draws nothing, and turns paths, line segments and
// black bars into the page's cut plot.

#include <cstdint>

#include "driver/graphics/printer_pdev.h"

// In a cut job, a blit that the bar conversion refuses returns true with nothing drawn.
plat::DdiBool DrvBitBlt(plat::SurfObj* dst, plat::SurfObj* src, plat::SurfObj* mask, plat::ClipObj* clip,
                        plat::XlateObj* xlate, plat::Rect* prclTrg, plat::Point* pptlSrc, plat::Point* pptlMask,
                        plat::BrushObj* brush, plat::Point* pptlBrush, std::uint32_t rop4);
plat::DdiBool DrvCopyBits(plat::SurfObj* dst, plat::SurfObj* src, plat::ClipObj* clip, plat::XlateObj* xlate,
                          plat::Rect* prclDest, plat::Point* pptlSrc);
plat::DdiBool DrvStretchBlt(plat::SurfObj* dst, plat::SurfObj* src, plat::SurfObj* mask, plat::ClipObj* clip,
                            plat::XlateObj* xlate, plat::ColorAdjustmentRec* pca, plat::Point* pptlHTOrg,
                            plat::Rect* prclDest, plat::Rect* prclSrc, plat::Point* pptlMask, std::uint32_t iMode);
// A null `pca` reaches the engine as null, whereas DrvStretchBlt puts the device's colour
// adjustment in its place.
plat::DdiBool DrvStretchBltROP(plat::SurfObj* dst, plat::SurfObj* src, plat::SurfObj* mask, plat::ClipObj* clip,
                               plat::XlateObj* xlate, plat::ColorAdjustmentRec* pca, plat::Point* pptlHTOrg,
                               plat::Rect* prclDest, plat::Rect* prclSrc, plat::Point* pptlMask, std::uint32_t iMode,
                               plat::BrushObj* brush, std::uint32_t rop4);
// `iMode` has no effect: the engine is always asked for halftone mode, while the two stretch hooks
// pass the caller's mode on.
plat::DdiBool DrvPlgBlt(plat::SurfObj* dst, plat::SurfObj* src, plat::SurfObj* mask, plat::ClipObj* clip,
                        plat::XlateObj* xlate, plat::ColorAdjustmentRec* pca, plat::Point* pptlBrushOrg,
                        plat::FixPoint* pptfx, plat::Rect* prcl, plat::Point* pptl, std::uint32_t iMode);
plat::DdiBool DrvAlphaBlend(plat::SurfObj* dst, plat::SurfObj* src, plat::ClipObj* clip, plat::XlateObj* xlate,
                            plat::Rect* prclDest, plat::Rect* prclSrc, std::uint32_t blend);
// Only the dither origin is moved to the band; vertices, mesh and extents go on in the coordinates
// given.
plat::DdiBool DrvGradientFill(plat::SurfObj* dst, plat::ClipObj* clip, plat::XlateObj* xlate,
                              plat::TriVertex* vertices, std::uint32_t nVertex, void* mesh, std::uint32_t nMesh,
                              plat::Rect* prclExtents, plat::Point* pptlDitherOrg, std::uint32_t ulMode);
plat::DdiBool DrvTransparentBlt(plat::SurfObj* dst, plat::SurfObj* src, plat::ClipObj* clip, plat::XlateObj* xlate,
                                plat::Rect* prclDst, plat::Rect* prclSrc, std::uint32_t iTransColor,
                                std::uint32_t ulReserved);
plat::DdiBool DrvTextOut(plat::SurfObj* pso, plat::StrObj* pstro, plat::FontObj* pfo, plat::ClipObj* clip,
                         plat::Rect* prclExtra, plat::Rect* prclOpaque, plat::BrushObj* fore, plat::BrushObj* opaque,
                         plat::Point* pptlOrg, std::uint32_t mix);
plat::DdiBool DrvPaint(plat::SurfObj* pso, plat::ClipObj* clip, plat::BrushObj* brush, plat::Point* pptlBrushOrg,
                       std::uint32_t mix);
// The clip is not given to the cut conversion, so the segment is offered to the plot at its full
// length.
plat::DdiBool DrvLineTo(plat::SurfObj* pso, plat::ClipObj* clip, plat::BrushObj* brush, std::int32_t x1,
                        std::int32_t y1, std::int32_t x2, std::int32_t y2, plat::Rect* prclBounds, std::uint32_t mix);
// `la` serves both the cut conversion and the engine's stroke; `pxo` reaches the engine only.
plat::DdiBool DrvStrokePath(plat::SurfObj* pso, plat::PathObj* ppo, plat::ClipObj* clip, plat::XformObj* pxo,
                            plat::BrushObj* brush, plat::Point* pptlBrushOrg, plat::LineAttrs* la, std::uint32_t mix);
plat::DdiBool DrvFillPath(plat::SurfObj* pso, plat::PathObj* ppo, plat::ClipObj* clip, plat::BrushObj* brush,
                          plat::Point* pptlBrushOrg, std::uint32_t mix, std::uint32_t flOptions);
plat::DdiBool DrvStrokeAndFillPath(plat::SurfObj* pso, plat::PathObj* ppo, plat::ClipObj* clip, plat::XformObj* pxo,
                                   plat::BrushObj* stroke, plat::LineAttrs* la, plat::BrushObj* fill,
                                   plat::Point* pptlBrushOrg, std::uint32_t mixFill, std::uint32_t flOptions);
