#pragma once
// The printer models this driver is built for and their tables: sizes and identities of the
// settings block, the public fields the driver sets, paper sources, forms, resolutions and
// colour profiles. Every model difference of the settings code is read from here.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

enum class ModelId : int { K9 = 0, A9 = 1, W4 = 2, A7 = 3 };
inline constexpr int kModelCount = 4;

// The three layouts of ExtDMode: K9 and A9 share one.
enum class ExtLayout : int { K9A9 = 0, W4 = 1, A7 = 2 };

struct BinEntry {
  std::u16string_view name;  // at most 24 characters with the terminator
  std::int16_t id;
};

struct FormEntry {
  std::u16string_view name;  // at most 64 characters with the terminator
  std::int16_t id;
};

struct ResolutionEntry {
  std::u16string_view name;
  std::int16_t x;
  std::int16_t y;
};

struct ModelTable {
  ModelId id;
  ExtLayout layout;
  std::u16string_view driverName;  // the printer driver's name, also the model text of ExtDMode
  std::uint16_t driverVersion;     // dmDriverVersion
  std::uint16_t driverExtra;       // dmDriverExtra, the size of ExtDMode
  std::uint16_t layoutId;          // extLayoutId
  std::uint16_t extVersion;        // extVersion of a default record
  std::uint32_t dmFields;          // dmFields of the public part the driver builds
  bool colourManagement;           // has extIcmMethod, extIcmIntent, extIcmProfile
  std::size_t settingsBlockOffset; // the block MergeDevmode copies from a caller's DEVMODE
  std::size_t settingsBlockSize;
  std::span<const ResolutionEntry> resolutions;  // all rows, the unused 63 and 31 dpi included
  std::span<const std::u16string_view> profiles; // colour-profile file names, index extIcmProfile
  // PrivateDevMode defaults that differ by model.
  std::int32_t sheetWidth;
  std::int32_t minLength;
  std::int32_t maxWidth;
  std::int32_t dpi;
  // Codes of the tape types by list index (extTapeType), the longer list selected by
  // extAllSheets where the model has one, and the laminate-film offset codes by index.
  std::span<const std::int32_t> tapeTypeCodes;
  std::span<const std::int32_t> allSheetsTapeTypeCodes;
  std::span<const std::int32_t> laminateOffsetCodes;

  std::size_t devmodeSize() const { return 220 + driverExtra; }
  std::size_t recordSize() const { return devmodeSize() + 192; }
  std::size_t signatureOffset() const { return devmodeSize() - 4; }
};

const ModelTable& GetModelTable(ModelId id);

// Resolution rows the driver actually offers (rows 7 and 8 exist but are never used).
inline constexpr int kUsableResolutionRows = 7;

std::span<const BinEntry> BinTable();
std::span<const FormEntry> FormTable();
const FormEntry* FindForm(std::int16_t id);
const BinEntry* FindBin(std::int16_t id);

// The maker's company text at the start of ExtDMode, by which the design application
// recognises this driver's private part.
inline constexpr std::string_view kMakerText = "Kel Corporation";

// Signature word in the last four bytes of ExtDMode.
inline constexpr std::uint32_t DEVMODE_SIGNATURE = 0x28116119;

// Markers of the design application's block in ExtDMode.
inline constexpr std::int16_t kAppMarkerCurrent = 2001;
inline constexpr std::int16_t kAppMarkerOlder = 257;
