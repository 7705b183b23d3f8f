// Values, counts and strings against bytes spelled out by hand from the stored format.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/archive/tests/test_classes.h"

namespace plat {
namespace {

using test::Bytes;
using test::CauseOf;

// Checks the stored format in both directions: bytes that an archive writes are compared with
// lists built by hand, and such lists are loaded back through a second archive. Tests of the
// writing side pass a callback to a helper that runs it on a storing archive over a fresh memory
// file and returns the file's bytes. The reading tests wrap hand-made bytes in a memory file and
// check the value, and often also that no byte is left over. Expected failures are compared by
// their cause, so an exception of the wrong kind does not pass.
template <class Fn>
std::vector<std::uint8_t> Store(Fn fn) {
  MemoryFile file;
  Archive ar(file, Archive::Mode::store);
  fn(ar);
  // The bytes are taken while the archive still exists, so whatever fn stores must have reached
  // the file when fn returns. Output held back until the archive's destructor would be absent
  // here.
  return file.Detach();
}

TEST(ArchiveValuesTest, ValuesAreLittleEndianInTheirOwnSize) {
  const auto bytes = Store([](Archive& ar) {
    // The operand's type decides how many bytes go out, so each literal is braced into an exact
    // type; 1.5f takes 4 bytes as a float and -2.25 takes 8 as a double.
    ar << std::uint8_t{0xAB} << std::uint16_t{0x1234} << std::int32_t{-2} << std::uint32_t{0xDEADBEEF}
       << std::int64_t{-3} << std::uint64_t{0x0102030405060708} << 1.5f << -2.25;
    // A bool is stored as a 32-bit 1 or 0, not as one byte.
    ar.WriteBool(true);
    ar.WriteBool(false);
    ar << Rect{1, -2, 0x300, 4} << Point{5, 6} << Size{-7, 8};
  });
  // Negative integers are two's complement: -2 in 32 bits is 0xFFFFFFFE. For -2.25, which is
  // -1.125 times 2, the sign bit and exponent 1024 give 0xC00 and the fraction 0.125 gives the
  // following 2.
  const auto expected = Bytes()
                            .u8(0xAB)
                            .u16(0x1234)
                            .u32(0xFFFFFFFE)
                            .u32(0xDEADBEEF)
                            .u64(0xFFFFFFFFFFFFFFFD)
                            .u64(0x0102030405060708)
                            .u32(0x3FC00000)           // 1.5f
                            .u64(0xC002000000000000)   // -2.25
                            .u32(1)
                            .u32(0)
                            .u32(1).u32(0xFFFFFFFE).u32(0x300).u32(4)  // rectangle: 16 bytes
                            .u32(5).u32(6)
                            .u32(0xFFFFFFF9).u32(8)
                            .data;
  ASSERT_EQ(bytes, expected);
  // The terms follow the fields in the order written and add up to 79: nothing pads the data,
  // although the 16-bit value starts at offset 1.
  EXPECT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 4 + 4 + 16 + 8 + 8);

  MemoryFile file(bytes);
  Archive ar(file, Archive::Mode::load);
  std::uint8_t b;
  std::uint16_t w;
  std::int32_t l;
  std::uint32_t dw;
  std::int64_t ll;
  std::uint64_t ull;
  float f;
  double d;
  // The data carries no type tags, so the loads must use the same types in the same order as the
  // stores.
  ar >> b >> w >> l >> dw >> ll >> ull >> f >> d;
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(l, -2);
  EXPECT_EQ(dw, 0xDEADBEEF);
  EXPECT_EQ(ll, -3);
  EXPECT_EQ(ull, 0x0102030405060708u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_TRUE(ar.ReadBool());
  EXPECT_FALSE(ar.ReadBool());
  Rect r;
  Point p;
  Size s;
  ar >> r >> p >> s;
  EXPECT_EQ(r, (Rect{1, -2, 0x300, 4}));
  EXPECT_EQ(p, (Point{5, 6}));
  EXPECT_EQ(s, (Size{-7, 8}));
  EXPECT_EQ(ar.BytesLeft(), 0u);
  // With nothing left, even a one-byte load must throw instead of leaving b as it was.
  EXPECT_EQ(CauseOf([&] { ar >> b; }), ArchiveCause::endOfFile);
}

TEST(ArchiveValuesTest, ShortBlockReadReportsWhatWasThere) {
  MemoryFile file(std::vector<std::uint8_t>{1, 2, 3});
  Archive ar(file, Archive::Mode::load);
  std::uint8_t block[16] = {};
  // Read returns a short count at the end of the data, while ReadExact below turns the same
  // shortage into an exception.
  EXPECT_EQ(ar.Read(block, sizeof block), 3u);
  EXPECT_EQ(block[2], 3);
  // A second file is needed because the first is already at its end, where ReadExact would fail
  // even for a single byte.
  MemoryFile file2(std::vector<std::uint8_t>{1, 2, 3});
  Archive ar2(file2, Archive::Mode::load);
  EXPECT_EQ(CauseOf([&] { ar2.ReadExact(block, sizeof block); }), ArchiveCause::endOfFile);
}

TEST(ArchiveValuesTest, DirectionIsChecked) {
  MemoryFile file(std::vector<std::uint8_t>{0, 0, 0, 0});
  Archive loading(file, Archive::Mode::load);
  EXPECT_TRUE(loading.IsLoading());
  EXPECT_EQ(CauseOf([&] { loading << std::int32_t{1}; }), ArchiveCause::readOnly);
  // The null pointer does not matter: the wrong direction is what gets reported.
  EXPECT_EQ(CauseOf([&] { loading.WriteObject(nullptr); }), ArchiveCause::readOnly);

  MemoryFile out;
  Archive storing(out, Archive::Mode::store);
  EXPECT_TRUE(storing.IsStoring());
  // Left without a value on purpose of the check below: the load has to throw, and v is not read
  // afterwards.
  std::int32_t v;
  EXPECT_EQ(CauseOf([&] { storing >> v; }), ArchiveCause::writeOnly);
  EXPECT_EQ(CauseOf([&] { (void)storing.ReadObject(nullptr); }), ArchiveCause::writeOnly);
}

// A count with its exact stored form, used for writing and for reading.
struct CountCase {
  std::uint64_t count;
  std::vector<std::uint8_t> bytes;
};

// A count below 0xFFFF takes one 16-bit word. From there on the word holds 0xFFFF and a 32-bit
// value follows, and if that holds 0xFFFFFFFF a 64-bit value follows. So 0xFFFE takes 2 bytes,
// 0xFFFF takes 6 and 0x100000000 takes 14.
TEST(ArchiveValuesTest, CountsTakeTheShortestForm) {
  const CountCase cases[] = {
      {0, Bytes().u16(0).data},
      {0xFFFE, Bytes().u16(0xFFFE).data},
      {0xFFFF, Bytes().u16(0xFFFF).u32(0xFFFF).data},
      {0x12345, Bytes().u16(0xFFFF).u32(0x12345).data},
      {0xFFFFFFFE, Bytes().u16(0xFFFF).u32(0xFFFFFFFE).data},
      {0x100000000, Bytes().u16(0xFFFF).u32(0xFFFFFFFF).u64(0x100000000).data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(Store([&](Archive& ar) { ar.WriteCount(c.count); }), c.bytes);
    MemoryFile file(c.bytes);
    Archive ar(file, Archive::Mode::load);
    // An element size of 0 lets any count through. The file ends right after the count, so the
    // default of one byte per element would refuse the nonzero ones.
    EXPECT_EQ(ar.ReadCount(0), c.count);
  }
}

TEST(ArchiveValuesTest, CountLargerThanTheDataIsRefused) {
  // 0xFFFE elements of at least one byte, with 10 bytes left.
  MemoryFile file(Bytes().u16(0xFFFE).fill(10, 0).data);
  Archive ar(file, Archive::Mode::load);
  EXPECT_EQ(CauseOf([&] { ar.ReadCount(); }), ArchiveCause::endOfFile);

  MemoryFile file2(Bytes().u16(5).fill(10, 0).data);
  Archive ar2(file2, Archive::Mode::load);
  // The argument is the least size of one element: 5 elements of 2 bytes need exactly the 10 bytes
  // left, while 6 need 12 and are refused.
  EXPECT_EQ(ar2.ReadCount(2), 5u);
  MemoryFile file3(Bytes().u16(6).fill(10, 0).data);
  Archive ar3(file3, Archive::Mode::load);
  EXPECT_EQ(CauseOf([&] { ar3.ReadCount(2); }), ArchiveCause::endOfFile);
}

std::u16string Text(std::size_t n) {
  std::u16string s(n, u'\0');
  // Every seventh unit, from index 0, gets 0x3000 added, so the text starts 0x3041, 'B', 'C'.
  // Those units have a nonzero high byte, which makes lost or swapped bytes show, and none falls
  // among the surrogates.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char16_t>(u'A' + i % 26 + (i % 7 == 0 ? 0x3000 : 0));
  return s;
}

// The marker is 0xFF and the word 0xFFFE; a length follows as one byte up to 254, then as 0xFF and
// a word up to 65533. Length 65534 already takes the 32-bit form, because as a word it would be
// 0xFFFE, the marker's own value. The three prefixes are 4, 6 and 10 bytes long, and an empty
// string still carries one.
TEST(ArchiveValuesTest, Utf16StringsCarryTheMarkerAndTheShortestLength) {
  struct Case {
    // Counted in UTF-16 units, so length 255 gives 6 + 510 = 516 bytes in all.
    std::size_t length;
    std::vector<std::uint8_t> prefix;
  };
  const Case cases[] = {
      {0, Bytes().u8(0xFF).u16(0xFFFE).u8(0).data},
      {254, Bytes().u8(0xFF).u16(0xFFFE).u8(254).data},
      {255, Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(255).data},
      {65533, Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(65533).data},
      {65534, Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(65534).data},
      {65535, Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(65535).data},
      {70000, Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(70000).data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::u16string text = Text(c.length);
    Bytes expected{c.prefix};
    expected.units(text);
    const auto bytes = Store([&](Archive& ar) { ar << text; });
    ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.length);
    EXPECT_EQ(bytes, expected.data);

    MemoryFile file(bytes);
    Archive ar(file, Archive::Mode::load);
    EXPECT_EQ(ar.ReadString(), text);
    EXPECT_EQ(ar.BytesLeft(), 0u);
  }
}

TEST(ArchiveValuesTest, ReadsEveryLengthFormOfBothStringForms) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int codePage;
    std::u16string text;
  };
  const std::string longBytes(300, 'x');
  const std::string hugeBytes(65536, 'y');
  // The 8-bit lengths count bytes before decoding: in the 932 case 7 bytes, three pairs and one
  // single, become 4 units. A surrogate pair counts as 2 units.
  const Case cases[] = {
      {"8-bit, empty", Bytes().u8(0).data, kCodePageWestern, u""},
      {"8-bit in 1252", Bytes().u8(6).chars("caf\xE9 \x80").data, kCodePageWestern, u"caf\u00e9 \u20ac"},
      {"8-bit in 932", Bytes().u8(7).chars("\x83\x89\x83\x78\x83\x8B\xB1").data, kCodePageJapanese,
       u"\u30e9\u30d9\u30eb\uff71"},
      {"8-bit, WORD length", Bytes().u8(0xFF).u16(300).chars(longBytes).data, kCodePageWestern,
       std::u16string(300, u'x')},
      {"8-bit, DWORD length", Bytes().u8(0xFF).u16(0xFFFF).u32(65536).chars(hugeBytes).data, kCodePageWestern,
       std::u16string(65536, u'y')},
      // After the marker a WORD 0xFFFE is a length, not another marker.
      {"UTF-16, WORD length 0xFFFE", Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFE).units(Text(0xFFFE)).data,
       kCodePageWestern, Text(0xFFFE)},
      {"UTF-16, surrogate pair", Bytes().u8(0xFF).u16(0xFFFE).u8(2).u16(0xD83D).u16(0xDE00).data, kCodePageWestern,
       u"\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.bytes);
    Archive ar(file, Archive::Mode::load);
    // Must come before the read, since the 8-bit cases are decoded with the code page set at that
    // time.
    ar.SetCodePage(c.codePage);
    EXPECT_EQ(ar.ReadString(), c.text);
    EXPECT_EQ(ar.BytesLeft(), 0u);
  }
}

TEST(ArchiveValuesTest, PlainAsciiIn8BitStringsReadsAsTheCodePageHasIt) {
  std::string ascii;
  // Codes 1 to 0x7F make 127 characters, which still fits the one-byte length.
  for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
  for (int codePage : {kCodePageWestern, kCodePageJapanese}) {
    SCOPED_TRACE(codePage);
    MemoryFile file(Bytes().u8(static_cast<std::uint8_t>(ascii.size())).chars(ascii).data);
    Archive ar(file, Archive::Mode::load);
    ar.SetCodePage(codePage);
    // The expected text comes from the decoder, not from the ASCII bytes, so a shortcut for plain
    // text in ReadString may not differ from the code page's own table.
    EXPECT_EQ(ar.ReadString(), DecodeCodePage(ascii, codePage).text);
  }
}

TEST(ArchiveValuesTest, StringLongerThanTheDataIsEndOfFile) {
  // In turn: 10 units promised and 5 present; a 64-bit length that would overflow when doubled
  // into bytes; a huge 8-bit length with no text; and data that stops inside the length itself.
  // Each must fail as a plain end of data.
  const std::vector<std::uint8_t> cases[] = {
      Bytes().u8(0xFF).u16(0xFFFE).u8(10).units(u"short").data,
      Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0xFFFFFFFF).u64(~0ull).data,
      Bytes().u8(0xFF).u16(0xFFFF).u32(0x7FFFFFFF).data,
      Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).data,
  };
  for (const auto& bytes : cases) {
    MemoryFile file(bytes);
    Archive ar(file, Archive::Mode::load);
    EXPECT_EQ(CauseOf([&] { ar.ReadString(); }), ArchiveCause::endOfFile);
  }
}

// Read into a string that holds a text already, every form leaves exactly the stored text, and a
// read that fails leaves the string as it was.
TEST(ArchiveValuesTest, StringReadInPlaceReplacesWhatTheStringHeld) {
  // At 40 units it is longer than the short texts and shorter than the 300-unit one, so the read
  // has to shrink the string in some cases and grow it in others.
  const std::u16string before = u"held before, longer than the short texts";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::u16string text;  // what the string holds after the read; `before` when it fails
  };
  const Case cases[] = {
      {"UTF-16, empty", Bytes().u8(0xFF).u16(0xFFFE).u8(0).data, u""},
      {"UTF-16, short", Bytes().u8(0xFF).u16(0xFFFE).u8(2).units(u"ab").data, u"ab"},
      {"UTF-16, WORD length", Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(300).units(Text(300)).data, Text(300)},
      {"8-bit", Bytes().u8(3).chars("xyz").data, u"xyz"},
      {"8-bit in 1252", Bytes().u8(1).chars("\xE9").data, u"\u00e9"},
      {"UTF-16, cut", Bytes().u8(0xFF).u16(0xFFFE).u8(10).units(u"short").data, before},
      {"8-bit, cut", Bytes().u8(0xFF).u16(300).chars("abc").data, before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.bytes);
    Archive ar(file, Archive::Mode::load);
    std::u16string text = before;
    // The expected text doubles as the sign of failure, so a case that should succeed must not
    // expect this same text.
    if (c.text == before) {
      EXPECT_EQ(CauseOf([&] { ar >> text; }), ArchiveCause::endOfFile);
    } else {
      ar >> text;
      EXPECT_EQ(ar.BytesLeft(), 0u);
    }
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace plat
