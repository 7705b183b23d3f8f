#include "design/wizards/ghs/ghs_signal_word.h"

#include <array>

#include "design/wizards/ghs/ghs_text_table.h"

namespace {

// The three words in the order Danger, Warning, Warning2, each with its recogniser and the pair
// of texts that stand for it in a box (the second only for words written in two pieces).
struct SignalWord {
  std::u16string word, judge, replace1, replace2;
};

std::array<SignalWord, 3> LoadWords() {
  std::array<SignalWord, 3> words;
  const std::u16string_view names[] = {u"Danger", u"Warning", u"Warning2"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::u16string name(names[i]);
    words[i] = {GetGhsText(u"Evocation_Word_" + name), GetGhsText(u"Evocation_Word_SelectJudge_" + name),
                GetGhsText(u"Evocation_Word_Replace_" + name + u"_1"), GetGhsText(u"Evocation_Word_Replace_" + name + u"_2")};
  }
  return words;
}

bool Counts(std::u16string_view text, const std::u16string& judge, const std::u16string& filler) {
  return judge != filler && text.find(judge) != std::u16string_view::npos;
}

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
  if (from.empty()) return;
  std::u16string out;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(from, start)) != std::u16string::npos; start = at + from.size()) {
    out.append(text, start, at - start).append(to);
  }
  text = out.append(text, start);
}

}  // namespace

std::u16string RecognizeSignalWord(std::u16string_view text) {
  const std::u16string filler = GetGhsText(u"Evocation_Word_Unused");
  const std::array<SignalWord, 3> words = LoadWords();
  for (const SignalWord& word : words) {
    if (Counts(text, word.judge, filler)) return word.word;
  }
  return words[0].word;
}

std::u16string ReplaceSignalWord(std::u16string_view text, std::u16string_view chosen) {
  const std::u16string filler = GetGhsText(u"Evocation_Word_Unused");
  const std::array<SignalWord, 3> words = LoadWords();
  // The target, then the other two words in the order they are looked for in the text.
  const std::size_t target = chosen == words[0].word ? 0 : chosen == words[1].word ? 1 : 2;
  std::size_t from = target;
  for (const std::size_t other : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
    if (other != target && Counts(text, words[other].judge, filler)) {
      from = other;
      break;
    }
  }
  std::u16string result(text);
  if (words[from].replace1 != filler) ReplaceAll(result, words[from].replace1, words[target].replace1);
  if (words[from].replace2 != filler) ReplaceAll(result, words[from].replace2, words[target].replace2);
  return result;
}

std::vector<std::u16string> SignalWordChoices() {
  const std::u16string filler = GetGhsText(u"Evocation_Word_Unused");
  std::vector<std::u16string> choices;
  for (const SignalWord& word : LoadWords())
    if (word.word != filler) choices.push_back(word.word);
  return choices;
}
