#include "platform/system/profile_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/tests/test_support.h"

namespace plat {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

const std::filesystem::path kSample = std::filesystem::path(TAVIK_TEST_DATA) / "sample.ini";

std::u16string Get(const char16_t* section, const char16_t* key, const char16_t* def,
                   const std::filesystem::path& file = kSample) {
  char16_t buffer[256];
  const std::uint32_t n = GetPrivateProfileString(section, key, def, buffer, 256, file);
  EXPECT_EQ(n, std::u16string(buffer).size());
  return buffer;
}

std::vector<std::u16string> SplitList(const char16_t* buffer, std::uint32_t count) {
  std::vector<std::u16string> items;
  std::u16string_view all(buffer, count);
  while (!all.empty()) {
    const auto end = all.find(u'\0');
    items.emplace_back(all.substr(0, end));
    if (end == std::u16string_view::npos) break;
    all.remove_prefix(end + 1);
  }
  return items;
}

TEST(ProfileFileTest, ReadsWithThePlatformRules) {
  struct Case {
    const char16_t *section, *key, *def, *expected;
  };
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

  EXPECT_EQ(GetPrivateProfileInt(u"Printer", u"Number", 7, kSample), -42);
  EXPECT_EQ(GetPrivateProfileInt(u"Printer", u"Hex", 7, kSample), 0);
  EXPECT_EQ(GetPrivateProfileInt(u"Printer", u"Empty", 7, kSample), 7);
  EXPECT_EQ(GetPrivateProfileInt(u"Printer", u"Missing", 7, kSample), 7);

  char16_t buffer[512];
  std::uint32_t n = GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, 512, kSample);
  EXPECT_EQ(SplitList(buffer, n), (std::vector<std::u16string>{u"Printer", u"printer", u"Other Section"}));
  n = GetPrivateProfileString(u"printer", nullptr, u"ignored", buffer, 512, kSample);
  EXPECT_EQ(SplitList(buffer, n),
            (std::vector<std::u16string>{u"Name", u"Quoted", u"Single", u"Half", u"Empty", u"NoEquals", u"Number", u"Hex"}));
  n = GetPrivateProfileSection(u"Other Section", buffer, 512, kSample);
  EXPECT_EQ(SplitList(buffer, n), (std::vector<std::u16string>{u"Key=Value=With=Equals"}));
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 512, kSample), 30u);
}

TEST(ProfileFileTest, AFolderOrAPipeAtTheNameReadsAsNoFileAndIsNotWaitedOn) {
  TempFolder temp;
  std::filesystem::create_directory(temp / "folder.ini");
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
  EXPECT_EQ(GetPrivateProfileString(u"LinkData", u"Lot", u"", buffer, 256, file), 255u);
  EXPECT_EQ(std::u16string(buffer), longValue.substr(0, 255));
  EXPECT_EQ(GetPrivateProfileString(u"LinkData", u"Lot", u"", buffer, 0, file), 0u);
  EXPECT_EQ(GetPrivateProfileString(u"LinkData", u"Missing", u"abcdef", buffer, 4, file), 3u);
  EXPECT_EQ(std::u16string(buffer), u"abc");

  // Key list "Lot\0Key02\0\0" needs 11 units.
  struct Case {
    std::uint32_t size, result;
    std::u16string_view expected;
  };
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
    std::fill(std::begin(list), std::end(list), u'#');
    EXPECT_EQ(GetPrivateProfileString(u"LinkData", nullptr, nullptr, list, c.size, file), c.result);
    EXPECT_EQ(std::u16string_view(list, c.size), c.expected);
  }
}

TEST(ProfileFileTest, WritesFollowThePlatformRules) {
  TempFolder temp;
  const auto file = temp / "w.ini";
  WriteFile(file, "; keep me\n[A]\nx=1\n\n[B]\ny=2\n[a]\nz=3\n");
  EXPECT_TRUE(WritePrivateProfileString(u"a", u"NEW", u"n", file));
  EXPECT_TRUE(WritePrivateProfileString(u"A", u"X", u"10", file));
  EXPECT_TRUE(WritePrivateProfileString(u"C", u"k", u"v", file));
  EXPECT_TRUE(WritePrivateProfileString(u"B", u"y", nullptr, file));
  EXPECT_TRUE(WritePrivateProfileString(u"B", u"gone", nullptr, file));
  EXPECT_EQ(ReadFile(file), "; keep me\n[A]\nx=10\nNEW=n\n\n[B]\n[a]\nz=3\n[C]\nk=v\n");
  EXPECT_TRUE(WritePrivateProfileString(u"A", nullptr, nullptr, file));
  EXPECT_EQ(ReadFile(file), "; keep me\n[B]\n[C]\nk=v\n");
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file));
  EXPECT_FALSE(WritePrivateProfileString(nullptr, u"k", u"v", file));

  // Text that would not read back as written is refused and the file stays as it was.
  const std::string before = ReadFile(file);
  struct Bad {
    const char16_t *section, *key, *value;
  };
  const Bad refused[] = {
      {u"C", u"k", u"two\nlines"}, {u"C", u"k", u"cr\r"},   {u"C\n[D]", u"k", u"v"}, {u"C]", u"k", u"v"},
      {u"C", u"a=b", u"v"},        {u"C", u"[x", u"v"},      {u"C", u";x", u"v"},     {u"C", u"k\n", nullptr},
  };
  for (const auto& b : refused) EXPECT_FALSE(WritePrivateProfileString(b.section, b.key, b.value, file));
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_FALSE(WritePrivateProfileString(u"S", u"k", u"v", temp / "no-such-folder" / "f.ini"));

  // A new file is UTF-8 with CR LF.
  const auto fresh = temp / "fresh.ini";
  EXPECT_TRUE(WritePrivateProfileString(u"S", u"k", u"\u00E9", fresh));
  EXPECT_EQ(ReadFile(fresh), "[S]\r\nk=\xC3\xA9\r\n");
}

TEST(ProfileFileTest, FilesKeepTheirEncoding) {
  TempFolder temp;
  const auto legacy = temp / "legacy.ini";
  WriteFile(legacy, "[S]\r\nname=caf\xE9\r\n");
  EXPECT_EQ(Get(u"S", u"name", u"", legacy), u"caf\u00E9");
  EXPECT_TRUE(WritePrivateProfileString(u"S", u"more", u"na\u00EFve", legacy));
  EXPECT_EQ(ReadFile(legacy), "[S]\r\nname=caf\xE9\r\nmore=na\xEFve\r\n");
  // A character the code page lacks is refused rather than written as '?'.
  EXPECT_FALSE(WritePrivateProfileString(u"S", u"jp", u"\u65E5", legacy));
  EXPECT_EQ(ReadFile(legacy), "[S]\r\nname=caf\xE9\r\nmore=na\xEFve\r\n");

  const auto bom = temp / "bom.ini";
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
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE[\0", 4));
  EXPECT_EQ(Get(u"linkdata", u"lot", u"Not FieldKey Found!", file), u"A=1");
  EXPECT_EQ(Get(u"LinkData", u"Empty", u"Not FieldKey Found!", file), u"");

  const auto script = temp / "read.py";
  WriteFile(script,
            "import configparser, sys\n"
            "p = configparser.ConfigParser(interpolation=None)\n"
            "p.optionxform = str\n"
            "p.read_string(sys.stdin.read())\n"
            "for s in p.sections():\n"
            "    for k, v in p[s].items():\n"
            "        print(f'{s}|{k}|{v}')\n");
  const std::string command = "iconv -f UTF-16 -t UTF-8 '" + file.string() + "' | python3 '" + script.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char chunk[256];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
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
  for (int i = 0; i < 48; ++i) record[i] = std::uint8_t(i * 37);
  ASSERT_TRUE(WritePrivateProfileStruct(u"WireShape_V1", u"Thick cable", record, 48, file));
  const std::u16string text = GetPrivateProfileString(u"WireShape_V1", u"Thick cable", u"", file);
  ASSERT_EQ(text.size(), 98u);
  EXPECT_EQ(text.substr(0, 6), u"00254A");
  EXPECT_EQ(text.find_first_of(u"abcdef"), std::u16string::npos);

  std::uint8_t back[48] = {};
  EXPECT_TRUE(GetPrivateProfileStruct(u"WireShape_V1", u"Thick cable", back, 48, file));
  EXPECT_TRUE(std::equal(std::begin(record), std::end(record), back));
  EXPECT_FALSE(GetPrivateProfileStruct(u"WireShape_V1", u"Thick cable", back, 47, file));

  std::u16string broken = text;
  broken[0] = u'1';  // the checksum no longer matches
  ASSERT_TRUE(WritePrivateProfileString(u"WireShape_V1", u"Broken", broken.c_str(), file));
  ASSERT_TRUE(WritePrivateProfileString(u"WireShape_V1", u"Entry", u"1", file));
  EXPECT_FALSE(GetPrivateProfileStruct(u"WireShape_V1", u"Broken", back, 48, file));
  EXPECT_FALSE(GetPrivateProfileStruct(u"WireShape_V1", u"Entry", back, 48, file));
  ASSERT_TRUE(WritePrivateProfileStruct(u"WireShape_V1", u"Broken", nullptr, 0, file));
  EXPECT_EQ(Get(u"WireShape_V1", u"Broken", u"gone", file), u"gone");
}

TEST(ProfileFileTest, AWriteNeverGoesThroughALink) {
  TempFolder temp;
  const auto target = temp / "private.ini";
  WriteFile(target, "[Mine]\nkept=1\n");
  std::filesystem::create_symlink(target, temp / "planted.ini");
  EXPECT_FALSE(WritePrivateProfileString(u"S", u"k", u"v", temp / "planted.ini"));
  EXPECT_FALSE(ModifyPrivateProfile(temp / "planted.ini", [](ProfileDocument& doc) { return doc.SetValue(u"S", u"k", u"v"); }));
  EXPECT_EQ(ReadFile(target), "[Mine]\nkept=1\n");
  EXPECT_TRUE(std::filesystem::is_symlink(temp / "planted.ini"));
  // Reading through it is no write.
  EXPECT_EQ(GetPrivateProfileInt(u"Mine", u"kept", 0, temp / "planted.ini"), 1);
}

// A program of the same user that hangs while it writes a profile file holds its writers back
// only for a few seconds: then they fail, leaving the file as it was.
TEST(ProfileFileTest, AWriterHeldUpTooLongGivesUp) {
  TempFolder temp;
  // Locks of this test's own, so that no other test's writers wait on the one held here.
  const char* was = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = was != nullptr ? was : "";
  ::setenv("XDG_RUNTIME_DIR", (temp / "run").c_str(), 1);
  const auto file = temp / "held.ini";
  WriteFile(file, "[S]\nk=1\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = testing::RunInChild([&] {
    return ModifyPrivateProfile(file, [&](ProfileDocument&) {
      if (::write(ready[1], "x", 1) != 1) return false;
      ::pause();
      return false;
    }) ? 0 : 1;
  });
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WritePrivateProfileString(u"S", u"k", u"2", file));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::seconds(1));
  EXPECT_LT(waited, std::chrono::seconds(30));
  EXPECT_EQ(ReadFile(file), "[S]\nk=1\n");
  ::kill(holder, SIGKILL);
  testing::WaitForChild(holder);
  EXPECT_TRUE(WritePrivateProfileString(u"S", u"k", u"2", file));
  EXPECT_EQ(ReadFile(file), "[S]\nk=2\n");
  ::close(ready[0]);
  ::close(ready[1]);
  if (was != nullptr) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(ProfileFileTest, SeveralChangesAreOneWrite) {
  TempFolder temp;
  const auto file = temp / "several.ini";
  WriteFile(file, "[S]\nEntry=1\nold=1\n");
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
  EXPECT_EQ(is.st_ino, was.st_ino);
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST(ProfileFileTest, WritersInTwoProcessesLoseNothing) {
  TempFolder temp;
  const auto file = temp / "shared.ini";
  std::vector<pid_t> children;
  for (int w = 0; w < 3; ++w) {
    children.push_back(testing::RunInChild([&, w] {
      for (int i = 0; i < 40; ++i)
        if (!WritePrivateProfileString(u"S", Format(u"w%d_%d", w, i).c_str(), u"v", file)) return 1;
      return 0;
    }));
  }
  for (const pid_t child : children) EXPECT_EQ(testing::WaitForChild(child), 0);
  char16_t buffer[4096];
  const std::uint32_t n = GetPrivateProfileString(u"S", nullptr, nullptr, buffer, 4096, file);
  EXPECT_EQ(SplitList(buffer, n).size(), 120u);
}

}  // namespace
}  // namespace plat
