/*
 * Decides for each engine drawing call whether it becomes cut-plot geometry, is dropped, or goes
 * on to the engine. Every hook first runs RouteCall, which finds the device from the destination
 * surface, picks the surface to draw on and looks up the current band in the device's band table.
 * If the returned Route is done, the hook reports success at once; otherwise it calls the engine
 * routine on Route's target. Brush, halftone and dither origins pass through Translated, which
 * moves them to band coordinates in a point owned by the hook.
 */
#include "driver/graphics/drawing_hooks.h"

#include "driver/graphics/hpgl/cut_plot.h"
#include "driver/graphics/page_flow.h"
#include "platform/ddi/engine_services.h"

namespace {

// Which calls go to the cut plot: bits of the device's routing mask.
constexpr std::uint32_t kRouteBitBlt = 0x10000;
constexpr std::uint32_t kRouteLineTo = 0x20000;
// One bit covers stroked, filled and stroked-and-filled paths, so these cannot be routed
// separately.
constexpr std::uint32_t kRoutePaths = 0x40000;

// Steps every hook runs before the engine draws: the device check, the cut conversion, and
// whether anything is drawn at all.
struct Route {
  // Null when the surface has no device; origins are then left alone and no device default is
  // filled in.
  PrinterPdev* pdev = nullptr;
  plat::SurfObj* target = nullptr;
  bool done = false;  // the hook returns TRUE without the engine
};

// `convert` writes the call's geometry into the cut plot and says whether it was taken; it runs
// only on a drawn band when the routing mask sends this kind of call to the plot.
template <class Convert>
Route RouteCall(plat::SurfObj* pso, std::uint32_t route, Convert convert) {
  Route r;
  r.pdev = PdevOfSurface(pso);
  if (!r.pdev) {
    r.target = pso;  // the engine draws with the caller's arguments unchanged
    return r;
  }
  // Runs before the band is examined, so the surface is selected even for a call that is then
  // converted or dropped.
  r.target = SelectDrawingSurface(*r.pdev, pso);
  // The lookup takes bands.current as it stands, so it must already be a valid index of bandTable
  // whenever a device surface is drawn on.
  const BandEntry& band = r.pdev->bandTable[static_cast<std::size_t>(r.pdev->bands.current)];
  const bool bandDrawn = (band.flags & kBandHasRaster) != 0;
  // The conversion comes last because it writes to the plot: a band without raster must add no cut
  // geometry. A refusal is not final, since the call falls through to the test below, where a
  // print-only job still lets the engine draw it.
  if (bandDrawn && (r.pdev->settings.routingMask & route) != 0 && convert(*r.pdev)) {
    r.done = true;
    return r;
  }
  // The engine gets a call only if the band has raster and the job is print-only. Anything else is
  // swallowed and reported as drawn: text in a cut job arrives with route 0, is never offered to
  // the plot, and ends here with done set.
  if (!bandDrawn || !IsPrintOnly(*r.pdev)) r.done = true;
  return r;
}

// For calls with no cut equivalent. Route 0 matches no bit of the routing mask, so the lambda
// never runs and only satisfies the template.
Route RouteCall(plat::SurfObj* pso) {
  return RouteCall(pso, 0, [](PrinterPdev&) { return false; });
}

// The moved point is written to `storage`, so the caller's point keeps its value. The result may
// point into `storage`, which therefore has to outlive the engine call; each hook keeps it as a
// local. A null point stays null.
plat::Point* Translated(const Route& r, plat::Point* p, plat::Point& storage) {
  if (!p || !r.pdev) return p;
  storage = ToBandCoordinates(*r.pdev, *p);
  return &storage;
}

}  // namespace

plat::DdiBool DrvBitBlt(plat::SurfObj* dst, plat::SurfObj* src, plat::SurfObj* mask, plat::ClipObj* clip,
                        plat::XlateObj* xlate, plat::Rect* prclTrg, plat::Point* pptlSrc, plat::Point* pptlMask,
                        plat::BrushObj* brush, plat::Point* pptlBrush, std::uint32_t rop4) {
  // The converter judges the call by clip, target rectangle, brush and rop alone; the source and
  // mask bitmaps are not shown to it.
  const Route r = RouteCall(dst, kRouteBitBlt, [&](PrinterPdev& pdev) {
    return qlgdi::BlackBarToCutLine(pdev, clip, prclTrg, brush, rop4);
  });
  if (r.done) return true;
  plat::Point origin;
  return plat::EngBitBlt(r.target, src, mask, clip, xlate, prclTrg, pptlSrc, pptlMask, brush,
                         Translated(r, pptlBrush, origin), rop4);
}

plat::DdiBool DrvCopyBits(plat::SurfObj* dst, plat::SurfObj* src, plat::ClipObj* clip, plat::XlateObj* xlate,
                          plat::Rect* prclDest, plat::Point* pptlSrc) {
  // An image copy has no conversion, so in a cut job it leaves no trace in the raster or the plot.
  const Route r = RouteCall(dst);
  if (r.done) return true;
  return plat::EngCopyBits(r.target, src, clip, xlate, prclDest, pptlSrc);
}

plat::DdiBool DrvStretchBlt(plat::SurfObj* dst, plat::SurfObj* src, plat::SurfObj* mask, plat::ClipObj* clip,
                            plat::XlateObj* xlate, plat::ColorAdjustmentRec* pca, plat::Point* pptlHTOrg,
                            plat::Rect* prclDest, plat::Rect* prclSrc, plat::Point* pptlMask, std::uint32_t iMode) {
  const Route r = RouteCall(dst);
  if (r.done) return true;
  plat::Point origin;
  // The caller's adjustment wins over the device's own. With neither a caller's adjustment nor a
  // device, the engine receives null.
  plat::ColorAdjustmentRec* adjustment = pca ? pca : (r.pdev ? &r.pdev->colorAdjustment : nullptr);
  return plat::EngStretchBlt(r.target, src, mask, clip, xlate, adjustment, Translated(r, pptlHTOrg, origin), prclDest,
                             prclSrc, pptlMask, iMode);
}

plat::DdiBool DrvStretchBltROP(plat::SurfObj* dst, plat::SurfObj* src, plat::SurfObj* mask, plat::ClipObj* clip,
                               plat::XlateObj* xlate, plat::ColorAdjustmentRec* pca, plat::Point* pptlHTOrg,
                               plat::Rect* prclDest, plat::Rect* prclSrc, plat::Point* pptlMask, std::uint32_t iMode,
                               plat::BrushObj* brush, std::uint32_t rop4) {
  const Route r = RouteCall(dst);
  if (r.done) return true;
  plat::Point origin;
  return plat::EngStretchBltROP(r.target, src, mask, clip, xlate, pca, Translated(r, pptlHTOrg, origin), prclDest,
                                prclSrc, pptlMask, iMode, brush, rop4);
}

plat::DdiBool DrvPlgBlt(plat::SurfObj* dst, plat::SurfObj* src, plat::SurfObj* mask, plat::ClipObj* clip,
                        plat::XlateObj* xlate, plat::ColorAdjustmentRec* pca, plat::Point* pptlBrushOrg,
                        plat::FixPoint* pptfx, plat::Rect* prcl, plat::Point* pptl, std::uint32_t) {
  const Route r = RouteCall(dst);
  if (r.done) return true;
  plat::Point origin;
  plat::ColorAdjustmentRec* adjustment = pca ? pca : (r.pdev ? &r.pdev->colorAdjustment : nullptr);
  return plat::EngPlgBlt(r.target, src, mask, clip, xlate, adjustment, Translated(r, pptlBrushOrg, origin), pptfx,
                         prcl, pptl, plat::HALFTONE_MODE);
}

plat::DdiBool DrvAlphaBlend(plat::SurfObj* dst, plat::SurfObj* src, plat::ClipObj* clip, plat::XlateObj* xlate,
                            plat::Rect* prclDest, plat::Rect* prclSrc, std::uint32_t blend) {
  const Route r = RouteCall(dst);
  if (r.done) return true;
  return plat::EngAlphaBlend(r.target, src, clip, xlate, prclDest, prclSrc, blend);
}

plat::DdiBool DrvGradientFill(plat::SurfObj* dst, plat::ClipObj* clip, plat::XlateObj* xlate,
                              plat::TriVertex* vertices, std::uint32_t nVertex, void* mesh, std::uint32_t nMesh,
                              plat::Rect* prclExtents, plat::Point* pptlDitherOrg, std::uint32_t ulMode) {
  const Route r = RouteCall(dst);
  if (r.done) return true;
  plat::Point origin;
  return plat::EngGradientFill(r.target, clip, xlate, vertices, nVertex, mesh, nMesh, prclExtents,
                               Translated(r, pptlDitherOrg, origin), ulMode);
}

plat::DdiBool DrvTransparentBlt(plat::SurfObj* dst, plat::SurfObj* src, plat::ClipObj* clip, plat::XlateObj* xlate,
                                plat::Rect* prclDst, plat::Rect* prclSrc, std::uint32_t iTransColor,
                                std::uint32_t ulReserved) {
  const Route r = RouteCall(dst);
  if (r.done) return true;
  return plat::EngTransparentBlt(r.target, src, clip, xlate, prclDst, prclSrc, iTransColor, ulReserved);
}

plat::DdiBool DrvTextOut(plat::SurfObj* pso, plat::StrObj* pstro, plat::FontObj* pfo, plat::ClipObj* clip,
                         plat::Rect* prclExtra, plat::Rect* prclOpaque, plat::BrushObj* fore, plat::BrushObj* opaque,
                         plat::Point* pptlOrg, std::uint32_t mix) {
  const Route r = RouteCall(pso);
  if (r.done) return true;
  plat::Point origin;
  return plat::EngTextOut(r.target, pstro, pfo, clip, prclExtra, prclOpaque, fore, opaque,
                          Translated(r, pptlOrg, origin), mix);
}

plat::DdiBool DrvPaint(plat::SurfObj* pso, plat::ClipObj* clip, plat::BrushObj* brush, plat::Point* pptlBrushOrg,
                       std::uint32_t mix) {
  const Route r = RouteCall(pso);
  if (r.done) return true;
  plat::Point origin;
  return plat::EngPaint(r.target, clip, brush, Translated(r, pptlBrushOrg, origin), mix);
}

plat::DdiBool DrvLineTo(plat::SurfObj* pso, plat::ClipObj* clip, plat::BrushObj* brush, std::int32_t x1,
                        std::int32_t y1, std::int32_t x2, std::int32_t y2, plat::Rect* prclBounds, std::uint32_t mix) {
  // Only the two end points reach the converter; brush, bounds and mix count only when the engine
  // draws the line.
  const Route r = RouteCall(pso, kRouteLineTo, [&](PrinterPdev& pdev) {
    return qlgdi::LineToCutLine(pdev, plat::Point{x1, y1}, plat::Point{x2, y2});
  });
  if (r.done) return true;
  return plat::EngLineTo(r.target, clip, brush, x1, y1, x2, y2, prclBounds, mix);
}

plat::DdiBool DrvStrokePath(plat::SurfObj* pso, plat::PathObj* ppo, plat::ClipObj* clip, plat::XformObj* pxo,
                            plat::BrushObj* brush, plat::Point* pptlBrushOrg, plat::LineAttrs* la, std::uint32_t mix) {
  const Route r = RouteCall(pso, kRoutePaths, [&](PrinterPdev& pdev) { return qlgdi::PathToHpgl(pdev, ppo, la); });
  if (r.done) return true;
  plat::Point origin;
  return plat::EngStrokePath(r.target, ppo, clip, pxo, brush, Translated(r, pptlBrushOrg, origin), la, mix);
}

plat::DdiBool DrvFillPath(plat::SurfObj* pso, plat::PathObj* ppo, plat::ClipObj* clip, plat::BrushObj* brush,
                          plat::Point* pptlBrushOrg, std::uint32_t mix, std::uint32_t flOptions) {
  const Route r = RouteCall(pso, kRoutePaths, [&](PrinterPdev& pdev) {
    // A fill carries no line attributes, so its outline is cut with the default ones. `la` ends
    // with the lambda, so the converter must not keep the pointer.
    const plat::LineAttrs la = qlgdi::DefaultCutLineAttributes();
    return qlgdi::PathToHpgl(pdev, ppo, &la);
  });
  if (r.done) return true;
  plat::Point origin;
  return plat::EngFillPath(r.target, ppo, clip, brush, Translated(r, pptlBrushOrg, origin), mix, flOptions);
}

plat::DdiBool DrvStrokeAndFillPath(plat::SurfObj* pso, plat::PathObj* ppo, plat::ClipObj* clip, plat::XformObj* pxo,
                                   plat::BrushObj* stroke, plat::LineAttrs* la, plat::BrushObj* fill,
                                   plat::Point* pptlBrushOrg, std::uint32_t mixFill, std::uint32_t flOptions) {
  // One conversion stands for both operations: the path goes to the plot once, with the stroke's
  // attributes, and the fill adds nothing of its own.
  const Route r = RouteCall(pso, kRoutePaths, [&](PrinterPdev& pdev) { return qlgdi::PathToHpgl(pdev, ppo, la); });
  if (r.done) return true;
  plat::Point origin;
  return plat::EngStrokeAndFillPath(r.target, ppo, clip, pxo, stroke, la, fill, Translated(r, pptlBrushOrg, origin),
                                    mixFill, flOptions);
}
