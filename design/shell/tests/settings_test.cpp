/*
 * Checks how the application reads, writes and repairs its stored settings. Each test runs an
 * application object against a settings folder of its own, sometimes puts values into the store
 * directly, and then looks at both the answer and what was stored. Reading is not passive: a
 * missing or unusable value is replaced by its default, which is often written back, so tests that
 * need the default again first delete the value. The later tests cover defaults that depend on the
 * model definition, the language or the program folder, and the printer driver names.
 */
#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <optional>

#include "design/shell/driver_names.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "libs/modelinfo/model_definition.h"
#include "platform/base/path.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace {

// Gives each test an empty store and data folder, the English resources and a message hook that
// records ids. A test that expects silence checks that the list is empty.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(testing::TempDir()) /
          ("settings_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));  // test runs of other checkouts share the folder
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
    // Kept so that TearDown can restore it; an absent variable stays distinct from an empty one.
    if (const char* data = std::getenv("XDG_DATA_HOME")) dataHome = data;
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // Needed after the variable is set, because settings already read from another folder could
    // otherwise still be used.
    plat::ResetSettingsCache();
    std::string error;
    auto english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng", &error);
    ASSERT_TRUE(english) << error;
    // No first resource set is given, so texts come from the English one.
    plat::SetProgramResources(plat::Resources(nullptr, std::move(english)));
    app.m_messageBox = [this](std::uint32_t id) {
      messages.push_back(id);
      return 1;
    };
  }
  void TearDown() override {
    if (dataHome) setenv("XDG_DATA_HOME", dataHome->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // The form with an error code does not throw, so a leftover file cannot turn the clean-up into
    // a failure.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::optional<std::string> dataHome;
  // A value as stored, read past the application.
  plat::RegStatus Stored(std::u16string_view subkey, std::u16string_view name, plat::SettingsValue& value) {
    plat::RegKey key;
    const auto status = plat::RegKey::Open(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio" + std::u16string(subkey),
                                           plat::KeyAccess::Read, key);
    return status == plat::RegStatus::Success ? key.QueryValue(name, value) : status;
  }
  // Writes a definition through the library and loads it into the application, so it needs the
  // private settings folder from SetUp. Just the low byte of the mask and of the language is
  // stored, which is enough for languages 1 to 8.
  void InstallModelDefinition(std::uint32_t languagesMask, std::uint32_t defaultLanguage) {
    std::array<std::uint8_t, modelinfo::kRecordSize> record{};
    record[160] = 2;  // start-up wizard
    record[420] = std::uint8_t(languagesMask);
    record[424] = std::uint8_t(defaultLanguage);
    const char16_t font[] = u"Liberation Sans";
    // The font name is ASCII, so the low byte of each UTF-16 unit is enough; the zeroed record
    // supplies the high bytes and the terminator.
    for (std::size_t i = 0; font[i]; ++i) record[8 + 2 * i] = std::uint8_t(font[i]);
    ASSERT_EQ(modelinfo::WriteModelDefinition(record), plat::RegStatus::Success);
    ASSERT_TRUE(app.m_modelInfo.Load());
  }

  std::filesystem::path dir;
  CTavikApp app;
  std::vector<std::uint32_t> messages;
};

TEST_F(SettingsTest, FirstReadsWriteDefaultsAndLaterReadsKeepStoredValues) {
  // A value that is not the default, so that the check shows the reader has filled it in.
  std::uint32_t value = 12345;
  ASSERT_TRUE(app.GetRegSetting(kSetGridColor, &value));
  EXPECT_EQ(value, RGB(224, 224, 224));
  plat::SettingsValue stored;
  // The value was not set before, so finding it in the store shows that the first read wrote it.
  ASSERT_EQ(Stored(u"\\Color", u"GridColor", stored), plat::RegStatus::Success);
  ASSERT_TRUE(app.SetRegSetting(kSetGridColor, RGB(1, 2, 3)));
  ASSERT_TRUE(app.GetRegSetting(kSetGridColor, &value));
  EXPECT_EQ(value, RGB(1, 2, 3));

  std::u16string text;
  ASSERT_TRUE(app.GetRegString(18, &text));
  EXPECT_EQ(text, u"4,5,6,7,8");
  ASSERT_TRUE(app.GetRegString(kSetWireMarkingDefaultFont, &text));
  EXPECT_EQ(text, u"Consolas");
  ASSERT_TRUE(app.GetRegString(kSetRecentFileList, &text));
  EXPECT_TRUE(text.empty());
  plat::RegKey recent;
  // The key is opened for reading and would not be created here; it exists because the read of the
  // file list made it, although there was nothing to store in it.
  EXPECT_EQ(plat::RegKey::Open(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio\\Recent File List",
                               plat::KeyAccess::Read, recent),
            plat::RegStatus::Success);
  ASSERT_TRUE(app.SetRegString(kSetEasyPrintPath, u"/srv/easy"));
  ASSERT_TRUE(app.GetRegString(kSetEasyPrintPath, &text));  // an empty text, and nothing written
  EXPECT_TRUE(text.empty());
  ASSERT_EQ(Stored(u"\\Path", u"EasyPrintPath", stored), plat::RegStatus::Success);
  // 9 characters and the terminator make 10 units of 2 bytes. The stored path is unchanged,
  // although the reader answered with an empty text.
  EXPECT_EQ(stored.data.size(), 20u);  // "/srv/easy" and the terminator
}

// The two kinds of fixed colour differ in what the writer reports: the back colour claims success
// and drops the value, while the wire colour refuses it. Both keep reading as their default.
TEST_F(SettingsTest, WriteRulesOfTheBackAndWireColours) {
  std::uint32_t value = 0;
  ASSERT_TRUE(app.GetRegSetting(kSetBackColor, &value));
  EXPECT_EQ(value, RGB(0, 128, 128));
  EXPECT_TRUE(app.SetRegSetting(kSetBackColor, RGB(9, 9, 9)));  // accepted, never stored
  ASSERT_TRUE(app.GetRegSetting(kSetBackColor, &value));
  EXPECT_EQ(value, RGB(0, 128, 128));
  EXPECT_FALSE(app.SetRegSetting(kSetColorCodeBlack, RGB(9, 9, 9)));
  ASSERT_TRUE(app.GetRegSetting(kSetColorCodeBlack, &value));
  EXPECT_EQ(value, RGB(0, 0, 0));
}

// Using the wrong reader has different results. The text reader fails on a number setting and
// empties the caller's text, while the number reader succeeds on a text setting and gives 0. Both
// writers refuse the wrong kind.
TEST_F(SettingsTest, KindsDoNotCross) {
  std::u16string text = u"x";
  EXPECT_FALSE(app.GetRegString(kSetGridColor, &text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(app.GetRegString(84, &text));
  EXPECT_FALSE(app.SetRegString(kSetGridColor, u"1"));
  std::uint32_t value = 7;
  EXPECT_TRUE(app.GetRegSetting(kSetFilePath, &value));
  EXPECT_EQ(value, 0u);
  EXPECT_FALSE(app.SetRegSetting(kSetFilePath, 1));
}

TEST_F(SettingsTest, OverlongNumberValueIsReplacedByTheDefault) {
  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio\\Color", key),
            plat::RegStatus::Success);
  // "ab" with its terminator is 3 units, 6 bytes, which is more than the 4 bytes of a number. The
  // reader then treats the value as unusable and returns the default.
  ASSERT_EQ(key.SetString(u"SheetColor", u"ab"), plat::RegStatus::Success);  // 6 bytes
  std::uint32_t value = 0;
  ASSERT_TRUE(app.GetRegSetting(kSetSheetColor, &value));
  EXPECT_EQ(value, RGB(255, 255, 255));
}

TEST_F(SettingsTest, AMovedProgramFolderRepairsItsFolderSettings) {
  std::u16string text;
  ASSERT_TRUE(app.SetRegString(kSetAppPath, u"/old/place"));
  ASSERT_TRUE(app.SetRegString(kSetTemplatePath, u"/old/place\\Template"));
  ASSERT_TRUE(app.SetRegString(kSetFilePath, u"/home/me/labels"));
  std::u16string current = CTavikApp::GetModuleFolder();
  // The module folder ends in a separator, while the stored program folder does not.
  current.pop_back();
  // This read does the repair: it finds that the stored folder is not the program's and moves the
  // folders built on it. The template folder is read afterwards for that reason, while the file
  // folder, which lies elsewhere, stays as it was.
  ASSERT_TRUE(app.GetRegString(kSetAppPath, &text));
  EXPECT_EQ(text, current);
  ASSERT_TRUE(app.GetRegString(kSetTemplatePath, &text));
  EXPECT_EQ(text, current + u"\\Template");
  ASSERT_TRUE(app.GetRegString(kSetFilePath, &text));
  EXPECT_EQ(text, u"/home/me/labels");
}

// User templates are the user's own files: whether the program folder can be written or not,
// their folders start under the user's data folder, in the system's own path form.
TEST_F(SettingsTest, UserTemplatesDefaultToTheUsersDataFolder) {
  std::u16string program = CTavikApp::GetModuleFolder();
  program.pop_back();
  // The expected folder is the tail appended to the application's folder under XDG_DATA_HOME, so
  // the first entry gives data/tavik/MyFolder inside the test's folder.
  for (const auto& [id, tail] : {std::pair<int, std::u16string>{kSetUserTemplate, u"/MyFolder"},
                                 std::pair<int, std::u16string>{kSetGhsWizardTemplate, u"/RazEzuruzo/MyFolder"},
                                 std::pair<int, std::u16string>{kSetSafetySignTemplate, u"/RirezIvad/MyFolder"}}) {
    for (const std::u16string& appPath : {program, plat::FromFileSystemPath(dir / "no such program folder")}) {
      plat::RegKey key;
      ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio\\Path", key), plat::RegStatus::Success);
      // The first read stores its default, so the value must be deleted before the second program
      // folder is tried, or that pass would just read back the first answer.
      key.DeleteValue(FindSetting(id)->name);
      ASSERT_TRUE(app.SetRegString(kSetAppPath, appPath));
      std::u16string text;
      EXPECT_TRUE(app.GetRegString(id, &text));
      EXPECT_EQ(text, plat::FromFileSystemPath(dir / "data" / "tavik") + tail) << id;
    }
    // The default is stored: a later program folder keeps it.
    ASSERT_TRUE(app.SetRegString(kSetAppPath, plat::FromFileSystemPath(dir)));
    std::u16string again;
    EXPECT_TRUE(app.GetRegString(id, &again));
    EXPECT_EQ(again, plat::FromFileSystemPath(dir / "data" / "tavik") + tail) << id;
  }
}

// Reading the program folder where it has not moved leaves the user's own folders alone.
TEST_F(SettingsTest, AnUnchangedProgramFolderKeepsTheFoldersBuiltOnIt) {
  std::u16string current = CTavikApp::GetModuleFolder();
  current.pop_back();
  ASSERT_TRUE(app.SetRegString(kSetAppPath, current));
  // None of these lies in the program folder, so a repair that ran without a move would show as a
  // changed path.
  const std::pair<int, std::u16string> own[] = {{kSetTemplatePath, u"/home/me/my templates"},
                                                {kSetSymbolPath, u"/srv/symbols"},
                                                {kSetColorSymbolPath, u"/srv/colour symbols"}};
  for (const auto& [id, folder] : own) ASSERT_TRUE(app.SetRegString(id, folder));
  std::u16string text;
  // Read twice, so that an effect of the first read on the store would show in the second.
  for (int read = 0; read < 2; ++read) {
    ASSERT_TRUE(app.GetRegString(kSetAppPath, &text));
    EXPECT_EQ(text, current);
  }
  for (const auto& [id, folder] : own) {
    ASSERT_TRUE(app.GetRegString(id, &text));
    EXPECT_EQ(text, folder) << id;
  }
}

// A settings folder that cannot be made: no key opens, the readers say so and leave the
// caller's number as it was, the writers fail, and no message is shown.
TEST_F(SettingsTest, KeysThatCannotBeOpenedFailQuietly) {
  // A plain file stands where a parent folder is needed, so creating the settings folder fails
  // whatever rights the test runs with.
  const std::filesystem::path blocked = dir / "blocked";
  std::ofstream(blocked) << "a file where the settings folder would be";
  setenv("TAVIK_SETTINGS_DIR", (blocked / "settings").c_str(), 1);
  plat::ResetSettingsCache();
  std::vector<std::filesystem::path> failures;
  // The handler refers to the local list, so the previous handler must be put back before this
  // test returns.
  const auto previous = plat::SetSettingsWriteFailureHandler(
      [&](const plat::SettingsWriteFailure& failure) { failures.push_back(failure.file); });
  for (int id : {kSetGridColor, kSetLanguage, kSetWraparoundType}) {
    // On failure the caller's number must stay as it was; the text reader below behaves
    // differently and empties the caller's text.
    std::uint32_t value = 4711;
    EXPECT_FALSE(app.GetRegSetting(id, &value)) << id;
    EXPECT_EQ(value, 4711u) << id;
    EXPECT_FALSE(app.SetRegSetting(id, 1)) << id;
  }
  for (int id : {kSetAppPath, kSetTemplatePath, kSetWireMarkingDefaultFont, kSetRecentFileList}) {
    std::u16string text = u"left over";
    EXPECT_FALSE(app.GetRegString(id, &text)) << id;
    EXPECT_TRUE(text.empty()) << id;
  }
  EXPECT_FALSE(app.SetRegString(kSetFilePath, u"/home/me"));
  EXPECT_TRUE(messages.empty());
  plat::SetSettingsWriteFailureHandler(previous);
  // Points the store back at the test's own folder, and drops what was cached for the blocked one.
  setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
  plat::ResetSettingsCache();
}

TEST_F(SettingsTest, LongTextsAreCutToWhatTheStoreKeeps) {
  ASSERT_TRUE(app.SetRegString(kSetFilePath, std::u16string(300, u'a')));
  std::u16string text;
  ASSERT_TRUE(app.GetRegString(kSetFilePath, &text));
  // 259 characters and the terminator fill a buffer of 260 units; the rest of the 300 is cut
  // without an error.
  EXPECT_EQ(text.size(), 259u);

  // Stored past the program (260 characters and more): the reader's buffer cannot take it, so
  // it counts as missing and the default replaces it.
  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio\\Object\\BarCode\\Option", key),
            plat::RegStatus::Success);
  // Written directly to the store, because the application's writer would cut the text. With its
  // terminator it needs 261 units, one more than the reader can take.
  ASSERT_EQ(key.SetString(u"CellPitch203", std::u16string(260, u'9')), plat::RegStatus::Success);
  ASSERT_TRUE(app.GetRegString(18, &text));
  EXPECT_EQ(text, u"4,5,6,7,8");
  plat::SettingsValue stored;
  ASSERT_EQ(Stored(u"\\Object\\BarCode\\Option", u"CellPitch203", stored), plat::RegStatus::Success);
  EXPECT_EQ(stored.data.size(), 20u);  // "4,5,6,7,8" and the terminator in UTF-16
}

TEST_F(SettingsTest, ModelDefinitionDefaultsAndTheLanguageRule) {
  // Bits 0 and 1 of the mask stand for languages 1 and 2.
  InstallModelDefinition(0x3, 2);  // Japanese and English allowed, English by default
  std::uint32_t value = 0;
  ASSERT_TRUE(app.GetRegSetting(kSetWizardStartup, &value));
  // The 2 comes from byte 160 of the installed definition.
  EXPECT_EQ(value, 2u);
  std::u16string font;
  ASSERT_TRUE(app.GetRegString(kSetTextDefaultFont, &font));
  EXPECT_EQ(font, u"Liberation Sans");

  ASSERT_TRUE(app.GetRegSetting(kSetLanguage, &value));  // missing: default, no message
  EXPECT_EQ(value, 2u);
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(app.SetRegSetting(kSetLanguage, 1));
  ASSERT_TRUE(app.GetRegSetting(kSetLanguage, &value));
  EXPECT_EQ(value, 1u);
  // The writer accepts a language the model does not offer; the check is made on reading. Language
  // 7 needs bit 6, which is clear in 0x3, so the reader returns the default 2 and shows message
  // 43319, which it does not do for a missing value.
  ASSERT_TRUE(app.SetRegSetting(kSetLanguage, 7));  // French: not offered
  ASSERT_TRUE(app.GetRegSetting(kSetLanguage, &value));
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(messages, std::vector<std::uint32_t>{43319});
}

// The 8-bit code page: stored, or by the language when missing or not one this system converts;
// the default is stored.
TEST_F(SettingsTest, AnsiCodePageIsStoredOrFollowsTheLanguage) {
  struct Case {
    int language;
    std::optional<std::uint32_t> stored;
    int expected;
  };
  // Without a stored value, language 2 gives 1252 and language 1 gives 932. A stored page that can
  // be converted wins over the language, as in {2, 932, 932}; 77777 cannot be converted and falls
  // back to the language's page.
  const Case cases[] = {{2, std::nullopt, 1252}, {1, std::nullopt, 932}, {2, 932, 932},
                        {1, 1252, 1252},         {2, 77777, 1252},      {1, 77777, 932}};
  for (const Case& c : cases) {
    plat::RegKey key;
    ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio", key), plat::RegStatus::Success);
    // Each case stores the page it ends up with, so the value of the case before has to go first.
    key.DeleteValue(u"AnsiCodePage");
    if (c.stored) key.SetDword(u"AnsiCodePage", *c.stored);
    app.m_uiLanguage = c.language;
    app.m_ansiCodePage = 0;
    app.LoadAnsiCodePage();
    EXPECT_EQ(app.m_ansiCodePage, c.expected) << c.language;
    std::uint8_t bytes[4] = {};
    std::uint32_t size = sizeof bytes;
    ASSERT_EQ(key.QueryValue(u"AnsiCodePage", nullptr, bytes, &size), plat::RegStatus::Success);
    // Two bytes are enough for the pages expected here: 1252 is 0x04E4, stored as E4 04.
    EXPECT_EQ(int(bytes[0] | bytes[1] << 8), c.expected) << "what is used is stored";
  }
}

TEST_F(SettingsTest, WraparoundDefaultFollowsTheLanguage) {
  struct Case { int language; std::uint32_t expected; };
  // Languages 2, 5 and 12 start with 1 and the others tried here with 0, including 0, which stands
  // for no language being set.
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{4, 0}, Case{5, 1}, Case{12, 1}, Case{13, 0}, Case{0, 0}}) {
    plat::RegKey key;
    ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio\\Object\\FrameText", key),
              plat::RegStatus::Success);
    // The default is stored on the first read, so without this the second language would read back
    // the answer for the first.
    key.DeleteValue(u"WraparoundType");
    app.m_uiLanguage = c.language;
    std::uint32_t value = 99;
    ASSERT_TRUE(app.GetRegSetting(kSetWraparoundType, &value));
    EXPECT_EQ(value, c.expected) << c.language;
  }
}

}  // namespace

namespace {

TEST_F(SettingsTest, DriverNamesFromTextsResourcesAndTheModelDefinition) {
  EXPECT_EQ(app.GetDriverName(0), u"Kel QT-1AR");
  EXPECT_EQ(app.GetDriverName17(), u"Kel  QLP-C2");  // two blanks, kept
  EXPECT_EQ(app.GetDriverName23(), u"Kel QLP-K9");
  // Has to come before the definition is installed, because this name depends on a text from it
  // and is empty until then.
  EXPECT_EQ(app.GetDriverName11(), u"");  // no model definition text yet
  InstallModelDefinition(0x3, 2);
  EXPECT_EQ(app.GetDriverName35(), u"Kel QLP-M9X");
  EXPECT_EQ(kDriverSlotBit[0], 1);
  EXPECT_EQ(kDriverSlotBit[12], 19);
  EXPECT_EQ(kDriverSlotBit[20], 14);
  // Marks every model bit the slot table names. If all 36 marks are set, no model is without a
  // driver slot. The entries must be below kModelCount, since they are used as indexes here.
  std::array<bool, kModelCount> seen{};
  for (int bit : kDriverSlotBit) seen[bit] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kModelCount);
}

}  // namespace
