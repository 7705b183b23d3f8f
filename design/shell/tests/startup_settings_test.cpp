/*
 * Stores raw settings by number, has the app load them, and checks the fields it ends up with.
 * Where a value is rejected, several checks also read the store again, because the replacement
 * must be written back there and not just kept in memory. The fixture gives each test an empty
 * settings folder and the English resources, so nothing carries over from an earlier test.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace {

class StartupSettingsTest : public testing::Test {
 protected:
  // The app member is already constructed when this runs. The folder is named in the environment
  // before the cache is reset, so that later reads go to it. The process id in the name keeps
  // parallel runs of the same test apart.
  void SetUp() override {
    dir = std::filesystem::path(testing::TempDir()) /
          ("startup_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
    plat::ResetSettingsCache();
    auto english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng");
    ASSERT_TRUE(english);
    plat::SetProgramResources(plat::Resources(nullptr, std::move(english)));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::u16string Text(int id) {
    std::u16string text;
    app.GetRegString(id, &text);
    return text;
  }
  std::filesystem::path dir;
  CTavikApp app;
};

TEST_F(StartupSettingsTest, PitchRowsAreReadExtendedAndChecked) {
  app.SetRegString(19, u"5,6,7,8,9");      // CellPitch300
  app.SetRegString(18, u"1,2,3,4,5");      // CellPitch203: extended first, then replaced
  app.SetRegString(24, u"4,5,5,9,10");     // BarPitch400: not rising
  app.SetRegString(22, u"3,4,5");          // BarPitch203: three numbers, start values after them
  app.SetRegString(64, u"2,3,4,5,7");      // PDF417 203: may start at 2
  app.SetRegString(69, u"14,99");          // MaxiCode 300: first part only
  app.LoadPitchRows();

  EXPECT_EQ(app.m_cellPitch[1][0], 5);
  EXPECT_EQ(app.m_cellPitch[1][4], 9);
  // Five stored numbers fill a longer row that climbs by one per entry: entry 52 is 9 + (52 - 4) =
  // 57, and entries 53 and 101 hold that same ceiling.
  EXPECT_EQ(app.m_cellPitch[1][52], 57);
  EXPECT_EQ(app.m_cellPitch[1][53], 57);
  EXPECT_EQ(app.m_cellPitch[1][101], 57);

  EXPECT_EQ(app.m_cellPitch[0][0], 4);
  EXPECT_EQ(app.m_cellPitch[0][4], 8);
  // Entry 5 is lower than entry 4. The tail was built from the stored 1,2,3,4,5, giving 6 here,
  // before the first five entries became 4 to 8.
  EXPECT_EQ(app.m_cellPitch[0][5], 6);
  EXPECT_EQ(app.m_cellPitch[0][35], 36);
  EXPECT_EQ(app.m_cellPitch[0][36], 36);
  EXPECT_EQ(Text(18), u"4,5,6,7,8");

  // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
  EXPECT_EQ(app.m_barPitch[2], (CTavikApp::PitchRow{4, 5, 7, 9, 10}));
  EXPECT_EQ(Text(24), u"4,5,7,9,10");
  // {3, 4, 5} keeps the start values 5, 6 in entries 3 and 4: 5 after 5 fails the check.
  EXPECT_EQ(app.m_barPitch[0], (CTavikApp::PitchRow{2, 3, 4, 5, 6}));
  EXPECT_EQ(Text(22), u"2,3,4,5,6");
  EXPECT_EQ(app.m_pdf417Pitch[0], (CTavikApp::PitchRow{2, 3, 4, 5, 7}));
  EXPECT_EQ(app.m_maxiCodePitch[1], 14);
  EXPECT_EQ(app.m_cellPitch[3][101], app.m_cellPitch[3][4] + 97);  // the 600-dpi table always climbs
}

TEST_F(StartupSettingsTest, OutOfRangeOptionsAreReplacedAndWrittenBack) {
  app.SetRegSetting(31, 41);            // QRVersion
  app.SetRegSetting(29, 0xFFFFFFFFu);   // BarQuietZone, a negative number
  app.SetRegSetting(34, 7);             // BarCodeType
  app.SetRegString(27, u"-2");          // CellAdjust
  app.SetRegSetting(13, 101);           // TextLimitSize
  app.LoadBarcodeOptions();
  app.LoadTextOptions();
  EXPECT_EQ(app.m_qrVersion, 0u);
  EXPECT_EQ(app.m_barQuietZone, 10u);
  EXPECT_EQ(app.m_lastBarCodeType, 0u);
  EXPECT_EQ(app.m_cellAdjust, 0);
  EXPECT_EQ(Text(27), u"0");
  EXPECT_EQ(app.m_textLimitSize, 70u);
  std::uint32_t stored = 0;
  app.GetRegSetting(13, &stored);
  EXPECT_EQ(stored, 70u);

  // 91 is accepted although the smaller 7 was not, so the check is no simple upper limit.
  app.SetRegSetting(34, 91);
  app.SetRegString(27, u"");
  app.LoadBarcodeOptions();
  EXPECT_EQ(app.m_lastBarCodeType, 91u);
  EXPECT_EQ(Text(27), u"0");
}

}  // namespace
