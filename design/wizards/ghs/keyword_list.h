#pragma once
// The keyword list of a template folder ("Keyword.csv": keywords, a token count and the tokens, one
// line each, 8-bit text) and the filter that keeps the template names carrying one of a line's
// tokens in their "[S]" tag. The GHS and the safety-sign searches both read it, each from its own
// data folder and in the program's 8-bit code page.

#include <string>
#include <string_view>

inline constexpr std::u16string_view kKeywordFileName = u"Keyword.csv";
inline constexpr std::u16string_view kKeywordFileFailedText = u"Failed to Open Keywoard File.:\n";

// Token count of the first line whose keyword field contains `keyword` (case-sensitive), with its
// tokens in `tokens`, each followed by a comma (a count below zero is 0); 0 (tokens empty) when no
// line matches, -2 for an empty keyword, -1 when `tokens` is null or the file cannot be opened
// (said to the user).
int ReadKeywordFile(std::u16string_view dataFolder, std::u16string_view keyword, int codePage, std::u16string* tokens);

// True when the name holds "[S]" + one of the first `count` tokens + "_". Empty tokens test
// nothing.
bool PassesKeywordTokenFilter(std::u16string_view fileName, std::u16string_view tokens, int count);
