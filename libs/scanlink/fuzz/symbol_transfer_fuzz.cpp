// Symbol records as any local program may send them: the record as it came, and the same bytes
// filled out to the record's full size (so that short seeds reach the point list), go through
// the check; an accepted record's points must all lie inside it.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/scanlink/symbol_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> asSent(data, data + size);
  ParseSymbolTransfer(asSent);
  std::vector<std::uint8_t> full = asSent;
  full.resize(kSymbolTransferSize, 0);
  if (const auto symbol = ParseSymbolTransfer(full)) {
    if (symbol->count < 0 || symbol->count > kSymbolMaxPoints) std::abort();
    if (symbol->points.size() != std::size_t(symbol->count) || symbol->types.size() != symbol->points.size()) std::abort();
  }
  return 0;
}
