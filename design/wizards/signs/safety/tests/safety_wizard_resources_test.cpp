// The resources the safety-sign frame, its page base, start and save pages and its user template
// dialogs ask for by id: each dialog with its controls of the kinds the code binds, each string
// with its text (format 2955 taking two doubles), each picture drawable. The construction-board
// wizard's strings that share the set are there too.

#include <gtest/gtest.h>

#include <string>

#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/common/user_templates.h"
#include "design/wizards/signs/safety/safety_save_page.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/paint_surface.h"

namespace {

using plat::ControlKind;
using K = ControlKind;

// A dialog's default button has its own control kind, so both kinds count; making a button the
// default, or no longer the default, does not fail the test.
bool IsButton(K k) { return k == K::PushButton || k == K::DefPushButton; }
// Text of any alignment and a plain frame all pass as a static. Pictures do not: they have their
// own predicate below.
bool IsStatic(K k) { return k == K::LeftText || k == K::RightText || k == K::CenterText || k == K::Frame; }

// One expected control: the id to look up, the test its kind must pass and the words that name it
// in a failure message. The predicate is called without a null check, so every entry needs one.
struct Role {
  int id;
  bool (*kind)(K);
  const char* what;
};

// Accepts radio buttons that clear the others of their group by themselves as well as those that
// leave it to the code.
bool IsRadio(K k) { return k == K::AutoRadioButton || k == K::RadioButton; }
bool IsPicture(K k) { return k == K::Picture; }
bool IsScrollBar(K k) { return k == K::ScrollBar; }
bool IsList(K k) { return k == K::ListView; }
bool IsCombo(K k) { return k == K::ComboBox; }
bool IsEdit(K k) { return k == K::Edit; }

// Builds one list of roles per dialog, then runs all five lists through the same loop, so a new
// control needs only a new entry.
TEST(SafetyWizardResources, EveryDialogHasTheControlsItsCodeBinds) {
  using D = CSafetyWizardDlg;
  using S = CSafetySignSavePage;
  using P = CSafetySignPageBase;
  std::vector<Role> frame;
  // The ids are unsigned and Role holds an int; without the cast the braces would reject the
  // narrowing.
  for (unsigned id : D::kStepButtonIds) frame.push_back({int(id), IsButton, "step button"});
  // The eight background buttons are looked up by counting on from the first id, so their ids must
  // stay consecutive in the resources.
  for (unsigned id = D::IDC_BACKGROUND_FIRST; id < D::IDC_BACKGROUND_FIRST + 8; ++id) frame.push_back({int(id), IsRadio, "background"});
  for (unsigned id : D::kDarkCaptions) frame.push_back({int(id), IsStatic, "caption"});
  // The list's type is spelled out because bare nested braces give the loop nothing to deduce Role
  // from.
  for (const Role& r : std::initializer_list<Role>{{int(D::IDC_PAGE_AREA), IsStatic, "page area"},
                                                   {int(D::IDC_PREVIEW), IsStatic, "preview pane"},
                                                   {int(D::IDC_PLACEHOLDER), IsPicture, "placeholder"},
                                                   {int(D::IDC_HEADER_SIZE), IsStatic, "header size"},
                                                   {int(D::IDC_HEADER), IsPicture, "header"},
                                                   {int(D::IDC_DIMENSIONS_SIZE), IsStatic, "dimensions size"},
                                                   {int(D::IDC_DIMENSIONS), IsStatic, "dimensions"},
                                                   {int(D::IDC_HIDDEN_BUTTON), IsButton, "hidden button"}})
    frame.push_back(r);
  const std::vector<Role> pageBase = {{int(P::IDC_NEXT), IsButton, "Next"},
                                      {int(P::IDC_BACK), IsButton, "Back"},
                                      {int(P::IDC_RECOMMENDED), IsButton, "Recommended Settings"},
                                      {int(P::IDC_TITLE), IsStatic, "title"},
                                      {int(P::IDC_TIP_ANCHOR), IsStatic, "tooltip static"}};
  // Each page gets its own copy of the shared controls, so what is added to one is not asked of
  // the other.
  std::vector<Role> start = pageBase, save = pageBase;
  for (unsigned id : {CSafetySignStartPage::IDC_SYMBOL, CSafetySignStartPage::IDC_MARKING, CSafetySignStartPage::IDC_USER_TEMPLATE})
    start.push_back({int(id), IsButton, "start button"});
  for (const Role& r : std::initializer_list<Role>{{int(S::IDC_SAVE), IsButton, "save"},
                                                   {int(S::IDC_PLACE), IsButton, "place"},
                                                   {int(S::IDC_PANE), IsStatic, "preview pane"},
                                                   {int(S::IDC_VSCROLL), IsScrollBar, "vertical bar"},
                                                   {int(S::IDC_HSCROLL), IsScrollBar, "horizontal bar"}})
    save.push_back(r);
  const UserTemplateStoreKind& k = kSafetySignUserTemplates;
  // 1 and 2 are the standard Windows ids of OK and Cancel. The ids written as numbers here do not
  // follow a renumbering of the resources and must be changed by hand.
  const std::vector<Role> open = {{int(k.openFiles), IsList, "files"},    {int(k.openGroups), IsCombo, "groups"},
                                  {int(k.openPreview), IsStatic, "preview"}, {int(k.openLocation), IsButton, "location"},
                                  {1, IsButton, "OK"},                     {2, IsButton, "Cancel"},
                                  {1113, IsStatic, "file name"},           {1119, IsStatic, "root"},
                                  {1196, IsScrollBar, "horizontal bar"},   {1215, IsScrollBar, "vertical bar"}};
  const std::vector<Role> saveAs = {{int(k.saveLocation), IsButton, "location"}, {1, IsButton, "OK"},
                                    {2, IsButton, "Cancel"},                     {1119, IsStatic, "root"},
                                    {1203, IsEdit, "name"},                      {1868, IsButton, "create folder"},
                                    {1871, IsList, "files"},                     {1872, IsCombo, "groups"}};
  const std::pair<unsigned, const std::vector<Role>*> dialogs[] = {
      {D::IDD, &frame}, {CSafetySignStartPage::IDD, &start}, {S::IDD, &save}, {k.openDialog, &open}, {k.saveDialog, &saveAs}};
  for (const auto& [dialog, roles] : dialogs) {
    std::string error;
    const auto t = plat::DialogTemplate::Load(dialog, &error);
    // ASSERT, because the template is dereferenced next: the first dialog that fails to load ends
    // the test, and the dialogs after it are not looked at.
    ASSERT_NE(t, nullptr) << dialog << ": " << error;
    for (const Role& r : *roles) {
      const plat::ControlTemplate* c = t->Find(r.id);
      ASSERT_NE(c, nullptr) << "dialog " << dialog << " lacks the " << r.what << " " << r.id;
      // A wrong kind is only recorded and the loop goes on, whereas a missing control stops the
      // test, since its kind could not be read.
      EXPECT_TRUE(r.kind(c->kind)) << "dialog " << dialog << ": the " << r.what << " " << r.id << " is of another kind";
    }
  }
  // Dereferenced unchecked: the loop above has already loaded both page dialogs, or the test would
  // have ended there.
  EXPECT_TRUE(plat::DialogTemplate::Load(CSafetySignStartPage::IDD)->styles.count("CHILD"));
  EXPECT_TRUE(plat::DialogTemplate::Load(S::IDD)->styles.count("CHILD"));
}

TEST(SafetyWizardResources, EveryStringAndPictureIsThere) {
  // The frame's, the pages' and the builder's messages, captions and tips; the board wizard's.
  for (unsigned id : {2901u, 2902u, 2904u, 2907u, 2908u, 2915u, 2916u, 2948u, 2949u, 2950u, 2952u, 2955u, 3000u, 4600u, 479u,
                      43338u, 43340u, 43341u})
    EXPECT_FALSE(CTavikApp::LoadStringRes(id).empty()) << "string " << id;
  // Two different values make their order visible. In a text such as "30.0 x 12.5", 12.5 is found
  // at 7 and 30.0 at 0, so the comparison below fails.
  const std::u16string size = plat::Format(CTavikApp::LoadStringRes(2955), 12.5, 30.0);
  EXPECT_NE(size.find(u"12.5"), std::u16string::npos) << plat::ToUtf8(size);
  EXPECT_LT(size.find(u"12.5"), size.find(u"30.0")) << "height, then width";
  std::vector<unsigned> pictures = {372, 373, 377, 378, 460, 461, 462, 382, 383, 385, 435, 436, 451};
  // The ranges include both ends and leave gaps: 413, for example, belongs to none of them and is
  // not asked for.
  for (unsigned id = 406; id <= 412; ++id) pictures.push_back(id);
  for (unsigned id = 414; id <= 434; ++id) pictures.push_back(id);
  for (unsigned id = 444; id <= 448; ++id) pictures.push_back(id);
  for (unsigned id = 452; id <= 458; ++id) pictures.push_back(id);
  pictures.push_back(467);
  for (unsigned id : pictures) {
    const plat::Bitmap b = plat::LoadBitmapResource(id);
    // A width above zero counts as loaded. EXPECT keeps the loop going, so one run names every
    // picture that fails.
    EXPECT_GT(b.Width(), 0) << "bitmap " << id;
  }
}

}  // namespace
