#pragma once
// What the printer can do, as applications and the spooler ask it: DrvDeviceCapabilities,
// DrvSplDeviceCaps and DrvQueryColorProfile for one model build.

#include <cstddef>
#include <cstdint>

#include "driver/ui/model_table.h"
#include "platform/spool/printer.h"

inline constexpr int DC_FIELDS = 1;
inline constexpr int DC_PAPERS = 2;
inline constexpr int DC_PAPERSIZE = 3;
inline constexpr int DC_MINEXTENT = 4;
inline constexpr int DC_MAXEXTENT = 5;
inline constexpr int DC_BINS = 6;
inline constexpr int DC_DUPLEX = 7;
inline constexpr int DC_SIZE = 8;
inline constexpr int DC_EXTRA = 9;
inline constexpr int DC_VERSION = 10;
inline constexpr int DC_DRIVER = 11;
inline constexpr int DC_BINNAMES = 12;
inline constexpr int DC_ENUMRESOLUTIONS = 13;
inline constexpr int DC_FILEDEPENDENCIES = 14;
inline constexpr int DC_TRUETYPE = 15;
inline constexpr int DC_PAPERNAMES = 16;
inline constexpr int DC_ORIENTATION = 17;
inline constexpr int DC_COPIES = 18;
inline constexpr int DC_BINADJUST = 19;
inline constexpr int DC_COLLATE = 22;
inline constexpr int DC_MEDIAREADY = 29;
inline constexpr int DC_STAPLE = 30;
inline constexpr int DC_COLORDEVICE = 32;
inline constexpr int DCTT_BITMAP = 1;

inline constexpr int QCP_DEVICEPROFILE = 0;
inline constexpr std::uint32_t QCP_PROFILEDISK = 2;

inline constexpr std::size_t kBinNameChars = 24;
inline constexpr std::size_t kFormNameChars = 64;

// `output` may be null (the count or value alone is answered); `outputSize` is its size in
// bytes. A list that does not fit the given buffer answers -1 with ERROR_INSUFFICIENT_BUFFER.
// `devmode`/`devmodeSize` is the caller's DEVMODE or null.
std::int32_t DeviceCapabilities(const ModelTable& model, plat::Printer* printer, const char16_t* deviceName,
                                int capability, std::uint8_t* output, std::size_t outputSize,
                                const std::uint8_t* devmode, std::size_t devmodeSize);

// `outputChars` is the buffer size in wide characters.
std::int32_t SplDeviceCaps(const ModelTable& model, plat::Printer* printer, const char16_t* deviceName,
                           int capability, char16_t* output, std::size_t outputChars,
                           const std::uint8_t* devmode, std::size_t devmodeSize);

// `*profileBytes` is the buffer's size in bytes on entry; on success the name's length in bytes
// without the terminator. A buffer too small for the name and its terminator fails with
// ERROR_INSUFFICIENT_BUFFER and the needed size in `*profileBytes`.
bool QueryColorProfile(const ModelTable& model, plat::Printer* printer, const std::uint8_t* devmode,
                       std::size_t devmodeSize, std::uint32_t queryMode, char16_t* profile,
                       std::uint32_t* profileBytes, std::uint32_t* profileFlags);
