/*
 * Checks the text form of a settings hive in both directions, then the splitting of key paths. One
 * test builds a key tree in memory, writes it as text, parses that text and compares the result
 * with the input. The next two give the parser literal text, damaged or loosely laid out by hand,
 * and judge it by its optional result and the reported line. The tests share no state, so they can
 * run in any order.
 */
#include "platform/system/settings_file.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(std::uint8_t(b));
  return out;
}

// Every value must come back with the same type and bytes, whether or not its bytes fit the
// readable form of its type.
TEST(SettingsFileTest, ValuesRoundTripExactly) {
  // Several entries are malformed for their type on purpose. NoTerminator holds "AB" in four
  // bytes, so writing it as plain quoted text would bring it back two bytes longer, with a null.
  // The last name passes its length, 11, because a constructor given only the pointer would stop
  // at the embedded null.
  const SettingsValue values[] = {
      {u"Text", 1, StringValueBytes(u"C:\\Labels \"quoted\"\nline\ttab \u65E5\u672C \U0001F600")},
      {u"", 1, StringValueBytes(u"default value")},
      {u"Expand", 2, StringValueBytes(u"%HOME%\\x")},
      {u"NoTerminator", 1, Bytes({0x41, 0x00, 0x42, 0x00})},
      {u"OddLength", 1, Bytes({0x41, 0x00, 0x42})},
      {u"EmbeddedNull", 1, Bytes({0x41, 0, 0, 0, 0x42, 0, 0, 0})},
      {u"LoneSurrogate", 1, StringValueBytes(std::u16string(1, char16_t(0xD800)) + u"x\x01")},
      {u"Multi", 7, MultiStringValueBytes({u"one", u"two words", u"\u00E9"})},
      {u"EmptyMulti", 7, Bytes({0, 0})},
      {u"ZeroByteMulti", 7, {}},
      {u"Dword", 4, Bytes({0x78, 0x56, 0x34, 0x12})},
      {u"ShortDword", 4, Bytes({1})},
      {u"Qword", 11, Bytes({1, 2, 3, 4, 5, 6, 7, 0x80})},
      {u"Binary", 3, Bytes({0, 0xFF, 0x10})},
      {u"EmptyBinary", 3, {}},
      {u"None", 0, Bytes({9})},
      {u"Odd \"name\" = [x]\\", 0x12345678, Bytes({1, 2})},
      {std::u16string(u"nul\0in name", 11), 4, Bytes({0, 0, 0, 0})},
  };
  SettingsKey root;
  // The last name contains both brackets that delimit a key line, so a parser that stopped at the
  // first one would cut it short.
  SettingsKey& key = root.AddSubkey(u"Software").AddSubkey(u"Kel").AddSubkey(u"Odd ] [Name");
  for (const auto& v : values) key.SetValue(v.name, v.type, v.data);
  root.AddSubkey(u"Empty");

  const std::string text = WriteSettingsFile(root);
  SettingsParseError error;
  const auto parsed = ParseSettingsFile(text, &error);
  ASSERT_TRUE(parsed) << error.line << ": " << error.message << "\n" << text;
  // Writing the parsed tree again also exposes losses that the field comparisons below do not look
  // at.
  EXPECT_EQ(WriteSettingsFile(*parsed), text);
  const SettingsKey* back = parsed->FindSubkey(u"software");
  // Each step reassigns back and stops at the first null, so a missing level fails the assertion
  // instead of being dereferenced.
  ASSERT_TRUE(back && (back = back->FindSubkey(u"KEL")) && (back = back->FindSubkey(u"odd ] [name")));
  EXPECT_EQ(back->name(), u"Odd ] [Name");
  ASSERT_EQ(back->values().size(), std::size(values));
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back->values()[i].name, values[i].name);
    EXPECT_EQ(back->values()[i].type, values[i].type);
    EXPECT_EQ(back->values()[i].data, values[i].data);
  }
  EXPECT_TRUE(parsed->FindSubkey(u"Empty"));
  // The common values stay readable for a person editing the file.
  EXPECT_NE(text.find("\"Dword\"=dword:12345678"), std::string::npos);
  EXPECT_NE(text.find("@=\"default value\""), std::string::npos);
  EXPECT_NE(text.find("\"Multi\"=multi:\"one\",\"two words\",\"\xC3\xA9\""), std::string::npos);
}

TEST(SettingsFileTest, DamagedFilesAreRefusedWithTheirLine) {
  const std::string head = "Tavik Settings Hive 1\n[K]\n";
  struct Case {
    std::string text;
    std::size_t line;
  };
  const Case cases[] = {
      {"", 0},
      {"garbage\n", 1},
      {"Tavik Settings Hive 1\n\"v\"=dword:1\n", 2},
      {head + "\"v\"=dword:1234567\n", 3},
      {head + "\"v\"=dword:-1234567\n", 3},
      {head + "\"v\"=dword:123456789\n", 3},
      {head + "\"v\"=\"open\n", 3},
      {head + "\"v\"=\"bad \\q escape\"\n", 3},
      {head + "\"v\"=\"\\u12\"\n", 3},
      {head + "\"v\"=hex:1,2\n", 3},
      {head + "\"v\"=hex:01;02\n", 3},
      {head + "\"v\"=hex(:01\n", 3},
      {head + "\"v\"=hex(123456789):01\n", 3},
      {head + "\"v\"=multi:\"a\"\"b\"\n", 3},
      {head + "\"v\"=multi:\"\"\n", 3},
      {head + "\"\"=\"empty name\"\n", 3},
      {head + "v=\"unquoted name\"\n", 3},
      {head + "\"v\"=\"x\" trailing\n", 3},
      {head + "[\\Leading]\n", 3},
      {head + "[A\\\\B]\n", 3},
      {head + "[Open\n", 3},
      {head + "\"v\"=\"\xC3\x28\"\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SettingsParseError error;
    EXPECT_FALSE(ParseSettingsFile(c.text, &error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_FALSE(error.message.empty());
  }
}

TEST(SettingsFileTest, AcceptsHandEditing) {
  const std::string text =
      "\xEF\xBB\xBF"  // an editor's byte-order mark
      "Tavik Settings Hive 1\n";
  EXPECT_TRUE(ParseSettingsFile(text));

  const auto parsed = ParseSettingsFile(
      "; comment first\r\nTavik Settings Hive 1\r\n\r\n  [A\\B\\]  \r\n  \"x\" = dword:0000000A  \r\n; note\r\n[a\\b]\r\n\"X\"=\"again\"\r\n");
  ASSERT_TRUE(parsed);
  // The second header differs only in case and in its trailing backslash, so it must reopen the
  // same key.
  const SettingsKey* b = parsed->FindSubkey(u"a")->FindSubkey(u"B");
  ASSERT_TRUE(b);
  ASSERT_EQ(b->values().size(), 1u);  // the later line replaced the value of the same name
  // Replacement keeps the first spelling of the name but takes the new type and data.
  EXPECT_EQ(b->values()[0].name, u"x");
  EXPECT_EQ(StringFromValueBytes(b->values()[0].data), u"again");
}

TEST(SettingsFileTest, KeyPathsSplitWithTheRegistryRules) {
  EXPECT_EQ(SplitKeyPath(u"Software\\Kel\\TavikStudio\\").value(),
            (std::vector<std::u16string>{u"Software", u"Kel", u"TavikStudio"}));
  // An empty path succeeds with no components, which differs from the empty optional of a refused
  // path.
  EXPECT_TRUE(SplitKeyPath(u"")->empty());
  for (std::u16string_view bad : {u"\\Software", u"A\\\\B", u"\\", u"A\x01"}) EXPECT_FALSE(SplitKeyPath(bad));
  EXPECT_FALSE(SplitKeyPath(std::u16string(256, u'a')));
  EXPECT_TRUE(SplitKeyPath(std::u16string(255, u'a')));
  std::u16string deep;
  // Runs kMaxKeyDepth + 1 times; the final backslash adds no component, so the path is exactly one
  // level too deep.
  for (std::size_t i = 0; i <= kMaxKeyDepth; ++i) deep += u"k\\";
  EXPECT_FALSE(SplitKeyPath(deep));
}

}  // namespace
}  // namespace plat
