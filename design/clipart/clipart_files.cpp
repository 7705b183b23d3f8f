// Symbol files for the clipart commands and dialogs: the library's reader with the header check,
// the atomic writer with its ".Old" copy, the error table and the user's clipart folder.

#include "design/clipart/clipart_files.h"

#include <cstring>
#include <system_error>

#include "design/document/dialogs/template_folders.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "platform/ui/message_box.h"
#include "symbolfile/save_names.h"
#include "symbolfile/symbol_file.h"

namespace fs = std::filesystem;
using namespace tvsymbolrw;

namespace {

// The code of a failed file operation: -201 (not found) .. -213 (end of file), -214 otherwise.
int FileErrorCode(int error) {
  const int cause = FileCauseFromErrno(error);
  return cause == 1 ? -214 : -(199 + cause);
}

bool HasSymbolMagic(const TAG_SymbolHeader& header) {
  return std::memcmp(header.bytes, kSymbolMagic, sizeof kSymbolMagic) == 0;
}

// This writer asks of a name only what makes it a file name here: at most 255 characters and an
// extension that starts with its dot; a folder separator would put the file elsewhere, so it is
// refused too. The library's stricter check (no "~" and the like) is not this writer's.
bool IsWritableSymbolName(std::u16string_view name) {
  if (name.size() > 255 || name.find_first_of(std::u16string_view(u"/\\\0", 3)) != std::u16string_view::npos)
    return false;
  const std::u16string extension = plat::SplitPath(name).extension;
  return extension.empty() || extension[0] == u'.';
}

}  // namespace

int ReadSymbolFile(std::u16string_view folder, std::u16string_view fileName, TAG_SymbolData* data) {
  if (data == nullptr) return kErrMissingArgument;
  const std::u16string folderText = WithSeparator(folder), name(fileName);
  if (SymbolRead(folderText.c_str(), name.c_str(), data) == 0) {
    const int code = ErrorCodeStore();
    return code < 0 ? code : kErrReadFailed;
  }
  if (!HasSymbolMagic(data->header)) {
    SymbolDataFree(data);
    return kErrReadFailed;
  }
  return 1;
}

int WriteSymbolFile(std::u16string_view folder, std::u16string_view fileName, const TAG_SymbolData* data) {
  if (data == nullptr || data->count < 0 || (data->count > 0 && (data->points == nullptr || data->codes == nullptr)))
    return kErrMissingArgument;
  const std::u16string folderText = WithSeparator(folder), name(fileName);
  if (const std::int32_t code = CheckSymbolFolderPath(folderText); code != kOk) return code;
  if (!IsWritableSymbolName(name)) return kErrBadFileName;
  const std::u16string targetText = folderText + name;
  const fs::path target = SymbolPath(targetText);
  const std::int32_t existing = CheckSymbolFilePath(targetText);
  if (existing == kErrPathIsFolder) return existing;
  // The new contents are written whole before the file they replace becomes the ".Old" copy, so a
  // save that fails (a full disk) leaves the file and its older copy as they were.
  const std::vector<std::uint8_t> bytes = SymbolFileBytes(*data);
  plat::AtomicSave save(target, plat::SaveAccess::Shared);
  if (const std::error_code ec = save.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    return FileErrorCode(ec.value());
  if (existing == kOk) {
    const fs::path backup = SymbolPath(folderText + plat::SplitPath(name).name + u".Old");
    if (const int error = KeepAsBackup(target, backup); error != 0) return FileErrorCode(error);
  }
  if (const std::error_code ec = save.Commit()) return FileErrorCode(ec.value());
  return 1;
}

unsigned ClipartErrorMessage(int code, bool registering) {
  switch (code) {
    case -101: return 34035;
    case -102: return 34036;
    case -103: return 34037;
    case -111: return 34038;
    case -121: return 34039;
    case -129: return 34080;
    case -130: return 34072;
    case -211: return 34111;
    case -212: return 34108;
    case -213: return 34109;
    case -214: return 34110;
    default: break;
  }
  if (code <= -122 && code >= -128) return unsigned(34040 + (-122 - code));
  if (code <= -201 && code >= -210) return unsigned(34098 + (-201 - code));
  return registering ? 34037 : 34036;
}

namespace clipart {

fs::path UserClipartFolder() {
  std::u16string text;
  theApp().GetRegString(kSetSymbolPath, &text);
  std::string note;
  const fs::path folder = plat::WritableSubfolder(plat::ToFileSystemPath(text), &note);
  if (!note.empty()) CTavikDoc::ShowMessage(0, plat::MB_OK | plat::MB_ICONEXCLAMATION, plat::FromUtf8(note));
  return folder;
}

std::vector<std::u16string> ListSymbolNames(const fs::path& group) {
  std::vector<std::u16string> names = template_folders::ListFilesWithExtension(group, ".pcf");
  for (auto& name : names) name.resize(name.size() - 4);
  return names;
}

void ShowFolderError(const fs::path& folder, plat::Window* owner) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec) ec = std::make_error_code(std::errc::permission_denied);
  plat::MessageBox(owner, plat::FromUtf8(ec.message()), u"Error", plat::MB_OK | plat::MB_ICONINFORMATION);
}

}  // namespace clipart
