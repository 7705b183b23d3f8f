/*
 * Runs tables of typed names through the check and the completion that the save dialogs use,
 * comparing message numbers and finished file names. Both functions depend on their arguments
 * alone, so the cases need no set-up and no order.
 */
#include "design/wizards/common/user_template_name.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace {

TEST(UserTemplateName, RefusesEmptyLongAndForbiddenNames) {
  const std::u16string sixtyFour(64, u'a');
  const struct {
    std::u16string name;
    std::uint32_t message;
  } cases[] = {
      {u"", kMsgEnterFileName},
      {sixtyFour, 0},
      {sixtyFour + u"a", kMsgFileNameTooLong},
      {u"Acetone 2", 0},
      {u"a.lgb", 0},
      {u".lgb", kMsgIncorrectFileName},
      {u".hidden", kMsgIncorrectFileName},
      {u"mid.dle", 0},
      {u"\u30e9\u30d9\u30eb", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckUserTemplateName(c.name), c.message) << plat::ToUtf8(c.name);
  // The character stands in the middle, so the rule against a leading dot cannot be what refuses
  // the name.
  for (char16_t bad : std::u16string_view(u"\\/:,;*?\"<>[]|")) {
    const std::u16string name = u"a" + std::u16string(1, bad) + u"b";
    EXPECT_EQ(CheckUserTemplateName(name), kMsgIncorrectFileName) << plat::ToUtf8(name);
  }
}

TEST(UserTemplateName, CompletesTheExtensionUnlessTypedExactly) {
  const struct {
    const char16_t* typed;
    const char16_t* file;
  } cases[] = {
      {u"Acetone", u"Acetone.lgb"},
      {u"Acetone.lgb", u"Acetone.lgb"},
      {u"a.lgb", u"a.lgb"},
      {u"Acetone.LGB", u"Acetone.LGB.lgb"},
      {u"lgb", u"lgb.lgb"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteUserTemplateName(c.typed, u".lgb"), c.file) << plat::ToUtf8(c.typed);
  // The safety-sign store's own extension.
  EXPECT_EQ(CompleteUserTemplateName(u"Sign", u".lsb"), u"Sign.lsb");
  EXPECT_EQ(CompleteUserTemplateName(u"Sign.lsb", u".lsb"), u"Sign.lsb");
}

}  // namespace
