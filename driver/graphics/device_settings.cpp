/*
 * Turns printer settings into what GDI needs to know about a job. Stored settings and the caller's
 * DEVMODE are merged into one working record, from which the job settings, the page geometry in
 * 0.1 mm and in dots, and the band limits are derived. The two Fill functions then copy those
 * results from the PrinterPdev into GDI's buffers, so the geometry, resolution, fonts and palette
 * must be in place before they run. ReadPdevSettings is the gate: the geometry arithmetic relies
 * on the sheet range it checks.
 */
#include "driver/graphics/device_settings.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "driver/ui/system_helpers.h"
#include "platform/ddi/engine_services.h"
#include "platform/spool/devmode.h"
#include "platform/spool/last_error.h"

namespace {

using F = ExtField;

// A field the record lacks reads as the fallback, so in this file a missing setting behaves like a
// stored 0.
std::int64_t Get(const DevmodeRecord& r, F f, std::int64_t fallback = 0) { return r.Has(f) ? r.Get(f) : fallback; }

// The whole DEVMODE a caller's pointer stands for, by its own size fields.
plat::ConstByteSpan CallerDevmode(const std::uint8_t* devmode) {
  // Both sizes are 16-bit little-endian values put together byte by byte, so the pointer needs no
  // alignment. The caller's memory must really hold size + extra bytes, because nothing else
  // bounds the span.
  const std::size_t size = static_cast<std::size_t>(devmode[plat::dmoff::Size] | (devmode[plat::dmoff::Size + 1] << 8));
  const std::size_t extra =
      static_cast<std::size_t>(devmode[plat::dmoff::DriverExtra] | (devmode[plat::dmoff::DriverExtra + 1] << 8));
  return plat::ConstByteSpan(devmode, size + extra);
}

// 0.1 mm to dots by the build's rule; `across` says the value runs across the sheet width.
std::int32_t ToDots(std::uint64_t value, bool across, const DevmodeRecord& r, const GraphicsModel& model,
                    const Resolution& res) {
  switch (model.dots) {
    case DotRule::W4:
      // Adding half the divisor rounds to the nearest dot. The two directions have slightly
      // different dot pitches: a value of 1000 (100 mm) gives 1183 dots across and 1185 along.
      return across ? static_cast<std::int32_t>((value * 1000000 + 422500) / 845000)
                    : static_cast<std::int32_t>((value * 1000000 + 421878) / 843756);
    case DotRule::A7:
      // Truncates instead of rounding, and uses the x resolution for both directions: 1000 at 300
      // dpi gives 1181.
      return static_cast<std::int32_t>(value * static_cast<std::uint64_t>(res.x) / 254);
    case DotRule::K9A9: {
      const std::int64_t flags = Get(r, F::extAppFlags);
      if (Get(r, F::extOutputMode) == 2 && (flags & 0xC) == 0)
        return static_cast<std::int32_t>(value * static_cast<std::uint64_t>(res.x) / 254);
      // At 203 dpi both directions share one pitch, 1000 giving 800 dots. The other resolutions
      // have separate pitches, 1000 giving 1574 across and 1600 along.
      if (r.pdm().pdmDpi == 203) return static_cast<std::int32_t>((value * 1000 + 625) / 1250);
      return across ? static_cast<std::int32_t>((value * 100000 + 31761) / 63522)
                    : static_cast<std::int32_t>((value * 10000 + 3125) / 6250);
    }
  }
  return 0;
}

void SetFace(plat::LogFontW& f, std::u16string_view face) {
  // Clearing the whole array first and copying at most kLfFaceSize - 1 characters keeps the name
  // zero-terminated, even when a long face is cut.
  std::fill(std::begin(f.lfFaceName), std::end(f.lfFaceName), u'\0');
  std::copy_n(face.begin(), std::min(face.size(), plat::kLfFaceSize - 1), f.lfFaceName);
}

}  // namespace

bool LoadPdevDevMode(DevmodeRecord& record, plat::Printer* printer, std::u16string_view printerName) {
  // The stored DEVMODE when it is this build's own, with "Private DevMode" read in one piece;
  // anything missing, foreign or short gives the build's defaults.
  LoadPrivateDevMode(record, printer, printerName);
  return true;
}

// The stored settings come first and the caller's DEVMODE is merged over them; a null devmode
// leaves the stored ones alone. The work is done on a temporary, so running out of memory while
// loading or merging leaves the earlier workingRecord as it was. pdev.working, which
// ReadPdevSettings reads through, is not set here.
bool BuildPdevWorkingRecord(PrinterPdev& pdev, const std::uint8_t* devmode, plat::Printer* printer,
                            std::u16string_view printerName) {
  try {
    DevmodeRecord temp(*pdev.model->settings);
    LoadPdevDevMode(temp, printer, printerName);
    if (devmode) {
      const plat::ConstByteSpan caller = CallerDevmode(devmode);
      std::uint32_t flags = CheckDevmode(temp.model(), caller, printerName);
      // The device name flag has to be cleared before the merge, which acts on the flags it is
      // given.
      if (GetOsVersionCode() > 202) flags &= ~kCheckDeviceName;
      MergeDevmode(temp, caller, printer, printerName, kCallerGraphicsDriver, flags);
    }
    pdev.workingRecord.emplace(std::move(temp));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

Resolution JobResolution(const DevmodeRecord& r, const GraphicsModel& model) {
  if (model.fixedResolution) return {300, 300, 424};
  const std::int64_t mode = Get(r, F::extOutputMode);
  const std::span<const ResolutionEntry> rows = model.settings->resolutions;
  auto row = [&](std::size_t i) {
    // An index past the table falls back to the first row, so the table needs at least one row.
    if (i >= rows.size()) i = 0;
    return Resolution{rows[i].x, rows[i].y, DiagonalResolution(rows[i].x)};
  };
  // Must precede the length test below: with either of these flag bits set, mode 2 takes the first
  // row whatever the paper length.
  if (mode == 2 && (Get(r, F::extAppFlags) & 0xC)) return row(0);
  if (mode == 2 && Get(r, F::extImageCorrectB) == 3) {
    // Longer paper gets a coarser resolution. With the length in 0.1 mm, each of the first three
    // steps ends just under 16384 dots: 4095 at 1016 dpi is 16380, and 8191 at 508 dpi is 16382.
    // The last step has no upper length.
    const int length = r.publicPart().dmPaperLength;
    if (length <= 4095) return {1016, 1016, 1436};
    if (length <= 8191) return {508, 508, 718};
    if (length < 12312) return {338, 338, 478};
    return {254, 254, 359};
  }
  const std::int64_t index = Get(r, F::extResolutionIndex);
  return row(index < 0 ? 0 : static_cast<std::size_t>(index));
}

int GetResolutionX(const DevmodeRecord& r, const GraphicsModel& m) { return JobResolution(r, m).x; }
int GetResolutionY(const DevmodeRecord& r, const GraphicsModel& m) { return JobResolution(r, m).y; }
int GetResolutionDiagonal(const DevmodeRecord& r, const GraphicsModel& m) { return JobResolution(r, m).diagonal; }

namespace {

// Sheets beyond 10 m (in 0.1 mm; five times the longest label the printers take) come only from
// damaged or hostile settings. Within it the page in dots, its bands and their memory stay in
// range of the arithmetic that lays them out.
constexpr std::int64_t kMaxSheetTenthMm = 100000;

// Missing fields read as 0, so an absent margin passes but an absent width or length fails the
// final test. Margins that use up the sheet fail too: width 1000 with side margins of 500 and 500
// leaves 0.
bool SheetInRange(const DevmodeRecord& r) {
  std::int64_t v[6];
  const F fields[6] = {F::extSheetWidth, F::extSheetLength, F::extCutMarginLeft,
                       F::extCutMarginRight, F::extCutMarginFront, F::extCutMarginRear};
  for (int i = 0; i < 6; ++i) {
    v[i] = Get(r, fields[i]);
    if (v[i] < 0 || v[i] > kMaxSheetTenthMm) return false;
  }
  // Something must remain to print on.
  return v[0] - v[2] - v[3] > 0 && v[1] - v[4] - v[5] > 0;
}

}  // namespace

// Needs pdev.working and pdev.model set. The settings are gathered in a local and assigned last,
// so a refusal leaves pdev.settings unchanged.
bool ReadPdevSettings(PrinterPdev& pdev) {
  const DevmodeRecord& r = *pdev.working;
  const GraphicsModel& model = *pdev.model;
  if (model.requireSameModel && Get(r, F::extSameModel) != 1) return false;
  if (!SheetInRange(r)) return false;
  DeviceSettings s;
  s.orientation = static_cast<std::int32_t>(Get(r, F::extOrientation));
  const Resolution res = JobResolution(r, model);
  s.resolutionX = res.x;
  s.resolutionY = res.y;
  s.resolutionDiagonal = res.diagonal;
  s.copies = static_cast<std::int32_t>(Get(r, F::extCopies));
  s.jobBufferCapacity = kJobBufferCapacity;
  const bool printOnly = Get(r, F::extOutputMode) == 1;
  s.surfaceKind = printOnly ? kSurfacePrintOnly : kSurfaceDeviceOnly;
  s.colorOrder = 2;
  s.routingMask = printOnly ? 0 : kCutRoutingMask;
  s.planeRequests = model.planeRequests;
  // The second plane request survives only if the model always wants it, or if it has colour
  // management and the record's ICM method is 3.
  if (!model.colourBufferAlways && !(model.colourManagement && Get(r, F::extIcmMethod) == 3)) s.planeRequests[1] = 0;
  pdev.settings = s;
  return true;
}

// Landscape swaps the sheet's axes, and extRotate90 picks which margins become the origin. For a
// 1000 x 2000 sheet with margins left 10, right 20, front 30 and rear 40, portrait prints 970 x
// 1930 from (10, 30). Landscape prints 1930 x 970, from (40, 10) unrotated or (30, 20) rotated.
PageGeometry ComputePageGeometry(const DevmodeRecord& r, const GraphicsModel& model, int orientation) {
  PageGeometry g;
  const std::int32_t W = static_cast<std::int32_t>(Get(r, F::extSheetWidth));
  const std::int32_t L = static_cast<std::int32_t>(Get(r, F::extSheetLength));
  const std::int32_t first = static_cast<std::int32_t>(Get(r, F::extCutMarginLeft));
  const std::int32_t front = static_cast<std::int32_t>(Get(r, F::extCutMarginFront));
  const std::int32_t third = static_cast<std::int32_t>(Get(r, F::extCutMarginRight));
  const std::int32_t rear = static_cast<std::int32_t>(Get(r, F::extCutMarginRear));
  const bool portrait = orientation == 1;
  if (portrait) {
    g.pageWidth = W;
    g.pageHeight = L;
    g.printableWidth = W - third - first;
    g.printableHeight = L - rear - front;
    g.originX = first;
    g.originY = front;
  } else {
    g.pageWidth = L;
    g.pageHeight = W;
    g.printableWidth = L - rear - front;
    g.printableHeight = W - third - first;
    if (Get(r, F::extRotate90) == 0) {
      g.originX = rear;
      g.originY = first;
    } else {
      g.originX = front;
      g.originY = third;
    }
  }
  const Resolution res = JobResolution(r, model);
  // Horizontal values run across the sheet width in portrait, vertical ones in landscape.
  auto dots = [&](std::int32_t v, bool horizontal) {
    // In landscape a vertical value compares false == false and so takes the across pitch. A
    // negative value would wrap to a huge unsigned one, which is why the sheet range has to be
    // checked beforehand.
    return ToDots(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)), horizontal == portrait, r, model, res);
  };
  g.pageWidthDots = dots(g.pageWidth, true);
  g.pageHeightDots = dots(g.pageHeight, false);
  g.printableWidthDots = dots(g.printableWidth, true);
  g.printableHeightDots = dots(g.printableHeight, false);
  g.originXDots = dots(g.originX, true);
  g.originYDots = dots(g.originY, false);
  return g;
}

int MinimumBandCount(std::int64_t width, std::int64_t height) {
  // Three bytes per pixel, with each row padded to a multiple of 4: a width of 10 needs 30 bytes
  // and takes 32.
  const std::uint64_t stride = static_cast<std::uint64_t>((3 * width + 3) / 4 * 4);
  const std::uint64_t bytes = static_cast<std::uint64_t>(height) * stride;
  // Saturate rather than keep the low bits of the count: a page of 512 pieces or more would
  // otherwise start from one band and try every count up to the bound.
  const std::uint64_t count = (bytes + 0x7FFFFF) >> 23;
  return static_cast<int>(std::clamp<std::uint64_t>(count, 1, kMaxBands));
}

BandLimits ComputeBandLimits(const DevmodeRecord& r, const PageGeometry& g, int orientation) {
  BandLimits b;
  if (Get(r, F::extOutputMode) == 1) {
    b.minCount = MinimumBandCount(g.printableWidthDots, g.printableHeightDots);
    b.maxCount = kMaxBands;
  } else {
    // These limits come straight from the record, without the presence check and fallback that the
    // local Get supplies.
    b.minCount = static_cast<std::int32_t>(r.Get(F::extBandParam, 0));
    b.maxCount = static_cast<std::int32_t>(r.Get(F::extBandParam, 1));
  }
  b.widthMultiple = 4;
  b.heightMultiple = 1;
  b.direction = orientation == 1 ? kBandsHorizontal
                : Get(r, F::extRotate90) == 1 ? kBandsVerticalFromLeft
                                              : kBandsVerticalFromRight;
  b.flags = 0x2;
  return b;
}

void BuildDefaultFonts(int resolutionX, plat::LogFontW& def, plat::LogFontW& var, plat::LogFontW& fix) {
  plat::LogFontW f;
  // Ten points in dots, rounded up: at 300 dpi, 3071 / 72 gives 42. The negative sign makes GDI
  // take it as character height rather than cell height.
  f.lfHeight = -((resolutionX * 10 + 71) / 72);
  f.lfWeight = 400;
  f.lfCharSet = 128;
  f.lfOutPrecision = 2;
  f.lfClipPrecision = 1;
  f.lfPitchAndFamily = 17;
  def = f;
  SetFace(def, u"\uFF2D\uFF33 \u660E\u671D");
  var = f;
  var.lfCharSet = 0;
  var.lfPitchAndFamily = 34;
  SetFace(var, u"Helvetica");
  fix = f;
  fix.lfCharSet = 0;
  fix.lfPitchAndFamily = 49;
  SetFace(fix, u"Courier");
}

bool CreateDriverPalette(PrinterPdev& pdev) {
  // Depends on settings.colorOrder, so ReadPdevSettings has to run first. The handle stays in
  // pdev, and FillDevInfo passes it on as the default palette.
  pdev.palette = plat::EngCreatePalette(pdev.settings.colorOrder == 2 ? plat::PAL_RGB : plat::PAL_BGR, 0, nullptr, 0,
                                        0, 0);
  return pdev.palette != nullptr;
}

void FillGdiInfo(void* buffer, std::uint32_t size, const PrinterPdev& pdev) {
  if (!buffer) return;
  // The caller's size may differ from the structure's. The whole buffer is cleared, then the
  // smaller of the two sizes is copied, so a short buffer gets the leading part and a long one
  // ends in zeros.
  std::memset(buffer, 0, size);
  plat::GdiInfo g;
  const PageGeometry& geo = pdev.geometry;
  g.ulVersion = 0x400;
  g.ulTechnology = plat::DT_RASPRINTER_INFO;
  // From 0.1 mm to whole millimetres, dropping the remainder: 1039 becomes 103.
  g.ulHorzSize = static_cast<std::uint32_t>(geo.printableWidth / 10);
  g.ulVertSize = static_cast<std::uint32_t>(geo.printableHeight / 10);
  g.ulHorzRes = static_cast<std::uint32_t>(geo.printableWidthDots);
  g.ulVertRes = static_cast<std::uint32_t>(geo.printableHeightDots);
  g.cBitsPixel = 24;
  g.cPlanes = 1;
  g.ulNumColors = 0xFFFFFF;
  const bool portrait = pdev.settings.orientation == 1;
  // The stored pair follows the sheet, so landscape swaps it to match the swapped page axes.
  g.ulLogPixelsX = static_cast<std::uint32_t>(portrait ? pdev.resolution[0] : pdev.resolution[1]);
  g.ulLogPixelsY = static_cast<std::uint32_t>(portrait ? pdev.resolution[1] : pdev.resolution[0]);
  g.ulAspectX = g.ulLogPixelsX;
  g.ulAspectY = g.ulLogPixelsY;
  g.ulAspectXY = static_cast<std::uint32_t>(pdev.resolution[2]);
  g.xStyleStep = 1;
  g.yStyleStep = 1;
  g.denStyleStep = static_cast<std::int32_t>(g.ulLogPixelsX / 50);
  // Offset and size describe the full sheet, while the resolution fields above cover only its
  // printable area.
  g.ptlPhysOffset = plat::Point{geo.originXDots, geo.originYDots};
  g.szlPhysSize = plat::Size{geo.pageWidthDots, geo.pageHeightDots};
  g.ciDevice = pdev.halftoneColorInfo;
  g.ulDevicePelsDPI = pdev.halftoneDevicePelsDpi;
  g.ulHTPatternSize = pdev.halftonePatternSize;
  g.ulHTOutputFormat = plat::HT_FORMAT_24BPP;
  g.flHTFlags = plat::HT_FLAG_HAS_BLACK_DYE;
  std::memcpy(buffer, &g, std::min<std::size_t>(size, sizeof g));
}

// Sizes are handled as in FillGdiInfo. BuildDefaultFonts and CreateDriverPalette must have filled
// pdev beforehand, since the fonts and the palette handle are copied as they stand.
void FillDevInfo(void* buffer, std::uint32_t size, const PrinterPdev& pdev) {
  if (!buffer) return;
  std::memset(buffer, 0, size);
  plat::DevInfo d;
  d.flGraphicsCaps = plat::GCAPS_BEZIERS | plat::GCAPS_GEOMETRICWIDE | plat::GCAPS_ALTERNATEFILL |
                     plat::GCAPS_WINDINGFILL | plat::GCAPS_DONTJOURNAL;
  d.lfDefaultFont = pdev.defaultFont;
  d.lfAnsiVarFont = pdev.variableFont;
  d.lfAnsiFixFont = pdev.fixedFont;
  d.cFonts = 0;
  d.iDitherFormat = plat::BMF_24BPP;
  d.hpalDefault = pdev.palette;
  std::memcpy(buffer, &d, std::min<std::size_t>(size, sizeof d));
}
