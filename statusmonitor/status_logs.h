#pragma once
// The print and error logs of a status window: an error log line per alert and a monthly print
// log line per job, in the settings folder and in the user's log folder when that is another.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "platform/base/local_time.h"
#include "statusmonitor/status_texts.h"

namespace smon {

// The printer name as it enters file names: " * , / : < > ? | each become "_".
std::u16string PrinterFilePart(std::u16string_view printerName);

std::filesystem::path ErrorLogFile(const std::filesystem::path& folder, std::u16string_view printerName);
std::filesystem::path PrintLogFile(const std::filesystem::path& folder, std::u16string_view printerName,
                                   const plat::LocalTime& now);

std::string ErrorLogHeader(const StatusTexts& texts);
std::string ErrorLogLine(const plat::LocalTime& now, std::uint16_t statusCode);
std::string PrintLogHeader(const StatusTexts& texts);
// One line of the print log from a job record. Fields are written as the spreadsheet reads them:
// a field with a comma, quote or line break is quoted, and one starting with = + - @ gets a
// leading apostrophe, so a job name can neither split the line nor become a formula.
std::string PrintLogLine(const StatusTexts& texts, const plat::LocalTime& now, std::span<const std::uint8_t> info);

struct LogFolders {
  std::filesystem::path defaultFolder;  // the settings folder
  std::filesystem::path userFolder;     // UserLogPath
};

// Both write to the default folder and, when the user folder is another text, there too. An
// alert with code 0 writes nothing.
void WriteErrorLog(const StatusTexts& texts, const LogFolders& folders, std::u16string_view printerName,
                   std::uint16_t statusCode, const plat::LocalTime& now);
// `refresh` asks the status server for the job record again (command 5) and gives it.
void WritePrintLog(const StatusTexts& texts, const LogFolders& folders, std::u16string_view printerName,
                   std::span<const std::uint8_t> cachedInfo,
                   const std::function<std::vector<std::uint8_t>()>& refresh, const plat::LocalTime& now);

}  // namespace smon
