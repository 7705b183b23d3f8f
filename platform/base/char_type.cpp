/*
 * Types one UTF-16 unit through ICU's general category and East Asian width; surrogates and
 * unassigned codes return early with every flag false.
 */
#include "platform/base/char_type.h"

#include <unicode/uchar.h>

namespace plat {

CharType GetCharType(char16_t c) {
  CharType t;
  if (U16_IS_SURROGATE(c) || u_charType(c) == U_UNASSIGNED) return t;
  t.known = true;
  const auto width = UEastAsianWidth(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
  t.fullWidth = width == U_EA_FULLWIDTH || width == U_EA_WIDE;
  t.halfWidth = !t.fullWidth;
  t.alpha = u_isalpha(c) != 0;
  t.alphaNumeric = t.alpha || u_isdigit(c) != 0;
  return t;
}

}  // namespace plat
