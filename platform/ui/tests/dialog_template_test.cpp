// The grammar of DIALOG blocks: what a template holds, and the mistakes it reports by line.

#include <gtest/gtest.h>

#include "platform/ui/dialog_template.h"

namespace plat {
namespace {

// Parses DIALOG blocks written as string literals and compares the template with the expected
// caption, size, controls and styles, then feeds in malformed blocks and looks for the cause in
// the error text, and last loads templates by number. Parse and Load fail alike: they return null
// and put the reason in the string whose address they were given.
TEST(DialogTemplateTest, ReadsCaptionSizeFontAndControlsWithTheirStyles) {
  auto t = DialogTemplate::Parse(
      "CAPTION \"Change \\\"Grid\\\" Settings\"\n"
      "SIZE 206, 168\n"
      "FONT 8, \"MS Shell Dlg\"\n"
      "# a comment\n"
      "DEFPUSHBUTTON \"OK\", 1, 149, 7, 50, 14\n"
      "AUTORADIOBUTTON \"Yes\", 1000, 16, 20, 40, 10, GROUP | TABSTOP\n"
      "EDITTEXT 1007, 16, 58, 40, 13, NUMBER\n"
      "ICON 128, -1, 11, 17, 21, 20\n"
      "LTEXT \"two\\nlines\", -1, 0x10, 2, 3, 4\n");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, u"Change \"Grid\" Settings");
  EXPECT_EQ(t->size, (Size{206, 168}));
  EXPECT_EQ(t->fontPoints, 8);
  EXPECT_EQ(t->fontFace, u"MS Shell Dlg");
  ASSERT_EQ(t->controls.size(), 5u);
  EXPECT_EQ(t->controls[0].kind, ControlKind::DefPushButton);
  // The block gives left, top, width and height, while Rect holds edges: 149 + 50 = 199 and 7 + 14
  // = 21.
  EXPECT_EQ(t->controls[0].rect, (Rect{149, 7, 199, 21}));
  const ControlTemplate* yes = t->Find(1000);
  ASSERT_NE(yes, nullptr);
  EXPECT_TRUE(yes->Has("GROUP"));
  EXPECT_TRUE(yes->Has("TABSTOP"));
  EXPECT_EQ(t->Find(1007)->kind, ControlKind::Edit);
  EXPECT_TRUE(t->Find(1007)->Has("NUMBER"));
  // ICON has a picture's number where other statements have a text, so 128 becomes the resourceId
  // and the -1 after it the id.
  EXPECT_EQ(t->controls[3].resourceId, 128u);
  EXPECT_EQ(t->controls[3].id, -1);
  EXPECT_EQ(t->controls[4].text, u"two\nlines");
  // Numbers may be hexadecimal: 0x10 is read as 16.
  EXPECT_EQ(t->controls[4].rect.left, 16);
}

TEST(DialogTemplateTest, ReportsMistakesWithTheirLine) {
  const struct {
    const char* block;
    const char* cause;
  } cases[] = {
      {"CAPTION \"x\"\n", "no SIZE"},
      {"SIZE 10\n", "line 1: SIZE takes"},
      {"SIZE 10, 10\nPUSHBUTTON \"OK\", 1, 2, 3, 4\n", "line 2: PUSHBUTTON needs"},
      {"SIZE 10, 10\nPUSHBUTTON \"OK, 1, 2, 3, 4, 5\n", "not closed"},
      {"SIZE 10, 10\nEDITTEXT 5, 1, 1, 1, 1, SHINY\n", "unknown style SHINY"},
      {"SIZE 10, 10\nEDITTEXT 5, 1, 1, 1, 1, NUMBER |\n", "missing"},
      {"SIZE 10, 10\nEDITTEXT 5, 1, 1, 1, 1\nEDITTEXT 5, 1, 1, 1, 1\n", "used twice"},
      {"SIZE 10, 10\nBUTTONISH 5, 1, 1, 1, 1\n", "unknown statement"},
      {"SIZE 10, 10\nLTEXT \"a\", -1, 1, 1, -1, 1\n", "negative size"},
      {"SIZE 10, 10\nLTEXT 5, 1, 1, 1, 1\n", "starts with its text"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(DialogTemplate::Parse(c.block, &error), nullptr) << c.block;
    // A fragment is enough to match, so a message can be reworded around it; the line prefix is
    // checked where the fragment includes it.
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.block << " -> " << error;
  }
}

TEST(DialogTemplateTest, LoadsByIdFromTheProgramResources) {
  auto t = DialogTemplate::Load(500);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, u"Every Control");
  std::string error;
  EXPECT_EQ(DialogTemplate::Load(4999, &error), nullptr);
  EXPECT_NE(error.find("no DIALOG 4999"), std::string::npos);
}

}  // namespace
}  // namespace plat
