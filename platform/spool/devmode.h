#pragma once
// The public part of a DEVMODE: the platform's 220-byte layout with UTF-16 names, shared by the
// spooler, applications and printer drivers. A driver's private bytes follow it (dmDriverExtra).
// Fields are read and written one by one in little-endian; nothing here casts structs over bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/le_bytes.h"

namespace plat {

inline constexpr std::size_t kDevModePublicSize = 220;
inline constexpr std::size_t kDevModeNameChars = 32;  // dmDeviceName and dmFormName, NUL included
inline constexpr std::uint16_t DM_SPECVERSION = 0x401;

// Smallest public part accepted from a caller: it must at least hold the sizes and dmFields.
inline constexpr std::size_t kDevModeMinPublicSize = 76;

// Byte offsets of the public fields.
namespace dmoff {
inline constexpr std::size_t DeviceName = 0;
inline constexpr std::size_t SpecVersion = 64;
inline constexpr std::size_t DriverVersion = 66;
inline constexpr std::size_t Size = 68;
inline constexpr std::size_t DriverExtra = 70;
inline constexpr std::size_t Fields = 72;
inline constexpr std::size_t Orientation = 76;
inline constexpr std::size_t PaperSize = 78;
inline constexpr std::size_t PaperLength = 80;
inline constexpr std::size_t PaperWidth = 82;
inline constexpr std::size_t Scale = 84;
inline constexpr std::size_t Copies = 86;
inline constexpr std::size_t DefaultSource = 88;
inline constexpr std::size_t PrintQuality = 90;
inline constexpr std::size_t Color = 92;
inline constexpr std::size_t Duplex = 94;
inline constexpr std::size_t YResolution = 96;
inline constexpr std::size_t TTOption = 98;
inline constexpr std::size_t Collate = 100;
inline constexpr std::size_t FormName = 102;
inline constexpr std::size_t LogPixels = 166;
inline constexpr std::size_t BitsPerPel = 168;
inline constexpr std::size_t PelsWidth = 172;
inline constexpr std::size_t PelsHeight = 176;
inline constexpr std::size_t Nup = 180;  // shared with dmDisplayFlags
inline constexpr std::size_t DisplayFrequency = 184;
inline constexpr std::size_t ICMMethod = 188;
inline constexpr std::size_t ICMIntent = 192;
inline constexpr std::size_t MediaType = 196;
inline constexpr std::size_t DitherType = 200;
inline constexpr std::size_t Reserved1 = 204;
inline constexpr std::size_t Reserved2 = 208;
inline constexpr std::size_t PanningWidth = 212;
inline constexpr std::size_t PanningHeight = 216;
}  // namespace dmoff

// dmFields bits.
inline constexpr std::uint32_t DM_ORIENTATION = 0x00000001;
inline constexpr std::uint32_t DM_PAPERSIZE = 0x00000002;
inline constexpr std::uint32_t DM_PAPERLENGTH = 0x00000004;
inline constexpr std::uint32_t DM_PAPERWIDTH = 0x00000008;
inline constexpr std::uint32_t DM_SCALE = 0x00000010;
inline constexpr std::uint32_t DM_POSITION = 0x00000020;
inline constexpr std::uint32_t DM_NUP = 0x00000040;
inline constexpr std::uint32_t DM_DISPLAYORIENTATION = 0x00000080;
inline constexpr std::uint32_t DM_COPIES = 0x00000100;
inline constexpr std::uint32_t DM_DEFAULTSOURCE = 0x00000200;
inline constexpr std::uint32_t DM_PRINTQUALITY = 0x00000400;
inline constexpr std::uint32_t DM_COLOR = 0x00000800;
inline constexpr std::uint32_t DM_DUPLEX = 0x00001000;
inline constexpr std::uint32_t DM_YRESOLUTION = 0x00002000;
inline constexpr std::uint32_t DM_TTOPTION = 0x00004000;
inline constexpr std::uint32_t DM_COLLATE = 0x00008000;
inline constexpr std::uint32_t DM_FORMNAME = 0x00010000;
inline constexpr std::uint32_t DM_LOGPIXELS = 0x00020000;
inline constexpr std::uint32_t DM_BITSPERPEL = 0x00040000;
inline constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
inline constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;
inline constexpr std::uint32_t DM_DISPLAYFLAGS = 0x00200000;
inline constexpr std::uint32_t DM_DISPLAYFREQUENCY = 0x00400000;
inline constexpr std::uint32_t DM_ICMMETHOD = 0x00800000;
inline constexpr std::uint32_t DM_ICMINTENT = 0x01000000;
inline constexpr std::uint32_t DM_MEDIATYPE = 0x02000000;
inline constexpr std::uint32_t DM_DITHERTYPE = 0x04000000;
inline constexpr std::uint32_t DM_PANNINGWIDTH = 0x08000000;
inline constexpr std::uint32_t DM_PANNINGHEIGHT = 0x10000000;

// Field values.
inline constexpr std::int16_t DMORIENT_PORTRAIT = 1;
inline constexpr std::int16_t DMORIENT_LANDSCAPE = 2;
inline constexpr std::int16_t DMBIN_AUTO = 7;
inline constexpr std::int16_t DMCOLOR_MONOCHROME = 1;
inline constexpr std::int16_t DMCOLOR_COLOR = 2;
inline constexpr std::int16_t DMDUP_SIMPLEX = 1;
inline constexpr std::int16_t DMTT_BITMAP = 1;
inline constexpr std::uint32_t DMNUP_SYSTEM = 1;
inline constexpr std::uint32_t DMNUP_ONEUP = 2;
inline constexpr std::uint32_t DMMEDIA_STANDARD = 1;
inline constexpr std::uint32_t DMICMMETHOD_NONE = 1;
inline constexpr std::uint32_t DMICMMETHOD_SYSTEM = 2;
inline constexpr std::uint32_t DMICMMETHOD_DRIVER = 3;

// Mode flags of the document-properties and DEVMODE-conversion calls.
inline constexpr std::uint32_t DM_OUT_BUFFER = 0x2;
inline constexpr std::uint32_t DM_IN_PROMPT = 0x4;
inline constexpr std::uint32_t DM_IN_BUFFER = 0x8;
inline constexpr std::uint32_t CDM_CONVERT = 1;
inline constexpr std::uint32_t CDM_CONVERT351 = 2;
inline constexpr std::uint32_t CDM_DRIVER_DEFAULT = 4;

// The public fields. Signed where the platform's fields are signed.
struct DevModePublic {
  std::u16string dmDeviceName;  // at most 31 characters are stored
  std::uint16_t dmSpecVersion = 0;
  std::uint16_t dmDriverVersion = 0;
  std::uint16_t dmSize = 0;
  std::uint16_t dmDriverExtra = 0;
  std::uint32_t dmFields = 0;
  std::int16_t dmOrientation = 0;
  std::int16_t dmPaperSize = 0;
  std::int16_t dmPaperLength = 0;
  std::int16_t dmPaperWidth = 0;
  std::int16_t dmScale = 0;
  std::int16_t dmCopies = 0;
  std::int16_t dmDefaultSource = 0;
  std::int16_t dmPrintQuality = 0;
  std::int16_t dmColor = 0;
  std::int16_t dmDuplex = 0;
  std::int16_t dmYResolution = 0;
  std::int16_t dmTTOption = 0;
  std::int16_t dmCollate = 0;
  std::u16string dmFormName;  // at most 31 characters are stored
  std::uint16_t dmLogPixels = 0;
  std::uint32_t dmBitsPerPel = 0;
  std::uint32_t dmPelsWidth = 0;
  std::uint32_t dmPelsHeight = 0;
  std::uint32_t dmNup = 0;  // dmDisplayFlags on displays
  std::uint32_t dmDisplayFrequency = 0;
  std::uint32_t dmICMMethod = 0;
  std::uint32_t dmICMIntent = 0;
  std::uint32_t dmMediaType = 0;
  std::uint32_t dmDitherType = 0;
  std::uint32_t dmReserved1 = 0;
  std::uint32_t dmReserved2 = 0;
  std::uint32_t dmPanningWidth = 0;
  std::uint32_t dmPanningHeight = 0;

  // Reads the fields that lie wholly inside `bytes` (an older, shorter public part leaves the
  // later fields 0). Pass the public part only, not the driver's bytes after it.
  static DevModePublic Read(ConstByteSpan bytes);
  // Writes all 220 bytes; `bytes` must hold at least kDevModePublicSize.
  void Write(ByteSpan bytes) const;

  bool operator==(const DevModePublic&) const = default;
};

// Where a caller's DEVMODE ends, from its own size fields, checked against the bytes it came in.
struct DevModeExtent {
  std::size_t publicSize = 0;   // dmSize
  std::size_t driverExtra = 0;  // dmDriverExtra
  std::size_t total() const { return publicSize + driverExtra; }
};

// Refuses (nullopt) a DEVMODE whose sizes cannot be read, whose public part is smaller than
// kDevModeMinPublicSize, or that claims more bytes than `bytes` holds.
std::optional<DevModeExtent> CheckDevModeExtent(ConstByteSpan bytes);

// A DEVMODE as a value: the public fields and the driver's private bytes.
struct DevMode {
  DevModePublic pub;
  std::vector<std::uint8_t> driverExtra;

  // Parses a caller's DEVMODE; nullopt when CheckDevModeExtent refuses it.
  static std::optional<DevMode> Parse(ConstByteSpan bytes);
  // The bytes in the current 220-byte form: dmSize and dmDriverExtra follow the value.
  std::vector<std::uint8_t> ToBytes() const;

  bool operator==(const DevMode&) const = default;
};

}  // namespace plat
