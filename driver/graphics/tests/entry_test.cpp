// The exported entry of each model library, loaded as the engine loads it.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "driver/graphics/driver_entry.h"
#include "platform/ddi/ddi_types.h"
#include "platform/spool/last_error.h"
#include "platform/system/library.h"

namespace {

using namespace plat;

// One model library under test: where it lies, how many hooks its table must have, and the name
// its tests carry.
struct Build {
  const char* path;
  std::size_t hooks;
  const char* name;
};
// GoogleTest finds this overload by the type's namespace and prints the model's name in messages,
// not the raw bytes of the struct.
void PrintTo(const Build& b, std::ostream* out) { *out << b.name; }

// The A7 has 34 hooks because it lacks the last three indices of kOrder, 64 to 66.
const Build kBuilds[] = {{QLK9GDI_PATH, 37, "K9"}, {QLA9GDI_PATH, 37, "A9"}, {QLW4GDI_PATH, 37, "W4"}, {QLA7GDI_PATH, 34, "A7"}};

// The hook table's function indices in the order the engine receives them.
constexpr std::array<std::uint32_t, 37> kOrder = {8,  0,  7,  1,  2,  3,  4,  18, 20, 19, 71, 68, 70,
                                                  69, 74, 38, 88, 23, 37, 17, 15, 16, 31, 14, 35, 33,
                                                  32, 34, 57, 58, 26, 27, 28, 24, 64, 65, 66};

class EntryTest : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    std::string error;
    library_ = Library::Load(FromUtf8Path(GetParam().path), &error);
    ASSERT_TRUE(library_) << error;
    enable_ = library_->Function<PfnDrvEnableDriver>("DrvEnableDriver");
    query_ = library_->Function<PfnDrvQueryDriverInfo>("DrvQueryDriverInfo");
    ASSERT_TRUE(enable_ && query_);
  }
  static std::u16string FromUtf8Path(const char* p) { return std::u16string(p, p + std::char_traits<char>::length(p)); }

  // Keeps the library loaded while the two function pointers below, which point into it, are in
  // use.
  std::unique_ptr<Library> library_;
  PfnDrvEnableDriver* enable_ = nullptr;
  PfnDrvQueryDriverInfo* query_ = nullptr;
};

TEST_P(EntryTest, EnablesWithTheBuildsHookTableInOrder) {
  DrvEnableData data;
  ASSERT_TRUE(enable_(0x30101, 16, &data));
  EXPECT_EQ(data.iDriverVersion, 0x30101u);
  ASSERT_EQ(data.c, GetParam().hooks);
  // The assertion on the count keeps the index inside kOrder. For the A7 only the first 34 entries
  // are compared, so its table must be the same list cut short at the end.
  for (std::uint32_t i = 0; i < data.c; ++i) {
    EXPECT_EQ(data.pdrvfn[i].iFunc, kOrder[i]) << "entry " << i;
    EXPECT_NE(data.pdrvfn[i].pfn, nullptr);
  }
  // The ICM checks share the delete handler; the synchronisation entries share the empty one.
  if (data.c == 37) {
    EXPECT_EQ(data.pdrvfn[35].pfn, data.pdrvfn[36].pfn);
  }
  // Entry 15 is function 38 and entry 0 is function 8.
  EXPECT_EQ(data.pdrvfn[15].pfn, data.pdrvfn[0].pfn);
}

TEST_P(EntryTest, RefusesAnOlderEngineOrAShortBuffer) {
  // Each pair is one below the accepted version or size, with the other value left good, so each
  // limit is tested alone.
  for (auto [version, size] : {std::pair<std::uint32_t, std::uint32_t>{0x30100, 16}, {0x30101, 15}}) {
    DrvEnableData data;
    SetLastError(0);
    EXPECT_FALSE(enable_(version, size, &data));
    EXPECT_EQ(GetLastError(), ERROR_BAD_DRIVER_LEVEL);
    EXPECT_EQ(data.c, 0u);
  }
}

TEST_P(EntryTest, AnswersTheUserModeQueryOnly) {
  std::uint32_t value = 0, needed = 0;
  EXPECT_TRUE(query_(DRVQUERY_USERMODE, &value, 4, &needed));
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(needed, 4u);
  SetLastError(0);
  // Three bytes are one too few for the value. A null buffer is answered with the same error, even
  // with a sufficient size.
  EXPECT_FALSE(query_(DRVQUERY_USERMODE, &value, 3, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(query_(DRVQUERY_USERMODE, nullptr, 4, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(query_(2, &value, 4, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The model's name ends each test's name, so a failure shows which library it belongs to.
INSTANTIATE_TEST_SUITE_P(Models, EntryTest, testing::ValuesIn(kBuilds),
                         [](const testing::TestParamInfo<Build>& info) { return std::string(info.param.name); });

}  // namespace
