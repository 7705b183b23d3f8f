// The symbol file core: byte-exact files against the fixtures of make_fixtures.py, refusal of
// damaged files, path and name checks, and the ".Old" backup under failing file operations.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/tests/watchdog.h"
#include "symbolfile/symbol_data.h"
#include "symbolfile/symbol_file.h"

namespace tvsymbolrw {
namespace {

namespace fs = std::filesystem;
using plat::testing::ReadFile;
using plat::testing::RunInChild;
using plat::testing::TempFolder;
using plat::testing::WaitForChild;
using plat::testing::WriteFile;

// Checks SymbolWrite and SymbolRead against fixture files made outside the library, then against
// damaged input and failing file operations. Each call returns 1 or 0 and leaves its cause in
// ErrorCodeStore, which the next call overwrites, so the code is read straight after the call.
// Failures are brought about by replacing entries of the shared FileOps table, and FileOpsGuard
// puts the real ones back when the test ends. SymbolWrite also leaves the file's name in
// LastWrittenName, empty after a failure.
const fs::path kData = TAVIK_TEST_DATA;

struct Point {
  std::int32_t x, y;
  std::uint8_t code;
};

// The same symbols make_fixtures.py writes.
struct Fixture {
  const char* file;
  // Stored in the header and compared on their own; nothing here derives them from the points.
  std::int32_t width, height;
  std::vector<Point> points;
};
// The curve carries the largest and smallest 32-bit coordinates and a code of 255, so values must
// pass through unchanged and uninterpreted. The smallest is written as -2147483647 - 1 because
// 2147483648 does not fit an int.
const std::vector<Fixture> kFixtures = {
    {"empty.pcf", 0, 0, {}},
    {"square.pcf", 200, 100, {{0, 0, 6}, {200, 0, 2}, {200, 100, 2}, {0, 100, 3}}},
    {"curve.pcf", 45, 27,
     {{-5, -7, 6}, {10, -20, 4}, {30, -20, 4}, {40, 0, 5}, {2147483647, -2147483647 - 1, 6}, {0, 0, 255}}},
};

// Folder and name are joined as they stand, so the slash has to be there: "group" and "a.pcf"
// would become "groupa.pcf".
std::u16string Folder(const fs::path& path) { return plat::FromFileSystemPath(path) + u"/"; }

// A record owning vectors, for writing.
struct OwnedSymbol {
  // Points into the vectors below, so it must not go to SymbolDataFree, and a copy of the whole
  // object would still point at the original's arrays.
  TAG_SymbolData data;
  std::vector<TAG_SymbolPoint> points;
  std::vector<std::uint8_t> codes;
  explicit OwnedSymbol(const Fixture& f) {
    SymbolDataInit(&data);
    plat::PutI32(data.header.bytes, kHeaderWidthOffset, f.width);
    plat::PutI32(data.header.bytes, kHeaderHeightOffset, f.height);
    for (const Point& p : f.points) {
      points.push_back({p.x, p.y});
      codes.push_back(p.code);
    }
    // Set after the loop, because adding points may move the vectors' storage. A symbol without
    // points gets null arrays, as after SymbolDataInit.
    data.count = std::int32_t(points.size());
    data.points = points.empty() ? nullptr : points.data();
    data.codes = codes.empty() ? nullptr : codes.data();
  }
};

struct ReadSymbol {
  TAG_SymbolData data;
  // Initialised before any read, so the destructor has null arrays to deal with when a read fails
  // early. On success the arrays come from SymbolRead and SymbolDataFree gives them back.
  ReadSymbol() { SymbolDataInit(&data); }
  ~ReadSymbol() { SymbolDataFree(&data); }
};

// Restores the real file operations after a test swapped some.
struct FileOpsGuard {
  // Runs on every way out of the test, including a failed ASSERT, so a replaced operation cannot
  // leak into the next test.
  ~FileOpsGuard() { FileOps() = DefaultFileOps(); }
};

TEST(SymbolFileTest, WrittenFilesEqualTheIndependentFixturesByteForByte) {
  TempFolder temp;
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    OwnedSymbol symbol(f);
    ASSERT_EQ(SymbolWrite(Folder(temp.path()).c_str(), plat::FromUtf8(f.file).c_str(), &symbol.data), 1);
    EXPECT_EQ(ErrorCodeStore(), kOk);
    EXPECT_EQ(std::u16string(LastWrittenName()), plat::FromUtf8(f.file));
    EXPECT_EQ(ReadFile(temp / f.file), ReadFile(kData / f.file));
  }
}

TEST(SymbolFileTest, FixturesReadBackPointForPoint) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    ReadSymbol symbol;
    // Reads the independent fixtures and not files written here, so an error shared by reader and
    // writer would still show.
    ASSERT_EQ(SymbolRead(Folder(kData).c_str(), plat::FromUtf8(f.file).c_str(), &symbol.data), 1);
    EXPECT_EQ(ErrorCodeStore(), kOk);
    EXPECT_EQ(plat::GetI32(symbol.data.header.bytes, kHeaderWidthOffset), f.width);
    EXPECT_EQ(plat::GetI32(symbol.data.header.bytes, kHeaderHeightOffset), f.height);
    EXPECT_STREQ(reinterpret_cast<const char*>(symbol.data.header.bytes), kSymbolMagic);
    // Stops the test on a mismatch, since the loop below indexes the arrays by the expected count.
    ASSERT_EQ(symbol.data.count, std::int32_t(f.points.size()));
    for (std::size_t i = 0; i < f.points.size(); ++i) {
      EXPECT_EQ(symbol.data.points[i].x, f.points[i].x) << i;
      EXPECT_EQ(symbol.data.points[i].y, f.points[i].y) << i;
      EXPECT_EQ(symbol.data.codes[i], f.points[i].code) << i;
    }
  }
}

TEST(SymbolFileTest, AnyHeaderTextIsReadAndWrittenBackUnchanged) {
  TempFolder temp;
  ReadSymbol symbol;
  ASSERT_EQ(SymbolRead(Folder(kData).c_str(), u"foreign_header.pcf", &symbol.data), 1);
  // The header text is not checked on reading and must survive writing, so the copy equals the
  // source byte for byte.
  EXPECT_STREQ(reinterpret_cast<const char*>(symbol.data.header.bytes), "Some Other Text");
  ASSERT_EQ(SymbolWrite(Folder(temp.path()).c_str(), u"copy.pcf", &symbol.data), 1);
  EXPECT_EQ(ReadFile(temp / "copy.pcf"), ReadFile(kData / "foreign_header.pcf"));
}

TEST(SymbolFileTest, RecordLayout) {
  EXPECT_EQ(sizeof(TAG_SymbolHeader), 256u);
  // In memory the four-byte count is padded to pointer size: with 8-byte pointers the points
  // pointer sits at 264 and the codes pointer at 272. The file has no such padding; its points
  // begin at 260.
  EXPECT_EQ(offsetof(TAG_SymbolData, count), 256u);
  EXPECT_EQ(offsetof(TAG_SymbolData, points), 256u + sizeof(void*));
  EXPECT_EQ(offsetof(TAG_SymbolData, codes), 256u + 2 * sizeof(void*));
  EXPECT_EQ(sizeof(TAG_SymbolPoint), 8u);
}

TEST(SymbolFileTest, InitStampsMagicAndVersionOnly) {
  TAG_SymbolData data;
  // Filled with a non-zero pattern so that a field SymbolDataInit does not set would show up in
  // the comparisons.
  std::memset(&data, 0xAB, sizeof data);
  SymbolDataInit(&data);
  const std::string square = ReadFile(kData / "empty.pcf");
  // Compares the whole header with that of empty.pcf, whose width and height are 0, so the bytes
  // beyond magic and version are covered too.
  EXPECT_EQ(std::memcmp(data.header.bytes, square.data(), kHeaderSize), 0);
  EXPECT_EQ(data.count, 0);
  EXPECT_EQ(data.points, nullptr);
  EXPECT_EQ(data.codes, nullptr);
}

std::string WithCount(std::string bytes, std::int32_t count) {
  // Overwrites the four count bytes behind the 256-byte header and leaves the rest, so the count
  // no longer fits the data. The text must hold at least 260 bytes.
  plat::PutI32(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()), kHeaderSize, count);
  return bytes;
}

TEST(SymbolFileTest, DamagedFilesAreRefusedWithTheirCodes) {
  const std::string square = ReadFile(kData / "square.pcf");
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t code;
    bool magicKept;  // the record holds the header that was read, or a fresh start
  };
  // The header takes 256 bytes and the count 4, so 259 cuts into the count and 264 into the first
  // point. A count of 100000000 needs 800 MB for points and fails as unreadable, because the file
  // is too short; 0x20000000 x 8 bytes is 4 GiB and is refused as a memory error, as are negative
  // counts.
  const std::vector<Case> cases = {
      {"empty file", "", kErrCannotRead, false},
      {"inside the header", square.substr(0, 255), kErrCannotRead, false},
      {"no count", square.substr(0, 256), kErrCannotRead, true},
      {"inside the count", square.substr(0, 259), kErrCannotRead, true},
      {"inside the first point", square.substr(0, 264), kErrCannotRead, true},
      {"inside the last point", square.substr(0, square.size() - 1), kErrCannotRead, true},
      {"count beyond the points", WithCount(square, 5), kErrCannotRead, true},
      {"large count in a small file", WithCount(square, 100000000), kErrCannotRead, true},
      {"negative count", WithCount(square, -1), kErrMemory, true},
      {"most negative count", WithCount(square, INT32_MIN), kErrMemory, true},
      {"count too large for memory", WithCount(square, 0x20000000), kErrMemory, true},
      {"largest count", WithCount(square, INT32_MAX), kErrMemory, true},
  };
  TempFolder temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(temp / "bad.pcf", c.bytes);
    ReadSymbol symbol;
    EXPECT_EQ(SymbolRead(Folder(temp.path()).c_str(), u"bad.pcf", &symbol.data), 0);
    EXPECT_EQ(ErrorCodeStore(), c.code);
    // A refused file leaves no half-filled arrays behind, so the caller has nothing to release.
    EXPECT_EQ(symbol.data.points, nullptr);
    EXPECT_EQ(symbol.data.codes, nullptr);
    if (c.code == kErrMemory) {
      EXPECT_EQ(symbol.data.count, 0);
    }
    // Once all 256 header bytes were read, they stay in the record even though the read fails
    // later.
    if (c.magicKept) {
      EXPECT_STREQ(reinterpret_cast<const char*>(symbol.data.header.bytes), kSymbolMagic);
    }
  }
  // Bytes after the last point are not looked at.
  WriteFile(temp / "tail.pcf", square + "trailing bytes");
  ReadSymbol symbol;
  EXPECT_EQ(SymbolRead(Folder(temp.path()).c_str(), u"tail.pcf", &symbol.data), 1);
  EXPECT_EQ(symbol.data.count, 4);
}

TEST(SymbolFileTest, PathChecksAndTheirCodes) {
  TempFolder temp;
  fs::create_directory(temp / "group");
  WriteFile(temp / "group" / "a.pcf", ReadFile(kData / "square.pcf"));
  const std::u16string root = Folder(temp.path());
  struct Case {
    std::u16string folder, name;
    std::int32_t read;
  };
  // The folder and the file are told apart in the codes: a folder part may be absent or be a file,
  // and a name may be absent or be a folder.
  const std::vector<Case> cases = {
      {root + u"group/", u"a.pcf", kOk},
      {root + u"group\\", u"a.pcf", kOk},                 // either separator
      {root + u"group", u"a.pcf", kErrFileNotFound},       // no separator: "groupa.pcf" is not there...
      {root, u"group", kErrPathIsFolder},                  // a folder named as the file
      {root + u"group/", u"b.pcf", kErrFileNotFound},
      {root + u"missing/", u"a.pcf", kErrFolderNotFound},
      {root + u"group/a.pcf/", u"x.pcf", kErrNotAFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.folder + u" + " + c.name));
    ReadSymbol symbol;
    EXPECT_EQ(SymbolRead(c.folder.c_str(), c.name.c_str(), &symbol.data), c.read == kOk ? 1 : 0);
    EXPECT_EQ(ErrorCodeStore(), c.read);
  }
  // ...but the folder check passes, and the joined name is looked for as it stands.
  EXPECT_EQ(CheckSymbolFolderPath(root + u"group"), kOk);
  EXPECT_EQ(CheckSymbolFilePath(root + u"groupa.pcf"), kErrFileNotFound);
  // A drive text passes without a look at the disk.
  for (const char16_t* drive : {u"E:", u"E:\\", u"Q:/"}) EXPECT_EQ(CheckSymbolFolderPath(drive), kOk);

  ReadSymbol symbol;
  // Each of the three arguments is refused when null, before any path is looked at.
  EXPECT_EQ(SymbolRead(nullptr, u"a.pcf", &symbol.data), 0);
  EXPECT_EQ(ErrorCodeStore(), kErrMissingArgument);
  EXPECT_EQ(SymbolRead(root.c_str(), nullptr, &symbol.data), 0);
  EXPECT_EQ(SymbolRead(root.c_str(), u"a.pcf", nullptr), 0);
  EXPECT_EQ(ErrorCodeStore(), kErrMissingArgument);
}

TEST(SymbolFileTest, FileNameRules) {
  // The limit is 255 bytes in the current code page, not 255 characters.
  const std::u16string longest(255, u'a');
  struct Case {
    std::u16string name;
    bool ok;
  };
  // The forbidden characters count in the extension as well as in the stem.
  const std::vector<Case> cases = {
      {u"Star.pcf", true},
      {u"Star", true},
      {u"Star.PCF", true},
      {u"St ar-1_(2).pcf", true},
      {u".pcf", true},
      {u"St~ar.pcf", false},
      {u"St*ar.pcf", false},
      {u"St?ar.pcf", false},
      {u"St|ar.pcf", false},
      {u"St\"ar.pcf", false},
      {u"St<ar.pcf", false},
      {u"St>ar.pcf", false},
      {u"Star.p~f", false},
      {u"Star.p|f", false},
      {u"Star.p?f", false},
      {longest, true},
      {longest + u"a", false},
      // U+00E9 is one byte in the Western code page.
      {std::u16string(255, u'\u00E9'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.name));
    EXPECT_EQ(CheckSymbolFileName(c.name), c.ok);
  }
  // In the Japanese code page a kana takes two bytes.
  SetNameCodePage(932);
  // 127 kana make 254 bytes and fit; 128 make 256 and do not.
  EXPECT_TRUE(CheckSymbolFileName(std::u16string(127, u'\u30A2')));
  EXPECT_FALSE(CheckSymbolFileName(std::u16string(128, u'\u30A2')));
  // The code page is shared by the whole process, so it goes back to the Western one for later
  // tests.
  SetNameCodePage(1252);
}

TEST(SymbolFileTest, WriteRefusalsLeaveNoNameAndTheirCodes) {
  TempFolder temp;
  OwnedSymbol symbol(kFixtures[1]);
  const std::u16string root = Folder(temp.path());
  // Gives LastWrittenName a value, so the refusals below have something to clear, and creates the
  // file that the last case uses as a folder.
  ASSERT_EQ(SymbolWrite(root.c_str(), u"ok.pcf", &symbol.data), 1);
  struct Case {
    const char* what;
    std::u16string folder, name;
    std::int32_t code;
  };
  const std::vector<Case> cases = {
      {"bad name", root, u"a|b.pcf", kErrBadFileName},
      {"missing folder", root + u"none/", u"a.pcf", kErrFolderNotFound},
      {"folder is a file", root + u"ok.pcf/", u"a.pcf", kErrNotAFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SymbolWrite(c.folder.c_str(), c.name.c_str(), &symbol.data), 0);
    EXPECT_EQ(ErrorCodeStore(), c.code);
    EXPECT_EQ(LastWrittenName()[0], u'\0');
  }
  EXPECT_EQ(SymbolWrite(root.c_str(), u"a.pcf", nullptr), 0);
  EXPECT_EQ(ErrorCodeStore(), kErrMissingArgument);
  // A record whose arrays cannot hold its count is refused before anything is written.
  symbol.data.points = nullptr;
  // The count is still 4 while the points are null, which is the contradiction being refused.
  EXPECT_EQ(SymbolWrite(root.c_str(), u"a.pcf", &symbol.data), 0);
  EXPECT_EQ(ErrorCodeStore(), kErrMissingArgument);
  EXPECT_FALSE(fs::exists(temp / "a.pcf"));
}

TEST(SymbolFileTest, SavingOverAFileKeepsThePreviousAsOld) {
  TempFolder temp;
  const std::u16string root = Folder(temp.path());
  // Both names exist beforehand: "previous" has to move to A.Old and replace "older". The backup
  // name swaps the extension, so A.pcf gives A.Old.
  WriteFile(temp / "A.pcf", "previous");
  WriteFile(temp / "A.Old", "older");
  OwnedSymbol symbol(kFixtures[1]);
  ASSERT_EQ(SymbolWrite(root.c_str(), u"A.pcf", &symbol.data), 1);
  EXPECT_EQ(ReadFile(temp / "A.pcf"), ReadFile(kData / "square.pcf"));
  EXPECT_EQ(ReadFile(temp / "A.Old"), "previous");
  // A new name makes no backup.
  ASSERT_EQ(SymbolWrite(root.c_str(), u"B.pcf", &symbol.data), 1);
  EXPECT_FALSE(fs::exists(temp / "B.Old"));
}

// The entries of `folder`, by name.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted for comparison.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SymbolFileTest, AFailedWriteLeavesTheFileAndItsOlderCopyAsTheyWere) {
  FileOpsGuard guard;
  struct Case {
    const char* what;
    // Each is the errno that step reports, or 0 to let it work. They stand in the order of the
    // steps: create, write, close, keep the old file aside, give the new one its name.
    int createError, writeError, closeError, renameAsideError, renameInError;
    std::int32_t code;
    const char* backup;  // what A.Old holds afterwards
  };
  // Up to the rename aside, a failure leaves A.Old at "older". In the last case the backup has
  // been renewed already, yet A.pcf is still in place, so both hold "previous": the current file
  // keeps its name until the new one replaces it.
  const std::vector<Case> cases = {
      {"cannot create", EACCES, 0, 0, 0, 0, kErrCannotCreate, "older"},
      {"disk full while writing", 0, ENOSPC, 0, 0, 0, 142, "older"},
      {"hardware error while writing", 0, EIO, 0, 0, 0, 140, "older"},
      {"access denied while writing", 0, EACCES, 0, 0, 0, 135, "older"},
      {"other error while writing", 0, EPROTO, 0, 0, 0, 147, "older"},
      {"error at close", 0, 0, EIO, 0, 0, 140, "older"},
      {"file cannot be kept aside", 0, 0, 0, EBUSY, 0, 141, "older"},
      // Whole and kept: only its own name is refused.
      {"new file cannot take the name", 0, 0, 0, 0, EACCES, 135, "previous"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    const std::u16string root = Folder(temp.path());
    WriteFile(temp / "A.pcf", "previous");
    WriteFile(temp / "A.Old", "older");
    // Drops the previous case's functions, which refer to locals that no longer exist.
    FileOps() = DefaultFileOps();
    // Kept apart so the replacements can pass calls on without calling themselves.
    SymbolFileOps real = DefaultFileOps();
    const fs::path backup = temp / "A.Old", target = temp / "A.pcf";
    FileOps().create = [&](const fs::path& p, std::FILE*& f) { return c.createError ? c.createError : real.create(p, f); };
    FileOps().write = [&](std::FILE* f, const std::uint8_t* b, std::size_t n) {
      if (c.writeError) {
        real.write(f, b, n / 2);  // part of the file is on disk when the error strikes
        return c.writeError;
      }
      return real.write(f, b, n);
    };
    FileOps().close = [&](std::FILE* f) {
      // The file is really closed even when an error is to be reported; otherwise the handle would
      // stay open.
      const int error = real.close(f);
      return c.closeError ? c.closeError : error;
    };
    FileOps().rename = [&](const fs::path& from, const fs::path& to) {
      // The destination tells the two renames apart: A.Old is the step aside, A.pcf the new file
      // taking its name.
      if (to == backup && c.renameAsideError) return c.renameAsideError;
      if (to == target && c.renameInError) return c.renameInError;
      return real.rename(from, to);
    };
    OwnedSymbol symbol(kFixtures[1]);
    EXPECT_EQ(SymbolWrite(root.c_str(), u"A.pcf", &symbol.data), 0);
    EXPECT_EQ(ErrorCodeStore(), c.code);
    EXPECT_EQ(LastWrittenName()[0], u'\0');
    EXPECT_EQ(ReadFile(temp / "A.pcf"), "previous");
    EXPECT_EQ(ReadFile(temp / "A.Old"), c.backup);
    // The new file is written under another name first, so a forgotten clean-up would show as a
    // third entry.
    EXPECT_EQ(Entries(temp.path()), (std::vector<std::string>{"A.Old", "A.pcf"})) << "the new file stays behind";
  }
}

TEST(SymbolFileTest, AFullDiskLeavesTheFileAndItsOlderCopyAsTheyWere) {
  // The file-size limit stands for a full disk: the system refuses the write itself.
  TempFolder temp;
  const std::u16string root = Folder(temp.path());
  WriteFile(temp / "A.pcf", "previous");
  WriteFile(temp / "A.Old", "older");
  // Done in a child process because the limit and the ignored signal apply to the whole process,
  // and a lowered hard limit cannot normally be raised again.
  const int exit = WaitForChild(RunInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // 100 bytes is less than the 256-byte header, so the write must fail. With SIGXFSZ ignored,
    // the system returns an error instead of ending the process.
    const rlimit limit{100, 100};
    // 90 marks a limit that could not be set, distinct from the library's own failures 1 and 2.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 90;
    OwnedSymbol symbol(kFixtures[1]);
    if (SymbolWrite(root.c_str(), u"A.pcf", &symbol.data) != 0) return 1;
    return ErrorCodeStore() == 142 ? 0 : 2;
  }));
  EXPECT_EQ(exit, 0) << "1: written past the limit; 2: another code";
  EXPECT_EQ(ReadFile(temp / "A.pcf"), "previous");
  EXPECT_EQ(ReadFile(temp / "A.Old"), "older");
  EXPECT_EQ(Entries(temp.path()), (std::vector<std::string>{"A.Old", "A.pcf"}));
}

TEST(SymbolFileTest, AFailingCleanUpReportsItsOwnCause) {
  FileOpsGuard guard;
  TempFolder temp;
  const std::u16string root = Folder(temp.path());
  WriteFile(temp / "A.pcf", "previous");
  SymbolFileOps real = DefaultFileOps();
  FileOps().write = [](std::FILE*, const std::uint8_t*, std::size_t) { return ENOSPC; };
  // The half-written new file cannot be removed: its cause is the one said.
  FileOps().remove = [](const fs::path&) { return EACCES; };
  OwnedSymbol symbol(kFixtures[1]);
  EXPECT_EQ(SymbolWrite(root.c_str(), u"A.pcf", &symbol.data), 0);
  // 135 belongs to the failed removal (EACCES). The disk-full write before it would have given
  // 142.
  EXPECT_EQ(ErrorCodeStore(), 135);
  EXPECT_EQ(ReadFile(temp / "A.pcf"), "previous");
  EXPECT_FALSE(fs::exists(temp / "A.Old"));
}

TEST(SymbolFileTest, ANameThatIsNoSymbolFileIsRefusedAtOnce) {
  TempFolder temp;
  // One code for each file, in the order MakeHostileFiles returns them; the size check below
  // guards that pairing.
  const std::int32_t codes[] = {kErrCannotRead, kErrPathIsFolder, kErrCannotRead, kErrMemory};
  const std::vector<plat::testing::HostileFile> files = plat::testing::MakeHostileFiles(temp.path(), ".pcf");
  ASSERT_EQ(files.size(), std::size(codes));
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].what);
    ReadSymbol symbol;
    // Starts at 1, the success value, so a call that never stored its result fails the check for
    // 0.
    int read = 1;
    EXPECT_TRUE(plat::testing::ReturnsWithoutWaiting(
        files[i].what,
        [&] {
          read = SymbolRead(Folder(temp.path()).c_str(), plat::FromFileSystemPath(files[i].path.filename()).c_str(),
                            &symbol.data);
        },
        files[i].release));
    EXPECT_EQ(read, 0);
    EXPECT_EQ(ErrorCodeStore(), codes[i]);
    EXPECT_EQ(symbol.data.points, nullptr);
    EXPECT_EQ(symbol.data.count, 0);
  }
}

TEST(SymbolFileTest, UnexpectedFailuresGiveTheExceptionCodes) {
  FileOpsGuard guard;
  TempFolder temp;
  const std::u16string root = Folder(temp.path());
  WriteFile(temp / "A.pcf", ReadFile(kData / "square.pcf"));
  // An exception must not leave SymbolRead: it is caught and turned into kErrReadFailed. The null
  // file further down is an ordinary failure to open and gives kErrCannotRead.
  FileOps().open = [](const fs::path&) -> std::FILE* { throw std::runtime_error("unexpected"); };
  ReadSymbol symbol;
  EXPECT_EQ(SymbolRead(root.c_str(), u"A.pcf", &symbol.data), 0);
  EXPECT_EQ(ErrorCodeStore(), kErrReadFailed);
  EXPECT_EQ(symbol.data.points, nullptr);
  FileOps().open = [](const fs::path&) -> std::FILE* { return nullptr; };
  EXPECT_EQ(SymbolRead(root.c_str(), u"A.pcf", &symbol.data), 0);
  EXPECT_EQ(ErrorCodeStore(), kErrCannotRead);

  // A failure while writing leaves the previous file in place, and no partial file.
  FileOps().write = [](std::FILE*, const std::uint8_t*, std::size_t) -> int { throw std::bad_alloc(); };
  OwnedSymbol curve(kFixtures[2]);
  EXPECT_EQ(SymbolWrite(root.c_str(), u"A.pcf", &curve.data), 0);
  // An exception thrown while writing gives the general write code, even when it is bad_alloc;
  // kErrMemory is not used for it.
  EXPECT_EQ(ErrorCodeStore(), kErrWriteFailed);
  EXPECT_EQ(ReadFile(temp / "A.pcf"), ReadFile(kData / "square.pcf"));
  EXPECT_FALSE(fs::exists(temp / "A.Old"));
  // The same failure with no earlier file: nothing may remain under the new name.
  EXPECT_EQ(SymbolWrite(root.c_str(), u"B.pcf", &curve.data), 0);
  EXPECT_FALSE(fs::exists(temp / "B.pcf"));
}

TEST(SymbolFileTest, FileCausesMapToTheirCodes) {
  // The index is the cause: 2 gives 132 and 11 gives 141, but 12, 13 and 14 give 144, 142 and 143.
  // Causes 0 and 15 are outside the mapped range and give -103, the code of an exception in
  // writing.
  const std::int32_t expected[] = {-103, 147, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 144, 142, 143, -103};
  for (int cause = 0; cause <= 15; ++cause) EXPECT_EQ(CodeForFileCause(cause), expected[cause]) << cause;
  EXPECT_EQ(FileCauseFromErrno(ENOENT), 2);
  EXPECT_EQ(FileCauseFromErrno(ENOSPC), 13);
  // A read-only file system counts as access denied, cause 5, and so ends as code 135.
  EXPECT_EQ(FileCauseFromErrno(EROFS), 5);
}

}  // namespace
}  // namespace tvsymbolrw
