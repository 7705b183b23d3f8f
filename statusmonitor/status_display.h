#pragma once
// What the status window shows, as functions of its two cached records: the view, the ribbon
// gauge, the status, remedy and notice texts, the remaining tape length and the job details.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "statusmonitor/status_texts.h"

namespace smon {

inline constexpr std::uint16_t kViewRebuild = 99;

// The fields the display reads, taken from the records of any build.
struct DisplayRecords {
  bool jobActive = false;
  bool alert = false;
  std::int16_t subState = 0;
  std::uint16_t statusCode = 0;
  std::uint32_t ribbonUsed = 0;       // mm
  std::uint16_t ribbonTotal = 0;      // cm
  std::int16_t ribbonState = -1;
  std::uint32_t ribbonColour = 0;
  std::uint16_t remainingTape = 0xFFFF;
};
DisplayRecords ReadDisplayRecords(const SmonLayout& layout, std::span<const std::uint8_t> info,
                                  std::span<const std::uint8_t> status);

std::uint16_t ChooseView(const SmonLayout& layout, const DisplayRecords& r, std::uint32_t dispMode);
int GaugeLevel(const SmonLayout& layout, const DisplayRecords& r);
unsigned GaugeBitmap(int level);
unsigned ViewPicture(std::uint16_t view);

// The A9 and K9 print on tape; the W4 and A7 on sheets, and say so in their own words.
inline bool IsTapeModel(const SmonLayout& layout) { return layout.model == SmonModel::A9 || layout.model == SmonModel::K9; }

// "Approx. %d.%d m" of the remaining tape ("Approx. %d inch" of the remaining sheet), or "- -".
std::u16string RemainingTapeText(const StatusTexts& texts, std::uint16_t value);
// Hundredths of an inch of a length in 0.1 mm, "%d.%02d" ("0.40" for 100).
std::u16string HundredthsOfInch(std::uint16_t tenthsOfMm);

struct StatusAndRemedy {
  std::u16string status, remedy;
};
StatusAndRemedy BuildStatusTexts(const StatusTexts& texts, std::uint16_t view, const DisplayRecords& r,
                                 std::span<const std::uint8_t> info, std::uint32_t dispMode);

struct JobDetails {
  std::u16string documentName, length, copies, method, option, afterPrinting, tapeType, density;
  StatusTexts::RibbonList ribbons;
};
JobDetails BuildJobDetails(const StatusTexts& texts, std::span<const std::uint8_t> info);

// The colours offered for "Continue Print", in list order: those of the job's offer.
std::vector<std::uint16_t> ContinueColours(const SmonLayout& layout, std::uint16_t statusCode, std::uint16_t offered);

// Swatch colour (0x00BBGGRR) of a ribbon colour code; the button face for others (-1).
std::int64_t SwatchColour(std::uint32_t colourCode);

}  // namespace smon
