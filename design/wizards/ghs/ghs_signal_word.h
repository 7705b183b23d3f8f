#pragma once
// The signal word inside the label's signal-word box: which of the three words ("DANGER",
// "WARNING", "ATTENTION" in the English setting) the text holds, and the text with that word
// replaced by another. The words, the texts that recognise them and the texts replaced come from
// the GHS text table.

#include <string>
#include <string_view>
#include <vector>

// The word of the first recogniser (Danger, Warning, then Warning2) the text contains; the Danger
// word when none does. A recogniser equal to the filler ("_Unused") recognises nothing.
std::u16string RecognizeSignalWord(std::u16string_view text);

// The text with the word it holds replaced by `chosen`'s pair (every occurrence, left to right);
// a text that holds no other word is left as it is.
std::u16string ReplaceSignalWord(std::u16string_view text, std::u16string_view chosen);

// The words the signal-word page offers, Danger, Warning, Warning2 in this order, less those
// whose text is the filler (none outside the English setting).
std::vector<std::u16string> SignalWordChoices();
