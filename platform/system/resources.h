#pragma once
// Resources by numeric id, one set per user-interface language, in place of the language resource
// libraries. A set is a folder of text files ("*.res") under a resource root:
//
//   # comment
//   STRING 43318 "Unable to load the necessary configuration file. \nRe-install ..."
//   BITMAP 291 "bitmaps/circle.png"       file resources: the path is relative to the folder
//   ICON 128 "icons/tavik.png"
//   DIALOG 236                            block resources: the lines up to END, kept as they
//     ...                                 are for the user-interface layer to read
//   END
//
// Strings take the escapes \n (line break), \r (carriage return), \t (tab), \\ and \". Any upper-case word names a
// kind; STRING is the string table, a quoted path makes a file resource, a line break a block.
//
// Resource roots, first match wins: $TAVIK_RESOURCE_DIR, <program folder>/resources,
// <program folder>/../share/tavik/resources.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class ResourceSet {
 public:
  // Reads every *.res file of the folder, in name order. Null, with the file, line and cause in
  // `error`, when the folder is missing or a file does not parse.
  static std::unique_ptr<ResourceSet> LoadFolder(const std::filesystem::path& folder, std::string* error = nullptr);
  // Parses one file's text into this set; false with the line and cause in `error`.
  bool Parse(std::string_view text, const std::filesystem::path& folder, std::string* error = nullptr);

  const std::u16string* FindString(std::uint32_t id) const;
  const std::string* FindBlock(std::string_view kind, std::uint32_t id) const;
  // The ids of the blocks of one kind, in order.
  std::vector<std::uint32_t> BlockIds(std::string_view kind) const;
  // The bytes of a file resource; nullopt when the id is missing or its file cannot be read.
  std::optional<std::vector<std::uint8_t>> LoadFile(std::string_view kind, std::uint32_t id) const;

 private:
  std::map<std::uint32_t, std::u16string> strings_;
  std::map<std::pair<std::string, std::uint32_t>, std::string> blocks_;
  std::map<std::pair<std::string, std::uint32_t>, std::filesystem::path> files_;
};

// The folder of a set by its name ("Eng", or "tvsymbolrw/Jpn" for a module's own sets); empty
// when no root holds it or the name is not a plain relative name.
std::filesystem::path FindResourceFolder(std::u16string_view name);

// The three-letter names of the user-interface languages 1 to 12 (1 "Jpn", 2 "Eng", ...); empty
// for any other number.
std::u16string_view LanguageCode(int language);

// A program's resources: the set of its user-interface language and the fallback set (English),
// which answers the ids the language set lacks and everything when the language set is missing.
class Resources {
 public:
  Resources() = default;
  static Resources Load(std::u16string_view language, std::u16string_view fallback = u"Eng");
  Resources(std::shared_ptr<const ResourceSet> language, std::shared_ptr<const ResourceSet> fallback)
      : language_(std::move(language)), fallback_(std::move(fallback)) {}

  // False when the language set was not found or did not load; the caller tells the user.
  bool languageLoaded() const { return language_ != nullptr; }

  const std::u16string* FindString(std::uint32_t id) const;
  std::u16string String(std::uint32_t id) const;  // empty when missing
  // Copies at most size - 1 characters and a null; the count copied, 0 for a missing id.
  int LoadString(std::uint32_t id, char16_t* buffer, int size) const;
  const std::string* FindBlock(std::string_view kind, std::uint32_t id) const;
  std::optional<std::vector<std::uint8_t>> LoadFile(std::string_view kind, std::uint32_t id) const;

 private:
  std::shared_ptr<const ResourceSet> language_;
  std::shared_ptr<const ResourceSet> fallback_;
};

// The resources of this program, used by the look-ups of the user-interface layer. Set once at
// start-up, before other threads look things up. On a thread inside a ModuleResources, the look-ups
// answer from that module's set instead.
void SetProgramResources(Resources resources);
const Resources& ProgramResources();
// Changes with every SetProgramResources and every ModuleResources begun or ended: a text looked up
// once may be kept while this stays.
std::uint64_t ProgramResourcesVersion();

// A loaded module's own resource set (a driver's pages, a port's dialogs, the symbol library's
// messages) for the look-ups made on this thread while it lives. The platform layer is one per
// process, so a module holds one around each entry point that builds or runs its windows, in place
// of changing the program's; the set before it answers again when it ends. Nests; lives on one
// thread, in the reverse order of its making.
class ModuleResources {
 public:
  explicit ModuleResources(Resources resources);
  ~ModuleResources();
  ModuleResources(const ModuleResources&) = delete;
  ModuleResources& operator=(const ModuleResources&) = delete;

 private:
  Resources resources_;
  const Resources* outer_;
};

}  // namespace plat
