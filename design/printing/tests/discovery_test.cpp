// Printer discovery and the single-model re-discovery over printer sets in a real printer store,
// with the real user-interface drivers answering for the printers.

#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "design/printing/printer_models.h"
#include "design/printing/tests/printing_test_support.h"
#include "platform/base/text.h"
#include "platform/spool/dev_names.h"

namespace {

using namespace printing_test;

struct PrinterSpec {
  std::u16string name;
  std::u16string driver;
  enum Kind { kStore, kEntryOnly } kind = kStore;  // kEntryOnly: written without the driver
  // The port is an input of its own: the "No port" printer has a known driver but an empty port,
  // and discovery must skip it.
  std::u16string port = u"KELNULL";
};

struct Rediscovery {
  std::vector<std::u16string> deleted;      // printers deleted before it
  std::vector<PrinterSpec> added;           // printers added before it
  ModelFlags current = 0;                   // the current model
  // Keyed by model bit, not by slot; the test turns each key into a slot with SlotOf.
  std::map<int, std::u16string> slotPreset; // slots set (by model bit) before it
};

struct DiscoveryCase {
  const char* name;
  std::vector<PrinterSpec> printers;
  // Limits the returned word, not what is recorded. In FoundButNotInstalled only bit 22 is
  // installed, so bit 23 is missing from the result, yet its slot and list 13 still receive "K9
  // one".
  ModelFlags installed;
  std::optional<Rediscovery> again = {};  // the result checked is that of the second discovery
  ModelFlags result = 0;
  // In this map and the two below, an entry left out is not checked at all. To demand an empty
  // list, name its index with no printers, as {13, {}} does.
  std::map<int, std::u16string> slots = {};  // by model bit
  std::map<int, std::vector<std::pair<std::u16string, std::int32_t>>> lists = {};  // by list index
  std::map<int, std::int32_t> pageLengths = {};  // by model bit
  std::optional<std::uint16_t> layoutVersion = {};
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const DiscoveryCase& c, std::ostream* out) { *out << c.name; }

constexpr ModelFlags kAll = (ModelFlags{1} << 36) - 1;

// The re-discovery cases hang on the preset slot and the current model. With P1 and P2 on one
// driver, the first pass leaves P2 in the slot of bit 23 and the preset puts P1 there. If bit 23
// is current, P1 stays; if bit 24 is current, the slot goes back to P2. Bit 19 is a fixed-name
// model, so its slot takes the last printer, V2, even while it is current. A chosen-printer slot
// whose only printer was deleted keeps the old name, though its list becomes empty.
const DiscoveryCase kCases[] = {
    {"NoPrinters", {}, kAll, std::nullopt, 0,
     {{0, u"Kel QT-1AR"}, {1, u"Kel ZK-2A"}, {23, u"Kel QLP-K9"}, {11, u"Kel QLP-A7"}, {12, u"Kel QLP-K7"},
      {17, u"Kel  QLP-C2"}, {14, u""}, {15, u""}},
     {{13, {}}, {0, {}}}},
    {"OnePrinterPerModel",
     {{u"A7 one", u"Kel QLP-A7"}, {u"A9 one", u"Kel QLP-A9"}, {u"K9 one", u"Kel QLP-K9"}, {u"W4 one", u"Kel QLP-W4"}},
     kAll, std::nullopt, Bit(11) | Bit(22) | Bit(23) | Bit(24),
     {{11, u"A7 one"}, {22, u"A9 one"}, {23, u"K9 one"}, {24, u"W4 one"}, {0, u"Kel QT-1AR"}},
     {{12, {{u"A9 one", 4000}}}, {13, {{u"K9 one", 4000}}}, {14, {{u"W4 one", 4000}}}},
     {{11, 4000}, {22, 4000}, {23, 4000}, {24, 4000}}},
    {"FirstDiscoveryTakesTheLastOfSeveral", {{u"P1", u"Kel QLP-K9"}, {u"P2", u"Kel QLP-K9"}}, kAll, std::nullopt,
     Bit(23), {{23, u"P2"}}, {{13, {{u"P1", 4000}, {u"P2", 4000}}}}},
    {"RediscoveryKeepsTheCurrentModelsPrinter", {{u"P1", u"Kel QLP-K9"}, {u"P2", u"Kel QLP-K9"}}, kAll,
     Rediscovery{{}, {}, Bit(23), {{23, u"P1"}}}, Bit(23), {{23, u"P1"}}, {{13, {{u"P1", 4000}, {u"P2", 4000}}}}},
    {"RediscoveryRebindsAnotherModelsPrinter", {{u"P1", u"Kel QLP-K9"}, {u"P2", u"Kel QLP-K9"}}, kAll,
     Rediscovery{{}, {}, Bit(24), {{23, u"P1"}}}, Bit(23), {{23, u"P2"}}},
    {"RediscoveryAfterTheOnlyPrinterWasDeleted", {{u"A9 one", u"Kel QLP-A9"}, {u"K9 only", u"Kel QLP-K9"}}, kAll,
     Rediscovery{{u"K9 only"}, {}, 0, {}}, Bit(22), {{23, u"K9 only"}}, {{13, {}}}},
    {"RediscoveryLeavesDriverNamesOfFixedModels", {{u"A9 one", u"Kel QLP-A9"}}, kAll,
     Rediscovery{{}, {}, Bit(22), {}}, Bit(22), {{22, u"Kel QLP-A9"}}, {{12, {{u"A9 one", 4000}}}}},
    {"LastPrinterAlwaysWinsForBit19", {{u"V1", u"Kel VN-1AJ"}, {u"V2", u"Kel VN-1AJ"}}, kAll,
     Rediscovery{{}, {}, Bit(19), {{19, u"V1"}}}, Bit(19), {{19, u"V2"}}, {}, {{19, 4000}}},
    {"TwoBlanksMustMatch", {{u"C2 one blank", u"Kel QLP-C2"}, {u"C2 two blanks", u"Kel  QLP-C2"}}, kAll,
     std::nullopt, Bit(17), {{17, u"C2 two blanks"}}, {{8, {{u"C2 two blanks", 4000}}}}},
    {"FoundButNotInstalled", {{u"K9 one", u"Kel QLP-K9"}, {u"A9 one", u"Kel QLP-A9"}}, Bit(22), std::nullopt,
     Bit(22), {{23, u"K9 one"}}, {{13, {{u"K9 one", 4000}}}}},
    {"UnusablePrintersAreSkipped",
     {{u"K9 ok", u"Kel QLP-K9"},
      {u"Missing library", kMissingLibraryDriver, PrinterSpec::kEntryOnly},
      {u"No port", u"Kel QLP-K9", PrinterSpec::kEntryOnly, u""},
      {u"Other maker", u"Other Maker X"}},
     kAll, std::nullopt, Bit(23), {{23, u"K9 ok"}, {18, u"Kel QLP-B4"}}, {{13, {{u"K9 ok", 4000}}}, {4, {}}}},
    {"PageLengthIsLessTheAllowance",
     {{u"Allow a", kStandInDriver}, {u"Allow w", u"Kel QLP-W1"}, {u"Liar b", kStandInDriver},
      {u"Short c", kStandInDriver}},
     kAll, std::nullopt, Bit(16) | Bit(20), {{20, u"Short c"}, {16, u"Allow w"}},
     {{5, {{u"Allow a", 1000}, {u"Liar b", 1040}, {u"Short c", 1040}}}},
     {{20, 1040}, {16, 1000}}, 310},
    {"RediscoveryReadsTheLayoutVersionOfANewW1", {{u"K9 one", u"Kel QLP-K9"}}, kAll,
     Rediscovery{{}, {{u"Allow w", u"Kel QLP-W1"}}, Bit(23), {}}, Bit(16) | Bit(23), {}, {}, {}, 310},
};

class DiscoveryTest : public ::testing::TestWithParam<DiscoveryCase> {};

void Add(const PrinterSpec& p) {
  if (p.kind == PrinterSpec::kEntryOnly) {
    AddStoreEntry(p.name, p.driver, p.port);
  } else {
    AddPrinter(p.name, p.driver, p.port);
  }
}

// Runs one discovery, or two when the case has a re-discovery, and compares only the state after
// the last one. The store is declared before the app, so it is destroyed after it.
TEST_P(DiscoveryTest, FillsSlotsListsAndPageLengths) {
  const DiscoveryCase& c = GetParam();
  PrinterStoreFolder store;
  for (const auto& p : c.printers) Add(p);
  CTavikApp app;
  InstallModels(app, c.installed);
  // This result counts only for cases without a second pass; otherwise it is overwritten below.
  std::uint64_t result = app.DiscoverPrinters();
  if (c.again) {
    for (const auto& name : c.again->deleted) DeletePrinter(name);
    for (const auto& p : c.again->added) Add(p);
    // Presets have to follow the first discovery, which writes the slots itself and would replace
    // them.
    for (const auto& [bit, name] : c.again->slotPreset) app.DRIVER_NAME_TABLE[SlotOf(bit)] = name;
    app.m_modelFlags = c.again->current;
    // Makes the next call a re-discovery, which treats the slots of chosen-printer models
    // differently from a first pass.
    app.PrintersDiscovered = 1;
    result = app.DiscoverPrinters();
  }
  EXPECT_EQ(result, c.result);
  for (const auto& [bit, name] : c.slots)
    EXPECT_EQ(plat::ToUtf8(app.DRIVER_NAME_TABLE[SlotOf(bit)]), plat::ToUtf8(name)) << "bit " << bit;
  // Order and length are compared as well as names, so printers must be listed in the order
  // discovery adds them.
  for (const auto& [index, entries] : c.lists) {
    std::vector<std::pair<std::string, std::int32_t>> got, want;
    for (const auto& e : app.PRINTER_LIST_TABLE[index]) got.emplace_back(plat::ToUtf8(e.strPrinterName), e.nPageLength);
    for (const auto& [name, length] : entries) want.emplace_back(plat::ToUtf8(name), length);
    EXPECT_EQ(got, want) << "list " << index;
  }
  for (const auto& [bit, length] : c.pageLengths)
    EXPECT_EQ(app.PAGE_LENGTH_TABLE[PageLengthIndexOfSlot(SlotOf(bit))], length) << "bit " << bit;
  if (c.layoutVersion) {
    EXPECT_EQ(app.DriverLayoutVersion, *c.layoutVersion);
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PrinterSets, DiscoveryTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks both sides of the jump: slot 21 maps to 21, slot 22 to 24. The SlotOf and chain values
// pin the inverted tables; bits 9 and 30 are the ends of the chain because kModels gives them
// places 1 and 25.
TEST(DiscoveryTables, PageLengthEntriesSkipTwoAfterSlot21) {
  const std::pair<int, int> kSlots[] = {{0, 0}, {21, 21}, {22, 24}, {23, 25}, {35, 37}};
  for (const auto& [slot, entry] : kSlots) EXPECT_EQ(PageLengthIndexOfSlot(slot), entry) << slot;
  EXPECT_EQ(SlotOf(0), 1);
  EXPECT_EQ(SlotOf(19), 12);
  EXPECT_EQ(SlotOf(14), 20);
  EXPECT_EQ(ComparisonChain().front(), 9);
  EXPECT_EQ(ComparisonChain().back(), 30);
}

TEST(DiscoveryTables, SingleModelBitRefusesNoneAndSeveral) {
  EXPECT_EQ(SingleModelBit(0), -1);
  EXPECT_EQ(SingleModelBit(Bit(3) | Bit(4)), -1);
  // A single set bit is not enough: bit 36 lies one past the last model, while 35 is still
  // accepted.
  EXPECT_EQ(SingleModelBit(Bit(36)), -1);
  EXPECT_EQ(SingleModelBit(Bit(35)), 35);
}

// ---- the single-model re-discovery before a job ----

class SelectModelPrinterTest : public ::testing::Test {
 protected:
  // All 36 models are installed, so a result of 0 in these tests cannot come from a model that is
  // not installed.
  void SetUp() override { InstallModels(app_, (ModelFlags{1} << 36) - 1); }
  PrinterStoreFolder store_;
  CTavikApp app_;
};

TEST_F(SelectModelPrinterTest, ThePrinterStillThereIsUsedAsItIs) {
  AddPrinter(u"K9 one", u"Kel QLP-K9");
  // Puts "K9 one" into the slot of bit 23, the name that SelectModelPrinter then finds still
  // valid.
  app_.DiscoverPrinters();
  EXPECT_EQ(app_.SelectModelPrinter(Bit(23)), 1);
  EXPECT_EQ(app_.m_hDevMode, nullptr);  // nothing rebuilt
}

TEST_F(SelectModelPrinterTest, ARenamedPrinterIsFoundAgainAndBound) {
  AddPrinter(u"Old name", u"Kel QLP-K9");
  app_.DiscoverPrinters();
  // A rename is played as a deletion plus new printers on the same driver. Two are added to show
  // that the last one, "New 2", takes the slot while both enter list 13.
  DeletePrinter(u"Old name");
  AddPrinter(u"New 1", u"Kel QLP-K9");
  AddPrinter(u"New 2", u"Kel QLP-K9");
  app_.m_modelFlags = Bit(23);
  EXPECT_EQ(app_.SelectModelPrinter(Bit(23)), 1);
  EXPECT_EQ(app_.DRIVER_NAME_TABLE[SlotOf(23)], u"New 2");
  ASSERT_EQ(app_.PRINTER_LIST_TABLE[13].size(), 2u);
  // Has to be an ASSERT, as does the check of names below: the test would otherwise go on to
  // dereference an empty value.
  ASSERT_NE(app_.m_hDevMode, nullptr);
  const auto names = plat::DevNames::Parse(*app_.m_hDevNames);
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (plat::DevNames{u"Kel QLP-K9", u"New 2", u"KELNULL", 0}));
}

// Unlike a full re-discovery, which leaves the deleted printer's name in the slot, the search for
// a single model puts the driver name back. The A9 printer shows that a printer of another driver
// is not taken instead.
TEST_F(SelectModelPrinterTest, WithoutAPrinterOfTheDriverTheSlotKeepsTheDriverName) {
  AddPrinter(u"K9 one", u"Kel QLP-K9");
  AddPrinter(u"A9 one", u"Kel QLP-A9");
  app_.DiscoverPrinters();
  DeletePrinter(u"K9 one");
  EXPECT_EQ(app_.SelectModelPrinter(Bit(23)), 0);
  EXPECT_EQ(app_.DRIVER_NAME_TABLE[SlotOf(23)], u"Kel QLP-K9");
  EXPECT_TRUE(app_.PRINTER_LIST_TABLE[13].empty());
}

// Bit 30 has list 20 in kModels but is not in kRediscoverable, so its slot keeps "Gone" and the
// answer is 0. A word with no bit or with two bits names no single model and also gives 0.
TEST_F(SelectModelPrinterTest, ModelsWithoutAListAreNotLookedForAgain) {
  app_.DRIVER_NAME_TABLE[SlotOf(30)] = u"Gone";
  EXPECT_EQ(app_.SelectModelPrinter(Bit(30)), 0);
  EXPECT_EQ(app_.DRIVER_NAME_TABLE[SlotOf(30)], u"Gone");
  EXPECT_EQ(app_.SelectModelPrinter(0), 0);
  EXPECT_EQ(app_.SelectModelPrinter(Bit(22) | Bit(23)), 0);
}

// Bit 22 is in kRediscoverable but not in kOpenable, so the search fills its slot and reports
// success while no DEVMODE is made. No discovery runs first; the name "Gone", which matches no
// printer, is what forces the search.
TEST_F(SelectModelPrinterTest, Bit22IsFoundAgainWithoutBuildingADevmode) {
  AddPrinter(u"A9 new", u"Kel QLP-A9");
  app_.DRIVER_NAME_TABLE[SlotOf(22)] = u"Gone";
  EXPECT_EQ(app_.SelectModelPrinter(Bit(22)), 1);
  EXPECT_EQ(app_.DRIVER_NAME_TABLE[SlotOf(22)], u"A9 new");
  EXPECT_EQ(app_.m_hDevMode, nullptr);
}

}  // namespace
