#pragma once
// A job's DEVMODE for the print tests, made by the model's own DEVMODE rules (kept apart from the
// application's headers, whose model tables share names with the driver's).

#include <cstdint>
#include <string>
#include <vector>

// The model's defaults for a portrait single-colour label; output mode 1 prints, 2 cuts (a sheet
// 300 mm long unless `sheetLength` (1/10 mm) says otherwise). Model: 0 K9, 1 A9, 2 W4, 3 A7.
// `liftPenBetweenPaths` turns the driver's pen-up optimisation off: each path starts with a pen
// lift even where the previous one ended.
std::vector<std::uint8_t> JobDevmode(int model, const std::u16string& printer, int outputMode, int sheetLength = 0,
                                     bool liftPenBetweenPaths = false);
