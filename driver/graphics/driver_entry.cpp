/*
 * Builds the table of hooks the engine calls and answers the two queries made before any device
 * exists. EnableDriver checks the caller's version and buffer, records the model, and hands out a
 * view of one static table that HookTable has cut to the model's length. Each table entry points
 * to a Guarded wrapper and not to the handler itself, so exceptions stop at the driver's boundary.
 * Failures are reported through the last-error value together with a false result.
 */
#include "driver/graphics/driver_entry.h"

#include <array>
#include <cstring>
#include <new>
#include <type_traits>

#include "driver/graphics/device_lifecycle.h"
#include "driver/graphics/drawing_hooks.h"
#include "driver/graphics/page_flow.h"
#include "platform/spool/last_error.h"

namespace {

using namespace plat;

// No exception may cross an entry point: a handler that throws (only allocation can) fails.
template <auto Fn>
struct Guarded;
// Deduces the handler's return and argument types from its pointer, so each wrapper has the same
// parameter list as the handler it calls.
template <typename R, typename... A, R (*Fn)(A...)>
struct Guarded<Fn> {
  static R Call(A... args) noexcept {
    try {
      return Fn(args...);
    } catch (...) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      // R{} is false, zero or null according to the return type; a void handler leaves only the
      // last error as a sign of failure.
      if constexpr (!std::is_void_v<R>) return R{};
    }
  }
};

template <auto Fn>
void* Entry() {
  return reinterpret_cast<void*>(&Guarded<Fn>::Call);
}

// The colour-management entries must stay the last three, because HookTable shortens the table by
// cutting its end. The table is built on first use and lives until the library goes, so the
// pointer given to the engine stays valid.
const std::array<DrvFn, 37>& FullTable() {
  static const std::array<DrvFn, 37> table = {{
      {INDEX_DrvDisableDriver, Entry<&DrvDisableDriver>()},
      {INDEX_DrvEnablePDEV, Entry<&DrvEnablePDEV>()},
      {INDEX_DrvResetPDEV, Entry<&DrvResetPDEV>()},
      {INDEX_DrvCompletePDEV, Entry<&DrvCompletePDEV>()},
      {INDEX_DrvDisablePDEV, Entry<&DrvDisablePDEV>()},
      {INDEX_DrvEnableSurface, Entry<&DrvEnableSurface>()},
      {INDEX_DrvDisableSurface, Entry<&DrvDisableSurface>()},
      {INDEX_DrvBitBlt, Entry<&DrvBitBlt>()},
      {INDEX_DrvStretchBlt, Entry<&DrvStretchBlt>()},
      {INDEX_DrvCopyBits, Entry<&DrvCopyBits>()},
      {INDEX_DrvAlphaBlend, Entry<&DrvAlphaBlend>()},
      {INDEX_DrvGradientFill, Entry<&DrvGradientFill>()},
      {INDEX_DrvPlgBlt, Entry<&DrvPlgBlt>()},
      {INDEX_DrvStretchBltROP, Entry<&DrvStretchBltROP>()},
      {INDEX_DrvTransparentBlt, Entry<&DrvTransparentBlt>()},
      {INDEX_DrvSynchronize, Entry<&DrvDisableDriver>()},
      {INDEX_DrvSynchronizeSurface, Entry<&DrvDisableDriver>()},
      {INDEX_DrvTextOut, Entry<&DrvTextOut>()},
      {INDEX_DrvGetGlyphMode, Entry<&DrvGetGlyphMode>()},
      {INDEX_DrvPaint, Entry<&DrvPaint>()},
      {INDEX_DrvFillPath, Entry<&DrvFillPath>()},
      {INDEX_DrvStrokeAndFillPath, Entry<&DrvStrokeAndFillPath>()},
      {INDEX_DrvLineTo, Entry<&DrvLineTo>()},
      {INDEX_DrvStrokePath, Entry<&DrvStrokePath>()},
      {INDEX_DrvStartDoc, Entry<&DrvStartDoc>()},
      {INDEX_DrvStartPage, Entry<&DrvStartPage>()},
      {INDEX_DrvSendPage, Entry<&DrvSendPage>()},
      {INDEX_DrvEndDoc, Entry<&DrvEndDoc>()},
      {INDEX_DrvStartBanding, Entry<&DrvStartBanding>()},
      {INDEX_DrvNextBand, Entry<&DrvNextBand>()},
      {INDEX_DrvQueryFont, Entry<&DrvQueryFont>()},
      {INDEX_DrvQueryFontTree, Entry<&DrvQueryFontTree>()},
      {INDEX_DrvQueryFontData, Entry<&DrvQueryFontData>()},
      {INDEX_DrvEscape, Entry<&DrvEscape>()},
      {INDEX_DrvIcmCreateColorTransform, Entry<&DrvIcmCreateColorTransform>()},
      {INDEX_DrvIcmDeleteColorTransform, Entry<&DrvIcmDeleteColorTransform>()},
      {INDEX_DrvIcmCheckBitmapBits, Entry<&DrvIcmDeleteColorTransform>()},
  }};
  return table;
}

}  // namespace

std::span<const DrvFn> HookTable(const GraphicsModel& model) {
  // Without colour management by the engine's ICM calls the last three entries are left out.
  return std::span<const DrvFn>(FullTable()).first(model.icmEntries ? 37 : 34);
}

DdiBool EnableDriver(const GraphicsModel& model, std::uint32_t engineVersion, std::uint32_t size,
                     DrvEnableData* data) {
  // A newer engine is accepted, an older one is not. The size test guards the writes below, and on
  // refusal `data` is left untouched.
  if (engineVersion < kDdiDriverVersion || size < sizeof(DrvEnableData) || !data) {
    SetLastError(ERROR_BAD_DRIVER_LEVEL);
    return false;
  }
  SetBuildModel(model);
  const std::span<const DrvFn> table = HookTable(model);
  data->iDriverVersion = kDdiDriverVersion;
  data->c = static_cast<std::uint32_t>(table.size());
  // The cast only fits the field's type; the table is const and must not be written through this
  // pointer.
  data->pdrvfn = const_cast<DrvFn*>(table.data());
  return true;
}

DdiBool QueryDriverInfo(std::uint32_t mode, void* buffer, std::uint32_t size, std::uint32_t* needed) {
  if (mode != DRVQUERY_USERMODE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Set before the buffer test, so a caller can pass a null buffer, receive the error and still
  // learn that 4 bytes are needed.
  if (needed) *needed = 4;
  if (!buffer || size < 4) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  const std::uint32_t userMode = 1;
  // Copied bytewise because the caller's buffer need not be aligned for a 32-bit value.
  std::memcpy(buffer, &userMode, sizeof userMode);
  return true;
}
