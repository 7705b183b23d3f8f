#include "statusmonitor/status_logs.h"

#include <cstdio>

#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "statusmonitor/status_display.h"

namespace smon {

namespace {

// Texts of the logs are 8-bit, in the code page the job names come in.
std::string Narrow(std::u16string_view text) { return plat::EncodeCodePage(text, plat::kCodePageJapanese).bytes; }

std::string Date(const plat::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.year, t.month, t.day);
  return text;
}

std::string Time(const plat::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

// Only the job name comes from outside (the application that printed); the system's own texts
// ("- -", "-") stay as they are.
std::string CsvField(std::string field, bool outside) {
  if (outside && !field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
    field.insert(0, "'");
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

int CountBits(std::uint32_t value) {
  int n = 0;
  for (; value; value &= value - 1) ++n;
  return n;
}

}  // namespace

std::u16string PrinterFilePart(std::u16string_view printerName) {
  std::u16string part(printerName);
  for (char16_t& c : part)
    if (std::u16string_view(u"\"*,/:<>?|").find(c) != std::u16string_view::npos) c = u'_';
  return part;
}

std::filesystem::path ErrorLogFile(const std::filesystem::path& folder, std::u16string_view printerName) {
  return folder / plat::ToUtf8(u"err_" + PrinterFilePart(printerName) + u".log");
}

std::filesystem::path PrintLogFile(const std::filesystem::path& folder, std::u16string_view printerName,
                                   const plat::LocalTime& now) {
  char month[16];
  std::snprintf(month, sizeof month, "%04d%02d_", now.year, now.month);
  return folder / (month + plat::ToUtf8(PrinterFilePart(printerName)) + ".csv");
}

std::string ErrorLogHeader(const StatusTexts& texts) {
  if (texts.layout().model == SmonModel::W4 || texts.layout().model == SmonModel::A7) return "Date, Time, Error Code\r\n";
  return Narrow(texts.String(50)) + "\r\n";
}

std::string ErrorLogLine(const plat::LocalTime& now, std::uint16_t statusCode) {
  return Date(now) + "," + Time(now) + "," + std::to_string(statusCode) + "\r\n";
}

std::string PrintLogHeader(const StatusTexts& texts) {
  switch (texts.layout().model) {
    case SmonModel::W4:
    case SmonModel::A7: return "Date, Time, Job Name, Output Mode, Printing Length\r\n";
    case SmonModel::K9: return Narrow(texts.String(52)) + "\r\n";
    case SmonModel::A9: break;
  }
  return Narrow(texts.String(51)) + "\r\n";
}

std::string PrintLogLine(const StatusTexts& texts, const plat::LocalTime& now, std::span<const std::uint8_t> info) {
  const SmonModel model = texts.layout().model;
  const std::string jobName = plat::GetNarrowText(info, kInfoJobName, kInfoJobNameSize);
  const std::uint16_t method = plat::GetU16(info, kInfoMethod);
  const JobDetails job = BuildJobDetails(texts, info);
  std::vector<std::string> fields = {Date(now), Time(now), jobName, Narrow(job.method)};
  if (model == SmonModel::W4 || model == SmonModel::A7) {
    const std::uint16_t length = plat::GetU16(info, kInfoLength);
    fields.push_back(std::to_string(length / 10) + "." + std::to_string(length % 10));
  } else {
    const std::int16_t current = plat::GetI16(info, kInfoCurrentMethod);
    std::u16string currentText = texts.NoValue();
    if ((method >> 8) == 0x01 || (method >> 8) == 0x02 || (method >> 8) == 0x08) currentText = texts.String(802);
    else if ((method >> 8) == 0x04) currentText = current == 0x100 ? texts.String(800) : current == 0x200 ? texts.String(801) : texts.NoValue();
    fields.push_back(Narrow(currentText));
    fields.push_back(plat::ToUtf8(HundredthsOfInch(plat::GetU16(info, kInfoLength))));
    fields.push_back(std::to_string(plat::GetU16(info, kInfoCopies)));
    fields.push_back(Narrow(job.option));
    fields.push_back(Narrow(job.afterPrinting));
    fields.push_back(Narrow(job.tapeType));
    fields.push_back(std::to_string(plat::GetU16(info, kInfoDensity)));
    const std::uint16_t colours = plat::GetU16(info, kInfoColourMask);
    if (model == SmonModel::K9) {
      std::u16string process = texts.NoValue();
      if (current == 0x100) process = (colours & 0x3C00) ? texts.String(700) : texts.String(701);
      else if (current == 0x200) process = texts.String(702);
      fields.push_back(Narrow(process));
    }
    std::u16string colourful = texts.NoValue();
    if (current == 0x100) {
      const int n = CountBits(colours & 0x7FFF);
      colourful = n == 0 ? texts.String(703) : plat::FromUtf8(std::to_string(n));
    } else if (current == 0x200) {
      colourful = texts.String(704);
    }
    fields.push_back(Narrow(colourful));
    std::array<std::uint32_t, 16> codes;
    for (std::size_t i = 0; i < 16; ++i) codes[i] = plat::GetU32(info, kInfoRibbons + 4 * i);
    fields.push_back(Narrow(texts.FormatRibbonUseList(current, codes).text));
  }
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + CsvField(fields[i], i == 2);
  return line + "\r\n";
}

void WriteErrorLog(const StatusTexts& texts, const LogFolders& folders, std::u16string_view printerName,
                   std::uint16_t statusCode, const plat::LocalTime& now) {
  if (statusCode == 0) return;
  const std::string header = ErrorLogHeader(texts), line = ErrorLogLine(now, statusCode);
  plat::AppendLogLine(ErrorLogFile(folders.defaultFolder, printerName), header, line);
  if (folders.userFolder.native() != folders.defaultFolder.native())
    plat::AppendLogLine(ErrorLogFile(folders.userFolder, printerName), header, line);
}

void WritePrintLog(const StatusTexts& texts, const LogFolders& folders, std::u16string_view printerName,
                   std::span<const std::uint8_t> cachedInfo,
                   const std::function<std::vector<std::uint8_t>()>& refresh, const plat::LocalTime& now) {
  const std::string header = PrintLogHeader(texts);
  auto writeTo = [&](const std::filesystem::path& folder) {
    // The cached job, unless the refreshed record says another job or a refresh came.
    std::vector<std::uint8_t> record(cachedInfo.begin(), cachedInfo.end());
    const std::vector<std::uint8_t> fresh = refresh ? refresh() : std::vector<std::uint8_t>();
    if (fresh.size() >= record.size()) {
      const std::uint16_t cachedActive = plat::GetU16(cachedInfo, kInfoJobActive);
      if (cachedActive != 1 || plat::GetU16(fresh, kInfoJobActive) != cachedActive ||
          plat::GetU32(fresh, kInfoNewRecord) != 0)
        record.assign(fresh.begin(), fresh.begin() + std::ptrdiff_t(record.size()));
    }
    plat::AppendLogLine(PrintLogFile(folder, printerName, now), header, PrintLogLine(texts, now, record));
  };
  writeTo(folders.defaultFolder);
  if (folders.userFolder.native() != folders.defaultFolder.native()) writeTo(folders.userFolder);
}

}  // namespace smon
