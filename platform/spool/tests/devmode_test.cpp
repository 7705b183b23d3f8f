/*
 * Checks the byte layout of the public DEVMODE part and the size rules for a whole DEVMODE. One
 * sample record feeds the layout, short-read and round-trip tests: it is written to bytes, then
 * compared with hand-written offsets or read back. The extent cases build buffers that carry only
 * the two size fields, since the check is asked about sizes alone.
 */
#include "platform/spool/devmode.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// Every public field with a distinct value, so a field written at the wrong offset shows.
DevModePublic Distinct() {
  DevModePublic d;
  d.dmDeviceName = u"Printer";
  d.dmSpecVersion = 0x401;
  d.dmDriverVersion = 0x114;
  d.dmSize = 220;
  d.dmDriverExtra = 788;
  d.dmFields = 0x0180030F;
  d.dmOrientation = 2;
  d.dmPaperSize = 258;
  d.dmPaperLength = 4100;
  d.dmPaperWidth = 1100;
  d.dmScale = 100;
  d.dmCopies = 3;
  d.dmDefaultSource = 7;
  // Negative on purpose: the two bytes at offset 90 must then hold the two's complement 0xFFFC.
  d.dmPrintQuality = -4;
  d.dmColor = 1;
  d.dmDuplex = 5;
  d.dmYResolution = 406;
  d.dmTTOption = 6;
  d.dmCollate = 8;
  d.dmFormName = u"User Define";
  d.dmLogPixels = 9;
  d.dmBitsPerPel = 10;
  d.dmPelsWidth = 11;
  d.dmPelsHeight = 12;
  d.dmNup = 2;
  d.dmDisplayFrequency = 13;
  d.dmICMMethod = 3;
  d.dmICMIntent = 14;
  d.dmMediaType = 15;
  d.dmDitherType = 16;
  d.dmReserved1 = 17;
  d.dmReserved2 = 18;
  d.dmPanningWidth = 0x12345678;
  d.dmPanningHeight = 0xCAFEBABE;
  return d;
}

TEST(DevModePublicTest, FieldsSitAtThePlatformOffsets) {
  // The 0xEE fill makes skipped bytes visible: the zeros expected at 14, 62 and 164 can only come
  // from Write itself.
  std::vector<std::uint8_t> b(kDevModePublicSize, 0xEE);
  Distinct().Write(b);
  // offset, width, value (little-endian), written out by hand from the platform layout.
  struct Case { std::size_t offset, width; std::uint64_t value; };
  const Case cases[] = {
      {64, 2, 0x401}, {66, 2, 0x114}, {68, 2, 220}, {70, 2, 788}, {72, 4, 0x0180030F},
      {76, 2, 2}, {78, 2, 258}, {80, 2, 4100}, {82, 2, 1100}, {84, 2, 100}, {86, 2, 3},
      {88, 2, 7}, {90, 2, 0xFFFC}, {92, 2, 1}, {94, 2, 5}, {96, 2, 406}, {98, 2, 6},
      {100, 2, 8}, {166, 2, 9}, {168, 4, 10}, {172, 4, 11}, {176, 4, 12}, {180, 4, 2},
      {184, 4, 13}, {188, 4, 3}, {192, 4, 14}, {196, 4, 15}, {200, 4, 16}, {204, 4, 17},
      {208, 4, 18}, {212, 4, 0x12345678}, {216, 4, 0xCAFEBABE}};
  for (const auto& c : cases) EXPECT_EQ(GetLe(b, c.offset, c.width), c.value) << "offset " << c.offset;
  EXPECT_EQ(GetU16(b, 0), u'P');
  EXPECT_EQ(GetU16(b, 10), u'e');
  EXPECT_EQ(GetU16(b, 14), 0);  // NUL after "Printer"
  EXPECT_EQ(GetU16(b, 62), 0);
  EXPECT_EQ(GetU16(b, 102), u'U');
  EXPECT_EQ(GetU16(b, 164), 0);
  EXPECT_EQ(DevModePublic::Read(b), Distinct());
}

TEST(DevModePublicTest, NamesKeepTheirTerminatorWhenTooLong) {
  DevModePublic d;
  // Each name field has 32 UTF-16 units, so 31 characters fit before the NUL. The 32-character
  // form name is the boundary case, one too long.
  d.dmDeviceName = std::u16string(40, u'x');
  d.dmFormName = std::u16string(32, u'y');
  std::vector<std::uint8_t> b(kDevModePublicSize);
  d.Write(b);
  auto back = DevModePublic::Read(b);
  EXPECT_EQ(back.dmDeviceName, std::u16string(31, u'x'));
  EXPECT_EQ(back.dmFormName, std::u16string(31, u'y'));
}

TEST(DevModePublicTest, ShortPublicPartLeavesLaterFieldsZero) {
  std::vector<std::uint8_t> b(kDevModePublicSize);
  Distinct().Write(b);
  // 156 bytes cover dmYResolution (96 to 97) but cut dmFormName (102 to 165) and end before
  // dmICMMethod at 188. A partly covered name reads as empty, not as a fragment.
  auto d = DevModePublic::Read(std::span(b).first(156));
  EXPECT_EQ(d.dmCopies, 3);
  EXPECT_EQ(d.dmYResolution, 406);
  EXPECT_EQ(d.dmFormName, u"");  // 102 + 64 bytes reach past 156
  EXPECT_EQ(d.dmICMMethod, 0u);
}

TEST(DevModeExtentTest, RefusesWhatCannotBeReadSafely) {
  auto make = [](std::size_t bytes, std::uint16_t size, std::uint16_t extra) {
    std::vector<std::uint8_t> b(bytes);
    // The size fields end at byte 72, so a shorter buffer is left without them.
    if (bytes >= 72) {
      PutU16(b, dmoff::Size, size);
      PutU16(b, dmoff::DriverExtra, extra);
    }
    return b;
  };
  EXPECT_FALSE(CheckDevModeExtent(make(40, 220, 0)));     // sizes not even present
  EXPECT_FALSE(CheckDevModeExtent(make(220, 60, 0)));     // public part too small
  EXPECT_FALSE(CheckDevModeExtent(make(1000, 220, 788))); // claims more than it holds
  // The two sizes add up to 131070, more than 16 bits can hold.
  EXPECT_FALSE(CheckDevModeExtent(make(300, 0xFFFF, 0xFFFF)));
  auto ok = CheckDevModeExtent(make(1008, 220, 788));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->total(), 1008u);
  // 156 + 40 = 196 bytes fit in 200: a shorter public part and spare bytes at the end are both
  // accepted.
  auto old = CheckDevModeExtent(make(200, 156, 40));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->publicSize, 156u);
}

TEST(DevModeTest, ParseAndBytesRoundTrip) {
  DevMode d;
  d.pub = Distinct();
  d.driverExtra = {1, 2, 3, 4};
  auto bytes = d.ToBytes();
  ASSERT_EQ(bytes.size(), 224u);
  EXPECT_EQ(GetU16(bytes, dmoff::DriverExtra), 4);
  auto back = DevMode::Parse(bytes);
  ASSERT_TRUE(back);
  // ToBytes stored the real extra length, 4, while d still holds 788 from the sample, so d is
  // adjusted before comparing.
  d.pub.dmDriverExtra = 4;
  EXPECT_EQ(*back, d);
}

}  // namespace
}  // namespace plat
