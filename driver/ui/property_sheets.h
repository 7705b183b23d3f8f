#pragma once
// The document and printer property sheets of one model build: the sheet functions the sheet
// host calls, the sheet context's creation from the callers' headers, and the older document- and
// printer-properties entries routed to them.

#include <cstdint>

#include "driver/ui/sheet_context.h"
#include "platform/ui/common_property_sheet.h"

// fMode bits of the document-properties calls.
inline constexpr std::uint32_t DM_UPDATE = 0x1;
inline constexpr std::uint32_t DM_COPY = 0x2;
inline constexpr std::uint32_t DM_PROMPT = 0x4;
inline constexpr std::uint32_t DM_MODIFY = 0x8;
inline constexpr std::uint32_t DM_ADVANCED = 0x10;
inline constexpr std::uint32_t DM_NOPERMISSION = 0x20;
inline constexpr std::uint32_t DM_USER_DEFAULT = 0x40;
// The printer sheet's header flag: the settings may not be changed.
inline constexpr std::uint16_t DPS_NOPERMISSION = 0x1;

// The caller's request for document settings. `cbIn` is the size of the bytes at pdmIn; `cbOut`
// the size of the buffer at pdmOut on entry and the DEVMODE's size on return.
struct DocumentPropertyHeader {
  std::uint16_t cbSize = sizeof(DocumentPropertyHeader);
  std::uint16_t reserved = 0;
  plat::Printer* hPrinter = nullptr;
  const char16_t* pszPrinterName = nullptr;
  const std::uint8_t* pdmIn = nullptr;
  std::uint32_t cbIn = 0;
  std::uint8_t* pdmOut = nullptr;
  std::uint32_t cbOut = 0;
  std::uint32_t fMode = 0;
};

struct DevicePropertyHeader {
  std::uint16_t cbSize = sizeof(DevicePropertyHeader);
  std::uint16_t flags = 0;
  plat::Printer* hPrinter = nullptr;
  const char16_t* pszPrinterName = nullptr;
};

// Null when neither header is given or the settings cannot be loaded.
std::unique_ptr<SheetContext> CreateSheetContext(const ModelTable& model, const DocumentPropertyHeader* document,
                                                 const DevicePropertyHeader* device);
void DestroySheetContext(std::unique_ptr<SheetContext> context);
bool IsValidSheetContext(const SheetContext* context);
// The page object and the descriptor the host takes for page `index`.
bool BuildPageDescriptor(SheetContext& context, std::size_t index);
void RebuildPublicPart(SheetContext& context);

long DocumentPropertySheets(const ModelTable& model, plat::PropSheetUiInfo* info, std::intptr_t lParam);
long DevicePropertySheets(const ModelTable& model, plat::PropSheetUiInfo* info, std::intptr_t lParam);

// `sheetFn` is the build's exported document-sheet function, which the host calls back.
std::int32_t DocumentProperties(const ModelTable& model, plat::PropSheetUiFn sheetFn, plat::Printer* printer,
                                const char16_t* deviceName, std::uint8_t* output, std::uint32_t outputSize,
                                const std::uint8_t* input, std::uint32_t inputSize, std::uint32_t fMode);
bool PrinterProperties(plat::PropSheetUiFn sheetFn, plat::Printer* printer);
// The driver supplies no job attributes; the spooler uses its own. Always false.
bool QueryJobAttributes(const ModelTable& model, plat::Printer* printer, const std::uint8_t* devmode,
                        std::uint32_t devmodeSize);
