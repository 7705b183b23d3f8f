#pragma once
// The rules a name typed into the save and folder dialogs must pass, as pure functions: each
// gives 0 or the id of the message that refuses the name.

#include <string>
#include <string_view>

namespace tvsymbolrw {

inline constexpr std::size_t kMaxTypedNameBytes = 64;

// The file name a typed symbol name saves as: ".pcf" is added unless the text ends in it (in any
// letter case).
std::u16string SymbolFileNameFor(std::u16string_view typed);
// 0, 145 (not a usable name, or it starts with a dot) or 131 (longer than 64 bytes in the
// 8-bit code page).
unsigned CheckTypedSymbolName(std::u16string_view typed);
// 0, 1 (unusable characters), 3 (empty or ending in a separator), 4 (exists) or 131 (too long)
// for a new group folder under `parent`.
unsigned CheckNewFolderName(std::u16string_view parent, std::u16string_view name);
// `folder` with a separator at its end when it lacks one.
std::u16string WithSeparator(std::u16string_view folder);

}  // namespace tvsymbolrw
