// Hand-made DXF files for the rules of the reader: encoding detection, line and group-code
// handling, sections and blocks, header variables, record filling, repeated groups and the
// limits on outside input.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "design/dxf/dxf_reader.h"
#include "design/dxf/tests/dxf_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/tests/watchdog.h"

namespace {

using Pairs = std::initializer_list<std::pair<int, std::string_view>>;

// Each pair becomes two lines, the group code and then the value, so {0, "LINE"} gives
// "0\nLINE\n". An empty value still writes its line; without it the next code line would be taken
// as the value and all later pairs would be out of step.
std::string Dxf(Pairs pairs) {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + std::string(value) + "\n";
  return out;
}

// The body is pasted in as it is, so it must consist of whole pairs with a line feed at the end.
// No EOF record is added, which lets several sections be joined into one file; the caller ends the
// file with Eof() or leaves it off on purpose.
std::string Section(const char* name, const std::string& body) {
  return Dxf({{0, "SECTION"}, {2, name}}) + body + Dxf({{0, "ENDSEC"}});
}
std::string Eof() { return Dxf({{0, "EOF"}}); }
// The result already ends with the EOF record, so other sections have to go in front of it, as in
// `tables + Entities(...)`.
std::string Entities(const std::string& body) { return Section("ENTITIES", body) + Eof(); }

// Hands back the reader even after a refused read, because the refusal tests go on to look at its
// messages and document. The document belongs to the reader: a test that keeps a reference to it
// must keep the returned pointer too, while a chained `Read(...)->Document()` is good up to the
// end of its own expression.
std::unique_ptr<CDxfReader> Read(const std::string& bytes, bool expected = true) {
  auto reader = std::make_unique<CDxfReader>();
  EXPECT_EQ(reader->ReadBytes(bytes), expected);
  return reader;
}

// The size is passed along with the pointer, so zero bytes inside the sample count as data instead
// of ending it.
int Detect(std::string_view bytes) {
  return DetectTextEncoding(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::int32_t(bytes.size()));
}

TEST(DxfReader, DetectsTheTextEncoding) {
  using namespace std::string_view_literals;
  // The `sv` suffix keeps the zero bytes in a literal's length; a view made from a plain character
  // pointer would stop at the first one. Some literals are split in two, as "\xff\xfe" "0\x00",
  // because a hex escape takes in all hex digits that follow it: "\xfe0" would be read as one
  // escape.
  const std::pair<std::string_view, int> cases[] = {
      {""sv, kDxfEncodingAscii},
      {"0\nEOF\n"sv, kDxfEncodingAscii},
      {"\xff\xfe" "0\x00"sv, kDxfEncodingUtf16Le},
      {"\xfe\xff\x00" "0"sv, kDxfEncodingUtf16Be},
      {"\xef\xbb\xbf" "0"sv, kDxfEncodingUtf8Signature},
      {"\xef\xbb\xbf"sv, kDxfEncodingUtf8},  // too short for a signature: one UTF-8 sequence
      {"0\x00\n"sv, kDxfEncodingUtf16},
      {"AutoCAD Binary DXF\r\n\x1a\x00\x00\x00SECTION\x00"sv, kDxfEncodingUtf16},
      {"AutoCAD Binary DXF\r\n\x1a\x00"sv, kDxfEncodingUnknown},
      {"a\x7f"sv, kDxfEncodingUnknown},
      {"a\x1b$Bb"sv, kDxfEncodingIso2022Jp},
      {"a\x1b(Jb"sv, kDxfEncodingIso2022Jp},
      {"a\x1b$(Db"sv, kDxfEncodingIso2022Jp},
      {"a\x1b&@\x1b$Bb"sv, kDxfEncodingIso2022Jp},
      {"a\x1b" "b"sv, kDxfEncodingUnknown},
      {"1\n\x93\xfa\x96\x7b\n"sv, kDxfEncodingShiftJis},
      {"1\n\xe6\x97\xa5\xe6\x9c\xac\n"sv, kDxfEncodingUtf8},
      {"\xa5"sv, kDxfEncodingUnknown},
      {"a\xa5" "b"sv, kDxfEncodingUnknown},  // neither a Shift-JIS pair nor a UTF-8 sequence
  };
  // The sample is printed through PrintToString because it may hold zero and control bytes that
  // would garble a failure report.
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(Detect(bytes), expected) << ::testing::PrintToString(bytes);
}

TEST(DxfReader, RefusesBinaryAndUndecidableFiles) {
  // The binary sample gives its length because it holds zero bytes: 18 for the words, 2 for the
  // line end, 1 for \x1a, 3 zeros and 7 for SECTION make 31. Without the length the view would end
  // after 21 bytes. The second sample has an escape byte that starts none of the accepted
  // sequences. Both must end in the same single message.
  for (std::string_view bytes : {std::string_view("AutoCAD Binary DXF\r\n\x1a\x00\x00\x00SECTION\x00", 31),
                                 std::string_view("0\nSECTION\n\x1b" "b\n")}) {
    const auto reader = Read(std::string(bytes), false);
    ASSERT_EQ(reader->Messages().size(), 1u);
    EXPECT_EQ(reader->Messages()[0].id, IDS_DXF_UNSUPPORTED_ENCODING);
    EXPECT_EQ(reader->Messages()[0].text, u"This DXF file uses unsupported encoding.");
  }
}

TEST(DxfReader, ANameThatIsNoDxfFileIsRefusedAtOnceNamingItAndWhy) {
  plat::testing::TempFolder temp;
  // Matched by index with the files that MakeHostileFiles returns, so the order here has to follow
  // the order there. The size check before the loop keeps the index inside this array.
  const char* const reasons[] = {"not a regular file", "is a folder", "not a regular file", "larger than"};
  const std::vector<plat::testing::HostileFile> files = plat::testing::MakeHostileFiles(temp.path(), ".dxf");
  ASSERT_EQ(files.size(), std::size(reasons));
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].what);
    CDxfReader reader(1252);
    // Starts as true so that a read that never gets to its assignment fails the EXPECT_FALSE below
    // instead of passing by accident.
    bool read = true;
    EXPECT_TRUE(plat::testing::ReturnsWithoutWaiting(
        files[i].what, [&] { read = reader.ReadFile(plat::FromFileSystemPath(files[i].path)); }, files[i].release));
    EXPECT_FALSE(read);
    ASSERT_EQ(reader.Messages().size(), 1u);
    const std::string text = plat::ToUtf8(reader.Messages()[0].text);
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the message begins with the path; the reason may stand anywhere in the text.
    EXPECT_EQ(text.rfind("The DXF file cannot be read: " + files[i].path.string() + "\n", 0), 0u) << text;
    EXPECT_NE(text.find(reasons[i]), std::string::npos) << text;
  }
}

TEST(DxfReader, AFileWithoutItsEndKeepsWhatItHoldsAndSaysSo) {
  const std::string whole = Entities(Dxf({{0, "LINE"}, {10, "1"}}) + Dxf({{0, "LINE"}, {10, "2"}}));
  EXPECT_TRUE(Read(whole)->Messages().empty());
  struct Case {
    const char* name;
    std::string bytes;
    int lines;  // LINE records read
  };
  // The first cut keeps the file up to "10\n2" in the second LINE. No ENDSEC is reached, so the
  // section's counts are not taken and even the complete first LINE is missing: 0. The second cut
  // drops "F\n" and leaves "EO"; by then a record after ENDSEC has begun, so both lines count. In
  // the last case the end of the file takes that record's place, again giving 2.
  const Case cases[] = {
      {"empty", "", 0},
      {"cut inside its section", whole.substr(0, whole.find("10\n2") + 4), 0},
      {"cut inside the end record", whole.substr(0, whole.size() - 2), 2},
      {"without an EOF record", whole.substr(0, whole.size() - Eof().size()), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read expects success here: a file that ends early is accepted with one message, unlike an
    // unsupported encoding or a malformed group code, which make the read fail.
    const auto reader = Read(c.bytes);
    ASSERT_EQ(reader->Messages().size(), 1u);
    EXPECT_EQ(reader->Messages()[0].text, kDxfEndedEarlyText);
    EXPECT_EQ(reader->Document().m_entities.m_count[kDxfLine], c.lines);
  }
}

TEST(DxfReader, SignatureAndLineEndsChangeNothing) {
  const std::string plain = Entities(Dxf({{0, "LINE"}, {8, "Walls"}, {10, "1.5"}, {11, "3"}}));
  std::string crlf;
  for (char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // All four forms, with and without the UTF-8 signature and with either line end, must give the
  // same values. A carriage return left on a line would show up in the layer name, and a signature
  // left in place would spoil the first group code.
  for (const std::string& bytes : {plain, "\xef\xbb\xbf" + plain, crlf, "\xef\xbb\xbf" + crlf}) {
    const auto reader = Read(bytes);
    const auto& lines = reader->Document().m_entities.List<kDxfLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].m_layer.value, u"Walls");
    EXPECT_EQ(lines[0].m_start.x.value, 1.5);
    EXPECT_EQ(lines[0].m_end.x.value, 3.0);
  }
}

TEST(DxfReader, MalformedGroupCodeStopsTheRead) {
  const std::string good = Dxf({{0, "SECTION"}, {2, "ENTITIES"}});  // lines 1 to 4
  // A group code is made of digits with optional blanks around them. These samples break that with
  // a sign, with nothing at all, with a trailing letter and with a blank between sign and digit.
  for (std::string_view bad : {"-1", "", "1x", "+5", " - 1"}) {
    SCOPED_TRACE(std::string(bad));
    const auto reader = Read(good + std::string(bad) + "\nvalue\n" + Dxf({{0, "LINE"}, {0, "ENDSEC"}, {0, "EOF"}}), false);
    ASSERT_EQ(reader->Messages().size(), 1u);
    EXPECT_EQ(reader->Messages()[0].text, u"DXF read error: Line: 5");
    EXPECT_EQ(reader->Document().m_entities.m_count[kDxfLine], 0);
  }
  // Blanks around the digits are allowed.
  const auto reader = Read("  0\nSECTION\n  2 \nENTITIES\n  0\nLINE\n 10\n4\n  0\nENDSEC\n  0\nEOF\n");
  // `at` throws on an empty list, which the test framework reports as a failure; `[]` would read
  // past the end. The tests use `[]` where a size or count has been checked first.
  EXPECT_EQ(reader->Document().m_entities.List<kDxfLine>().at(0).m_start.x.value, 4.0);
}

TEST(DxfReader, LongLinesAreReadWholeUpToTheCap) {
  // A 1,500-byte text and a long comment are ordinary values.
  const std::string text(1500, 'A');
  // The style group after the long text is the real probe. If a long line were cut into pieces,
  // its rest would be taken for a group code and STYLE7 would not arrive in its field.
  const auto reader =
      Read(Section("ENTITIES", "999\n" + std::string(5000, 'c') + "\n0\nTEXT\n1\n" + text + "\n7\nSTYLE7\n") + Eof());
  EXPECT_TRUE(reader->Messages().empty());
  const auto& texts = reader->Document().m_entities.List<kDxfText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].m_text.value, std::u16string(1500, u'A'));
  EXPECT_EQ(texts[0].m_style.value, u"STYLE7");
  // A line of exactly the cap still ends at its line feed; one byte more refuses the file at it.
  for (const std::size_t length : {kDxfMaxLine, kDxfMaxLine + 1}) {
    SCOPED_TRACE(length);
    const bool fits = length == kDxfMaxLine;
    // The expected result changes with the length: success at exactly kDxfMaxLine, refusal at one
    // byte more.
    const auto r = Read(Section("ENTITIES", "0\nTEXT\n1\n" + std::string(length, 'B') + "\n7\nS\n") + Eof(), fits);
    if (fits) {
      EXPECT_EQ(r->Document().m_entities.List<kDxfText>().at(0).m_style.value, u"S");
    } else {
      ASSERT_EQ(r->Messages().size(), 1u);
      EXPECT_EQ(r->Messages()[0].text, u"DXF read error: Line: 8");
    }
  }
}

TEST(DxfReader, SectionsNeedTheirExactNameAndARecordAfterTheirEnd) {
  // The LINE count tells whether the section around it was recognised. Read expects success in
  // each of these cases, so an unknown section name or a section left open is passed over without
  // failing the read.
  const std::string line = Dxf({{0, "LINE"}, {10, "1"}});
  // "SECTION " with a blank is no section; lower case is no section name.
  EXPECT_EQ(Read(Dxf({{0, "SECTION "}, {2, "ENTITIES"}}) + line + Dxf({{0, "ENDSEC"}}) + Eof())
                ->Document().m_entities.m_count[kDxfLine], 0);
  EXPECT_EQ(Read(Section("entities", line) + Eof())->Document().m_entities.m_count[kDxfLine], 0);
  // The counts of a section are taken when the record after its ENDSEC begins (or the file's end
  // comes in its place).
  EXPECT_EQ(Read(Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + line)->Document().m_entities.m_count[kDxfLine], 0);
  EXPECT_EQ(Read(Section("ENTITIES", line))->Document().m_entities.m_count[kDxfLine], 1);
  EXPECT_EQ(Read(Section("ENTITIES", line) + Eof())->Document().m_entities.m_count[kDxfLine], 1);
  // An end of file inside a pair: what was read before counts.
  EXPECT_EQ(Read(Section("ENTITIES", line) + Eof() + "999")->Document().m_entities.m_count[kDxfLine], 1);
}

TEST(DxfReader, CommentsExtendedDataAndUnknownRecordsAreSkipped) {
  // The groups of a skipped record must not leak into the record before it. The 10 of LWPOLYLINE
  // holds 5, yet the line's start stays at 2. Comments and extended data inside a record do not
  // end it either: the line's own 10 comes after them and is still taken.
  const auto reader = Read(Entities(Dxf({{0, "LINE"}, {999, "a comment"}, {1001, "APP"}, {1000, "x"}, {10, "2"},
                                         {0, "LWPOLYLINE"}, {10, "5"}, {0, "HATCH"}, {0, "CIRCLE"}, {40, "3"}})));
  const CDxfEntitySet& set = reader->Document().m_entities;
  EXPECT_EQ(set.List<kDxfLine>().at(0).m_start.x.value, 2.0);
  EXPECT_EQ(set.List<kDxfCircle>().at(0).m_radius.value, 3.0);
}

TEST(DxfReader, MTextKeepsItsChunksInOrder) {
  // Group 3 carries the leading pieces and group 1 the last one. Each is a chunk, so two 3s and
  // one 1 make three chunks, joined in file order.
  const auto reader = Read(Entities(Dxf({{0, "MTEXT"}, {3, "AB"}, {3, "CD"}, {1, "EF"}, {0, "MTEXT"}, {1, "only"}})));
  const auto& m = reader->Document().m_entities.List<kDxfMText>();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].m_chunkCount, 3);
  EXPECT_EQ(m[0].FullText(), u"ABCDEF");
  EXPECT_EQ(m[0].m_chunks[1].value, u"CD");
  EXPECT_EQ(m[1].m_chunkCount, 1);
  EXPECT_EQ(m[1].FullText(), u"only");
  EXPECT_EQ(m[1].m_attachment.value, 1);
}

TEST(DxfReader, DimensionClassComesFromTheLowBitsOfGroup70) {
  // The low three bits pick the class and the rest is ignored: 32 is 32 + 0, a linear dimension,
  // and 38 is 32 + 6, an ordinate one. The third record has 1 and then 3 and ends up diametric. A
  // 7 matches no class, and a record without group 70 has none, so both are dropped.
  const auto reader = Read(Entities(Dxf({{0, "DIMENSION"}, {70, "32"}, {50, "30"}, {2, "*D1"},
                                         {0, "DIMENSION"}, {70, "38"}, {13, "4"},
                                         {0, "DIMENSION"}, {70, "1"}, {70, "3"}, {40, "2.5"},  // the last 70 holds
                                         {0, "DIMENSION"}, {70, "7"},
                                         {0, "DIMENSION"}, {2, "no type"}})));
  const CDxfEntitySet& set = reader->Document().m_entities;
  const auto& linear = set.List<kDxfDimLinear>();
  ASSERT_EQ(linear.size(), 1u);
  EXPECT_EQ(linear[0].m_blockName.value, u"*D1");
  // The field keeps the whole value from the file, with the high bit that played no part in
  // choosing the class.
  EXPECT_EQ(linear[0].m_type.value, 32);
  EXPECT_DOUBLE_EQ(linear[0].m_oblique.value, 30.0 + 1.5707963267948966);
  EXPECT_EQ(set.List<kDxfDimOrdinate>().at(0).m_feature.x.value, 4.0);
  ASSERT_EQ(set.List<kDxfDimDiametric>().size(), 1u);
  EXPECT_EQ(set.List<kDxfDimDiametric>()[0].m_leaderLength.value, 2.5);
  int total = 0;
  // Adds up all dimension kinds, relying on their enumerators being consecutive from aligned to
  // ordinate. Five records were written and three are counted, so the two without a usable class
  // did not slip into some other kind.
  for (int k = kDxfDimAligned; k <= kDxfDimOrdinate; ++k) total += set.m_count[std::size_t(k)];
  EXPECT_EQ(total, 3);
}

TEST(DxfReader, HeaderVariables) {
  // Group 9 names a variable and the groups after it give its value, up to the next group 9. Names
  // must match exactly, so "$dimexo" sets nothing.
  const std::string header = Section("HEADER", Dxf({
      {9, "$ACADVER"}, {1, "AC1015"},
      {9, "$EXTMIN"}, {10, "-5"}, {20, "7.5"},
      {9, "$DIMSCALE"}, {40, "abc"},
      {9, "$CECOLOR"}, {62, "-1"},
      {9, "$USERR1"}, {40, "1.5"},
      {9, "$USERR2"}, {70, "3"},
      {9, "$LTSCALE"}, {40, ""},
      {9, "$dimexo"}, {40, "9"},
      {9, "$DIMEXO"}, {40, "0.5"},
      {9, "$INSBASE"}, {20, "4"},  // no group 10: nothing
      {9, "$TEXTSIZE"}, {70, "3"},  // a real in an integer group: nothing
      {9, "$NOSUCH"}, {1, "x"},
      {9, "$CLAYER"}, {8, "Walls"},
  }));
  const auto reader = Read(header + Eof());
  const CDxfHeader& h = reader->Document().m_header;
  EXPECT_EQ(h.Get(u"$ACADVER").text, u"AC1015");
  EXPECT_EQ(h.Get(u"$EXTMIN").real[0], -5.0);
  EXPECT_EQ(h.Get(u"$EXTMIN").real[1], 7.5);
  // Once a point's group 10 is given, a coordinate left out becomes 0. The untouched default of
  // this one would be 1e20, as the test of the defaults shows.
  EXPECT_EQ(h.Get(u"$EXTMIN").real[2], 0.0);
  EXPECT_EQ(h.Get(u"$EXTMAX").real[0], -1e20);
  // Text that is no number reads as 0.0, whereas the empty value given to $LTSCALE below results
  // in 1.0.
  EXPECT_EQ(h.Get(u"$DIMSCALE").real[0], 0.0);
  EXPECT_EQ(h.Get(u"$CECOLOR").number, -1);
  // A variable takes its value from its own group. $USERR1 comes with a 40 and stays at 0.0;
  // $USERR2 comes with a 70 and its 3 is stored as a real.
  EXPECT_EQ(h.Get(u"$USERR1").real[0], 0.0);
  EXPECT_EQ(h.Get(u"$USERR2").real[0], 3.0);
  EXPECT_EQ(h.Get(u"$LTSCALE").real[0], 1.0);
  EXPECT_EQ(h.Get(u"$DIMEXO").real[0], 0.5);
  EXPECT_EQ(h.Get(u"$INSBASE").real[1], 0.0);
  EXPECT_EQ(h.Get(u"$TEXTSIZE").real[0], 0.2);
  EXPECT_EQ(h.Get(u"$CLAYER").text, u"Walls");
  EXPECT_EQ(CDxfHeader::Find(u"$NOSUCH"), -1);
  // Pins the size of the variable table, so adding or removing a variable has to be followed here.
  EXPECT_EQ(DxfHeaderVariables().size(), 163u);
}

TEST(DxfReader, HeaderDefaultsWithoutAHeader) {
  const CDxfHeader h;
  EXPECT_EQ(h.Get(u"$ACADVER").text, u"AC1012");
  // The extents start inverted, the minimum at 1e20 and the maximum at -1e20, so a drawing without
  // them cannot be mistaken for one of size zero.
  EXPECT_EQ(h.Get(u"$EXTMIN").real[2], 1e20);
  EXPECT_EQ(h.Get(u"$TREEDEPTH").number, 3020);
  EXPECT_EQ(h.Get(u"$DIMALTF").real[0], 0.03937007874015748);
  EXPECT_EQ(h.Get(u"$PUCSYDIR").real[1], 1.0);
  EXPECT_EQ(h.Get(u"$TEXTSTYLE").text, u"Standard");
}

TEST(DxfReader, AbsentGroupsKeepTheRecordDefaults) {
  // The STYLE record stands inside the LAYER table and is still filed as a text style: the
  // record's own name decides, not the table around it.
  const std::string tables = Section("TABLES", Dxf({{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "Plain"},
                                                    {0, "LAYER"}, {2, "Off"}, {62, "-3"}, {70, "1"},
                                                    {0, "STYLE"}, {2, "S"}, {0, "ENDTAB"}}));
  const auto reader = Read(tables + Entities(Dxf({{0, "LINE"}, {0, "ELLIPSE"}, {10, "1"}, {11, "2"}, {0, "TEXT"}})));
  const CDxfDocument& doc = reader->Document();
  const CLine& line = doc.m_entities.List<kDxfLine>().at(0);
  EXPECT_EQ(line.m_layer.value, u"0");
  // `m_bSet` separates a value that the file gave from a default. Code that needs to know whether
  // a layer was named must ask the flag, since the text "0" looks the same either way.
  EXPECT_FALSE(line.m_layer.m_bSet);
  EXPECT_EQ(line.m_lineType.value, u"BYLAYER");
  EXPECT_EQ(line.m_color.value, 256);
  EXPECT_FALSE(line.m_color.m_bSet);
  EXPECT_EQ(line.m_lineWeight.value, -3);
  EXPECT_EQ(line.m_extrusion.z.value, 1.0);
  const CEllipse& e = doc.m_entities.List<kDxfEllipse>().at(0);
  EXPECT_EQ(e.m_ratio.value, 1.0);
  EXPECT_EQ(e.m_startParam.value, 0.0);
  // The defaults run from 0 to a full turn in radians, so an ellipse without these groups is a
  // closed one.
  EXPECT_EQ(e.m_endParam.value, 6.283185307179586);
  EXPECT_TRUE(e.m_majorAxis.x.m_bSet);
  const CText& text = doc.m_entities.List<kDxfText>().at(0);
  EXPECT_EQ(text.m_xScale.value, 1.0);
  EXPECT_EQ(text.m_style.value, u"STANDARD");
  const CDxfTables& t = doc.m_tables;
  ASSERT_EQ(t.m_count[kLayerTable], 2);
  // A layer read without group 70 has the default 64 with the flag clear. The default-constructed
  // layer at the end of this test has the same number with the flag set, so filling a record is
  // what clears it.
  EXPECT_EQ(t.m_layers[0].m_flags.value, 64);
  EXPECT_FALSE(t.m_layers[0].m_flags.m_bSet);
  EXPECT_EQ(t.m_layers[0].m_color.value, 7);
  EXPECT_FALSE(t.m_layers[0].m_color.m_bSet);
  EXPECT_EQ(t.m_layers[1].m_color.value, -3);  // a layer that is off
  EXPECT_EQ(t.m_textStyles.at(0).m_fontFile.value, u"txt");
  EXPECT_EQ(t.m_textStyles.at(0).m_bigFontFile.value, u"bigfont.shx");
  // Constructed but never filled: the table record's flags are set.
  EXPECT_TRUE(CDxfTableLayer().m_flags.m_bSet);
  EXPECT_EQ(CDxfTableLayer().m_flags.value, 64);
}

// The numbers a record holds when the file leaves out their groups: the kind's own defaults,
// not zero, with the presence flags clear.
TEST(DxfReader, AbsentNumbersTakeTheirKindsDefaults) {
  // Most records here are bare, but DIMENSION needs its group 70, as it would be dropped without a
  // class. MLINESTYLE sits in OBJECTS because it is not taken from ENTITIES.
  const auto reader = Read(Section("ENTITIES", Dxf({{0, "INSERT"}, {0, "MTEXT"}, {0, "SPLINE"}, {0, "MLINE"},
                                                    {0, "POLYLINE"}, {0, "SEQEND"}, {0, "ATTRIB"},
                                                    {0, "DIMENSION"}, {70, "0"}, {0, "LEADER"}})) +
                           Section("OBJECTS", Dxf({{0, "MLINESTYLE"}, {71, "1"}, {49, "0.5"}})) + Eof());
  const CDxfEntitySet& set = reader->Document().m_entities;
  const CInsert& insert = set.List<kDxfInsert>().at(0);
  for (const CSet_double* scale : {&insert.m_scaleX, &insert.m_scaleY, &insert.m_scaleZ}) {
    EXPECT_EQ(scale->value, 1.0);
    EXPECT_FALSE(scale->m_bSet);
  }
  EXPECT_EQ(insert.m_columns.value, 1);
  EXPECT_EQ(insert.m_rows.value, 1);
  EXPECT_EQ(insert.m_attribsFollow.value, 0);
  EXPECT_EQ(insert.m_attribCount, 0);  // no 66: the ATTRIB after it has no owner
  const CMText& mtext = set.List<kDxfMText>().at(0);
  EXPECT_EQ(mtext.m_attachment.value, 1);
  EXPECT_EQ(mtext.m_direction.value, 1);
  EXPECT_EQ(mtext.m_xAxis.x.value, 1.0);
  EXPECT_FALSE(mtext.m_xAxis.x.m_bSet);
  EXPECT_EQ(mtext.m_chunkCount, 1);  // the absent group 1 is the one chunk
  const CSpline& spline = set.List<kDxfSpline>().at(0);
  EXPECT_EQ(spline.m_knotTolerance.value, 1e-7);
  EXPECT_EQ(spline.m_controlTolerance.value, 1e-7);
  EXPECT_EQ(spline.m_fitTolerance.value, 1e-7);
  // The lists are sized by their count groups. With no counts given they stay empty.
  EXPECT_TRUE(spline.m_knots.empty() && spline.m_controlPoints.empty() && spline.m_fitPoints.empty());
  EXPECT_EQ(set.List<kDxfMLine>().at(0).m_scale.value, 1.0);
  // A polyline expects vertices unless group 66 says 0, while an insert expects no attributes
  // unless group 66 says so. The two defaults differ, and the attaching of VERTEX and ATTRIB
  // records depends on them.
  EXPECT_EQ(set.List<kDxfPolyLine>().at(0).m_verticesFollow.value, 1);
  // A linear dimension's oblique angle without groups 50 and 52: a quarter turn.
  EXPECT_EQ(set.List<kDxfDimLinear>().at(0).m_oblique.value, 1.5707963267948966);
  // A leader's own normal is not the common part's extrusion.
  const CLeader& leader = set.List<kDxfLeader>().at(0);
  EXPECT_EQ(leader.m_normal.z.value, 0.0);
  EXPECT_EQ(leader.m_extrusion.z.value, 1.0);
  const CMLineStyle& style = set.List<kDxfMLineStyle>().at(0);
  EXPECT_EQ(style.m_startAngle.value, 90.0);
  EXPECT_EQ(style.m_endAngle.value, 90.0);
  // Group 71 makes room for one element and group 49 starts it. Colour and line type were not
  // given, so the element has the same BYLAYER defaults as an entity.
  ASSERT_EQ(style.m_elements.size(), 1u);
  EXPECT_EQ(style.m_elements[0].m_offset.value, 0.5);
  EXPECT_EQ(style.m_elements[0].m_color.value, 256);
  EXPECT_EQ(style.m_elements[0].m_lineType.value, u"BYLAYER");
}

TEST(DxfReader, AttributesAndVerticesAttachToTheirOwner) {
  // An owner collects the records that follow it until SEQEND, and then no longer. Whether it
  // collects at all depends on group 66, by default no for INSERT and yes for POLYLINE. An ATTRIB
  // or VERTEX without a collecting owner is dropped rather than given to an earlier one.
  const auto reader = Read(Entities(Dxf({
      {0, "INSERT"}, {2, "A"}, {0, "ATTRIB"}, {2, "LOST"}, {0, "SEQEND"},                    // no 66: dropped
      {0, "INSERT"}, {2, "B"}, {66, "1"}, {0, "ATTRIB"}, {2, "T1"}, {1, "v1"}, {0, "ATTRIB"}, {2, "T2"}, {0, "SEQEND"},
      {0, "ATTRIB"}, {2, "AFTER"},                                                           // after SEQEND: dropped
      {0, "POLYLINE"}, {0, "VERTEX"}, {10, "1"}, {0, "VERTEX"}, {10, "2"}, {42, "1"}, {0, "SEQEND"},
      {0, "VERTEX"}, {10, "3"},
      {0, "POLYLINE"}, {66, "0"}, {0, "VERTEX"}, {10, "4"},
      {0, "ATTDEF"}, {2, "IN ENTITIES"},
      {0, "MLINESTYLE"}, {2, "OUTSIDE OBJECTS"},
  })));
  const CDxfDocument& doc = reader->Document();
  const auto& inserts = doc.m_entities.List<kDxfInsert>();
  ASSERT_EQ(inserts.size(), 2u);
  EXPECT_EQ(inserts[0].m_attribCount, 0);
  // Exactly two: the attribute AFTER, behind the SEQEND, must not become a third.
  ASSERT_EQ(inserts[1].m_attribCount, 2);
  EXPECT_EQ(inserts[1].m_attribs[0].m_tag.value, u"T1");
  EXPECT_EQ(inserts[1].m_attribs[0].m_value.value, u"v1");
  EXPECT_EQ(inserts[1].m_attribs[1].m_tag.value, u"T2");
  const auto& polylines = doc.m_entities.List<kDxfPolyLine>();
  ASSERT_EQ(polylines.size(), 2u);
  // The vertex at 3 comes after SEQEND and is not counted.
  ASSERT_EQ(polylines[0].m_vertexCount, 2);
  EXPECT_EQ(polylines[0].m_vertices[1].m_location.x.value, 2.0);
  EXPECT_EQ(polylines[0].m_vertices[1].m_bulge.value, 1.0);
  // Group 66 is 0 here, so the vertex at 4 that follows is dropped.
  EXPECT_EQ(polylines[1].m_vertexCount, 0);
  // The kind of record is not enough: a multiline style is taken in the OBJECTS section and
  // ignored in ENTITIES.
  EXPECT_EQ(doc.m_entities.m_count[kDxfMLineStyle], 0);
}

TEST(DxfReader, BlocksHoldTheirEntitiesAndAttributeDefinitions) {
  const std::string blocks = Section("BLOCKS", Dxf({
      {0, "BLOCK"}, {2, "B1"}, {10, "5"}, {0, "LINE"}, {0, "ATTDEF"}, {2, "TAG"}, {3, "Prompt"}, {0, "ENDBLK"},
      {0, "CIRCLE"},  // between blocks: no current block
      {0, "BLOCK"}, {2, "B2"}, {8, "L"}, {0, "CIRCLE"}, {40, "2"}, {0, "CIRCLE"}, {0, "ENDBLK"},
      {0, "BLOCK"}, {2, "B1"}, {0, "ENDBLK"},
  }));
  const auto reader = Read(blocks + Entities(Dxf({{0, "INSERT"}, {2, "B2"}})));
  const CDxfDocument& doc = reader->Document();
  // Blocks with the same name are all kept. The second B1 has its own place, and FindBlock returns
  // the first.
  ASSERT_EQ(doc.m_blockCount, 3);
  const CBlock& b1 = doc.m_blocks[0];
  EXPECT_EQ(b1.m_name.value, u"B1");
  EXPECT_EQ(b1.m_base.x.value, 5.0);
  EXPECT_EQ(b1.m_layer.value, u"0");
  EXPECT_EQ(b1.m_entities.m_count[kDxfLine], 1);
  ASSERT_EQ(b1.m_attdefCount, 1);
  EXPECT_EQ(b1.m_attdefs[0].m_prompt.value, u"Prompt");
  EXPECT_EQ(b1.FindAttdef(u"TAG"), 0);
  // Attribute tags, like block names, are compared with their letter case, and -1 means not found.
  EXPECT_EQ(b1.FindAttdef(u"tag"), -1);
  // The circle between the blocks is counted into the next block, whose own two fill it first.
  const CBlock& b2 = doc.m_blocks[1];
  EXPECT_EQ(b2.m_layer.value, u"L");
  // Two circles of its own and the stray one make three. The count sizes the list, and the block's
  // own circles take the first places, so index 0 has the radius 2.
  ASSERT_EQ(b2.m_entities.m_count[kDxfCircle], 3);
  EXPECT_EQ(b2.m_entities.List<kDxfCircle>()[0].m_radius.value, 2.0);
  EXPECT_EQ(doc.m_entities.m_count[kDxfCircle], 0);
  EXPECT_EQ(doc.FindBlock(u"B1"), 0);  // the first of two
  EXPECT_EQ(doc.FindBlock(u"B2"), 1);
  EXPECT_EQ(doc.FindBlock(u"b2"), -1);
  // A document that has read nothing can be searched too and finds no block.
  EXPECT_EQ(CDxfDocument().FindBlock(u"B1"), -1);
  EXPECT_EQ(doc.m_entities.List<kDxfInsert>().at(0).m_blockName.value, u"B2");
}

TEST(DxfReader, TableLookupsSearchTheCountedRecordsByExactName) {
  // The tables are built by hand in the order the code needs: the count first, then SizeToCounts
  // to make the list, then the names. Indexing the list before it is sized would reach past its
  // end.
  CDxfTables t;
  t.m_count[kLayerTable] = 2;
  t.SizeToCounts();
  t.m_layers[0].m_name = u"Walls";
  t.m_layers[1].m_name = u"Doors";
  // Puts a third record behind a count of two. The search goes by the count and not by the length
  // of the list, so this name must not be found.
  t.m_layers.emplace_back().m_name = u"Uncounted";
  EXPECT_EQ(t.FindLayer(u"Doors"), 1);
  EXPECT_EQ(t.FindLayer(u"walls"), -1);
  EXPECT_EQ(t.FindLayer(u"Uncounted"), -1);
  // Each lookup searches its own table: the name of a layer is not found among the line types.
  EXPECT_EQ(t.FindLineType(u"Walls"), -1);
  EXPECT_EQ(t.FindTextStyle(u""), -1);
}

TEST(DxfReader, RepeatedGroupsFillTheirCountedLists) {
  // Group 73 gives the number of dashes and each 49 starts the next one. The groups 74, 9 and 44
  // belong to the dash started last, so they fill the first dash and leave the second with its
  // defaults.
  const std::string tables = Section("TABLES", Dxf({
      {0, "LTYPE"}, {2, "GAS"}, {73, "2"}, {49, "1.5"}, {74, "2"}, {9, "GAS"}, {44, "0.5"}, {49, "-0.5"},
      {49, "9"},  // a third dash beyond the count
  }));
  const std::string objects = Section("OBJECTS", Dxf({
      {0, "MLINESTYLE"}, {2, "TWO"}, {71, "2"}, {49, "0.5"}, {62, "1"}, {6, "DASHED"}, {49, "-0.5"},
  }));
  // The counts must come before the items they size, and each list has a group that starts an
  // item: 10 for a leader vertex or control point, 11 for a multiline vertex, 74 for an element of
  // it. The data holds items before the count, items beyond it and coordinates with no item
  // started, all of which must be dropped without moving the others.
  const std::string entities = Section("ENTITIES", Dxf({
      {0, "LEADER"}, {76, "3"}, {10, "1"}, {20, "2"}, {30, "3"}, {10, "4"}, {10, "5"}, {10, "6"},
      {0, "LEADER"}, {10, "1"}, {20, "2"}, {76, "2"},
      {0, "SPLINE"}, {72, "8"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
      {40, "1.5E-1"}, {40, "9"}, {41, "1"}, {41, "2"}, {41, "3"}, {20, "99"}, {73, "2"}, {20, "99"}, {10, "1"},
      {20, "2"}, {30, "3"}, {10, "4"}, {20, "5"}, {30, "6"}, {74, "1"}, {11, "7"}, {21, "8"},
      {0, "MLINE"}, {2, "TWO"}, {72, "2"}, {73, "3"}, {11, "1"}, {21, "2"}, {12, "1"}, {13, "0"}, {23, "1"},
      {74, "2"}, {41, "0.5"}, {41, "1.5"}, {41, "2.5"}, {75, "1"}, {42, "7"}, {74, "0"}, {74, "1"}, {41, "3"},
      {74, "1"},  // a fourth element: beyond the style's three
      {11, "10"}, {74, "1"}, {41, "4"},
  })) + Eof();
  const auto reader = Read(tables + objects + entities);
  const CDxfDocument& doc = reader->Document();

  const CDxfTableLtype& gas = doc.m_tables.m_lineTypes.at(0);
  ASSERT_EQ(gas.m_dashCount.value, 2);
  EXPECT_EQ(gas.m_dashes[0].m_length.value, 1.5);
  EXPECT_EQ(gas.m_dashes[0].m_complexType.value, 2);
  EXPECT_EQ(gas.m_dashes[0].m_text.value, u"GAS");  // a group 9 that names no header variable
  EXPECT_EQ(gas.m_dashes[0].m_xOffset.value, 0.5);
  // The dash of 9 is beyond the count of two and must not overwrite this one.
  EXPECT_EQ(gas.m_dashes[1].m_length.value, -0.5);
  EXPECT_EQ(gas.m_dashes[1].m_complexType.value, 0);

  const CMLineStyle& style = doc.m_entities.List<kDxfMLineStyle>().at(0);
  ASSERT_EQ(style.m_elementCount.value, 2);
  EXPECT_EQ(style.m_elements[0].m_color.value, 1);
  EXPECT_EQ(style.m_elements[0].m_lineType.value, u"DASHED");
  EXPECT_EQ(style.m_elements[1].m_offset.value, -0.5);
  EXPECT_EQ(style.m_elements[1].m_lineType.value, u"BYLAYER");

  const auto& leaders = doc.m_entities.List<kDxfLeader>();
  ASSERT_EQ(leaders.at(0).m_vertexCount, 3);
  EXPECT_EQ(leaders[0].m_vertices[0].z.value, 3.0);
  EXPECT_EQ(leaders[0].m_vertices[2].x.value, 5.0);  // the fourth vertex is dropped
  ASSERT_EQ(leaders.at(1).m_vertexCount, 2);
  EXPECT_FALSE(leaders[1].m_vertices[0].x.m_bSet);  // vertices before group 76 are dropped

  const CSpline& s = doc.m_entities.List<kDxfSpline>().at(0);
  // Nine knots are given for a count of eight. The 1.5E-1 is the eighth and the 9 after it is
  // dropped.
  ASSERT_EQ(s.m_knots.size(), 8u);
  EXPECT_EQ(s.m_knots[7].value.value, 0.15);  // both exponent cases
  // Three weights are kept although the spline has two control points: their number follows the
  // groups found, and the count field is set to match.
  EXPECT_EQ(s.m_weights.size(), 3u);
  EXPECT_EQ(s.m_weightCount.value, 3);
  ASSERT_EQ(s.m_controlPoints.size(), 2u);
  EXPECT_EQ(s.m_controlPoints[0].y.value, 2.0);  // the 20 before the first 10 is dropped
  EXPECT_EQ(s.m_controlPoints[1].z.value, 6.0);
  EXPECT_EQ(s.m_fitPoints.at(0).y.value, 8.0);
  EXPECT_EQ(s.m_knotTolerance.value, 1e-7);

  const CMLine& m = doc.m_entities.List<kDxfMLine>().at(0);
  ASSERT_EQ(m.m_vertexCount.value, 2);
  EXPECT_EQ(m.m_elementCount.value, 3);
  const CMLineVertex& v0 = m.m_vertices[0];
  EXPECT_EQ(v0.m_vertex.y.value, 2.0);
  EXPECT_EQ(v0.m_miter.y.value, 1.0);
  // The count of three comes from group 73. The fourth 74 in the data has no place to go and
  // leaves the third element as it was.
  ASSERT_EQ(v0.m_elements.size(), 3u);
  // The element announces two parameters, so the 2.5 that follows is dropped. The fill parameter 7
  // goes to a list of its own, sized by group 75.
  ASSERT_EQ(v0.m_elements[0].m_params.size(), 2u);
  EXPECT_EQ(v0.m_elements[0].m_params[1].value, 1.5);
  EXPECT_EQ(v0.m_elements[0].m_fillParams.at(0).value, 7.0);
  // An announced count of 0 still uses up an element, so the next 74 fills the third and not the
  // second.
  EXPECT_TRUE(v0.m_elements[1].m_params.empty());
  EXPECT_EQ(v0.m_elements[2].m_params.at(0).value, 3.0);
  EXPECT_EQ(m.m_vertices[1].m_vertex.x.value, 10.0);
  // A new vertex starts again at its first element, so the 4 lands at index 0.
  EXPECT_EQ(m.m_vertices[1].m_elements[0].m_params.at(0).value, 4.0);
}

TEST(DxfReader, RepeatedGroupCountsAreBounded) {
  // Huge and negative counts: a list never exceeds 32767 elements, and all lists of a read
  // together stay within a budget that grows with the file.
  std::string body;
  // Each MLINE asks for 32767 vertices of 32767 elements, which is 1,073,676,289 elements for one
  // short record. The cap on a single list would not stop that, so the shared budget has to.
  for (int i = 0; i < 100; ++i)
    body += Dxf({{0, "LEADER"}, {76, "2147483647"}, {0, "SPLINE"}, {72, "99999"}, {73, "-5"},
                 {0, "MLINE"}, {72, "32767"}, {73, "32767"}});
  const std::string file = Entities(body);
  const auto reader = Read(file);
  const CDxfEntitySet& set = reader->Document().m_entities;
  std::int64_t elements = 0;
  for (const CLeader& l : set.List<kDxfLeader>()) {
    EXPECT_LE(l.m_vertices.size(), 32767u);
    // When a list is cut down, its count is cut with it. Code that loops up to the count relies on
    // this to stay inside the list.
    EXPECT_EQ(std::int64_t(l.m_vertices.size()), l.m_vertexCount);
    elements += std::int64_t(l.m_vertices.size());
  }
  for (const CSpline& s : set.List<kDxfSpline>()) {
    EXPECT_EQ(std::int64_t(s.m_knots.size()), s.m_knotCount.value);
    // A negative count, here -5, gives an empty list.
    EXPECT_TRUE(s.m_controlPoints.empty());
    elements += std::int64_t(s.m_knots.size());
  }
  for (const CMLine& m : set.List<kDxfMLine>()) {
    for (const CMLineVertex& v : m.m_vertices) {
      EXPECT_EQ(std::int64_t(v.m_elements.size()), m.m_elementCount.value);
      elements += std::int64_t(v.m_elements.size());
    }
    elements += std::int64_t(m.m_vertices.size());
  }
  // The first leader is read while the budget is still whole, so it gets the full cap for a single
  // list instead of the 2147483647 it asked for.
  EXPECT_EQ(set.List<kDxfLeader>().at(0).m_vertexCount, 32767);
  // The budget is a fixed base plus one element for every four bytes of the file, added up over
  // all lists of the read and not per record.
  EXPECT_LE(elements, kDxfListBudgetBase + std::int64_t(file.size()) / 4);
}

// Bare records, each a few bytes of the file and hundreds of bytes read: a file of them reads
// while its records fit the budget that its size gives and is refused, before its lists are made,
// once they would not. A polyline's vertex list and the entity lists are made once at the size the first pass
// counted.
TEST(DxfReader, RecordsAreBoundedByTheFileSize) {
  const dxftest::TempDir dir;
  struct Case {
    const char* name;
    std::string head, record, tail;
    std::size_t recordBytes;  // what one record takes when read
    std::size_t fitsPercent;  // of the bound: a list grown record by record holds its old and new place
  };
  const Case cases[] = {
      {"vertices", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {66, "1"}}), Dxf({{0, "VERTEX"}, {10, "1"}}),
       Dxf({{0, "SEQEND"}, {0, "ENDSEC"}, {0, "EOF"}}), sizeof(CVertex), 90},
      {"lines", Dxf({{0, "SECTION"}, {2, "ENTITIES"}}), Dxf({{0, "LINE"}}), Dxf({{0, "ENDSEC"}, {0, "EOF"}}), sizeof(CLine), 90},
      {"blocks", Dxf({{0, "SECTION"}, {2, "BLOCKS"}}), Dxf({{0, "BLOCK"}, {0, "ENDBLK"}}), Dxf({{0, "ENDSEC"}, {0, "EOF"}}),
       sizeof(CBlock), 35},
  };
  for (const Case& c : cases) {
    // The count whose records take the whole budget of their file.
    const double perRecord = double(c.recordBytes) - double(kDxfRecordBytesPerFileByte * c.record.size());
    // With n records the need is n times the record size and the budget is the base plus the
    // allowance for n record texts. Both are equal at n = base / net cost. The head and tail of
    // the file are left out, which the distance of the tested counts from the bound makes up for.
    const auto bound = std::size_t(double(kDxfRecordBudgetBase) / perRecord);
    // For a bound of 1000 this tries 900 lines, which must be read, and 1100, which must be
    // refused; for blocks the lower count is 350. Multiplying before dividing keeps the
    // whole-number percentage from falling to 0.
    for (const auto& [count, fits] : {std::pair{bound * c.fitsPercent / 100, true}, std::pair{bound * 11 / 10, false}}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(count));
      std::string bytes = c.head;
      bytes.reserve(bytes.size() + count * c.record.size() + c.tail.size());
      for (std::size_t i = 0; i < count; ++i) bytes += c.record;
      bytes += c.tail;
      const auto file = dir.path() / (std::string(c.name) + ".dxf");
      dxftest::WriteAll(file, bytes);
      CDxfReader reader;
      ASSERT_EQ(reader.ReadFile(plat::FromUtf8(file.string())), fits);
      const CDxfDocument& d = reader.Document();
      if (!fits) {
        ASSERT_EQ(reader.Messages().size(), 1u);
        EXPECT_EQ(reader.Messages()[0].text, kDxfTooManyRecordsText);
        // A refused read leaves its one message to check; the lists are not looked at.
        continue;
      }
      EXPECT_TRUE(reader.Messages().empty());
      // The case is recognised by its record size, so CVertex, CLine and CBlock must differ in
      // size. If two became equal, the wrong list would be checked.
      if (c.recordBytes == sizeof(CVertex)) {
        const CPolyLine& p = d.m_entities.List<kDxfPolyLine>().at(0);
        EXPECT_EQ(p.m_vertices.size(), count);
        // Capacity equal to size shows that the list was made once at its final length; one grown
        // step by step would usually have room to spare.
        EXPECT_EQ(p.m_vertices.capacity(), count);
        EXPECT_EQ(p.m_vertices.back().m_location.x.value, 1.0);
      } else if (c.recordBytes == sizeof(CLine)) {
        EXPECT_EQ(d.m_entities.List<kDxfLine>().size(), count);
      } else {
        EXPECT_EQ(d.m_blocks.size(), count);
      }
    }
  }
}

TEST(DxfReader, ShiftJisTextGoesThroughTheAnsiCodePage) {
  // The bytes 81 40 are the full-width space in Shift-JIS. The literal is split after them so that
  // the 2 of "2.5" is not taken into the hex escape.
  const std::string file = Entities(Dxf({{0, "TEXT"}, {1, "\x93\xfa\x96\x7b"}, {40, "\x81\x40" "2.5"}}));
  CDxfReader japanese(plat::kCodePageJapanese);
  ASSERT_TRUE(japanese.ReadBytes(file));
  EXPECT_EQ(japanese.Encoding(), kDxfEncodingShiftJis);
  const CText& text = japanese.Document().m_entities.List<kDxfText>().at(0);
  EXPECT_EQ(text.m_text.value, u"日本");
  EXPECT_EQ(text.m_height.value, 2.5);  // a full-width space is white space
  CDxfReader western(plat::kCodePageWestern);
  ASSERT_TRUE(western.ReadBytes(file));
  // The same bytes become two characters under the Japanese code page and four under the Western
  // one. The code page comes from the constructor, and finding Shift-JIS in the file does not
  // replace it.
  EXPECT_EQ(western.Document().m_entities.List<kDxfText>().at(0).m_text.value, u"“ú–{");
}

TEST(DxfReader, TextIsKeptWhole) {
  // The emoji lies outside the basic plane and takes two UTF-16 units, so cutting or converting
  // unit by unit would show here. In the second text Dxf adds the line feed after the last
  // carriage return, making it part of the line end, while the one between a and b is content.
  const auto reader = Read(Entities(Dxf({{0, "TEXT"}, {1, "Ω 日本語のテキスト 😀"}, {0, "TEXT"}, {1, " a\rb \r"}})));
  const auto& texts = reader->Document().m_entities.List<kDxfText>();
  EXPECT_EQ(texts.at(0).m_text.value, u"Ω 日本語のテキスト 😀");
  EXPECT_EQ(texts.at(1).m_text.value, u" a\rb ");  // only the carriage return that ends the line goes
}

TEST(DxfReader, EachReadStartsAfresh) {
  dxftest::TempDir dir;
  const auto file = dir.path() / "drawing.dxf";
  dxftest::WriteAll(file, Section("BLOCKS", Dxf({{0, "BLOCK"}, {2, "B"}, {0, "ENDBLK"}})) +
                              Entities(Dxf({{0, "LINE"}})));
  CDxfReader reader;
  // The same reader reads the file twice. Anything carried over from the first read would give two
  // blocks or two lines in the second, in the counts or in the lists, which is why both are
  // checked.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(reader.ReadFile(plat::FromUtf8(file.string())));
    EXPECT_EQ(reader.Document().m_blockCount, 1);
    EXPECT_EQ(reader.Document().m_blocks.size(), 1u);
    EXPECT_EQ(reader.Document().m_entities.m_count[kDxfLine], 1);
  }
  // A failing read on a reader that has already succeeded twice must report its own single
  // message, naming the file.
  EXPECT_FALSE(reader.ReadFile(plat::FromUtf8((dir.path() / "missing.dxf").string())));
  ASSERT_EQ(reader.Messages().size(), 1u);
  EXPECT_NE(reader.Messages()[0].text.find(u"missing.dxf"), std::u16string::npos);
}

}  // namespace
