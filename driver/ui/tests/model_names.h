/*
 * Turns a ModelId test parameter into a readable test name, indexing a name table by enum value,
 * alongside ALL_MODELS.
 */
#pragma once
#include <string>

#include "driver/ui/model_table.h"

inline std::string ModelName(const ::testing::TestParamInfo<ModelId>& info) {
  static const char* const kNames[] = {"K9", "A9", "W4", "A7"};
  return kNames[static_cast<int>(info.param)];
}

#define ALL_MODELS ::testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7)
