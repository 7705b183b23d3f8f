/*
 * Reads folders of text files into sets of strings, blocks and file names, and answers look-ups by
 * number. A named folder is searched for under the resource roots, its files are parsed one after
 * another into one set, and a language set is paired with a fallback that is asked second.
 * Look-ups go to one process-wide pair behind a mutex, unless the current thread has a module's
 * pair in its thread-local pointer. A counter rises whenever either of them is switched, so that
 * callers can tell when a text they kept is out of date. The bytes of file resources are read from
 * disk at each request, not at load.
 */
#include "resources.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Takes the first word off `s` and leaves the rest trimmed: from STRING 5 "a b" it returns STRING
// and leaves 5 "a b". Without a blank, find_first_of gives npos, which min brings down to the
// length; an empty `s` gives an empty word.
std::string_view NextWord(std::string_view& s) {
  s = TrimBlanks(s);
  const std::size_t end = std::min(s.find_first_of(" \t"), s.size());
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  s = TrimBlanks(s);
  return word;
}

// The test for empty is needed because all_of is true of an empty range.
bool IsKind(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
}

// A quoted text with the escapes of the resource files; false with the cause.
bool Unescape(std::string_view s, std::u16string& out, std::string& error) {
  // The length test comes first because a lone quote is both the first and the last character.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    error = "a quoted text was expected";
    return false;
  }
  s = s.substr(1, s.size() - 2);
  std::string utf8;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') {
      error = "a quote inside a text is written \\\"";
      return false;
    }
    if (s[i] != '\\') {
      utf8.push_back(s[i]);
      continue;
    }
    if (++i == s.size()) {
      error = "a text ends in a lone backslash";
      return false;
    }
    switch (s[i]) {
      case 'n': utf8.push_back('\n'); break;
      case 'r': utf8.push_back('\r'); break;
      case 't': utf8.push_back('\t'); break;
      case '\\': utf8.push_back('\\'); break;
      case '"': utf8.push_back('"'); break;
      default:
        error = std::string("unknown escape \\") + s[i];
        return false;
    }
  }
  // Converted in one go at the end, so characters of several bytes, copied byte by byte above, are
  // whole again.
  out = FromUtf8(utf8);
  return true;
}

// Lists the places without checking that they exist; FindResourceFolder does that. An empty
// environment variable counts as unset.
std::vector<fs::path> ResourceRoots() {
  std::vector<fs::path> roots;
  if (const char* moved = std::getenv("TAVIK_RESOURCE_DIR"); moved && *moved) roots.emplace_back(moved);
  const fs::path program = ProgramFolder();
  roots.push_back(program / "resources");
  roots.push_back((program / ".." / "share" / "tavik" / "resources").lexically_normal());
  return roots;
}

// Guards g_program only; the version is atomic and the module pointer belongs to its thread.
std::mutex g_programMutex;
Resources g_program;
// Starts at 1, so a caller can use 0 for having looked nothing up yet.
std::atomic<std::uint64_t> g_programVersion{1};
// The innermost ModuleResources of this thread; null outside any.
thread_local const Resources* t_moduleResources = nullptr;

}  // namespace

// Adds to what the set already holds, a repeated kind and id replacing the earlier entry. After a
// failure the entries before the bad line remain, so LoadFolder throws the whole set away.
bool ResourceSet::Parse(std::string_view text, const fs::path& folder, std::string* error) {
  std::size_t lineNo = 0;
  std::string cause;
  auto fail = [&](const std::string& message) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + message;
    return false;
  };
  if (ToUtf8(FromUtf8(text)) != text) return fail("the file is not UTF-8 text");
  // A block being read: its kind, id and lines.
  std::string blockKind;
  std::uint32_t blockId = 0;
  std::string block;
  bool inBlock = false;
  while (!text.empty()) {
    ++lineNo;
    const std::size_t eol = text.find('\n');
    const std::string_view raw = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    std::string_view line = TrimBlanks(raw);
    // Within a block, comments, empty lines and indentation are content. A line that is END once
    // trimmed closes it, so a block cannot hold such a line itself.
    if (inBlock) {
      if (line == "END") {
        blocks_[{blockKind, blockId}] = std::move(block);
        block.clear();
        inBlock = false;
      } else {
        std::string_view keep = raw;
        if (!keep.empty() && keep.back() == '\r') keep.remove_suffix(1);
        block.append(keep).push_back('\n');
      }
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    const std::string_view kind = NextWord(line);
    if (!IsKind(kind)) return fail("a line starts with a resource kind such as STRING");
    const std::string_view idText = NextWord(line);
    std::uint32_t id = 0;
    // The number must use up the whole word: 12x stops early, -1 does not start, and 4294967296 is
    // out of range.
    const auto r = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (idText.empty() || r.ec != std::errc() || r.ptr != idText.data() + idText.size())
      return fail("a resource id is a number from 0 to 4294967295");
    // Tested before the empty rest of the line, so a STRING without text is an error and does not
    // open a block.
    if (kind == "STRING") {
      std::u16string value;
      if (!Unescape(line, value, cause)) return fail(cause);
      strings_[id] = std::move(value);
    } else if (line.empty()) {
      blockKind = std::string(kind);
      blockId = id;
      inBlock = true;
    } else {
      std::u16string relative;
      if (!Unescape(line, relative, cause)) return fail(cause);
      const fs::path file(ToUtf8(relative));
      // Looks at the name alone, so even a/../b is refused. Whether the file exists shows only
      // when LoadFile reads it.
      if (file.is_absolute() || std::any_of(file.begin(), file.end(), [](const fs::path& p) { return p == ".."; }))
        return fail("a resource file is named relative to its folder, inside it");
      files_[{std::string(kind), id}] = folder / file;
    }
  }
  if (inBlock) return fail(blockKind + " " + std::to_string(blockId) + " has no END");
  return true;
}

std::unique_ptr<ResourceSet> ResourceSet::LoadFolder(const fs::path& folder, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (error) *error = folder.string() + ": no such resource folder";
    return nullptr;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".res") files.push_back(entry.path());
  // A directory is listed in no fixed order; sorting settles which file wins when two define the
  // same id.
  std::sort(files.begin(), files.end());
  auto set = std::make_unique<ResourceSet>();
  for (const auto& file : files) {
    std::string text, cause;
    if (const auto readError = ReadWholeFile(file, text); readError) {
      if (error) *error = file.string() + ": " + readError.message();
      return nullptr;
    }
    if (!set->Parse(text, folder, &cause)) {
      if (error) *error = file.string() + ", " + cause;
      return nullptr;
    }
  }
  return set;
}

// The pointer leads into the set and is good only while the set lives.
const std::u16string* ResourceSet::FindString(std::uint32_t id) const {
  const auto it = strings_.find(id);
  return it == strings_.end() ? nullptr : &it->second;
}

const std::string* ResourceSet::FindBlock(std::string_view kind, std::uint32_t id) const {
  const auto it = blocks_.find({std::string(kind), id});
  return it == blocks_.end() ? nullptr : &it->second;
}

// The map is ordered by kind and then by id, so the ids of one kind come out ascending.
std::vector<std::uint32_t> ResourceSet::BlockIds(std::string_view kind) const {
  std::vector<std::uint32_t> ids;
  for (const auto& [key, block] : blocks_) {
    if (key.first == kind) ids.push_back(key.second);
  }
  return ids;
}

std::optional<std::vector<std::uint8_t>> ResourceSet::LoadFile(std::string_view kind, std::uint32_t id) const {
  const auto it = files_.find({std::string(kind), id});
  if (it == files_.end()) return std::nullopt;
  std::string bytes;
  // A result that tests true is an error, as in LoadFolder.
  if (ReadWholeFile(it->second, bytes)) return std::nullopt;
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

fs::path FindResourceFolder(std::u16string_view name) {
  const fs::path relative(ToUtf8(name));
  if (name.empty() || relative.is_absolute() ||
      std::any_of(relative.begin(), relative.end(), [](const fs::path& p) { return p == ".." || p == "."; }))
    return {};
  std::error_code ec;
  for (const auto& root : ResourceRoots())
    if (fs::is_directory(root / relative, ec)) return root / relative;
  return {};
}

std::u16string_view LanguageCode(int language) {
  static constexpr std::u16string_view codes[] = {u"Jpn", u"Eng", u"Sch", u"Tch", u"Kor", u"Ger",
                                                  u"Fra", u"Ned", u"Ita", u"Swe", u"Nor", u"Den"};
  // Language 1 takes codes[0] and 12 takes codes[11]; the bound must follow the length of the
  // table.
  return language >= 1 && language <= 12 ? codes[language - 1] : std::u16string_view();
}

// A folder that is missing or does not parse gives a null set and no error; languageLoaded tells
// of the first set only.
Resources Resources::Load(std::u16string_view language, std::u16string_view fallback) {
  auto load = [](std::u16string_view name) -> std::shared_ptr<const ResourceSet> {
    const fs::path folder = FindResourceFolder(name);
    if (folder.empty()) return nullptr;
    return ResourceSet::LoadFolder(folder);
  };
  auto fallbackSet = load(fallback);
  // When both names are the same, one set is shared and the folder is not parsed twice.
  auto languageSet = language == fallback ? fallbackSet : load(language);
  return Resources(std::move(languageSet), std::move(fallbackSet));
}

const std::u16string* Resources::FindString(std::uint32_t id) const {
  // A string that is present but empty counts as found and hides the fallback's.
  if (language_)
    if (const auto* s = language_->FindString(id)) return s;
  return fallback_ ? fallback_->FindString(id) : nullptr;
}

std::u16string Resources::String(std::uint32_t id) const {
  const auto* s = FindString(id);
  return s ? *s : std::u16string();
}

int Resources::LoadString(std::uint32_t id, char16_t* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  const auto* s = FindString(id);
  // One place is kept for the null: with size 5, "abcdef" gives "abcd" and returns 4. A missing id
  // leaves an empty text in the buffer.
  const std::size_t n = s ? std::min<std::size_t>(s->size(), std::size_t(size - 1)) : 0;
  if (s) std::copy_n(s->begin(), n, buffer);
  buffer[n] = u'\0';
  return int(n);
}

const std::string* Resources::FindBlock(std::string_view kind, std::uint32_t id) const {
  if (language_)
    if (const auto* b = language_->FindBlock(kind, id)) return b;
  return fallback_ ? fallback_->FindBlock(kind, id) : nullptr;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadFile(std::string_view kind, std::uint32_t id) const {
  // The fallback answers too when the language set has the id but its file cannot be read, as both
  // cases give nullopt.
  if (language_)
    if (auto bytes = language_->LoadFile(kind, id)) return bytes;
  return fallback_ ? fallback_->LoadFile(kind, id) : std::nullopt;
}

void SetProgramResources(Resources resources) {
  std::lock_guard lock(g_programMutex);
  g_program = std::move(resources);
  // Raised after the new resources are in place, so whoever sees the new number finds them and not
  // the old ones.
  g_programVersion.fetch_add(1, std::memory_order_release);
}

const Resources& ProgramResources() {
  if (t_moduleResources) return *t_moduleResources;
  // The lock covers only the making of the reference, which is used after it is released. That is
  // why the resources must not be replaced while another thread looks things up.
  std::lock_guard lock(g_programMutex);
  return g_program;
}

ModuleResources::ModuleResources(Resources resources)
    : resources_(std::move(resources)), outer_(t_moduleResources) {
  // The pointer leads to this object's own member, so the object must stay where it was made.
  t_moduleResources = &resources_;
  g_programVersion.fetch_add(1, std::memory_order_release);
}

ModuleResources::~ModuleResources() {
  // Ending these out of order would put back a pointer to an object already gone.
  t_moduleResources = outer_;
  // Texts kept from the module must not be used for the outer set, so its end counts as a change
  // as well. The counter is shared, so other threads look their texts up again too.
  g_programVersion.fetch_add(1, std::memory_order_release);
}

std::uint64_t ProgramResourcesVersion() { return g_programVersion.load(std::memory_order_acquire); }

}  // namespace plat
