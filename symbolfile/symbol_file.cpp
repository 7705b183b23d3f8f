// Symbol file reading and writing: a new file is written beside the one it replaces, and only once
// it is whole does the replaced file become ".Old" and the new one take its name.

#include "symbolfile/symbol_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/system/regular_file.h"

namespace tvsymbolrw {
namespace fs = std::filesystem;
namespace {

// A count whose point array would not fit a 32-bit size counts as too large for memory, as it
// did for the program that first wrote these files.
constexpr std::int64_t kMaxPoints = 0x1FFFFFFF;
// Far beyond any outline a tracer makes (some 29 million points); a larger file is refused as too
// large for memory before it is read.
constexpr std::uint64_t kMaxSymbolFileBytes = 256u << 20;
constexpr char16_t kBadNameChars[] = u"\"*/:<>?\\|~";

int g_nameCodePage = plat::kCodePageWestern;

bool HasBadNameChar(std::u16string_view text) {
  return text.find_first_of(std::u16string_view(kBadNameChars)) != std::u16string_view::npos;
}

int FileStatus(const fs::path& path, bool& isDirectory) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return -1;
  isDirectory = fs::is_directory(status);
  return 0;
}

// A name part no other writer takes at the same time (the names are made exclusively all the same).
std::string UniqueStem() {
  thread_local std::mt19937_64 draw{std::random_device{}()};
  return std::to_string(draw() % 1000000000000ull);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::int32_t ReadPoints(std::FILE* file, TAG_SymbolData* data) {
  const std::int64_t count = data->count;
  if (count < 0 || count > kMaxPoints) return kErrMemory;
  // A count the file cannot hold fails as a read that runs out, before anything is allocated.
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return kErrCannotRead;
  const long end = std::ftell(file);
  if (end < here || std::fseek(file, here, SEEK_SET) != 0) return kErrCannotRead;
  if ((end - here) / kPointRecordSize < count) return kErrCannotRead;
  if (count == 0) return kOk;

  auto* points = static_cast<TAG_SymbolPoint*>(std::malloc(sizeof(TAG_SymbolPoint) * count));
  auto* codes = static_cast<std::uint8_t*>(std::malloc(count));
  if (points == nullptr || codes == nullptr) {
    std::free(points);
    std::free(codes);
    return kErrMemory;
  }
  std::uint8_t record[kPointRecordSize];
  for (std::int64_t i = 0; i < count; ++i) {
    if (std::fread(record, 1, sizeof record, file) != sizeof record) {
      std::free(points);
      std::free(codes);
      return kErrCannotRead;
    }
    points[i].x = plat::GetI32(record, 0);
    points[i].y = plat::GetI32(record, 4);
    codes[i] = record[8];
  }
  data->points = points;
  data->codes = codes;
  return kOk;
}

}  // namespace

std::vector<std::uint8_t> SymbolFileBytes(const TAG_SymbolData& data) {
  std::vector<std::uint8_t> bytes(kHeaderSize + 4 + std::size_t(data.count) * kPointRecordSize);
  std::memcpy(bytes.data(), data.header.bytes, kHeaderSize);
  plat::PutI32(bytes, kHeaderSize, data.count);
  std::size_t at = kHeaderSize + 4;
  for (std::int32_t i = 0; i < data.count; ++i, at += kPointRecordSize) {
    plat::PutI32(bytes, at, data.points[i].x);
    plat::PutI32(bytes, at + 4, data.points[i].y);
    bytes[at + 8] = data.codes[i];
  }
  return bytes;
}

SymbolFileOps DefaultFileOps() {
  SymbolFileOps ops;
  ops.open = [](const fs::path& path) -> std::FILE* {
    // Only a regular file within the bound, opened without waiting on a pipe; the stream then
    // reads that very file. A refusal leaves its cause in errno.
    const plat::RegularFile file(path, kMaxSymbolFileBytes);
    if (!file.IsOpen()) {
      errno = file.error().value();
      return nullptr;
    }
    return file.OpenStream();
  };
  ops.remove = [](const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return ec.value();
  };
  ops.rename = [](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec.value();
  };
  ops.create = [](const fs::path& path, std::FILE*& file) {
    // A new file only: whatever is at the name already, a link among them, is left alone.
    errno = 0;
    file = std::fopen(path.c_str(), "wbx");
    return file != nullptr ? 0 : (errno != 0 ? errno : EACCES);
  };
  ops.write = [](std::FILE* file, const std::uint8_t* bytes, std::size_t size) {
    errno = 0;
    if (std::fwrite(bytes, 1, size, file) == size) return 0;
    return errno != 0 ? errno : ENOSPC;
  };
  ops.close = [](std::FILE* file) {
    // Everything handed to the system before the file it replaces is moved: a write the disk
    // refuses (a full disk) fails here at the latest.
    errno = 0;
    const bool flushed = std::fflush(file) == 0;
    const int flushError = errno;
    if (std::fclose(file) == 0 && flushed) return 0;
    return !flushed && flushError != 0 ? flushError : errno != 0 ? errno : EIO;
  };
  return ops;
}

SymbolFileOps& FileOps() {
  static SymbolFileOps ops = DefaultFileOps();
  return ops;
}

int KeepAsBackup(const fs::path& target, const fs::path& backup) {
  // A second name of the file, or a copy where the file system has none, made under a name of its
  // own and then renamed over the backup: an older backup is replaced in one step, and a failure
  // leaves it as it was.
  const std::string base = backup.native() + ".keep-" + UniqueStem() + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path second = base + std::to_string(attempt);
    std::error_code ec;
    fs::create_hard_link(target, second, ec);
    if (ec && ec != std::errc::file_exists) {
      ec.clear();
      fs::copy_file(target, second, fs::copy_options::none, ec);
    }
    if (ec == std::errc::file_exists) continue;
    if (ec) return ec.value();
    const int error = FileOps().rename(second, backup);
    if (error != 0) fs::remove(second, ec);
    return error;
  }
  return EEXIST;
}

void SetNameCodePage(int codePage) { g_nameCodePage = codePage; }
int NameCodePage() { return g_nameCodePage; }

std::size_t AnsiLength(std::u16string_view text) { return plat::EncodeCodePage(text, g_nameCodePage).bytes.size(); }

fs::path SymbolPath(std::u16string_view text) { return plat::ToFileSystemPath(text); }

void CopyName(char16_t* out, std::u16string_view text, std::size_t limit) {
  const std::size_t n = std::min(text.size(), limit);
  std::copy_n(text.data(), n, out);
  out[n] = u'\0';
}

std::int32_t CheckSymbolFolderPath(std::u16string_view path) {
  std::u16string folder(path.substr(0, kNameUnits - 1));
  if (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  if (folder.size() == 2 && folder[1] == u':') return kOk;
  bool isDirectory = false;
  if (FileStatus(SymbolPath(folder), isDirectory) != 0) return kErrFolderNotFound;
  return isDirectory ? kOk : kErrNotAFolder;
}

std::int32_t CheckSymbolFilePath(std::u16string_view path) {
  bool isDirectory = false;
  if (FileStatus(SymbolPath(path), isDirectory) != 0) return kErrFileNotFound;
  return isDirectory ? kErrPathIsFolder : kOk;
}

bool CheckSymbolFileName(std::u16string_view name) {
  const plat::PathParts parts = plat::SplitPath(name);
  if (AnsiLength(name) > 255) return false;
  if (HasBadNameChar(parts.name)) return false;
  const std::u16string& ext = parts.extension;
  return ext.empty() || (ext[0] == u'.' && !HasBadNameChar(std::u16string_view(ext).substr(1)));
}

int FileCauseFromErrno(int error) {
  switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case EINVAL: case ELOOP: case EXDEV: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: return 5;
    case EBADF: return 6;
    case ENOTEMPTY: return 7;
    case EMLINK: return 8;
    case ESPIPE: return 9;
    case EIO: return 10;
    case EBUSY: case ETXTBSY: return 11;
    case ENOLCK: case EDEADLK: return 12;
    case ENOSPC: case EDQUOT: case EFBIG: return 13;
    default: return 1;
  }
}

std::int32_t CodeForFileCause(int cause) {
  static constexpr std::int32_t kCodes[] = {147, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 144, 142, 143};
  return cause >= 1 && cause <= 14 ? kCodes[cause - 1] : kErrWriteFailed;
}

int SymbolRead(const char16_t* folder, const char16_t* fileName, TAG_SymbolData* data) {
  if (folder == nullptr || fileName == nullptr || data == nullptr) {
    SetErrorCode(kErrMissingArgument);
    return 0;
  }
  try {
    std::memset(data, 0, sizeof *data);
    std::int32_t code = CheckSymbolFolderPath(folder);
    const std::u16string path = std::u16string(folder) + fileName;
    if (code == kOk) code = CheckSymbolFilePath(path);
    if (code != kOk) {
      SetErrorCode(code);
      return 0;
    }
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(FileOps().open(SymbolPath(path)));
    if (!file && errno == EFBIG) {
      SymbolDataInit(data);
      SetErrorCode(kErrMemory);
      return 0;
    }
    std::uint8_t count[4];
    if (!file || std::fread(data->header.bytes, 1, kHeaderSize, file.get()) != kHeaderSize ||
        std::fread(count, 1, 4, file.get()) != 4) {
      SetErrorCode(kErrCannotRead);
      return 0;
    }
    data->count = plat::GetI32(count, 0);
    code = ReadPoints(file.get(), data);
    if (code == kErrMemory) SymbolDataInit(data);
    SetErrorCode(code);
    return code == kOk ? 1 : 0;
  } catch (...) {
    SymbolDataFree(data);
    SetErrorCode(kErrReadFailed);
    return 0;
  }
}

int SymbolWrite(const char16_t* folder, const char16_t* fileName, const TAG_SymbolData* data) {
  LastWrittenName()[0] = u'\0';
  LastWrittenFolder().clear();
  // A record whose arrays cannot hold its count is as good as no record.
  if (folder == nullptr || fileName == nullptr || data == nullptr || data->count < 0 ||
      (data->count > 0 && (data->points == nullptr || data->codes == nullptr))) {
    SetErrorCode(kErrMissingArgument);
    return 0;
  }
  try {
    SymbolFileOps& ops = FileOps();
    std::int32_t code = CheckSymbolFolderPath(folder);
    if (code != kOk) {
      SetErrorCode(code);
      return 0;
    }
    const std::u16string name(fileName);
    if (!CheckSymbolFileName(name)) {
      SetErrorCode(kErrBadFileName);
      return 0;
    }
    const std::u16string stem = plat::SplitPath(name).name.substr(0, 255);
    const std::u16string targetText = std::u16string(folder) + name;
    const fs::path target = SymbolPath(targetText);
    auto codeOf = [](int error) { return CodeForFileCause(FileCauseFromErrno(error)); };
    const std::int32_t existing = CheckSymbolFilePath(targetText);
    if (existing == kErrPathIsFolder) {
      SetErrorCode(kErrCannotCreate);
      return 0;
    }
    // The new contents go to a file of their own beside the target. The target and its ".Old"
    // are touched only once that file is whole, so a write that fails (a full disk) leaves both
    // as they were.
    const std::string written =
        (target.parent_path() / ("." + target.filename().native() + ".new-")).native() + UniqueStem() + "-";
    fs::path temporary;
    std::FILE* file = nullptr;
    int createError = EEXIST;
    for (int attempt = 0; attempt < 100 && createError == EEXIST; ++attempt) {
      temporary = written + std::to_string(attempt);
      createError = ops.create(temporary, file);
    }
    if (createError != 0) {
      SetErrorCode(kErrCannotCreate);
      return 0;
    }
    // The file keeps the permissions of the one it replaces.
    if (existing == kOk) {
      std::error_code ec;
      const fs::perms kept = fs::status(target, ec).permissions();
      if (!ec) fs::permissions(temporary, kept, ec);
    }
    // The new file goes; a failure there is the one reported.
    auto discard = [&](std::int32_t failure) {
      if (const int error = ops.remove(temporary); error != 0) failure = codeOf(error);
      SetErrorCode(failure);
      return 0;
    };
    std::int32_t failure = kOk;
    try {
      const std::vector<std::uint8_t> bytes = SymbolFileBytes(*data);
      if (const int error = ops.write(file, bytes.data(), bytes.size()); error != 0) failure = codeOf(error);
    } catch (...) {
      failure = kErrWriteFailed;
    }
    if (const int error = ops.close(file); error != 0 && failure == kOk) failure = codeOf(error);
    if (failure != kOk) return discard(failure);
    if (existing == kOk) {
      const fs::path backup = SymbolPath(std::u16string(folder) + stem + u".Old");
      if (const int error = KeepAsBackup(target, backup); error != 0) return discard(codeOf(error));
    }
    if (const int error = ops.rename(temporary, target); error != 0) return discard(codeOf(error));
    CopyName(LastWrittenName(), name, 255);
    LastWrittenFolder() = folder;
    SetErrorCode(kOk);
    return 1;
  } catch (...) {
    SetErrorCode(kErrWriteFailed);
    return 0;
  }
}

}  // namespace tvsymbolrw
