// The runtime's shared services: block counting, value names, text conversion and the portable
// structure's byte layout and its fixed form.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "optionui/ou_support.h"

namespace {

// Checks the runtime services through exact return values and bytes, since callers depend on both.
// A counted block goes through allocation, an extra reference and its releases. A table of cases
// drives the two name lookups, text goes from UTF-8 to UTF-16 and back, and the last test appends
// typed items, compares their raw bytes and builds a native struct from them. The tests share no
// objects, and what each obtains goes back through the matching release function.
TEST(OuSupportTest, BlocksLiveUntilTheirCountEnds) {
  OU_REFCOUNT_ALLOC_tag* heap = CouRefCountHeapInit();
  ASSERT_NE(heap, nullptr);
  void* block = CouRefCountHeapAlloc(heap, 32);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(block)[31], 0);
  // The block starts with a count of one, so this makes two: the first free below returns 1 yet
  // leaves the block listed, the second removes it, and a third no longer finds it and returns 0.
  EXPECT_EQ(CouRefCountHeapAddRef(heap, block), 1);
  EXPECT_EQ(CouRefCountHeapFree(heap, block), 1);
  EXPECT_EQ(heap->blocks.size(), 1u);
  EXPECT_EQ(CouRefCountHeapFree(heap, block), 1);
  EXPECT_TRUE(heap->blocks.empty());
  EXPECT_EQ(CouRefCountHeapFree(heap, block), 0);
  int foreign = 0;
  EXPECT_EQ(CouRefCountHeapAddRef(heap, &foreign), 0);
  EXPECT_EQ(CouRefCountHeapAddRef(nullptr, &foreign), 1);
  EXPECT_EQ(CouRefCountHeapFree(heap, nullptr), 1);
  EXPECT_EQ(CouRefCountHeapAlloc(nullptr, 8), nullptr);
  // Blocks still held go with the allocator (the sanitizer build would report a leak).
  CouRefCountHeapAlloc(heap, 8);
  EXPECT_EQ(CouRefCountHeapDestroy(heap), 1);
}

TEST(OuSupportTest, ValueNames) {
  struct Case {
    const OU_KEY_STR_tag* table;
    bool flags;
    std::uint32_t value;
    std::size_t capacity;
    std::u16string expected;
  };
  // Flag names are joined in bit order: 0x103 is 0x1 + 0x2 + 0x100, hence three names. A capacity
  // of 8 leaves seven characters and the terminator.
  const Case cases[] = {
      {keystrPrinterChange, true, 0x103, 256,
       u"PRINTER_CHANGE_ADD_PRINTER | PRINTER_CHANGE_SET_PRINTER | PRINTER_CHANGE_ADD_JOB"},
      {keystrPrinterChange, true, 0x80000000, 256, u"PRINTER_CHANGE_TIMEOUT"},
      {keystrOptUIEventFlags, true, 0x1000000, 256, u""},
      {keystrPrinterChange, true, 0x3, 8, u"PRINTER"},  // cut to the buffer
      {keystrJobInfo1Priority, false, 1, 256, u"MIN_PRIORITY"},  // the first row of the value
      {keystrJobInfo1Priority, false, 5, 256, u"<unknown>"},
      {keystrDevmode_dmPaperSize, false, 118, 256, u"DMPAPER_PENV_10_ROTATED"},
      {keystrDevmode_dmPaperSize, false, 48, 256, u"DMPAPER_RESERVED_48"},
      {keystrDevmode_dmDefaultSource, false, 1, 256, u"DMBIN_UPPER"},
      {keystrDevmode_dmPrintQuality, false, 1, 256, u"<unknown>"},  // an empty table
      {keystrDevmode_dmCollate, false, 0, 256, u"DMCOLLATE_FALSE"},
  };
  for (const Case& c : cases) {
    // The filler makes a missing terminator show, even where the expected text is empty.
    std::vector<char16_t> buffer(c.capacity, u'#');
    // The two lookups differ on a value without a row: flags give an empty string, an enum gives
    // "<unknown>".
    if (c.flags) CouFlagsValueToString(c.table, c.value, buffer.data(), buffer.size());
    else CouEnumValueToString(c.table, c.value, buffer.data(), buffer.size());
    EXPECT_EQ(std::u16string(buffer.data()), c.expected) << c.value;
  }
  std::size_t papers = 0;
  while (keystrDevmode_dmPaperSize[papers].value != 0xFFFFFFFF) ++papers;
  EXPECT_EQ(papers, 118u);
}

TEST(OuSupportTest, TextConversionRoundTrips) {
  // The bytes C3 89 are one character in UTF-8, so ten bytes become nine UTF-16 units.
  char16_t* wide = CouA2W("\xC3\x89tiquette");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"\u00C9tiquette");
  char* narrow = CouW2A(wide);
  EXPECT_STREQ(narrow, "\xC3\x89tiquette");
  CouFreeText(wide);
  CouFreeText(narrow);
  // Null input still yields an allocated, empty string that has to be freed.
  char16_t* empty = CouA2W(nullptr);
  EXPECT_EQ(empty[0], 0);
  CouFreeText(empty);
}

struct Fixed {
  std::uint32_t flags;
  const char16_t* printer;
  const std::uint8_t* blob;
  std::uint32_t jobId;
};

TEST(OuSupportTest, PortableStructItemsAndFixedForm) {
  COU_PortableStruct items;
  EXPECT_EQ(items.capacity(), 0u);
  ASSERT_TRUE(items.Append(0x80000001, std::uint32_t(0x103)));
  ASSERT_TRUE(items.Append(0x10000099, u"unmatched"));  // no field: still takes its room
  ASSERT_TRUE(items.Append(0x10000001, u"Label"));
  const std::uint8_t blob[3] = {7, 8, 9};
  ASSERT_TRUE(items.Append(0x10000007, blob, 3));
  ASSERT_TRUE(items.Append(0x80000002, std::uint32_t(42)));
  EXPECT_EQ(items.capacity(), 10240u);
  // Item bytes: type, id, length, data, little-endian.
  const std::uint8_t first[16] = {1, 0, 0, 0, 1, 0, 0, 0x80, 4, 0, 0, 0, 0x03, 0x01, 0, 0};
  EXPECT_EQ(std::memcmp(items.data(), first, 16), 0);
  // Each item has a 12-byte header and unpadded data; text counts its terminator, so "unmatched"
  // takes (9 + 1) * 2 = 20 bytes. The last item therefore starts at the odd offset 87.
  EXPECT_EQ(items.length(), 16u + (12 + 20) + (12 + 12) + (12 + 3) + 16);

  // Rows pair an item id with a field offset, and the zero row ends the table.
  const COU_PortableStruct::StaticStructDef table[] = {
      {1, 0x80000001, offsetof(Fixed, flags)},
      {2, 0x10000001, offsetof(Fixed, printer)},
      {3, 0x10000007, offsetof(Fixed, blob)},
      {1, 0x80000002, offsetof(Fixed, jobId)},
      {0, 0, 0},
  };
  auto* fixed = static_cast<Fixed*>(items.BuildStaticStruct(table, sizeof(Fixed)));
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->flags, 0x103u);
  EXPECT_EQ(fixed->jobId, 42u);
  const auto* variable = reinterpret_cast<const std::uint8_t*>(fixed) + sizeof(Fixed);
  // Variable data follows the struct in item order: the unmatched text fills bytes 0 to 19,
  // "Label" 20 to 31, and the blob starts at 32.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(fixed->printer), variable + 20);
  EXPECT_EQ(std::u16string(fixed->printer), u"Label");
  EXPECT_EQ(fixed->blob, variable + 32);
  EXPECT_EQ(std::memcmp(fixed->blob, blob, 3), 0);
  COU_PortableStruct::FreeStaticStruct(fixed);

  // A field outside the fixed part is refused; a cleared buffer keeps its room.
  const COU_PortableStruct::StaticStructDef outside[] = {{1, 1, sizeof(Fixed) - 2}, {0, 0, 0}};
  // Four bytes at sizeof(Fixed) - 2 would end two past the struct; the table is refused although
  // no item has id 1.
  EXPECT_EQ(items.BuildStaticStruct(outside, sizeof(Fixed)), nullptr);
  items.Clear();
  EXPECT_EQ(items.length(), 0u);
  EXPECT_EQ(items.capacity(), 10240u);
}

}  // namespace
