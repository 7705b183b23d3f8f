#pragma once
// A printer's settings through its user-interface driver: the printer sheet, or the document
// sheet whose result becomes the printer's default document settings.

#include <string>
#include <string_view>

namespace plat {

// 1 when the sheet closed with OK, 0 with Cancel; -1 with the cause in `error` when the printer
// or its driver cannot be used or the new settings cannot be stored.
int ShowPrinterProperties(std::u16string_view printerName, bool documentDefaults, std::string* error);

}  // namespace plat
