// Drawings written by ezdxf, in R12 and R2000 forms and in UTF-8, UTF-8 with signature and
// Shift-JIS: what the reader keeps must be what ezdxf reads back from the same file. UTF-16 and
// ISO-2022-JP forms of the same drawings are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>

#include "design/dxf/dxf_reader.h"
#include "design/dxf/tests/dxf_test_support.h"
#include "platform/base/text.h"

namespace {

using dxftest::RunCommand;

// Six significant digits on both sides of the comparison: 1234567 prints as 1.23457e+06, and
// values that differ only beyond the sixth digit print alike. The decimal point comes from the
// current C locale, so a dump has to be made under the locale the expected text assumes.
std::string N(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}
std::string P(const CDxfPoint& p) { return N(p.x.value) + " " + N(p.y.value) + " " + N(p.z.value); }
std::string T(const CSet_CString& s) { return plat::ToUtf8(s.value); }

// The separator depends on whether out is still empty, so there is no leading or trailing space
// for items that print something, and an empty list gives an empty string.
template <class List, class F>
std::string Join(const List& list, F&& each) {
  std::string out;
  for (const auto& item : list) out += (out.empty() ? "" : " ") + each(item);
  return out;
}

std::string Common(const CDxfEntity& e) { return T(e.m_layer) + " " + T(e.m_lineType) + " " + std::to_string(e.m_color.value); }

// One Fields overload per entity class, chosen by the element type of the list in DumpKind. Kinds
// without an overload of their own, such as the dimension kinds, go to the one their class
// converts to. The order of the values is part of the compared text.
std::string Fields(const CSolid& e) { return Join(e.m_corner, P); }
std::string Fields(const CTen& e) { return P(e.m_position); }
std::string Fields(const CLine& e) { return P(e.m_start) + " " + P(e.m_end); }
std::string Fields(const CArc& e) {
  return P(e.m_center) + " " + N(e.m_radius.value) + " " + N(e.m_startAngle.value) + " " + N(e.m_endAngle.value);
}
std::string Fields(const CCircle& e) { return P(e.m_center) + " " + N(e.m_radius.value); }
std::string Fields(const CPolyLine& e) {
  // The stored count is printed beside the vertices themselves, so a count that disagrees with the
  // list changes the line.
  return std::to_string(e.m_flags.value) + " " + std::to_string(e.m_vertexCount) + " " +
         Join(e.m_vertices, [](const CVertex& v) { return "(" + P(v.m_location) + " " + N(v.m_bulge.value) + ")"; });
}
// The words between the lists keep them apart. A spline without fit points still prints "fit"
// followed by "w", so a number that lands in the wrong list cannot yield the same line.
std::string Fields(const CSpline& e) {
  auto xyz = [](const auto& q) { return N(q.x.value) + " " + N(q.y.value) + " " + N(q.z.value); };
  return std::to_string(e.m_flags.value) + " " + std::to_string(e.m_degree.value) + " knots " +
         Join(e.m_knots, [](const CKnot& k) { return N(k.value.value); }) + " ctrl " + Join(e.m_controlPoints, xyz) +
         " fit " + Join(e.m_fitPoints, xyz) + " w " + Join(e.m_weights, [](const CSet_double& w) { return N(w.value); });
}
std::string Fields(const CEllipse& e) {
  return P(e.m_center) + " " + P(e.m_majorAxis) + " " + N(e.m_ratio.value) + " " + N(e.m_startParam.value) + " " +
         N(e.m_endParam.value);
}
std::string Fields(const CInsert& e) {
  // The brackets make an empty attribute value visible as TAG=[] and mark where a value with
  // spaces ends.
  return T(e.m_blockName) + " " + P(e.m_insert) + " " + N(e.m_scaleX.value) + " " + N(e.m_scaleY.value) + " " +
         N(e.m_rotation.value) + " " + std::to_string(e.m_attribCount) + " " +
         Join(e.m_attribs, [](const CAttrib& a) { return T(a.m_tag) + "=[" + T(a.m_value) + "]"; });
}
std::string Fields(const CMText& e) {
  // Compares the whole string that FullText() returns, so the line does not show how many chunks
  // hold it.
  return P(e.m_insert) + " " + N(e.m_height.value) + " " + std::to_string(e.m_attachment.value) + " [" +
         plat::ToUtf8(e.FullText()) + "]";
}
std::string Fields(const CText& e) {
  // A style that was not set prints as "-", which keeps a TEXT without a style apart from one
  // whose style name is empty.
  return P(e.m_align1) + " " + N(e.m_height.value) + " " + N(e.m_rotation.value) + " " +
         (e.m_style.m_bSet ? T(e.m_style) : "-") + " [" + T(e.m_text) + "]";
}
std::string Fields(const CDimension& e) { return T(e.m_blockName) + " " + P(e.m_definition) + " [" + T(e.m_text) + "]"; }
std::string Fields(const CLeader& e) {
  return std::to_string(e.m_vertexCount) + " " +
         Join(e.m_vertices, [](const CLeaderVertex& v) { return N(v.x.value) + " " + N(v.y.value) + " " + N(v.z.value); });
}
// For each vertex only the number of its elements is printed, not their contents.
std::string Fields(const CMLine& e) {
  return T(e.m_style) + " " + std::to_string(e.m_vertexCount.value) + " " +
         Join(e.m_vertices, [](const CMLineVertex& v) { return "(" + P(v.m_vertex) + " " + std::to_string(v.m_elements.size()) + ")"; });
}
std::string Fields(const CRay& e) { return P(e.m_base) + " " + P(e.m_direction); }

template <int Kind>
void DumpKind(const CDxfEntitySet& set, const std::string& prefix, const char* name, std::vector<std::string>& out) {
  const auto& list = set.List<Kind>();
  // The bound is the count the reader reports, not the size of the list.
  for (int i = 0; i < set.m_count[Kind]; ++i)
    out.push_back(prefix + " " + name + " " + std::to_string(i) + " " + Common(list[std::size_t(i)]) + " " +
                  Fields(list[std::size_t(i)]));
}

// Entities come out grouped by kind rather than in file order. The test compares the dumps index
// by index, so the order of these calls has to match the Python script; moving one breaks the
// comparison even when the reader is right.
void DumpEntities(const CDxfEntitySet& set, const std::string& prefix, std::vector<std::string>& out) {
  DumpKind<kDxfSolid>(set, prefix, "SOLID", out);
  DumpKind<kDxfPoint>(set, prefix, "POINT", out);
  DumpKind<kDxfTrace>(set, prefix, "TRACE", out);
  DumpKind<kDxfLine>(set, prefix, "LINE", out);
  DumpKind<kDxfArc>(set, prefix, "ARC", out);
  DumpKind<kDxfCircle>(set, prefix, "CIRCLE", out);
  DumpKind<kDxfPolyLine>(set, prefix, "POLYLINE", out);
  DumpKind<kDxfSpline>(set, prefix, "SPLINE", out);
  DumpKind<kDxfEllipse>(set, prefix, "ELLIPSE", out);
  DumpKind<kDxfInsert>(set, prefix, "INSERT", out);
  DumpKind<kDxfMText>(set, prefix, "MTEXT", out);
  DumpKind<kDxfText>(set, prefix, "TEXT", out);
  // The digit after DIMENSION is the dimension type from the low bits of group 70, so aligned is 1
  // and linear is 0. The calls do not run in the order of these digits.
  DumpKind<kDxfDimAligned>(set, prefix, "DIMENSION1", out);
  DumpKind<kDxfDimLinear>(set, prefix, "DIMENSION0", out);
  DumpKind<kDxfDimRadial>(set, prefix, "DIMENSION4", out);
  DumpKind<kDxfDimDiametric>(set, prefix, "DIMENSION3", out);
  DumpKind<kDxfDimAngular>(set, prefix, "DIMENSION2", out);
  DumpKind<kDxfDimAngular3P>(set, prefix, "DIMENSION5", out);
  DumpKind<kDxfDimOrdinate>(set, prefix, "DIMENSION6", out);
  DumpKind<kDxfLeader>(set, prefix, "LEADER", out);
  DumpKind<kDxfMLine>(set, prefix, "MLINE", out);
  DumpKind<kDxfRay>(set, prefix, "RAY", out);
  DumpKind<kDxfXLine>(set, prefix, "XLINE", out);
}

// The same lines as tests/data/dump_with_ezdxf.py prints.
std::vector<std::string> Dump(const CDxfDocument& doc) {
  std::vector<std::string> out;
  const CDxfHeader& h = doc.m_header;
  out.push_back("HEADER $ACADVER " + plat::ToUtf8(h.Get(u"$ACADVER").text));
  const auto& insbase = h.Get(u"$INSBASE").real;
  out.push_back("HEADER $INSBASE " + N(insbase[0]) + " " + N(insbase[1]) + " " + N(insbase[2]));
  out.push_back("HEADER $USERI1 " + std::to_string(h.Get(u"$USERI1").number));
  const CDxfTables& t = doc.m_tables;
  for (int i = 0; i < t.m_count[kLayerTable]; ++i) {
    const CDxfTableLayer& l = t.m_layers[std::size_t(i)];
    out.push_back("LAYER " + T(l.m_name) + " " + std::to_string(l.m_color.value) + " " + T(l.m_lineType));
  }
  for (int i = 0; i < t.m_count[kLineTypeTable]; ++i) {
    const CDxfTableLtype& l = t.m_lineTypes[std::size_t(i)];
    out.push_back("LTYPE " + T(l.m_name) + " " + std::to_string(l.m_dashCount.value) + " " +
                  Join(l.m_dashes, [](const CDxfTableDash& d) { return N(d.m_length.value); }));
  }
  for (int i = 0; i < t.m_count[kTextStyleTable]; ++i) {
    const CDxfTableStyle& s = t.m_textStyles[std::size_t(i)];
    out.push_back("STYLE " + T(s.m_name) + " " + T(s.m_fontFile));
  }
  // Pointers into doc.m_blocks, so sorting copies no block; they stay valid because doc is not
  // changed here.
  std::vector<const CBlock*> blocks;
  for (int i = 0; i < doc.m_blockCount; ++i) {
    const CBlock& b = doc.m_blocks[std::size_t(i)];
    const std::u16string& name = b.m_name.value;
    // Model and paper space blocks are left out of the dump. Paper_Space with its leading sign has
    // 12 characters, so cutting the name to 12 also catches numbered layouts: *Paper_Space0
    // becomes *Paper_Space. An empty name is fine, since substr from position 0 then returns an
    // empty string.
    if (plat::EqualsNoCase(name, u"*Model_Space") || plat::EqualsNoCase(name, u"*Paper_Space") ||
        plat::EqualsNoCase(name.substr(0, 12), u"$MODEL_SPACE") || plat::EqualsNoCase(name.substr(0, 12), u"$PAPER_SPACE") ||
        plat::EqualsNoCase(name.substr(0, 12), u"*Paper_Space"))
      continue;
    blocks.push_back(&b);
  }
  // UTF-8 bytes sort in code point order, as Python strings do. Comparing UTF-16 units would put
  // characters above U+FFFF, stored as surrogates, before those from U+E000 on.
  std::sort(blocks.begin(), blocks.end(), [](const CBlock* a, const CBlock* b) {
    return plat::ToUtf8(a->m_name.value) < plat::ToUtf8(b->m_name.value);
  });
  for (const CBlock* b : blocks) {
    out.push_back("BLOCK " + T(b->m_name) + " " + P(b->m_base) + " [" +
                  Join(b->m_attdefs, [](const CAttdef& a) { return T(a.m_tag); }) + "]");
    DumpEntities(b->m_entities, "IN " + T(b->m_name), out);
  }
  DumpEntities(doc.m_entities, "ENTITY", out);
  // The multiline styles sit in the document's own entity set, but DumpEntities does not print
  // them, so they are added once at the end.
  for (int i = 0; i < doc.m_entities.m_count[kDxfMLineStyle]; ++i) {
    const CMLineStyle& s = doc.m_entities.List<kDxfMLineStyle>()[std::size_t(i)];
    out.push_back("MLINESTYLE " + T(s.m_name) + " " + std::to_string(s.m_elementCount.value));
  }
  return out;
}

// A final newline adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" keeps its empty
// middle one. When the last line has no newline, end is npos and substr cuts the length to what is
// left.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The drawings, written once for all tests of this file.
class EzdxfDrawings : public ::testing::Test {
 protected:
  // status starts at -1, so a command that never sets it counts as failed. Error output is merged
  // into out and shows up in the failure message.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<dxftest::TempDir>();
    int status = -1;
    const std::string out = RunCommand("/usr/bin/python3 '" TAVIK_TEST_DATA "/make_fixtures.py' '" + Dir() + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << "ezdxf (python3-ezdxf) could not write the drawings:\n" << out;
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static std::string Dir() { return dir_->path().string(); }
  static std::string File(const std::string& name) { return Dir() + "/" + name; }

  // Error output is merged here too, so a warning from Python becomes a line of the dump and makes
  // the comparison fail. EXPECT is used because ASSERT cannot return from a function with a
  // result.
  static std::vector<std::string> EzdxfDump(const std::string& file, const std::string& encoding) {
    int status = -1;
    const std::string out =
        RunCommand("/usr/bin/python3 '" TAVIK_TEST_DATA "/dump_with_ezdxf.py' '" + file + "' " + encoding + " 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    return Lines(out);
  }

  static inline std::unique_ptr<dxftest::TempDir> dir_;
};

struct Variant {
  const char* name;
  const char* source;
  const char* make;       // shell command from $SRC to $OUT
  const char* encoding;   // how ezdxf reads the file it compares with
  bool ezdxfReadsSource;  // ezdxf reads the source (it does not take a signature)
  int codePage;
  int detected;
};

// The octal escapes 357 273 277 are the bytes EF BB BF, the UTF-8 signature; the shell's printf
// expands them. The plain UTF-8 rows pass the Western code page and still expect UTF-8 to be
// detected from the content.
const Variant kReadable[] = {
    {"r12_utf8", "r12.dxf", "cp \"$SRC\" \"$OUT\"", "utf-8", false, plat::kCodePageWestern, kDxfEncodingUtf8},
    {"r2000_utf8", "r2000.dxf", "cp \"$SRC\" \"$OUT\"", "utf-8", false, plat::kCodePageWestern, kDxfEncodingUtf8},
    {"r12_signature", "r12.dxf", "{ printf '\\357\\273\\277'; cat \"$SRC\"; } > \"$OUT\"", "utf-8", true,
     plat::kCodePageWestern, kDxfEncodingUtf8Signature},
    {"r2000_signature", "r2000.dxf", "{ printf '\\357\\273\\277'; cat \"$SRC\"; } > \"$OUT\"", "utf-8", true,
     plat::kCodePageWestern, kDxfEncodingUtf8Signature},
    {"r12_shift_jis", "r12.dxf", "iconv -f UTF-8 -t CP932 \"$SRC\" > \"$OUT\"", "cp932", false, plat::kCodePageJapanese,
     kDxfEncodingShiftJis},
    {"r2000_shift_jis", "r2000.dxf", "iconv -f UTF-8 -t CP932 \"$SRC\" > \"$OUT\"", "cp932", false,
     plat::kCodePageJapanese, kDxfEncodingShiftJis},
};

std::string MakeVariant(const std::string& dir, const Variant& v) {
  const std::string out = dir + "/" + v.name + ".dxf";
  int status = -1;
  // The semicolon after the assignments matters: the shell must set SRC and OUT before it expands
  // them in the command. As a prefix of the same command they would be expanded too early.
  const std::string log = RunCommand("SRC='" + dir + "/" + v.source + "' OUT='" + out + "'; " + v.make + " 2>&1", &status);
  EXPECT_EQ(status, 0) << log;
  return out;
}

TEST_F(EzdxfDrawings, ReaderKeepsWhatEzdxfReads) {
  for (const Variant& v : kReadable) {
    SCOPED_TRACE(v.name);
    const std::string file = MakeVariant(Dir(), v);
    CDxfReader reader(v.codePage);
    ASSERT_TRUE(reader.ReadFile(plat::FromUtf8(file)));
    EXPECT_TRUE(reader.Messages().empty());
    EXPECT_EQ(reader.Encoding(), v.detected);
    const std::vector<std::string> ours = Dump(reader.Document());
    const std::vector<std::string> theirs = EzdxfDump(v.ezdxfReadsSource ? File(v.source) : file, v.encoding);
    // Lines are compared before the sizes, so a failure names the first line that differs instead
    // of just two unequal lengths.
    for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) ASSERT_EQ(ours[i], theirs[i]) << "line " << i;
    ASSERT_EQ(ours.size(), theirs.size());
    // Every kind the reader keeps is in the drawings.
    if (std::string(v.source) == "r2000.dxf") {
      // A kind with no entity would pass the comparison above without being tested at all.
      for (int k = 0; k < kDxfKindCount; ++k) EXPECT_GT(reader.Document().m_entities.m_count[std::size_t(k)], 0) << k;
    }
  }
}

// The application may run under the user's own locale: a decimal comma changes no value.
TEST_F(EzdxfDrawings, ReadsTheSameUnderADecimalCommaLocale) {
  const std::u16string file = plat::FromUtf8(File("r2000.dxf"));
  CDxfReader plain;
  ASSERT_TRUE(plain.ReadFile(file));
  // Copied into a string because a later setlocale call may overwrite the storage the returned
  // pointer refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE locale is missing (package locales-all)";
  CDxfReader german;
  // The result is kept and asserted only after the locale is restored. A failing ASSERT here would
  // leave the test at once and keep the German locale for the tests that follow.
  const bool read = german.ReadFile(file);
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_TRUE(read);
  // Both dumps are made after the restore, since N would print 1.5 as "1,5" under the German
  // locale and hide what is tested: the values read.
  EXPECT_EQ(Dump(german.Document()), Dump(plain.Document()));
}

TEST_F(EzdxfDrawings, Utf16AndIso2022JpAreRefused) {
  // With -t UTF-16 iconv writes a signature first, with -t UTF-16BE it does not, and the two rows
  // expect different detected values.
  const Variant refused[] = {
      {"utf16_signature", "r2000.dxf", "iconv -f UTF-8 -t UTF-16 \"$SRC\" > \"$OUT\"", "", false, 0, kDxfEncodingUtf16Le},
      {"utf16be", "r12.dxf", "iconv -f UTF-8 -t UTF-16BE \"$SRC\" > \"$OUT\"", "", false, 0, kDxfEncodingUtf16},
      {"iso2022jp", "r12.dxf", "iconv -f UTF-8 -t ISO-2022-JP \"$SRC\" > \"$OUT\"", "", false, 0, kDxfEncodingIso2022Jp},
  };
  for (const Variant& v : refused) {
    SCOPED_TRACE(v.name);
    const std::string file = MakeVariant(Dir(), v);
    const std::string bytes = dxftest::ReadAll(file);
    // Detection is checked on the raw bytes apart from the reader, so a failure shows whether
    // detecting or refusing went wrong.
    EXPECT_EQ(DetectTextEncoding(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::int32_t(bytes.size())), v.detected);
    CDxfReader reader(plat::kCodePageJapanese);
    EXPECT_FALSE(reader.ReadFile(plat::FromUtf8(file)));
    // ASSERT protects the access to element 0 below.
    ASSERT_EQ(reader.Messages().size(), 1u);
    EXPECT_EQ(reader.Messages()[0].id, 43078u);
    EXPECT_EQ(reader.Messages()[0].text, u"This DXF file uses unsupported encoding.");
    EXPECT_EQ(reader.Document().m_entities.m_count[kDxfLine], 0);
  }
}

}  // namespace
