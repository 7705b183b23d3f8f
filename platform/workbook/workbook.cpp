// Opening a workbook by its extension, column letters, and .xls saving through the office suite.

#include "platform/workbook/workbook.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "platform/system/regular_file.h"
#include "platform/workbook/workbook_internal.h"

namespace plat {

std::unique_ptr<Workbook> Workbook::Open(const std::filesystem::path& path, std::string* error,
                                         const WorkbookLimits& limits) {
  const std::u16string ext = FromUtf8(path.extension().string());
  const bool xlsx = EqualsNoCase(ext, u".xlsx");
  if (!xlsx && !EqualsNoCase(ext, u".xls")) {
    if (error != nullptr) *error = "not a workbook";
    return nullptr;
  }
  // The libraries open files by name: they are given the name of the file checked here, so a
  // pipe, a device or a file past the bound is refused before they see it.
  const RegularFile file(path, limits.maxFileBytes);
  if (!file.IsOpen()) {
    if (error != nullptr) *error = ReadRefusalReason(file.error());
    return nullptr;
  }
  return xlsx ? OpenXlsx(file.DescriptorPath(), error, limits) : OpenXls(file.DescriptorPath(), error, limits);
}

std::u16string ColumnLetters(int column) {
  std::u16string letters;
  while (column > 0) {
    const int digit = (column - 1) % 26;
    letters.insert(letters.begin(), char16_t(u'A' + digit));
    column = (column - 1) / 26;
  }
  return letters;
}

int ColumnNumber(std::string_view letters) {
  int column = 0;
  for (const char c : letters) {
    const char upper = char(c & ~0x20);
    if (upper < 'A' || upper > 'Z' || column > 1'000'000) return 0;
    column = column * 26 + (upper - 'A' + 1);
  }
  return column;
}

std::filesystem::path FindOfficeConverter() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  const std::string folders = path;
  for (const char* program : {"soffice", "libreoffice"}) {
    std::size_t at = 0;
    while (at <= folders.size()) {
      std::size_t end = folders.find(':', at);
      if (end == std::string::npos) end = folders.size();
      const std::filesystem::path candidate = std::filesystem::path(folders.substr(at, end - at)) / program;
      std::error_code ec;
      if (at != end && std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
      at = end + 1;
    }
  }
  return {};
}

WorkbookSaveResult SaveXlsSheet(const std::filesystem::path& target, std::u16string_view sheetName,
                                const std::vector<std::vector<std::u16string>>& rows, std::string* error) {
  const std::filesystem::path office = FindOfficeConverter();
  if (office.empty()) {
    if (error != nullptr) *error = "no office suite to write .xls";
    return WorkbookSaveResult::failed;
  }
  // A private folder: the converter names its output after its input.
  std::filesystem::path work;
  {
    std::FILE* file = CreateTemporaryFile("tavik-xls-", &work);
    if (file == nullptr) return WorkbookSaveResult::failed;
    std::fclose(file);
    std::error_code ec;
    std::filesystem::remove(work, ec);
    if (!std::filesystem::create_directory(work, ec)) return WorkbookSaveResult::failed;
  }
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } cleanup{work};
  const auto convert = [&](const std::filesystem::path& input, const char16_t* format) {
    // A profile of its own, so that an office suite the user has open is not disturbed.
    const ProcessResult result =
        StartProcess(office,
                     {u"-env:UserInstallation=file://" + FromUtf8((work / "profile").string()), u"--headless",
                      u"--norestore", u"--convert-to", format, u"--outdir", FromUtf8(work.string()),
                      FromUtf8(input.string())},
                     ProcessOptions{true, work});
    return result.started && result.exitCode == 0;
  };
  const std::filesystem::path book = work / "book.xlsx";
  std::error_code exists;
  if (std::filesystem::exists(target, exists)) {
    // The existing workbook goes through the same replacement as an .xlsx one.
    std::error_code ec;
    std::filesystem::copy_file(target, work / "book.xls", ec);
    if (ec || !convert(work / "book.xls", u"xlsx") || !std::filesystem::exists(book)) {
      if (error != nullptr) *error = "the workbook cannot be converted";
      return WorkbookSaveResult::unreadable;
    }
    std::filesystem::remove(work / "book.xls", ec);
  }
  const WorkbookSaveResult saved = SaveXlsxSheet(book, sheetName, rows, error);
  if (saved != WorkbookSaveResult::saved) return saved;
  std::string bytes;
  if (!convert(book, u"xls") || ReadWholeFile(work / "book.xls", bytes) || ReplaceFileAtomically(target, bytes)) {
    if (error != nullptr) *error = "the workbook cannot be converted";
    return WorkbookSaveResult::failed;
  }
  return WorkbookSaveResult::saved;
}

}  // namespace plat
