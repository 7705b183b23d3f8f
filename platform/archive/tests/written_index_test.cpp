// The archive's index of written objects, by address.

#include "platform/archive/written_index.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace plat {
namespace {

const void* At(std::uintptr_t address) { return reinterpret_cast<const void*>(address); }

// Addresses as allocations hand them out (neighbours, also a byte apart within the 8 bytes one
// bit stands for), spread across many blocks, and a power of two apart; every other one written.
// Look-ups go along with the writing, so that addresses the bitmap holds are met both before
// and after the table has taken every entry.
TEST(WrittenIndexTest, FindsEveryEntryAndNothingElse) {
  struct Case {
    const char* name;
    std::uintptr_t stride;
  };
  for (const Case& c : {Case{"a byte apart", 1}, Case{"neighbours", 48}, Case{"pages apart", 4096},
                        Case{"a megabyte apart", 1u << 20}, Case{"a gigabyte apart", std::uintptr_t{1} << 30}}) {
    SCOPED_TRACE(c.name);
    WrittenIndex index;
    auto key = [&](int i) { return At(0x10000 + std::uintptr_t(i) * c.stride); };
    EXPECT_EQ(index.Find(key(0)), 0u);
    const int count = 5000;
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(index.Find(key(2 * i)), 0u);
      index.Insert(key(2 * i), std::uint32_t(i + 1));
      if (i % 97 == 0) {
        ASSERT_EQ(index.Find(key(i)), i % 2 == 0 ? std::uint32_t(i / 2 + 1) : 0u);
      }
    }
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(index.Find(key(2 * i)), std::uint32_t(i + 1));
      ASSERT_EQ(index.Find(key(2 * i + 1)), 0u);
    }
  }
}

// The first and the last addresses there are have blocks like any other.
TEST(WrittenIndexTest, EndsOfTheAddressSpace) {
  WrittenIndex index;
  const std::uintptr_t last = ~std::uintptr_t{0} - 7;
  index.Insert(At(8), 1);
  index.Insert(At(last), 2);
  EXPECT_EQ(index.Find(At(8)), 1u);
  EXPECT_EQ(index.Find(At(last)), 2u);
  EXPECT_EQ(index.Find(At(16)), 0u);
  EXPECT_EQ(index.Find(At(last - 8)), 0u);
}

}  // namespace
}  // namespace plat
