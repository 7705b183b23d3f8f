#pragma once
// librecfetch.so: reads the outline paths of Illustrator artwork files (".ai", and ".eps" saved
// by Illustrator 8 to 12) as points in 1/10 mm with GDI PolyDraw point types. Two passes: how
// many points at most, then the points; getErrorCode says why the last pass failed.

#include <cstdint>

extern "C" {

struct EpsPoint {
  std::int32_t x;
  std::int32_t y;
};

// Owned by the caller. Only header words 20 (width) and 21 (height) and the two arrays are
// written; `count` is the caller's (capacity before the read, the kept count after it).
struct EpsPathRecord {
  std::int32_t header[64];
  std::int32_t count;
  EpsPoint* points;
  std::uint8_t* types;
};

// 1 the file cannot be opened, 2 no "Adobe Illustrator" in its head, 3 a version other than 8
// to 12, 4 no point kept. Not cleared by a later success.
int getErrorCode();
// The number of points readFileData may store for the file (an upper bound); 1, or 0 on
// errors 1 to 3 (count 0).
int readFileDataCount(const char* path, int* count);
// Fills at most `capacity` points and types and the width and height; 1 when a point is kept,
// else 0 with the error code set and the kept count 0.
int readFileData(const char* path, EpsPathRecord* record, int capacity, int* kept);

}  // extern "C"
