/*
 * Holds one constant row per model build and completes it on first use with a pointer to the
 * shared settings table; also gives the diagonal for a dots-per-inch value.
 */
#include "driver/graphics/graphics_model.h"

#include <utility>

namespace {

constexpr std::uint32_t kRowWork = 0x30000;
constexpr std::uint32_t kColour = 0x100000;
constexpr std::uint32_t kPlanes = 0x5000000;

// Rows must stand in the order of the ModelId values, because GetGraphicsModel indexes by id
// without comparing it. The null is the settings pointer, filled in there.
constexpr GraphicsModel kModels[kModelCount] = {
    {ModelId::K9, nullptr, 37, true, false, true, false, DotRule::K9A9, true, {kRowWork, kColour, kPlanes, 0, 0},
     false, "libqlk9gdi.so"},
    {ModelId::A9, nullptr, 37, true, false, true, false, DotRule::K9A9, true, {kRowWork, kColour, kPlanes, 0, 0},
     false, "libqla9gdi.so"},
    {ModelId::W4, nullptr, 37, true, true, true, true, DotRule::W4, true, {kRowWork, kColour, kPlanes, 0, 0}, false,
     "libqlw4gdi.so"},
    {ModelId::A7, nullptr, 34, false, true, false, false, DotRule::A7, false, {kRowWork, 0x10000, 0, 0, 0}, true,
     "libqla7gdi.so"},
};

// Diagonal resolutions of the resolution rows.
constexpr std::pair<int, int> kDiagonals[] = {{400, 565}, {203, 287}, {406, 574}, {1016, 1436}, {508, 718},
                                              {338, 478}, {254, 359}, {127, 179}, {63, 89},     {31, 43},
                                              {300, 424}, {600, 848}};

}  // namespace

const GraphicsModel& GetGraphicsModel(ModelId id) {
  // Runs once; later calls return references into the same array, so they stay valid.
  static const auto models = [] {
    std::array<GraphicsModel, kModelCount> m{};
    for (int i = 0; i < kModelCount; ++i) {
      m[i] = kModels[i];
      m[i].settings = &GetModelTable(m[i].id);
    }
    return m;
  }();
  return models[static_cast<int>(id)];
}

int DiagonalResolution(int dpi) {
  for (const auto& [d, diagonal] : kDiagonals)
    if (d == dpi) return diagonal;
  // A row outside the table: the diagonal of a square dot, rounded down.
  return static_cast<int>(dpi * 1.41421356);
}
