#pragma once
// The status commands and the records that travel with them on option-UI channel 5: request and
// reply framing, the settings block of command 6, and where each build keeps the fields of its
// printer status record and job record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace smon {

enum SmonCommand : std::uint8_t {
  SMON_STATUS = 1,
  SMON_CANCEL = 3,
  SMON_CONTINUE = 4,
  SMON_JOB = 5,
  SMON_STATE_BLOCK = 6,
  SMON_VERSION = 7,
  SMON_WINDOW_STATE = 8,
  SMON_WAKE = 10,
  SMON_SHOW = 11,
  SMON_HIDE = 12,
  SMON_PRINT_LOG = 14,
  SMON_ERROR_LOG = 15,
  SMON_CONTINUE_COLOR = 21,
  SMON_TAPE_LENGTH = 22,
  SMON_TAPE_FRONT = 23,
  SMON_PEEL_OFF = 24,
};

inline constexpr std::uint8_t kSmonRecover = 0xFF;  // reply result: recover the port, send again
inline constexpr std::size_t kSmonReplyCapacity = 512;
inline constexpr std::size_t kSmonPayloadRoom = 256;
inline constexpr std::size_t kSmonStateBlockSize = 36;

// Window states of the settings block.
inline constexpr std::uint16_t kWindowHidden = 1, kWindowShown = 2, kWindowSettings = 3, kWindowInfo = 4;

// Status codes the library writes itself.
inline constexpr std::uint16_t kStatusOfflineOrPaused = 900;
inline constexpr std::uint16_t kStatusNoReply = 903;

enum class SmonModel { A9, K9, W4, A7 };

// Where a build keeps what the library and the window read.
struct SmonLayout {
  SmonModel model;
  std::size_t statusSize;     // PrinterStatusRecord
  std::size_t infoSize;       // PrinterInfoRecord
  std::size_t firmware;       // u16
  std::size_t ipAddress;      // 4 bytes, then mask and gateway; 0: none
  std::size_t macAddress;     // 6 bytes; 0: none
  std::size_t peelOff;        // s16; 0: none
  std::size_t serial;         // 9 characters; 0: none
  std::size_t alertWord;      // s16
  std::size_t subState;       // s16
  std::size_t statusCode;     // u16
  std::size_t headTemperature;
  std::size_t ribbonUsedLength;   // u32
  std::size_t ribbonColour;       // u32
  std::size_t ribbonTotalLength;  // u16, centimetres
  std::size_t ribbonState;        // s16
  std::size_t remainingTape;      // u16, mm; 0xFFFF unknown
  std::uint32_t monitorVersion;   // of the settings block
  std::u16string_view modelFolder;      // "QLP-A9"
  std::u16string_view driverName;       // "Kel QLP-A9"
  std::u16string_view helpFile;         // "qla9smhelp.CHM"
  bool driverPrefixMatch;               // A7: the driver name only has to begin with it
};

const SmonLayout& LayoutOf(SmonModel model);
// The layout of the model a driver name belongs to; null for another driver.
const SmonLayout* LayoutOfDriver(std::u16string_view driverName);

// Info record fields (the same offsets in every build for these).
inline constexpr std::size_t kInfoJobActive = 0;
inline constexpr std::size_t kInfoConnection = 4;
inline constexpr std::size_t kInfoNewRecord = 16;
inline constexpr std::size_t kInfoJobName = 24;
inline constexpr std::size_t kInfoJobNameSize = 42;
inline constexpr std::size_t kInfoLength = 66;
inline constexpr std::size_t kInfoCopies = 68;
inline constexpr std::size_t kInfoMethod = 70;
inline constexpr std::size_t kInfoCurrentMethod = 72;
inline constexpr std::size_t kInfoAfterPrinting = 74;
inline constexpr std::size_t kInfoTapeType = 76;
inline constexpr std::size_t kInfoDensity = 78;
inline constexpr std::size_t kInfoColourMask = 80;
inline constexpr std::size_t kInfoOfferedColours = 82;
inline constexpr std::size_t kInfoColourQuality = 84;
inline constexpr std::size_t kInfoRibbonSelector = 86;
inline constexpr std::size_t kInfoRibbons = 88;

// SmonStateBlock, the payload of command 6.
struct SmonStateBlock {
  std::uint16_t windowState = kWindowHidden;
  std::uint32_t version = 0x11E00;
  std::uint32_t tcpipWrite = 5000;
  std::uint32_t tcpipRead = 5000;
  std::uint32_t usbWrite = 2000;
  std::uint32_t usbRead = 1000;
  std::uint16_t bufferRatio = 90;
  std::uint32_t dispMode = 0;
  std::uint32_t latency = 100;

  std::array<std::uint8_t, kSmonStateBlockSize> ToBytes() const;
  static SmonStateBlock FromBytes(std::span<const std::uint8_t, kSmonStateBlockSize> bytes);
};

// A request: {command, 0} and its payload.
std::vector<std::uint8_t> SmonRequest(std::uint8_t command, std::span<const std::uint8_t> payload = {});

// A status record that says only "alert, with this code" (the fallback the library writes).
void FillFailureRecord(const SmonLayout& layout, std::span<std::uint8_t> record, std::uint16_t code);

}  // namespace smon
