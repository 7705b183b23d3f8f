#include "driver/ui/driver_printer.h"

#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/spool/last_error.h"

using namespace plat;

std::optional<std::u16string> ExtractPrinterName(const char16_t* name, int form) {
  if (name == nullptr) return std::nullopt;
  std::u16string_view view(name);
  if (form == 2) {
    auto slash = view.find_last_of(u'\\');
    if (slash != std::u16string_view::npos) view.remove_prefix(slash + 1);
  }
  std::u16string out;
  for (char16_t c : view) {
    if (c == u',' || out.size() >= kPrinterNameChars - 1) break;
    out.push_back(c);
  }
  return out;
}

namespace {

bool PutText(ByteSpan buffer, std::u16string_view text) {
  if (buffer.size() < 2) return false;
  std::size_t chars = buffer.size() / 2;
  PutWideText(buffer, 0, chars, text);
  return true;
}

}  // namespace

bool GetPrinterInfoItem(const Printer* printer, ByteSpan buffer, int item) {
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  if (printer == nullptr) return false;
  switch (item) {
    case kItemDriverName:
    case kItemDriverName11:
    case kItemPrintProcessor:
    case kItemDevMode:
    case kItemPortName:
    case kItemAttributes:
    case kItemPrinterName:
    case kItemAttributes4:
    case kItemAttributes5: {
      auto info = printer->GetInfo();
      if (!info) return false;
      switch (item) {
        case kItemDriverName:
        case kItemDriverName11: return PutText(buffer, info->driverName);
        case kItemPrintProcessor: return PutText(buffer, info->printProcessor);
        case kItemPortName: return PutText(buffer, info->portName);
        case kItemPrinterName: return PutText(buffer, info->printerName);
        case kItemDevMode: {
          if (info->devMode.empty()) return false;
          std::size_t n = std::min(buffer.size(), info->devMode.size());
          std::copy_n(info->devMode.begin(), n, buffer.begin());
          return true;
        }
        default:
          if (buffer.size() < 4) return false;
          PutU32(buffer, 0, info->attributes);
          return true;
      }
    }
    case kItemDriverDirectory:
    case kItemDriverDirectoryPlus3:
    case kItemDriverDirectoryPlus3b:
    case kItemDriverDirectoryPlus3c: {
      auto dir = printer->GetDriverDirectory();
      if (!dir) return false;
      if (item == kItemDriverDirectory) return PutText(buffer, *dir);
      // Room for "\3" and the terminator is required.
      if (buffer.size() / 2 < dir->size() + 3) return false;
      return PutText(buffer, *dir + u"\\3");
    }
    case kItemHelpFile:
    case kItemDataFile: {
      auto drv = printer->GetDriverInfo();
      if (!drv) return false;
      return PutText(buffer, item == kItemHelpFile ? drv->helpFile : drv->dataFile);
    }
    default: return false;
  }
}

std::optional<std::u16string> GetPrinterDriverName(const Printer* printer) {
  std::vector<std::uint8_t> buf(kPrinterNameChars * 2);
  if (!GetPrinterInfoItem(printer, buf, kItemDriverName)) return std::nullopt;
  return GetWideText(buf, 0, kPrinterNameChars);
}

std::unique_ptr<Printer> OpenDriverPrinter(std::u16string_view printerName, int accessMode) {
  if (accessMode <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenPrinter(printerName, accessMode == 1 ? PrinterAccess::All : PrinterAccess::Default);
}

bool SetUserModeDriverValue(Printer* printer, std::u16string_view, std::u16string_view text) {
  if (printer == nullptr) return false;
  std::vector<std::uint8_t> bytes(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) PutU16(bytes, 2 * i, text[i]);
  return printer->SetPrinterData(u"SPLUserModePrinterDriver", REG_SZ, bytes) == ERROR_SUCCESS;
}

std::string WideToNarrow(std::u16string_view text, std::size_t bufferSize, int codePage) {
  std::string out;
  if (bufferSize == 0) return out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
    std::string encoded = EncodeCodePage(text.substr(i, n), codePage).bytes;
    if (out.size() + encoded.size() > bufferSize - 1) break;
    out += encoded;
    i += n;
  }
  return out;
}
