#pragma once
// The side that follows a typed side in the picture dialogs, so the picture keeps its
// proportions.

#include <optional>
#include <string>
#include <string_view>

// The text ("%.2f" inches) of the other side when `typed` inches are typed into the height
// (`heightTyped`) or the width edit; `ratio` is height / width. The other side is counted in whole
// 0.1 mm as its text of one decimal place begins. Nothing when the text is empty or the typed side
// lies outside 0..3200 mm.
std::optional<std::u16string> FollowingSideText(std::u16string_view typed, double ratio, bool heightTyped);
