// Face lookup, enumeration and metrics, checked against fontconfig's own listing and against
// the face files' tables as python3-fonttools reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font_database.h"
#include "platform/gdi/recording_backend.h"
#include "platform/gdi/text_metrics.h"

namespace plat {
namespace {

std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

// Families of outline faces in the sfnt formats that fontconfig lists for a pattern.
std::set<std::u16string> FcFamilies(const std::string& pattern) {
  std::set<std::u16string> families;
  std::istringstream lines(RunCommand("fc-list --format '%{family[0]}|%{fontformat}\\n' '" + pattern + "'"));
  for (std::string line; std::getline(lines, line);) {
    const auto bar = line.find('|');
    if (bar == std::string::npos) continue;
    const std::string format = line.substr(bar + 1);
    if (format == "TrueType" || format == "CFF") families.insert(FromUtf8(line.substr(0, bar)));
  }
  return families;
}

std::shared_ptr<const Font> MakeFont(int height, std::u16string_view face, int weight = 0, bool italic = false,
                                     int charSet = DEFAULT_CHARSET, int width = 0) {
  return Font::Create(height, width, 0, 0, weight, italic, false, false, charSet, OUT_TT_PRECIS, CLIP_LH_ANGLES,
                      PROOF_QUALITY, 0, face);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FontLookup, NamedFacesAndTheirSubstitutes) {
  const std::set<std::u16string> japanese = FcFamilies(":lang=ja:outline=true");
  ASSERT_FALSE(japanese.empty()) << "a Japanese outline face must be installed";
  struct Case {
    std::u16string asked;
    std::u16string served;  // empty: any face covering Japanese
    bool vertical;
  } cases[] = {
      {u"Arial", u"Liberation Sans", false},
      {u"arial", u"Liberation Sans", false},
      {u"Times New Roman", u"Liberation Serif", false},
      {u"Courier New", u"Liberation Mono", false},
      {u"Liberation Sans", u"Liberation Sans", false},
      {u"DejaVu Sans", u"DejaVu Sans", false},
      {u"No Such Face 123", u"Liberation Sans", false},
      {u"MS Gothic", u"", false},
      {u"MS Mincho", u"", false},
      {u"Meiryo", u"", false},
      {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", u"", false},
      {u"@MS Gothic", u"", true},
  };
  for (const Case& c : cases) {
    Dc dc = Dc::CreateRaster(10, 10);
    dc.SelectObject(MakeFont(-20, c.asked));
    std::u16string face = dc.GetTextFace();
    SCOPED_TRACE(ToUtf8(c.asked) + " -> " + ToUtf8(face));
    if (c.vertical) {
      ASSERT_FALSE(face.empty());
      EXPECT_EQ(face[0], u'@');
      face.erase(0, 1);
    }
    if (c.served.empty()) {
      EXPECT_TRUE(japanese.count(face));
      TextMetrics tm;
      ASSERT_TRUE(dc.GetTextMetrics(&tm));
      EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);  // double-byte: the vertical forms apply
    } else {
      EXPECT_EQ(face, c.served);
    }
  }
  // Mincho names go to a serif face, Gothic names to a sans one.
  EXPECT_NE(MakeFont(-20, u"MS Mincho")->FaceUsed(), MakeFont(-20, u"MS Gothic")->FaceUsed());
}

TEST(FontLookup, StyleFileByWeightAndItalic) {
  struct Case {
    int weight;
    bool italic;
    const char* file;
  } cases[] = {{0, false, "LiberationSans-Regular.ttf"},
               {400, false, "LiberationSans-Regular.ttf"},
               {700, false, "LiberationSans-Bold.ttf"},
               {600, false, "LiberationSans-Bold.ttf"},
               {0, true, "LiberationSans-Italic.ttf"},
               {700, true, "LiberationSans-BoldItalic.ttf"}};
  for (const Case& c : cases) {
    const auto font = MakeFont(-20, u"Arial", c.weight, c.italic);
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(EndsWith(font->Resolved().face->File(), c.file)) << font->Resolved().face->File();
    EXPECT_FALSE(font->Resolved().simulateItalic);
  }
  // An upright-only face slants its outlines for italic.
  EXPECT_TRUE(MakeFont(-20, u"MS Gothic", 0, true)->Resolved().simulateItalic);
  // A family without a bold face is emboldened; one with it is not.
  EXPECT_FALSE(MakeFont(-20, u"Arial", 700)->Resolved().simulateBold);
  EXPECT_FALSE(MakeFont(-20, u"MS Gothic", 400)->Resolved().simulateBold);
  EXPECT_TRUE(MakeFont(-20, u"MS Gothic", 700)->Resolved().simulateBold);
}

TEST(FontLookup, CharacterSetsReported) {
  EXPECT_EQ(MakeFont(-20, u"Arial")->Resolved().charSet, ANSI_CHARSET);
  EXPECT_EQ(MakeFont(-20, u"Arial", 0, false, RUSSIAN_CHARSET)->Resolved().charSet, RUSSIAN_CHARSET);
  // A Western face asked for with the Japanese set gives way to a Japanese face.
  const auto japanese = MakeFont(-20, u"Arial", 0, false, SHIFTJIS_CHARSET);
  EXPECT_EQ(japanese->Resolved().charSet, SHIFTJIS_CHARSET);
  EXPECT_TRUE(FcFamilies(":lang=ja:outline=true").count(japanese->FaceUsed()));
}

TEST(FontLookup, FaceNameCutTo31Characters) {
  const std::u16string longName(40, u'x');
  EXPECT_EQ(MakeFont(-10, longName)->GetLogFont().lfFaceName, std::u16string(31, u'x'));
  LogFont lf;
  lf.SetFaceName(longName);
  EXPECT_EQ(lf.lfFaceName.size(), kMaxFaceNameLength);
}

// The font lookup keeps its answers; a kept answer must be the one a fresh lookup gives, for
// descriptions that differ in any one thing the lookup reads.
TEST(FontLookupRepeated, KeptAnswersMatchFreshLookups) {
  struct Case {
    const char16_t* face;
    int weight;
    bool italic;
    int charSet;
  } cases[] = {
      {u"Arial", 0, false, DEFAULT_CHARSET},        {u"Arial", 700, false, DEFAULT_CHARSET},
      {u"Arial", 0, true, DEFAULT_CHARSET},         {u"Arial", 0, false, SHIFTJIS_CHARSET},
      {u"Arial", 0, false, RUSSIAN_CHARSET},        {u"arial", 0, false, DEFAULT_CHARSET},
      {u"Times New Roman", 0, false, DEFAULT_CHARSET}, {u"MS Gothic", 0, false, DEFAULT_CHARSET},
      {u"@MS Gothic", 0, false, DEFAULT_CHARSET},   {u"MS Gothic", 700, true, DEFAULT_CHARSET},
      {u"No Such Face 123", 0, false, DEFAULT_CHARSET}, {u"", 0, false, SHIFTJIS_CHARSET},
      {u"Liberation Sans", 900, false, ANSI_CHARSET},
  };
  auto describe = [](const Case& c) {
    LogFont lf;
    lf.lfHeight = -20;
    lf.lfWeight = c.weight;
    lf.lfItalic = c.italic;
    lf.lfCharSet = c.charSet;
    lf.SetFaceName(c.face);
    return lf;
  };
  auto same = [](const ResolvedFace& a, const ResolvedFace& b) {
    return a.face == b.face && a.vertical == b.vertical && a.charSet == b.charSet &&
           a.simulateItalic == b.simulateItalic && a.simulateBold == b.simulateBold;
  };
  FontDatabase& db = FontDatabase::Instance();
  for (const Case& c : cases) db.Resolve(describe(c));
  std::vector<ResolvedFace> answers;
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.face) + " " + std::to_string(c.weight) + (c.italic ? " italic " : " ") +
                 std::to_string(c.charSet));
    const LogFont lf = describe(c);
    const ResolvedFace kept = db.Resolve(lf), fresh = db.ResolveAfresh(lf);
    ASSERT_TRUE(fresh.face);
    EXPECT_TRUE(same(kept, fresh)) << kept.face->File() << " / " << fresh.face->File();
    // A kept face is the very face a font made from the description reports.
    EXPECT_TRUE(same(Font::Create(lf)->Resolved(), fresh));
    answers.push_back(fresh);
  }
  // The table tells weight, slant, both character sets, the vertical form and names apart.
  for (const auto& [a, b] : {std::pair{0, 1}, {0, 2}, {0, 3}, {0, 4}, {7, 8}, {0, 6}, {7, 9}})
    EXPECT_FALSE(same(answers[std::size_t(a)], answers[std::size_t(b)])) << a << " " << b;
}

// Fonts of equal descriptions share their form realised at a size; that form is the one made
// afresh from the description, and a font differing in anything gets its own.
TEST(FontRealize, EqualFontsShareTheRealisedForm) {
  LogFont base;
  base.lfHeight = -40;
  base.lfWeight = FW_NORMAL;
  base.lfCharSet = DEFAULT_CHARSET;
  base.SetFaceName(u"Liberation Sans");
  std::vector<LogFont> variants(9, base);
  variants[1].lfWeight = FW_BOLD;
  variants[2].lfItalic = true;
  variants[3].lfUnderline = true;
  variants[4].lfStrikeOut = true;
  variants[5].lfEscapement = 900;
  variants[6].lfWidth = 13;
  variants[7].SetFaceName(u"DejaVu Sans");
  variants[8].lfPitchAndFamily = FF_SWISS;
  std::vector<std::shared_ptr<const FontInstance>> realised;
  for (const LogFont& lf : variants) {
    SCOPED_TRACE(realised.size());
    const auto font = Font::Create(lf), twin = Font::Create(lf);
    const auto instance = font->Realize(40, lf.lfWidth);
    ASSERT_TRUE(instance);
    EXPECT_EQ(twin->Realize(40, lf.lfWidth), instance);
    EXPECT_NE(font->Realize(41, lf.lfWidth), instance);
    const FontInstance fresh(lf, font->Resolved(), 40, lf.lfWidth);
    EXPECT_EQ(instance->Description(), fresh.Description());
    EXPECT_EQ(instance->Face().face, fresh.Face().face);
    EXPECT_EQ(instance->Metrics(), fresh.Metrics());
    EXPECT_EQ(instance->OutlineMetrics().otmsUnderscorePosition, fresh.OutlineMetrics().otmsUnderscorePosition);
    EXPECT_EQ(instance->Hinted(), fresh.Hinted());
    EXPECT_EQ(instance->Map(u'W').advance, fresh.Map(u'W').advance);
    for (const auto& other : realised) EXPECT_NE(other, instance);
    realised.push_back(instance);
  }
  // A font given its face keeps that face, whatever the lookup would choose for its description.
  const ResolvedFace dejaVu = Font::Create(variants[7])->Resolved();
  const auto given = Font::CreateResolved(base, dejaVu);
  EXPECT_EQ(given->Realize(40, 0)->Face().face, dejaVu.face);
  EXPECT_NE(given->Realize(40, 0), realised[0]);
}

TEST(FontEnumeration, JapaneseSetListsJapaneseFacesOnceWithoutVerticalNames) {
  const std::vector<FontFamilyEntry> entries = FontDatabase::Instance().Enumerate(SHIFTJIS_CHARSET);
  std::set<std::u16string> names;
  for (const FontFamilyEntry& e : entries) {
    EXPECT_TRUE(names.insert(e.faceName).second) << "duplicate " << ToUtf8(e.faceName);
    EXPECT_NE(e.faceName[0], u'@');
    EXPECT_EQ(e.charSet, SHIFTJIS_CHARSET);
    EXPECT_TRUE(e.trueType);
  }
  EXPECT_EQ(names, FcFamilies(":lang=ja:outline=true"));
}

TEST(FontEnumeration, DefaultSetListsEachFamilyOncePerCharacterSet) {
  const std::vector<FontFamilyEntry> all = FontDatabase::Instance().Enumerate(DEFAULT_CHARSET);
  std::set<std::pair<std::u16string, int>> seen;
  std::map<std::u16string, std::set<int>> sets;
  for (const FontFamilyEntry& e : all) {
    EXPECT_TRUE(seen.insert({e.faceName, e.charSet}).second) << ToUtf8(e.faceName) << " " << e.charSet;
    EXPECT_NE(e.charSet, DEFAULT_CHARSET);
    sets[e.faceName].insert(e.charSet);
  }
  // Every listed family, and only those, is an outline face fontconfig knows.
  std::set<std::u16string> families;
  for (const auto& [name, unused] : sets) families.insert(name);
  EXPECT_EQ(families, FcFamilies(":outline=true"));
  EXPECT_TRUE(sets[u"Liberation Sans"].count(ANSI_CHARSET));
  EXPECT_TRUE(sets[u"Liberation Sans"].count(RUSSIAN_CHARSET));
  EXPECT_TRUE(sets[u"Liberation Sans"].count(GREEK_CHARSET));
  EXPECT_FALSE(sets[u"Liberation Sans"].count(SHIFTJIS_CHARSET));
  EXPECT_TRUE(sets[u"DejaVu Sans"].count(ARABIC_CHARSET));

  // A single character set agrees with fontconfig's languages for it.
  for (int cs : {RUSSIAN_CHARSET, GREEK_CHARSET, HEBREW_CHARSET, ARABIC_CHARSET, THAI_CHARSET}) {
    std::set<std::u16string> listed;
    for (const FontFamilyEntry& e : FontDatabase::Instance().Enumerate(cs)) listed.insert(e.faceName);
    std::string pattern = ":outline=true";
    for (const std::string& lang : FontDatabase::LanguagesOf(cs)) pattern += ":lang=" + lang;
    EXPECT_EQ(listed, FcFamilies(pattern)) << cs;
  }
  // Every listed face, selected by its listed name, is served by itself.
  for (const std::u16string& name : families) EXPECT_EQ(MakeFont(-12, name)->FaceUsed(), name);

  // Asking by name lists only that family.
  for (const FontFamilyEntry& e : FontDatabase::Instance().Enumerate(DEFAULT_CHARSET, u"liberation mono"))
    EXPECT_EQ(e.faceName, u"Liberation Mono");
}

// Symbol and dingbat faces put their symbols on the ASCII codes; they are listed under the symbol
// character set only, whatever languages fontconfig reads into their characters.
TEST(FontEnumeration, SymbolFacesAreListedUnderTheSymbolSet) {
  std::map<std::u16string, std::set<int>> sets;
  for (const FontFamilyEntry& e : FontDatabase::Instance().Enumerate(DEFAULT_CHARSET)) sets[e.faceName].insert(e.charSet);
  std::set<std::u16string> symbolListed;
  for (const FontFamilyEntry& e : FontDatabase::Instance().Enumerate(SYMBOL_CHARSET)) symbolListed.insert(e.faceName);
  const std::set<std::u16string> installed = FcFamilies(":outline=true");
  struct Case {
    std::u16string family;
    bool symbol;
  };
  const Case cases[] = {{u"Standard Symbols PS", true}, {u"D050000L", true},     {u"Liberation Sans", false},
                        {u"Nimbus Sans", false},        {u"DejaVu Sans", false}, {u"IPAGothic", false}};
  int checked = 0;
  for (const Case& c : cases) {
    if (!installed.count(c.family)) continue;  // the check holds for whichever faces are there
    ++checked;
    SCOPED_TRACE(ToUtf8(c.family));
    EXPECT_EQ(symbolListed.count(c.family), c.symbol ? 1u : 0u);
    if (c.symbol) {
      EXPECT_EQ(sets[c.family], std::set<int>{SYMBOL_CHARSET});
      EXPECT_EQ(MakeFont(-20, c.family)->Resolved().charSet, SYMBOL_CHARSET);
    }
  }
  EXPECT_GE(checked, 2);
}

// The listing holds on a machine with more faces too: a face of a script no character set stands
// for and a family name longer than a face name are made here with fonttools (from Liberation
// Sans), added through a fontconfig file of the test's own, and the listing tests run again in a
// child process that sees them.
TEST(FontEnumeration, HoldsWithMoreFacesInstalled) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("more_faces_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string source = MakeFont(-20, u"Liberation Sans")->Resolved().face->File();
  const std::string script =
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "from fontTools import subset\n"
      "source, out = sys.argv[1], sys.argv[2]\n"
      "def named(font, family):\n"
      "    for record in font['name'].names:\n"
      "        if record.nameID in (1, 4, 16): record.string = family\n"
      "        if record.nameID == 6: record.string = family.replace(' ', '')\n"
      "    return font\n"
      "named(TTFont(source), 'Tavik Test Face With A Long Family Name').save(out + '/long.ttf')\n"
      "options = subset.Options()\n"
      "options.name_IDs = ['*']\n"
      "arrows = TTFont(source)\n"
      "subsetter = subset.Subsetter(options)\n"
      "subsetter.populate(unicodes=[0x2190, 0x2191, 0x2192, 0x2193])\n"
      "subsetter.subset(arrows)\n"
      "named(arrows, 'Tavik Arrows').save(out + '/arrows.ttf')\n"
      "print('made')\n";
  if (RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + source + "' '" + dir.string() + "' 2>/dev/null") !=
      "made\n")
    GTEST_SKIP() << "python3-fonttools is not installed";
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                       "<fontconfig>\n<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                                    << "<dir>" << dir.string() << "</dir>\n<cachedir>" << (dir / "cache").string()
                                    << "</cachedir>\n</fontconfig>\n";
  const std::string environment = "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "' ";
  const std::string families = RunCommand(environment + "fc-list --format '%{family[0]}\\n'");
  ASSERT_NE(families.find("Tavik Test Face With A Long Family Name\n"), std::string::npos);
  ASSERT_NE(families.find("Tavik Arrows\n"), std::string::npos);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string output = RunCommand(environment + "'" + self +
                                        "' --gtest_filter='FontEnumeration.DefaultSet*:FontEnumeration.SymbolFaces*:"
                                        "FontEnumeration.Japanese*:FontLookup.*' 2>&1; echo \"exit $?\"");
  EXPECT_NE(output.find("[  PASSED  ] 7 tests."), std::string::npos) << output;
  EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
  std::filesystem::remove_all(dir);
}

// The tables of a face file as fonttools reads them.
std::map<std::string, int> FontToolsTables(const std::string& file) {
  const std::string script =
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "f = TTFont(sys.argv[1])\n"
      "o = f['OS/2']; p = f['post']\n"
      "for k, v in [('em', f['head'].unitsPerEm), ('typoAsc', o.sTypoAscender), ('typoDesc', o.sTypoDescender),\n"
      "             ('typoGap', o.sTypoLineGap), ('winAsc', o.usWinAscent), ('winDesc', o.usWinDescent),\n"
      "             ('ulSize', p.underlineThickness), ('ulPos', p.underlinePosition),\n"
      "             ('soSize', o.yStrikeoutSize), ('soPos', o.yStrikeoutPosition), ('avg', o.xAvgCharWidth)]:\n"
      "    print(k, v)\n";
  std::map<std::string, int> values;
  std::istringstream in(RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + file + "' 2>/dev/null"));
  std::string key;
  int value;
  while (in >> key >> value) values[key] = value;
  return values;
}

TEST(FontMetrics, MatchTheFaceTables) {
  for (const char16_t* face : {u"Liberation Sans", u"Liberation Serif", u"DejaVu Sans", u"MS Gothic"}) {
    const auto probe = MakeFont(-100, face);
    const std::string file = probe->Resolved().face->File();
    SCOPED_TRACE(file);
    const std::map<std::string, int> t = FontToolsTables(file);
    if (t.size() < 11) GTEST_SKIP() << "python3-fonttools is not installed";
    const int em = t.at("em");

    // At one pixel per design unit the metrics are the table values themselves.
    Dc dc = Dc::CreateRaster(10, 10);
    dc.SelectObject(MakeFont(-em, face));
    OutlineTextMetrics otm;
    ASSERT_NE(dc.GetOutlineTextMetrics(&otm), 0u);
    EXPECT_EQ(otm.otmEMSquare, static_cast<unsigned>(em));
    EXPECT_EQ(otm.otmAscent, t.at("typoAsc"));
    EXPECT_EQ(otm.otmDescent, t.at("typoDesc"));
    EXPECT_EQ(otm.otmLineGap, static_cast<unsigned>(t.at("typoGap")));
    EXPECT_EQ(otm.otmsUnderscoreSize, t.at("ulSize"));
    EXPECT_EQ(otm.otmsUnderscorePosition, t.at("ulPos"));
    EXPECT_EQ(otm.otmsStrikeoutSize, static_cast<unsigned>(t.at("soSize")));
    EXPECT_EQ(otm.otmsStrikeoutPosition, t.at("soPos"));
    EXPECT_EQ(otm.otmTextMetrics.tmAscent, t.at("winAsc"));
    EXPECT_EQ(otm.otmTextMetrics.tmDescent, t.at("winDesc"));
    EXPECT_EQ(otm.otmTextMetrics.tmHeight, t.at("winAsc") + t.at("winDesc"));
    EXPECT_EQ(otm.otmTextMetrics.tmInternalLeading, t.at("winAsc") + t.at("winDesc") - em);
    EXPECT_EQ(otm.otmTextMetrics.tmAveCharWidth, t.at("avg"));

    // In tenths of a millimetre at 600 dots per inch: the em square stays in design units, the
    // rest scales, within one logical unit.
    Dc printer = Dc::CreateRecording(RecordingBackend::DefaultCaps());
    printer.SetMapMode(MM_LOMETRIC);
    printer.SelectObject(MakeFont(-70, face));
    ASSERT_NE(printer.GetOutlineTextMetrics(&otm), 0u);
    const double scale = 70.0 / em;
    EXPECT_EQ(otm.otmEMSquare, static_cast<unsigned>(em));
    EXPECT_NEAR(otm.otmAscent, t.at("typoAsc") * scale, 1.0);
    EXPECT_NEAR(otm.otmsUnderscoreSize, t.at("ulSize") * scale, 1.0);
    EXPECT_NEAR(otm.otmsUnderscorePosition, t.at("ulPos") * scale, 1.0);
    EXPECT_NEAR(otm.otmTextMetrics.tmAscent, t.at("winAsc") * scale, 1.0);
    EXPECT_NEAR(otm.otmTextMetrics.tmHeight, (t.at("winAsc") + t.at("winDesc")) * scale, 1.0);
  }
}

// Glyph advances, read once and then kept, are the face's metrics tables as fonttools reads them.
TEST(FontFaceTables, AdvancesMatchTheMetricsTables) {
  const std::string script =
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "f = TTFont(sys.argv[1], fontNumber=int(sys.argv[2]))\n"
      "order = f.getGlyphOrder()\n"
      "for g in map(int, sys.argv[3:]):\n"
      "    n = order[g]\n"
      "    print(g, f['hmtx'][n][0], f['vmtx'][n][0] if 'vmtx' in f else -1)\n";
  for (const char16_t* name : {u"Liberation Sans", u"DejaVu Sans", u"MS Gothic", u"Liberation Mono"}) {
    const FontFace& face = *MakeFont(-20, name)->Resolved().face;
    SCOPED_TRACE(face.File());
    std::string glyphs;
    for (char32_t c : std::u32string(U"AWij 1.\u3042\u30FC\u65E5")) glyphs += " " + std::to_string(face.GlyphIndex(c));
    std::istringstream in(RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + face.File() + "' " +
                                     std::to_string(face.Index()) + glyphs + " 2>/dev/null"));
    unsigned glyph;
    int horizontal, vertical, read = 0;
    while (in >> glyph >> horizontal >> vertical) {
      SCOPED_TRACE(glyph);
      for (int pass = 0; pass < 2; ++pass) {  // read, then kept
        EXPECT_EQ(face.Advance(glyph), horizontal);
        EXPECT_EQ(face.VerticalAdvance(glyph), vertical < 0 ? face.Tables().unitsPerEm : vertical);
      }
      ++read;
    }
    if (read == 0) GTEST_SKIP() << "python3-fonttools is not installed";
    EXPECT_EQ(read, 10);
  }
}

TEST(FontMetrics, CellAndCharacterHeights) {
  Dc dc = Dc::CreateRaster(10, 10);
  for (int height : {12, 50, 500, 2048}) {
    SCOPED_TRACE(height);
    // A positive height is the cell (ascent + descent), a negative one the em.
    dc.SelectObject(MakeFont(height, u"Arial"));
    TextMetrics cell;
    ASSERT_TRUE(dc.GetTextMetrics(&cell));
    EXPECT_NEAR(cell.tmHeight, height, 1);
    EXPECT_EQ(cell.tmHeight, cell.tmAscent + cell.tmDescent);
    EXPECT_GT(cell.tmInternalLeading, 0);
    dc.SelectObject(MakeFont(-height, u"Arial"));
    TextMetrics em;
    ASSERT_TRUE(dc.GetTextMetrics(&em));
    EXPECT_EQ(em.tmHeight - em.tmInternalLeading, height);
    EXPECT_GT(em.tmHeight, cell.tmHeight);
  }
  // Weight, style and the set asked for travel into the metrics.
  dc.SelectObject(Font::Create(-30, 0, 0, 0, FW_BOLD, true, true, true, ANSI_CHARSET, OUT_TT_PRECIS, 0,
                               PROOF_QUALITY, 0, u"Arial"));
  TextMetrics tm;
  ASSERT_TRUE(dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_TRUE(tm.tmItalic);
  EXPECT_TRUE(tm.tmUnderlined);
  EXPECT_TRUE(tm.tmStruckOut);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
}

TEST(FontMetrics, FollowTheMapping) {
  // 1 logical unit = 1/4 pixel: a 200-unit font is 50 pixels, its metrics come back in units.
  Dc pixels = Dc::CreateRaster(10, 10);
  pixels.SelectObject(MakeFont(-50, u"Arial"));
  Dc scaled = Dc::CreateRaster(10, 10);
  scaled.SetMapMode(MM_ANISOTROPIC);
  scaled.SetWindowExt(4, 4);
  scaled.SetViewportExt(1, 1);
  scaled.SelectObject(MakeFont(-200, u"Arial"));
  TextMetrics a, b;
  ASSERT_TRUE(pixels.GetTextMetrics(&a));
  ASSERT_TRUE(scaled.GetTextMetrics(&b));
  EXPECT_EQ(b.tmHeight, 4 * a.tmHeight);
  EXPECT_EQ(b.tmAscent, 4 * a.tmAscent);
  EXPECT_EQ(b.tmAveCharWidth, 4 * a.tmAveCharWidth);
  EXPECT_EQ(scaled.GetTextExtent(u"Mapping").cx, 4 * pixels.GetTextExtent(u"Mapping").cx);

  // A y axis pointing up changes nothing in the sizes.
  Dc up = Dc::CreateRaster(10, 10);
  up.SetMapMode(MM_ANISOTROPIC);
  up.SetWindowExt(4, -4);
  up.SetViewportExt(1, 1);
  up.SelectObject(MakeFont(-200, u"Arial"));
  TextMetrics c;
  ASSERT_TRUE(up.GetTextMetrics(&c));
  EXPECT_EQ(c.tmHeight, b.tmHeight);
  EXPECT_EQ(up.GetTextExtent(u"Mapping"), scaled.GetTextExtent(u"Mapping"));
}

TEST(FontMetrics, WidthScalesTheAverageCharacter) {
  Dc dc = Dc::CreateRaster(10, 10);
  dc.SelectObject(MakeFont(-100, u"Arial"));
  TextMetrics natural;
  ASSERT_TRUE(dc.GetTextMetrics(&natural));
  const int naturalWidth = dc.GetTextExtent(u"WIDTH").cx;
  dc.SelectObject(MakeFont(-100, u"Arial", 0, false, DEFAULT_CHARSET, 2 * natural.tmAveCharWidth));
  TextMetrics wide;
  ASSERT_TRUE(dc.GetTextMetrics(&wide));
  EXPECT_EQ(wide.tmAveCharWidth, 2 * natural.tmAveCharWidth);
  EXPECT_EQ(wide.tmHeight, natural.tmHeight);
  EXPECT_NEAR(dc.GetTextExtent(u"WIDTH").cx, 2 * naturalWidth, 5);
}

TEST(FontFaceTables, VerticalSubstitutesMatchTheSubstitutionTable) {
  const auto font = MakeFont(-100, u"@MS Gothic");
  const FontFace& face = *font->Resolved().face;
  const std::string script =
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "f = TTFont(sys.argv[1]); cmap = f.getBestCmap(); g = f['GSUB'].table\n"
      "subst = {}\n"
      "for fr in g.FeatureList.FeatureRecord:\n"
      "    if fr.FeatureTag == 'vert':\n"
      "        for i in fr.Feature.LookupListIndex:\n"
      "            for st in g.LookupList.Lookup[i].SubTable:\n"
      "                if hasattr(st, 'ExtSubTable'): st = st.ExtSubTable\n"
      "                subst.update(getattr(st, 'mapping', {}))\n"
      "for c in (0xFF08, 0x30FC, 0x3001, 0x3002, 0x3041, 0x6F22):\n"
      "    n = cmap[c]\n"
      "    print(c, f.getGlyphID(n), f.getGlyphID(subst.get(n, n)))\n";
  std::istringstream in(RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + face.File() + "' 2>/dev/null"));
  int count = 0, substituted = 0;
  long c;
  unsigned plain, vertical;
  while (in >> c >> plain >> vertical) {
    ++count;
    EXPECT_EQ(face.GlyphIndex(static_cast<char32_t>(c)), plain) << c;
    EXPECT_EQ(face.VerticalGlyph(plain), vertical) << c;
    if (plain != vertical) ++substituted;
  }
  if (count == 0) GTEST_SKIP() << "python3-fonttools is not installed";
  EXPECT_EQ(count, 6);
  EXPECT_GE(substituted, 3);  // brackets, long vowel mark and punctuation have vertical forms
}

std::vector<std::uint8_t> ReadSeed(const char* name) {
  const std::string path = std::string(TAVIK_TEST_DATA) + "/../../fuzz/gsub_corpus/" + name;
  std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(path.c_str(), "rb"), fclose);
  std::vector<std::uint8_t> bytes;
  if (!f) return bytes;
  for (int c; (c = fgetc(f.get())) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

TEST(FontFaceTables, SubstitutionTableFormats) {
  // Hand-built tables (fuzz/make_gsub_seeds.py): "vrt2" through an extension lookup with a
  // format 2 substitution over a range coverage, and "vert" with a format 1 delta.
  const std::vector<std::uint8_t> both = ReadSeed("seed0.bin");
  ASSERT_EQ(both.size(), 100u);
  using Map = std::unordered_map<unsigned, unsigned>;
  EXPECT_EQ(ReadVerticalSubstitutes(both), (Map{{10, 200}, {11, 201}, {12, 202}}));
  EXPECT_EQ(ReadVerticalSubstitutes(ReadSeed("seed1.bin")), (Map{{5, 105}}));  // no "vrt2": "vert"
  // Cut anywhere, a table gives at most what it holds and never reads past its end.
  for (std::size_t n = 0; n < both.size(); ++n)
    EXPECT_LE(ReadVerticalSubstitutes(std::span<const std::uint8_t>(both.data(), n)).size(), 3u) << n;
}

}  // namespace
}  // namespace plat
