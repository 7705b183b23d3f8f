/*
 * Checks the INI profile functions against real files: reads run on a fixed sample, and tests that
 * write do so in a temporary folder of their own and compare the bytes left on disk. Changes go in
 * either through WritePrivateProfileString, one key at a time, or through ModifyPrivateProfile,
 * whose callback edits a ProfileDocument that is written back only if the callback agrees. The
 * later tests cover writers that meet: child processes hold the lock or write at once, pipes tell
 * when each is ready, and Waits hooks the moment a writer begins to wait. That hook lets a test
 * change the file or end the lock's holder at a known point instead of sleeping.
 */
#include "platform/system/profile_file.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/tests/test_support.h"

namespace plat {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Shared by the reading tests and the default file of Get, so nothing here may write to it; the
// folder comes from a macro the build defines.
const std::filesystem::path kSample = std::filesystem::path(TAVIK_TEST_DATA) / "sample.ini";

// For single values only: the count returned must equal the length up to the first null, which a
// list with its inner nulls would fail. Values longer than 255 units come back cut.
std::u16string Get(const char16_t* section, const char16_t* key, const char16_t* def,
                   const std::filesystem::path& file = kSample) {
  char16_t buffer[256];
  const std::uint32_t n = GetPrivateProfileString(section, key, def, buffer, 256, file);
  EXPECT_EQ(n, std::u16string(buffer).size());
  return buffer;
}

// Takes the count the profile functions return, which for a whole list includes the null after the
// last item but not the closing one. "Lot\0Key02\0" with count 10 gives Lot and Key02, and the
// view is then empty, so no blank item follows.
std::vector<std::u16string> SplitList(const char16_t* buffer, std::uint32_t count) {
  std::vector<std::u16string> items;
  std::u16string_view all(buffer, count);
  while (!all.empty()) {
    const auto end = all.find(u'\0');
    items.emplace_back(all.substr(0, end));
    // A last item without its null is kept as it stands. Without this break, npos + 1 would wrap
    // to 0, nothing would be removed and the loop would not end.
    if (end == std::u16string_view::npos) break;
    all.remove_prefix(end + 1);
  }
  return items;
}

TEST(ProfileFileTest, ReadsWithThePlatformRules) {
  struct Case {
    const char16_t *section, *key, *def, *expected;
  };
  // The rows pin down matching without regard to case or outer blanks, one pair of quotes taken
  // off a value but a lone quote kept, and trailing blanks cut from the default. A key that is
  // there without a value gives an empty string; only a key or section that is not found gives the
  // default.
  const Case cases[] = {
      {u"Printer", u"Name", u"", u"QLP-A9 Tavik"},
      {u"PRINTER", u"name", u"", u"QLP-A9 Tavik"},
      {u" Printer ", u" Name ", u"", u"QLP-A9 Tavik"},
      {u"Printer", u"Quoted", u"", u"  kept blanks  "},
      {u"Printer", u"Single", u"", u"x"},
      {u"Printer", u"Half", u"", u"\"open"},
      {u"Printer", u"Empty", u"default", u""},
      {u"Printer", u"NoEquals", u"default", u""},
      {u"Printer", u"Missing", u"Not FieldKey Found!", u"Not FieldKey Found!"},
      {u"Printer", u"Missing", u"trailing blanks   ", u"trailing blanks"},
      {u"Printer", u"Missing", nullptr, u""},
      {u"Nowhere", u"Name", u"d", u"d"},
      {u"Other Section", u"Key", u"", u"Value=With=Equals"},
      {u"", u"top", u"", u"before any section"},
      {u"Printer", u"; a comment line, not a key", u"d", u"d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.section) + "/" + ToUtf8(c.key));
    EXPECT_EQ(Get(c.section, c.key, c.def), c.expected);
  }
  EXPECT_EQ(Get(u"Printer", u"Name", u"d", "/nonexistent/x.ini"), u"d");

  // Unlike the string read, the integer read gives the default for a key whose value is empty:
  // Empty yields 7 here but "" above. Hex yields 0, not 7, because the key does have text.
  EXPECT_EQ(GetPrivateProfileInt(u"Printer", u"Number", 7, kSample), -42);
  EXPECT_EQ(GetPrivateProfileInt(u"Printer", u"Hex", 7, kSample), 0);
  EXPECT_EQ(GetPrivateProfileInt(u"Printer", u"Empty", 7, kSample), 7);
  EXPECT_EQ(GetPrivateProfileInt(u"Printer", u"Missing", 7, kSample), 7);

  char16_t buffer[512];
  // A null section asks for the section names. Two that differ only in case are both listed,
  // although a lookup treats them as the same name.
  std::uint32_t n = GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, 512, kSample);
  EXPECT_EQ(SplitList(buffer, n), (std::vector<std::u16string>{u"Printer", u"printer", u"Other Section"}));
  n = GetPrivateProfileString(u"printer", nullptr, u"ignored", buffer, 512, kSample);
  EXPECT_EQ(SplitList(buffer, n),
            (std::vector<std::u16string>{u"Name", u"Quoted", u"Single", u"Half", u"Empty", u"NoEquals", u"Number", u"Hex"}));
  n = GetPrivateProfileSection(u"Other Section", buffer, 512, kSample);
  EXPECT_EQ(SplitList(buffer, n), (std::vector<std::u16string>{u"Key=Value=With=Equals"}));
  // The count includes one null per name: 8 for Printer, 8 for printer and 14 for Other Section
  // make 30.
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 512, kSample), 30u);
}

TEST(ProfileFileTest, AFolderOrAPipeAtTheNameReadsAsNoFileAndIsNotWaitedOn) {
  TempFolder temp;
  std::filesystem::create_directory(temp / "folder.ini");
  // The pipe has no writer, so an ordinary blocking open for reading would hang the test here
  // rather than fail it.
  ASSERT_EQ(::mkfifo((temp / "pipe.ini").c_str(), 0600), 0);
  for (const char* name : {"folder.ini", "pipe.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetPrivateProfileInt(u"WireShape_V1", u"Entry", 7, temp / name), 7);
    EXPECT_TRUE(ReadProfileDocument(temp / name).SectionNames().empty());
  }
}

TEST(ProfileFileTest, BufferLimitsCutAsThePlatformDoes) {
  TempFolder temp;
  const auto file = temp / "limits.ini";
  const std::u16string longValue(300, u'v');
  ASSERT_TRUE(WritePrivateProfileString(u"LinkData", u"Lot", longValue.c_str(), file));
  ASSERT_TRUE(WritePrivateProfileString(u"LinkData", u"Key02", u"x", file));

  char16_t buffer[256];
  // A single value is cut to the size less one, leaving room for its null: 255 of the 300 units
  // fit in 256.
  EXPECT_EQ(GetPrivateProfileString(u"LinkData", u"Lot", u"", buffer, 256, file), 255u);
  EXPECT_EQ(std::u16string(buffer), longValue.substr(0, 255));
  EXPECT_EQ(GetPrivateProfileString(u"LinkData", u"Lot", u"", buffer, 0, file), 0u);
  // The default is cut by the same rule as a stored value: size 4 holds "abc" and a null, and 3 is
  // returned.
  EXPECT_EQ(GetPrivateProfileString(u"LinkData", u"Missing", u"abcdef", buffer, 4, file), 3u);
  EXPECT_EQ(std::u16string(buffer), u"abc");

  // Key list "Lot\0Key02\0\0" needs 11 units.
  struct Case {
    std::uint32_t size, result;
    std::u16string_view expected;
  };
  // A list that fits returns its length without the closing null, 10 for size 11. One that is cut
  // returns the size less two, since the last two units must both be null: size 10 keeps the 8
  // units "Lot\0Key0". Sizes 2 and 1 have room for nulls only and return 0.
  const Case cases[] = {
      {11, 10, std::u16string_view(u"Lot\0Key02\0\0", 11)},
      {10, 8, std::u16string_view(u"Lot\0Key0\0\0", 10)},
      {5, 3, std::u16string_view(u"Lot\0\0", 5)},
      {2, 0, std::u16string_view(u"\0\0", 2)},
      {1, 0, std::u16string_view(u"\0", 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    char16_t list[16];
    // The filler makes a unit the call failed to write show up as '#', where a zeroed buffer would
    // pass for a proper ending.
    std::fill(std::begin(list), std::end(list), u'#');
    EXPECT_EQ(GetPrivateProfileString(u"LinkData", nullptr, nullptr, list, c.size, file), c.result);
    // Compared by length and not as a C string, so that the nulls inside and at the end count too.
    EXPECT_EQ(std::u16string_view(list, c.size), c.expected);
  }
}

TEST(ProfileFileTest, WritesFollowThePlatformRules) {
  TempFolder temp;
  const auto file = temp / "w.ini";
  // [A] and [a] are the same section twice, which shows that a write goes to the first of them
  // while a deletion takes both. Its bare LF line ends must be kept in the lines added.
  WriteFile(file, "; keep me\n[A]\nx=1\n\n[B]\ny=2\n[a]\nz=3\n");
  EXPECT_TRUE(WritePrivateProfileString(u"a", u"NEW", u"n", file));
  EXPECT_TRUE(WritePrivateProfileString(u"A", u"X", u"10", file));
  EXPECT_TRUE(WritePrivateProfileString(u"C", u"k", u"v", file));
  EXPECT_TRUE(WritePrivateProfileString(u"B", u"y", nullptr, file));
  // Deleting a key that is not there counts as success, as the caller's wish is already met.
  EXPECT_TRUE(WritePrivateProfileString(u"B", u"gone", nullptr, file));
  // NEW lands under the first [A], ahead of the blank line that closes the section; X changes the
  // value but keeps the spelling x; the unknown section C goes to the end.
  EXPECT_EQ(ReadFile(file), "; keep me\n[A]\nx=10\nNEW=n\n\n[B]\n[a]\nz=3\n[C]\nk=v\n");
  // A null key deletes the section with everything in it, here both [A] and [a].
  EXPECT_TRUE(WritePrivateProfileString(u"A", nullptr, nullptr, file));
  EXPECT_EQ(ReadFile(file), "; keep me\n[B]\n[C]\nk=v\n");
  // With all three names null the call has nothing to write and succeeds; a null section together
  // with a key is an error.
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file));
  EXPECT_FALSE(WritePrivateProfileString(nullptr, u"k", u"v", file));

  // Text that would not read back as written is refused and the file stays as it was.
  const std::string before = ReadFile(file);
  struct Bad {
    const char16_t *section, *key, *value;
  };
  // Each text would change the file's structure: a line break starts a new line, ']' ends the
  // section name early, '=' moves the split between key and value, and a key beginning with '[' or
  // ';' reads as a header or a comment. The last row shows that a deletion checks its key as well.
  const Bad refused[] = {
      {u"C", u"k", u"two\nlines"}, {u"C", u"k", u"cr\r"},   {u"C\n[D]", u"k", u"v"}, {u"C]", u"k", u"v"},
      {u"C", u"a=b", u"v"},        {u"C", u"[x", u"v"},      {u"C", u";x", u"v"},     {u"C", u"k\n", nullptr},
  };
  for (const auto& b : refused) EXPECT_FALSE(WritePrivateProfileString(b.section, b.key, b.value, file));
  EXPECT_EQ(ReadFile(file), before);
  // The folder must exist already; a write does not make it.
  EXPECT_FALSE(WritePrivateProfileString(u"S", u"k", u"v", temp / "no-such-folder" / "f.ini"));

  // A new file is UTF-8 with CR LF.
  const auto fresh = temp / "fresh.ini";
  EXPECT_TRUE(WritePrivateProfileString(u"S", u"k", u"\u00E9", fresh));
  EXPECT_EQ(ReadFile(fresh), "[S]\r\nk=\xC3\xA9\r\n");
}

TEST(ProfileFileTest, FilesKeepTheirEncoding) {
  TempFolder temp;
  const auto legacy = temp / "legacy.ini";
  // The lone byte E9 followed by CR is not valid UTF-8, so the file has to be taken as text in a
  // single-byte code page, and additions must be written in that same one.
  WriteFile(legacy, "[S]\r\nname=caf\xE9\r\n");
  EXPECT_EQ(Get(u"S", u"name", u"", legacy), u"caf\u00E9");
  EXPECT_TRUE(WritePrivateProfileString(u"S", u"more", u"na\u00EFve", legacy));
  EXPECT_EQ(ReadFile(legacy), "[S]\r\nname=caf\xE9\r\nmore=na\xEFve\r\n");
  // A character the code page lacks is refused rather than written as '?'.
  EXPECT_FALSE(WritePrivateProfileString(u"S", u"jp", u"\u65E5", legacy));
  EXPECT_EQ(ReadFile(legacy), "[S]\r\nname=caf\xE9\r\nmore=na\xEFve\r\n");

  const auto bom = temp / "bom.ini";
  // With the UTF-8 mark in front, the character refused for the legacy file can be written, and
  // the mark itself must survive the rewrite.
  WriteFile(bom, "\xEF\xBB\xBF[S]\nk=v\n");
  EXPECT_TRUE(WritePrivateProfileString(u"S", u"k2", u"\u65E5", bom));
  EXPECT_EQ(ReadFile(bom), "\xEF\xBB\xBF[S]\nk=v\nk2=\xE6\x97\xA5\n");
}

// The link-data file: made as a bare UTF-16LE byte-order mark, then filled through the profile
// functions; it must stay UTF-16LE and read the same in an outside INI reader.
TEST(ProfileFileTest, Utf16FileReadsTheSameInAnOutsideReader) {
  TempFolder temp;
  const auto file = temp / "TavikSTIF.MIF";
  WriteFile(file, "\xFF\xFE");
  // A null key clears the section. Here there is none to clear, yet the calls must succeed and
  // leave the byte-order mark for the writes that follow.
  for (const char16_t* section : {u"InfFile", u"LinkField", u"LinkData"})
    ASSERT_TRUE(WritePrivateProfileString(section, nullptr, nullptr, file));
  ASSERT_TRUE(WritePrivateProfileString(u"InfFile", u"Path", u"C:\\Labels\\\u65E5\u672C.lpb", file));
  ASSERT_TRUE(WritePrivateProfileString(u"LinkField", u"Key01", u"Lot", file));
  ASSERT_TRUE(WritePrivateProfileString(u"LinkData", u"Lot", u"A=1", file));
  ASSERT_TRUE(WritePrivateProfileString(u"LinkData", u"Empty", u"", file));
  ASSERT_TRUE(WritePrivateProfileString(u"LinkData", u"Caf\u00E9", u"\u00C5 \U0001F600", file));
  ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file));

  const std::string bytes = ReadFile(file);
  ASSERT_GE(bytes.size(), 4u);
  // The length is given because the text holds a null: after the mark, '[' is the two bytes 5B 00
  // in little-endian order.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE[\0", 4));
  EXPECT_EQ(Get(u"linkdata", u"lot", u"Not FieldKey Found!", file), u"A=1");
  EXPECT_EQ(Get(u"LinkData", u"Empty", u"Not FieldKey Found!", file), u"");

  const auto script = temp / "read.py";
  // Interpolation is off so that '%' would be plain text, and optionxform is replaced because
  // configparser otherwise turns keys to lower case. The parser is strict by default, so a section
  // or key written twice makes the script fail.
  WriteFile(script,
            "import configparser, sys\n"
            "p = configparser.ConfigParser(interpolation=None)\n"
            "p.optionxform = str\n"
            "p.read_string(sys.stdin.read())\n"
            "for s in p.sections():\n"
            "    for k, v in p[s].items():\n"
            "        print(f'{s}|{k}|{v}')\n");
  // With plain UTF-16 as the source, iconv takes the byte order from the mark and drops it, so the
  // parser sees '[' first. The quoting holds as long as the folder's path has no single quote.
  const std::string command = "iconv -f UTF-16 -t UTF-8 '" + file.string() + "' | python3 '" + script.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char chunk[256];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  // The shell reports the status of the last command, python3; trouble in iconv shows only in the
  // output compared below.
  ASSERT_EQ(::pclose(pipe), 0) << output;
  EXPECT_EQ(output,
            "InfFile|Path|C:\\Labels\\\xE6\x97\xA5\xE6\x9C\xAC.lpb\n"
            "LinkField|Key01|Lot\n"
            "LinkData|Lot|A=1\n"
            "LinkData|Empty|\n"
            "LinkData|Caf\xC3\xA9|\xC3\x85 \xF0\x9F\x98\x80\n");
}

TEST(ProfileFileTest, StructuresCarryAChecksum) {
  TempFolder temp;
  const auto file = temp / "WireMarking.ini";
  std::uint8_t record[48];
  // The cast wraps at 256, so the bytes spread over the whole range and many need the hex digits A
  // to F: the third is 74, or 4A, and the eighth is 259 - 256 = 3.
  for (int i = 0; i < 48; ++i) record[i] = std::uint8_t(i * 37);
  ASSERT_TRUE(WritePrivateProfileStruct(u"WireShape_V1", u"Thick cable", record, 48, file));
  const std::u16string text = GetPrivateProfileString(u"WireShape_V1", u"Thick cable", u"", file);
  // Two hex digits for each of the 48 bytes and two for the checksum: 96 + 2 = 98.
  ASSERT_EQ(text.size(), 98u);
  EXPECT_EQ(text.substr(0, 6), u"00254A");
  EXPECT_EQ(text.find_first_of(u"abcdef"), std::u16string::npos);

  std::uint8_t back[48] = {};
  EXPECT_TRUE(GetPrivateProfileStruct(u"WireShape_V1", u"Thick cable", back, 48, file));
  EXPECT_TRUE(std::equal(std::begin(record), std::end(record), back));
  // The size asked for must be the size stored; a shorter read is refused, not filled with the
  // first 47 bytes.
  EXPECT_FALSE(GetPrivateProfileStruct(u"WireShape_V1", u"Thick cable", back, 47, file));

  std::u16string broken = text;
  broken[0] = u'1';  // the checksum no longer matches
  ASSERT_TRUE(WritePrivateProfileString(u"WireShape_V1", u"Broken", broken.c_str(), file));
  // An ordinary value under the same section: one character is no structure of 48 bytes, so
  // reading it as one must fail.
  ASSERT_TRUE(WritePrivateProfileString(u"WireShape_V1", u"Entry", u"1", file));
  EXPECT_FALSE(GetPrivateProfileStruct(u"WireShape_V1", u"Broken", back, 48, file));
  EXPECT_FALSE(GetPrivateProfileStruct(u"WireShape_V1", u"Entry", back, 48, file));
  // A null structure deletes the key, as a null value does for strings.
  ASSERT_TRUE(WritePrivateProfileStruct(u"WireShape_V1", u"Broken", nullptr, 0, file));
  EXPECT_EQ(Get(u"WireShape_V1", u"Broken", u"gone", file), u"gone");
}

TEST(ProfileFileTest, AWriteNeverGoesThroughALink) {
  TempFolder temp;
  const auto target = temp / "private.ini";
  WriteFile(target, "[Mine]\nkept=1\n");
  std::filesystem::create_symlink(target, temp / "planted.ini");
  EXPECT_FALSE(WritePrivateProfileString(u"S", u"k", u"v", temp / "planted.ini"));
  // Both ways of writing are tried, since each has to refuse the link.
  EXPECT_FALSE(ModifyPrivateProfile(temp / "planted.ini", [](ProfileDocument& doc) { return doc.SetValue(u"S", u"k", u"v"); }));
  EXPECT_EQ(ReadFile(target), "[Mine]\nkept=1\n");
  EXPECT_TRUE(std::filesystem::is_symlink(temp / "planted.ini"));
  // Reading through it is no write.
  EXPECT_EQ(GetPrivateProfileInt(u"Mine", u"kept", 0, temp / "planted.ini"), 1);
}

// The writers' waits for a lock that is held: what happens to the holder as a wait begins, and the
// budget the writer brought. A holder that holds on has the wait run out sooner than the budget
// (no test waits five seconds); nothing here depends on a clock.
struct Waits {
  // Static because the hook is a plain function pointer and cannot carry an object. The state is
  // therefore shared, and only one Waits may be alive at a time.
  static inline int waits = 0;
  static inline std::chrono::milliseconds budget{0};
  static inline std::function<void()> act;
  static std::chrono::milliseconds Hook(std::chrono::milliseconds b) {
    ++waits;
    budget = b;
    // Without an action the holder keeps the lock, so the wait is cut to 100 ms and the writer
    // soon gives up.
    if (!act) return std::chrono::milliseconds(100);
    act();
    // The action runs once; a further wait would take the short branch above.
    act = nullptr;
    return b;
  }
  explicit Waits(std::function<void()> what) {
    waits = 0;
    act = std::move(what);
    SetLockWaitHook(&Hook);
  }
  // The hook goes first, then the action, which may refer to locals of the test that are about to
  // end.
  ~Waits() {
    SetLockWaitHook(nullptr);
    act = nullptr;
  }
};

// A program that hangs or is stopped while it writes a profile file holds the other writers back
// for five seconds: then they fail, leaving the file as it was, and say that the lock is held.
TEST(ProfileFileTest, AWriterHeldUpTooLongGivesUp) {
  TempFolder temp;
  const auto file = temp / "held.ini";
  WriteFile(file, "[S]\nk=1\n");
  struct Case { const char* holder; bool endsInWait; bool stopped; bool written; };
  const Case cases[] = {
      {"live, ends within the wait", true, false, true},
      {"live throughout", false, false, false},
      {"stopped throughout", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = testing::RunInChild([&] {
      return ModifyPrivateProfile(file, [&](ProfileDocument&) {
        // Sent from inside the callback, where the lock is already held, so the parent's read
        // returns only once there is something to wait for.
        if (::write(ready[1], "x", 1) != 1) return false;
        ::pause();
        return false;
      }) ? 0 : 1;
    });
    char got;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    // A stopped process keeps its locks, so to the writer this is the same as one that hangs.
    if (c.stopped) ::kill(holder, SIGSTOP);
    bool written = false, reaped = false;
    std::error_code why;
    {
      // Killing is not enough: the lock goes when the process has ended, so the action also waits
      // for the child before it lets the writer go on.
      const Waits waits(c.endsInWait ? std::function<void()>([&] {
        ::kill(holder, SIGKILL);
        testing::WaitForChild(holder);  // gone, and its lock with it
        reaped = true;
      }) : nullptr);
      written = ModifyPrivateProfile(file, [](ProfileDocument& doc) { return doc.SetValue(u"S", u"k", u"2"); }, &why);
      EXPECT_EQ(Waits::waits, 1);
      EXPECT_EQ(Waits::budget, std::chrono::seconds(5));
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(ReadFile(file), written ? "[S]\nk=2\n" : "[S]\nk=1\n");
    if (!written) {
      EXPECT_EQ(why, std::errc::device_or_resource_busy);
    }
    // The first case has reaped its holder inside the hook, and waiting for it twice would be
    // wrong. SIGKILL also ends a holder that is stopped.
    if (!reaped) {
      ::kill(holder, SIGKILL);
      testing::WaitForChild(holder);
    }
    ::close(ready[0]);
    ::close(ready[1]);
    // Once the holder is gone, the write goes through.
    EXPECT_TRUE(WritePrivateProfileString(u"S", u"k", u"1", file));
  }
}

// A link planted at the name while the writer waits for the lock, after any look it took at the
// name before: the writer reads nothing through it and writes nothing, so the link's target (a
// private file) is neither changed nor copied to the name.
TEST(ProfileFileTest, ALinkPlantedWhileTheWriterWaitsIsNeitherReadNorReplaced) {
  TempFolder temp;
  const auto file = temp / "shared.ini";
  const auto secret = temp / "private.ini";
  WriteFile(file, "[S]\nk=1\n");
  WriteFile(secret, "[Mine]\npassword=1\n");
  ::chmod(secret.c_str(), 0600);
  // The test holds the lock in its own process. That works because flock belongs to the open file
  // description: the writer opens the lock file anew and has to wait, and closing this descriptor
  // releases it.
  const int held = ::open(LockFileBeside(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::error_code why;
  // Starts as true, so the check below passes only if the call reported failure.
  bool written = true;
  {
    // The link is in place before the lock is let go, so the writer cannot get on while the name
    // still holds the old file.
    const Waits waits([&] {
      std::filesystem::remove(file);
      std::filesystem::create_symlink(secret, file);
      ::close(held);
    });
    written = ModifyPrivateProfile(file, [](ProfileDocument& doc) { return doc.SetValue(u"S", u"k", u"2"); }, &why);
    EXPECT_EQ(Waits::waits, 1) << "the writer did not wait for the lock";
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(why, std::errc::too_many_symbolic_link_levels);
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(ReadFile(secret), "[Mine]\npassword=1\n");
  EXPECT_EQ(std::filesystem::status(secret).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A file put at the name by a hand that takes no lock, between the writer's read and its rename:
// the writer fails and that file stays.
TEST(ProfileFileTest, AFileReplacedWhileTheWriterWorksIsNotReplacedUnseen) {
  TempFolder temp;
  const auto file = temp / "raced.ini";
  // Covers a file swapped for another and a file that appears where the writer found none.
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed);
    std::filesystem::remove(file);
    if (existed) WriteFile(file, "[S]\nk=1\n");
    std::error_code why;
    // The callback runs after the read and before the rename, which puts the swap exactly in that
    // gap. It returns the result of SetValue, so the refusal comes from the write and not from the
    // callback.
    EXPECT_FALSE(ModifyPrivateProfile(file, [&](ProfileDocument& doc) {
      WriteFile(temp / "other", "[Other]\nkept=1\n");
      std::filesystem::rename(temp / "other", file);
      return doc.SetValue(u"S", u"k", u"2");
    }, &why));
    EXPECT_EQ(why, std::errc::operation_canceled);
    EXPECT_EQ(ReadFile(file), "[Other]\nkept=1\n");
  }
}

// Only a file that is not there reads as empty to a writer: one that is there but cannot be read,
// and anything but a regular file at the name, fails the change and stays as it was.
TEST(ProfileFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  TempFolder temp;
  ::chmod(temp.path().c_str(), 0777);
  const auto unreadable = temp / "unreadable.ini";
  const std::string kept = "[A]\na=1\n[B]\nb=2\n";
  WriteFile(unreadable, kept);
  ::chmod(unreadable.c_str(), 0200);
  // Root reads every file: the writer is user nobody then, whose file it is.
  if (::geteuid() == 0) {
    // With mode 0200 the owner may write the file but not read it, so a writer that took the
    // failed read for an empty file would be free to replace it.
    ASSERT_EQ(::chown(unreadable.c_str(), 65534, 65534), 0);
  }
  const pid_t writer = testing::RunInChild([&] {
    // Groups and group id go before the user id, because giving up root takes away the right to
    // change them. All three ids are set, so there is no way back, which is why this runs in a
    // child.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                             ::setresuid(65534, 65534, 65534) != 0))
      return 90;
    std::error_code why;
    if (ModifyPrivateProfile(unreadable, [](ProfileDocument& doc) { return doc.SetValue(u"C", u"c", u"3"); }, &why)) return 1;
    if (why != std::errc::permission_denied) return 2;
    return WritePrivateProfileString(u"C", u"c", u"3", unreadable) ? 3 : 0;
  });
  EXPECT_EQ(testing::WaitForChild(writer), 0) << "1, 3: written over; 2: another error";
  ::chmod(unreadable.c_str(), 0600);
  EXPECT_EQ(ReadFile(unreadable), kept);

  ::mkfifo((temp / "pipe.ini").c_str(), 0600);
  std::filesystem::create_directory(temp / "folder.ini");
  for (const char* name : {"pipe.ini", "folder.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WritePrivateProfileString(u"C", u"c", u"3", temp / name));
  }
  // A write that replaced the name by renaming would leave a regular file here instead of the
  // pipe.
  EXPECT_EQ(std::filesystem::status(temp / "pipe.ini").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_empty(temp / "folder.ini"));
  // No file at all is an empty one.
  EXPECT_TRUE(WritePrivateProfileString(u"C", u"c", u"3", temp / "new.ini"));
  EXPECT_EQ(ReadFile(temp / "new.ini"), "[C]\r\nc=3\r\n");
}

TEST(ProfileFileTest, SeveralChangesAreOneWrite) {
  TempFolder temp;
  const auto file = temp / "several.ini";
  WriteFile(file, "[S]\nEntry=1\nold=1\n");
  // The steps are joined with &&, so a failed one makes the callback return false and none of the
  // changes is written.
  EXPECT_TRUE(ModifyPrivateProfile(file, [](ProfileDocument& doc) {
    EXPECT_EQ(doc.GetInt(u"s", u"ENTRY", 0), 1);
    return doc.SetValue(u"S", u"new", u"2") && doc.DeleteKey(u"S", u"old") && doc.SetValue(u"S", u"Entry", u"2");
  }));
  EXPECT_EQ(ReadFile(file), "[S]\nEntry=2\nnew=2\n");
  // Nothing changed, nothing written: the file is the one it was.
  const auto before = std::filesystem::last_write_time(file);
  struct stat was {}, is {};
  ::stat(file.c_str(), &was);
  EXPECT_TRUE(ModifyPrivateProfile(file, [](ProfileDocument& doc) { return doc.SetValue(u"S", u"new", u"2"); }));
  ::stat(file.c_str(), &is);
  // A rewrite would put a new file at the name and change its inode; the time checked next would
  // give away a write in place.
  EXPECT_EQ(is.st_ino, was.st_ino);
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

// Writers in processes of one user with environments of their own (a desktop's, one started
// from su, ssh or cron: another home, another runtime folder), all at once.
TEST(ProfileFileTest, WritersInProcessesWithDifferentEnvironmentsLoseNothing) {
  TempFolder temp;
  const auto file = temp / "shared.ini";
  int go[2];
  // The pipe is a starting gate: nothing is written to it, and the reads return 0 once no process
  // has the write end open. Each child must close its own copy, or the gate would stay shut.
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  constexpr int kWriters = 3, kEach = 100;
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(testing::RunInChild([&, w] {
      // The homes and runtime folders differ per writer, so a lock kept in either would not be
      // shared and updates would be lost.
      const auto home = temp / ("home" + std::to_string(w));
      std::filesystem::create_directories(home / "run");
      ::setenv("HOME", home.c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
      ::close(go[1]);
      char c;
      if (::read(go[0], &c, 1) != 0) return 2;  // all start when the pipe closes
      for (int i = 0; i < kEach; ++i)
        if (!WritePrivateProfileString(u"S", Format(u"w%d_%d", w, i).c_str(), u"v", file)) return 1;
      return 0;
    }));
  }
  ::close(go[0]);
  ::close(go[1]);
  for (const pid_t child : children) EXPECT_EQ(testing::WaitForChild(child), 0);
  // Ample for the list: 300 keys of at most 5 units, such as w2_99, each with its null, take no
  // more than 1800.
  char16_t buffer[16384];
  const std::uint32_t n = GetPrivateProfileString(u"S", nullptr, nullptr, buffer, 16384, file);
  // Only the count is checked, as the order depends on how the writers interleave. A writer that
  // saved over another's change would leave fewer than 300 keys.
  EXPECT_EQ(SplitList(buffer, n).size(), std::size_t(kWriters * kEach));
}

}  // namespace
}  // namespace plat
