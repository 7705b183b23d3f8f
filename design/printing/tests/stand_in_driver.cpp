// A printer driver of the tests' own making, standing in for drivers this system did not write:
// another maker's driver, drivers that report short or untruthful DEVMODEs or an old layout
// version, and the driver of the models whose ink colours the application sets. What it reports
// depends on the printer's name (its first word), so one library serves every case. Its merge
// keeps the caller's DEVMODE as it is.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutText(std::vector<std::uint8_t>& b, std::size_t at, const char* text) {
  std::memcpy(b.data() + at, text, std::strlen(text) + 1);
}

std::u16string FirstWord(const char16_t* name) {
  std::u16string s = name ? name : u"";
  return s.substr(0, s.find(u' '));
}

// The DEVMODE the driver reports for a printer.
std::vector<std::uint8_t> Report(const std::u16string& kind) {
  std::uint16_t extra = 600;
  std::uint16_t claimedExtra = 600;
  const char* company = "Kel Corporation";
  if (kind == u"Short") extra = claimedExtra = 100;  // ends before the length allowance
  if (kind == u"Liar") extra = 100, claimedExtra = 4000;
  if (kind == u"Foreign") company = "Other Maker Inc.";
  std::vector<std::uint8_t> b(220 + extra, 0);
  Put16(b, 64, 0x401);
  Put16(b, 68, 220);
  Put16(b, 70, claimedExtra);
  Put16(b, 76, 1);      // orientation
  Put16(b, 78, 9);      // paper size
  Put16(b, 80, 1040);   // paper length
  Put16(b, 82, 700);    // paper width
  Put16(b, 86, 3);      // copies
  Put16(b, 90, 300);    // print quality
  PutText(b, 220, company);
  const char* model = "Kel QLP-B5";
  if (kind == u"Colour") model = "Kel VN-1A";
  if (kind == u"Custom") model = "Kel QLP-W1X";
  PutText(b, 220 + 24, model);
  if (extra > 196) {
    Put16(b, 220 + 192, 40);   // length allowance
    Put16(b, 220 + 194, kind == u"Old" ? 300 : 310);  // layout version: before 304 for "Old" printers
  }
  return b;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int DrvPrinterEvent(const char16_t*, int, std::uint32_t,
                                                                       std::intptr_t) {
  return 1;
}

extern "C" __attribute__((visibility("default"))) int DrvConvertDevMode(const char16_t* printerName,
                                                                         const std::uint8_t* in,
                                                                         std::uint32_t inSize, std::uint8_t* out,
                                                                         std::int32_t* needed, std::uint32_t mode) {
  const std::vector<std::uint8_t> report = Report(FirstWord(printerName));
  const auto size = static_cast<std::int32_t>(report.size());
  if (!needed) return 0;
  if (!out || *needed < size) {
    *needed = size;
    return 0;
  }
  if (mode == 1 && in) {  // merge: the caller's bytes as they are
    std::memcpy(out, in, inSize < report.size() ? inSize : report.size());
    return 1;
  }
  std::memcpy(out, report.data(), report.size());
  *needed = size;
  return 1;
}
