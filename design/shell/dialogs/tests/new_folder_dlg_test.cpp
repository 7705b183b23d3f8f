// User template names: the group and file name rules, the saved name's extension, and the new
// group dialog on a real parent folder.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "design/shell/dialogs/new_folder_dlg.h"
#include "design/shell/dialogs/template_names.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"

namespace {

// Runs each name through both checks, where 0 means accepted. The limit is 64 characters: 64 pass
// and 65 are refused, with the same code for groups and files. The two rules part on full stops,
// as "rev 1.2 sign" is a valid file name but no group name.
TEST(TemplateNames, GroupAndFileNameRules) {
  struct Case {
    std::u16string name;
    std::uint32_t group, file;
  } cases[] = {
      {u"", 34075, 34024},
      {u"Rack", 0, 0},
      {std::u16string(64, u'a'), 0, 0},
      {std::u16string(65, u'a'), 34083, 34083},
      {u"rev 1.2 sign", 43143, 0},  // full stops: inside a file name only
      {u".lpb", 43143, 34031},
      {u"a\"b", 43143, 34031},
      {u"a/b", 43143, 34031},
      {u"a\\b", 43143, 34031},
      {u"a:b", 43143, 34031},
      {u"a,b", 43143, 34031},
      {u"a;b", 43143, 34031},
      {u"a*b", 43143, 34031},
      {u"a?b", 43143, 34031},
      {u"a<b>", 43143, 34031},
      {u"a|b", 43143, 34031},
      {u"Über Étiquettes", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(template_names::CheckGroupName(c.name), c.group) << plat::ToUtf8(c.name);
    EXPECT_EQ(template_names::CheckFileName(c.name), c.file) << plat::ToUtf8(c.name);
  }
  // Only a final lower-case ".lcb" is exchanged for ".lpb", and only once: "x.lcb.lcb" becomes
  // "x.lcb.lpb". A name already ending in ".lpb" stays, while "plan.LPB" gets the extension added
  // because case counts. ".lcb" alone has nothing in front of it, so it is taken as a name and
  // extended.
  const std::pair<std::u16string, std::u16string> names[] = {
      {u"plan.lcb", u"plan.lpb"}, {u"plan.LPB", u"plan.LPB.lpb"}, {u"a.lpb", u"a.lpb"},
      {u"rev 1.2 sign", u"rev 1.2 sign.lpb"}, {u"x.lcb.lcb", u"x.lcb.lpb"}, {u"b.lc", u"b.lc.lpb"}, {u".lcb", u".lcb.lpb"},
  };
  for (const auto& [in, out] : names)
    EXPECT_EQ(plat::ToUtf8(template_names::WithTemplateExtension(in)), plat::ToUtf8(out)) << plat::ToUtf8(in);
}

// Builds a real parent folder holding a folder "Rack" and a plain file "File", so the dialog's
// check for existing groups runs against the disk.
class NewFolderDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = std::filesystem::path(testing::TempDir()) / ("tavik_groups_" + std::to_string(::getpid()));
    std::filesystem::remove_all(parent_);
    std::filesystem::create_directories(parent_ / "Rack");
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // test starts.
    std::ofstream(parent_ / "File") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(parent_); }
  std::filesystem::path parent_;
};

TEST_F(NewFolderDlgTest, RefusesBadAndExistingNamesAndStaysOpen) {
  tavik_test::MessageBoxes boxes;
  CNewFolderDlg dlg;
  dlg.m_parentFolder = parent_;
  dlg.m_name = u"New group";
  dlg.m_caption = u"New Group";
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), u"New Group");
    EXPECT_EQ(d.GetDlgItemText(CNewFolderDlg::IDC_NAME), u"New group");
    tavik_test::SaveScreen(d, "new_folder_dlg");
    // One row for each reason to refuse: empty, a full stop, 65 characters, and a folder that
    // already exists.
    const std::pair<std::u16string, std::string> refused[] = {
        {u"", "Enter group name"},
        {u"a.b", "Invalid file name. Enter valid file name."},
        {std::u16string(65, u'x'), "Filename is too long. \nShorten filename."},
        {u"Rack", "The group name you entered already exist.\nEnter new group name."},
    };
    for (const auto& [name, text] : refused) {
      // Cleared on each pass, so the count of one below belongs to this press alone.
      boxes.shown.clear();
      d.SetDlgItemText(CNewFolderDlg::IDC_NAME, name);
      d.ClickButton(plat::IDOK);
      ASSERT_EQ(boxes.shown.size(), 1u) << plat::ToUtf8(name);
      EXPECT_EQ(plat::ToUtf8(boxes.shown[0].text), text);
      EXPECT_TRUE(d.IsWindowVisible());
      EXPECT_EQ(plat::Window::GetFocus(), d.GetDlgItem(CNewFolderDlg::IDC_NAME));
    }
    // Another case, and a plain file of that name, are no group.
    d.SetDlgItemText(CNewFolderDlg::IDC_NAME, u"rack");
    // This OK is accepted and closes the dialog. It needs a file system that tells "rack" from
    // "Rack".
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_name, u"rack");

  CNewFolderDlg file;
  file.m_parentFolder = parent_;
  file.m_name = u"File";
  // The first hook is still in scope here, so this one has to take over for the second DoModal.
  plat::ScopedModalDialogHook second([](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), u"Create Folder");  // no caption given: the template's
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(file.DoModal(), plat::IDOK);
}

}  // namespace
