// The text printing options in the settings: start-up sanitising and storing.

#include "design/text/tests/text_fixture.h"
#include "design/text/text_options.h"

namespace text_test {
namespace {

class TextOptions : public TextTest {};

// An output value other than 0 or 1 becomes 1, and a limit outside 1 to 100 becomes 70: stored 7
// and 101 load as 1 and 70.
TEST_F(TextOptions, StartUpReplacesValuesOutOfRangeAndWritesThemBack) {
  struct Case {
    bool stored;
    std::uint32_t output, limit;
    std::int32_t expectOutput, expectLimit;
  } cases[] = {
      {false, 0, 0, 1, 70},   // a fresh installation
      {true, 0, 1, 0, 1},     {true, 1, 100, 1, 100}, {true, 2, 0, 1, 70},
      {true, 0, 150, 0, 70},  {true, 7, 101, 1, 70},
  };
  for (const Case& c : cases) {
    PrepareTestApplication("text_options_");
    if (c.stored) {
      theApp().SetRegSetting(12, c.output);
      theApp().SetRegSetting(13, c.limit);
    }
    LoadTextOutputOptions();
    EXPECT_EQ(g_bTextOutput, c.expectOutput) << c.output;
    EXPECT_EQ(g_nTextLimitSize, c.expectLimit) << c.limit;
    // 99 matches no expected value, so a read that leaves these variables untouched fails the
    // comparison.
    std::uint32_t output = 99, limit = 99;
    theApp().GetRegSetting(12, &output);
    theApp().GetRegSetting(13, &limit);
    EXPECT_EQ(output, std::uint32_t(c.expectOutput));
    EXPECT_EQ(limit, std::uint32_t(c.expectLimit));
  }
  SaveTextOutputOptions(false, 33);
  // Both globals are moved away from the saved values, so the checks below pass only if loading
  // brings 0 and 33 back from the settings.
  g_bTextOutput = 1;
  g_nTextLimitSize = 1;
  LoadTextOutputOptions();
  EXPECT_EQ(g_bTextOutput, 0);
  EXPECT_EQ(g_nTextLimitSize, 33);
}

}  // namespace
}  // namespace text_test
