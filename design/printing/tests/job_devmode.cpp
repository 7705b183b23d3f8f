// A job's DEVMODE for the print tests.

#include "design/printing/tests/job_devmode.h"

#include "driver/ui/devmode_handling.h"

// Starts from the model's default record, signs it and overrides the job's fields; the public part
// is built last, from the record with those overrides in place. Fields that not each model has are
// set only after a Has check.
std::vector<std::uint8_t> JobDevmode(int model, const std::u16string& printer, int outputMode, int sheetLength,
                                     bool liftPenBetweenPaths) {
  using F = ExtField;
  DevmodeRecord r(GetModelTable(static_cast<ModelId>(model)));
  InitDefaultDevmode(r, nullptr, printer);
  r.SetSignature();
  if (r.Has(F::extSameModel)) r.Set(F::extSameModel, 1);
  r.Set(F::extOrientation, 1);
  r.Set(F::extOutputMode, outputMode);
  if (r.Has(F::extSpotMode)) r.Set(F::extSpotMode, 1);
  if (r.Has(F::extIcmMethod)) r.Set(F::extIcmMethod, 0);
  // A positive sheet length wins in any output mode; without one, mode 2 gets 3000 and other modes
  // keep the default.
  if (sheetLength > 0) r.Set(F::extSheetLength, sheetLength);
  else if (outputMode == 2) r.Set(F::extSheetLength, 3000);
  if (liftPenBetweenPaths) r.Set(F::extPuOptimizeOff, 1);
  BuildPublicDevmode(r, nullptr, printer);
  const auto dm = r.devmode();
  return {dm.begin(), dm.end()};
}
