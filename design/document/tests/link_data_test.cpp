// The link-data file written from a command line and read back by the document's field lookups,
// and the lookups' record-grid source.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "design/document/link_data.h"
#include "design/document/tests/test_support.h"
#include "design/shell/tavik_cmd_line_info.h"
#include "platform/base/text.h"

namespace {

namespace fs = std::filesystem;

// A layout view whose record grid answers every field of one row.
class GridView : public doc_test::TestView {
 public:
  std::optional<std::u16string> GetRecordFieldValue(int row, std::u16string_view field, int* found) const override {
    if (!gridOpen) return std::nullopt;
    if (row != 2 || field != u"Lot") return std::u16string();
    *found = 1;
    return value;
  }
  std::u16string value;
};

class LinkDataTest : public doc_test::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    data_ = fs::path(testing::TempDir()) / ("link_data_" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(data_);
    DocumentTest::TearDown();
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path data_;
};

// It holds the user's data: the file and the folder made for it are the user's alone, and a file
// an earlier version left open is closed when written again.
TEST_F(LinkDataTest, TheFileLivesInTheUsersDataFolderClosedToOthers) {
  EXPECT_EQ(LinkDataFilePath(), data_ / "tavik" / "TavikSTIF.MIF");
  const auto modeOf = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; };
  EXPECT_EQ(modeOf(data_ / "tavik"), fs::perms::owner_all);
  CTavikCmdLineInfo info;
  info.m_bPrep = 1;
  info.m_strLinkData = {u"Lot=A1"};
  for (const bool leftOpen : {false, true}) {
    SCOPED_TRACE(leftOpen ? "left open" : "new");
    if (leftOpen) fs::permissions(LinkDataFilePath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(WriteLinkDataFile(info, LinkDataFilePath()), LinkDataWrite::Written);
    EXPECT_EQ(modeOf(LinkDataFilePath()), fs::perms::owner_read | fs::perms::owner_write);
  }
}

// Written from the command line, read back while that print runs: each edge of the values.
TEST_F(LinkDataTest, LookupsReadTheFileOnlyWhileAPrintWithLinkDataRuns) {
  CTavikCmdLineInfo info;
  info.m_bPrep = 1;
  info.m_strPrepFile = u"/data/parts.csv";
  info.m_strLinkData = {u"Lot=A=1", u"Name", u"Empty=", u"Long=" + std::u16string(300, u'x'),
                        u"Sentinel=Not FieldKey Found!"};
  ASSERT_EQ(WriteLinkDataFile(info, LinkDataFilePath()), LinkDataWrite::Written);
  EXPECT_EQ(info.m_bPrep, 1);

  CTavikDoc doc;
  GridView view;
  view.doc = &doc;
  view.gridOpen = true;
  view.value = u"from the grid";
  doc.m_recordRow = 2;
  doc.AddView(&view);
  struct Case {
    std::u16string field;
    int found;
    std::u16string value, text;
  } cases[] = {
      {u"Lot", 1, u"A=1", u"A=1"},
      {u"lot", 1, u"A=1", u"A=1"},  // keys compare ignoring case, as the profile functions do
      {u"Name", 0, u"Not FieldKey Found!", u""},
      {u"Empty", 1, u"", u""},
      {u"Long", 1, std::u16string(255, u'x'), std::u16string(255, u'x')},
      {u"Sentinel", 0, u"Not FieldKey Found!", u""},
      {u"Missing", 0, u"Not FieldKey Found!", u""},
  };
  {
    const CommandLinePrint print(info);
    for (const Case& c : cases) {
      SCOPED_TRACE(plat::ToUtf8(c.field));
      int found = -1;
      EXPECT_EQ(doc.GetLinkDataValue(c.field, &found), c.value);
      EXPECT_EQ(found, c.found);
      EXPECT_EQ(doc.GetLinkDataValue(c.field), c.text);
    }
  }
  // Outside that print the record grid answers, as it does for a print without "prep".
  int found = 0;
  EXPECT_EQ(doc.GetLinkDataValue(u"Lot", &found), u"from the grid");
  EXPECT_EQ(found, 1);
  CTavikCmdLineInfo plain;
  const CommandLinePrint print(plain);
  view.value.clear();
  EXPECT_EQ(doc.GetLinkDataValue(u"Lot"), u" ");
  found = 0;
  EXPECT_EQ(doc.GetLinkDataValue(u"Other", &found), u"");
  EXPECT_EQ(found, 0);
  // No layout view with an open grid: nothing found.
  view.gridOpen = false;
  found = 0;
  EXPECT_EQ(doc.GetLinkDataValue(u"Lot", &found), u"");
  EXPECT_EQ(found, 0);
  doc.RemoveView(&view);
}

TEST_F(LinkDataTest, NothingToWriteLeavesTheMarkAloneAndTheGridAnswers) {
  CTavikCmdLineInfo info;
  info.m_bPrep = 1;
  const fs::path file = LinkDataFilePath();
  std::ofstream(file) << "[LinkData]\nLot=stale\n";
  EXPECT_EQ(WriteLinkDataFile(info, file), LinkDataWrite::Nothing);
  EXPECT_EQ(Bytes(file), "\xFF\xFE");
  EXPECT_EQ(info.m_bPrep, 0);
}

// A value that would not read back as written stops the print and names itself; a file that
// cannot be made is refused too.
TEST_F(LinkDataTest, ValuesThatWouldNotReadBackAndUnwritableFilesAreRefused) {
  const struct {
    std::u16string text, named;
  } cases[] = {
      {u"Lot=two\nlines", u"Lot=two\nlines"},
      {u"[Lot=1", u"[Lot=1"},
      {u";Lot=1", u";Lot=1"},
      {u"=value", u"=value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.text));
    CTavikCmdLineInfo info;
    info.m_bPrep = 1;
    info.m_strLinkData[0] = c.text;
    std::u16string bad;
    EXPECT_EQ(WriteLinkDataFile(info, LinkDataFilePath(), &bad), LinkDataWrite::Failed);
    EXPECT_EQ(bad, c.named);
  }
  CTavikCmdLineInfo info;
  info.m_bPrep = 1;
  info.m_strLinkData[0] = u"Lot=1";
  std::u16string bad = u"x";
  EXPECT_EQ(WriteLinkDataFile(info, data_ / "no such folder" / "TavikSTIF.MIF", &bad), LinkDataWrite::Failed);
  EXPECT_EQ(bad, u"");
}

}  // namespace
