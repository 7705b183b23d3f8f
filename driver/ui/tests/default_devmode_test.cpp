// The default record of each model build, compared byte for byte with the layout and defaults
// written out here from the settings-block tables (independently of the driver's own table).

#include <gtest/gtest.h>

#include "driver/ui/devmode_handling.h"
#include "platform/base/le_bytes.h"
#include "driver/ui/tests/model_names.h"

namespace {

struct Row {
  int offset;
  int width;  // 1, 2, 4 bytes; texts are given separately
  std::int64_t value;
};

// Public part the driver builds, for K9; other models differ where their lists say.
const std::vector<Row> kPublicK9 = {
    {64, 2, 0x401}, {66, 2, 0x114}, {68, 2, 220}, {70, 2, 788}, {72, 4, 0x0180030F}, {76, 2, 2},
    {78, 2, 258},   {80, 2, 4100},  {82, 2, 1100}, {84, 2, 100}, {86, 2, 1},          {88, 2, 7},
    {90, 2, 400},   {92, 2, 1},     {94, 2, 1},    {96, 2, 400}, {98, 2, 1},          {180, 4, 2},
    {188, 4, 3},    {192, 4, 2},    {196, 4, 1}};

// ExtDMode of K9 (non-zero defaults; every other byte is zero).
const std::vector<Row> kExtK9 = {
    {276, 2, 1}, {410, 2, 1}, {412, 2, 100}, {414, 2, 0x130}, {720, 2, 0x4B39}, {722, 2, 7}, {724, 2, 1},
    {726, 2, 1}, {728, 2, 1},
    // COLORADJUSTMENT: size 24, gammas 10000, reference white 10000
    {730, 2, 24}, {736, 2, 10000}, {738, 2, 10000}, {740, 2, 10000}, {744, 2, 10000},
    {756, 2, 258}, {760, 4, 1100}, {764, 4, 4100}, {768, 2, 2}, {770, 2, 1}, {772, 2, 1}, {780, 2, 5},
    {782, 2, 5}, {784, 2, 1}, {828, 2, 10}, {830, 2, 250}, {832, 4, 50}, {836, 4, 50}, {840, 4, 50},
    {844, 4, 50}, {850, 2, 1}, {852, 4, 0x200000}, {856, 2, 1}, {866, 2, 1}, {868, 2, 1}, {870, 2, 3},
    {872, 2, 1}, {874, 2, 2}, {878, 2, 2}, {880, 2, 1}, {882, 2, 1}, {886, 2, 1}, {890, 2, 29},
    {892, 2, 50}, {894, 2, 35}, {896, 2, 29}, {898, 2, 27}, {900, 2, 24}, {902, 2, 20}, {904, 2, 13},
    {908, 2, 1}, {910, 2, 2360}, {912, 2, 16}, {914, 2, 16}, {920, 2, 5}, {924, 2, 25}, {926, 2, 100},
    {928, 2, 1}, {930, 2, 1}, {932, 2, 1}, {940, 2, 1}, {942, 2, 100}, {944, 2, 100}, {946, 2, 100},
    {948, 2, 100}, {950, 2, 1}, {954, 2, 1}, {956, 2, 4}, {958, 2, 2}, {960, 2, 1}, {964, 4, 3},
    {968, 4, 2}, {992, 4, 1000}, {996, 4, 1000}, {1000, 4, 10}, {1004, 4, 0x28116119}};

// A9: same layout, these values differ.
const std::vector<Row> kExtA9Changes = {
    {720, 2, 0x4139}, {780, 2, 4}, {890, 2, 30}, {892, 2, 43}, {894, 2, 34}, {896, 2, 30}, {898, 2, 28},
    {900, 2, 25}, {904, 2, 20}, {910, 2, 4720}, {950, 2, 0}, {952, 2, 1}, {964, 4, 1}};

// W4: 220..935 as K9 with these values, then its own tail.
const std::vector<Row> kExtW4Changes = {
    {720, 2, 0x5734}, {760, 4, 2100}, {780, 2, 1}, {890, 2, 30}, {892, 2, 43}, {894, 2, 34}, {896, 2, 30},
    {898, 2, 28}, {900, 2, 25}, {904, 2, 20}, {910, 2, 4720}, {926, 2, 86}};
const std::vector<Row> kExtW4Tail = {
    {940, 2, 1}, {942, 2, 4}, {944, 2, 1}, {946, 2, 1}, {952, 4, 3}, {956, 4, 2}, {964, 2, 2}, {966, 2, 1},
    {968, 4, 0x28116119}};

// A7: 220..679 as K9 (version 0x113); K9's 720..934 lie 32 bytes lower; then its tail.
const std::vector<Row> kExtA7 = {
    {276, 2, 1}, {410, 2, 1}, {412, 2, 100}, {414, 2, 0x113}, {688, 2, 0x4137}, {690, 2, 7}, {692, 2, 1},
    {694, 2, 1}, {696, 2, 1}, {698, 2, 24}, {704, 2, 10000}, {706, 2, 10000}, {708, 2, 10000},
    {712, 2, 10000}, {724, 2, 258}, {728, 4, 1100}, {732, 4, 4100}, {736, 2, 2}, {738, 2, 1}, {740, 2, 1},
    {748, 2, 4}, {750, 2, 5}, {752, 2, 1}, {796, 2, 10}, {798, 2, 250}, {800, 4, 50}, {804, 4, 50},
    {808, 4, 50}, {812, 4, 50}, {818, 2, 1}, {820, 4, 0x200000}, {824, 2, 1}, {834, 2, 1}, {836, 2, 1},
    {838, 2, 3}, {840, 2, 1}, {842, 2, 1}, {846, 2, 2}, {848, 2, 1}, {850, 2, 1}, {854, 2, 1},
    {858, 2, 30}, {860, 2, 43}, {862, 2, 34}, {864, 2, 30}, {866, 2, 28}, {868, 2, 25}, {870, 2, 20},
    {872, 2, 20}, {876, 2, 1}, {878, 2, 4720}, {880, 2, 16}, {882, 2, 16}, {888, 2, 5}, {892, 2, 25},
    {894, 2, 86}, {896, 2, 1}, {898, 2, 1}, {900, 2, 1}, {904, 2, 1}, {908, 4, 0x28116119}};

// PrivateDevMode, offsets within the block; K9 values.
const std::vector<Row> kPrivateK9 = {
    {0, 4, 2}, {4, 4, 7},
    {12, 4, 6810}, {16, 4, 3050}, {24, 4, 2260}, {28, 4, 6550}, {36, 4, 1810}, {40, 4, 500},
    {48, 4, 2000}, {52, 4, 2450}, {60, 4, 5210}, {64, 4, 2100}, {72, 4, 4750}, {76, 4, 5100},
    {84, 4, 3324}, {88, 4, 3474}, {92, 4, 10000},
    {96, 4, 10000}, {100, 4, 10000}, {104, 4, 10000},
    {108, 4, 1422}, {112, 4, 952}, {116, 4, 787}, {120, 4, 495}, {124, 4, 324}, {128, 4, 248},
    {132, 4, 1100}, {136, 4, 4100}, {140, 4, 100}, {144, 4, 100}, {148, 4, 1000}, {152, 4, 20000},
    {168, 4, 1}, {176, 4, 1}, {184, 4, 400}};

struct Expected {
  ModelId model;
  std::size_t recordSize;
  std::size_t privateAt;
  const char* modelText;
  std::vector<Row> rows;  // absolute offsets in the record
};

void Apply(std::vector<Row>& rows, const std::vector<Row>& changes) {
  for (const auto& c : changes) {
    bool found = false;
    for (auto& r : rows)
      if (r.offset == c.offset) r = c, found = true;
    if (!found) rows.push_back(c);
  }
}

std::vector<Row> Shifted(const std::vector<Row>& rows, int by) {
  std::vector<Row> out;
  for (auto r : rows) out.push_back({r.offset + by, r.width, r.value});
  return out;
}

Expected Build(ModelId id) {
  Expected e{id, 0, 0, "", kPublicK9};
  std::vector<Row> priv = kPrivateK9;
  switch (id) {
    case ModelId::K9:
      e.recordSize = 1200, e.privateAt = 1008, e.modelText = "Kel QLP-K9";
      Apply(e.rows, kExtK9);
      break;
    case ModelId::A9:
      e.recordSize = 1200, e.privateAt = 1008, e.modelText = "Kel QLP-A9";
      Apply(e.rows, kExtK9);
      Apply(e.rows, kExtA9Changes);
      Apply(e.rows, {{90, 2, 203}, {96, 2, 203}, {188, 4, 1}});
      Apply(priv, {{184, 4, 203}});
      break;
    case ModelId::W4: {
      e.recordSize = 1164, e.privateAt = 972, e.modelText = "Kel QLP-W4";
      for (const auto& r : kExtK9)
        if (r.offset < 936) e.rows.push_back(r);
      Apply(e.rows, kExtW4Changes);
      Apply(e.rows, kExtW4Tail);
      Apply(e.rows, {{66, 2, 0x11E}, {70, 2, 752}, {82, 2, 2100}, {90, 2, 300}, {96, 2, 300}});
      Apply(priv, {{132, 4, 2100}, {144, 4, 300}, {148, 4, 2000}, {184, 4, 203}});
      break;
    }
    case ModelId::A7:
      e.recordSize = 1104, e.privateAt = 912, e.modelText = "Kel QLP-A7";
      Apply(e.rows, kExtA7);
      Apply(e.rows, {{66, 2, 0x11E}, {70, 2, 692}, {72, 4, 0x30F}, {90, 2, 203}, {96, 2, 203}, {188, 4, 0},
                     {192, 4, 0}});
      Apply(priv, {{184, 4, 203}});
      break;
  }
  Apply(e.rows, Shifted(priv, static_cast<int>(e.privateAt)));
  return e;
}

void PutWide(std::vector<std::uint8_t>& b, std::size_t at, std::u16string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) plat::PutU16(b, at + 2 * i, s[i]);
}

class DefaultDevmodeTest : public ::testing::TestWithParam<ModelId> {};

TEST_P(DefaultDevmodeTest, RecordIsByteExact) {
  const Expected e = Build(GetParam());
  std::vector<std::uint8_t> want(e.recordSize, 0);
  for (const auto& r : e.rows) plat::PutLe(want, static_cast<std::size_t>(r.offset), r.width, static_cast<std::uint64_t>(r.value));
  PutWide(want, 0, u"Shop Printer");
  PutWide(want, 102, u"User Define");
  const std::string maker = "Kel Corporation";
  std::copy(maker.begin(), maker.end(), want.begin() + 220);
  const std::string model = e.modelText;
  std::copy(model.begin(), model.end(), want.begin() + 244);

  DevmodeRecord record(GetModelTable(GetParam()));
  ASSERT_EQ(record.bytes().size(), e.recordSize);
  std::fill(record.bytes().begin(), record.bytes().end(), std::uint8_t{0xCC});
  EXPECT_EQ(InitDefaultDevmode(record, nullptr, u"Shop Printer"), 1);
  record.SetSignature();
  for (std::size_t i = 0; i < e.recordSize; ++i)
    ASSERT_EQ(record.bytes()[i], want[i]) << "first difference at byte " << i;
}

TEST_P(DefaultDevmodeTest, PrivateBlockRoundTripsAndIs192Bytes) {
  DevmodeRecord record(GetModelTable(GetParam()));
  InitDefaultDevmode(record, nullptr, u"");
  EXPECT_EQ(record.privateBlock().size(), 192u);
  EXPECT_EQ(record.pdm(), DefaultPrivateDevMode(record.model()));
  std::vector<std::uint8_t> again(192);
  record.pdm().Write(again);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), record.privateBlock().begin()));
}

INSTANTIATE_TEST_SUITE_P(Models, DefaultDevmodeTest, ALL_MODELS, ModelName);

TEST(ExtDModeLayoutTest, EveryFieldLiesInsideItsModelsPrivatePart) {
  for (int m = 0; m < kModelCount; ++m) {
    const ModelTable& model = GetModelTable(static_cast<ModelId>(m));
    std::vector<std::uint8_t> bytes(model.devmodeSize());
    ExtDMode ext(bytes, model);
    for (const auto& spec : ExtDModeFields()) {
      if (!ext.Has(spec.field)) continue;
      const std::size_t end = ext.Offset(spec.field) + (spec.type == ExtType::Text ? spec.count
                              : (spec.type == ExtType::I32 || spec.type == ExtType::U32 ? 4 : 2) * spec.count);
      EXPECT_GE(ext.Offset(spec.field), 220u);
      EXPECT_LE(end, model.devmodeSize()) << "field " << static_cast<int>(spec.field) << " model " << m;
    }
    EXPECT_EQ(ext.Offset(ExtField::extSignature), model.signatureOffset());
  }
}

}  // namespace
