/*
 * Compares the program's table of settings with a documented table in a text file, so that neither
 * can change without the other. Each line is split into six cells, the id finds the entry in the
 * code, and the remaining cells are translated into the values that entry must hold. The default
 * cell is written in several forms, which a chain of patterns tells apart. At the end the number
 * of rows is compared with the number of settings.
 */
#include "design/shell/setting_table.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace {

// An empty cell between two bars is kept, but an empty one after the last bar is not returned. The
// write rule in the last column must therefore be filled in, or the row has five cells and is
// refused.
std::vector<std::string> SplitRow(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
  return cells;
}

// Removes quotes and backticks wherever they stand, not just at the ends.
std::string Unquote(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  s.erase(std::remove(s.begin(), s.end(), '`'), s.end());
  return s;
}

std::string Narrow(std::u16string_view s) { return plat::ToUtf8(s); }

// Each row of the documented table against the code's table: value name, subkey, kind, fixed
// defaults and write rule.
TEST(SettingTableTest, MatchesTheDocumentedTable) {
  std::ifstream file(TAVIK_TEST_DATA "/setting_ids.txt");
  ASSERT_TRUE(file) << "missing setting_ids.txt";
  int rows = 0;
  // Group 1 is present just for the PALETTE form; groups 2 to 4 are red, green and blue.
  const std::regex rgb(R"((PALETTE)?RGB\((\d+),(\d+),(\d+)\))");
  const std::regex valueName(R"(\(value (\w+)\))");
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto cells = SplitRow(line);
    ASSERT_EQ(cells.size(), 6u) << line;
    const int id = std::stoi(cells[0]);
    const SettingDef* def = FindSetting(id);
    // Stops the test here, since the checks below use the pointer.
    ASSERT_NE(def, nullptr) << id;
    ++rows;
    SCOPED_TRACE(line);
    EXPECT_EQ(def->id, id);

    std::string name = Unquote(cells[1]);
    std::smatch m;
    // The name cell has three forms: "(value X)" gives X, "(no value)" gives an empty name, and
    // otherwise the cell itself is the name.
    if (std::regex_search(name, m, valueName)) name = m[1];
    else if (name.find("(no value)") != std::string::npos) name.clear();
    EXPECT_EQ(Narrow(def->name), name);
    EXPECT_EQ(Narrow(def->subkey), Unquote(cells[2]));
    EXPECT_EQ(def->kind, cells[3] == "D" ? SettingKind::Number : SettingKind::Text);

    const std::string& dflt = cells[4];
    // The order of these branches matters. A plain number would also match the pattern for a list
    // of digits further down, so the number form has to be tried first.
    if (std::regex_match(dflt, m, rgb)) {
      // Red is the lowest byte: RGB(0,128,128) gives 0x808000. The PALETTE form also sets
      // 0x02000000.
      const std::uint32_t value = std::stoul(m[2]) | std::stoul(m[3]) << 8 | std::stoul(m[4]) << 16 |
                                  (m[1].matched ? 0x02000000u : 0u);
      EXPECT_EQ(def->defaultKind, SettingDefault::Fixed);
      EXPECT_EQ(def->number, value);
    } else if (std::regex_match(dflt, m, std::regex(R"((colour index )?(\d+))")) && def->kind == SettingKind::Number) {
      EXPECT_EQ(def->defaultKind, SettingDefault::Fixed);
      EXPECT_EQ(def->number, std::stoul(m[2]));
    } else if (std::regex_match(dflt, std::regex(R"([\d, ]+)"))) {
      std::string digits = dflt;  // a pitch row is stored as "%d,%d,..."
      digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
      EXPECT_EQ(Narrow(def->text), digits);
    } else if (dflt == "empty text") {
      EXPECT_EQ(def->defaultKind, SettingDefault::Fixed);
      EXPECT_TRUE(def->text.empty());
    } else if (dflt.starts_with("AppPath + \"")) {
      EXPECT_EQ(def->defaultKind, SettingDefault::AppPathPlus);
      // The text before the opening quote, "AppPath + ", is 10 characters long, so this leaves the
      // quoted part.
      EXPECT_EQ(Narrow(def->text), Unquote(dflt.substr(10)));
    } else if (std::regex_search(dflt, m, std::regex(R"(string resource (\d+))"))) {
      EXPECT_EQ(def->number, std::stoul(m[1]));
      // A resource can be the whole default or be appended to the program folder; the start of the
      // cell decides which.
      EXPECT_EQ(def->defaultKind, dflt.starts_with("AppPath") ? SettingDefault::AppPathPlusString
                                                               : SettingDefault::StringResource);
    } else if (dflt.starts_with("\"")) {
      EXPECT_EQ(Narrow(def->text), Unquote(dflt));
    } else if (dflt == "0 (text)") {
      EXPECT_EQ(Narrow(def->text), "0");
    } else {
      // These words may stand anywhere in the cell, and the first one found in this order decides.
      const std::pair<const char*, SettingDefault> special[] = {
          {"program folder", SettingDefault::AppPath},     {"MD2", SettingDefault::ModelMD2},
          {"MD9", SettingDefault::ModelMD9},               {"MD12", SettingDefault::ModelLanguage},
          {"by user-interface language", SettingDefault::WraparoundByLanguage},
          {"nothing", SettingDefault::NothingWritten},
      };
      bool known = false;
      for (const auto& [word, kind] : special) {
        if (dflt.find(word) != std::string::npos) {
          EXPECT_EQ(def->defaultKind, kind);
          known = true;
          break;
        }
      }
      // A new wording in the documented table fails here until a branch or a word is added for it,
      // so a row cannot pass with its default unchecked.
      EXPECT_TRUE(known) << "default not understood: " << dflt;
    }

    const std::string& write = cells[5];
    // A cell that is neither yes nor no counts as Never.
    EXPECT_EQ(def->write, write == "yes" ? SettingWrite::Yes
                          : write == "no" ? SettingWrite::No
                                          : SettingWrite::Never);
  }
  // A setting that is in the code but has no row makes this count fall short; a row without a
  // setting has already failed at FindSetting.
  EXPECT_EQ(rows, kSettingCount);
  EXPECT_EQ(FindSetting(89), nullptr);
  EXPECT_EQ(FindSetting(-1), nullptr);
}

}  // namespace
