#pragma once
// The outline clipart library on disk as the design program uses it: symbol files (.pcf) read and
// written, the messages of their error codes, the user's clipart folder and its groups' files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "symbolfile/symbol_data.h"

namespace plat {
class Window;
}

// 1 when the file was read: the record holds its header, count and two new arrays (freed with
// tvsymbolrw::SymbolDataFree). Otherwise a negative code of the clipart error table and no arrays:
// a missing name, file or folder, an unreadable or short file, or a header that is not a symbol's.
int ReadSymbolFile(std::u16string_view folder, std::u16string_view fileName, TAG_SymbolData* data);
// Writes the record as `folder` + `fileName`; 1 on success, else a negative code. The new file takes
// the old one's place in one rename, so a reader sees the old or the new symbol, never a part; the
// file it replaces is kept beside it as "<name>.Old" once the new one is whole (a save that fails
// leaves the file and its older copy as they were).
int WriteSymbolFile(std::u16string_view folder, std::u16string_view fileName, const TAG_SymbolData* data);

// The message that reports a code of the reader (`registering` false) or the writer.
unsigned ClipartErrorMessage(int code, bool registering);

namespace clipart {

// The folder the clipart groups live in: the symbol folder setting, or, where the user may not
// write there, the folder of that name in the user's data folder (made when missing, with a copy
// of the installed library). What the making of that copy has to say (files it left out, why the
// installed folder is used instead) is told in a box.
std::filesystem::path UserClipartFolder();
// The names, without their extension, of the symbol files of a group, in name order.
std::vector<std::u16string> ListSymbolNames(const std::filesystem::path& group);
// The message box of a folder that cannot be listed: the system's text for `error`, captioned "Error".
void ShowFolderError(const std::filesystem::path& folder, plat::Window* owner);

}  // namespace clipart
