// The property sheets' functions and the older entries routed through them.

#include "driver/ui/property_sheets.h"

#include <algorithm>
#include <cstring>

#include "driver/ui/sheet_pages.h"
#include "platform/spool/devmode_change.h"
#include "platform/spool/last_error.h"

namespace {

// A non-empty name from the caller wins; otherwise the open printer is asked, and with neither the
// name is empty.
std::u16string PrinterName(plat::Printer* printer, const char16_t* given) {
  if (given && *given) return given;
  if (printer)
    if (auto info = printer->GetInfo()) return info->printerName;
  return {};
}

std::u16string HelpPath(const SheetContext& c) {
  // The context's own help file is looked up in subfolder 3 of the driver directory: folder D and
  // name H give D/3/H. Without a help name the path comes from the driver's own record.
  if (!c.helpName.empty()) {
    std::u16string folder;
    if (c.printer)
      if (auto dir = c.printer->GetDriverDirectory()) folder = *dir;
    return folder + u"/3/" + c.helpName;
  }
  if (c.printer)
    if (auto info = c.printer->GetDriverInfo()) return info->helpFile;
  return {};
}

SheetContext* ContextOf(plat::PropSheetUiInfo* info) {
  auto* c = reinterpret_cast<SheetContext*>(info->userData);
  return IsValidSheetContext(c) ? c : nullptr;
}

// Reasons 0 and 2 and the start of every call, shared by both sheets.
template <class Header>
long SheetCall(const ModelTable& model, plat::PropSheetUiInfo* info, SheetContext*& context) {
  // Returns 0 when the calling sheet must handle the reason itself; anything else is the final
  // answer, -1 for failure and 1 for done. The header is read again on every call, so it must
  // outlive the sheet.
  auto* header = reinterpret_cast<const Header*>(info->lParamInit);
  if (!header) return -1;
  if (info->reason == plat::PROPSHEETUI_REASON_INIT) {
    std::unique_ptr<SheetContext> made;
    // Chosen at compile time because the header's type decides which parameter it fits; an
    // ordinary if would have to compile both calls for both types.
    if constexpr (std::is_same_v<Header, DocumentPropertyHeader>) made = CreateSheetContext(model, header, nullptr);
    else made = CreateSheetContext(model, nullptr, header);
    if (!made) return -1;
    made->callback = info->pfnComPropSheet;
    made->sheetHandle = info->hComPropSheet;
    // Each page is offered to the host by the address of its descriptor within the vector, so the
    // vector must not change during the loop. Handle 0 means refused, which is also the outcome
    // without a callback, and a single refusal tears the whole context down.
    for (SheetPage& page : made->pages) {
      page.handle = made->callback ? made->callback(made->sheetHandle, plat::CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                    reinterpret_cast<std::intptr_t>(&page.descriptor), 0)
                                   : 0;
      if (page.handle == 0) {
        DestroySheetContext(std::move(made));
        return -1;
      }
    }
    // Ownership passes to the host's userData until DESTROY wraps the pointer again; without the
    // release the context would be freed on return.
    info->userData = reinterpret_cast<std::uintptr_t>(made.release());
    info->result = 0;
    return 1;
  }
  context = ContextOf(info);
  if (!context) return -1;
  if (info->reason == plat::PROPSHEETUI_REASON_DESTROY) {
    DestroySheetContext(std::unique_ptr<SheetContext>(context));
    // Cleared so that a later call finds no context rather than a freed one.
    info->userData = 0;
    return 1;
  }
  return 0;  // the caller handles the other reasons
}

}  // namespace

bool IsValidSheetContext(const SheetContext* c) { return c && c->IsValid(); }

std::unique_ptr<SheetContext> CreateSheetContext(const ModelTable& model, const DocumentPropertyHeader* document,
                                                 const DevicePropertyHeader* device) {
  if (!document && !device) return nullptr;
  auto c = std::make_unique<SheetContext>(model);
  c->MarkValid();
  std::uint32_t loadFlags = kProcessWholeRecord;
  plat::ConstByteSpan input;
  if (document) {
    c->printer = document->hPrinter;
    c->printerName = PrinterName(c->printer, document->pszPrinterName);
    // The advanced bit outranks the user-default bit: fMode 0x50 has both and opens the advanced
    // sheet.
    c->mode = (document->fMode & DM_ADVANCED)       ? kSheetAdvancedDocument
              : (document->fMode & DM_USER_DEFAULT) ? kSheetUserDefault
                                                    : kSheetDocument;
    c->permission = !(document->fMode & DM_NOPERMISSION);
    c->fMode = document->fMode;
    if (document->pdmIn) {
      // Added only with an input DEVMODE; without one the load gets an empty span and no input
      // flag.
      loadFlags |= plat::DM_IN_BUFFER;
      input = plat::ConstByteSpan(document->pdmIn, document->cbIn);
    }
  } else {
    c->printer = device->hPrinter;
    c->printerName = PrinterName(c->printer, device->pszPrinterName);
    c->mode = kSheetPrinter;
    c->permission = !(device->flags & DPS_NOPERMISSION);
  }
  if (!ProcessDevmode(model, c->working.bytes(), input, c->printer, c->printerName, loadFlags, 0)) return nullptr;
  // Keeps the settings as loaded, before any page edits the working record.
  std::copy(c->working.bytes().begin(), c->working.bytes().end(), c->loaded.bytes().begin());
  SetSheetPages(*c, c->mode);
  // The cut comes before the count, so the arena is sized for the pages that remain.
  if (c->pages.size() > std::size_t(kMaxSheetPages)) c->pages.resize(kMaxSheetPages);
  const auto dialogPages = std::count_if(c->pages.begin(), c->pages.end(),
                                         [](const SheetPage& p) { return p.kind == kDialogPageKind; });
  AllocItemArena(c->arena, int(dialogPages));
  InitSheetContext(*c);
  c->helpPath = HelpPath(*c);
  for (std::size_t i = 0; i < c->pages.size(); ++i) {
    // The id follows the page's position, not its rank among dialog pages: the page at index 2
    // gets 102.
    if (c->pages[i].kind == kDialogPageKind) AddPlaceholderItem(c->arena, std::uint8_t(100 + i));
    if (!ReportArenaError(c->arena) || !BuildPageDescriptor(*c, i)) return nullptr;
  }
  return c;
}

void DestroySheetContext(std::unique_ptr<SheetContext> context) {
  if (!context) return;
  // The release step of the set-up; the pages go with the context.
  InitSheetContext(*context);
  context->self = nullptr;
}

// The descriptor gets raw pointers to the page object and to the context, so both must stay alive
// and in place while the host uses it; the SheetPage owns the page object. An index past the end
// throws from at().
bool BuildPageDescriptor(SheetContext& c, std::size_t index) {
  SheetPage& page = c.pages.at(index);
  if (page.kind != kDialogPageKind) return false;
  page.page = MakeSheetPage(c, page.templateId);
  if (!page.page) return false;
  page.descriptor.page = page.page.get();
  page.descriptor.flags = c.permission ? plat::CPSUIF_UPDATE_PERMISSION : 0;
  page.descriptor.userData = &c;
  page.descriptor.helpFile = c.helpPath;
  return true;
}

void RebuildPublicPart(SheetContext& c) { BuildPublicDevmode(c.working, c.printer, c.printerName); }

long DocumentPropertySheets(const ModelTable& model, plat::PropSheetUiInfo* info, std::intptr_t lParam) {
  if (!info) {
    // Without a sheet: the size, or the settings copied out.
    auto* header = reinterpret_cast<DocumentPropertyHeader*>(lParam);
    if (!header) return -1;
    const auto size = std::uint32_t(model.devmodeSize());
    // The capacity is read before cbOut is overwritten with the size needed; the other way round,
    // a short buffer would pass for a full one.
    const std::uint32_t capacity = header->cbOut;
    header->cbOut = size;
    // A size query: fMode 0 or no output buffer returns the size and copies nothing.
    if (header->fMode == 0 || !header->pdmOut) return long(size);
    if (header->fMode & (DM_UPDATE | DM_COPY)) {
      const plat::ConstByteSpan input =
          header->pdmIn ? plat::ConstByteSpan(header->pdmIn, header->cbIn) : plat::ConstByteSpan();
      if (!ProcessDevmode(model, std::span(header->pdmOut, capacity), input, header->hPrinter,
                          PrinterName(header->hPrinter, header->pszPrinterName), plat::DM_OUT_BUFFER | plat::DM_IN_BUFFER,
                          0))
        return 0;
    }
    return 1;
  }
  SheetContext* c = nullptr;
  if (const long handled = SheetCall<DocumentPropertyHeader>(model, info, c)) return handled;
  switch (info->reason) {
    case plat::PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<plat::PropSheetUiInfoHeader*>(lParam);
      if (!header) return -1;
      header->flags = plat::PSUIHDRF_NOAPPLYNOW | plat::PSUIHDRF_PROPTITLE;
      header->title.clear();
      header->iconId = plat::IDI_CPSUI_PRINTER;
      return 1;
    }
    case plat::PROPSHEETUI_REASON_SET_RESULT: {
      auto* set = reinterpret_cast<const plat::SetResultInfo*>(lParam);
      auto* header = reinterpret_cast<DocumentPropertyHeader*>(info->lParamInit);
      const long result = set ? set->result : plat::CPSUI_CANCEL;
      // Only OK with an update or copy bit touches the caller's buffer. Cancel, or a missing
      // result record, which counts as cancel, leaves it as it was.
      if (header->pdmOut && result == plat::CPSUI_OK && (c->fMode & (DM_UPDATE | DM_COPY))) {
        // Has to come before the copy, so that the caller gets the rebuilt public part.
        RebuildPublicPart(*c);
        const std::size_t size = model.devmodeSize();
        // The caller's buffer was checked to hold the DEVMODE when the sheet was asked for.
        std::memcpy(header->pdmOut, c->working.devmode().data(), std::min<std::size_t>(size, header->cbOut));
      }
      info->result = result;
      return 1;
    }
    default:
      return -1;
  }
}

long DevicePropertySheets(const ModelTable& model, plat::PropSheetUiInfo* info, std::intptr_t lParam) {
  // The printer sheet has no size query, so a call without info is an error.
  if (!info) return -1;
  SheetContext* c = nullptr;
  if (const long handled = SheetCall<DevicePropertyHeader>(model, info, c)) return handled;
  switch (info->reason) {
    case plat::PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<plat::PropSheetUiInfoHeader*>(lParam);
      if (!header) return -1;
      header->flags = plat::PSUIHDRF_NOAPPLYNOW | plat::PSUIHDRF_PROPTITLE;
      header->titleId = plat::IDS_CPSUI_PROPERTIES;
      header->iconId = plat::IDI_CPSUI_PRINTER;
      return 1;
    }
    case plat::PROPSHEETUI_REASON_SET_RESULT: {
      auto* set = reinterpret_cast<const plat::SetResultInfo*>(lParam);
      const long result = set ? set->result : plat::CPSUI_CANCEL;
      if (result == plat::CPSUI_OK) {
        // The order matters: rebuild, then save, then announce, so that a program reacting to the
        // broadcast finds the settings already saved. Nothing is saved on cancel.
        RebuildPublicPart(*c);
        SavePrivateDevMode(c->working, c->printer, c->printerName);
        plat::BroadcastDevModeChange(c->printerName);
      }
      info->result = result;
      return 1;
    }
    default:
      return -1;
  }
}

std::int32_t DocumentProperties(const ModelTable& model, plat::PropSheetUiFn sheetFn, plat::Printer* printer,
                                const char16_t* deviceName, std::uint8_t* output, std::uint32_t outputSize,
                                const std::uint8_t* input, std::uint32_t inputSize, std::uint32_t fMode) {
  // Comes before the pointer checks, so a size query may pass null buffers.
  if (fMode == 0) return std::int32_t(model.devmodeSize());
  // Each bit demands its own pointer: fMode 0xA, copy plus modify, needs both. DM_UPDATE without
  // an output buffer is let through and simply copies nothing.
  if (((fMode & DM_COPY) && !output) || ((fMode & DM_MODIFY) && !input)) {
    plat::SetLastError(plat::ERROR_INVALID_PARAMETER);
    return -1;
  }
  DocumentPropertyHeader header;
  header.hPrinter = printer;
  header.pszPrinterName = deviceName;
  header.pdmIn = input;
  header.cbIn = inputSize;
  header.pdmOut = output;
  header.cbOut = outputSize;
  header.fMode = fMode;
  if (fMode & DM_PROMPT) {
    // The sheet copies into the caller's buffer on OK: it must hold the DEVMODE.
    if (output && outputSize < model.devmodeSize() && (fMode & (DM_UPDATE | DM_COPY))) {
      plat::SetLastError(plat::ERROR_INSUFFICIENT_BUFFER);
      return -1;
    }
    long result = plat::CPSUI_CANCEL;
    // The sheet gets the address of the local header, which works only because the sheet is
    // finished when this call returns.
    return std::int32_t(plat::CommonPropertySheetUI(nullptr, sheetFn, reinterpret_cast<std::intptr_t>(&header), &result));
  }
  // With no prompt, the null info takes the branch that copies at once: 1 for done, 0 for failed,
  // or the size when there is no output buffer.
  return std::int32_t(DocumentPropertySheets(model, nullptr, reinterpret_cast<std::intptr_t>(&header)));
}

bool PrinterProperties(plat::PropSheetUiFn sheetFn, plat::Printer* printer) {
  DevicePropertyHeader header;
  header.hPrinter = printer;
  // The right to change the settings, probed by writing.
  const std::uint8_t one[4] = {1, 0, 0, 0};
  // A refused write sets the flag that makes the pages lose their update permission; a null
  // printer counts as refused and is not probed. The bytes are the number 1, low byte first.
  if (!printer || printer->SetPrinterData(u"Permission", plat::REG_DWORD, one) != plat::ERROR_SUCCESS)
    header.flags |= DPS_NOPERMISSION;
  long result = plat::CPSUI_CANCEL;
  plat::CommonPropertySheetUI(nullptr, sheetFn, reinterpret_cast<std::intptr_t>(&header), &result);
  return result != 0;
}

bool QueryJobAttributes(const ModelTable& model, plat::Printer* printer, const std::uint8_t* devmode,
                        std::uint32_t devmodeSize) {
  DevmodeRecord record(model);
  ProcessDevmode(model, record.bytes(), devmode ? plat::ConstByteSpan(devmode, devmodeSize) : plat::ConstByteSpan(),
                 printer, PrinterName(printer, nullptr), kProcessWholeRecord | kProcessMergeAlways, 0);
  return false;
}
