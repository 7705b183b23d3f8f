#pragma once
// Printer access of the driver: opening the printer, reading items of its record, its name
// forms, and the printer data values the driver writes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/le_bytes.h"
#include "platform/spool/printer.h"

inline constexpr std::size_t kPrinterNameChars = 260;

// Item codes of GetPrinterInfoItem.
enum PrinterInfoItem : int {
  kItemDriverName = 0,
  kItemDriverDirectoryPlus3 = 1,
  kItemDriverDirectory = 2,
  kItemDriverDirectoryPlus3b = 3,
  kItemPrintProcessor = 4,
  kItemDevMode = 10,
  kItemDriverName11 = 11,
  kItemPortName = 12,
  kItemAttributes = 13,
  kItemPrinterName = 14,
  kItemAttributes4 = 20,
  kItemAttributes5 = 30,
  kItemDriverDirectoryPlus3c = 100,
  kItemHelpFile = 110,
  kItemDataFile = 111,
};

// Form 1: the whole name; form 2: without the server part (after the last backslash). The name
// ends at a NUL or a comma and keeps at most 259 characters. Nullopt for a null name.
std::optional<std::u16string> ExtractPrinterName(const char16_t* name, int form);

// Copies one item of the printer's record into `buffer` after zero-filling it. Texts are
// UTF-16 with their terminator; a text or DEVMODE longer than the buffer is cut (texts keep
// their terminator). False for an unknown item, a missing value or a buffer too small.
bool GetPrinterInfoItem(const plat::Printer* printer, plat::ByteSpan buffer, int item);

// The driver name (item 0) as text; nullopt when it cannot be read.
std::optional<std::u16string> GetPrinterDriverName(const plat::Printer* printer);

// Mode 1 opens with all access, 2 or more with default access; 0 or less fails.
std::unique_ptr<plat::Printer> OpenDriverPrinter(std::u16string_view printerName, int accessMode);

// Writes "SPLUserModePrinterDriver" as REG_SZ; the length excludes the terminator.
bool SetUserModeDriverValue(plat::Printer* printer, std::u16string_view printerName, std::u16string_view text);

// Converts to an 8-bit code page into a buffer of `bufferSize` bytes: never splits a character
// and always leaves room for the NUL. Returns the 8-bit text (without the NUL).
std::string WideToNarrow(std::u16string_view text, std::size_t bufferSize, int codePage);
