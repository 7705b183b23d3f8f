#pragma once
// The artwork reader's passes over a file, apart from the library's exported surface.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/artwork/recfetch.h"

namespace artwork {

inline constexpr double kPointsToTenthMm = 3.527777615108032;
inline constexpr std::size_t kMaxLineLength = 512;
inline constexpr std::size_t kMaxTokens = 7;
inline constexpr std::size_t kMaxTokenLength = 19;
// Coordinates are kept within this magnitude, so that mirroring, moving and the box's width and
// height stay inside 32 bits whatever numbers a file holds.
inline constexpr std::int32_t kCoordinateLimit = 0x3FFFFFFF;

enum ErrorCode { kErrOpen = 1, kErrNotIllustrator = 2, kErrVersion = 3, kErrNoPoints = 4 };

struct Dialect {
  const char* start;
  const char* end;
  bool twoLetter;
};

// The version (8 to 12) of the file's head, or the error 1 to 3.
int ReadHeaderVersion(const std::string& path);
// The kind of an operator line: 0 move-to, 1 line-to, 2 curve, 3 and 4 the short curves; -1 none.
int ClassifyOperatorLine(std::string_view line, const Dialect& dialect);
// The texts before each single space; false when the spaces are odd in number or the tokens do
// not fit the store (more than 7, or one longer than 19 characters).
bool SplitAtSpaces(std::string_view line, std::vector<std::string_view>& tokens);
// A coordinate token read as PostScript points and turned into 1/10 mm.
double ParseNumber(std::string_view token);
std::int32_t ToTenthMm(double points);

int LastError();
int CountPass(const std::string& path, int* count);
int ReadPass(const std::string& path, EpsPathRecord* record, int capacity, int* kept);

}  // namespace artwork
