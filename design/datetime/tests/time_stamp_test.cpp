// The stamp's own fields: their record against bytes written by a Python struct script, in the
// versions with and without the blank flag; the moment of each source; the text refresh, with
// a clock that crosses midnight between two prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "design/datetime/time_stamp.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"

namespace {

// Runs the script and decodes the hex digits it prints. A script that cannot run gives an empty or
// short vector instead of an error here, so callers have to check the size before relying on the
// bytes.
std::vector<std::uint8_t> PythonRecord(bool old) {
  const std::string command = "python3 '" TAVIK_TEST_DATA "/make_stamp_record.py'" + std::string(old ? " --old" : "");
  std::string hex;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    // The character is kept in an int because EOF must stay distinct from every byte value.
    for (int c; (c = std::fgetc(pipe)) != EOF;)
      if (c != '\n') hex.push_back(char(c));
    ::pclose(pipe);
  }
  std::vector<std::uint8_t> bytes;
  // Two digits make one byte, so 1f becomes 31. The bound i + 1 leaves out a lone digit at the
  // end.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// These values have to agree with the ones the Python script writes, so a change to one needs the
// same change in the other.
TimeStampFields Sample() {
  TimeStampFields s;
  s.m_nDateFormat = 41, s.m_nTimeFormat = 12, s.m_nStampAlign = 1, s.m_nDateSource = 2, s.m_nOffsetUnit = 0;
  s.m_nOffsetTimeUnit = 1, s.m_nOffset = 3, s.m_nOffsetTime = 90;
  s.m_nYear = 2024, s.m_nMonth = 2, s.m_nDay = 29, s.m_nHour = 23, s.m_nMinute = 59;
  s.m_strDateLayout = u"yymdd", s.m_strTimeLayout = u"hf";
  s.m_bInsertSpace = true;
  return s;
}

// The stamp comes in by value, so Serialize works on a copy. The archive is flushed and destroyed
// before the bytes are detached, since it still refers to the file and may hold buffered data.
std::vector<std::uint8_t> Store(TimeStampFields s, int version) {
  plat::MemoryFile file;
  {
    plat::Archive ar(file, plat::Archive::Mode::store);
    s.Serialize(ar, version);
    ar.Flush();
  }
  return file.Detach();
}

// When left is given, it receives the number of bytes not read; zero shows that the version took
// the whole record and did not just stop early.
TimeStampFields Load(std::vector<std::uint8_t> bytes, int version, std::uint64_t* left = nullptr) {
  plat::MemoryFile file(std::move(bytes));
  plat::Archive ar(file, plat::Archive::Mode::load);
  TimeStampFields s;
  s.Serialize(ar, version);
  if (left) *left = ar.BytesLeft();
  return s;
}

TEST(TimeStampRecordTest, MatchesAnIndependentWriterInEveryVersion) {
  const auto current = PythonRecord(false), old = PythonRecord(true);
  // The thirteen numbers take 4 bytes each, 52 in all. A layout takes 4 bytes plus 2 for each
  // character, so yymdd needs 14 and hf needs 8, and the last byte is the blank flag. The
  // assertion also stops the test if the script produced nothing.
  ASSERT_EQ(current.size(), 52u + 14 + 8 + 1);
  EXPECT_EQ(Store(Sample(), 2300), current);
  EXPECT_EQ(Store(Sample(), 101), current);  // storing always writes the blank flag
  // Starting at 1 makes the later zero meaningful, as Load has to overwrite it.
  std::uint64_t left = 1;
  EXPECT_EQ(Load(current, 102, &left), Sample());
  EXPECT_EQ(left, 0u);
  // Version 101 has no blank flag, so the loaded stamp must equal the sample in everything but
  // that field, which stays false.
  TimeStampFields oldStamp = Sample();
  oldStamp.m_bInsertSpace = false;
  EXPECT_EQ(Load(old, 101, &left), oldStamp);
  EXPECT_EQ(left, 0u);
  // Stored again, the old stamp gains the flag.
  EXPECT_EQ(Store(Load(old, 101), 2300).size(), old.size() + 1);
}

TEST(TimeStampRecordTest, ADamagedRecordIsRefused) {
  const auto current = PythonRecord(false);
  // Every shorter length is tried, from nothing up to one byte missing. Even the last cut must
  // throw, because version 2300 expects the blank flag.
  for (std::size_t n = 0; n < current.size(); ++n) {
    std::vector<std::uint8_t> cut(current.begin(), current.begin() + std::ptrdiff_t(n));
    EXPECT_THROW(Load(cut, 2300), plat::ArchiveException) << n;
  }
  auto bad = current;
  // The fourth byte of the first layout's prefix is its length. It now claims 200 characters where
  // only 19 bytes follow.
  bad[52 + 3] = 200;  // a layout longer than the record
  EXPECT_THROW(Load(bad, 2300), plat::ArchiveException);
}

TEST(TimeStampDefaultsTest, ANewStampUsesTheChosenMomentNotYetSet) {
  const TimeStampFields s;
  EXPECT_EQ(s.m_nDateSource, kStampSourceSelected);
  EXPECT_EQ(s.m_nStampAlign, 3);
  EXPECT_EQ(s.m_nOffsetUnit, 2);
  EXPECT_EQ(s.m_nYear, -1);
  EXPECT_EQ(s.m_strDateLayout, u"yyyymmdd");
  EXPECT_EQ(s.m_strTimeLayout, u"hhff");
  // The year of -1 marks a moment that has not been chosen, and a moment built from it is not
  // valid.
  EXPECT_FALSE(StampMoment(s).IsValid());
}

// A model offering date formats 3 and 41 (bits 2, 39) and time format 12 (bit 10).
int FillRecord(void* record) {
  auto* bytes = static_cast<std::uint8_t*>(record);
  std::fill(bytes, bytes + CModelInfo::kRecordSize, std::uint8_t{0});
  bytes[428] = 1 << 2;
  // Byte 432 lies four bytes after 428, so its bit 7 is bit 4 * 8 + 7 = 39 of the date mask.
  bytes[432] = 1 << 7;
  bytes[445] = 1 << 2;
  return 256;
}

TEST(TimeStampFormatsTest, FormatsTheModelDoesNotOfferBecomeItsFirstOnes) {
  ASSERT_TRUE(theApp().m_modelInfo.LoadFrom(FillRecord));
  EXPECT_EQ(FirstOfferedDateFormat(), 3);
  // Formats 0 and 31 for the date, and 0 and 11 for the time, are kept although the record sets no
  // bit for them. Any other format without its bit falls back to 3 or 12, each side on its own,
  // including numbers out of range such as -5 or 67.
  const struct {
    int date, time, newDate, newTime;
  } cases[] = {{41, 12, 41, 12}, {0, 0, 0, 0}, {31, 11, 31, 11}, {1, 7, 3, 12}, {-5, 16, 3, 12}, {67, 10, 3, 12}};
  for (const auto& c : cases) {
    TimeStampFields s;
    s.m_nDateFormat = c.date, s.m_nTimeFormat = c.time;
    ReplaceUnofferedFormats(s);
    EXPECT_EQ(s.m_nDateFormat, c.newDate) << c.date;
    EXPECT_EQ(s.m_nTimeFormat, c.newTime) << c.time;
  }
  // The model belongs to the application object that all tests share, so it is put back to its
  // default state.
  theApp().m_modelInfo = CModelInfo();
}

class TimeStampTextTest : public ::testing::Test {
 protected:
  void TearDown() override { SetMomentClock(nullptr); }
  static void ClockAt(int y, int mo, int d, int h, int mi, int s) {
    // The lambda copies the values because it is called long after ClockAt has returned.
    SetMomentClock([=] {
      plat::LocalTime t;
      t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
      return t;
    });
  }
};

TEST_F(TimeStampTextTest, APrintingStampPrintsTheMomentOfEachPrintAcrossMidnight) {
  TimeStampFields s;
  s.m_nDateSource = kStampSourcePrinting;
  s.m_nDateFormat = 41;
  s.m_nTimeFormat = 7;
  s.m_bInsertSpace = true;
  std::u16string text = u"old";
  ClockAt(2024, 12, 31, 23, 59, 59);
  ASSERT_TRUE(RefreshStampText(s, text));
  EXPECT_EQ(text, u"2024-12-31 23:59");
  ClockAt(2025, 1, 1, 0, 0, 1);
  ASSERT_TRUE(RefreshStampText(s, text));
  EXPECT_EQ(text, u"2025-01-01 00:00");
  // A future stamp counts from the moment of printing too: 90 minutes after 23:59 is tomorrow.
  s.m_nDateSource = kStampSourceFuture;
  // No whole days and 90 minutes, as time unit 1 means minutes. From 23:59 on 28 February this
  // reaches 01:29 on the 29th, which exists in 2024.
  s.m_nOffset = 0, s.m_nOffsetTime = 90, s.m_nOffsetTimeUnit = 1;
  ClockAt(2024, 2, 28, 23, 59, 0);
  ASSERT_TRUE(RefreshStampText(s, text));
  EXPECT_EQ(text, u"2024-02-29 01:29");
  // A chosen moment does not follow the clock.
  s.m_nDateSource = kStampSourceSelected;
  s.m_nYear = 2019, s.m_nMonth = 4, s.m_nDay = 30, s.m_nHour = 8, s.m_nMinute = 5;
  ASSERT_TRUE(RefreshStampText(s, text));
  EXPECT_EQ(text, u"2019-04-30 08:05");
}

TEST_F(TimeStampTextTest, FormatsBlankAndSourcesDecideTheText) {
  ClockAt(2024, 3, 5, 9, 7, 0);
  // A blank goes in only between two texts, so a missing date or time leaves none. Sources 3 and
  // -1 are unknown and leave the old text alone. In the lot number case, mdd gives 305 and the
  // default hhff gives 0907. The unset moment still counts as refreshed, with its -1 parts padded
  // to four and two places.
  const struct {
    int date, time, source;
    bool space;
    const char16_t* text;
    bool refreshed;
  } cases[] = {
      {41, 7, 0, true, u"2024-03-05 09:07", true},
      {41, 7, 0, false, u"2024-03-0509:07", true},
      {41, 0, 0, true, u"2024-03-05", true},
      {0, 7, 0, true, u"09:07", true},
      {0, 0, 0, true, u"previous", false},  // no formats: the previous text stays, uncounted
      {31, 11, 0, true, u"305 0907", true},
      {41, 7, 3, true, u"previous", false},
      {41, 7, -1, true, u"previous", false},
      {41, 7, 1, false, u"-001--1--1-1:-1", true},  // the chosen moment never set
  };
  for (const auto& c : cases) {
    TimeStampFields s;
    s.m_nDateFormat = c.date, s.m_nTimeFormat = c.time, s.m_nDateSource = c.source, s.m_bInsertSpace = c.space;
    s.m_strDateLayout = u"mdd";
    std::u16string text = u"previous";
    EXPECT_EQ(RefreshStampText(s, text), c.refreshed) << c.date << " " << c.time << " " << c.source;
    EXPECT_EQ(text, c.text) << c.date << " " << c.time << " " << c.source;
  }
}

}  // namespace
