/*
 * Reads and edits INI-style files by turning bytes into lines, and lines into sections and
 * entries. Readers go through Load, which parses the file afresh on each call, and then query the
 * document. Writers go through Modify, which lets a callback edit a freshly read document and
 * replaces the file only when the callback reports a change. In a document the raw lines are what
 * gets saved and the parsed lines are an index over them, matched by position, so an edit of the
 * lines must end in Reparse before the next lookup. Parse notes the encoding, code page and line
 * end, and Serialize uses them again.
 */
#include "profile_file.h"

#include <algorithm>
#include <atomic>

#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Read once per parse. A document keeps the code page it was parsed with, so a later change
// affects only files parsed after it.
std::atomic<int> g_codePage{kCodePageWestern};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Needs two characters at least, so a lone quote stays as it is, and so does a value whose ends
// differ. Blanks inside the quotes survive, which is how a value can keep leading or trailing
// blanks: Trim has already run on the outside.
std::u16string Unquote(std::u16string_view value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::u16string(value);
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  // The bound is on i + 1, so an odd last byte is dropped rather than read past the end. Example:
  // the bytes AC 20 give 0x20AC in little-endian order and 0xAC20 in big-endian order.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
  }
  return out;
}

// Appends to `out`, so the caller puts the byte-order mark there first.
void EncodeUtf16(std::string& out, std::u16string_view text, bool bigEndian) {
  for (const char16_t c : text) {
    const char hi = char(c >> 8), lo = char(c & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
}

// Copies a list of names, each followed by a null, and a closing null; a list that does not fit
// is cut and closed with two nulls.
std::uint32_t CopyList(const std::vector<std::u16string>& items, char16_t* buffer, std::uint32_t size) {
  if (!buffer || size == 0) return 0;
  std::u16string list;
  for (const auto& item : items) list.append(item).push_back(u'\0');
  // The extra 1 is the closing null, which the returned count leaves out. Example: "ab" and "cd"
  // make six characters with their nulls; a buffer of 7 takes them all and returns 6, while a
  // buffer of 6 gets "ab", a null and "c", then two nulls, and returns 4. An empty list writes one
  // null and returns 0.
  if (list.size() + 1 <= size) {
    std::copy(list.begin(), list.end(), buffer);
    buffer[list.size()] = u'\0';
    return std::uint32_t(list.size());
  }
  // With room for one character the two closing nulls do not fit, and size - 2 would wrap round
  // because it is unsigned.
  if (size < 2) {
    buffer[0] = u'\0';
    return 0;
  }
  std::copy_n(list.begin(), size - 2, buffer);
  buffer[size - 2] = buffer[size - 1] = u'\0';
  return size - 2;
}

std::uint32_t CopyText(std::u16string_view text, char16_t* buffer, std::uint32_t size) {
  if (!buffer || size == 0) return 0;
  // One place is kept for the null. Example: "hello" into a buffer of 4 gives "hel" and returns 3.
  // A size of 0 has to be turned away before this, or size - 1 would wrap.
  const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = u'\0';
  return std::uint32_t(n);
}

ProfileDocument Load(const fs::path& file) {
  std::string bytes;
  // A missing or unreadable file reads as empty, as the defaults say; so does a folder or a pipe
  // at the name, which is never waited on.
  ReadRegularFile(file, bytes);
  return ProfileDocument::Parse(bytes, g_codePage.load());
}

}  // namespace

ProfileDocument ReadProfileDocument(const fs::path& file) { return Load(file); }
std::u16string UnquoteProfileValue(std::u16string_view value) { return Unquote(value); }

namespace {

bool HasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != std::u16string_view::npos; }

// Applies the changes to the file under the writers' lock, reading the file inside the lock. The
// lock is a file beside it, so every writer of the file takes the same one, whatever its
// environment. The file is read through a descriptor that follows no link and replaced where it
// is named, never through a link; only a file that is not there reads as empty: one that cannot
// be read is left as it is, and so is one that another hand put at the name meanwhile.
template <class F>
std::error_code Modify(const fs::path& file, F&& change, fs::path* lockFile = nullptr) {
  // Taken before the file is read and held until the function returns. Reading first would let
  // another writer's change slip in between and be overwritten.
  const BoundedLock lock(LockFileBeside(file));
  if (!lock.locked()) {
    if (lockFile) *lockFile = lock.file();
    return lock.error();
  }
  std::string bytes;
  // Identifies the file that was read; ReplaceFileRead gets it so as to replace that file and no
  // other.
  FileIdentity read;
  const std::error_code readError = ReadFileToReplace(file, bytes, &read);
  const bool missing = readError == std::errc::no_such_file_or_directory;
  // Any failure other than a missing file stops here. Going on would parse the empty `bytes` and
  // replace the real contents with just the new change.
  if (readError && !missing) return readError;
  ProfileDocument doc = ProfileDocument::Parse(bytes, g_codePage.load());
  // Returning here also means that deleting from a missing file does not create one.
  if (!change(doc)) return {};  // nothing to change is success, as deleting a missing key is
  if (!doc.Serialize(bytes)) return std::make_error_code(std::errc::illegal_byte_sequence);
  // For a missing file there is no identity to hand over, and nullopt says that none was read.
  return ReplaceFileRead(file, bytes, missing ? std::nullopt : std::optional<FileIdentity>(read),
                         SaveAccess::Shared);
}

std::u16string OrEmpty(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace

// ---- the document ----

ProfileDocument ProfileDocument::Parse(std::string_view bytes, int codePage) {
  ProfileDocument doc;
  doc.codePage_ = codePage;
  std::u16string text;
  // The marks are tested first, since they settle the encoding. Plain ASCII and empty files match
  // none of them and end up as Utf8 below.
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    doc.encoding_ = Encoding::Utf16Le;
    text = DecodeUtf16(bytes.substr(2), false);
  } else if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    doc.encoding_ = Encoding::Utf16Be;
    text = DecodeUtf16(bytes.substr(2), true);
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    doc.encoding_ = Encoding::Utf8Bom;
    text = FromUtf8(bytes.substr(3));
  } else if (ToUtf8(FromUtf8(bytes)) == bytes) {
    doc.encoding_ = Encoding::Utf8;
    text = FromUtf8(bytes);
  } else {
    doc.encoding_ = Encoding::CodePage;
    try {
      text = DecodeCodePage(bytes, codePage).text;
    } catch (const std::exception&) {
      // Recorded in the document as well, so that Serialize encodes with the page the text was
      // really decoded with.
      doc.codePage_ = kCodePageWestern;
      text = DecodeCodePage(bytes, kCodePageWestern).text;
    }
  }
  const std::size_t firstBreak = text.find(u'\n');
  // The first line break decides for the whole file, and Serialize then ends every line with it,
  // so mixed line ends become uniform on a write. A file without a break keeps the default CR LF.
  if (firstBreak != std::u16string::npos && (firstBreak == 0 || text[firstBreak - 1] != u'\r')) doc.newline_ = u"\n";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    // A last line without a line break still counts. A break at the very end adds no empty line,
    // because the loop stops once `start` reaches the size.
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    doc.lines_.emplace_back(line);
    start = end + 1;
  }
  doc.Reparse();
  return doc;
}

bool ProfileDocument::Serialize(std::string& bytes) const {
  std::u16string text;
  for (const auto& line : lines_) text.append(line).append(newline_);
  bytes.clear();
  switch (encoding_) {
    case Encoding::Utf16Le:
      bytes = "\xFF\xFE";
      EncodeUtf16(bytes, text, false);
      return true;
    case Encoding::Utf16Be:
      bytes = "\xFE\xFF";
      EncodeUtf16(bytes, text, true);
      return true;
    case Encoding::Utf8Bom:
      bytes = "\xEF\xBB\xBF" + ToUtf8(text);
      return true;
    case Encoding::Utf8:
      bytes = ToUtf8(text);
      return true;
    case Encoding::CodePage: {
      Encoded encoded = EncodeCodePage(text, codePage_);
      // `bytes` is already cleared here, so after a false return it holds nothing worth writing.
      if (encoded.unmappable) return false;
      bytes = std::move(encoded.bytes);
      return true;
    }
  }
  return false;
}

ProfileDocument::Parsed ProfileDocument::ParseLine(std::u16string_view line) {
  Parsed p;
  line = Trim(line);
  // A semicolon starts a comment only at the front of a line; in "a=1;b" the value is "1;b".
  if (line.empty() || line.front() == u';') return p;
  if (line.front() == u'[') {
    p.kind = Parsed::Section;
    const std::size_t close = line.find(u']');
    // Text after the bracket is ignored, and without a closing bracket the rest of the line is the
    // name. Example: in "[ab]x" `close` is 3, so two characters from position 1 give "ab"; "[ab"
    // gives "ab" too.
    p.name = Trim(line.substr(1, close == std::u16string_view::npos ? line.npos : close - 1));
    return p;
  }
  p.kind = Parsed::Entry;
  // The first equals sign splits the line: "a=b=c" is key "a" with value "b=c".
  const std::size_t eq = line.find(u'=');
  if (eq == std::u16string_view::npos) {
    // A line without an equals sign is an entry with an empty value. FindValue therefore finds it,
    // and a string read gives empty text, not the default.
    p.name = line;
    return p;
  }
  p.hasEquals = true;
  p.name = Trim(line.substr(0, eq));
  p.value = Trim(line.substr(eq + 1));
  return p;
}

// Rebuilds the index so that parsed_[i] describes lines_[i] again. This invalidates every pointer
// FindValue has handed out.
void ProfileDocument::Reparse() {
  parsed_.clear();
  parsed_.reserve(lines_.size());
  for (const auto& line : lines_) parsed_.push_back(ParseLine(line));
}

std::size_t ProfileDocument::ContentEnd(std::size_t begin) const {
  std::size_t end = begin;
  while (end < parsed_.size() && parsed_[end].kind != Parsed::Section) ++end;
  return end;
}

// Gives the first section of that name; later ones of the same name are not seen by lookups. When
// nothing is found the range is empty, with begin and end both 0.
ProfileDocument::Range ProfileDocument::FindSection(std::u16string_view section) const {
  section = Trim(section);
  // The nameless section counts as found only when an entry stands before the first header; blank
  // lines and comments alone do not make it. Otherwise the search goes on below, where a literal
  // "[]" header matches the empty name.
  if (section.empty()) {
    const std::size_t end = ContentEnd(0);
    for (std::size_t i = 0; i < end; ++i)
      if (parsed_[i].kind == Parsed::Entry) return {true, std::u16string::npos, 0, end};
  }
  for (std::size_t i = 0; i < parsed_.size(); ++i)
    if (parsed_[i].kind == Parsed::Section && EqualsNoCase(parsed_[i].name, section)) return {true, i, i + 1, ContentEnd(i + 1)};
  return {};
}

// The pointer leads into parsed_ and is good only until the document is edited or destroyed. With
// duplicate keys the first one wins.
const std::u16string* ProfileDocument::FindValue(std::u16string_view section, std::u16string_view key) const {
  const Range r = FindSection(section);
  if (!r.found) return nullptr;
  key = Trim(key);
  for (std::size_t i = r.begin; i < r.end; ++i)
    if (parsed_[i].kind == Parsed::Entry && EqualsNoCase(parsed_[i].name, key)) return &parsed_[i].value;
  return nullptr;
}

std::vector<std::u16string> ProfileDocument::SectionNames() const {
  std::vector<std::u16string> names;
  for (const auto& p : parsed_)
    if (p.kind == Parsed::Section) names.push_back(p.name);
  return names;
}

std::vector<std::u16string> ProfileDocument::KeyNames(std::u16string_view section) const {
  std::vector<std::u16string> names;
  const Range r = FindSection(section);
  for (std::size_t i = r.begin; r.found && i < r.end; ++i)
    if (parsed_[i].kind == Parsed::Entry) names.push_back(parsed_[i].name);
  return names;
}

std::vector<std::u16string> ProfileDocument::SectionLines(std::u16string_view section) const {
  std::vector<std::u16string> out;
  const Range r = FindSection(section);
  for (std::size_t i = r.begin; r.found && i < r.end; ++i) {
    if (parsed_[i].kind != Parsed::Entry) continue;
    // Keeps a bare line bare: "a" is listed as "a", while "a=" is listed as "a=".
    out.push_back(parsed_[i].hasEquals ? parsed_[i].name + u"=" + parsed_[i].value : parsed_[i].name);
  }
  return out;
}

std::vector<std::pair<std::u16string, std::u16string>> ProfileDocument::Entries(std::u16string_view section) const {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  const Range r = FindSection(section);
  for (std::size_t i = r.begin; r.found && i < r.end; ++i)
    if (parsed_[i].kind == Parsed::Entry) out.emplace_back(parsed_[i].name, parsed_[i].value);
  return out;
}

int ProfileDocument::GetInt(std::u16string_view section, std::u16string_view key, int defaultValue) const {
  const std::u16string* value = FindValue(section, key);
  const std::u16string text = value ? Unquote(*value) : std::u16string();
  // An empty value counts as missing here, unlike in a string read, where it is returned as empty.
  return text.empty() ? defaultValue : ParseInt(text);
}

bool ProfileDocument::DecodeStruct(std::u16string_view value, void* data, std::uint32_t size) {
  // The length must be exact: two digits for each byte and two for the checksum. A record of 3
  // bytes takes 8 characters.
  if (!data || value.size() != 2 * std::size_t(size) + 2) return false;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < value.size(); i += 2) {
    std::size_t used = 0;
    const long long b = ParseInteger(value.substr(i, 2), 16, &used);
    // Both characters must be digits. The sign and blank tests refuse pairs such as "-1" or " 5",
    // which a number parser could accept as two characters used.
    if (used != 2 || value[i] == u'-' || value[i] == u'+' || value[i] == u' ') return false;
    bytes.push_back(std::uint8_t(b));
  }
  std::uint8_t sum = 0;
  for (std::uint32_t i = 0; i < size; ++i) sum = std::uint8_t(sum + bytes[i]);
  if (sum != bytes.back()) return false;
  // The caller's memory is touched only now, after the checksum has matched, so a failed read
  // leaves it as it was.
  std::copy_n(bytes.begin(), size, static_cast<std::uint8_t*>(data));
  return true;
}

bool ProfileDocument::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  section = Trim(section);
  key = Trim(key);
  value = Trim(value);
  Range r = FindSection(section);
  if (!r.found) {
    lines_.push_back(u"[" + std::u16string(section) + u"]");
    // parsed_ does not know the new header yet. The range is empty and starts past the header, so
    // the loop below finds nothing and the key lands right after the header, at the end of the
    // file.
    r = {true, lines_.size() - 1, lines_.size(), lines_.size()};
  } else {
    for (std::size_t i = r.begin; i < r.end; ++i) {
      if (parsed_[i].kind != Parsed::Entry || !EqualsNoCase(parsed_[i].name, key)) continue;
      // The key keeps the spelling it has in the file, whatever case the caller used.
      std::u16string line = parsed_[i].name + u"=" + std::u16string(value);
      // Compares with the raw line, not the parsed value: setting "a" to "1" where the line is "a
      // = 1" rewrites it as "a=1" and counts as a change. False lets Modify leave the file alone.
      if (line == lines_[i]) return false;
      lines_[i] = std::move(line);
      Reparse();
      return true;
    }
  }
  // A new key goes after the section's last entry, before blank lines and comments that follow it.
  std::size_t at = r.begin;
  for (std::size_t i = r.begin; i < r.end && i < parsed_.size(); ++i)
    if (parsed_[i].kind == Parsed::Entry) at = i + 1;
  lines_.insert(lines_.begin() + std::ptrdiff_t(at), std::u16string(key) + u"=" + std::u16string(value));
  Reparse();
  return true;
}

bool ProfileDocument::DeleteKey(std::u16string_view section, std::u16string_view key) {
  const Range r = FindSection(section);
  if (!r.found) return false;
  key = Trim(key);
  for (std::size_t i = r.begin; i < r.end; ++i) {
    if (parsed_[i].kind == Parsed::Entry && EqualsNoCase(parsed_[i].name, key)) {
      lines_.erase(lines_.begin() + std::ptrdiff_t(i));
      Reparse();
      return true;
    }
  }
  return false;
}

bool ProfileDocument::DeleteSection(std::u16string_view section) {
  bool changed = false;
  // Every section of that name goes, or a later one of the same name would come to light.
  for (Range r = FindSection(section); r.found; r = FindSection(section)) {
    // The nameless section has no header line, so its removal starts at its first content line.
    // Each pass removes at least one line, which is what ends the loop.
    const std::size_t first = r.header == std::u16string::npos ? r.begin : r.header;
    lines_.erase(lines_.begin() + std::ptrdiff_t(first), lines_.begin() + std::ptrdiff_t(r.end));
    Reparse();
    changed = true;
  }
  return changed;
}

// ---- the functions ----

namespace {

std::u16string ValueOrDefault(const ProfileDocument& doc, const char16_t* section, const char16_t* key,
                              const char16_t* defaultText) {
  if (section && key)
    if (const std::u16string* value = doc.FindValue(section, key)) return Unquote(*value);
  std::u16string text = OrEmpty(defaultText);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

}  // namespace

std::uint32_t GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                                      char16_t* buffer, std::uint32_t size, const fs::path& file) {
  if (!buffer || size == 0) return 0;
  const ProfileDocument doc = Load(file);
  if (!section) return CopyList(doc.SectionNames(), buffer, size);
  if (!key) return CopyList(doc.KeyNames(section), buffer, size);
  return CopyText(ValueOrDefault(doc, section, key, defaultText), buffer, size);
}

std::u16string GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                                       const fs::path& file) {
  // Without a section or key the answer is the default whatever the file holds, so the file is not
  // read.
  return ValueOrDefault(section && key ? Load(file) : ProfileDocument(), section, key, defaultText);
}

int GetPrivateProfileInt(const char16_t* section, const char16_t* key, int defaultValue, const fs::path& file) {
  if (!section || !key) return defaultValue;
  return Load(file).GetInt(section, key, defaultValue);
}

std::uint32_t GetPrivateProfileSection(const char16_t* section, char16_t* buffer, std::uint32_t size,
                                       const fs::path& file) {
  if (!buffer || size == 0) return 0;
  if (!section) return CopyList({}, buffer, size);
  return CopyList(Load(file).SectionLines(section), buffer, size);
}

std::uint32_t GetPrivateProfileSectionNames(char16_t* buffer, std::uint32_t size, const fs::path& file) {
  return CopyList(Load(file).SectionNames(), buffer, size);
}

bool ProfileEntryWritable(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  // A bracket in the name would end it early: "a]b" would read back as "a".
  if (HasLineBreak(section) || section.find(u']') != std::u16string_view::npos) return false;
  // Trimmed first, because the key is written trimmed: " ;x" would otherwise pass and then become
  // a comment line.
  key = Trim(key);
  if (HasLineBreak(key) || key.find(u'=') != std::u16string_view::npos || (!key.empty() && (key.front() == u'[' || key.front() == u';')))
    return false;
  // A line break in a value would begin a new line, which could read as another key or even a
  // section header.
  return !HasLineBreak(value);
}

bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const fs::path& file) {
  if (!section && !key && !value) return true;  // flush: nothing is held back
  if (!section) return false;
  const std::u16string s = section;
  if (!ProfileEntryWritable(s, key ? key : u"", value ? value : u"")) return false;
  // Modify returns an error code, which is true on failure, so the negation gives true for
  // success. Deleting something that is not there is a success too.
  if (!key) return !Modify(file, [&](ProfileDocument& doc) { return doc.DeleteSection(s); });
  const std::u16string k(Trim(key));
  if (!value) return !Modify(file, [&](ProfileDocument& doc) { return doc.DeleteKey(s, k); });
  const std::u16string v = value;
  return !Modify(file, [&](ProfileDocument& doc) { return doc.SetValue(s, k, v); });
}

bool GetPrivateProfileStruct(const char16_t* section, const char16_t* key, void* data, std::uint32_t size,
                             const fs::path& file) {
  if (!section || !key || !data) return false;
  const ProfileDocument doc = Load(file);
  const std::u16string* value = doc.FindValue(section, key);
  // The value is decoded as stored, without Unquote, so a record in quotes fails the length test.
  return value && ProfileDocument::DecodeStruct(*value, data, size);
}

std::u16string EncodeProfileStruct(const void* data, std::uint32_t size) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  std::u16string text;
  std::uint8_t sum = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Runs one step past the data, to write the sum as the last byte. Example: the bytes 01 02 FF
  // add up to 0x102, kept as 02, and give "0102FF02".
  for (std::uint32_t i = 0; i <= size; ++i) {
    const std::uint8_t b = i < size ? bytes[i] : sum;
    sum = std::uint8_t(sum + b);
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

bool WritePrivateProfileStruct(const char16_t* section, const char16_t* key, const void* data, std::uint32_t size,
                               const fs::path& file) {
  // The null value deletes the key, or the whole section when `key` is null as well.
  if (!data) return WritePrivateProfileString(section, key, nullptr, file);
  return WritePrivateProfileString(section, key, EncodeProfileStruct(data, size).c_str(), file);
}

bool ModifyPrivateProfile(const fs::path& file, const std::function<bool(ProfileDocument&)>& change,
                          std::error_code* error, fs::path* lockFile) {
  // Cleared first, since Modify sets it only when the lock cannot be had; a path left from an
  // earlier call would point to the wrong cause.
  if (lockFile) lockFile->clear();
  const std::error_code ec = Modify(file, change, lockFile);
  if (error) *error = ec;
  return !ec;
}

void SetProfileCodePage(int codePage) { g_codePage = codePage; }

}  // namespace plat
