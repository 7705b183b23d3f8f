// The printer-manager entries of the interface: not supported in this build (nothing in the
// system uses them); each answers 0 with error 0x7008.

#include "optionui/ou_pipe.h"

// Builds exported functions with C linkage from one macro body, so the whole group fails in the
// same way. The parameters are unnamed pointers: no argument is read and no output is filled,
// which means a caller has to check the result before it uses a buffer it passed in.
#define OU_PM_STUB(name, ...)                        \
  extern "C" OU_EXPORT int name(__VA_ARGS__) {       \
    CouSetLastError(OU_ERROR_NOT_SUPPORTED);         \
    return 0;                                        \
  }

// The variadic part becomes the parameter list, here six pointers. C linkage keeps parameter types
// out of the symbol, so a changed count would still link against callers that declare the function
// by hand.
OU_PM_STUB(RtouPMOpenSessionByAddrA, void*, void*, void*, void*, void*, void*)
OU_PM_STUB(RtouPMOpenSessionByAddrW, void*, void*, void*, void*, void*, void*)
OU_PM_STUB(RtouPMGetPrinterInfoA, void*, void*)
OU_PM_STUB(RtouPMGetPrinterInfoW, void*, void*)
OU_PM_STUB(RtouPMOpenEventA, void*, void*)
OU_PM_STUB(RtouPMOpenEventW, void*, void*)
OU_PM_STUB(RtouPMCloseEvent, void*)
OU_PM_STUB(RtouPMClosePrinterNotification, void*)
OU_PM_STUB(RtouPMCloseServerShutdownEvent, void*)
OU_PM_STUB(RtouPMFreeJobInfo, void*)
OU_PM_STUB(RtouPMFreePrinterInfo, void*)
OU_PM_STUB(RtouPMOpenServerShutdownEventA, void*)
OU_PM_STUB(RtouPMOpenServerShutdownEventW, void*)
OU_PM_STUB(RtouPMGetJobInfoA, void*, void*, void*)
OU_PM_STUB(RtouPMGetJobInfoW, void*, void*, void*)
OU_PM_STUB(RtouPMGetPrinterIdA, void*, void*, void*)
OU_PM_STUB(RtouPMGetPrinterIdW, void*, void*, void*)
OU_PM_STUB(RtouPMInitServerA, void*, void*, void*)
OU_PM_STUB(RtouPMInitServerW, void*, void*, void*)
OU_PM_STUB(RtouPMGetEventInfo, void*, void*, void*, void*)
OU_PM_STUB(RtouPMGetPrinterNameA, void*, void*, void*, void*)
OU_PM_STUB(RtouPMGetPrinterNameW, void*, void*, void*, void*)
OU_PM_STUB(RtouPMSetPrinterNotificationCallbackA, void*, void*, void*, void*)
OU_PM_STUB(RtouPMSetPrinterNotificationCallbackW, void*, void*, void*, void*)
