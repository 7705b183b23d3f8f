// librecfetch.so: the three exported functions.

#include "libs/artwork/artwork_reader.h"
#include "libs/artwork/recfetch.h"

#define RECFETCH_EXPORT extern "C" __attribute__((visibility("default")))

RECFETCH_EXPORT int getErrorCode() { return artwork::LastError(); }

RECFETCH_EXPORT int readFileDataCount(const char* path, int* count) {
  return artwork::CountPass(path ? path : "", count);
}

RECFETCH_EXPORT int readFileData(const char* path, EpsPathRecord* record, int capacity, int* kept) {
  return artwork::ReadPass(path ? path : "", record, capacity, kept);
}
