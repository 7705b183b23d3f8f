/*
 * Answers questions for the main window's bars from plain values, keeping no state of its own. A
 * model word carries one bit per model. ChooseStartupModel reduces the models found at start-up to
 * a single bit, and the colour functions then derive from such a word which swatches to show. The
 * zoom functions share the kZoomLevels table, so a level and its slider position convert both
 * ways.
 */
#include "design/app/bar_rules.h"

#include <algorithm>

#include "design/document/tavik_doc.h"

namespace {

bool Bit(ModelFlags model, int bit) { return (model >> bit) & 1; }

}  // namespace

// Returns a word with just the first matching bit set. On 0, InitInstance shows a message and ends
// the start.
ModelFlags ChooseStartupModel(ModelFlags found, bool builtInK7, bool builtInA7) {
  struct Step {
    int bit;
    int onlyWhen;  // 0 always, 7: the K7 driver name is built in, 1: the A7 one
  };
  // Earlier entries win. Bits 12 and 11 appear twice, early under a condition and late without
  // one: with bits 12 and 35 found, 12 is chosen if builtInK7 is true, otherwise 35.
  static constexpr Step kOrder[] = {{25, 0}, {24, 0}, {32, 0}, {16, 0}, {29, 0}, {23, 0}, {22, 0}, {12, 7}, {11, 1},
                                    {35, 0}, {34, 0}, {33, 0}, {31, 0}, {30, 0}, {28, 0}, {27, 0}, {26, 0}, {21, 0},
                                    {20, 0}, {17, 0}, {18, 0}, {19, 0}, {13, 0}, {12, 0}, {11, 0}, {8, 0},  {7, 0},
                                    {6, 0},  {5, 0},  {10, 0}, {4, 0},  {9, 0},  {1, 0},  {3, 0},  {2, 0},  {0, 0},
                                    {15, 0}, {14, 0}};
  for (const Step& s : kOrder) {
    if (s.onlyWhen == 7 && !builtInK7) continue;
    if (s.onlyWhen == 1 && !builtInA7) continue;
    // The shift is made in ModelFlags because bits go up to 35, past a 32-bit int.
    if (Bit(found, s.bit)) return ModelFlags{1} << s.bit;
  }
  return 0;
}

ColorBarAlignment AlignColorBar(ModelFlags model) {
  const ColorBarRow row = ColorBarRowForModel(model);
  ColorBarAlignment a;
  for (ColorSwatch id : row.shown) a.shown.push_back(unsigned(id));
  for (ColorSwatch id : row.hidden) a.hidden.push_back(unsigned(id));
  a.hideProcessSwatches = row.hideProcessColors;
  // Both ends count: a pair 4, 6 adds 4, 5 and 6.
  for (const auto& [first, last] : row.toBlack)
    for (int i = first; i <= last; ++i) a.resetIndices.push_back(i);
  return a;
}

SwatchOffer OfferedSwatches(ModelFlags model) {
  SwatchOffer offer;
  // Only the low half of the word is looked at for these three models.
  const std::uint32_t low = std::uint32_t(model);
  if (low & (1u << 16 | 1u << 24)) {
    offer.darkBlue = false;
    offer.gray = false;
  } else if (low & 1u << 25) {
    offer.darkGreen = false;
    offer.gray = false;
    offer.orange = false;
  }
  // Comes after the branches above and overrides them, except for orange, which stays as they left
  // it.
  if (IsCustomColorModel(model)) {
    offer.custom = true;
    offer.darkBlue = offer.darkGreen = offer.gray = false;
  }
  return offer;
}

int ZoomForPageWidth(int pageWidth) { return pageWidth <= 1000 ? 100 : pageWidth <= 2000 ? 75 : 50; }

int ZoomOfSliderPosition(int position) {
  const int step = std::clamp(position / 10, 0, 8);
  return position < 0 ? kZoomLevels[0] : kZoomLevels[step];
}

// A zoom of 75 gives 30; one missing from the table gives 80, the place of 800.
int SliderPositionOfZoom(int zoom) {
  for (int i = 0; i < 8; ++i)
    if (kZoomLevels[i] == zoom) return i * 10;
  return 80;
}

std::optional<std::vector<std::uint32_t>> ParseQuickAccessState(std::uint32_t count, std::span<const std::uint8_t> bytes) {
  // The size must match exactly, so the indexing below stays in range. A count of 0 still needs
  // its two check bytes.
  if (count > (bytes.size() / 4) || bytes.size() != std::size_t(count) * 4 + 2) return std::nullopt;
  std::uint16_t sum = 0;
  // The sum wraps at 65536. Bytes 1, 2, 0, 0, 3, 0 with count 1 sum to 3, match the stored 3 and
  // give id 513.
  for (std::size_t i = 0; i < std::size_t(count) * 4; ++i) sum = std::uint16_t(sum + bytes[i]);
  const std::uint16_t stored = std::uint16_t(bytes[count * 4] | bytes[count * 4 + 1] << 8);
  if (sum != stored) return std::nullopt;
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &bytes[i * 4];
    ids.push_back(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
  }
  return ids;
}

bool OffersCutShapeBar(ModelFlags model) { return (model & ~ModelFlags{0xC008}) != 0; }

bool ColorBarCommandEnabled(int outputMode) { return outputMode == 1 || outputMode == 4; }
