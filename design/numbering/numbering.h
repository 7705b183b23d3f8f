#pragma once
// Serial numbering: one record names a numbered range inside one text of one object (the target)
// and the step per copy; the character classes that can be numbered, the model's permission for
// each class, the default range and the increment.

#include <cstdint>
#include <string>

class CFrame;

class CNumbering {
 public:
  // The class bits of ClassifyText; the low 16 bits hold the text's length.
  static constexpr std::uint32_t kOther = 0x10000;
  static constexpr std::uint32_t kDigit = 0x20000;
  static constexpr std::uint32_t kLetter = 0x40000;
  static constexpr std::uint32_t kFullDigit = 0x80000;
  static constexpr std::uint32_t kFullLetter = 0x100000;

  CNumbering() = default;
  virtual ~CNumbering() = default;

  // The OR of the class bits of every character, plus the length modulo 65536; 0 for "".
  static std::uint32_t ClassifyText(const std::u16string& text);
  // The classes of `classes` (ClassifyText bits) that the current model allows (MD15 bits 0-3).
  static std::uint32_t AllowedClasses(std::uint32_t classes);
  // The default range: the last character whose class the model allows (start = end = 0 when none).
  static void ScanText(const std::u16string& text, int& start, int& end);
  // The text with [start, end) advanced by step, count times: a letter wraps within its case with
  // no carry, digits count up keeping (or growing) their width, full-width ranges stay full width.
  static std::u16string Increment(const std::u16string& text, int start, int end, int step, int count);
  static std::u16string ToHalfWidth(std::u16string text);
  static std::u16string ToFullWidth(std::u16string text);

  // The record's slot among its target's numberable texts: the cell of a table, the text of a flag
  // marker, else 0.
  int Slot() const { return m_nPart > 0 ? m_nPart - 1 : m_nCell; }

  CFrame* m_pTarget = nullptr;
  int m_bSerialize = 0;
  std::int32_t m_nIndex = 0;
  std::int32_t m_nStep = 1;
  std::int32_t m_nStart = 0;
  std::int32_t m_nEnd = 0;
  std::int32_t m_nPart = 0;
  std::int32_t m_nCell = 0;
};
