#pragma once
// Profile (INI) files with the rules of the platform's private-profile functions, which the
// programs' own files depend on:
// - section and key names compare ignoring case; blanks around names and values are dropped;
//   a value in matching quotes ('' or "") is read without them;
// - a missing file, section or key reads as the default text, whose trailing blanks are dropped;
// - a value longer than the buffer is cut to size - 1 characters and the count says so; name
//   lists (sections, keys, a section's lines) are null-separated with a closing null, and a list
//   that does not fit is cut and ends in two nulls, the count being size - 2;
// - writing with a null key removes the section, with a null value removes the key, and with
//   section, key and value all null flushes (every write is already on disk here).
//
// Files keep their encoding: UTF-16LE or UTF-16BE with a byte-order mark, UTF-8 with or without
// one, or an 8-bit code page (SetProfileCodePage, 1252 unless set) for files that are not UTF-8.
// A new file is UTF-8 with CR LF line ends. Every write reads the file and replaces it atomically
// under a lock on a private lock file beside it (LockFileBeside), so that two writers in
// different processes, whatever their environments, do not lose each other's changes; no other
// user can take that lock, and a writer that cannot have it within a few seconds fails rather
// than waits on. A write never goes through a link at the name, nor replaces a file it could not
// read (only a missing file is taken as empty) or one put at the name while it worked.
//
// Null pointers stand for the null arguments of those rules; the path is a file-system path.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace plat {

std::uint32_t GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                                      char16_t* buffer, std::uint32_t size, const std::filesystem::path& file);
// The whole value, without a buffer limit.
std::u16string GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                                       const std::filesystem::path& file);
// A decimal number with an optional sign, read up to the first other character; the default when
// the key is missing or empty.
int GetPrivateProfileInt(const char16_t* section, const char16_t* key, int defaultValue,
                         const std::filesystem::path& file);
// The section's "key=value" lines as a null-separated list.
std::uint32_t GetPrivateProfileSection(const char16_t* section, char16_t* buffer, std::uint32_t size,
                                       const std::filesystem::path& file);
std::uint32_t GetPrivateProfileSectionNames(char16_t* buffer, std::uint32_t size, const std::filesystem::path& file);

// False, with the file untouched, when the file cannot be read or written, when its name is a
// link or no regular file, when the section is null but the key or value is not, when a name or value holds a line break (or the section a ']', the
// key a '=' or a leading '[' or ';'), which would not read back as written, or when an 8-bit
// file's code page lacks a character of the text.
bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const std::filesystem::path& file);
// Whether the three texts would be written and read back as given (the checks above).
bool ProfileEntryWritable(std::u16string_view section, std::u16string_view key, std::u16string_view value);

// A record as two upper-case hexadecimal digits a byte and a checksum byte (the byte sum modulo
// 256). Reading succeeds only for a value of exactly that length with a matching checksum. A null
// record deletes the key.
bool GetPrivateProfileStruct(const char16_t* section, const char16_t* key, void* data, std::uint32_t size,
                             const std::filesystem::path& file);
bool WritePrivateProfileStruct(const char16_t* section, const char16_t* key, const void* data, std::uint32_t size,
                               const std::filesystem::path& file);

// The file parsed once, as the functions above read it (a missing file reads as empty), for
// readers that ask many values of one file.
class ProfileDocument;
ProfileDocument ReadProfileDocument(const std::filesystem::path& file);
// Several changes as one write: under the writers' lock the file is read afresh, `change` edits
// it and says whether it changed anything, and the file is replaced once, so a reader, or a
// writer killed half-way, sees all of the changes or none. False, with the file untouched, when
// it cannot be locked, read or written, or when the file's code page lacks a character of the
// text; then `error` says why: device_or_resource_busy when another program holds the lock,
// too_many_symbolic_link_levels for a link at the name, operation_canceled when another hand
// replaced the file meanwhile, illegal_byte_sequence for the code page; `lockFile` then names the
// lock file when it was the lock that could not be had (held, or not this user's own: planted in a
// shared folder by another user), and is left empty otherwise.
bool ModifyPrivateProfile(const std::filesystem::path& file, const std::function<bool(ProfileDocument&)>& change,
                          std::error_code* error = nullptr, std::filesystem::path* lockFile = nullptr);
// A record's value as WritePrivateProfileStruct writes it.
std::u16string EncodeProfileStruct(const void* data, std::uint32_t size);
// A stored value as the functions above give it: one pair of matching quotes removed.
std::u16string UnquoteProfileValue(std::u16string_view value);

// The code page of profile files that are neither UTF-16 nor UTF-8.
void SetProfileCodePage(int codePage);

// The parsed form of one file, for the functions above and for tests and fuzzing.
class ProfileDocument {
 public:
  enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, CodePage };

  static ProfileDocument Parse(std::string_view bytes, int codePage);
  // False when the file's code page lacks a character of the text.
  bool Serialize(std::string& bytes) const;

  Encoding encoding() const { return encoding_; }
  const std::vector<std::u16string>& lines() const { return lines_; }

  // The value as it stands in the file (blanks dropped, quotes kept); null when missing.
  const std::u16string* FindValue(std::u16string_view section, std::u16string_view key) const;
  std::vector<std::u16string> SectionNames() const;
  std::vector<std::u16string> KeyNames(std::u16string_view section) const;
  std::vector<std::u16string> SectionLines(std::u16string_view section) const;
  // The section's keys with their values as FindValue gives them, in file order.
  std::vector<std::pair<std::u16string, std::u16string>> Entries(std::u16string_view section) const;
  // A value as GetPrivateProfileInt reads it.
  int GetInt(std::u16string_view section, std::u16string_view key, int defaultValue) const;
  // A stored value as GetPrivateProfileStruct reads it: false unless it is a whole record of
  // `size` bytes with its checksum.
  static bool DecodeStruct(std::u16string_view value, void* data, std::uint32_t size);

  // Each returns whether the document changed.
  bool SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  bool DeleteKey(std::u16string_view section, std::u16string_view key);
  bool DeleteSection(std::u16string_view section);

 private:
  struct Parsed {
    enum Kind { Other, Section, Entry } kind = Other;
    std::u16string name;   // section name or key
    std::u16string value;  // entry value
    bool hasEquals = false;
  };
  static Parsed ParseLine(std::u16string_view line);
  void Reparse();
  // The lines of the first section of that name: its header (npos for the entries before the
  // first header, which form the section ""), and its content lines [begin, end).
  struct Range {
    bool found = false;
    std::size_t header = 0, begin = 0, end = 0;
  };
  Range FindSection(std::u16string_view section) const;
  std::size_t ContentEnd(std::size_t begin) const;

  Encoding encoding_ = Encoding::Utf8;
  int codePage_ = 1252;
  std::u16string newline_ = u"\r\n";
  std::vector<std::u16string> lines_;
  std::vector<Parsed> parsed_;
};

}  // namespace plat
