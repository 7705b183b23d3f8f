// Reads hostile linked text records. The first byte picks the file version the record is read
// as; a record that reads must store and read back to the same bytes, one that is refused must be
// refused with the archive's error, never read past its data.

#include <cstdint>
#include <vector>

#include "design/document/fuzz/record_round_trip.h"
#include "design/mergetext/draw_merge_text.h"

namespace {

constexpr int kVersions[] = {6, 100, 101, 1000, 1100, 2300};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int version = kVersions[data[0] % std::size(kVersions)];
  CDrawMergeText t;
  if (!LoadRecord(t, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  if (t.m_nCharCount > t.m_strText.size()) __builtin_trap();
  CheckRoundTrip(t);
  return 0;
}
