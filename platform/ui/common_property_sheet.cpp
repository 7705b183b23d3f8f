// The common property-sheet host of printer drivers over PropertySheet.

#include "platform/ui/common_property_sheet.h"

#include <vector>

#include <QCoreApplication>
#include <QEvent>

#include "platform/ui/property_sheet.h"

namespace plat {

namespace {

struct HostSheet {
  PropSheetUiFn sheetFn = nullptr;
  PropSheetUiInfo* info = nullptr;
  std::vector<ComPropSheetUi> pages;
};

std::intptr_t HostCallback(void* sheet, unsigned function, std::intptr_t lParam1, std::intptr_t lParam2) {
  auto* host = static_cast<HostSheet*>(sheet);
  if (!host) return 0;
  switch (function) {
    case CPSFUNC_ADD_PCOMPROPSHEETUIW: {
      const auto* page = reinterpret_cast<const ComPropSheetUi*>(lParam1);
      if (!page || !page->page) return 0;
      host->pages.push_back(*page);
      return std::intptr_t(host->pages.size());  // the page handle: its number, from 1
    }
    case CPSFUNC_SET_RESULT: {
      if (lParam1 < 1 || lParam1 > std::intptr_t(host->pages.size())) return 0;
      SetResultInfo set{lParam1, long(lParam2)};
      host->info->reason = PROPSHEETUI_REASON_SET_RESULT;
      const long handled = host->sheetFn(host->info, reinterpret_cast<std::intptr_t>(&set));
      return handled >= 1 ? host->info->result : 0;
    }
    default:
      return 0;
  }
}

std::u16string Caption(const PropSheetUiInfoHeader& header) {
  std::u16string title = header.titleId == IDS_CPSUI_PROPERTIES ? u"Properties" : header.title;
  if ((header.flags & PSUIHDRF_PROPTITLE) && header.titleId != IDS_CPSUI_PROPERTIES)
    title = title.empty() ? u"Properties" : title + u" Properties";
  return title;
}

}  // namespace

long CommonPropertySheetUI(Window* owner, PropSheetUiFn sheetFn, std::intptr_t lParam, long* result) {
  if (result) *result = CPSUI_CANCEL;
  if (!sheetFn) return -1;
  HostSheet host;
  PropSheetUiInfo info;
  host.sheetFn = sheetFn;
  host.info = &info;
  info.hComPropSheet = &host;
  info.pfnComPropSheet = &HostCallback;
  info.lParamInit = lParam;
  info.reason = PROPSHEETUI_REASON_INIT;
  if (sheetFn(&info, 0) < 1) return -1;

  auto release = [&](long value) {
    info.reason = PROPSHEETUI_REASON_DESTROY;
    sheetFn(&info, value);
    return value;
  };
  PropSheetUiInfoHeader header;
  info.reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  if (sheetFn(&info, reinterpret_cast<std::intptr_t>(&header)) < 1 || host.pages.empty()) return release(-1);

  std::intptr_t answer = -1;
  {
    // The sheet goes before the pages, which the release below destroys.
    PropertySheet sheet(Caption(header), owner);
    sheet.SetNoApplyNow(header.flags & PSUIHDRF_NOAPPLYNOW);
    for (const ComPropSheetUi& page : host.pages) sheet.AddPage(page.page);
    answer = sheet.DoModal();
  }
  // The sheet's windows go now, not later from the caller's event loop: the code they run may
  // belong to a driver library the caller unloads once the sheet returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (answer < 0) return release(-1);
  const long outcome = answer == IDOK ? CPSUI_OK : CPSUI_CANCEL;
  if (result) *result = outcome;
  return release(outcome);
}

}  // namespace plat
