/*
 * Exercises the driver's text, printer-information and printer-event helpers with literal inputs
 * and fake printers. The first tests call plain functions and compare their results, including the
 * cut-off lengths. The event tests place a fake printer in a fake store, call the event by printer
 * name alone, and then look at the data left on the printer. The store must therefore be alive
 * before the event is sent. Failures are judged by the return value and, for refused arguments, by
 * the last-error code.
 */
#include <gtest/gtest.h>

#include "driver/ui/devmode_handling.h"
#include "driver/ui/driver_printer.h"
#include "driver/ui/printer_events.h"
#include "driver/ui/system_helpers.h"
#include "driver/ui/tests/fake_printer.h"
#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"

using namespace plat;

namespace {

TEST(SystemHelpersTest, ParseSignedDecimal) {
  // Leading blanks and one sign are accepted and reading stops at the first other character, so "
  // -12ab" gives -12. Text without leading digits gives 0, as does null below.
  const std::pair<const char16_t*, long> cases[] = {
      {u"  -12ab", -12}, {u"+7", 7}, {u"a1", 0}, {u"", 0}, {u"-", 0}, {u"  42  ", 42}, {u"2147483647", 2147483647}};
  for (auto [text, want] : cases) EXPECT_EQ(ParseSignedDecimal(text), want);
  EXPECT_EQ(ParseSignedDecimal(nullptr), 0);
}

TEST(SystemHelpersTest, FixedAnswers) {
  EXPECT_EQ(GetOsVersionCode(), 211);
  EXPECT_EQ(std::u16string(GetDriverBuildText()), u"Ver9.00.00");
}

TEST(SystemHelpersTest, PrinterNameForms) {
  EXPECT_EQ(ExtractPrinterName(nullptr, 1), std::nullopt);
  // Form 1 keeps what precedes the first comma, server included; form 2 also drops the server
  // part.
  EXPECT_EQ(ExtractPrinterName(u"\\\\srv\\Label,winspool,Ne00:", 1), u"\\\\srv\\Label");
  EXPECT_EQ(ExtractPrinterName(u"\\\\srv\\Label,winspool,Ne00:", 2), u"Label");
  // 300 characters are cut to 259, which with a terminator fill 260.
  EXPECT_EQ(ExtractPrinterName(std::u16string(300, u'x').c_str(), 1)->size(), 259u);
}

TEST(SystemHelpersTest, WideToNarrowNeverSplitsACharacter) {
  // The size counts the terminating NUL: 3 bytes hold "ab" and the NUL.
  EXPECT_EQ(WideToNarrow(u"abc", 3, kCodePageWestern), "ab");
  // Two double-byte characters in code page 932 do not fit 4 bytes with the NUL.
  EXPECT_EQ(WideToNarrow(u"\u65e5\u672c", 4, kCodePageJapanese).size(), 2u);
  // Two characters of 2 bytes each and the NUL need exactly 5 bytes.
  EXPECT_EQ(WideToNarrow(u"\u65e5\u672c", 5, kCodePageJapanese).size(), 4u);
  EXPECT_EQ(WideToNarrow(u"abc", 0, kCodePageWestern), "");
}

TEST(SystemHelpersTest, PrinterInfoItems) {
  FakePrinter p;
  // Longer than the 520-byte buffer below, so that the kItemDevMode request has something to cut.
  p.info.devMode = std::vector<std::uint8_t>(1008, 0x5A);
  // 520 bytes are 260 UTF-16 units. The 0xFF filling makes it visible whether the call clears what
  // it does not write.
  std::vector<std::uint8_t> buf(520, 0xFF);
  ASSERT_TRUE(GetPrinterInfoItem(&p, buf, kItemDriverName));
  EXPECT_EQ(GetWideText(buf, 0, 260), u"Kel QLP-K9");
  EXPECT_EQ(buf[400], 0);  // zero-filled first
  ASSERT_TRUE(GetPrinterInfoItem(&p, buf, kItemPortName));
  EXPECT_EQ(GetWideText(buf, 0, 260), u"KELTCP_QLP-K9");
  ASSERT_TRUE(GetPrinterInfoItem(&p, buf, kItemAttributes));
  EXPECT_EQ(GetU32(buf, 0), 0x40u);
  ASSERT_TRUE(GetPrinterInfoItem(&p, buf, kItemDriverDirectoryPlus3));
  EXPECT_EQ(GetWideText(buf, 0, 260), u"/opt/tavik/drivers\\3");
  ASSERT_TRUE(GetPrinterInfoItem(&p, buf, kItemDevMode));  // cut to the buffer
  EXPECT_EQ(buf[519], 0x5A);
  // Room for 19 units: the 18 characters of "/opt/tavik/drivers" and a NUL would fit, but the
  // suffix raises the need to 21.
  std::vector<std::uint8_t> tiny(2 * 19);
  EXPECT_FALSE(GetPrinterInfoItem(&p, tiny, kItemDriverDirectoryPlus3));  // no room for "\3"
  EXPECT_FALSE(GetPrinterInfoItem(&p, buf, 5));
  EXPECT_FALSE(GetPrinterInfoItem(&p, buf, kItemHelpFile));
  EXPECT_FALSE(GetPrinterInfoItem(nullptr, buf, kItemDriverName));
}

TEST(PrinterEventTest, InitialisationStoresDefaultsAndTheUserModeValue) {
  const ModelTable& m = GetModelTable(ModelId::K9);
  struct Case { std::u16string driver; bool userMode; };
  // The model table is K9's in all four cases, so it is the printer's driver name that decides
  // whether the user-mode value is written.
  for (const Case& c : {Case{u"Kel QLP-K9", true}, Case{u"Kel QLP-B5", true}, Case{u"Other Driver", false},
                        Case{u"Kel QLP-W4", false}}) {
    FakePrinter printer(u"Label Printer", c.driver);
    FakePrinterStore store({&printer});
    EXPECT_TRUE(PrinterEvent(m, u"Label Printer", PRINTER_EVENT_INITIALIZE, 0, 0));
    EXPECT_EQ(store.lastAccess, PrinterAccess::All);
    DevmodeRecord defaults(m);
    // The expected record is built without a printer. Only its private block is compared, as the
    // public part is not stored under this name.
    InitDefaultDevmode(defaults, nullptr, u"Label Printer");
    const auto& stored = printer.data.at(u"Private DevMode");
    EXPECT_EQ(stored.type, REG_BINARY);
    EXPECT_EQ(stored.data, std::vector<std::uint8_t>(defaults.privateBlock().begin(), defaults.privateBlock().end()));
    auto it = printer.data.find(u"SPLUserModePrinterDriver");
    // An ASSERT, because the lines below dereference the iterator, which must not happen at end().
    ASSERT_EQ(it != printer.data.end(), c.userMode) << ToUtf8(c.driver);
    if (c.userMode) {
      EXPECT_EQ(it->second.type, REG_SZ);
      EXPECT_EQ(it->second.data.size(), 16u);  // "KELQLPUM" without its terminator
      EXPECT_EQ(GetWideText(it->second.data, 0, 8), u"KELQLPUM");
    }
  }
  // The longer name "Kel QLP-K9X" still gets the value, so the driver name need not equal "Kel
  // QLP-K9" exactly.
  auto built = BuildPrinterInitialisation(m, u"P", u"Kel QLP-K9X");
  EXPECT_EQ(built.privateDevMode.size(), 192u);
  EXPECT_EQ(built.userModeDriverValue, u"KELQLPUM");
}

TEST(PrinterEventTest, EventsAndUpgrades) {
  FakePrinter printer;
  FakePrinterStore store({&printer});
  const ModelTable& m = GetModelTable(ModelId::K9);
  for (int bad : {0, 9}) {
    // Cleared first, so the code read afterwards comes from this call and not from an earlier one.
    SetLastError(0);
    EXPECT_FALSE(PrinterEvent(m, u"Label Printer", bad, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_TRUE(PrinterEvent(m, u"Label Printer", PRINTER_EVENT_CACHE_REFRESH, 0, 0));
  EXPECT_TRUE(printer.data.empty());
  // A printer that cannot be opened is left alone; the event still succeeds.
  EXPECT_TRUE(PrinterEvent(m, u"Gone", PRINTER_EVENT_INITIALIZE, 0, 0));

  int info = 0;
  // Levels 1 and 2 are accepted; level 3 and a null information pointer are refused.
  EXPECT_TRUE(UpgradePrinter(2, &info));
  EXPECT_TRUE(UpgradePrinter(1, &info));
  EXPECT_FALSE(UpgradePrinter(3, &info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(UpgradePrinter(2, nullptr));
  // Still empty at the end: neither the event for the unknown printer nor the upgrades wrote to
  // this one.
  EXPECT_TRUE(printer.data.empty());
}

}  // namespace
