#pragma once
// The printing options of text: whether small upright printed text goes to the printer as device
// text, and the largest character height (0.1 mm) for which it does. Kept in the settings
// "TextOutput" (12) and "TextLimitSize" (13) and read by every text renderer.

#include <cstdint>

namespace plat {
class Window;
}

extern std::int32_t g_bTextOutput;
extern std::int32_t g_nTextLimitSize;

// Reads both settings at start-up; a text output other than 0 or 1 becomes 1, a limit outside
// 1..100 becomes 70, and the replacement is written back.
void LoadTextOutputOptions();
// Stores both into the application fields and the settings.
void SaveTextOutputOptions(bool textOutput, int limitTenthMm);
// The options command: shows the options dialog with the current options and stores them after
// OK. True when they were stored.
bool EditTextOutputOptions(plat::Window* parent);
