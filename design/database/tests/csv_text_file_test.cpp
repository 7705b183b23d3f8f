// Data text files into the record grid and back: encodings by byte order mark, the split of
// lines into fields, quoting, records over several lines, refusals, and saving.

#include <random>

#include "design/database/tests/database_fixture.h"
#include "platform/system/tests/processor_time.h"
#include "platform/system/tests/watchdog.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST_F(DatabaseTest, FieldsSplitAtCommasAndTabsWithQuoting) {
  struct Case {
    const char* text;
    Rows cells;
  } cases[] = {
      // Comma and tab both separate, in any file.
      {"a,b\tc\r\n1,2\t3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      // A quoted field keeps its comma; a doubled quote is one quote; the next field follows.
      {"n,m\n\"x, \"\"y\"\"\",z\n", {{"n", "m"}, {"x, \"y\"", "z"}}},
      // A quote inside an unquoted field is an ordinary character.
      {"n\nab\"c\n", {{"n"}, {"ab\"c"}}},
      // A quoted field that goes on over the next line: one record, pieces joined.
      {"n,m\n\"one\r\ntwo\",3\n", {{"n", "m"}, {"onetwo", "3"}}},
      // An empty line is an empty record; a final line end adds none.
      {"n,m\n1,2\n\n3,4\n", {{"n", "m"}, {"1", "2"}, {"", ""}, {"3", "4"}}},
      // A wider record widens the grid; the new header takes its default name.
      {"n\n1,2,3\n", {{"n", "F2", "F3"}, {"1", "2", "3"}}},
      // Only the field names: one empty record.
      {"name,m", {{"name", "m"}, {"", ""}}},
      // Spaces stay; line ends go at both ends of a line.
      {" a , b \r\n\r\n", {{" a ", " b "}, {"", ""}}},
      // A quoted field still open at the end of the file leaves its record out.
      {"n\n1\n\"abc", {{"n"}, {"1"}}},
      {"n,m\n1,2\n3,\"a\nb\n", {{"n", "m"}, {"1", "2"}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(grid_.LoadDatabaseFile(Write("data.csv", c.text))) << c.text;
    EXPECT_TRUE(boxes_.empty()) << c.text;
    EXPECT_EQ(Cells(), c.cells) << c.text;
  }
}

TEST_F(DatabaseTest, AQuoteThatNeverClosesLoadsInLinearTime) {
  // 200,000 lines of one open field: copying the field again for every line would take minutes.
  std::string text = "n,m\n1,\"";
  for (int i = 0; i < 200'000; ++i) text += "a continued line,\n";
  text += "end\",2\n";
  const double start = plat::testing::ThreadProcessorSeconds();
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("open.csv", text)));
  EXPECT_LT(plat::testing::ThreadProcessorSeconds() - start, 10.0);
  ASSERT_EQ(grid_.m_grid.GetRows(), 2);
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(1, 3).size(), 200'000u * 17 + 3);
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(1, 2), u"1");
}

TEST_F(DatabaseTest, AFileTooLargeToHoldIsRefusedBeforeItIsRead) {
  // A gigabyte of one line, sparse on disk: reading it would take several gigabytes of memory.
  const std::filesystem::path path = Write("huge.csv", "name,qty\n1,2");
  std::filesystem::resize_file(path, 1ull << 30);
  doc_.m_linkFile = u"/data/old.csv";
  EXPECT_FALSE(grid_.LoadDatabaseFile(path));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].rfind("Unexpected error occurred when opening CSV/TXT/XLSX data.", 0), 0u);
  EXPECT_NE(Shown()[0].find("larger than a file of this kind may be"), std::string::npos) << Shown()[0];
  EXPECT_TRUE(doc_.m_linkFile.empty());
  std::filesystem::remove(path);
}

TEST_F(DatabaseTest, ANameThatIsNoDataFileIsRefusedAtOnceNamingItAndWhy) {
  // Text files and both kinds of workbook: a pipe, a folder, /dev/zero and a 2 GiB sparse file.
  struct Reason {
    const char* what;
    const char* text;
  };
  const std::vector<Reason> reasons = {{"a pipe nobody writes to", "not a regular file"},
                                       {"a folder", "is a folder"},
                                       {"/dev/zero", "not a regular file"},
                                       {"a sparse file of 2 GiB", "larger than"}};
  for (const char* extension : {".csv", ".txt", ".xlsx", ".xls"}) {
    const std::filesystem::path folder = dir_ / (std::string("hostile") + extension);
    std::filesystem::create_directory(folder);
    const std::vector<plat::testing::HostileFile> files = plat::testing::MakeHostileFiles(folder, extension);
    ASSERT_EQ(files.size(), reasons.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(std::string(extension) + ": " + files[i].what);
      doc_.m_linkFile = u"/data/old.csv";
      boxes_.clear();
      bool loaded = true;
      {
        const plat::testing::HangGuard guard(files[i].what, files[i].release);
        loaded = grid_.LoadDatabaseFile(files[i].path);
      }
      EXPECT_FALSE(loaded);
      ASSERT_EQ(Shown().size(), 1u);
      const std::string head =
          "Unexpected error occurred when opening CSV/TXT/XLSX data.\n" + files[i].path.string() + "\n";
      EXPECT_EQ(Shown()[0].rfind(head, 0), 0u) << Shown()[0];
      EXPECT_NE(Shown()[0].find(reasons[i].text), std::string::npos) << Shown()[0];
      EXPECT_TRUE(doc_.m_linkFile.empty());
    }
    std::filesystem::remove_all(folder);
  }
}

TEST_F(DatabaseTest, EncodingsByByteOrderMarkAndTheAnsiCodePage) {
  struct Case {
    std::string bytes;
    int encoding;
  } cases[] = {
      {std::string("\xFF\xFE", 2) + std::string("n\0,\0m\0\r\0\n\0\xE9\0,\0\x3D\xD8\x00\xDE", 18), kEncodingUtf16},
      {std::string("\xFE\xFF", 2) + std::string("\0n\0,\0m\0\n\0\xE9\0,\xD8\x3D\xDE\x00", 16), kEncodingUtf16BigEndian},
      {"\xEF\xBB\xBFn,m\n\xC3\xA9,\xF0\x9F\x98\x80\n", kEncodingUtf8},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(grid_.LoadDatabaseFile(Write("enc.txt", c.bytes))) << c.encoding;
    EXPECT_EQ(grid_.m_nEncoding, c.encoding);
    EXPECT_EQ(Cells(), (Rows{{"n", "m"}, {"\xC3\xA9", "\xF0\x9F\x98\x80"}})) << c.encoding;
  }
  // Without a mark: the ANSI code page (1252 here), and a byte it lacks is a replacement character.
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("ansi.csv", "n,m\n\xE9,\x81\n")));
  EXPECT_EQ(grid_.m_nEncoding, kEncodingAnsi);
  EXPECT_EQ(Cells(), (Rows{{"n", "m"}, {"\xC3\xA9", "\xEF\xBF\xBD"}}));
  // A byte outside ASCII far into a file sends the whole file through the code page.
  const std::string longField(5000, 'x');
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("late.csv", "n,m\n" + longField + ",\xE9\n")));
  EXPECT_EQ(Cells(), (Rows{{"n", "m"}, {longField, "\xC3\xA9"}}));
  // Broken UTF-8 becomes replacement characters, never a failure.
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("bad.csv", "\xEF\xBB\xBFn\n\xC3(\xFF\n")));
  EXPECT_EQ(Cells(), (Rows{{"n"}, {"\xEF\xBF\xBD(\xEF\xBF\xBD"}}));
}

TEST_F(DatabaseTest, UnusableStartsAreRefusedAndTheLinkDropped) {
  const std::string refused[] = {"", "a", "ab\n", std::string("\0abc", 4), "\xFF\x41\x42\x43", "\xFE\x41\x42\x43",
                                 "\xEF\x41\x42\x43", std::string("\xFF\xFE\0\0", 4), std::string("\xFE\xFF\0\0", 4)};
  for (const std::string& bytes : refused) {
    doc_.m_linkFile = u"/data/old.csv";
    doc_.m_recordRow = 3;
    boxes_.clear();
    view_.messages.clear();
    EXPECT_FALSE(grid_.LoadDatabaseFile(Write("refused.csv", bytes))) << bytes.size();
    EXPECT_EQ(grid_.m_nEncoding, kEncodingUnusable);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Incompatible character encoding."});
    EXPECT_TRUE(doc_.m_linkFile.empty());
    EXPECT_EQ(doc_.m_recordRow, 0);
    EXPECT_EQ(view_.messages, std::vector<unsigned>{WM_CLOSE_DATABASE});
  }
  // A file that is not there: the open error, and the same failure path.
  boxes_.clear();
  EXPECT_FALSE(grid_.LoadDatabaseFile(dir_ / "missing.csv"));
  EXPECT_EQ(grid_.m_nEncoding, kEncodingUnopenable);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Shown()[0].rfind("Unexpected error occurred when opening CSV/TXT/XLSX data.", 0), 0u);
}

TEST_F(DatabaseTest, LoadingMarksEveryRecordKeepsTheRecordRowAndNamesTheSheet) {
  doc_.m_recordRow = 2;
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("May 2024: parts\\list*[x]?.csv", "n\n1\n2\n3\n")));
  EXPECT_EQ(grid_.m_strSheetName, u"May 2024 partslistx");
  EXPECT_EQ(grid_.CountMarkedRows(), 3);
  EXPECT_EQ(grid_.m_pRowFlags, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(doc_.m_recordRow, 2);
  EXPECT_EQ(grid_.m_grid.GetRow(), 2);
  EXPECT_FALSE(grid_.m_bModified);
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(0, 1), u"Print");
  EXPECT_EQ(grid_.m_grid.GetTextMatrix(3, 0), u"Row 3");
  // A record row past the records falls back to the first.
  doc_.m_recordRow = 9;
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("short.csv", "n\n1\n")));
  EXPECT_EQ(doc_.m_recordRow, 1);
  // At most 31 characters of the name.
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write(std::string(40, 'x') + ".txt", "n\n1\n")));
  EXPECT_EQ(grid_.m_strSheetName, std::u16string(31, u'x'));
}

TEST_F(DatabaseTest, SavingWritesTheEncodingTheSeparatorAndQuotes) {
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("in.csv", "\xEF\xBB\xBFname,note\n\"a,b\",\"say \"\"hi\"\"\"\nplain,\"t\tab\"\n")));
  grid_.m_grid.SetTextMatrix(2, 2, u"two\nlines");
  const auto out = dir_ / "out.csv";
  ASSERT_TRUE(grid_.SaveTextFile(out));
  EXPECT_EQ(Read(out), "\xEF\xBB\xBFname,note\r\n\"a,b\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",\"t\tab\"\r\n");
  grid_.m_bTabSeparated = true;
  grid_.m_nEncoding = kEncodingUtf16BigEndian;
  ASSERT_TRUE(grid_.SaveTextFile(out));
  EXPECT_EQ(Read(out).substr(0, 12), std::string("\xFE\xFF\0n\0a\0m\0e\0\t", 12));
  // Back in through the reader: the same cells (the line break inside a cell is joined).
  ASSERT_TRUE(grid_.LoadDatabaseFile(out));
  EXPECT_EQ(Cells(), (Rows{{"name", "note"}, {"a,b", "say \"hi\""}, {"twolines", "t\tab"}}));
  // No mark in, none out: the ANSI code page, whose missing characters become '?'.
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("ansi.txt", "n\n\xE9\n")));
  grid_.m_grid.SetTextMatrix(1, 2, u"\u00E9\u4E00");
  ASSERT_TRUE(grid_.SaveTextFile(out));
  EXPECT_EQ(Read(out), "n\r\n\xE9?\r\n");
}

TEST_F(DatabaseTest, RandomGridsWithoutLineBreaksSurviveARoundTrip) {
  std::mt19937 random(7);
  const std::u16string alphabet[] = {u"a", u"b", u" ", u",", u"\t", u"\"", u"\u00E9", u"\u4E00", u"\U0001F600"};
  for (int encoding : {kEncodingUtf16, kEncodingUtf16BigEndian, kEncodingUtf8}) {
    for (int trial = 0; trial < 20; ++trial) {
      CCsvDlg grid;
      const int cols = 1 + int(random() % 4), rows = 2 + int(random() % 5);
      grid.m_grid.SetCols(cols + 2);
      grid.m_grid.SetRows(rows);
      for (int r = 0; r < rows; ++r) {
        for (int c = 2; c < cols + 2; ++c) {
          std::u16string text(r == 0 ? u"h" : u"");
          for (int k = int(random() % 6); k > 0; --k) text += alphabet[random() % std::size(alphabet)];
          grid.m_grid.SetTextMatrix(r, c, text);
        }
      }
      grid.m_nEncoding = encoding;
      grid.m_bTabSeparated = (trial % 2) != 0;
      const auto path = dir_ / "round.txt";
      ASSERT_TRUE(grid.SaveTextFile(path));
      CCsvDlg back;
      ASSERT_TRUE(back.LoadDatabaseFile(path));
      for (int r = 0; r < rows; ++r) {
        for (int c = 2; c < cols + 2; ++c) {
          EXPECT_EQ(back.m_grid.GetTextMatrix(r, c), grid.m_grid.GetTextMatrix(r, c)) << r << "," << c;
        }
      }
    }
  }
}

TEST_F(DatabaseTest, PythonsCsvReaderReadsWhatTheGridWrites) {
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("q.csv", "a,b\n\"x,1\",\"q\"\"uote\"\nplain,\n")));
  const auto out = dir_ / "q-out.csv";
  grid_.m_nEncoding = kEncodingUtf8;
  ASSERT_TRUE(grid_.SaveTextFile(out));
  const std::string script = "/usr/bin/python3 -c \"import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], "
                             "encoding='utf-8-sig', newline='')))))\" " + out.string();
  std::string json;
  FILE* pipe = popen(script.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) json.append(buffer, got);
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(json, "[[\"a\", \"b\"], [\"x,1\", \"q\\\"uote\"], [\"plain\", \"\"]]\n");
}

TEST_F(DatabaseTest, SaveRefusalsSayWhyAndKeepTheOldFile) {
  ASSERT_TRUE(grid_.LoadDatabaseFile(Write("keep.csv", "n\n1\n")));
  grid_.SetModified(true);
  EXPECT_FALSE(grid_.SaveTextFile(dir_ / "no-such-folder" / "x.csv"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(plat::ToUtf8(boxes_[0].text), "Path is invalid.");
  EXPECT_EQ(plat::ToUtf8(boxes_[0].caption), "Tavik");
  EXPECT_TRUE(grid_.m_bModified);
}

}  // namespace
