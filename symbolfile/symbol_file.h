#pragma once
// Reading and writing symbol files (.pcf): the path and name checks, the reader, and the writer
// that keeps the replaced file as ".Old" once the new file is whole.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "symbolfile/symbol_data.h"

namespace tvsymbolrw {

// Each returns 0 or the errno value of the failure. Tests swap single operations to make a
// step fail; everything else goes to the file system.
struct SymbolFileOps {
  std::function<std::FILE*(const std::filesystem::path&)> open;  // for reading; null on failure
  std::function<int(const std::filesystem::path&)> remove;
  std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
  std::function<int(const std::filesystem::path&, std::FILE*& file)> create;
  std::function<int(std::FILE* file, const std::uint8_t* bytes, std::size_t size)> write;
  std::function<int(std::FILE* file)> close;
};
SymbolFileOps& FileOps();
SymbolFileOps DefaultFileOps();

// The code page of the 8-bit form of names, whose length the name rules limit.
void SetNameCodePage(int codePage);
int NameCodePage();
// The length of a text in that code page, in bytes.
std::size_t AnsiLength(std::u16string_view text);

// Folder and file name texts as the callers give them, joined by plain concatenation; a
// backslash counts as a separator.
std::filesystem::path SymbolPath(std::u16string_view text);

std::int32_t CheckSymbolFolderPath(std::u16string_view path);
std::int32_t CheckSymbolFilePath(std::u16string_view path);
bool CheckSymbolFileName(std::u16string_view name);

// The causes of a failed file operation, numbered as the stored messages expect, and the code
// each leaves.
int FileCauseFromErrno(int error);
std::int32_t CodeForFileCause(int cause);

// Makes `backup` hold what `target` holds (a second name of it, or a copy), an older backup
// replaced in one step; 0, or the errno value of the failure with `backup` as it was. The last
// step is FileOps().rename onto `backup`.
int KeepAsBackup(const std::filesystem::path& target, const std::filesystem::path& backup);

// The bytes of a symbol file holding `data`: header, count, then each point and its code.
std::vector<std::uint8_t> SymbolFileBytes(const TAG_SymbolData& data);

// Both set the module's code; 1 on success, 0 on failure.
int SymbolRead(const char16_t* folder, const char16_t* fileName, TAG_SymbolData* data);
int SymbolWrite(const char16_t* folder, const char16_t* fileName, const TAG_SymbolData* data);

// Copies at most kNameUnits - 1 units and a NUL.
void CopyName(char16_t* out, std::u16string_view text, std::size_t limit = kNameUnits - 1);

}  // namespace tvsymbolrw
