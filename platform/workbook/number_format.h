#pragma once
// A cell's number as a spreadsheet shows it: the number format codes of the workbook formats
// (built-in ids and custom codes: sections for positive, negative and zero, literals, digits,
// thousands separators, percent, exponents, dates and times on the 1900 date system).

#include <string>
#include <string_view>

namespace plat {

// The format code of a built-in number format id; empty for "General" and unknown ids.
std::u16string_view BuiltInNumberFormat(int id);
// `value` shown with `code`; "General" or an empty code shows the number as the general format does.
std::u16string FormatCellNumber(double value, std::u16string_view code);

}  // namespace plat
