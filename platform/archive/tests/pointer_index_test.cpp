// The archive's index of written classes and objects, by address.

#include "platform/archive/pointer_index.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace plat {
namespace {

// Addresses as allocations hand them out (neighbours), and spread a power of two apart, which
// a table keyed on the address bits alone would pile into a few slots.
TEST(PointerIndexTest, FindsEveryEntryAndNothingElseWhileGrowing) {
  struct Case {
    const char* name;
    std::uintptr_t stride;
  };
  for (const Case& c : {Case{"neighbours", 48}, Case{"pages apart", 4096}, Case{"a megabyte apart", 1u << 20},
                        Case{"a gigabyte apart", std::uintptr_t{1} << 30}}) {
    SCOPED_TRACE(c.name);
    PointerIndex index;
    EXPECT_EQ(index.Find(reinterpret_cast<const void*>(std::uintptr_t{0x10000})), 0u);
    const int count = 5000;
    auto key = [&](int i) { return reinterpret_cast<const void*>(0x10000 + std::uintptr_t(i) * c.stride); };
    for (int i = 0; i < count; ++i) index.Insert(key(2 * i), std::uint32_t(i + 1));
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(index.Find(key(2 * i)), std::uint32_t(i + 1));
      ASSERT_EQ(index.Find(key(2 * i + 1)), 0u);
    }
  }
}

}  // namespace
}  // namespace plat
