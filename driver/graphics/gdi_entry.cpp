// The exported entry points of one model build. TAVIK_DRIVER_MODEL names the model this
// library is built for.

#include <cstdint>

#include "driver/graphics/driver_entry.h"

#ifndef TAVIK_DRIVER_MODEL
#error "TAVIK_DRIVER_MODEL must name the model build (K9, A9, W4 or A7)"
#endif

namespace {
const GraphicsModel& Build() { return GetGraphicsModel(ModelId::TAVIK_DRIVER_MODEL); }

// What the module entry does on load: the build's model is known before any entry is called.
[[maybe_unused]] const bool kLoaded = (SetBuildModel(Build()), true);
}  // namespace

#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

DRIVER_EXPORT plat::DdiBool DrvEnableDriver(std::uint32_t engineVersion, std::uint32_t size,
                                            plat::DrvEnableData* data) {
  try {
    return EnableDriver(Build(), engineVersion, size, data);
  } catch (...) {
    return false;
  }
}

DRIVER_EXPORT plat::DdiBool DrvQueryDriverInfo(std::uint32_t mode, void* buffer, std::uint32_t size,
                                               std::uint32_t* needed) {
  return QueryDriverInfo(mode, buffer, size, needed);
}

DRIVER_EXPORT void DrvDisableDriver() {}
