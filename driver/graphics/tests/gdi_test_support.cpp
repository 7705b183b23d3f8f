/*
 * Gives tests a graphics driver for a chosen model from the linked-in core, by handing the engine
 * an entry function like a library's.
 */
#include "driver/graphics/tests/gdi_test_support.h"

#include "driver/graphics/driver_entry.h"

namespace {
// The entry's signature has no room for a model, so the template argument fixes it and each model
// gets its own function.
template <ModelId M>
plat::DdiBool EnableModel(std::uint32_t version, std::uint32_t size, plat::DrvEnableData* data) {
  return EnableDriver(GetGraphicsModel(M), version, size, data);
}
}  // namespace

std::unique_ptr<plat::GraphicsDriver> CoreDriver(ModelId id) {
  switch (id) {
    case ModelId::K9: return plat::GraphicsDriver::FromEntry(&EnableModel<ModelId::K9>);
    case ModelId::A9: return plat::GraphicsDriver::FromEntry(&EnableModel<ModelId::A9>);
    case ModelId::W4: return plat::GraphicsDriver::FromEntry(&EnableModel<ModelId::W4>);
    case ModelId::A7: return plat::GraphicsDriver::FromEntry(&EnableModel<ModelId::A7>);
  }
  return nullptr;
}
