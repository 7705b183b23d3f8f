#pragma once
// The PJL job header every print job opens with: the limits the job is checked against, the
// 128-byte job-information record and the @PJL SET lines. Built from the job's settings and the
// device values fixed when the device is enabled; the page flow writes what it returns.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/ui/ext_dmode.h"

namespace qlgdi {

// Device values the header reads.
struct PjlDeviceValues {
  std::u16string printerName;
  int pageWidthTenthMm = 0;   // horizontal extent of the page
  int pageHeightTenthMm = 0;
  int pageWidthDots = 0;
  int pageHeightDots = 0;
  int resolution = 0;         // job resolution, dots per inch
  std::uint32_t outputStyle = 0;  // from ComputeOutputStyle
  int copies = 1;             // the device's copy count
};

// The output-style word, computed once when the device is enabled.
std::uint32_t ComputeOutputStyle(const ExtDMode& settings);

inline constexpr std::uint32_t kMessageTotalLength = 329;
inline constexpr std::uint32_t kMessageCutShapeStart = 476;
inline constexpr std::uint32_t kMessageCutShapeSize = 477;
inline constexpr std::uint32_t kMessageAbnormalOutMode = 432;

struct PjlJobHeader {
  // False when a check refused the job: nothing but the job end reaches the printer or a file.
  bool outputAllowed = true;
  // String ids of the warnings to show the user, one for each check that refused the job, in
  // the order of the checks.
  std::vector<std::uint32_t> messageIds;
  std::array<std::uint8_t, 128> record{};
  std::string header;  // from the UEL to the last @PJL SET line
  // Application jobs whose flags have bit 4: the page count the page flow keeps; else 0.
  int keptAppPageCount = 0;
};

PjlJobHeader BuildPjlJobHeader(const ExtDMode& settings, const PjlDeviceValues& device);

}  // namespace qlgdi
