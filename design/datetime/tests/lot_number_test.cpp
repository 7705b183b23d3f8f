// Lot numbers: the settings file against files written by a Python struct script, damaged and
// foreign files, the year window, and the expansion of layouts into codes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "design/datetime/date_time_format.h"
#include "design/datetime/lot_number.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/tests/watchdog.h"

namespace {

namespace fs = std::filesystem;

plat::LocalTime Day(int y, int m, int d, int h = 0, int n = 0) {
  plat::LocalTime t;
  t.year = y, t.month = m, t.day = d, t.hour = h, t.minute = n;
  return t;
}

// A file that can't be opened reads as an empty string, so comparisons with it fail on content and
// not with an exception.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lot tables and the clock are globals shared by the whole program. Each test therefore starts
// from reset tables, a clock in 2024 and a folder of its own, and leaves none of them behind.
class LotNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running side by side out of each other's folder.
    folder_ = fs::temp_directory_path() / ("lot_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    ResetLotTables();
    ClockAt(2024, 3, 5);
  }
  void TearDown() override {
    SetMomentClock(nullptr);
    ResetLotTables();
    fs::remove_all(folder_);
  }
  static void ClockAt(int y, int m, int d) { SetMomentClock([=] { return Day(y, m, d, 9, 7); }); }
  // Has the Python script write a settings file of the given kind and returns its path. A failing
  // script is reported here, but the path is returned all the same, so later failures may only be
  // a consequence.
  fs::path Fixture(const std::string& kind) {
    const fs::path file = folder_ / (kind + ".Dat");
    const std::string command = "python3 '" TAVIK_TEST_DATA "/make_lot_settings.py' " + kind + " '" + file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return file;
  }
  fs::path WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path file = folder_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // The expected years follow from the clock, so this holds only after a load with the clock in
  // 2024. Codes are plain decimal numbers without leading zeros; padding is added when a layout is
  // expanded.
  static void ExpectDefaultsOf2024() {
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(g_nLotYears[i], 2024 + i);
      EXPECT_EQ(g_strLotYearCodes[i], plat::Format(u"%d", 2024 + i));
      EXPECT_EQ(g_strLotMonthCodes[i], plat::Format(u"%d", i + 1));
    }
    for (int i = 0; i < 31; ++i) EXPECT_EQ(g_strLotDayCodes[i], plat::Format(u"%d", i + 1));
    EXPECT_EQ(g_nDateLayoutCount, 4);
    EXPECT_EQ(g_strDateLayouts[3], u"yym");
    EXPECT_EQ(g_nTimeLayoutCount, 3);
  }
  fs::path folder_;
};

TEST_F(LotNumberTest, StartUpTablesBeforeTheSettingsAreLoaded) {
  // Resetting alone does not supply year codes: the layout gives "0", not "2024". The codes of the
  // current year come with the first load, even one that finds no file.
  EXPECT_EQ(ExpandLotLayout(u"y", Moment::FromParts(2024, 3, 5), kLotDateKind), u"0");
  const char16_t* dates[] = {u"yyyymmdd", u"yymmdd", u"yymdd", u"yym"};
  const char16_t* times[] = {u"hhff", u"hh", u"ff"};
  ASSERT_EQ(g_nDateLayoutCount, 4);
  ASSERT_EQ(g_nTimeLayoutCount, 3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_strDateLayouts[i], dates[i]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g_strTimeLayouts[i], times[i]);
  EXPECT_EQ(g_strDateLayouts[4], u"");
}

TEST_F(LotNumberTest, SavesTheBytesAnIndependentWriterMakes) {
  // The tables of the "full" fixture, saved by the program, give the fixture's bytes exactly.
  LoadLotNoSettings(Fixture("full"));
  // The fixture's years start at 2012, but with the clock in 2024 loading has turned them into
  // 2024 to 2035. Saved like that, the year bytes would differ from the fixture's.
  for (int i = 0; i < 12; ++i) g_nLotYears[i] = 2012 + i;  // undo the window move of loading
  const fs::path saved = folder_ / "LotNoSettig.Dat";
  ASSERT_TRUE(SaveLotNoSettings(saved));
  EXPECT_EQ(ReadBytes(saved), ReadBytes(folder_ / "full.Dat"));
  // No temporary file stays beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(LotNumberTest, LoadingMovesTheYearWindowToTheCurrentYearAndKeepsTheSlots) {
  const fs::path file = Fixture("full");
  // The window moves in whole steps of twelve years from 2012, so a year keeps its slot. 2011
  // gives 2000 to 2011, 1990 gives 1988 to 1999, and 2023 still lies in the stored window.
  const struct {
    int year, firstYear;
  } cases[] = {{2024, 2024}, {2011, 2000}, {2012, 2012}, {2023, 2012}, {2036, 2036}, {1990, 1988}};
  for (const auto& c : cases) {
    ClockAt(c.year, 6, 1);
    LoadLotNoSettings(file);
    EXPECT_EQ(g_nLotYears[0], c.firstYear) << c.year;
    EXPECT_EQ(g_nLotYears[11], c.firstYear + 11) << c.year;
  }
  // Six loads with different clocks have gone by, and slot 0 still has its code: only the years
  // move, never the codes.
  EXPECT_EQ(g_strLotYearCodes[0], u"ABCD");
  EXPECT_EQ(g_strLotYearCodes[11], u"L");
  EXPECT_EQ(g_strLotMonthCodes[11], u"M12");
  EXPECT_EQ(g_strLotDayCodes[9], u"X9");
  EXPECT_EQ(g_nDateLayoutCount, 2);
  EXPECT_EQ(g_strDateLayouts[0], u"yymdd");
  EXPECT_EQ(g_strDateLayouts[1], u"yyyymmdd");
  EXPECT_EQ(g_strDateLayouts[2], u"yymdd");  // entries beyond the count keep what they held
  EXPECT_EQ(g_nTimeLayoutCount, 1);
  EXPECT_EQ(g_strTimeLayouts[0], u"hhff");
}

TEST_F(LotNumberTest, EightBitStringsAreRead) {
  LoadLotNoSettings(Fixture("narrow"));
  EXPECT_EQ(g_strLotYearCodes[0], u"ABCD");
  EXPECT_EQ(g_strLotMonthCodes[0], u"M1");
  EXPECT_EQ(g_strDateLayouts[1], u"yyyymmdd");
  EXPECT_EQ(g_strTimeLayouts[0], u"hhff");
}

TEST_F(LotNumberTest, AFileWithMoreThanFiftyLayoutsReadsFifty) {
  LoadLotNoSettings(Fixture("many"));
  // The count is cut to the size of the table, and it is this cut count that is saved again below.
  EXPECT_EQ(g_nDateLayoutCount, 50);
  EXPECT_EQ(g_strDateLayouts[49], u"d49");
  EXPECT_EQ(g_strLotDayCodes[9], u"X9");
  // What is saved again is a file the program reads back whole.
  ASSERT_TRUE(SaveLotNoSettings(folder_ / "again.Dat"));
  // Without the reset, the fifty layouts still in memory would satisfy the checks even if the
  // second load read nothing.
  ResetLotTables();
  LoadLotNoSettings(folder_ / "again.Dat");
  EXPECT_EQ(g_nDateLayoutCount, 50);
  EXPECT_EQ(g_strDateLayouts[49], u"d49");
}

TEST_F(LotNumberTest, MissingOrForeignFilesLeaveTheDefaultsAndAreNotWritten) {
  const std::string good = ReadBytes(Fixture("full"));
  std::string wrongVersion = good;
  // The years begin at offset 16, so byte 14 still belongs to the part that identifies the file.
  // The "short" case ends one byte before that part is complete.
  wrongVersion[14] = '1';
  std::string longHeader = good;
  longHeader.replace(0, 8, "ADV_LOTX");  // no NUL within the field
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"short", good.substr(0, 15)},
               {"header", "ADV_LOX" + good.substr(7)},
               {"version", wrongVersion},
               {"unterminated", longHeader}};
  for (const auto& c : cases) {
    const fs::path file = WriteFile(c.name, c.bytes);
    // Loading must not write to a file it refuses. The bytes are compared as well as the time,
    // since a rewrite within the clock's resolution could leave the time the same.
    const auto written = fs::last_write_time(file);
    LoadLotNoSettings(file);
    SCOPED_TRACE(c.name);
    ExpectDefaultsOf2024();
    EXPECT_EQ(ReadBytes(file), c.bytes);
    EXPECT_EQ(fs::last_write_time(file), written);
  }
  LoadLotNoSettings(folder_ / "missing.Dat");
  ExpectDefaultsOf2024();
  EXPECT_FALSE(fs::exists(folder_ / "missing.Dat"));
}

// A pipe at the settings name is no settings file: it is passed over, never waited on.
TEST_F(LotNumberTest, APipeAtTheSettingsNameLeavesTheDefaultsWithoutWaiting) {
  // Opening a pipe for reading normally blocks until someone opens it for writing, so a loader
  // that simply opened this name would hang the program.
  const fs::path pipe = folder_ / "pipe.Dat";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The second lambda opens the write end, which releases a reader stuck in its open. With
  // O_NONBLOCK this open fails at once when there is no reader, so it can't hang either.
  EXPECT_TRUE(plat::testing::ReturnsWithoutWaiting(
      "loading the lot settings from a pipe", [&] { LoadLotNoSettings(pipe); },
      [&] { ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)); }));
  ExpectDefaultsOf2024();
}

TEST_F(LotNumberTest, AFileThatEndsEarlyKeepsWhatWasReadBeforeTheDamage) {
  const std::string good = ReadBytes(Fixture("full"));
  // Offsets: years 16..64; year codes of 3 + 1 + 2n bytes each ("ABCD" 12 bytes, others 6).
  const std::size_t afterYearCodes = 64 + (4 + 8) + 11 * (4 + 2);
  // In the middle of the first month code: year codes read, month and day codes default.
  LoadLotNoSettings(WriteFile("cut1", good.substr(0, afterYearCodes + 5)));
  EXPECT_EQ(g_nLotYears[0], 2024);
  EXPECT_EQ(g_strLotYearCodes[0], u"ABCD");
  EXPECT_EQ(g_strLotYearCodes[11], u"L");
  EXPECT_EQ(g_strLotMonthCodes[0], u"1");
  EXPECT_EQ(g_strLotDayCodes[9], u"10");
  EXPECT_EQ(g_nDateLayoutCount, 4);
  // Inside the years: the years read so far stay, nothing after them is read.
  ResetLotTables();
  LoadLotNoSettings(WriteFile("cut2", good.substr(0, 16 + 4 * 5 + 2)));
  // Slot 4 holds 2012 + 4 as stored in the file, while slot 5, cut after two of its four bytes,
  // keeps the default 2024 + 5. The window is not moved after such a break, so the two ranges
  // stand side by side.
  EXPECT_EQ(g_nLotYears[4], 2016);
  EXPECT_EQ(g_nLotYears[5], 2029);
  EXPECT_EQ(g_strLotYearCodes[0], u"2024");
  // Every shorter length loads without harm; the last one lacks only the time layout itself.
  ResetLotTables();
  // A marker that differs from the file's "hhff". It shows that the layout was not replaced by any
  // of the loads below, including the last, which lacks a single byte.
  g_strTimeLayouts[0] = u"ff";
  for (std::size_t n = 0; n < good.size(); ++n) LoadLotNoSettings(WriteFile("cut", good.substr(0, n)));
  EXPECT_EQ(g_nTimeLayoutCount, 1);
  EXPECT_EQ(g_strTimeLayouts[0], u"ff");
  // The default in this place is "yymmdd", so this value shows that the date layouts were read
  // before the break.
  EXPECT_EQ(g_strDateLayouts[1], u"yyyymmdd");
}

TEST_F(LotNumberTest, SettingsFileLiesInTheProgramFolderWhenItCanBeWritten) {
  EXPECT_EQ(LotNoSettingsPath(), plat::ProgramFolder() / "LotNoSettig.Dat");
}

TEST_F(LotNumberTest, LayoutsExpandIntoTheCodesOfAMoment) {
  // This load is needed although there is no such file: it fills in the year, month and day codes
  // that the reset left out.
  LoadLotNoSettings(folder_ / "missing.Dat");  // the defaults of a program started in 2024
  const Moment march5 = Moment::FromParts(2024, 3, 5, 9, 7), october = Moment::FromParts(2024, 10, 21, 18, 4);
  // A run of one letter is a field and its length the width. "yymdd" for March 5 gives 24, 3, 05.
  // A letter that comes again later is skipped, as are other characters: "hxh-f" at 18:04 gives 18
  // and 4. In October "m" gives only the last digit, 0, while a single "y" or "h" prints its whole
  // value. Letters of the other kind print nothing, so "hf" as a date is empty.
  const struct {
    const char16_t* layout;
    const Moment* moment;
    int kind;
    const char16_t* text;
  } cases[] = {
      {u"yyyymmdd", &march5, kLotDateKind, u"20240305"}, {u"yymmdd", &march5, kLotDateKind, u"240305"},
      {u"yymdd", &march5, kLotDateKind, u"24305"},       {u"yym", &march5, kLotDateKind, u"243"},
      {u"hhff", &march5, kLotTimeKind, u"0907"},         {u"hh", &march5, kLotTimeKind, u"09"},
      {u"ff", &march5, kLotTimeKind, u"07"},             {u"m", &october, kLotDateKind, u"0"},
      {u"ymdy", &october, kLotDateKind, u"2401"},        {u"", &march5, kLotDateKind, u""},
      {u"fh", &october, kLotTimeKind, u"418"},           {u"hxh-f", &october, kLotTimeKind, u"184"},
      {u"hhhh", &march5, kLotTimeKind, u"0009"},         {u"ydm", &october, kLotDateKind, u"202410"},
      {u"y", &march5, kLotDateKind, u"2024"},            {u"yyyyyyy", &march5, kLotDateKind, u"0002024"},
      {u"dddd", &october, kLotDateKind, u"0021"},        {u"hf", &march5, kLotDateKind, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandLotLayout(c.layout, *c.moment, c.kind), c.text) << plat::ToUtf8(c.layout);
  // The stamp's lot-number formats go through the same expansion.
  EXPECT_EQ(FormatDate(march5, kDateLotLayoutFormat, u"yymdd", false), u"24305");
  EXPECT_EQ(FormatTime(march5, kTimeLotLayoutFormat, u"hhff", false), u"0907");
}

TEST_F(LotNumberTest, CodesAreCutOrPaddedToTheFieldWidth) {
  g_strLotYearCodes[0] = u"A";
  g_strLotYearCodes[1] = u"ABCD";
  g_strLotMonthCodes[2] = u"Q7";
  // Codes longer than the width lose their left end, shorter ones get zeros, but no more than
  // four: "A" at width 6 gives "0000A". Width 1 prints a year or number whole yet cuts the month
  // "Q7" to "7". For coded fields the index is a slot counted from 0; for a plain number it is the
  // value itself. A slot outside its table, or a width of 0, gives an empty text.
  const struct {
    int type, width, index;
    const char16_t* text;
  } cases[] = {{kLotFieldYear, 4, 0, u"000A"}, {kLotFieldYear, 2, 1, u"CD"},   {kLotFieldYear, 1, 1, u"ABCD"},
               {kLotFieldYear, 6, 0, u"0000A"}, {kLotFieldYear, 0, 1, u""},    {kLotFieldMonth, 1, 2, u"7"},
               {kLotFieldMonth, 2, 2, u"Q7"},  {kLotFieldMonth, 3, 2, u"0Q7"}, {kLotFieldNumber, 3, 7, u"007"},
               {kLotFieldNumber, 1, 23, u"23"}, {kLotFieldDay, 2, 31, u""},    {kLotFieldMonth, 2, -2, u""},
               {kLotFieldYear, 2, 12, u""}};
  for (const auto& c : cases)
    EXPECT_EQ(FormatLotField(c.type, c.width, c.index), c.text) << c.type << " " << c.width << " " << c.index;
}

TEST_F(LotNumberTest, YearsOutsideTheWindowUseTheirSlotModuloTwelve) {
  for (int i = 0; i < 12; ++i) g_nLotYears[i] = 2024 + i, g_strLotYearCodes[i] = plat::Format(u"S%d", i);
  // The slot is the distance from the first year modulo twelve, brought into 0 to 11. 2023 is one
  // year before 2024 and gives 11; 2001 is 23 years before and gives -23 + 24 = 1.
  const struct {
    int year;
    const char16_t* text;
  } cases[] = {{2024, u"S0"}, {2035, u"S11"}, {2036, u"S0"}, {2023, u"S11"}, {2012, u"S0"}, {2001, u"S1"}};
  for (const auto& c : cases) EXPECT_EQ(ExpandLotLayout(u"y", Moment::FromParts(c.year, 1, 1), kLotDateKind), c.text) << c.year;
  // Years far from the window (a damaged file) still give a slot.
  g_nLotYears[0] = -2147481632;
  EXPECT_EQ(ExpandLotLayout(u"y", Moment::FromParts(2026, 1, 1), kLotDateKind), u"S6");
  // An invalid moment prints its fields from nowhere outside the tables.
  EXPECT_EQ(ExpandLotLayout(u"mmdd", Moment(), kLotDateKind), u"");
}

}  // namespace
