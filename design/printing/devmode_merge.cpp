/*
 * Merges DEVMODE bytes through the printer's driver and, separately, turns the used-ink flags of a
 * colour job into a bit mask and a total.
 */
#include "design/printing/devmode_merge.h"

#include <algorithm>

#include "design/printing/driver_job_settings.h"
#include "platform/spool/devmode.h"
#include "platform/spool/printer_store.h"

bool MergeDevMode(plat::SpoolPrinter* printer, std::span<std::uint8_t> output, std::span<const std::uint8_t> input) {
  if (!printer) return false;
  // The driver reads its own copy of the input, so input and output may overlap.
  if (printer->DocumentProperties(output, input, plat::DM_IN_BUFFER | plat::DM_OUT_BUFFER) < 0) return false;
  ClearAnswerWord(output);
  return true;
}

// With inks 1, 2 and 3 used and a print order of {3, 1}, ink 3 sets bit 0, ink 1 sets bit 1 and
// ink 2 sets bit 15, giving 0x8003. Used inks missing from the order share bit 15.
std::uint16_t UsedInkMask(std::span<const int> usedColor, std::span<const int> inkOrder) {
  std::uint16_t mask = 0;
  for (int c = 1; c <= 15 && c < static_cast<int>(usedColor.size()); ++c) {
    if (!usedColor[c]) continue;
    const auto at = std::find(inkOrder.begin(), inkOrder.end(), c);
    const int position = at == inkOrder.end() ? 15 : static_cast<int>(at - inkOrder.begin());
    mask |= static_cast<std::uint16_t>(1u << position);
  }
  return mask;
}

int UsedInkCount(std::span<const int> usedColor) {
  int n = 0;
  for (int c = 1; c <= 15 && c < static_cast<int>(usedColor.size()); ++c) n += usedColor[c];
  return n;
}
