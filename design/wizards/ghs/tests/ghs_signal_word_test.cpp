/*
 * Checks how the signal word is found in a label's text and swapped for the one chosen on the
 * page. The words depend on the language setting, so each test calls SetLanguages before it looks
 * for any. Recognising falls back to the Danger word when the text holds none, while replacing
 * then leaves the text alone. In a language setting without these texts both do nothing, and the
 * page has no word to offer.
 */
#include "design/wizards/ghs/ghs_signal_word.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/text.h"

namespace {

class GhsSignalWordTest : public ghs_test::GhsTest {};

TEST_F(GhsSignalWordTest, TheWordOfTheFirstRecogniserInTheTextIsTheLabelsWord) {
  SetLanguages(2, 2);
  struct Case {
    const char16_t* text;
    const char16_t* word;
  };
  // The order of the search decides, not the position in the text: DANGER, then WARNING, then
  // ATTENTION.
  const Case cases[] = {
      {u"DANGER", u"DANGER"},
      {u"WARNING", u"WARNING"},
      {u"\r\nATTENTION\r\n", u"ATTENTION"},
      {u"WARNING or DANGER", u"DANGER"},  // Danger is looked for first
      {u"ATTENTION WARNING", u"WARNING"},
      {u"warning", u"DANGER"},            // case counts; no word gives the Danger word
      {u"", u"DANGER"},
      {u"_Unused", u"DANGER"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecognizeSignalWord(c.text), c.word) << plat::ToUtf8(c.text);
}

TEST_F(GhsSignalWordTest, ChoosingAWordReplacesEveryOccurrenceOfTheWordTheTextHolds) {
  SetLanguages(2, 2);
  struct Case {
    const char16_t* text;
    const char16_t* chosen;
    const char16_t* result;
  };
  // Only one word is replaced, though at each place it occurs, so WARNING and ATTENTION becomes
  // DANGER and ATTENTION.
  const Case cases[] = {
      {u"DANGER", u"WARNING", u"WARNING"},
      {u"WARNING", u"ATTENTION", u"ATTENTION"},
      {u"ATTENTION", u"DANGER", u"DANGER"},
      {u"DANGER", u"DANGER", u"DANGER"},
      {u"Flammable liquid", u"WARNING", u"Flammable liquid"},   // no word: nothing to replace
      {u"WARNING and ATTENTION", u"DANGER", u"DANGER and ATTENTION"},  // Warning is looked for first
      {u"WARNING: WARNING\r\nWARNING", u"DANGER", u"DANGER: DANGER\r\nDANGER"},
      {u"DANGER WARNING", u"ATTENTION", u"ATTENTION WARNING"},  // for Warning2 Danger comes first
      {u"DANGER WARNING", u"something else", u"ATTENTION WARNING"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceSignalWord(c.text, c.chosen), c.result) << plat::ToUtf8(c.text) << " -> " << plat::ToUtf8(c.chosen);
  }
  // Choosing twice replaces the word the first choice wrote.
  std::u16string text = u"DANGER";
  // Each round works on the previous result, so DANGER becomes WARNING, then ATTENTION, then
  // DANGER again.
  for (const char16_t* word : {u"WARNING", u"ATTENTION", u"DANGER"}) {
    text = ReplaceSignalWord(text, word);
    EXPECT_EQ(text, word);
  }
}

TEST_F(GhsSignalWordTest, WithoutTextsOutsideTheEnglishSettingNothingIsRecognisedOrReplaced) {
  // This setting has no signal words. Even a text that holds DANGER gives an empty word here, not
  // the fallback.
  SetLanguages(2, 1);
  EXPECT_EQ(RecognizeSignalWord(u"DANGER"), u"");
  EXPECT_EQ(ReplaceSignalWord(u"DANGER", u""), u"DANGER");
  EXPECT_EQ(ReplaceSignalWord(u"WARNING", u"DANGER"), u"WARNING");
  EXPECT_EQ(SignalWordChoices(), std::vector<std::u16string>{}) << "the page offers no word";
  SetLanguages(2, 2);
  // The choices are offered in the order in which the words are searched for.
  EXPECT_EQ(SignalWordChoices(), (std::vector<std::u16string>{u"DANGER", u"WARNING", u"ATTENTION"}));
}

}  // namespace
