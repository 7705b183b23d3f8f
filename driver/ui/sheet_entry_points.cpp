// The exported property-sheet entries of one model build. TAVIK_DRIVER_MODEL names the model;
// the pages' texts, dialogs and pictures come from the build's own resource set.

#include <cstdint>

#include "driver/ui/property_sheets.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"

#ifndef TAVIK_DRIVER_MODEL
#error "TAVIK_DRIVER_MODEL must name the model build (K9, A9, W4 or A7)"
#endif

// Two steps are needed because # does not expand its operand. The outer macro expands the argument
// first; with one step the text would be the macro's name instead of its value.
#define TAVIK_STRINGIFY2(x) #x
#define TAVIK_STRINGIFY(x) TAVIK_STRINGIFY2(x)

namespace {
// The macro is pasted in as an enumerator, so it must be defined as a bare name such as K9,
// without quotes or scope.
const ModelTable& Build() { return GetModelTable(ModelId::TAVIK_DRIVER_MODEL); }

// The build's set ("qlw4ui/Eng") over the texts every build shares ("qlui/Eng"), read once.
const plat::Resources& ModuleSet() {
  // Initialisation of a local static runs once even with several threads calling. If loading
  // throws, the static stays uninitialised and the next call tries again.
  static const plat::Resources resources = [] {
    const std::u16string build = plat::FromAscii(TAVIK_STRINGIFY(TAVIK_UI_RESOURCE_SET));
    auto load = [](std::u16string_view name) -> std::shared_ptr<const plat::ResourceSet> {
      const auto folder = plat::FindResourceFolder(name);
      // A folder that is not found gives a null set instead of an error, so the absence of one set
      // does not stop the other from being loaded.
      if (folder.empty()) return nullptr;
      return std::shared_ptr<const plat::ResourceSet>(plat::ResourceSet::LoadFolder(folder));
    };
    return plat::Resources(load(build + u"/Eng"), load(u"qlui/Eng"));
  }();
  return resources;
}

// The sheets and dialogs run inside the entry point, so they look up the build's set, and the
// program's own windows keep the program's.
template <typename R, typename Fn>
R Guard(R failure, Fn fn) {
  // ModuleSet() is called inside the try, so a failure while loading resources also becomes the
  // failure value. No exception may leave through the C entry points, whose callers cannot be
  // expected to handle one.
  try {
    const plat::ModuleResources own(ModuleSet());
    // The result is computed while `own` is still alive; the guard object is destroyed only after
    // fn has returned or thrown.
    return fn();
  } catch (...) {
    return failure;
  }
}
}  // namespace

// C linkage keeps the exported names unmangled so a host can find them by name, and default
// visibility exports them even when the build hides symbols.
#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

// Lambdas capture by reference, which works because Guard runs them before the entry returns.
DRIVER_EXPORT long DrvDocumentPropertySheets(plat::PropSheetUiInfo* info, std::intptr_t lParam) {
  return Guard<long>(-1, [&] { return DocumentPropertySheets(Build(), info, lParam); });
}

DRIVER_EXPORT long DrvDevicePropertySheets(plat::PropSheetUiInfo* info, std::intptr_t lParam) {
  return Guard<long>(-1, [&] { return DevicePropertySheets(Build(), info, lParam); });
}

// Hands over the exported sheet entry as the callback, so an exception raised in the sheet is
// turned into -1 there, before it reaches the sheet host. The window argument is not used.
DRIVER_EXPORT std::int32_t DrvDocumentProperties(void* /*window*/, plat::Printer* printer, const char16_t* deviceName,
                                                 std::uint8_t* output, std::uint32_t outputSize,
                                                 const std::uint8_t* input, std::uint32_t inputSize,
                                                 std::uint32_t fMode) {
  return Guard<std::int32_t>(-1, [&] {
    return DocumentProperties(Build(), &DrvDocumentPropertySheets, printer, deviceName, output, outputSize, input,
                              inputSize, fMode);
  });
}

// The same path as DrvDocumentProperties with fixed mode flags: prompt, show the advanced sheet
// and copy the result out. It needs no Guard because the function it calls has one.
DRIVER_EXPORT std::int32_t DrvAdvancedDocumentProperties(void* window, plat::Printer* printer,
                                                         const char16_t* deviceName, std::uint8_t* output,
                                                         std::uint32_t outputSize, const std::uint8_t* input,
                                                         std::uint32_t inputSize) {
  return DrvDocumentProperties(window, printer, deviceName, output, outputSize, input, inputSize,
                               DM_COPY | DM_PROMPT | DM_ADVANCED);
}

// The inner call picks the overload that takes a sheet callback, not this export. Failure here is
// 0, not -1, since the result is a truth value; an exception and a false result look the same to
// the caller.
DRIVER_EXPORT int PrinterProperties(void* /*window*/, plat::Printer* printer) {
  return Guard<int>(0, [&] { return PrinterProperties(&DrvDevicePropertySheets, printer) ? 1 : 0; });
}

// A result id of 0 tells the caller that nothing prevents the job from printing. The pointer may
// be null, and then only the return value answers.
DRIVER_EXPORT int DevQueryPrint(plat::Printer*, const std::uint8_t*, std::uint32_t, std::uint32_t* resultId) {
  if (resultId) *resultId = 0;
  return 1;
}

DRIVER_EXPORT int DevQueryPrintEx(void*) { return 1; }

// Returning 0 reports the event as unsupported, for whatever event code comes in.
DRIVER_EXPORT int DrvDocumentEvent(plat::Printer*, void*, int, std::uint32_t, void*, std::uint32_t, void*) { return 0; }

// Only the devmode is passed on; the level and info arguments are ignored. As in
// PrinterProperties, a refusal and an exception both come back as 0.
DRIVER_EXPORT int DrvQueryJobAttributes(plat::Printer* printer, const std::uint8_t* devmode, std::uint32_t devmodeSize,
                                        std::uint32_t /*level*/, void* /*info*/) {
  return Guard<int>(0, [&] { return QueryJobAttributes(Build(), printer, devmode, devmodeSize) ? 1 : 0; });
}
