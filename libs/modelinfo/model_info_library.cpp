// The model-information library: one export that fills the caller's 1024-byte record.

#include "libs/modelinfo/model_definition.h"

extern "C" __attribute__((visibility("default"))) int fnModelInfoDLL_GetInfo(void* record) {
  try {
    return modelinfo::ReadModelDefinition(static_cast<std::uint8_t*>(record));
  } catch (...) {
    // Nothing may cross the library boundary; an unreadable store is a missing key.
    return modelinfo::kResultNoKey;
  }
}
