// The open dialog's label-file entry, the zoom a new label opens at, and the tests' own watch
// over modal windows nobody expected.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "design/app/bar_rules.h"
#include "design/app/document_filter.h"
#include "platform/system/resources.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

namespace {

using namespace std::string_literals;

// Table-driven checks of AppendDocumentFilter and ZoomForPageWidth, followed by a check of the
// test suite's own guard against unanswered modal windows. The fixture installs the English
// resources before each filter test; the other tests run without it. Each filter case starts from
// fresh strings and a fresh request, so no case depends on the one before.
class DocumentFilterTest : public testing::Test {
 protected:
  void SetUp() override { plat::SetProgramResources(plat::Resources::Load(u"Eng")); }
};

TEST_F(DocumentFilterTest, OneEntryTakesEveryLabelKind) {
  struct Case {
    const char* what;
    // Filters hold embedded nulls, so their literals need the s suffix; without it the string
    // would end at the first null.
    std::u16string before;
    int customBefore;
    std::u16string ext, name;
    bool askDefault;
    // The bracketed pattern in the name is widened to all four kinds, in a different order from
    // the pattern list after the null.
    std::u16string after;
    int customAfter;
    int filterIndex;
  } cases[] = {
      {"to an empty filter", u"", 0, u".lpb", u"Label Files (*.lpb)", true,
       u"Label Files (*.lpb, *.lgb, *.lsb, *.lcb)\0*.lpb;*.lcb;*.lsb;*.lgb\0"s, 1, 1},
      {"after another entry", u"Text (*.txt)\0*.txt\0"s, 1, u".lpb", u"Labels (*.lpb)", true,
       u"Text (*.txt)\0*.txt\0Labels (*.lpb, *.lgb, *.lsb, *.lcb)\0*.lpb;*.lcb;*.lsb;*.lgb\0"s, 2, 2},
      {"no default asked", u"", 3, u".lpb", u"Labels (*.lpb)", false,
       u"Labels (*.lpb, *.lgb, *.lsb, *.lcb)\0*.lpb;*.lcb;*.lsb;*.lgb\0"s, 4, 7},
      {"a name without brackets", u"", 0, u".lpb", u"Labels", false, u"Labels\0*.lpb;*.lcb;*.lsb;*.lgb\0"s, 1, 7},
      {"no extension", u"x", 0, u"", u"Labels (*.lpb)", true, u"x", 0, 7},
      {"no name", u"x", 0, u".lpb", u"", true, u"x", 0, 7},
  };
  for (const Case& c : cases) {
    std::u16string filter = c.before;
    plat::FileDialogRequest request;
    // 7 is a marker no case would produce: it survives when no default is asked or the extension
    // or name is empty. Otherwise the index becomes the new custom count, as in 1 to 2 giving
    // index 2.
    request.filterIndex = 7;
    int custom = c.customBefore;
    std::u16string defaultExt;
    AppendDocumentFilter(filter, request, custom, c.ext, c.name, c.askDefault ? &defaultExt : nullptr);
    EXPECT_EQ(filter, c.after) << c.what;
    EXPECT_EQ(custom, c.customAfter) << c.what;
    EXPECT_EQ(request.filterIndex, c.filterIndex) << c.what;
    // The default extension loses its leading dot: ".lpb" is stored as "lpb" in both places.
    if (c.askDefault && !c.ext.empty() && !c.name.empty()) {
      EXPECT_EQ(defaultExt, u"lpb") << c.what;
      EXPECT_EQ(request.defaultExtension, u"lpb") << c.what;
    }
  }
  // The dialog reads it as one entry taking the four patterns.
  std::u16string filter;
  plat::FileDialogRequest request;
  int custom = 0;
  AppendDocumentFilter(filter, request, custom, u".lpb", u"Labels (*.lpb)", nullptr);
  const auto pairs = plat::SplitFileFilter(filter);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].second, u"*.lpb;*.lcb;*.lsb;*.lgb");
}

TEST(NewLabelZoom, ByPageWidth) {
  struct Case {
    // The pairs straddle each limit: 1000 still opens at 100 and 1001 at 75, 2000 at 75 and 2001
    // at 50.
    int width, zoom;
  } cases[] = {{100, 100}, {1000, 100}, {1001, 75}, {2000, 75}, {2001, 50}, {30000, 50}};
  for (const Case& c : cases) EXPECT_EQ(ZoomForPageWidth(c.width), c.zoom) << c.width;
}

// A box or dialog that no hook of the test answers fails the test there and then with what it
// says, and goes on as Cancel: nothing waits for the suite's time-out.
TEST(UnexpectedModalWindows, FailTheTestAtOnceWithWhatTheySay) {
  // The macro wants exactly one failure containing this text. The inner EXPECT_EQ must therefore
  // pass, which also proves the answer: a Yes/No box has no Cancel, so IDNO comes back.
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(plat::MessageBox(nullptr, u"Overwrite the label?", u"Labels", plat::MB_YESNO), plat::IDNO),
                          "A modal window the test did not expect: message box \"Labels\": Overwrite the label?");
  // Built in memory, so the test needs no dialog resource; the id, caption and control texts set
  // here reappear in the expected message, in this order.
  plat::DialogTemplate made;
  made.id = 9001;
  made.caption = u"Cut Settings";
  made.size = {120, 40};
  made.controls.push_back({plat::ControlKind::LeftText, u"Cut every label?", -1, 0, {7, 7, 100, 15}, {}});
  made.controls.push_back({plat::ControlKind::DefPushButton, u"OK", plat::IDOK, 0, {7, 20, 50, 34}, {}});
  plat::Dialog dialog(made, nullptr);
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL),
                          "dialog 9001 \"Cut Settings\" | Cut every label? | OK");
}

}  // namespace
