/*
 * Sorts characters into classes and advances the numbered part of a text. ClassOf judges one
 * character, ClassifyText merges the results for a whole text, and Increment uses the merged word
 * to choose between its letter rule and its digit rule. Full-width ranges are turned into half
 * width before the arithmetic and back afterwards, so one set of rules serves both widths.
 * AllowedClasses and ScanText read the model's permissions from the application object; Increment
 * does not consult them.
 */
#include "design/numbering/numbering.h"

#include <cstdio>

#include "design/shell/tavik_app.h"
#include "platform/base/char_type.h"

namespace {

bool InRange(char16_t c, char16_t from, char16_t to) { return c >= from && c <= to; }

// Gives at most one class bit. A character that GetCharType does not know yields 0 and so leaves
// no trace in the merged class bits; a known one outside the plain letter and digit ranges yields
// kOther.
std::uint32_t ClassOf(char16_t c) {
  const plat::CharType t = plat::GetCharType(c);
  if (!t.known) return 0;
  if (t.halfWidth) {
    if (t.alpha) return InRange(c, u'A', u'Z') || InRange(c, u'a', u'z') ? CNumbering::kLetter : CNumbering::kOther;
    if (t.alphaNumeric) return InRange(c, u'0', u'9') ? CNumbering::kDigit : CNumbering::kOther;
    return CNumbering::kOther;
  }
  if (t.fullWidth) {
    if (t.alpha) return InRange(c, u'\uFF21', u'\uFF3A') || InRange(c, u'\uFF41', u'\uFF5A') ? CNumbering::kFullLetter
                                                                                           : CNumbering::kOther;
    if (t.alphaNumeric) return InRange(c, u'\uFF10', u'\uFF19') ? CNumbering::kFullDigit : CNumbering::kOther;
  }
  return CNumbering::kOther;
}

bool IsNumberableForm(char16_t c) {
  return InRange(c, u'\uFF10', u'\uFF19') || InRange(c, u'\uFF21', u'\uFF3A') || InRange(c, u'\uFF41', u'\uFF5A');
}

}  // namespace

std::uint32_t CNumbering::ClassifyText(const std::u16string& text) {
  // The mask keeps the length of a long text out of the class bits, which start at bit 16.
  std::uint32_t word = std::uint32_t(text.size() & 0xFFFF);
  for (char16_t c : text) word |= ClassOf(c);
  return word;
}

std::uint32_t CNumbering::AllowedClasses(std::uint32_t classes) {
  const CModelInfo& model = theApp().m_modelInfo;
  std::uint32_t allowed = 0;
  if (model.GetMD15Bit0()) allowed |= kDigit;
  if (model.GetMD15Bit1()) allowed |= kLetter;
  if (model.GetMD15Bit2()) allowed |= kFullDigit;
  if (model.GetMD15Bit3()) allowed |= kFullLetter;
  // The length bits and kOther drop out here as well, so 0 means that no class in the text may be
  // numbered.
  return classes & allowed;
}

void CNumbering::ScanText(const std::u16string& text, int& start, int& end) {
  start = end = 0;
  const CModelInfo& model = theApp().m_modelInfo;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const plat::CharType t = plat::GetCharType(text[i]);
    if (!t.known) continue;
    bool allowed = false;
    if (t.halfWidth) allowed = t.alpha ? model.GetMD15Bit1() != 0 : t.alphaNumeric && model.GetMD15Bit0() != 0;
    else if (t.fullWidth) allowed = t.alpha ? model.GetMD15Bit3() != 0 : t.alphaNumeric && model.GetMD15Bit2() != 0;
    // Each hit replaces the one before: "A12" with digits allowed ends as [2, 3), the "2" alone.
    if (allowed) start = int(i), end = int(i) + 1;
  }
}

// U+FF11 minus 0xFEE0 is U+0031, the digit 1. Characters outside the three full-width ranges pass
// through unchanged.
std::u16string CNumbering::ToHalfWidth(std::u16string text) {
  for (char16_t& c : text)
    if (IsNumberableForm(c)) c = char16_t(c - 0xFEE0);
  return text;
}

std::u16string CNumbering::ToFullWidth(std::u16string text) {
  for (char16_t& c : text)
    if (InRange(c, u'0', u'9') || InRange(c, u'A', u'Z') || InRange(c, u'a', u'z')) c = char16_t(c + 0xFEE0);
  return text;
}

std::u16string CNumbering::Increment(const std::u16string& text, int start, int end, int step, int count) {
  // Ranges come from the dialogs, which keep them inside the text; anything else changes nothing.
  if (start == end || start < 0 || end < start || std::size_t(end) > text.size()) return text;
  const std::u16string prefix = text.substr(0, std::size_t(start));
  const std::u16string suffix = text.substr(std::size_t(end));
  std::u16string range = text.substr(std::size_t(start), std::size_t(end - start));
  const std::uint32_t classes = ClassifyText(range);
  const bool full = (classes & (kFullDigit | kFullLetter)) != 0;
  if (full) range = ToHalfWidth(range);
  if (classes & (kLetter | kFullLetter)) {
    char16_t c = range[0];
    for (int i = 0; i < count; ++i) {
      // The case is taken before the step, because 'Z' + 1 is no longer a letter. From 'Y', step 1
      // and count 3 give Z, A, B.
      const bool upper = InRange(c, u'A', u'Z');
      c = char16_t(c + step);
      if (upper && c > u'Z') c = u'A';
      else if (!upper && c > u'z') c = u'a';
    }
    range = std::u16string(1, c);
  } else if (classes & (kDigit | kFullDigit)) {
    const std::size_t width = range.size();
    double value = 0;
    for (char16_t c : range) value = value * 10 + (InRange(c, u'0', u'9') ? c - u'0' : 0);
    value += double(std::int32_t(std::int64_t(step) * count));
    char digits[64];
    std::snprintf(digits, sizeof digits, "%0.0f", value);
    range.assign(digits, digits + std::char_traits<char>::length(digits));
    // Leading zeros come back here: "007" with step 1 and count 5 becomes 12, then "012". "999"
    // plus 1 is already wider than before and stays "1000".
    if (range.size() < width) range.insert(0, width - range.size(), u'0');
  } else {
    return text;
  }
  if (full) range = ToFullWidth(range);
  return prefix + range + suffix;
}
