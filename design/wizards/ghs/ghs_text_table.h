#pragma once
// The GHS wizard's constant words (end tag, template extension, pictogram folder) and its table of
// interface and label texts by key.

#include <string>
#include <string_view>

// The end of the tag part of a template name: a user template keeps its source's name up to it.
inline constexpr std::u16string_view kGhsEndTag = u"[END]";
inline constexpr std::u16string_view kGhsTemplateExtension = u".lgb";
inline constexpr std::u16string_view kGhsPictogramWord = u"Pictogram";

// True for an English model (its default interface language) with an English interface: the
// only setting the wizard's texts, and its pictures that hold text, are made for.
bool IsGhsEnglishInterface();

// The text of `key` for the bound model and the user interface: only an English model with an
// English interface has texts; every other setting, and an unknown key, gives an empty text.
std::u16string GetGhsText(std::u16string_view key);
