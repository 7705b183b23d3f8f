#pragma once
// What the graphics driver's model builds differ in, one table per model. The settings tables
// of driver/ui (DEVMODE layout, resolution rows) are shared; this adds the graphics driver's own.

#include <array>
#include <cstdint>
#include <string_view>

#include "driver/ui/model_table.h"

enum class DotRule { K9A9, W4, A7 };

struct GraphicsModel {
  ModelId id;
  const ModelTable* settings;
  std::size_t hookCount;            // 37, or 34 without the colour-management entries
  bool icmEntries;                  // the three ICM entries are in the hook table
  bool requireSameModel;            // the device is enabled only for settings of this model
  bool colourManagement;            // extIcmMethod 3 makes the driver transform colours
  bool fixedResolution;             // always 300, 300, 424
  DotRule dots;
  bool bitmapTestOutput;
  // Plane-buffer requests; slot 1 only with colour management unless `colourBufferAlways`.
  std::array<std::uint32_t, 5> planeRequests;
  bool colourBufferAlways;
  std::string_view libraryName;     // the build's file name
};

const GraphicsModel& GetGraphicsModel(ModelId id);

// Diagonal dots per inch for a resolution row's dots per inch.
int DiagonalResolution(int dpi);
