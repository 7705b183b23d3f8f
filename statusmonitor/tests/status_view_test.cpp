// Status value texts, the display's choices and texts, the logs and the settings file, from the
// status monitor's own English table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/profile_file.h"
#include "platform/system/tests/test_support.h"
#include "statusmonitor/smon_settings.h"
#include "statusmonitor/status_display.h"
#include "statusmonitor/status_logs.h"

namespace smon {
namespace {

// The string table must be declared before the StatusTexts members, because members are
// initialised in declaration order and each of these is constructed from it. The same table serves
// four layouts, so differences between their texts come from the layout.
class StatusViewTest : public ::testing::Test {
 protected:
  plat::Resources strings_ = plat::Resources::Load(u"qlsmon/Eng");
  StatusTexts k9_{strings_, LayoutOf(SmonModel::K9)};
  StatusTexts a9_{strings_, LayoutOf(SmonModel::A9)};
  StatusTexts a7_{strings_, LayoutOf(SmonModel::A7)};
  StatusTexts w4_{strings_, LayoutOf(SmonModel::W4)};
};

TEST_F(StatusViewTest, ValueTexts) {
  // Without the language table the lookups below would fail for one shared reason, so the test
  // stops here instead.
  ASSERT_TRUE(strings_.languageLoaded());
  // The third argument goes before the number and the first after it. Number 122 overrides the
  // colour passed in: with Red it still reads SUPER WHITE, and an H is added. A colour code
  // without a name clears found.
  EXPECT_EQ(k9_.FormatRibbonProductName('B', 7, 'A', RibbonCode("Blk")).text, u"RK-A7B BLACK");
  const ValueText white = k9_.FormatRibbonProductName('B', 122, 'A', RibbonCode("Red"));
  EXPECT_EQ(white.text, u"RK-A122BH SUPER WHITE");
  EXPECT_TRUE(white.found);
  EXPECT_FALSE(k9_.FormatRibbonProductName('B', 7, 'A', 0x414141).found);
  // Four bytes of 255 stand for an unknown address and give dashes. Otherwise each octet is padded
  // with spaces to three places.
  const std::uint8_t ten[4] = {10, 0, 0, 1}, unknown[4] = {255, 255, 255, 255};
  EXPECT_EQ(FormatIpv4Address(ten), u" 10.  0.  0.  1");
  EXPECT_EQ(FormatIpv4Address(unknown), u"--.--.--.--");
  const std::uint8_t mac[6] = {0, 0x1B, 0xA9, 1, 2, 3}, noMac[6] = {255, 255, 255, 255, 255, 255};
  EXPECT_EQ(FormatMacAddress(mac), u"00:1B:A9:01:02:03");
  EXPECT_EQ(FormatMacAddress(noMac), u"--:--:--:--:--:--");
  // The item code is printed in decimal: 0x123456 is 1193046.
  EXPECT_EQ(FormatRibbonItemCode(0x123456), u"IL1193046");
  EXPECT_EQ(k9_.RegionCodeToName('l').text, u"For Europe");
  EXPECT_EQ(k9_.TapeTypeToName(52).text, u"Heat Setting N3");
  EXPECT_EQ(k9_.TapeTypeToName(6).text, u"- -");
  // Each build names its own tapes, though the one English table numbers them for the A9.
  const struct {
    const StatusTexts& texts;
    std::int16_t type;
    const char16_t* name;
  } tapes[] = {{k9_, 2, u"PET Silver Tape"}, {k9_, 14, u"PET HL GOLD"},     {w4_, 2, u"PET Tape"},
               {w4_, 14, u"PET HL GOLD"},    {w4_, 15, u"PET HL Metallic"}, {w4_, 16, u"Glossy(GN Vinyl)"},
               {w4_, 13, u"- -"},            {a7_, 0, u"Normal Sheet"},     {a7_, 1, u"Transparent Sheet"},
               {a7_, 2, u"PET Sheet"},       {a7_, 3, u"Paper"},            {a7_, 4, u"Silver for Label"},
               {a7_, 5, u"White for Label"}, {a7_, 11, u"- -"}};
  for (const auto& tape : tapes) EXPECT_EQ(tape.texts.TapeTypeToName(tape.type).text, tape.name) << tape.type;
  EXPECT_EQ(k9_.ColorBitToName(0x0003).text, u"- -");  // one bit only
  // The same bit is a named colour for the K9 and has no name for the A7, so callers have to look
  // at found.
  EXPECT_EQ(k9_.ColorBitToName(0x2000).text, u"Black(CMYK)");
  EXPECT_FALSE(a7_.ColorBitToName(0x2000).found);

  // 0x8003 is 0x0001, 0x0002 and 0x8000, listed from the low bit upwards as Black, Red and
  // Laminate.
  auto list = k9_.BuildRibbonListText(0x8003);
  EXPECT_EQ(list.heading, u"Prepare the following ribbon.");
  EXPECT_EQ(list.first, u"Black\nRed\nLaminate\n");
  EXPECT_EQ(list.second, u"");
  // The first column takes seven names and the rest go to the second. Here three process colours
  // and four low bits fill the first, leaving Dark Blue and Dark Green.
  list = k9_.BuildRibbonListText(0x1C3F);  // nine bits: CMY first, then the low bits
  EXPECT_EQ(list.first, u"Yellow(CMYK)\nMagenta\nCyan\nBlack\nRed\nBlue\nWhite\n");
  EXPECT_EQ(list.second, u"Dark Blue\nDark Green\n");
  EXPECT_FALSE(k9_.BuildRibbonListText(0).any);

  // With 1 as first argument the colour is named even though the last argument is 0. With 2 the
  // last argument decides between the colour and three dashes. Each placeholder in the text is
  // replaced.
  EXPECT_EQ(k9_.FormatReplaceRibbonText(1, u"Load [Rplc].", 0x0800, 0), u"Load Magenta ribbon.");
  EXPECT_EQ(k9_.FormatReplaceRibbonText(2, u"[Rplc]/[Rplc]", 0x0002, 1), u"Red/Red");
  EXPECT_EQ(k9_.FormatReplaceRibbonText(2, u"Load [Rplc].", 0x0002, 0), u"Load ---.");

  std::array<std::uint32_t, 16> codes;
  // All bits set marks an empty ribbon slot, so a list of empty slots gives an empty text.
  codes.fill(0xFFFFFFFF);
  EXPECT_EQ(k9_.FormatRibbonUseList(256, codes).text, u"");
  codes[0] = RibbonCode("Blk");
  codes[1] = 0x30000000;
  codes[2] = 0x12345;
  // Names are joined with slashes. A code without a name is shown in hexadecimal, padded to eight
  // places, so 0x12345 gets three leading spaces.
  EXPECT_EQ(k9_.FormatRibbonUseList(256, codes).text, u"Black/WhiteS/   12345");
  EXPECT_EQ(k9_.FormatRibbonUseList(512, codes).text, u"-");
  EXPECT_FALSE(k9_.FormatRibbonUseList(0, codes).found);
}

TEST_F(StatusViewTest, ViewsAndGauge) {
  struct Case {
    bool job, alert;
    std::int16_t sub;
    std::uint16_t code, view;
  };
  // The same code can lead to different views: 408 gives 5 during a job and 10 without one. An
  // alert during a job with no special code falls to view 3. Sub-states 12 and 13 choose views 8
  // and 9 when there is neither a job nor an alert.
  for (const Case& c : {Case{true, false, 1, 0, 1}, Case{true, true, 0, 400, 5}, Case{true, true, 0, 201, 2},
                        Case{true, true, 0, 323, 2}, Case{true, true, 0, 309, 4}, Case{true, true, 0, 315, 12},
                        Case{true, true, 0, 210, 11}, Case{true, true, 0, 0, 3}, Case{false, false, 12, 0, 8},
                        Case{false, false, 13, 0, 9}, Case{false, false, 0, 0, 0}, Case{false, true, 0, 403, 10},
                        Case{false, true, 0, 400, 10}, Case{false, true, 0, 408, 10}, Case{true, true, 0, 408, 5},
                        Case{false, true, 0, 200, 7}, Case{false, true, 0, 903, 7}}) {
    DisplayRecords r;
    r.jobActive = c.job;
    r.alert = c.alert;
    r.subState = c.sub;
    r.statusCode = c.code;
    EXPECT_EQ(ChooseView(LayoutOf(SmonModel::K9), r, 0), c.view) << c.code;
  }
  // The same records are reused to show what the other inputs change. For 301 the last argument
  // moves the W4 from view 3 to 1, and for 311 the W4 has view 2 where the A7 stays at 3.
  DisplayRecords w4;
  w4.jobActive = w4.alert = true;
  w4.statusCode = 301;
  EXPECT_EQ(ChooseView(LayoutOf(SmonModel::W4), w4, 1), 1);
  EXPECT_EQ(ChooseView(LayoutOf(SmonModel::W4), w4, 0), 3);
  w4.statusCode = 311;
  EXPECT_EQ(ChooseView(LayoutOf(SmonModel::W4), w4, 0), 2);
  EXPECT_EQ(ChooseView(LayoutOf(SmonModel::A7), w4, 0), 3);

  struct Gauge {
    std::uint16_t code;
    std::int16_t state;
    std::uint16_t totalCm;
    std::uint32_t usedMm;
    int level;
  };
  // The total is in centimetres and the use in millimetres, so they must be brought to one unit.
  // With 1000 cm, 8000 mm used leaves 2000 mm and level 1, while 7999 leaves 2001 and level 2.
  // Remainders of exactly 75, 50 and 25 percent give 4, 3 and 2. Use beyond the total stays at 1
  // rather than wrapping round, and a total of 0 gives level 0.
  for (const Gauge& g : {Gauge{900, 0, 1000, 0, 0}, Gauge{0, -1, 1000, 0, 0}, Gauge{0, 5, 1000, 0, 0},
                         Gauge{0, 2, 1000, 0, 6}, Gauge{0, 0, 0, 0, 0}, Gauge{0, 0, 100, 2000, 1},
                         Gauge{0, 0, 100, 5000, 1}, Gauge{0, 0, 1000, 8000, 1}, Gauge{0, 0, 1000, 7999, 2},
                         Gauge{0, 0, 10000, 97999, 2}, Gauge{0, 0, 10000, 0, 5},
                         Gauge{0, 0, 10000, 25000, 4}, Gauge{0, 0, 10000, 50000, 3}, Gauge{0, 0, 10000, 75000, 2}}) {
    DisplayRecords r;
    r.statusCode = g.code;
    r.ribbonState = g.state;
    r.ribbonTotal = g.totalCm;
    r.ribbonUsed = g.usedMm;
    EXPECT_EQ(GaugeLevel(LayoutOf(SmonModel::K9), r), g.level) << g.totalCm << " " << g.usedMm;
  }
  DisplayRecords five;
  five.ribbonState = 5;
  five.ribbonTotal = 10000;
  EXPECT_EQ(GaugeLevel(LayoutOf(SmonModel::W4), five), 5);  // state 5 hides the gauge only in A9/K9
}

TEST_F(StatusViewTest, DisplayTexts) {
  EXPECT_EQ(RemainingTapeText(k9_, 0xFFFF), u"- -");
  EXPECT_EQ(RemainingTapeText(k9_, 305), u"Approx. 1.0 m");
  EXPECT_EQ(RemainingTapeText(k9_, 3048), u"Approx. 10.0 m");
  // The argument is in tenths of a millimetre, 254 to the inch. 100 is 39.37 hundredths and comes
  // out as 0.40, not 0.39.
  EXPECT_EQ(HundredthsOfInch(100), u"0.40");
  EXPECT_EQ(HundredthsOfInch(5), u"0.02");
  EXPECT_EQ(HundredthsOfInch(0), u"0.00");
  EXPECT_EQ(HundredthsOfInch(254), u"1.00");
  // The sheet printers count their sheet in inches and name their busy view and auto cut their way.
  EXPECT_EQ(RemainingTapeText(w4_, 254), u"Approx. 10 inch");
  // Sheets are rounded to the nearest inch: 114 / 25.4 is 4.49 and gives 4, 115 / 25.4 is 4.53 and
  // gives 5.
  EXPECT_EQ(RemainingTapeText(a7_, 114), u"Approx. 4 inch");
  EXPECT_EQ(RemainingTapeText(a7_, 115), u"Approx. 5 inch");
  EXPECT_EQ(RemainingTapeText(w4_, 0xFFFF), u"- -");
  {
    std::vector<std::uint8_t> sheetInfo(88);
    const DisplayRecords idle;
    // View 8 is the one ChooseView returns for sub-state 12. The view alone selects this text, as
    // the records passed in are idle.
    EXPECT_EQ(BuildStatusTexts(k9_, 8, idle, sheetInfo, 0).status, u"Acquiring the remaining tape length. Wait for a while.");
    for (const StatusTexts* sheets : {&w4_, &a7_}) {
      EXPECT_EQ(BuildStatusTexts(*sheets, 8, idle, sheetInfo, 0).status,
                u"Acquiring the remaining sheet length. Wait for a while.");
      // One field has two readings: sheet printers show it as ON or OFF, the K9 as a cutting mode.
      // The loop leaves it at 0, which the K9 check after it relies on.
      plat::PutU16(sheetInfo, kInfoAfterPrinting, 1);
      EXPECT_EQ(BuildJobDetails(*sheets, sheetInfo).afterPrinting, u"ON");
      plat::PutU16(sheetInfo, kInfoAfterPrinting, 0);
      EXPECT_EQ(BuildJobDetails(*sheets, sheetInfo).afterPrinting, u"OFF");
    }
    EXPECT_EQ(BuildJobDetails(k9_, sheetInfo).afterPrinting, u"Peel-off mode");
  }
  // The colours "Continue Print" offers: 309 and 310 narrow them on tape printers only, and the
  // A7 knows no process colours.
  const struct {
    SmonModel model;
    std::uint16_t code, offered;
    std::vector<std::uint16_t> bits;
  } offers[] = {{SmonModel::K9, 309, 0x1381, {0x0080, 0x0100, 0x0200}},
                {SmonModel::K9, 310, 0x0041, {}},
                {SmonModel::W4, 309, 0x1381, {0x1000, 0x0001, 0x0080, 0x0100, 0x0200}},
                {SmonModel::K9, 302, 0x9C03, {0x1000, 0x0800, 0x0400, 0x0001, 0x0002}},
                {SmonModel::A7, 302, 0x9C03, {0x0001, 0x0002}}};
  for (const auto& o : offers) EXPECT_EQ(ContinueColours(LayoutOf(o.model), o.code, o.offered), o.bits) << o.code;
  std::vector<std::uint8_t> info(152);
  DisplayRecords r;
  r.alert = true;
  r.statusCode = 200;
  auto texts = BuildStatusTexts(k9_, 7, r, info, 0);
  // The display records supply the code in brackets, and the remedy is kept as a separate text.
  // Code 0 leaves the status empty in this view.
  EXPECT_EQ(texts.status, u"[200] \nThe door cover is open.");
  EXPECT_EQ(texts.remedy, u"Close the door cover of the printer.");
  r.statusCode = 0;
  EXPECT_EQ(BuildStatusTexts(k9_, 7, r, info, 0).status, u"");
  EXPECT_EQ(BuildStatusTexts(k9_, 0, r, info, 1).status, u"\n          Available To Print.[0]");
  // The ribbon to load comes from the job record, not from the display records: 0x0400 is Cyan and
  // fills the placeholder in the text for 311.
  plat::PutU16(info, kInfoOfferedColours, 0x0400);
  r.statusCode = 311;
  EXPECT_EQ(BuildStatusTexts(k9_, 2, r, info, 0).status,
            u"[311] \nThe color of the loaded ink ribbon does not tally with the output color. Load Cyan ribbon.");

  plat::PutNarrowText(info, kInfoJobName, kInfoJobNameSize, "Label 1");
  plat::PutU16(info, kInfoLength, 100);
  plat::PutU16(info, kInfoCopies, 3);
  // One method word carries two results: 0x0408 has two bits set and yields both the method,
  // Label, and the option, Cut Printable Area.
  plat::PutU16(info, kInfoMethod, 0x0408);
  plat::PutU16(info, kInfoAfterPrinting, 1);
  plat::PutI16(info, kInfoTapeType, 3);
  const JobDetails job = BuildJobDetails(k9_, info);
  EXPECT_EQ(job.documentName, u"Label 1");
  EXPECT_EQ(job.length, u"0.40inch");
  EXPECT_EQ(job.copies, u"3");
  EXPECT_EQ(job.method, u"Label");
  EXPECT_EQ(job.option, u"Cut Printable Area");
  EXPECT_EQ(job.afterPrinting, u"Autocut");
  EXPECT_EQ(job.tapeType, u"Paper Tape");
}

TEST_F(StatusViewTest, LogsAppendWholeLinesInBothFolders) {
  plat::testing::TempFolder folder;
  // The names own and OWN differ in case alone, and the print log below must still treat them as
  // two folders.
  const auto own = folder.path() / "own", user = folder.path() / "user", same = folder.path() / "OWN";
  for (const auto& f : {own, user, same}) std::filesystem::create_directories(f);
  // The 5 after the day is the weekday, a Friday, so the time is 04:05:06.
  const plat::LocalTime now{2026, 12, 18, 5, 4, 5, 6, 0};
  const std::u16string printer = u"Shop: K9/1";
  // Code 0 is no error, so not even a file with a header may appear.
  WriteErrorLog(k9_, {own, own}, printer, 0, now);
  EXPECT_FALSE(std::filesystem::exists(ErrorLogFile(own, printer)));
  // Two equal folders must produce one line, not two. The next call names two different folders,
  // so each gets the 601 line, and the header is written just when a file is new.
  WriteErrorLog(k9_, {own, own}, printer, 200, now);
  WriteErrorLog(k9_, {own, user}, printer, 601, now);
  // Characters that do not belong in a file name become underscores, while the space stays.
  EXPECT_EQ(ErrorLogFile(own, printer).filename(), "err_Shop_ K9_1.log");
  EXPECT_EQ(plat::testing::ReadFile(ErrorLogFile(own, printer)),
            "Date,Time,ErrorCode\r\n2026/12/18,04:05:06,200\r\n2026/12/18,04:05:06,601\r\n");
  EXPECT_EQ(plat::testing::ReadFile(ErrorLogFile(user, printer)), "Date,Time,ErrorCode\r\n2026/12/18,04:05:06,601\r\n");

  std::vector<std::uint8_t> info(152);
  plat::PutU16(info, kInfoJobActive, 1);
  // The name begins with an equals sign and contains a comma. The log puts an apostrophe in front,
  // so that a spreadsheet takes it as text and not as a formula, and quotes the field so that the
  // comma does not split it.
  plat::PutNarrowText(info, kInfoJobName, kInfoJobNameSize, "=cmd,one");
  plat::PutU16(info, kInfoLength, 254);
  plat::PutU16(info, kInfoCopies, 2);
  plat::PutU16(info, kInfoMethod, 0x0100);
  plat::PutI16(info, kInfoCurrentMethod, 0x100);
  plat::PutU16(info, kInfoColourMask, 0x0003);
  plat::PutU32(info, kInfoRibbons, RibbonCode("Blk"));
  // The second slot is marked empty, so the last column of the line reads Black alone.
  plat::PutU32(info, kInfoRibbons + 4, 0xFFFFFFFF);
  int refreshes = 0;
  // The counter is captured by reference to show how often the writer asks for a fresh job record.
  const auto refresh = [&] {
    ++refreshes;
    return info;
  };
  WritePrintLog(k9_, {own, same}, printer, info, refresh, now);
  EXPECT_EQ(refreshes, 2);  // once per folder
  const auto file = PrintLogFile(own, printer, now);
  // Year and month begin the name, so a printer gets a new print log each month, unlike its error
  // log.
  EXPECT_EQ(file.filename(), "202612_Shop_ K9_1.csv");
  const std::string log = plat::testing::ReadFile(file);
  // The header line is cut off at the first line end, leaving the job's line to compare. The
  // length of 254 appears as 1.00.
  EXPECT_EQ(log.substr(log.find("\r\n") + 2),
            "2026/12/18,04:05:06,\"'=cmd,one\",Printing,-,1.00,2,None,Peel-off mode,Standard Vinyl,0,None,2,Black\r\n");
  // An independent reader sees fourteen columns in the header and the line (QLP-K9 log).
  std::ofstream(folder.path() / "check.py") << "import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                                               "sys.exit(0 if len(rows)==2 and all(len(r)==14 for r in rows) else 1)\n";
  const std::string command = "/usr/bin/python3 '" + (folder.path() / "check.py").string() + "' '" + file.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << log;
  EXPECT_TRUE(std::filesystem::exists(PrintLogFile(same, printer, now)));
  // Both logs name the user's jobs: private to the user.
  for (const auto& log : {ErrorLogFile(own, printer), ErrorLogFile(user, printer), file}) {
    SCOPED_TRACE(log.string());
    EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST_F(StatusViewTest, SettingsFileKeysAndLimits) {
  plat::testing::TempFolder folder;
  const auto file = folder.path() / "Printer.INI";
  // The values test the reading rules together: one below its minimum, one that is not a number,
  // one empty, one with trailing text, and a minimum latency above the maximum. MinWrite and
  // MinRead are left out on purpose, since loading has to add them.
  plat::testing::WriteFile(file, "[Setting]\nTcpipWrite=1500\nTcpipRead=ERROR5\nUsbRead=\nDataSendLatency=10\n"
                                 "MinSendLatency=50\nMaxSendLatency=20\nDispMode=1x\nUserLogPath=/var/logs\n");
  SmonSettings settings;
  // Appending an empty name gives the folder path a trailing separator.
  LoadSettings(settings, LayoutOf(SmonModel::K9), file, folder.path() / "");
  EXPECT_EQ(settings.block.tcpipWrite, 2000u);  // raised to the written MinWrite
  EXPECT_EQ(settings.block.tcpipRead, 5000u);   // "ERROR5" is the default
  EXPECT_EQ(settings.block.usbRead, 1000u);
  // 10 is first raised to the minimum of 50 and then lowered to the maximum of 20. In the other
  // order the result would be 50.
  EXPECT_EQ(settings.block.latency, 20u);       // the maximum is applied last
  EXPECT_EQ(settings.block.dispMode, 1u);
  EXPECT_EQ(settings.userLogFolder, "/var/logs/");
  // Loading also writes to the file: absent limits are added with their defaults, and a limit
  // already present, such as MaxSendLatency, keeps its value.
  EXPECT_EQ(plat::GetPrivateProfileString(u"Setting", u"MinWrite", u"", file), u"2000");
  EXPECT_EQ(plat::GetPrivateProfileString(u"Setting", u"MinRead", u"", file), u"1000");
  EXPECT_EQ(plat::GetPrivateProfileString(u"Setting", u"MaxSendLatency", u"", file), u"20");
  // A file without a stored position gives no value rather than zeros, so a caller can tell the
  // two apart.
  EXPECT_FALSE(ReadWindowPosition(file));
  ASSERT_TRUE(WriteWindowPosition({10, 20, 310, 220}, file));
  EXPECT_EQ(ReadWindowPosition(file), (std::array<int, 4>{10, 20, 310, 220}));
  SaveSettings(settings, LayoutOf(SmonModel::K9), file);
  // The fallback text comes back when a key is absent, so this loop proves that each key was
  // written without fixing its value.
  for (const char16_t* key : {u"UserLogPath", u"TcpipWrite", u"TcpipRead", u"UsbWrite", u"UsbRead", u"BufferRaito",
                              u"DispMode", u"DataSendLatency"})
    EXPECT_NE(plat::GetPrivateProfileString(u"Setting", key, u"missing", file), u"missing") << plat::ToUtf8(key);
  // The file now holds the corrected value, not the 1500 it started with.
  EXPECT_EQ(plat::GetPrivateProfileString(u"Setting", u"TcpipWrite", u"", file), u"2000");

  struct Feed {
    std::u16string_view text;
    FeedLengthError error;
    std::uint16_t mm;
  };
  // The text is in inches and the result in whole millimetres, cut off rather than rounded: .5 is
  // 12.7 mm and gives 12, 3.9 is 99.06 and gives 99. 4 would be 101.6 and is refused. Zero is
  // valid, but an empty text and an exponent are not numbers.
  for (const Feed& f : {Feed{u"3.9", FeedLengthError::None, 99}, Feed{u"4", FeedLengthError::OutOfRange, 0},
                        Feed{u"1.2.3", FeedLengthError::NotANumber, 0}, Feed{u".5", FeedLengthError::None, 12},
                        Feed{u"", FeedLengthError::NotANumber, 0}, Feed{u"0", FeedLengthError::None, 0},
                        Feed{u"1e2", FeedLengthError::NotANumber, 0}}) {
    std::uint16_t mm = 0;
    EXPECT_EQ(ParseFeedLength(f.text, mm), f.error) << plat::ToUtf8(f.text);
    // The length is compared just for accepted text, so nothing is promised here about its value
    // after an error.
    if (f.error == FeedLengthError::None) {
      EXPECT_EQ(mm, f.mm) << plat::ToUtf8(f.text);
    }
  }
  // The way back shows one decimal: 100 mm is 3.94 inches and reads 3.9. A negative length reads
  // as zero.
  EXPECT_EQ(FeedLengthText(100), u"3.9");
  EXPECT_EQ(FeedLengthText(-1), u"0.0");
}

}  // namespace
}  // namespace smon
