#pragma once
// The common property-sheet host of printer drivers: a driver's sheet function is asked, by
// reason, to set itself up, to describe the sheet and to add its pages; the host shows them as
// one property sheet and hands the result back to the driver before it is released.

#include <cstdint>
#include <string>

namespace plat {

class PropertyPage;
class Window;

// Reasons the host calls a sheet function for.
inline constexpr unsigned PROPSHEETUI_REASON_INIT = 0;
inline constexpr unsigned PROPSHEETUI_REASON_GET_INFO_HEADER = 1;
inline constexpr unsigned PROPSHEETUI_REASON_DESTROY = 2;
inline constexpr unsigned PROPSHEETUI_REASON_SET_RESULT = 3;

// Functions of the host a sheet function calls back.
inline constexpr unsigned CPSFUNC_ADD_PCOMPROPSHEETUIW = 3;
inline constexpr unsigned CPSFUNC_SET_RESULT = 9;

// Results of a sheet.
inline constexpr long CPSUI_CANCEL = 0;
inline constexpr long CPSUI_OK = 1;

// Header flags.
inline constexpr unsigned PSUIHDRF_NOAPPLYNOW = 0x2;
inline constexpr unsigned PSUIHDRF_PROPTITLE = 0x4;

// The host's own texts and icon that drivers name by number.
inline constexpr unsigned IDS_CPSUI_PROPERTIES = 64717;
inline constexpr unsigned IDI_CPSUI_PRINTER = 64062;

using ComPropSheetFn = std::intptr_t (*)(void* sheet, unsigned function, std::intptr_t lParam1, std::intptr_t lParam2);

struct PropSheetUiInfo {
  unsigned reason = PROPSHEETUI_REASON_INIT;
  void* hComPropSheet = nullptr;           // the sheet, for the callback
  ComPropSheetFn pfnComPropSheet = nullptr;
  std::intptr_t lParamInit = 0;            // the caller's header
  std::uintptr_t userData = 0;             // the sheet function's own value
  long result = CPSUI_CANCEL;
};

// Called with the info and, for GET_INFO_HEADER, a PropSheetUiInfoHeader*; for SET_RESULT a
// SetResultInfo*. Returns 1 when handled, below 1 on failure.
using PropSheetUiFn = long (*)(PropSheetUiInfo* info, std::intptr_t lParam);

struct PropSheetUiInfoHeader {
  unsigned flags = 0;
  std::u16string title;      // a text; empty with titleId 0: none
  unsigned titleId = 0;      // a host text by number, used when set
  unsigned iconId = 0;
};

struct SetResultInfo {
  std::intptr_t page = 0;    // the page handle the result came from
  long result = CPSUI_CANCEL;
};

// One page as a sheet function adds it (CPSFUNC_ADD_PCOMPROPSHEETUIW, lParam1). The page stays
// the caller's and must live until the sheet is released.
struct ComPropSheetUi {
  PropertyPage* page = nullptr;
  unsigned flags = 0;
  void* userData = nullptr;
  std::u16string helpFile;
};
inline constexpr unsigned CPSUIF_UPDATE_PERMISSION = 0x1;

// Runs the sheet of `sheetFn` over `lParam` (the caller's header) with `owner` as the owner
// window: INIT, GET_INFO_HEADER, the sheet itself, DESTROY. The result (CPSUI_OK when the sheet
// closed with OK, else CPSUI_CANCEL) goes to `result` and is returned; -1 when the sheet
// function refuses, adds no page or a page cannot be built.
long CommonPropertySheetUI(Window* owner, PropSheetUiFn sheetFn, std::intptr_t lParam, long* result);

}  // namespace plat
