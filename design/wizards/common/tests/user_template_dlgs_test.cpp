// The GHS user template dialogs by control id on a fresh settings folder: a label built from a
// shipped template saved through the save dialog into the store (0600), listed by group with its
// preview, reopened equal through the open dialog, the overwrite question, the name rules, the
// stores that refuse, the store's folder setting following the user's choice, and the page fields
// the preview reads from every version of the file format.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <deque>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/picture/color_symbol.h"
#include "design/shell/dialogs/new_folder_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/common/user_template_open_dlg.h"
#include "design/wizards/common/user_template_save_dlg.h"
#include "design/wizards/ghs/ghs_label_builder.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/settings_store.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"

namespace {

namespace fs = std::filesystem;

// The name has two parts: the tags up to [END], which a user template takes over as its prefix,
// and the extension. A shipped template has no user name between them.
constexpr char16_t kLandscape2[] = u"Landscape[GHS]Label_[P]2_[W]1_[S]1_[R]1_[END].lgb";
// The same tags without the extension, so that a stored file name is this prefix plus the user's
// name: with Acetone.lgb it ends in "[END]Acetone.lgb".
constexpr char16_t kPrefix[] = u"Landscape[GHS]Label_[P]2_[W]1_[S]1_[R]1_[END]";

// Answers message boxes in turn (IDOK once the answers run out) and keeps what they said.
struct Answers {
  std::deque<int> next;
  std::vector<std::u16string> shown;
  // Declared last, so that the two containers exist before the hook and are destroyed after it.
  // The lambda holds `this`, so an Answers has to stay where it was built while message boxes can
  // come up.
  plat::ScopedMessageBoxHook hook{[this](const plat::MessageBoxRequest& r) {
    shown.push_back(r.text);
    if (next.empty()) return int(plat::IDOK);
    const int answer = next.front();
    next.pop_front();
    return answer;
  }};
};

std::u16string Text(unsigned id) { return CTavikApp::LoadStringRes(id); }

// Gives the tests their own settings and data folders, a document with a known page and a builder
// on it. The app object is shared by the whole process, so the fields changed here are saved in
// SetUp and put back in TearDown.
class UserTemplateDlgsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // get the same path, which is why it is removed before it is created.
    dir_ = fs::path(testing::TempDir()) / ("wizard_dlgs_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "settings");
    setenv("TAVIK_SETTINGS_DIR", (dir_ / "settings").c_str(), 1);
    if (const char* data = std::getenv("XDG_DATA_HOME")) savedDataHome_ = data;
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    // Follows the two environment variables, so that settings cached from an earlier folder do not
    // answer for the new one.
    plat::ResetSettingsCache();
    RegisterColorSymbolTraits();
    RegisterCutFrameTraits();
    RegisterFrameTextTraits();
    CTavikApp& app = theApp();
    savedModel_ = app.m_modelFlags;
    savedFolder_ = app.m_ghsTemplateFolder;
    app.m_modelFlags = ModelFlags{1} << 23;  // a print-and-cut model with a 100 mm page
    // Keeps the app's own messages apart from the message boxes that Answers records. The function
    // holds `this`, so TearDown has to clear it before the fixture goes.
    app.m_messageText = [this](std::uint32_t, std::u16string text, unsigned) {
      notices_.push_back(std::move(text));
      return 1;
    };
    // The page is 1000 units wide for 100 mm, thus 10 units to the millimetre. The open dialog
    // takes m_pageWidthMm from this document as the width for its preview.
    doc_.m_outputMode = 4;
    doc_.m_pageWidth = 1000;
    doc_.m_pageWidthMm = 100;
    builder_.m_bStartMode = false;
    builder_.m_state.Reset();
  }
  void TearDown() override {
    CTavikApp& app = theApp();
    app.m_messageText = nullptr;
    app.m_modelFlags = savedModel_;
    app.m_ghsTemplateFolder = savedFolder_;
    // An empty optional means the variable was not set before, which differs from set but empty,
    // so it is unset again rather than given an empty value.
    if (savedDataHome_) setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    fs::remove_all(dir_);
  }

  // Drives the dialog, and any dialog it opens, through `drive`.
  template <class Dlg>
  std::intptr_t Run(Dlg& dlg, std::function<void(plat::Dialog&)> drive) {
    // The hook stays in force until DoModal returns, so a nested dialog reaches the same `drive`,
    // which has to tell the two apart. When `drive` returns with the dialog still running, the
    // result is IDCANCEL.
    plat::ScopedModalDialogHook hook(drive);
    return dlg.DoModal();
  }
  // The label of a shipped template with a substance name, built by the wizard's engine.
  void BuildLabel(const std::u16string& substance) {
    // The ASSERT macros return from the function they stand in and need it to be void, so the
    // label is left in builder_ instead of being returned.
    const fs::path shipped = plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RazEzuruzo" / "Templates";
    ASSERT_EQ(builder_.OpenTemplate(kLandscape2, plat::FromFileSystemPath(shipped)), 1);
    ASSERT_EQ(builder_.SetTextItem({1, kGhsSubstanceName, substance, 1, 1}), 1);
  }
  // Pairs the two columns of each row in list order: first the user name, then the stored file
  // name with its tags.
  static std::vector<std::pair<std::u16string, std::u16string>> Items(plat::Dialog& d, unsigned id) {
    auto* list = d.Item<plat::ListView>(id);
    std::vector<std::pair<std::u16string, std::u16string>> items;
    for (int i = 0; i < list->GetItemCount(); ++i) items.emplace_back(list->GetItemText(i, 0), list->GetItemText(i, 1));
    return items;
  }
  // Counts the colours of every third pixel in both directions: a 300 by 200 preview gives 100
  // columns and 67 rows, 6700 samples. The counts show that a colour is present, not how large its
  // area is.
  static std::map<COLORREF, int> PreviewColours(plat::Dialog& d) {
    const plat::Window* preview = d.GetDlgItem(kGhsUserTemplates.openPreview);
    const plat::Rect r = preview->GetClientRect();
    // Asking for the painted picture runs the preview's painter, and that sets m_previewValid. A
    // test has to come through here after a selection before it looks at that flag.
    const plat::Bitmap picture = preview->GetPaintedPicture();
    std::map<COLORREF, int> seen;
    for (int y = 0; y < r.Height(); y += 3)
      for (int x = 0; x < r.Width(); x += 3) ++seen[picture.GetPixel(x, y)];
    return seen;
  }
  static void ExpectCleanLayout(plat::Dialog& d, const std::string& screen) {
    // Compared with an empty vector instead of tested with empty(), so that a failure prints the
    // faults themselves.
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{}) << screen;
    tavik_test::SaveScreen(d, screen);
  }

  fs::path dir_;
  CTavikDoc doc_;
  // Keeps the address of doc_, so it has to be declared after it.
  GhsLabelBuilder builder_{&doc_};
  std::vector<std::u16string> notices_;
  ModelFlags savedModel_{};
  std::u16string savedFolder_;
  std::optional<std::string> savedDataHome_;
};

// One template goes through all the steps, and each builds on the one before: the open dialog
// lists the file saved first, and the last loop meets that same file again. The ASSERTs stop the
// test where a later step would have nothing to work on.
TEST_F(UserTemplateDlgsTest, SavedListedWithPreviewAndReopenedEqualOnAFreshSettingsFolder) {
  // A fresh settings folder: the store's setting starts in the user's data folder.
  CTavikApp& app = theApp();
  std::u16string location;
  ASSERT_TRUE(app.GetRegString(kSetGhsWizardTemplate, &location));
  EXPECT_EQ(plat::ToFileSystemPath(location), dir_ / "data" / "tavik" / "RazEzuruzo" / "MyFolder");

  // A different folder from the default just checked. The dialogs get it through m_rootFolder, so
  // the setting plays no part in the rest of this test.
  const fs::path root = dir_ / "MyFolder";
  ASSERT_TRUE(PrepareUserTemplateStore(root, kGhsUserTemplates.firstGroup));
  BuildLabel(u"Acetone");
  // A copy, because m_state is reset before the template is reopened and compared.
  const GhsLabelState built = builder_.m_state;

  Answers answers;
  CGhsWizardTemplateSaveDlg save;
  save.m_rootFolder = root;
  save.m_tagPrefix = builder_.GetUserTemplatePrefix();
  ASSERT_EQ(save.m_tagPrefix, kPrefix);
  ASSERT_EQ(Run(save, [&](plat::Dialog& d) {
              EXPECT_EQ(d.GetWindowText(), u"Save as a New User Template");
              EXPECT_EQ(d.GetDlgItemText(CWizardTemplateSaveDlg::IDC_ROOT), plat::FromFileSystemPath(root));
              EXPECT_EQ(d.Item<plat::ComboBox>(CWizardTemplateSaveDlg::IDC_GROUPS)->GetLBText(0), u"GHS Labels");
              d.SetDlgItemText(CWizardTemplateSaveDlg::IDC_NAME, u"Acetone");
              ExpectCleanLayout(d, "ghs_user_template_save_dlg");
              d.ClickButton(plat::IDOK);
            }),
            plat::IDOK);
  EXPECT_TRUE(answers.shown.empty());
  EXPECT_EQ(save.m_resultName, u"Acetone.lgb");
  EXPECT_EQ(save.m_resultGroup, u"GHS Labels");
  // This path holds the user name alone. The file written by the next step has the tag prefix in
  // front of it.
  EXPECT_EQ(save.m_resultPath, root / "GHS Labels" / "Acetone.lgb");
  // The dialog only hands back the group and the name; the builder writes the file. The
  // comparisons further down rest on the label still being in builder_.m_state here.
  ASSERT_EQ(builder_.SaveUserTemplate(root, save.m_resultGroup, save.m_resultName), 1);
  const fs::path file = root / "GHS Labels" / plat::ToFileSystemPath(std::u16string(kPrefix) + u"Acetone.lgb");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "a user's template is private";

  // Listed under its user name, previewed, chosen.
  CGhsWizardTemplateOpenDlg open;
  open.m_rootFolder = root;
  open.m_pWorkDocument = &doc_;
  ASSERT_EQ(Run(open, [&](plat::Dialog& d) {
              // The hook passes the base class; the cast reaches m_previewValid.
              auto& o = static_cast<CWizardTemplateOpenDlg&>(d);
              EXPECT_EQ(d.GetWindowText(), u"Load User Template File");
              EXPECT_EQ(Items(d, kGhsUserTemplates.openFiles),
                        (std::vector<std::pair<std::u16string, std::u16string>>{
                            {u"Acetone.lgb", std::u16string(kPrefix) + u"Acetone.lgb"}}));
              EXPECT_TRUE(d.GetDlgItem(plat::IDOK)->IsWindowEnabled()) << "nothing chosen, OK on";
              // OnOK returns at once while m_selectedFileName is empty, so the dialog keeps
              // running although the button is enabled.
              d.ClickButton(plat::IDOK);
              EXPECT_TRUE(d.IsRunning()) << "but OK does nothing";
              // Selecting raises the item-changed notification, whose handler copies the second
              // column into the file name field. That is why the tagged name appears there and not
              // the user name.
              d.Item<plat::ListView>(kGhsUserTemplates.openFiles)->SelectItem(0);
              EXPECT_EQ(d.GetDlgItemText(CWizardTemplateOpenDlg::IDC_FILE_NAME), std::u16string(kPrefix) + u"Acetone.lgb");
              // Has to come after the selection and before m_previewValid is checked, since the
              // flag is set while painting.
              auto colours = PreviewColours(d);
              EXPECT_GT(colours[RGB(255, 255, 255)], 0) << "the sheet";
              EXPECT_GT(colours[RGB(0, 0, 0)], 0) << "the outline, the texts and the pictograms";
              EXPECT_TRUE(o.m_previewValid);
              ExpectCleanLayout(d, "ghs_user_template_open_dlg");
              d.ClickButton(plat::IDOK);
            }),
            plat::IDOK);
  EXPECT_EQ(open.m_selectedGroup, u"GHS Labels");
  EXPECT_EQ(open.m_selectedFileName, std::u16string(kPrefix) + u"Acetone.lgb");
  EXPECT_TRUE(answers.shown.empty());

  // Reopened on a fresh state: the answers come back.
  builder_.m_state.Reset();
  ASSERT_EQ(builder_.OpenTemplate(open.m_selectedFileName, plat::FromFileSystemPath(open.m_rootFolder / "GHS Labels")), 1);
  EXPECT_EQ(builder_.m_state.m_substanceName, built.m_substanceName);
  EXPECT_EQ(builder_.m_state.m_pictograms, built.m_pictograms);

  // The same name again asks before overwriting: No keeps the dialog, Yes ends it.
  for (const int answer : {int(plat::IDNO), int(plat::IDYES)}) {
    answers.next = {answer};
    answers.shown.clear();
    CGhsWizardTemplateSaveDlg again;
    again.m_rootFolder = root;
    again.m_tagPrefix = kPrefix;
    bool stayed = false;
    const auto result = Run(again, [&](plat::Dialog& d) {
      d.Item<plat::ListView>(CWizardTemplateSaveDlg::IDC_FILES)->SelectItem(0);
      // The proposed name already ends in the extension, so completing it leaves Acetone.lgb and
      // the question is about the existing file, not about Acetone.lgb.lgb.
      EXPECT_EQ(d.GetDlgItemText(CWizardTemplateSaveDlg::IDC_NAME), u"Acetone.lgb") << "a chosen template proposes its name";
      d.ClickButton(plat::IDOK);
      // Read inside the driving function, because the dialog is over in either case once Run
      // returns.
      stayed = d.IsRunning();
    });
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0], u"Acetone.lgb already exists. \nDo you want to overwrite?");
    EXPECT_EQ(stayed, answer == plat::IDNO);
    EXPECT_EQ(result, answer == plat::IDYES ? plat::IDOK : plat::IDCANCEL);
  }
  EXPECT_TRUE(notices_.empty());
}

TEST_F(UserTemplateDlgsTest, TheSaveDialogChecksAndCompletesTheName) {
  const fs::path root = dir_ / "MyFolder";
  ASSERT_TRUE(PrepareUserTemplateStore(root, kGhsUserTemplates.firstGroup));
  // Another tag part under the same user name is another file: no question.
  std::ofstream(root / "GHS Labels" / "[GHS]Other_[P]1_[END]Acid.lgb") << "x";
  // `message` is the string id of the expected refusal, and `name` counts only where it is 0.
  // Accepting a name writes no file, otherwise "Acid.lgb" would meet the file left by "Acid" and
  // raise the overwrite question. "Acid.LGB" gets a second extension because the ending is
  // compared exactly.
  const struct {
    std::u16string typed;
    unsigned message;  // 0: accepted
    std::u16string name;
  } cases[] = {
      {u"", 34024, u""},
      {std::u16string(65, u'a'), 34083, u""},
      {u".lgb", 34031, u""},
      {u"a[b", 34031, u""},
      {u"a.lgb", 0, u"a.lgb"},
      {u"Acid", 0, u"Acid.lgb"},
      {u"Acid.lgb", 0, u"Acid.lgb"},
      {u"Acid.LGB", 0, u"Acid.LGB.lgb"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so that `shown` holds the messages of this name alone.
    Answers answers;
    CGhsWizardTemplateSaveDlg save;
    save.m_rootFolder = root;
    save.m_tagPrefix = kPrefix;
    bool stayed = false;
    unsigned focus = 0;
    const auto result = Run(save, [&](plat::Dialog& d) {
      d.SetDlgItemText(CWizardTemplateSaveDlg::IDC_NAME, c.typed);
      d.ClickButton(plat::IDOK);
      stayed = d.IsRunning();
      // The focus can be asked for only while the dialog is up. It stays 0 when no window has it,
      // which matches no expected control.
      if (plat::Window* f = d.GetFocus()) focus = f->GetDlgCtrlID();
    });
    const std::string label = plat::ToUtf8(c.typed);
    if (c.message != 0) {
      EXPECT_EQ(answers.shown, std::vector<std::u16string>{Text(c.message)}) << label;
      EXPECT_TRUE(stayed) << label;
      // A refusal puts the focus back on the name, ready for correction.
      EXPECT_EQ(focus, CWizardTemplateSaveDlg::IDC_NAME) << label;
    } else {
      EXPECT_TRUE(answers.shown.empty()) << label;
      EXPECT_EQ(result, plat::IDOK) << label;
      EXPECT_EQ(save.m_resultName, c.name) << label;
    }
  }
}

TEST_F(UserTemplateDlgsTest, AStoreWithoutAGroupIsRefusedOrGetsOne) {
  const fs::path empty = dir_ / "empty";
  fs::create_directories(empty);
  // The name is a proper template name, so it is its place in the root that keeps it from
  // counting: groups are folders, and this root has none.
  std::ofstream(empty / "[GHS]a_[END]loose.lgb") << "saved in the root itself";
  {
    Answers answers;
    CGhsWizardTemplateOpenDlg open;
    open.m_rootFolder = empty;
    // OnInitDialog ends the dialog itself when it finds no group, before the driving function gets
    // its turn.
    EXPECT_EQ(Run(open, [](plat::Dialog&) { ADD_FAILURE() << "the dialog must not open"; }), plat::IDCANCEL);
    EXPECT_EQ(answers.shown, std::vector<std::u16string>{Text(43142)});
  }
  {
    // A root that cannot be entered: said once, and the program folder's store serves (as the
    // wizard's command prepares it).
    const fs::path fallback = plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RazEzuruzo" / "MyFolder";
    // The fallback needs a group of its own before the dialog opens, else the open dialog would
    // refuse it as well, with 43142.
    ASSERT_TRUE(PrepareUserTemplateStore(fallback, kGhsUserTemplates.firstGroup));
    Answers answers;
    CGhsWizardTemplateOpenDlg open;
    // This folder is never created, which makes it different from the empty one above: that one
    // can be entered but has no group.
    open.m_rootFolder = dir_ / "missing";
    std::u16string shownRoot;
    Run(open, [&](plat::Dialog& d) { shownRoot = d.GetDlgItemText(CWizardTemplateOpenDlg::IDC_ROOT); });
    EXPECT_EQ(answers.shown, std::vector<std::u16string>{Text(43137)});
    // The dialog writes the folder it really used back to m_rootFolder, so the caller looks for
    // the chosen file in the right store.
    EXPECT_EQ(open.m_rootFolder, fallback);
    EXPECT_EQ(shownRoot, plat::FromFileSystemPath(fallback));
  }
  {
    // The save dialog asks 43141; Cancel ends it.
    Answers answers;
    // The open dialog refuses such a store with 43142, while the save dialog asks, because it can
    // make the missing group.
    answers.next = {plat::IDCANCEL};
    CGhsWizardTemplateSaveDlg save;
    save.m_rootFolder = empty;
    EXPECT_EQ(Run(save, [](plat::Dialog&) {}), plat::IDCANCEL);
    EXPECT_EQ(answers.shown, std::vector<std::u16string>{Text(43141)});
  }
  {
    // OK makes the group through "Create Folder", proposed as "New group".
    Answers answers;
    CGhsWizardTemplateSaveDlg save;
    save.m_rootFolder = empty;
    std::u16string proposed;
    const auto result = Run(save, [&](plat::Dialog& d) {
      // The same function drives both dialogs. "Create Folder" comes first, and the early return
      // keeps the save dialog's checks away from it.
      if (dynamic_cast<CNewFolderDlg*>(&d) != nullptr) {
        proposed = d.GetDlgItemText(CNewFolderDlg::IDC_NAME);
        d.SetDlgItemText(CNewFolderDlg::IDC_NAME, u"Solvents");
        d.ClickButton(plat::IDOK);
        return;
      }
      EXPECT_EQ(d.Item<plat::ComboBox>(CWizardTemplateSaveDlg::IDC_GROUPS)->GetLBText(0), u"Solvents");
      EXPECT_TRUE(Items(d, CWizardTemplateSaveDlg::IDC_FILES).empty()) << "the root's own file is not listed";
      d.SetDlgItemText(CWizardTemplateSaveDlg::IDC_NAME, u"Toluene");
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(answers.shown, std::vector<std::u16string>{Text(43141)});
    EXPECT_EQ(proposed, u"New group");
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_TRUE(fs::is_directory(empty / "Solvents"));
    EXPECT_EQ(save.m_resultGroup, u"Solvents");
  }
}

TEST_F(UserTemplateDlgsTest, TheOpenDialogSkipsWhatItCannotShow) {
  const fs::path root = dir_ / "MyFolder";
  fs::create_directories(root / "Paints");
  // A file is listed by its name alone, so this one appears although its content is too short to
  // read. The next two stay out: one has no [END] tag, the other has nothing between the tag and
  // the extension.
  std::ofstream(root / "Paints" / "[GHS]a_[P]1_[END]Broken.lgb") << "QT-TAVIK_ST2.30";
  std::ofstream(root / "Paints" / "NoTag.lgb") << "x";
  std::ofstream(root / "Paints" / "[GHS]a_[P]1_[END].lgb") << "x";
  Answers answers;
  CGhsWizardTemplateOpenDlg open;
  open.m_rootFolder = root;
  open.m_pWorkDocument = &doc_;
  Run(open, [&](plat::Dialog& d) {
    auto& o = static_cast<CWizardTemplateOpenDlg&>(d);
    ASSERT_EQ(Items(d, kGhsUserTemplates.openFiles).size(), 1u);
    d.Item<plat::ListView>(kGhsUserTemplates.openFiles)->SelectItem(0);
    (void)PreviewColours(d);
    EXPECT_FALSE(o.m_previewValid);
    EXPECT_FALSE(d.GetDlgItem(plat::IDOK)->IsWindowEnabled()) << "a file that does not read cannot be chosen";
    plat::Notification click{};
    // Calls the handler directly, past the list. It does not look at the notification, so an empty
    // one will do; the invalid preview is what stops it.
    o.OnListDblClk(click);
    EXPECT_TRUE(d.IsRunning()) << "nor double-clicked";
  });
  EXPECT_TRUE(answers.shown.empty()) << "without a message";
}

TEST_F(UserTemplateDlgsTest, TheStoreFollowsTheFolderTheUserChooses) {
  CTavikApp& app = theApp();
  const fs::path root = dir_ / "MyFolder", elsewhere = dir_ / "Elsewhere", bare = dir_ / "Bare";
  ASSERT_TRUE(PrepareUserTemplateStore(root, kGhsUserTemplates.firstGroup));
  fs::create_directories(elsewhere / "Acids");
  fs::create_directories(bare);
  // One folder for each click on the location button, taken in this order. A test that clicks once
  // more has to queue one more, since the hook takes the front without looking whether there is
  // one.
  std::deque<fs::path> choices = {root, bare, elsewhere};
  plat::CommonDialogHooks hooks;
  std::vector<std::u16string> titles;
  hooks.folder = [&](std::u16string_view title, std::u16string_view initial) -> std::optional<std::u16string> {
    titles.emplace_back(title);
    EXPECT_FALSE(initial.empty());
    const fs::path next = choices.front();
    choices.pop_front();
    return plat::FromFileSystemPath(next);
  };
  plat::ScopedCommonDialogHooks scoped(hooks);
  Answers answers;
  CGhsWizardTemplateOpenDlg open;
  open.m_rootFolder = root;
  Run(open, [&](plat::Dialog& d) {
    // The handler returns as soon as it sees the same path, before it fills the groups again or
    // stores anything.
    d.ClickButton(kGhsUserTemplates.openLocation);  // the same folder: nothing changes
    EXPECT_TRUE(answers.shown.empty());
    // By now m_rootFolder was briefly the bare folder. The handler puts the old one back and fills
    // its groups again before it stores the location.
    d.ClickButton(kGhsUserTemplates.openLocation);  // no group there: refused, the old one stored again
    EXPECT_EQ(answers.shown, std::vector<std::u16string>{Text(43142)});
    std::u16string stored;
    ASSERT_TRUE(app.GetRegString(kSetGhsWizardTemplate, &stored));
    EXPECT_EQ(stored, plat::FromFileSystemPath(root));
    d.ClickButton(kGhsUserTemplates.openLocation);
    EXPECT_EQ(d.GetDlgItemText(CWizardTemplateOpenDlg::IDC_ROOT), plat::FromFileSystemPath(elsewhere));
    EXPECT_EQ(d.Item<plat::ComboBox>(kGhsUserTemplates.openGroups)->GetLBText(0), u"Acids");
  });
  // Three titles show that the first click did open the folder dialog, though it changed nothing.
  EXPECT_EQ(titles, std::vector<std::u16string>(3, u"Please specify data location"));
  std::u16string stored;
  ASSERT_TRUE(app.GetRegString(kSetGhsWizardTemplate, &stored));
  EXPECT_EQ(stored, plat::FromFileSystemPath(elsewhere));
  // The setting and the app's own copy of the folder have to move together.
  EXPECT_EQ(app.m_ghsTemplateFolder, stored);
  EXPECT_EQ(open.m_rootFolder, elsewhere);

  // The save dialog moves it too; a new place without a group gets one, or the dialog ends.
  choices = {bare};
  answers.next = {plat::IDCANCEL};
  answers.shown.clear();
  CGhsWizardTemplateSaveDlg save;
  save.m_rootFolder = elsewhere;
  EXPECT_EQ(Run(save, [&](plat::Dialog& d) { d.ClickButton(kGhsUserTemplates.saveLocation); }), plat::IDCANCEL);
  EXPECT_EQ(answers.shown, std::vector<std::u16string>{Text(43141)});
  ASSERT_TRUE(app.GetRegString(kSetGhsWizardTemplate, &stored));
  EXPECT_EQ(stored, plat::FromFileSystemPath(elsewhere)) << "a cancelled move keeps the old location";
  // This store got its "GHS Labels" group at the start of the test, so the move needs no question
  // and the group shows up at once.
  choices = {root};
  CGhsWizardTemplateSaveDlg moved;
  moved.m_rootFolder = elsewhere;
  Run(moved, [&](plat::Dialog& d) {
    d.ClickButton(kGhsUserTemplates.saveLocation);
    EXPECT_EQ(d.Item<plat::ComboBox>(CWizardTemplateSaveDlg::IDC_GROUPS)->GetLBText(0), u"GHS Labels");
  });
  ASSERT_TRUE(app.GetRegString(kSetGhsWizardTemplate, &stored));
  EXPECT_EQ(stored, plat::FromFileSystemPath(root));
}

// The preview reads every version's page record in its own size: the fields it draws by, and
// the file's own colours from version 1600 on (files and values written by a Python script).
TEST_F(UserTemplateDlgsTest, ThePreviewReadsThePageFieldsOfEveryVersion) {
  const fs::path data = fs::path(TAVIK_SOURCE_DIR) / "design/document/tests/data";
  std::ifstream table(data / "expected.txt");
  std::string line;
  int files = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    // Splits at tabs and keeps empty fields, so the columns hold their places: "a", tab, tab, "b"
    // gives "a", "" and "b". For the last field find gives npos, and the huge length is cut to the
    // end of the line.
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      f.push_back(line.substr(at, tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    // Field 11 is the highest one read below.
    ASSERT_GE(f.size(), 12u) << line;
    const CTavikDoc::Preview preview = CTavikDoc::ReadPreview(data / f[0]);
    // Refers into `preview`, which has to live as long as `t` is used.
    const CTavikDoc& t = *preview.doc;
    EXPECT_EQ(t.m_versionCode, std::stoi(f[1])) << f[0];
    EXPECT_EQ(t.m_outputMode, std::stoi(f[3])) << f[0];
    EXPECT_EQ(t.m_orientation, std::stoi(f[4])) << f[0];
    EXPECT_EQ(t.m_stripCount, std::stoi(f[6])) << f[0];
    const std::string& colours = f[11];  // back,sheet,...
    if (colours == "-") {
      EXPECT_FALSE(preview.backColor || preview.sheetColor) << f[0] << ": older files take the view's colours";
    } else {
      const std::size_t comma = colours.find(',');
      // The values are hexadecimal. The number ends at the first character that is no hex digit,
      // so whatever follows a second comma is ignored.
      EXPECT_EQ(preview.backColor, COLORREF(std::stoul(colours.substr(0, comma), nullptr, 16))) << f[0];
      EXPECT_EQ(preview.sheetColor, COLORREF(std::stoul(colours.substr(comma + 1), nullptr, 16))) << f[0];
    }
    ++files;
  }
  // A table that is missing or empty would skip the loop and pass without one check; the count
  // prevents that. It has to change when a row is added.
  EXPECT_EQ(files, 23);
}

}  // namespace
