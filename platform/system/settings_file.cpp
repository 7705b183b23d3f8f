/*
 * Turns a tree of named keys, whose values are a type number with raw bytes, into lines of text
 * and back. Writing walks the tree and picks a readable form for a value only if reading it would
 * give the same bytes, else it falls back to hexadecimal. Reading goes line by line: a path in
 * brackets chooses the current key, making those that are missing, and the value lines after it go
 * into that key. Both directions share the helpers that convert strings to bytes, so a change to a
 * form has to be made in the writer and the parser together. Names are matched without regard to
 * case but kept as first spelled.
 */
#include "settings_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/base/text.h"

namespace plat {
namespace {

// Compared with the whole first line, so a change here makes the files already written unreadable.
constexpr std::string_view kSignature = "Tavik Settings Hive 1";

// Gives the form under which subkeys are filed; finding, adding and removing must all go through
// it, or a key would be missed.
std::u16string Fold(std::u16string_view name) { return ToLower(name); }

bool IsValidUtf8(std::string_view text) {
  // FromUtf8 turns every malformed sequence into U+FFFD, so a round trip that differs means the
  // input was not clean UTF-8.
  return ToUtf8(FromUtf8(text)) == text;
}

// ---- writing ----

void AppendQuoted(std::string& out, std::u16string_view text) {
  out.push_back('"');
  // Gathers characters that need no escape, so that they are converted together and a surrogate
  // pair is not split.
  std::u16string plain;
  auto flush = [&] {
    out += ToUtf8(plain);
    plain.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c < 0xDC00;
    const bool low = c >= 0xDC00 && c < 0xE000;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      plain.push_back(c);
      plain.push_back(text[++i]);
      continue;
    }
    const char* escape = nullptr;
    switch (c) {
      case u'\\': escape = "\\\\"; break;
      case u'"': escape = "\\\""; break;
      case u'\n': escape = "\\n"; break;
      case u'\r': escape = "\\r"; break;
      case u'\t': escape = "\\t"; break;
      case u'\0': escape = "\\0"; break;
      default: break;
    }
    if (escape) {
      flush();
      out += escape;
    } else if (c < 0x20 || c == 0x7F || high || low) {
      // Control characters and lone surrogates have no clean UTF-8 form.
      flush();
      char buf[8];
      // A char16_t has at most four hexadecimal digits, so the text takes six characters and a
      // null, within the eight of the buffer.
      std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
      out += buf;
    } else {
      plain.push_back(c);
    }
  }
  flush();
  out.push_back('"');
}

// The bytes 10 and 255 give 0a,ff. No bytes give no text, which LineParser::Bytes reads back as an
// empty value.
void AppendHexBytes(std::string& out, const std::vector<std::uint8_t>& data) {
  static const char digits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i) out.push_back(',');
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
}

// The last byte is the highest: 02 01 00 00 gives 0x102. More than eight bytes would push the
// upper ones out, so callers check the size first.
std::uint64_t LittleEndian(const std::vector<std::uint8_t>& data) {
  std::uint64_t v = 0;
  for (std::size_t i = data.size(); i-- > 0;) v = (v << 8) | data[i];
  return v;
}

void AppendValue(std::string& out, const SettingsValue& value) {
  if (value.name.empty()) out.push_back('@');
  else AppendQuoted(out, value.name);
  out.push_back('=');
  const auto& d = value.data;
  char buf[32];
  // A case that can write its readable form returns; a break means the data does not fit the type
  // and leads to the hex(type) form below.
  switch (ValueType(value.type)) {
    case ValueType::String:
    case ValueType::ExpandString: {
      const std::u16string text = StringFromValueBytes(d);
      // Bytes the quoted form would lose fail this comparison: 41 00 without a final null reads as
      // "A", which would come back as 41 00 00 00.
      if (StringValueBytes(text) == d && text.find(u'\0') == std::u16string::npos) {
        if (value.type == std::uint32_t(ValueType::ExpandString)) out += "expand:";
        AppendQuoted(out, text);
        return;
      }
      break;
    }
    case ValueType::MultiString: {
      const auto items = MultiStringFromValueBytes(d);
      // Holds for an empty list too: its two zero bytes are written as multi: with nothing after
      // it.
      if (MultiStringValueBytes(items) == d) {
        out += "multi:";
        for (std::size_t i = 0; i < items.size(); ++i) {
          if (i) out.push_back(',');
          AppendQuoted(out, items[i]);
        }
        return;
      }
      break;
    }
    case ValueType::Dword:
      // Only four bytes make a number here, written highest digit first: 02 01 00 00 becomes
      // dword:00000102. Data of another length keeps its exact bytes in the hex form.
      if (d.size() == 4) {
        std::snprintf(buf, sizeof buf, "dword:%08llx", static_cast<unsigned long long>(LittleEndian(d)));
        out += buf;
        return;
      }
      break;
    case ValueType::Qword:
      if (d.size() == 8) {
        std::snprintf(buf, sizeof buf, "qword:%016llx", static_cast<unsigned long long>(LittleEndian(d)));
        out += buf;
        return;
      }
      break;
    case ValueType::Binary:
      out += "hex:";
      AppendHexBytes(out, d);
      return;
    default:
      break;
  }
  // Keeps the type number beside the bytes, so unknown types and odd data come back unchanged. A
  // 32-bit type needs at most eight digits, the most that TypeNumber takes.
  std::snprintf(buf, sizeof buf, "hex(%x):", unsigned(value.type));
  out += buf;
  AppendHexBytes(out, d);
}

void AppendKey(std::string& out, const SettingsKey& key, std::u16string& path) {
  // One path string serves the whole walk: each key adds its name and cuts it off again at the
  // end, so the next sibling starts from the parent's path.
  const std::size_t mark = path.size();
  if (!path.empty()) path.push_back(u'\\');
  path += key.name();
  // The line is written even for a key without values, else an empty key would be lost on reading.
  out += "\n[";
  out += ToUtf8(path);
  out += "]\n";
  for (const auto& value : key.values()) {
    AppendValue(out, value);
    out.push_back('\n');
  }
  for (const auto& [folded, sub] : key.subkeys()) AppendKey(out, *sub, path);
  path.resize(mark);
}

// ---- reading ----

class LineParser {
 public:
  // Keeps a view of the line, which must outlive the parser. A failed Take or TakeWord does not
  // move, so another form can be tried; after a failed Quoted, Hex, Bytes or TypeNumber the
  // position may have moved and the line is given up.
  explicit LineParser(std::string_view line) : s_(line) {}

  bool AtEnd() const { return pos_ >= s_.size(); }
  bool Take(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool TakeWord(std::string_view word) {
    if (s_.substr(pos_, word.size()) == word) {
      pos_ += word.size();
      return true;
    }
    return false;
  }
  void SkipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }

  bool Quoted(std::u16string& out, std::string& error) {
    out.clear();
    if (!Take('"')) return Fail(error, "a quoted text was expected");
    // Marks the start of a run without escapes; flush converts the run up to pos_, so it must be
    // called before pos_ steps over a quote or a backslash.
    std::size_t start = pos_;
    auto flush = [&] { out += FromUtf8(s_.substr(start, pos_ - start)); };
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '"') {
        flush();
        ++pos_;
        return true;
      }
      if (c != '\\') {
        ++pos_;
        continue;
      }
      flush();
      // A backslash at the very end of the line leaves the text unclosed, which the error after
      // the loop reports.
      if (++pos_ >= s_.size()) break;
      const char e = s_[pos_++];
      switch (e) {
        case '\\': out.push_back(u'\\'); break;
        case '"': out.push_back(u'"'); break;
        case 'n': out.push_back(u'\n'); break;
        case 'r': out.push_back(u'\r'); break;
        case 't': out.push_back(u'\t'); break;
        case '0': out.push_back(u'\0'); break;
        case 'u': {
          unsigned v = 0;
          if (pos_ + 4 > s_.size()) return Fail(error, "a \\u escape needs four hexadecimal digits");
          const auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, v, 16);
          if (r.ptr != s_.data() + pos_ + 4) return Fail(error, "a \\u escape needs four hexadecimal digits");
          pos_ += 4;
          out.push_back(char16_t(v));
          break;
        }
        default:
          return Fail(error, "unknown escape in a quoted text");
      }
      start = pos_;
    }
    return Fail(error, "a quoted text is not closed");
  }

  // Takes exactly `digits` digits, at most 16 for the result to fit. Surplus ones stay on the
  // line: dword:000000123 leaves a 3, which ParseValueLine refuses as unexpected text.
  bool Hex(std::uint64_t& value, std::size_t digits, std::string& error) {
    if (pos_ + digits > s_.size()) return Fail(error, "too few hexadecimal digits");
    const auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + digits, value, 16);
    if (r.ptr != s_.data() + pos_ + digits || s_[pos_] == '-' || s_[pos_] == '+')
      return Fail(error, "malformed hexadecimal number");
    pos_ += digits;
    return true;
  }

  // Runs to the end of the line, so bytes come last. Nothing left means an empty value, while a
  // comma at the end fails for want of digits.
  bool Bytes(std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    if (AtEnd()) return true;
    // n bytes take 3n - 1 characters: the five of 0a,ff give (5 + 1) / 3 = 2.
    out.reserve((s_.size() - pos_ + 1) / 3);
    for (;;) {
      std::uint64_t b = 0;
      if (!Hex(b, 2, error)) return false;
      out.push_back(std::uint8_t(b));
      if (AtEnd()) return true;
      if (!Take(',')) return Fail(error, "bytes are separated by commas");
    }
  }

  // A type number of hex(N): up to eight hexadecimal digits before ')'.
  bool TypeNumber(std::uint32_t& type, std::string& error) {
    // One to eight digits are let through, so the number fits 32 bits and the cast below loses
    // nothing.
    const std::size_t close = s_.find(')', pos_);
    if (close == std::string_view::npos || close == pos_ || close - pos_ > 8) return Fail(error, "malformed hex(type)");
    std::uint64_t v = 0;
    if (!Hex(v, close - pos_, error)) return false;
    type = std::uint32_t(v);
    // Hex has stopped on the bracket, which is stepped over here.
    ++pos_;
    return true;
  }

 private:
  static bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
  }
  std::string_view s_;
  std::size_t pos_ = 0;
};

// Builds the value apart and hands it to the key only once the whole line has been accepted, so a
// bad line changes nothing. A name the key already has gets the new type and data.
bool ParseValueLine(std::string_view line, SettingsKey& key, std::string& error) {
  LineParser p(line);
  SettingsValue value;
  // The sign @ stands for the value without a name; a quoted empty name is refused, so there is
  // one way to write it.
  if (!p.Take('@')) {
    if (!p.Quoted(value.name, error)) return false;
    if (value.name.empty()) {
      error = "an empty value name is written @";
      return false;
    }
    if (value.name.size() > kMaxValueNameLength) {
      error = "value name too long";
      return false;
    }
  }
  p.SkipBlanks();
  if (!p.Take('=')) {
    error = "'=' expected after the value name";
    return false;
  }
  p.SkipBlanks();
  std::u16string text;
  if (p.TakeWord("dword:")) {
    std::uint64_t v = 0;
    if (!p.Hex(v, 8, error)) return false;
    value.type = std::uint32_t(ValueType::Dword);
    // Stores the lowest byte first on any machine, the reverse of LittleEndian: 0x102 becomes 02
    // 01 00 00.
    for (int i = 0; i < 4; ++i) value.data.push_back(std::uint8_t(v >> (8 * i)));
  } else if (p.TakeWord("qword:")) {
    std::uint64_t v = 0;
    if (!p.Hex(v, 16, error)) return false;
    value.type = std::uint32_t(ValueType::Qword);
    for (int i = 0; i < 8; ++i) value.data.push_back(std::uint8_t(v >> (8 * i)));
  } else if (p.TakeWord("hex:")) {
    value.type = std::uint32_t(ValueType::Binary);
    if (!p.Bytes(value.data, error)) return false;
  } else if (p.TakeWord("hex(")) {
    if (!p.TypeNumber(value.type, error)) return false;
    if (!p.Take(':')) {
      error = "':' expected after hex(type)";
      return false;
    }
    if (!p.Bytes(value.data, error)) return false;
  } else if (p.TakeWord("multi:")) {
    value.type = std::uint32_t(ValueType::MultiString);
    std::vector<std::u16string> items;
    // A comma must be followed by another quoted text, so one at the end is an error. Nothing
    // after multi: is an empty list.
    while (!p.AtEnd()) {
      if (!items.empty() && !p.Take(',')) {
        error = "strings of a multi: value are separated by commas";
        return false;
      }
      if (!p.Quoted(text, error)) return false;
      items.push_back(text);
    }
    value.data = MultiStringValueBytes(items);
    // The stored form ends at an empty string, so "a","","b" would read back as "a" alone; such a
    // list is refused here and not cut short silently.
    if (MultiStringFromValueBytes(value.data) != items) {
      error = "a multi: value cannot hold an empty string or a null character";
      return false;
    }
  } else {
    value.type = std::uint32_t(p.TakeWord("expand:") ? ValueType::ExpandString : ValueType::String);
    if (!p.Quoted(text, error)) return false;
    // A text with \0 inside keeps all its characters in the bytes; AppendValue will later write it
    // in the hex form, as the quoted one would stop at the null.
    value.data = StringValueBytes(text);
  }
  p.SkipBlanks();
  if (!p.AtEnd()) {
    error = "unexpected text after the value";
    return false;
  }
  key.SetValue(value.name, value.type, std::move(value.data));
  return true;
}

}  // namespace

// The tree still owns the key; the pointer ends with the key's removal.
SettingsKey* SettingsKey::FindSubkey(std::u16string_view name) const {
  const auto it = subkeys_.find(Fold(name));
  return it == subkeys_.end() ? nullptr : it->second.get();
}

// An existing key is returned with its first spelling: adding "ABC" after "abc" gives the key
// named "abc". The name is not checked here; paths from a file have gone through SplitKeyPath.
SettingsKey& SettingsKey::AddSubkey(std::u16string_view name) {
  auto& slot = subkeys_[Fold(name)];
  if (!slot) slot = std::make_unique<SettingsKey>(std::u16string(name));
  return *slot;
}

// Takes everything below the key with it, so no pointer into that branch may be used afterwards.
bool SettingsKey::RemoveSubkey(std::u16string_view name) { return subkeys_.erase(Fold(name)) > 0; }

const SettingsValue* SettingsKey::FindValue(std::u16string_view name) const {
  for (const auto& v : values_)
    if (EqualsNoCase(v.name, name)) return &v;
  return nullptr;
}

void SettingsKey::SetValue(std::u16string_view name, std::uint32_t type, std::vector<std::uint8_t> data) {
  for (auto& v : values_) {
    // An existing value is changed in place, keeping its position and spelling, so a rewritten
    // file keeps its order of lines. New values go to the end.
    if (EqualsNoCase(v.name, name)) {
      v.type = type;
      v.data = std::move(data);
      return;
    }
  }
  values_.push_back({std::u16string(name), type, std::move(data)});
}

bool SettingsKey::RemoveValue(std::u16string_view name) {
  const auto it = std::find_if(values_.begin(), values_.end(), [&](const SettingsValue& v) { return EqualsNoCase(v.name, name); });
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

std::optional<std::vector<std::u16string>> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> names;
  if (path.empty()) return names;
  if (path.front() == u'\\') return std::nullopt;
  if (path.back() == u'\\') path.remove_suffix(1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t sep = path.find(u'\\', start);
    const std::u16string_view name = path.substr(start, sep == std::u16string_view::npos ? path.npos : sep - start);
    if (name.empty() || name.size() > kMaxKeyNameLength) return std::nullopt;
    for (const char16_t c : name)
      if (c < 0x20 || c == 0x7F) return std::nullopt;
    names.emplace_back(name);
    // Checked after each name, so a long path stops early; the limit also bounds how deep
    // AppendKey recurses for keys read from a file.
    if (names.size() > kMaxKeyDepth) return std::nullopt;
    if (sep == std::u16string_view::npos) return names;
    start = sep + 1;
  }
}

// Returns a tree only when every line was good; the first error ends the reading. The root has no
// name and gets no values from the file.
std::optional<SettingsKey> ParseSettingsFile(std::string_view text, SettingsParseError* error) {
  auto fail = [&](std::size_t line, std::string message) -> std::optional<SettingsKey> {
    if (error) *error = {line, std::move(message)};
    return std::nullopt;
  };
  if (!IsValidUtf8(text)) return fail(0, "the file is not UTF-8 text");
  // Some editors put a byte order mark in front, which would keep the first line from matching the
  // signature.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  SettingsKey root;
  SettingsKey* current = nullptr;
  bool signed_ = false;
  std::size_t lineNo = 0;
  std::string message;
  while (!text.empty()) {
    ++lineNo;
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // The carriage return stands last, so it has to go before blanks at the end can be trimmed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    // Skipped before the signature test, so empty lines and comments may precede the signature.
    if (line.empty() || line.front() == ';') continue;
    if (!signed_) {
      if (line != kSignature) return fail(lineNo, "not a settings hive file (the first line is not the signature)");
      signed_ = true;
      continue;
    }
    if (line.front() == '[') {
      // Also refuses a lone [, so at least two characters are there for the cut below.
      if (line.back() != ']') return fail(lineNo, "a key line must end with ']'");
      const auto names = SplitKeyPath(FromUtf8(line.substr(1, line.size() - 2)));
      if (!names || names->empty()) return fail(lineNo, "malformed key path");
      current = &root;
      // Makes each missing key on the way down. A path that appears twice leads to the same key,
      // and the later lines add to it.
      for (const auto& name : *names) current = &current->AddSubkey(name);
      continue;
    }
    if (!current) return fail(lineNo, "a value before the first key");
    if (!ParseValueLine(line, *current, message)) return fail(lineNo, message);
  }
  // Reached by a file that is empty or holds only comments.
  if (!signed_) return fail(lineNo, "not a settings hive file (no signature)");
  return root;
}

std::string WriteSettingsFile(const SettingsKey& root) {
  std::string out(kSignature);
  out += "\n; Settings of the Tavik programs. Keep the form of the lines when editing by hand.\n";
  std::u16string path;
  // Starts below the root, whose own values have no place in the file: the reader accepts no value
  // before a key line.
  for (const auto& [folded, sub] : root.subkeys()) AppendKey(out, *sub, path);
  return out;
}

// Two bytes for each unit, the lower first, then a null of two bytes: "A" gives 41 00 00 00.
std::vector<std::uint8_t> StringValueBytes(std::u16string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2 + 2);
  for (const char16_t c : text) {
    out.push_back(std::uint8_t(c & 0xFF));
    out.push_back(std::uint8_t(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// Stops at the first null or at the end of the data, and passes over an odd last byte. What is
// lost this way shows when the result is converted back, as AppendValue does.
std::u16string StringFromValueBytes(const std::vector<std::uint8_t>& data) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t c = char16_t(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

std::vector<std::uint8_t> MultiStringValueBytes(const std::vector<std::u16string>& items) {
  std::vector<std::uint8_t> out;
  for (const auto& item : items) {
    const auto bytes = StringValueBytes(item);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  // One more null ends the list: "a" and "b" give 61 00 00 00 62 00 00 00 00 00.
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<std::u16string> MultiStringFromValueBytes(const std::vector<std::uint8_t>& data) {
  std::vector<std::u16string> items;
  std::u16string current;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t c = char16_t(data[i] | (data[i + 1] << 8));
    if (c != 0) {
      current.push_back(c);
      continue;
    }
    if (current.empty()) return items;  // the empty string ends the list
    items.push_back(std::move(current));
    current.clear();
  }
  // Data that ends without a null still gives its last string; converted back it gains the missing
  // nulls, so AppendValue sees the difference and writes hex.
  if (!current.empty()) items.push_back(std::move(current));
  return items;
}

}  // namespace plat
