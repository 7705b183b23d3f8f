#pragma once
// DriverJobSettings: the job settings the design application writes at the start of its model
// driver's private DEVMODE part, and the public DEVMODE fields it sets for a job. Everything here
// works on a DEVMODE's bytes; a field that does not lie wholly inside the DEVMODE's own parts is
// neither read (it counts as 0) nor written.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/le_bytes.h"

// Offsets from the start of the private part.
namespace jobfield {
inline constexpr std::size_t CompanyName = 0;
inline constexpr std::size_t ModelName = 24;
inline constexpr std::size_t OutputKind = 56;
inline constexpr std::size_t RequestMarker = 58;
inline constexpr std::size_t AnswerWord = 60;
inline constexpr std::size_t PageWidth = 96;
inline constexpr std::size_t PageLength = 100;
inline constexpr std::size_t JobFlags = 188;
inline constexpr std::size_t Passes = 190;
inline constexpr std::size_t LengthAllowance = 192;
inline constexpr std::size_t LayoutVersion = 194;
inline constexpr std::size_t UsedInks = 196;
inline constexpr std::size_t CardOutput = 198;
inline constexpr std::size_t CardFileName = 200;
inline constexpr std::size_t CardFileNameSize = 260;
inline constexpr std::size_t AdjustmentsPresent = 460;
inline constexpr std::size_t Adjustments = 462;
inline constexpr int AdjustmentCount = 16;
}  // namespace jobfield

// Job flags.
inline constexpr std::uint16_t kJobMultiStrip = 0x1;
inline constexpr std::uint16_t kJobMultiColor = 0x2;
inline constexpr std::uint16_t kJobPrintThenCut = 0x4;
inline constexpr std::uint16_t kJobCutOnly = 0x8;
inline constexpr std::uint16_t kJobCmyk = 0x10;
inline constexpr std::uint16_t kJobSelectedRows = 0x1000;

// The private part of a DEVMODE held in `devmode`: dmDriverExtra bytes from dmSize on, when the
// DEVMODE's own sizes fit its bytes; empty otherwise.
std::span<std::uint8_t> PrivatePart(std::span<std::uint8_t> devmode);
plat::ConstByteSpan PrivatePart(plat::ConstByteSpan devmode);

// The private part begins with the maker's company text.
bool BelongsToMaker(plat::ConstByteSpan devmode);
// The private part belongs to the model when it begins with the maker's company text and the
// model's driver name (8-bit, byte for byte up to and including the NUL).
bool BelongsToModel(plat::ConstByteSpan devmode, std::string_view modelText);

// Read-only words of the driver; 0 when the private part is too short to hold them. The length
// allowance is signed: a driver may take length off the page as well as add it.
std::int16_t LengthAllowanceOf(plat::ConstByteSpan devmode);
std::uint16_t LayoutVersionOf(plat::ConstByteSpan devmode);
// The driver's default page length: dmPaperLength less the length allowance.
std::int32_t DefaultPageLength(plat::ConstByteSpan devmode);

// Writers of private fields; each writes nothing past the private part's end.
class JobSettingsWriter {
 public:
  explicit JobSettingsWriter(std::span<std::uint8_t> devmode) : part_(PrivatePart(devmode)) {}
  void U16(std::size_t offset, std::uint16_t value);
  void I32(std::size_t offset, std::int32_t value);
  std::optional<std::uint16_t> GetU16(std::size_t offset) const;
  // NUL-terminated 8-bit text in a field of `size` bytes; the rest of the field is zeroed.
  void Text(std::size_t offset, std::size_t size, std::string_view text);
  // Writes the request marker: the driver takes the job settings only when it finds it.
  void RequestJobSettings();

 private:
  std::span<std::uint8_t> part_;
};

// After a merge: the driver's answer word goes back to 0 when it holds the request marker.
void ClearAnswerWord(std::span<std::uint8_t> devmode);

// Public fields; each is written only where the DEVMODE's public part holds it.
void SetPublicI16(std::span<std::uint8_t> devmode, std::size_t offset, std::int16_t value);
void SetPublicU32(std::span<std::uint8_t> devmode, std::size_t offset, std::uint32_t value);
std::optional<std::int16_t> GetPublicI16(plat::ConstByteSpan devmode, std::size_t offset);

// The page fields of every model but the tape printers: paper size 258, the orientation, the
// length plus the allowance and the width plus 10 mm (16-bit sums), and `fields`; dmCopies only
// when `copies` is given.
void WritePageFields(std::span<std::uint8_t> devmode, std::int32_t length, std::int32_t width,
                     std::int32_t orientation, std::uint32_t fields, std::optional<std::int16_t> copies);

// The tape printers' page fields for a tape `tapeWidthMm` wide (model bit 14 or 15).
struct TapeFields {
  std::int16_t paperSize;
  std::uint32_t printableValue;  // the 32-bit field at DEVMODE offset 212
};
TapeFields TapeFieldsFor(int bit, std::int32_t tapeWidthMm);
void WriteTapeFields(std::span<std::uint8_t> devmode, int bit, std::int32_t tapeWidthMm, std::int32_t lengthMm,
                     std::int32_t orientation);

// Output kind and job flags of a content model's job.
struct ContentPart {
  std::optional<std::uint16_t> outputKind;  // none: the field keeps its value
  std::uint16_t flags = 0;
};
struct ContentInput {
  std::int32_t outputMode = 1;     // the document's: 1 print, 2 cut, 4 print and cut
  std::int32_t contentChoice = 0;  // 0 print and cut, 1 print data, 2 cut shapes; other: none chosen
  std::int32_t passKind = 1;       // 1 print pass, 2 cut pass
  bool allCutData = false;
  bool hasCutData = false;
  bool selectedRows = false;
  // Without a chosen content the refresh decides by the document's cut data; the build prints.
  bool otherChoiceByCutData = true;
};
ContentPart ContentPartFor(const ContentInput& in);

// Passes of a multi-strip job: the strips printed, or every strip when none was chosen.
std::uint16_t MultiStripPasses(std::int32_t firstStrip, std::int32_t lastStrip, std::int32_t stripCount);

// The driver took the job settings: its answer word holds the request marker.
bool AnswersJobSettings(plat::ConstByteSpan devmode);
