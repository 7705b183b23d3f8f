// The board model lists: the line format, its escapes, reading both lists and rewriting the
// user's list.
#include "design/wizards/signs/board/board_model_list.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/base/codepage.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kEscape = u'\x01';
constexpr char16_t kPilcrow = u'\u00B6';

std::u16string Ascii(std::string_view s) { return {s.begin(), s.end()}; }
std::u16string Number(long long v) { return Ascii(std::to_string(v)); }

// --- escapes ---

// A caption, second caption, name or font face: only what would end the field or the line.
std::u16string EscapePlain(std::u16string_view s) {
  std::u16string out;
  for (char16_t c : s) {
    switch (c) {
      case u',': out += {kEscape, u'c'}; break;
      case u'\r': out += {kEscape, u'r'}; break;
      case u'\n': out += {kEscape, u'n'}; break;
      case kEscape: out += {kEscape, kEscape}; break;
      default: out += c;
    }
  }
  return out;
}

// A frame's text in quotes: a line break as "¶", a comma as a tab, a quote doubled; what those
// stand for in the file is escaped when the user typed it.
std::u16string QuoteText(std::u16string_view s) {
  std::u16string out = u"\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
      out += kPilcrow;
      ++i;
      continue;
    }
    switch (c) {
      case u',': out += u'\t'; break;
      case u'"': out += u"\"\""; break;
      case u'\t': out += {kEscape, u't'}; break;
      case kPilcrow: out += {kEscape, u'p'}; break;
      case u'\r': out += {kEscape, u'r'}; break;
      case u'\n': out += {kEscape, u'n'}; break;
      case kEscape: out += {kEscape, kEscape}; break;
      default: out += c;
    }
  }
  out += u'"';
  return out;
}

// Undoes both escapings: `quoted` also maps "¶" and the tab back. Nothing for a broken escape.
std::optional<std::u16string> Unescape(std::u16string_view s, bool quoted) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == kEscape) {
      if (++i == s.size()) return std::nullopt;
      switch (s[i]) {
        case u'c': out += u','; break;
        case u'r': out += u'\r'; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'p': out += kPilcrow; break;
        case kEscape: out += kEscape; break;
        default: return std::nullopt;
      }
    } else if (quoted && c == kPilcrow) {
      out += u"\r\n";
    } else if (quoted && c == u'\t') {
      out += u',';
    } else {
      out += c;
    }
  }
  return out;
}

// --- reading a line ---

class LineReader {
 public:
  explicit LineReader(std::u16string_view line) : s_(line) {}

  bool AtEnd() const { return at_ >= s_.size(); }
  bool Take(char16_t c) {
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // The text up to the next comma or closing brace (not taken).
  std::u16string_view Field() {
    const std::size_t start = at_;
    while (at_ < s_.size() && s_[at_] != u',' && s_[at_] != u'}') ++at_;
    return s_.substr(start, at_ - start);
  }
  // A quoted text: what lies between its opening quote and the next quote before a comma (a text
  // holds no comma of its own, that is a tab), two quotes in it made one. So a lone quote that a
  // writer did not double reads back too.
  std::optional<std::u16string> Quoted() {
    if (!Take(u'"')) return std::nullopt;
    const std::size_t close = s_.find(u"\",", at_);
    if (close == std::u16string_view::npos) return std::nullopt;
    std::u16string out;
    for (std::size_t i = at_; i < close; ++i) {
      out += s_[i];
      if (s_[i] == u'"' && i + 1 < close && s_[i + 1] == u'"') ++i;
    }
    at_ = close + 1;
    return out;
  }

 private:
  std::u16string_view s_;
  std::size_t at_ = 0;
};

// A leading decimal integer (no digits give 0), as the format reads numbers; saturated.
long long LeadingNumber(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  long long v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) v = std::min<long long>(v * 10 + (s[i] - u'0'), INT_MAX);
  return negative ? -v : v;
}
std::int32_t Int(std::u16string_view s) { return std::int32_t(std::clamp<long long>(LeadingNumber(s), INT_MIN, INT_MAX)); }
// Millimetres in the file, 0.1 mm in memory.
std::int32_t TenthMm(std::u16string_view s) {
  return std::int32_t(std::clamp<long long>(LeadingNumber(s), INT_MIN / 10, INT_MAX / 10) * 10);
}

// --- files ---

// The lines of a file as bytes, without their LF or CR LF; none, with the reason in `error`, when
// it cannot be read (a list is a regular file: a folder or a pipe there is refused, not waited on).
// A writer passes `read`: the list it is about to replace is then read as such a file is
// (plat::ReadFileToReplace), and `read` says which file that was (nullopt: none was there).
std::vector<std::string> RawLines(const fs::path& file, std::error_code* error,
                                  std::optional<plat::FileIdentity>* read = nullptr) {
  std::string bytes;
  plat::FileIdentity identity;
  *error = read ? plat::ReadFileToReplace(file, bytes, &identity) : plat::ReadRegularFile(file, bytes);
  if (read) *read = *error ? std::nullopt : std::optional<plat::FileIdentity>(identity);
  std::vector<std::string> lines;
  if (*error) return lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::u16string Decode(std::string_view line) { return plat::DecodeCodePage(line, kBoardListCodePage).text; }

// The user list read as `read` replaced whole with `lines` (raw bytes): temporary, flush, rename.
bool ReplaceList(const fs::path& file, const std::vector<std::string>& lines,
                 const std::optional<plat::FileIdentity>& read) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return !plat::ReplaceFileRead(file, bytes, read, plat::SaveAccess::Private);
}

}  // namespace

BoardLayout BoardLayout::Default(const std::u16string& fontFace) {
  BoardLayout b;
  b.colour = 0;
  b.width = 4500;
  b.height = 3000;
  b.frameCount = 4;
  b.contentRow = 3;
  b.largestCharacterSize = 400;
  b.fontFace = fontFace;
  for (const auto& [caption, noPrint] : {std::pair{u"工事名", 0}, {u"場所", 0}, {u"工事内容", 1}, {u"日付", 0}}) {
    BoardWizardTextItem item;
    item.height = 400;
    item.width = 3000;
    item.caption = caption;
    item.noPrint = noPrint;
    b.frames.push_back(item);
  }
  return b;
}

std::u16string FormatBoardLine(const BoardLayout& board, const std::u16string& saveName) {
  const int count = std::clamp<int>(board.frameCount, 0, int(board.frames.size()));
  int splits = 0;
  for (int i = 0; i < count; ++i) splits += board.frames[std::size_t(i)].split == 1;
  std::u16string line = EscapePlain(saveName) + u"," + Number(board.height / 10) + u"," + Number(board.width / 10) +
                        u"," + Number(board.colour) + u"," + Number(count - splits) + u"," +
                        Number(board.contentRow) + u"," + Number(board.largestCharacterSize) + u"," +
                        EscapePlain(board.fontFace) + u"," + Number(board.overlay) + u"," + Number(board.evenSpacing);
  int unnamed = 0;
  for (int i = 0; i < count; ++i) {
    const BoardWizardTextItem& f = board.frames[std::size_t(i)];
    std::u16string caption = f.caption;
    if (caption.empty()) caption = u"項目" + Number(++unnamed);
    int secondNoPrint = 0, secondPeelOff = 0;
    if (f.split == 1 && i + 1 < count) {
      // The right half of a split frame is the next working frame.
      secondNoPrint = board.frames[std::size_t(i + 1)].noPrint;
      secondPeelOff = board.frames[std::size_t(i + 1)].peelOff;
      ++i;
    }
    line += u",{" + Number(f.height / 10) + u"," + EscapePlain(caption) + u"," + Number(f.width / 10) + u"," +
            QuoteText(f.text) + u"," + Number(f.noPrint) + u"," + Number(f.peelOff) + u"," +
            EscapePlain(f.secondCaption) + u"," + Number(f.secondWidth / 10) + u"," + QuoteText(f.secondText) + u"," +
            Number(secondNoPrint) + u"," + Number(secondPeelOff) + u"," + Number(f.split) + u"}";
  }
  return line;
}

std::u16string BoardLineName(std::u16string_view line) {
  const std::u16string_view raw = line.substr(0, line.find(u','));
  return Unescape(raw, false).value_or(std::u16string(raw));
}

std::optional<BoardLayout> ParseBoardLine(std::u16string_view line) {
  LineReader r(line);
  std::u16string_view header[10];
  for (int i = 0; i < 10; ++i) {
    if (i > 0 && !r.Take(u',')) return std::nullopt;
    header[i] = r.Field();
  }
  BoardLayout b;
  const auto name = Unescape(header[0], false), face = Unescape(header[7], false);
  if (!name || !face) return std::nullopt;
  b.name = *name;
  b.height = TenthMm(header[1]);
  b.width = TenthMm(header[2]);
  b.colour = Int(header[3]);
  const int groups = Int(header[4]);
  if (groups < 0) return std::nullopt;
  b.frameCount = groups;
  b.contentRow = Int(header[5]);
  b.largestCharacterSize = Int(header[6]);
  b.fontFace = *face;
  b.overlay = Int(header[8]);
  b.evenSpacing = Int(header[9]);
  for (int g = 0; g < groups; ++g) {
    if (!r.Take(u',') || !r.Take(u'{')) return std::nullopt;
    BoardWizardTextItem f;
    f.height = TenthMm(r.Field());
    if (!r.Take(u',')) return std::nullopt;
    const auto caption = Unescape(r.Field(), false);
    if (!caption || !r.Take(u',')) return std::nullopt;
    f.caption = *caption;
    f.width = TenthMm(r.Field());
    if (!r.Take(u',')) return std::nullopt;
    const auto text = r.Quoted();
    if (!text || !r.Take(u',')) return std::nullopt;
    const auto unquoted = Unescape(*text, true);
    if (!unquoted) return std::nullopt;
    f.text = *unquoted;
    f.noPrint = Int(r.Field());
    if (!r.Take(u',')) return std::nullopt;
    f.peelOff = Int(r.Field());
    if (!r.Take(u',')) return std::nullopt;
    const auto second = Unescape(r.Field(), false);
    if (!second || !r.Take(u',')) return std::nullopt;
    f.secondCaption = *second;
    f.secondWidth = TenthMm(r.Field());
    if (!r.Take(u',')) return std::nullopt;
    const auto secondText = r.Quoted();
    if (!secondText || !r.Take(u',')) return std::nullopt;
    const auto secondUnquoted = Unescape(*secondText, true);
    if (!secondUnquoted) return std::nullopt;
    f.secondText = *secondUnquoted;
    f.secondNoPrint = Int(r.Field());
    if (!r.Take(u',')) return std::nullopt;
    f.secondPeelOff = Int(r.Field());
    if (!r.Take(u',')) return std::nullopt;
    f.split = Int(r.Field()) != 0 ? 1 : 0;
    if (!r.Take(u'}')) return std::nullopt;
    b.frames.push_back(std::move(f));
  }
  if (!r.AtEnd()) return std::nullopt;
  return b;
}

fs::path UserBoardListPath(const fs::path& programFolder) {
  return plat::WritableFileIn(programFolder, kUserBoardModelListFile);
}

std::vector<std::u16string> ReadBoardListLines(const fs::path& file) {
  std::error_code error;
  std::vector<std::u16string> lines;
  for (const std::string& raw : RawLines(file, &error)) lines.push_back(Decode(raw));
  return lines;
}

std::optional<BoardModelLists> LoadBoardModelLists(const fs::path& programFolder, const fs::path& userList,
                                                   std::vector<BoardListReadError>* unreadable) {
  BoardModelLists lists;
  int total = 0;
  bool any = false;
  for (const fs::path& file : {userList, programFolder / kBoardModelListFile}) {
    std::error_code error;
    const std::vector<std::string> lines = RawLines(file, &error);
    if (error) {
      // A missing list is no list; one that is there and cannot be read is said.
      if (unreadable != nullptr && error != std::errc::no_such_file_or_directory) unreadable->push_back({file, error});
      continue;
    }
    if (file == userList) lists.userCount = int(lines.size());
    total += int(lines.size());
    any = any || !lines.empty();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (auto board = ParseBoardLine(Decode(lines[i]))) {
        lists.boards.push_back(std::move(*board));
        if (file == userList) lists.userLineOf.push_back(int(i));
      } else {
        lists.skipped.push_back({file, int(i) + 1});
      }
    }
  }
  if (!any || total == 0) return std::nullopt;
  return lists;
}

int FindUserBoardLine(const fs::path& userList, const std::u16string& name) {
  const std::vector<std::u16string> lines = ReadBoardListLines(userList);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (BoardLineName(lines[i]) == name) return int(i);
  return -1;
}

namespace {
// The line was found before the lock was taken: another writer may have moved it since. The line
// that holds `name` now (line `index` when it still does), or -1.
int LineNowHolding(const std::vector<std::string>& lines, int index, const std::u16string& name) {
  const auto holdsName = [&](std::size_t i) { return BoardLineName(Decode(lines[i])) == name; };
  if (index >= 0 && std::size_t(index) < lines.size() && holdsName(std::size_t(index))) return index;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (holdsName(i)) return int(i);
  return -1;
}
}  // namespace

bool WriteUserBoard(const fs::path& userList, int index, const BoardLayout& board, const std::u16string& saveName) {
  const plat::Encoded line = plat::EncodeCodePage(FormatBoardLine(board, saveName), kBoardListCodePage);
  // A character code page 932 lacks would come back as '?': the board is not saved half.
  if (line.unmappable != 0) return false;
  // Writers of the list read, change and replace it under one lock, so no writer's board is lost.
  const plat::BoundedLock lock(plat::LockFileBeside(userList));
  if (!lock.locked()) return false;
  std::error_code error;
  std::optional<plat::FileIdentity> read;
  std::vector<std::string> lines = RawLines(userList, &error, &read);
  if (error && error != std::errc::no_such_file_or_directory) return false;
  index = LineNowHolding(lines, index, saveName);
  if (index < 0) lines.insert(lines.begin(), line.bytes);
  else lines[std::size_t(index)] = line.bytes;
  return ReplaceList(userList, lines, read);
}

bool DeleteUserBoardLine(const fs::path& userList, int index, const std::u16string& name) {
  const plat::BoundedLock lock(plat::LockFileBeside(userList));
  if (!lock.locked()) return false;
  std::error_code error;
  std::optional<plat::FileIdentity> read;
  std::vector<std::string> lines = RawLines(userList, &error, &read);
  if (error) return false;
  index = LineNowHolding(lines, index, name);
  // Another writer took the board away meanwhile: its room is made, and no other board goes.
  if (index < 0) return true;
  lines.erase(lines.begin() + index);
  return ReplaceList(userList, lines, read);
}
