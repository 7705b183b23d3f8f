/*
 * Checks the answers the driver gives about a printer: capability numbers and lists, the form
 * names, the cut resolution and the colour profile name. Most tests store settings in a
 * StoredPrinter and query it without a caller DEVMODE, so the answer has to come from the stored
 * public DEVMODE and private block together. The paper size test goes the other way: it has no
 * printer and passes a DEVMODE of its own. Expected numbers are written out per model, so a change
 * to a model table has to be repeated here.
 */
#include <gtest/gtest.h>

#include "driver/ui/device_caps.h"
#include "driver/ui/devmode_handling.h"
#include "driver/ui/tests/fake_printer.h"
#include "driver/ui/tests/model_names.h"
#include "platform/base/le_bytes.h"

using namespace plat;
using F = ExtField;

namespace {

// A printer whose stored settings are the defaults with the given changes.
struct StoredPrinter {
  const ModelTable& m;
  FakePrinter printer;
  // Order matters: the defaults would overwrite earlier changes, and BuildPublicDevmode runs after
  // the changes so that the public fields agree with them. Both stored parts are then taken from
  // this one record.
  explicit StoredPrinter(ModelId id, std::initializer_list<std::pair<F, std::int64_t>> changes = {}) : m(GetModelTable(id)) {
    DevmodeRecord r(m);
    InitDefaultDevmode(r, nullptr, u"Label Printer");
    r.SetSignature();
    for (auto [f, v] : changes) r.Set(f, v);
    BuildPublicDevmode(r, nullptr, u"Label Printer");
    printer.info.devMode.assign(r.devmode().begin(), r.devmode().end());
    // LoadPrivateDevMode uses stored settings only when this value holds the full block, so a
    // printer without it would load the defaults and ignore the changes.
    printer.data[u"Private DevMode"] = {REG_BINARY, {r.privateBlock().begin(), r.privateBlock().end()}};
  }
  // Without a buffer the call gets a null pointer and size 0 and returns a count or a packed
  // number; with one, the list or pair is written into it. The size is in bytes.
  std::int32_t Ask(int cap, std::vector<std::uint8_t>* out = nullptr) {
    return DeviceCapabilities(m, &printer, u"Label Printer", cap, out ? out->data() : nullptr, out ? out->size() : 0,
                              nullptr, 0);
  }
  // Each entry is two 32-bit numbers, at 8 * i and 8 * i + 4. The buffer holds 16 entries, and the
  // longest list expected below has 7. A refusal of -1 skips the loop and gives an empty list.
  std::vector<std::pair<int, int>> Resolutions() {
    std::vector<std::uint8_t> buf(8 * 16);
    const int n = Ask(DC_ENUMRESOLUTIONS, &buf);
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(GetI32(buf, 8 * i), GetI32(buf, 8 * i + 4));
    return out;
  }
};

// The wanted value is signed because -1 is the answer to a capability that is refused.
struct ScalarCase { ModelId model; int cap; std::int32_t want; };

class ScalarCapsTest : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(ScalarCapsTest, AnswersTheTable) {
  StoredPrinter s(GetParam().model);
  EXPECT_EQ(s.Ask(GetParam().cap), GetParam().want);
}

std::vector<ScalarCase> ScalarCases() {
  std::vector<ScalarCase> cases;
  // extra is the private part behind the 220-byte public DEVMODE, so K9 hands out 220 + 788 = 1008
  // bytes in all.
  const struct { ModelId id; std::int32_t fields, extra, driver, maxX; } models[] = {
      {ModelId::K9, 0x0180030F, 788, 0x114, 1100}, {ModelId::A9, 0x0180030F, 788, 0x114, 1100},
      {ModelId::W4, 0x0180030F, 752, 0x11E, 2100}, {ModelId::A7, 0x0000030F, 692, 0x11E, 1100}};
  for (const auto& m : models) {
    // The smallest sheet includes the default feed margin of 100: 300 + 100 for W4, 100 + 100 for
    // the others.
    const std::int32_t minY = m.id == ModelId::W4 ? 400 : 200;
    // Extents asked for without a buffer come back packed, length in the high word and width in
    // the low one; 20100 << 16 still fits a positive 32-bit number.
    cases.insert(cases.end(), {
        {m.id, DC_FIELDS, m.fields}, {m.id, DC_SIZE, 220}, {m.id, DC_EXTRA, m.extra}, {m.id, DC_VERSION, 0x401},
        {m.id, DC_DRIVER, m.driver}, {m.id, DC_PAPERS, 1}, {m.id, DC_PAPERSIZE, 1}, {m.id, DC_BINS, 1},
        {m.id, DC_BINNAMES, 1}, {m.id, DC_PAPERNAMES, 1}, {m.id, DC_MEDIAREADY, 1}, {m.id, DC_DUPLEX, 0},
        {m.id, DC_COLLATE, 0}, {m.id, DC_STAPLE, 0}, {m.id, DC_COLORDEVICE, 0}, {m.id, DC_TRUETYPE, 1},
        {m.id, DC_ORIENTATION, 270}, {m.id, DC_COPIES, 300}, {m.id, DC_ENUMRESOLUTIONS, 1},
        {m.id, DC_MINEXTENT, (minY << 16) | 200}, {m.id, DC_MAXEXTENT, (20100 << 16) | m.maxX},
        {m.id, DC_FILEDEPENDENCIES, -1}, {m.id, DC_BINADJUST, -1}, {m.id, 20, -1}, {m.id, 34, -1},
        {m.id, 0, -1}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ScalarCapsTest, ::testing::ValuesIn(ScalarCases()));

// Both limits move with the same feed margin: minY is 100 + margin and maxY is 20000 + margin.
// Printing with automatic and full cut feeds 1120, or 1080 with extFullCutLong off, which gives
// 1220 and 21120 or 1180 and 21080. Cutting feeds 150 with automatic cut and 50 without. In the
// last row the full cut has no effect because automatic cut is off, so the margin is back to 100.
TEST(DeviceCapsTest, ExtentsFollowTheFeedMargin) {
  struct Case { int autoCut, fullCut, fullLong, mode; std::int32_t minY, maxY; };
  const Case cases[] = {
      {1, 0, 1, 1, 200, 20100}, {1, 1, 1, 1, 1220, 21120}, {1, 1, 0, 1, 1180, 21080},
      {1, 0, 1, 2, 250, 20150}, {0, 0, 1, 2, 150, 20050}, {0, 1, 1, 1, 200, 20100}};
  for (const auto& c : cases) {
    StoredPrinter s(ModelId::K9, {{F::extAutoCut, c.autoCut}, {F::extFullCutFeed, c.fullCut}, {F::extFullCutLong, c.fullLong},
                          {F::extOutputMode, c.mode}});
    // With a buffer the extent is not packed but written as two 32-bit numbers, width first.
    std::vector<std::uint8_t> buf(8);
    s.Ask(DC_MINEXTENT, &buf);
    EXPECT_EQ(GetI32(buf, 0), 200);
    EXPECT_EQ(GetI32(buf, 4), c.minY);
    s.Ask(DC_MAXEXTENT, &buf);
    EXPECT_EQ(GetI32(buf, 0), 1100);
    EXPECT_EQ(GetI32(buf, 4), c.maxY);
  }
  // The default answer is 270; with extRotate90 off it becomes 90.
  StoredPrinter portrait(ModelId::K9, {{F::extRotate90, 0}});
  EXPECT_EQ(portrait.Ask(DC_ORIENTATION), 90);
}

// The switch lives in the private block alone, so only that value is replaced and the stored
// DEVMODE stays as it was. The mask keeps the low word, the width, which rises from 1100 to 10090.
TEST(DeviceCapsTest, WideExtentReportsTheWidestSheet) {
  StoredPrinter s(ModelId::K9);
  DevmodeRecord r(s.m);
  auto pdm = DefaultPrivateDevMode(s.m);
  pdm.pdmWideExtent = 1;
  // 192 bytes is the full private block; a shorter one would not be loaded.
  std::vector<std::uint8_t> block(192);
  pdm.Write(block);
  s.printer.data[u"Private DevMode"] = {REG_BINARY, block};
  EXPECT_EQ(s.Ask(DC_MAXEXTENT) & 0xFFFF, 10090);
}

TEST(DeviceCapsTest, ResolutionRule) {
  using R = std::vector<std::pair<int, int>>;
  // Printing offers row 0 alone. Cutting with extImageCorrectB set offers the whole table, with
  // the repeated 400 dpi row kept, since a position in this list is also the value of
  // extResolutionIndex.
  EXPECT_EQ(StoredPrinter(ModelId::K9).Resolutions(), (R{{400, 400}}));
  EXPECT_EQ(StoredPrinter(ModelId::A9).Resolutions(), (R{{203, 203}}));
  EXPECT_EQ(StoredPrinter(ModelId::K9, {{F::extOutputMode, 2}, {F::extImageCorrectB, 1}}).Resolutions(),
            (R{{400, 400}, {400, 400}, {1016, 1016}, {508, 508}, {338, 338}, {254, 254}, {127, 127}}));
  // at(1) throws on a list of one row, so this also checks that A7 offers more than row 0 when
  // cutting.
  EXPECT_EQ(StoredPrinter(ModelId::A7, {{F::extOutputMode, 2}, {F::extImageCorrectB, 1}}).Resolutions().at(1),
            (std::pair{406, 406}));
  // Cutting with the automatic cut resolution: by the sheet length (4100 gives 508 dpi).
  EXPECT_EQ(StoredPrinter(ModelId::K9, {{F::extOutputMode, 2}}).Resolutions(), (R{{508, 508}}));
  // A label or cut-frame job of the application cuts at row 0.
  EXPECT_EQ(StoredPrinter(ModelId::K9, {{F::extOutputMode, 2}, {F::extAppMarker, 2001}, {F::extAppFlags, 0x8}}).Resolutions(),
            (R{{400, 400}}));
  for (int mode : {1, 2})
    EXPECT_EQ(StoredPrinter(ModelId::W4, {{F::extOutputMode, mode}, {F::extImageCorrectB, 1}}).Resolutions(), (R{{300, 300}}));
}

// The longer the sheet, the lower the resolution. 4096 and 8192 already belong to the next step,
// and the last step starts at 12312, not at 3 * 4096 = 12288. A negative length counts as short
// and gets 1016.
TEST(DeviceCapsTest, AutoCutResolutionByLength) {
  const std::pair<int, int> cases[] = {{4095, 1016}, {4096, 508}, {8191, 508}, {8192, 338}, {12311, 338},
                                       {12312, 254}, {-5, 1016}};
  DevmodeRecord r(GetModelTable(ModelId::K9));
  for (auto [length, dpi] : cases) {
    // Written straight into the public part, because the length is read from there.
    PutI16(r.devmode(), dmoff::PaperLength, static_cast<std::int16_t>(length));
    EXPECT_EQ(GetAutoCutResolution(r), dpi) << length;
  }
}

// A paper name takes 64 characters of two bytes, so 128 bytes are just enough and 127 are refused.
// Ids are 16-bit numbers, and a bin name takes 24 characters.
TEST(DeviceCapsTest, ListsAndTheirBuffers) {
  StoredPrinter s(ModelId::K9);
  std::vector<std::uint8_t> buf(128);
  EXPECT_EQ(s.Ask(DC_PAPERS, &buf), 1);
  EXPECT_EQ(GetI16(buf, 0), 258);
  EXPECT_EQ(s.Ask(DC_BINS, &buf), 1);
  EXPECT_EQ(GetI16(buf, 0), 7);
  EXPECT_EQ(s.Ask(DC_BINNAMES, &buf), 1);
  EXPECT_EQ(GetWideText(buf, 0, 24), u"Auto");
  EXPECT_EQ(s.Ask(DC_PAPERNAMES, &buf), 1);
  EXPECT_EQ(GetWideText(buf, 0, 64), u"User Define");
  std::vector<std::uint8_t> small(127);
  EXPECT_EQ(s.Ask(DC_PAPERNAMES, &small), -1);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(DeviceCapsTest, PaperSizeIsTheSheetOfTheMergedSettings) {
  // An application block for a 60 mm x 300 mm output: the sheet with its margins.
  const ModelTable& m = GetModelTable(ModelId::K9);
  DevmodeRecord r(m);
  InitDefaultDevmode(r, nullptr, u"Label Printer");
  r.SetSignature();
  std::vector<std::uint8_t> d(r.devmode().begin(), r.devmode().end());
  // Offsets are the 220 bytes of the public part plus the private offset: 58 holds the marker, 56
  // the output mode, 96 the width and 100 the length, both in tenths of a millimetre.
  PutI16(d, 220 + 58, 2001);
  PutI16(d, 220 + 56, 1);
  PutI32(d, 220 + 96, 600);
  PutI32(d, 220 + 100, 3000);
  std::vector<std::uint8_t> buf(8);
  ASSERT_EQ(DeviceCapabilities(m, nullptr, u"Label Printer", DC_PAPERSIZE, buf.data(), buf.size(), d.data(), d.size()), 1);
  // The width stays at the sheet's 1100 whatever the 600 says; the length is 3000 plus the
  // printing margin of 100.
  EXPECT_EQ(GetI32(buf, 0), 1100);
  EXPECT_EQ(GetI32(buf, 4), 3100);
  // A malformed DEVMODE is refused.
  EXPECT_EQ(DeviceCapabilities(m, nullptr, u"Label Printer", DC_COPIES, nullptr, 0, d.data(), 100), -1);
}

// Here the buffer size counts characters, not bytes: a name needs 64, so 63 is refused, while a
// null buffer just asks for the count. The '#' filling shows that a name is written within its 64
// characters and nothing behind them is touched.
TEST(SplDeviceCapsTest, FormNamesOnly) {
  const ModelTable& m = GetModelTable(ModelId::K9);
  std::vector<char16_t> buf(130, u'#');
  EXPECT_EQ(SplDeviceCaps(m, nullptr, u"P", DC_PAPERNAMES, nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(SplDeviceCaps(m, nullptr, u"P", DC_PAPERNAMES, buf.data(), 63, nullptr, 0), -1);
  EXPECT_EQ(SplDeviceCaps(m, nullptr, u"P", DC_MEDIAREADY, buf.data(), 130, nullptr, 0), 1);
  EXPECT_EQ(std::u16string(buf.data()), u"User Define");
  EXPECT_EQ(buf[63], u'\0');
  EXPECT_EQ(buf[64], u'#');
  EXPECT_EQ(SplDeviceCaps(m, nullptr, u"P", DC_PAPERS, buf.data(), 130, nullptr, 0), -1);
}

// Model, method and profile decide together: method 2 yields a name on K9 and W4, method 3 yields
// none on K9, and A9 and A7 give none.
TEST(QueryColorProfileTest, HostColourManagementNamesTheProfile) {
  struct Case { ModelId model; std::uint32_t method, profile; const char16_t* want; };
  const Case cases[] = {
      {ModelId::K9, 2, 0, u"qlk9icm.icm"}, {ModelId::K9, 2, 1, u"qlk9icmg.icm"}, {ModelId::W4, 2, 1, u"qlw4icmg.icm"},
      {ModelId::K9, 3, 0, nullptr}, {ModelId::A9, 2, 0, nullptr}, {ModelId::A7, 2, 0, nullptr}};
  for (const auto& c : cases) {
    StoredPrinter s(c.model);
    // Only a table with colour management gets the two fields set. The stored private block stays
    // in place, since the DEVMODE alone would not be loaded.
    if (s.m.colourManagement) {
      DevmodeRecord r(s.m);
      InitDefaultDevmode(r, nullptr, u"");
      r.SetSignature();
      r.Set(F::extIcmMethod, c.method);
      r.Set(F::extIcmProfile, c.profile);
      s.printer.info.devMode.assign(r.devmode().begin(), r.devmode().end());
    }
    char16_t name[64] = {};
    std::uint32_t bytes = sizeof(name), flags = 0;
    const bool ok = QueryColorProfile(s.m, &s.printer, nullptr, 0, QCP_DEVICEPROFILE, name, &bytes, &flags);
    EXPECT_EQ(ok, c.want != nullptr);
    if (c.want) {
      EXPECT_EQ(std::u16string(name), c.want);
      // The count leaves out the terminator: the 11 characters of qlk9icm.icm give 22 bytes, so a
      // buffer of 22 is refused below with 24 as the size needed.
      EXPECT_EQ(bytes, std::char_traits<char16_t>::length(c.want) * 2);
      EXPECT_EQ(flags, QCP_PROFILEDISK);
      // Too small for the name and its terminator: refused with the size needed.
      std::uint32_t small = bytes;
      EXPECT_FALSE(QueryColorProfile(s.m, &s.printer, nullptr, 0, QCP_DEVICEPROFILE, name, &small, &flags));
      EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
      EXPECT_EQ(small, bytes + 2);
      EXPECT_FALSE(QueryColorProfile(s.m, &s.printer, nullptr, 0, 1, name, &bytes, &flags));
    } else {
      EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    }
  }
}

}  // namespace
