// Name rules of the save and folder dialogs.

#include "symbolfile/save_names.h"

#include <filesystem>

#include "platform/base/text.h"
#include "symbolfile/symbol_file.h"

namespace tvsymbolrw {

// Turns typed text into file names and folder paths, and refuses unusable names with the id of the
// first rule that fails. Text already ending in .pcf is kept, so "A.PCF" stays as typed while
// "a.pc" becomes "a.pc.pcf".
std::u16string SymbolFileNameFor(std::u16string_view typed) {
  if (typed.size() >= 4 && plat::EqualsNoCase(typed.substr(typed.size() - 4), u".pcf")) return std::u16string(typed);
  return std::u16string(typed) + u".pcf";
}

unsigned CheckTypedSymbolName(std::u16string_view typed) {
  if (!CheckSymbolFileName(typed) || (!typed.empty() && typed[0] == u'.')) return 145;
  if (AnsiLength(typed) > kMaxTypedNameBytes) return 131;
  return 0;
}

std::u16string WithSeparator(std::u16string_view folder) {
  std::u16string text(folder);
  // Empty text stays empty, so a name joined to it does not turn into a path at the root.
  if (!text.empty() && text.back() != u'/' && text.back() != u'\\') text += u'/';
  return text;
}

unsigned CheckNewFolderName(std::u16string_view parent, std::u16string_view name) {
  if (!CheckSymbolFileName(name)) return 1;
  if (name.empty() || name.back() == u'\\' || name.back() == u'/') return 3;
  std::error_code ec;
  if (std::filesystem::exists(SymbolPath(WithSeparator(parent) + std::u16string(name)), ec)) return 4;
  if (AnsiLength(name) > kMaxTypedNameBytes) return 131;
  return 0;
}

}  // namespace tvsymbolrw
