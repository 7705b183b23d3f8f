// The basic configuration dialog: the fonts of the machine (checked against fc-list), the
// languages the model definition allows and the one stored for the next start, the start-up
// wizard choices, the folder browser and the checks of OK.

#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/shell/dialogs/default_set_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/gdi/font_database.h"
#include "platform/system/settings_store.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

// FillDefinition receives nothing but the record pointer, so Install passes it the allowed
// languages and the safety-sign flag through these two variables.
std::uint32_t g_languages = 0;  // allowed languages, bit n-1 for language n
std::uint32_t g_safetySign = 0;
// Plays the source of the model definition: it writes three little-endian 32-bit fields at fixed
// offsets and leaves the rest of the record as it was handed in.
int FillDefinition(void* record) {
  const plat::ByteSpan r{static_cast<std::uint8_t*>(record), CModelInfo::kRecordSize};
  plat::PutU32(r, 140, 0xFFFFFFFFu);  // every character set
  plat::PutU32(r, 420, g_languages);
  plat::PutU32(r, 712, g_safetySign);
  return 256;
}

// Returns the entries in list order as UTF-8, so tests can compare the whole list, order included,
// with plain string literals.
std::vector<std::string> Items(plat::ComboBox* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->GetCount(); ++i) items.push_back(plat::ToUtf8(list->GetLBText(i)));
  return items;
}

// Gives each test an empty settings folder of its own, so a language or wizard choice stored by
// one test cannot reach the next or touch the user's settings.
class DefaultSetDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Since ids are reused, the
    // folder is emptied first in case an earlier run left one behind.
    dir_ = std::filesystem::path(testing::TempDir()) / ("tavik_defaultset_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ::setenv("TAVIK_SETTINGS_DIR", dir_.c_str(), 1);
    // Comes after the variable is set, so settings cached from another folder are dropped and the
    // next read uses this one.
    plat::ResetSettingsCache();
  }
  void TearDown() override {
    ::unsetenv("TAVIK_SETTINGS_DIR");
    // Drops the cached settings of the folder that is about to be deleted.
    plat::ResetSettingsCache();
    std::filesystem::remove_all(dir_);
  }
  // The variables must be set before LoadFrom, which has FillDefinition read them. A failed
  // ASSERT_TRUE returns from Install only; the calling test is marked as failed but runs on.
  static void Install(std::uint32_t languages, std::uint32_t safetySign) {
    g_languages = languages;
    g_safetySign = safetySign;
    ASSERT_TRUE(theApp().m_modelInfo.LoadFrom(FillDefinition));
  }
  std::filesystem::path dir_;
};

// A family that fontconfig lists as an outline font, asked for apart from our font code.
std::string SomeOutlineFamily() {
  FILE* p = ::popen("fc-list :outline=true family 2>/dev/null", "r");
  if (p == nullptr) return {};
  // The set removes duplicates and sorts, so the result is the first name in byte order and does
  // not depend on the order in which fc-list prints.
  std::set<std::string> families;
  char line[512];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    std::string f(line);
    // A line may hold several names for one family: "Foo Sans,Foo Sans Light" with its newline
    // becomes "Foo Sans". Without a comma or newline, find_first_of gives npos and the whole line
    // is kept.
    f = f.substr(0, f.find_first_of(",\n"));
    if (!f.empty()) families.insert(f);
  }
  ::pclose(p);
  // Empty when fc-list cannot be run or lists nothing; the caller then leaves out its checks on
  // the font name.
  return families.empty() ? std::string() : *families.begin();
}

TEST_F(DefaultSetDlgTest, FillsFontsLanguagesAndWizardAndStoresANewLanguage) {
  // Language n is bit n-1, so these bits allow languages 2 and 6. The 6 is what the settings must
  // hold at the end.
  Install((1u << 1) | (1u << 5), 1);  // English and German; the safety-sign wizard
  theApp().SetRegSetting(kSetLanguage, 2);
  theApp().SetRegSetting(kSetWizardStartup, 2);
  const std::string family = SomeOutlineFamily();
  tavik_test::MessageBoxes boxes;
  CDefaultSetDlg dlg;
  dlg.m_templateFolder = plat::FromUtf8(dir_.string());
  dlg.m_fontName = plat::FromUtf8(family);
  plat::ScopedModalDialogHook hook([&](plat::Dialog& base) {
    auto& d = static_cast<CDefaultSetDlg&>(base);
    auto* fonts = d.Item<plat::ComboBox>(CDefaultSetDlg::IDC_FONT);
    if (!family.empty()) {
      ASSERT_GE(fonts->GetCurSel(), 0);
      EXPECT_EQ(plat::ToUtf8(fonts->GetLBText(fonts->GetCurSel())), family);
    }
    auto* languages = d.Item<plat::ComboBox>(CDefaultSetDlg::IDC_LANGUAGE);
    EXPECT_EQ(Items(languages), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(languages->GetCurSel(), 0);
    EXPECT_EQ(Items(d.Item<plat::ComboBox>(CDefaultSetDlg::IDC_WIZARD)),
              (std::vector<std::string>{"will not be displayed", "RirezIvad", "WireMarking"}));
    // With the safety-sign wizard in the list, the stored 2 selects the third entry, WireMarking.
    // Without that wizard the same stored value selects index 1, as a later test checks.
    EXPECT_EQ(d.Item<plat::ComboBox>(CDefaultSetDlg::IDC_WIZARD)->GetCurSel(), 2);
    tavik_test::SaveScreen(d, "default_set_dlg");
    // The font list drops down as wide as its widest face name, one wider than the box too.
    d.AddFontName(u"Wide Face Name Standing For A Family With A Name Longer Than The Box Shows");
    auto* box = static_cast<QComboBox*>(fonts->widget());
    int widest = 0;
    // Measured with the box's own font, the one its entries are laid out in by default.
    for (int i = 0; i < box->count(); ++i) widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    plat::test::PressAt(box);
    ASSERT_TRUE(box->view()->isVisible());
    // Makes sure the added name really is wider than the box; otherwise a list merely as wide as
    // the box would pass the next check.
    ASSERT_GT(widest, box->width());
    EXPECT_GE(box->view()->width(), widest);
    // The open list would take the key presses that follow, so it is closed first.
    box->hidePopup();
    // The next language by the arrow key, as a user picks it.
    d.GotoDlgCtrl(CDefaultSetDlg::IDC_LANGUAGE);
    // One step down moves from index 0, English, to index 1, German.
    plat::test::HoldKeys(languages->widget(), {Qt::Key_Down}, false);
    plat::test::LetGoKeys(languages->widget(), {Qt::Key_Down}, false);
    ASSERT_EQ(languages->GetCurSel(), 1);
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  ASSERT_EQ(dlg.DoModal(), plat::IDOK);
  // Exactly one box: the font was found at opening, so the notice about the language is the only
  // message.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(plat::ToUtf8(boxes.shown[0].text), "To apply the change of language, restart the application.");
  std::uint32_t language = 0;
  theApp().GetRegSetting(kSetLanguage, &language);
  // The language number is stored, not the list index: German is entry 1 in the list but language
  // 6.
  EXPECT_EQ(language, 6u);
  EXPECT_EQ(dlg.m_wizardChoice, 2);
  if (!family.empty()) {
    EXPECT_EQ(plat::ToUtf8(dlg.m_fontName), family);
  }
}

// The shipped default font names a face no fresh machine has: the dialog finds the family that
// stands in for it, says nothing, and OK keeps that family.
TEST_F(DefaultSetDlgTest, TheShippedDefaultFontIsFoundUnderTheFamilyStandingInForIt) {
  Install(1u << 1, 0);
  const std::u16string shipped = CTavikApp::LoadStringRes(43223);
  // The rest of the test depends on this name having substitutes, so a changed resource string
  // stops it here.
  ASSERT_EQ(shipped, u"Consolas");
  std::string standIn;  // the first substitute fontconfig lists, asked apart from our font code
  // Candidates are tried in the order SubstituteFamilies gives and the first installed one wins.
  // The dialog has to settle on that same family, so the order matters as well as the contents.
  for (std::u16string_view family : plat::FontDatabase::SubstituteFamilies(shipped)) {
    FILE* p = ::popen(("fc-list ':family=" + plat::ToUtf8(std::u16string(family)) + "' family").c_str(), "r");
    char line[256];
    // One line of output is enough, as fc-list prints nothing for a family it does not know.
    const bool listed = p != nullptr && std::fgets(line, sizeof line, p) != nullptr;
    // Closed before the break below, so the pipe is also released on the pass that finds a match.
    if (p != nullptr) ::pclose(p);
    if (listed) {
      standIn = plat::ToUtf8(std::u16string(family));
      break;
    }
  }
  ASSERT_FALSE(standIn.empty()) << "setup installs the metric-compatible mono family";
  tavik_test::MessageBoxes boxes;
  CDefaultSetDlg dlg;
  dlg.m_templateFolder = plat::FromUtf8(dir_.string());
  dlg.m_fontName = shipped;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto* fonts = d.Item<plat::ComboBox>(CDefaultSetDlg::IDC_FONT);
    ASSERT_GE(fonts->GetCurSel(), 0);
    EXPECT_EQ(plat::ToUtf8(fonts->GetLBText(fonts->GetCurSel())), standIn);
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  // The message after << is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(boxes.shown.empty()) << plat::ToUtf8(boxes.shown.front().text);
  EXPECT_EQ(plat::ToUtf8(dlg.m_fontName), standIn);
}

TEST_F(DefaultSetDlgTest, WizardChoiceWithoutTheSafetySignWizard) {
  Install(1u << 1, 0);
  // Without the safety-sign wizard the list has two entries, so stored 1 selects index 0 and
  // stored 2 selects index 1. The stored 7 matches neither and falls back to the first entry.
  for (auto [stored, item] : {std::pair{1u, 0}, std::pair{2u, 1}, std::pair{7u, 0}}) {
    theApp().SetRegSetting(kSetWizardStartup, stored);
    CDefaultSetDlg dlg;
    dlg.m_fontName = u"";
    plat::ScopedModalDialogHook hook([item](plat::Dialog& d) {
      auto* wizard = d.Item<plat::ComboBox>(CDefaultSetDlg::IDC_WIZARD);
      EXPECT_EQ(Items(wizard), (std::vector<std::string>{"will not be displayed", "WireMarking"}));
      EXPECT_EQ(wizard->GetCurSel(), item);
      plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
    });
    dlg.DoModal();
  }
}

// Each refused OK lacks one thing only: first the font with a folder present, then the folder with
// a font chosen. That way the focus shows which check stopped it.
TEST_F(DefaultSetDlgTest, OkNeedsAFolderAndAFontAndTheBrowserMayBeCancelled) {
  Install(1u << 1, 0);
  theApp().SetRegSetting(kSetLanguage, 2);
  tavik_test::MessageBoxes boxes;
  std::vector<std::u16string> browsed;
  plat::CommonDialogHooks hooks;
  // The first call returns nullopt, which is a cancelled browser, and the second returns a folder;
  // the push before the size test makes the first call see 1.
  hooks.folder = [&](std::u16string_view title, std::u16string_view initial) -> std::optional<std::u16string> {
    EXPECT_EQ(title, u"Please specify data location");
    browsed.emplace_back(initial);
    return browsed.size() == 1 ? std::nullopt : std::optional<std::u16string>(u"/srv/templates");
  };
  plat::ScopedCommonDialogHooks folders(hooks);
  CDefaultSetDlg dlg;
  dlg.m_templateFolder = u"/old";
  dlg.m_fontName = u"No Such Font Family";
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    // The box is already there when the hook starts, so the missing font is reported while the
    // dialog opens and not at OK.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(plat::ToUtf8(boxes.shown[0].text), "Cannot find font");
    auto* fonts = d.Item<plat::ComboBox>(CDefaultSetDlg::IDC_FONT);
    EXPECT_EQ(fonts->GetCurSel(), -1);
    const auto press = [&d](unsigned id) { plat::test::PressAt(d.GetDlgItem(id)->widget()); };
    press(CDefaultSetDlg::IDC_BROWSE);  // cancelled
    EXPECT_EQ(d.GetDlgItemText(CDefaultSetDlg::IDC_TEMPLATE_FOLDER), u"/old");
    press(CDefaultSetDlg::IDC_BROWSE);
    EXPECT_EQ(d.GetDlgItemText(CDefaultSetDlg::IDC_TEMPLATE_FOLDER), u"/srv/templates");
    press(plat::IDOK);  // no font: stays
    EXPECT_TRUE(d.IsWindowVisible());
    // OK moves the focus to the control that needs an entry, and the arrow key further down relies
    // on that.
    EXPECT_EQ(plat::Window::GetFocus(), d.GetDlgItem(CDefaultSetDlg::IDC_FONT));
    d.SetDlgItemText(CDefaultSetDlg::IDC_TEMPLATE_FOLDER, u"");
    // The first face by the arrow key in the list that OK gave the focus.
    ASSERT_GT(fonts->GetCount(), 0);
    plat::test::HoldKeys(fonts->widget(), {Qt::Key_Down}, false);
    plat::test::LetGoKeys(fonts->widget(), {Qt::Key_Down}, false);
    // From no selection, -1, one step down lands on the first face.
    ASSERT_EQ(fonts->GetCurSel(), 0);
    press(plat::IDOK);  // no folder: stays
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ(plat::Window::GetFocus(), d.GetDlgItem(CDefaultSetDlg::IDC_TEMPLATE_FOLDER));
    d.SetDlgItemText(CDefaultSetDlg::IDC_TEMPLATE_FOLDER, u"/srv/templates");
    press(plat::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  // The second browse starts from /old again, because the cancelled one left the field unchanged.
  EXPECT_EQ(browsed, (std::vector<std::u16string>{u"/old", u"/old"}));
  EXPECT_EQ(dlg.m_templateFolder, u"/srv/templates");
  // Still only the message from opening: the two refused OKs moved the focus without showing a
  // box, and language 2 was kept.
  EXPECT_EQ(boxes.shown.size(), 1u);  // the language did not change
  std::uint32_t language = 0;
  theApp().GetRegSetting(kSetLanguage, &language);
  EXPECT_EQ(language, 2u);
}

}  // namespace
