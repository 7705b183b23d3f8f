#pragma once
// The driver's entry: the hook table it hands the engine and the two exported queries, for the
// model the library was built for.

#include <cstdint>
#include <span>

#include "driver/graphics/graphics_model.h"
#include "platform/ddi/ddi_types.h"

// The hook table of a model build, in the order the engine receives it.
std::span<const plat::DrvFn> HookTable(const GraphicsModel& model);

plat::DdiBool EnableDriver(const GraphicsModel& model, std::uint32_t engineVersion, std::uint32_t size,
                           plat::DrvEnableData* data);
// The model this library was built for; the module entry sets it on load.
void SetBuildModel(const GraphicsModel& model);

plat::DdiBool QueryDriverInfo(std::uint32_t mode, void* buffer, std::uint32_t size, std::uint32_t* needed);
