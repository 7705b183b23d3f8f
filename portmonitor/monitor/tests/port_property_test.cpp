/*
 * Pins down the 1248-byte form in which a port's settings are stored. One test fills a record with
 * telling values and reads the bytes at literal offsets, one sends pseudo-random bytes through
 * reading and writing, and one checks the limits of fixed-size text fields. The helpers decode the
 * bytes by themselves, so a mistake in the conversion cannot cancel itself out.
 */
#include "portmonitor/monitor/port_property.h"

#include <gtest/gtest.h>

#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace qlport {
namespace {

// Puts the number together from the low byte up, whatever the host's byte order: 0D 0C 0B 0A gives
// 0x0A0B0C0D. The bytes are widened first so that the shift by 24 stays unsigned. off + 3 must lie
// inside the record.
std::uint32_t U32At(const std::array<std::uint8_t, 1248>& b, std::size_t off) {
  return std::uint32_t(b[off]) | std::uint32_t(b[off + 1]) << 8 | std::uint32_t(b[off + 2]) << 16 |
         std::uint32_t(b[off + 3]) << 24;
}

// The size is in bytes, so 32 means 16 characters. Reading stops at the first zero character or at
// the field's end, so a full field does not run into the next one.
std::u16string TextAt(const std::array<std::uint8_t, 1248>& b, std::size_t off, std::size_t bytes) {
  std::u16string t;
  for (std::size_t i = 0; i + 1 < bytes; i += 2) {
    const char16_t c = char16_t(b[off + i] | b[off + i + 1] << 8);
    if (!c) break;
    t += c;
  }
  return t;
}

// The stored layout, transcribed field by field: offset, size and the number each u32 field
// gets in the test record (text fields hold their own name).
TEST(PortPropertyTest, EveryFieldSitsAtItsStoredOffset) {
  PortProperty p;
  p.kind = 4;
  p.reserved4 = 0x0A0B0C0D;
  SetFieldText(p.filePrefix, u"ROZ");
  SetFieldText(p.fileExtension, u"PRN");
  SetFieldText(p.fileFolder, u"C:\\Windows\\Temp");
  p.fileOutputEnabled = 1;
  TcpPortSettings& t = p.tcp;
  t.scratch.fill(0x5A);
  SetFieldText(t.ipAddress, u"192.168.100.200");
  t.protocol = 1;
  t.timeoutMs = 10000;
  t.commTimeouts = {11, 12, 13, 14, 15};
  t.statusPort = 9101;
  // Set on purpose: its eight bytes at 504 + 472 must still be stored as zero, which the two zero
  // entries in the table check.
  t.printerName = u"runtime only";
  t.rawPort = 9100;
  SetFieldText(t.lprQueue, u"lp");
  t.lprSpoolAll = 21;
  t.snmpEnabled = 22;
  t.snmpDeviceIndex = 23;
  SetFieldText(t.snmpCommunity, u"community");
  SetFieldText(t.hostAddress, u"printer.example");
  t.lprAckTimeout = 180;
  t.statusUpdateEnabled = 31;
  t.statusUpdateInterval = 32;
  t.throughput = 33;
  t.reserved740 = 34;

  const auto b = p.ToBytes();
  ASSERT_EQ(b.size(), 1248u);

  struct U32Field { std::size_t offset; std::uint32_t value; };
  const U32Field numbers[] = {
      {0, 4}, {4, 0x0A0B0C0D}, {500, 1},
      {504 + 440, 1}, {504 + 444, 10000},
      {504 + 448, 11}, {504 + 452, 12}, {504 + 456, 13}, {504 + 460, 14}, {504 + 464, 15},
      {504 + 468, 9101}, {504 + 472, 0}, {504 + 476, 0}, {504 + 480, 9100},
      {504 + 548, 21}, {504 + 552, 22}, {504 + 556, 23},
      {504 + 724, 180}, {504 + 728, 31}, {504 + 732, 32}, {504 + 736, 33}, {504 + 740, 34},
  };
  for (const auto& f : numbers) EXPECT_EQ(U32At(b, f.offset), f.value) << "offset " << f.offset;

  struct TextField { std::size_t offset, size; const char16_t* text; };
  // Sizes are in bytes, and neighbours meet without a gap: the community ends at 560 + 66 = 626,
  // where the host address starts, and that ends at 626 + 98 = 724, the offset of lprAckTimeout.
  const TextField texts[] = {
      {8, 32, u"ROZ"}, {40, 32, u"PRN"}, {72, 428, u"C:\\Windows\\Temp"},
      {504 + 408, 32, u"192.168.100.200"}, {504 + 484, 64, u"lp"},
      {504 + 560, 66, u"community"}, {504 + 626, 98, u"printer.example"},
  };
  for (const auto& f : texts) EXPECT_EQ(TextAt(b, f.offset, f.size), f.text) << "offset " << f.offset;
  for (std::size_t i = 504; i < 504 + 408; ++i) ASSERT_EQ(b[i], 0x5A) << i;
}

TEST(PortPropertyTest, StoredBytesSurviveAReadAndWrite) {
  // Any stored record reads and writes back unchanged, except the run-time reference, which
  // is never stored.
  auto bytes = testing::JobBytes(1248, 7);
  std::array<std::uint8_t, 1248> in{};
  std::copy(bytes.begin(), bytes.end(), in.begin());
  const auto out = PortProperty::FromBytes(in).ToBytes();
  for (std::size_t i = 0; i < 1248; ++i) {
    // Bytes 976 to 983 of the record, the slot of printerName.
    if (i >= 504 + 472 && i < 504 + 480) {
      EXPECT_EQ(out[i], 0) << i;
    } else {
      ASSERT_EQ(out[i], in[i]) << i;
    }
  }
}

TEST(PortPropertyTest, FixedTextFieldsStopAtTheirEnd) {
  std::array<char16_t, 4> full = {u'a', u'b', u'c', u'd'};  // no terminator
  EXPECT_EQ(FieldText(full), u"abcd");
  // Four places hold three characters and the terminator, so "toolong" is cut to "too" and the old
  // d is overwritten by zero.
  SetFieldText(full, u"toolong");
  EXPECT_EQ(FieldText(full), u"too");
  EXPECT_EQ(full[3], 0);
}

}  // namespace
}  // namespace qlport
