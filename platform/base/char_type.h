#pragma once
// The character typing the numbering rules ask of the platform: whether a UTF-16 unit is a half-
// or full-width form, a letter, or a letter or digit (the Unicode properties, backed by ICU).

namespace plat {

struct CharType {
  // False when the unit has no typing (a surrogate half, an unassigned code): it then belongs to
  // no class.
  bool known = false;
  bool halfWidth = false;
  bool fullWidth = false;
  bool alpha = false;
  bool alphaNumeric = false;
};

// Full width are the East Asian wide and full-width forms; every other assigned character is
// half width, as narrow Latin, Greek or accented letters are.
CharType GetCharType(char16_t c);

}  // namespace plat
