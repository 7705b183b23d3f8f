// The size page's field rules and its working board.
#include "design/wizards/signs/board/board_size_fields.h"

#include <charconv>
#include <cstdio>

#include "platform/base/text.h"

// Turns the text typed into number fields into checked values, and converts between stored boards
// and the flat list of frames the page edits. WorkingBoardFrom sets each split frame's right half
// behind it, and KeepSplitHalves copies that half back into the split frame, so the two must agree
// on order and fields. The number readers take what the text begins with and refuse it by an empty
// or unaccepted result, never by an exception.
BoardNumberLimits BoardRowHeightLimits(bool wide200) { return {10, wide200 ? 390 : 190}; }
int BoardTallRowHeight(bool wide200) { return wide200 ? 200 : 100; }

namespace {

// The blanks a number reader skips before the number.
std::size_t LeadingBlanks(std::u16string_view text) {
  const std::size_t start = text.find_first_not_of(u" \t");
  // A text of blanks alone gives its full length, so the caller's substr yields an empty text
  // instead of throwing on npos.
  return start == std::u16string_view::npos ? text.size() : start;
}

// The ASCII start of a text after its leading blanks: digits, signs and points as a number
// reader takes them.
std::string AsciiPrefix(std::u16string_view text) {
  std::string out;
  for (char16_t c : text.substr(LeadingBlanks(text))) {
    if (c > 0x7F) break;
    // One char per UTF-16 unit, so an offset in the prefix plus the leading blanks is an offset in
    // the typed text.
    out += char(c);
  }
  return out;
}

}  // namespace

std::optional<int> AcceptBoardNumber(std::u16string_view text, BoardNumberLimits limits) {
  const std::string s = AsciiPrefix(text);
  long long value = 0;
  const char* first = s.data();
  // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over: " +15mm"
  // gives 15.
  if (!s.empty() && s[0] == '+') ++first;
  const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
  if (ec != std::errc() || end == first) return std::nullopt;
  if (value < limits.low || value > limits.high) return std::nullopt;
  return int(value);
}

BoardCharacterSize AcceptBoardCharacterSize(std::u16string_view entered, std::u16string_view previous) {
  const std::string s = AsciiPrefix(entered);
  double number = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), number, std::chars_format::fixed);
  BoardCharacterSize result;
  // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
  if (ec != std::errc() || end == s.data() || !(number >= 1.0 && number <= 390.0)) return result;
  // "12.3" is whole and gives 123; "12.3mm" is accepted, but with a previous "5.0" the result is
  // "5.0" and 50.
  const bool whole = LeadingBlanks(entered) + std::size_t(end - s.data()) == entered.size();
  result.accepted = true;
  result.text = whole ? std::u16string(entered) : std::u16string(previous);
  double stored = 0;
  const std::string kept = AsciiPrefix(result.text);
  const auto parsed = std::from_chars(kept.data(), kept.data() + kept.size(), stored, std::chars_format::fixed);
  if (parsed.ec != std::errc() || stored < 1.0) {
    result.text = u"1.0";
    stored = 1.0;
  }
  // Truncated, but a typed 12.3 is 123 and not 122.99...
  result.value = int(stored * 10 + 1e-9);
  return result;
}

BoardLayout WorkingBoardFrom(const BoardLayout& stored) {
  BoardLayout working = stored;
  working.frames.clear();
  for (const BoardWizardTextItem& f : stored.frames) {
    working.frames.push_back(f);
    // The left half keeps split at 1, the mark by which KeepSplitHalves finds the pair again.
    // Three frames with the second one split become four.
    if (f.split != 1) continue;
    BoardWizardTextItem right;
    right.height = f.height;
    right.caption = f.secondCaption;
    right.text = f.secondText;
    right.width = f.secondWidth;
    right.noPrint = f.secondNoPrint;
    right.peelOff = f.secondPeelOff;
    working.frames.push_back(right);
  }
  working.frameCount = int(working.frames.size());
  return working;
}

void KeepSplitHalves(BoardLayout& working) {
  const std::size_t count = std::min(working.frames.size(), std::size_t(std::max(0, working.frameCount)));
  for (std::size_t i = 0; i + 1 < count; ++i) {
    BoardWizardTextItem& f = working.frames[i];
    if (f.split != 1) continue;
    const BoardWizardTextItem& right = working.frames[i + 1];
    f.secondCaption = right.caption;
    f.secondText = right.text;
    f.secondWidth = right.width;
    f.secondNoPrint = right.noPrint;
    f.secondPeelOff = right.peelOff;
    // Steps over the right half, so that it is not taken for the left half of another pair.
    ++i;
  }
  // A split frame whose right half is no longer on the board stays whole.
  if (count > 0 && working.frames[count - 1].split == 1) working.frames[count - 1].split = 0;
}

bool IsBoardEdited(const BoardLayout& stored, const BoardLayout& working) {
  const BoardLayout expanded = WorkingBoardFrom(stored);
  if (int(expanded.frames.size()) < working.frameCount) return true;
  const std::size_t count = std::min(working.frames.size(), std::size_t(std::max(0, working.frameCount)));
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string& text = working.frames[i].text;
    // The size check above keeps this index inside the expanded board. A text the user has emptied
    // does not count as an edit.
    if (!text.empty() && text != expanded.frames[i].text) return true;
  }
  return false;
}

std::u16string BoardRowCaption(const BoardLayout& working, int entry) {
  const std::u16string& caption = working.frames[std::size_t(entry)].caption;
  if (caption == u"(工事内容)") return caption;
  if (!caption.empty()) return u"「" + caption + u"」";
  int number = 0;
  // Captions "", "A", "" number entry 2 as 2, since the named frame between is not counted.
  for (int i = 0; i <= entry; ++i) number += working.frames[std::size_t(i)].caption.empty();
  return u"「項目" + plat::FromUtf8(std::to_string(number)) + u"」";
}
