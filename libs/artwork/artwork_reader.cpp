// Reading the path operators of Illustrator artwork: header and version, operator sets, lines,
// tokens and the two passes.

#include "libs/artwork/artwork_reader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>

namespace artwork {
namespace {

constexpr Dialect kClassic{"%%EndSetup", "%%PageTrailer", false};
constexpr Dialect kTwoLetter{"%%EndPageSetup", "%%PageTrailer", true};

// Process-wide, as the callers expect: the last error, the last file's version and operator set.
int g_lastError = 0;
int g_lastVersion = 0;
const Dialect* g_dialect = &kClassic;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The operator set for the file, or the error 1 to 3 of its head.
int SelectDialect(const std::string& path) {
  const int version = ReadHeaderVersion(path);
  if (version >= 1 && version <= 3) return version;
  const bool eps = Contains(path, ".eps") || Contains(path, ".EPS") || Contains(path, ".Eps");
  g_dialect = version > 8 && eps ? &kTwoLetter : &kClassic;
  return 0;
}

// Calls `line` for every line from the start marker on until the end marker or the end of the
// file. Lines end at CR or LF, or after 512 characters.
void ForEachCountedLine(std::FILE* file, const std::function<void(std::string_view)>& line) {
  const Dialect& dialect = *g_dialect;
  bool started = false;
  std::string text;
  auto finish = [&]() {
    const std::string_view view(text);
    if (Contains(view, dialect.start)) {
      started = true;
    } else if (Contains(view, dialect.end)) {
      return false;
    } else if (!started) {
      return true;
    }
    line(view);
    return true;
  };
  for (;;) {
    const int c = std::getc(file);
    if (c == EOF) break;
    if (c == '\r' || c == '\n') {
      if (!finish()) return;
      text.clear();
      continue;
    }
    text += char(c);
    if (text.size() == kMaxLineLength) {
      if (!finish()) return;
      text.clear();
    }
  }
  if (!text.empty()) finish();
}

// How many numbers each kind takes.
constexpr std::size_t kNumbersOfKind[] = {2, 2, 6, 4, 4};

struct Reader {
  EpsPathRecord* record;
  int capacity;
  int stored = 0;
  bool boxSet = false;
  std::int32_t lowX = 0, lowY = 0, highX = 0, highY = 0;
  bool inSubpath = false;
  double startX = 0, startY = 0, lastX = 0, lastY = 0;

  void Store(std::int32_t x, std::int32_t y, std::uint8_t type, bool intoBox = true) {
    if (stored >= capacity) return;
    record->points[stored] = {x, y};
    record->types[stored] = type;
    ++stored;
    if (!intoBox) return;
    if (!boxSet) {
      lowX = highX = x;
      lowY = highY = y;
      boxSet = true;
      return;
    }
    lowX = std::min(lowX, x);
    lowY = std::min(lowY, y);
    highX = std::max(highX, x);
    highY = std::max(highY, y);
  }

  void CloseSubpath() {
    if (stored == 0 || !inSubpath || lastX != startX || lastY != startY) return;
    std::uint8_t& type = record->types[stored - 1];
    if (type == 2 || type == 4) type |= 1;
  }

  void Line(int kind, const std::vector<std::string_view>& tokens) {
    if (tokens.size() < kNumbersOfKind[kind]) return;
    // Points before the first move-to belong to no figure and are left out.
    if (kind != 0 && !inSubpath) return;
    double n[6] = {};
    for (std::size_t i = 0; i < kNumbersOfKind[kind]; ++i) n[i] = ParseNumber(tokens[i]);
    auto at = [&](int i, std::uint8_t type) { Store(ToTenthMm(n[i]), ToTenthMm(n[i + 1]), type); };
    switch (kind) {
      case 0:
        CloseSubpath();
        at(0, 6);
        startX = n[0];
        startY = n[1];
        inSubpath = true;
        return;
      case 1:
        at(0, 2);
        lastX = n[0], lastY = n[1];
        return;
      case 2:
        at(0, 4), at(2, 4), at(4, 4);
        lastX = n[4], lastY = n[5];
        return;
      case 3:
        if (stored == 0) return;
        Store(record->points[stored - 1].x, record->points[stored - 1].y, 4, false);
        at(0, 4), at(2, 4);
        lastX = n[2], lastY = n[3];
        return;
      case 4:
        at(0, 4), at(2, 4);
        if (stored > 0) Store(record->points[stored - 1].x, record->points[stored - 1].y, 4);
        lastX = n[2], lastY = n[3];
        return;
    }
  }
};

// Drops one-point figures and repeated figures; in files of version 9 to 12 also the first
// figure. The number of points kept.
int RemoveDuplicateSubpaths(EpsPathRecord* record, int count, int version) {
  std::vector<int> starts;
  for (int i = 0; i < count; ++i)
    if (record->types[i] == 6) starts.push_back(i);
  if (starts.empty()) return count;
  const std::size_t n = starts.size();
  auto begin = [&](std::size_t k) { return starts[k]; };
  auto size = [&](std::size_t k) { return (k + 1 < n ? starts[k + 1] : count) - starts[k]; };
  std::vector<bool> removed(n, false);
  const std::size_t first = version >= 9 ? 1 : 0;
  if (version >= 9) removed[0] = true;
  auto same = [&](std::size_t a, std::size_t b) {
    for (int p = 0; p < size(a); ++p) {
      const int i = begin(a) + p, j = begin(b) + p;
      if (record->points[i].x != record->points[j].x || record->points[i].y != record->points[j].y ||
          record->types[i] != record->types[j])
        return false;
    }
    return true;
  };
  for (std::size_t i = first; i + 1 < n; ++i) {
    if (removed[i]) continue;
    if (size(i) == 1) {
      removed[i] = true;
      continue;
    }
    for (std::size_t j = i + 1; j < n; ++j)
      if (!removed[j] && size(j) == size(i) && same(i, j)) removed[j] = true;
  }
  int kept = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (removed[k]) continue;
    for (int p = 0; p < size(k); ++p, ++kept) {
      record->points[kept] = record->points[begin(k) + p];
      record->types[kept] = record->types[begin(k) + p];
    }
  }
  return kept;
}

int Fail(int error) {
  g_lastError = error;
  return 0;
}

}  // namespace

int ReadHeaderVersion(const std::string& path) {
  auto result = [](int value) {
    g_lastVersion = value;
    if (value <= 3) g_lastError = value;
    return value;
  };
  File file(std::fopen(path.c_str(), "r"));
  if (!file) return result(kErrOpen);
  const bool ai = Contains(path, ".ai") || Contains(path, ".AI");
  char head[2049] = {};
  if (std::fseek(file.get(), ai ? 20 : 32, SEEK_SET) != 0) return result(kErrNotIllustrator);
  const std::size_t got = std::fread(head, 1, 2048, file.get());
  head[got] = '\0';
  const std::string_view text(head, std::strlen(head));
  const std::size_t at = text.find("Adobe Illustrator");
  if (at == std::string_view::npos) return result(kErrNotIllustrator);
  const std::string_view window = text.substr(at, 29);
  static constexpr std::pair<const char*, int> kVersions[] = {{"8.0", 8}, {"9.0", 9}, {"X", 10}, {"11", 11}, {"12", 12}};
  for (const auto& [mark, version] : kVersions)
    if (Contains(window, mark)) return result(version);
  return result(kErrVersion);
}

int ClassifyOperatorLine(std::string_view line, const Dialect& dialect) {
  if (line.size() < 2) return -1;
  if (dialect.twoLetter) {
    const std::string_view op = line.substr(line.size() - 2);
    if (op == "mo") return 0;
    if (op == "li" || op == "ln") return 1;
    if (op == "cv") return 2;
    return -1;
  }
  if (line[line.size() - 2] != ' ') return -1;
  switch (line.back()) {
    case 'm': case 'M': return 0;
    case 'l': case 'L': return 1;
    case 'c': case 'C': return 2;
    case 'v': case 'V': return 3;
    case 'y': case 'Y': return 4;
    default: return -1;
  }
}

bool SplitAtSpaces(std::string_view line, std::vector<std::string_view>& tokens) {
  tokens.clear();
  std::size_t from = 0;
  for (std::size_t space = line.find(' '); space != std::string_view::npos; space = line.find(' ', from)) {
    if (tokens.size() == kMaxTokens || space - from > kMaxTokenLength) return false;
    tokens.push_back(line.substr(from, space - from));
    from = space + 1;
  }
  return tokens.size() % 2 == 0;
}

double ParseNumber(std::string_view token) {
  auto digit = [&](std::size_t i) { return i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); };
  std::size_t i = 0;
  while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i]))) ++i;
  const bool negative = i < token.size() && token[i] == '-';
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  const std::size_t from = i;  // from_chars takes no sign of its own
  bool anyDigit = false;
  for (; digit(i); ++i) anyDigit = true;
  if (i < token.size() && token[i] == '.') ++i;
  for (; digit(i); ++i) anyDigit = true;
  if (!anyDigit) return 0;
  bool smallExponent = false;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    std::size_t e = i + 1;
    const bool minus = e < token.size() && token[e] == '-';
    if (e < token.size() && (token[e] == '+' || token[e] == '-')) ++e;
    if (digit(e)) {
      while (digit(e)) ++e;
      i = e;
      smallExponent = minus;
    }
  }
  double value = 0;
  if (std::from_chars(token.data() + from, token.data() + i, value).ec == std::errc::result_out_of_range)
    value = smallExponent ? 0.0 : HUGE_VAL;  // the coordinate limit applies after scaling
  return negative ? -value : value;
}

std::int32_t ToTenthMm(double points) {
  const double scaled = std::trunc(points * kPointsToTenthMm);
  return std::int32_t(std::clamp(scaled, double(-kCoordinateLimit), double(kCoordinateLimit)));
}

int LastError() { return g_lastError; }

int CountPass(const std::string& path, int* count) {
  if (count) *count = 0;
  if (const int error = SelectDialect(path); error != 0) return 0;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return Fail(kErrOpen);
  long long total = 0;
  ForEachCountedLine(file.get(), [&](std::string_view line) {
    const int kind = ClassifyOperatorLine(line, *g_dialect);
    if (kind >= 0) total += kind <= 1 ? 1 : 3;
  });
  if (count) *count = int(std::min<long long>(total, INT_MAX));
  return 1;
}

int ReadPass(const std::string& path, EpsPathRecord* record, int capacity, int* kept) {
  if (kept) *kept = 0;
  if (const int error = SelectDialect(path); error != 0) return 0;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return Fail(kErrOpen);
  const int version = g_lastVersion;
  Reader reader{record, record && record->points && record->types ? std::max(capacity, 0) : 0};
  std::vector<std::string_view> tokens;
  ForEachCountedLine(file.get(), [&](std::string_view line) {
    const int kind = ClassifyOperatorLine(line, *g_dialect);
    if (kind >= 0 && SplitAtSpaces(line, tokens)) reader.Line(kind, tokens);
  });
  file.reset();
  reader.CloseSubpath();

  const int count = reader.stored;
  if (count == 0) return Fail(kErrNoPoints);
  std::int32_t lowX = reader.lowX, lowY = reader.lowY;
  if (version >= 9) {
    for (int i = 0; i < count; ++i) record->points[i].y = reader.highY + reader.lowY - record->points[i].y;
    lowX = lowY = INT32_MAX;
    for (int i = 0; i < count; ++i) {
      lowX = std::min(lowX, record->points[i].x);
      lowY = std::min(lowY, record->points[i].y);
    }
  }
  for (int i = 0; i < count; ++i) {
    record->points[i].x -= lowX;
    record->points[i].y -= lowY;
  }
  record->header[20] = reader.highX - reader.lowX;
  record->header[21] = reader.highY - reader.lowY;
  const int result = RemoveDuplicateSubpaths(record, count, version);
  if (result == 0) return Fail(kErrNoPoints);
  if (kept) *kept = result;
  return 1;
}

}  // namespace artwork
