#pragma once
// The widget runtime every window needs. Created on first use, so that programs and test
// programs need no set-up of their own; QT_QPA_PLATFORM picks the display (offscreen in tests).

#include <cstdint>
#include <set>

class QEvent;

namespace plat {

void EnsureUiRuntime();

struct SettingsWriteFailure;
// What the runtime makes of settings that could not be saved: said to the user in one box when
// the command or handler that met them ends, or, met outside any, once the window's thread turns
// to its queue again.
void NoteSettingsNotSaved(const SettingsWriteFailure& failure);

// Modifier keys and mouse buttons (Qt's bits) as the last input event left them.
extern int g_inputModifiers;
extern int g_inputButtons;
// Letter, digit and arrow keys held down (virtual-key codes), as key events left them.
extern std::set<int> g_keysDown;

// The event type of posted window messages.
int PostedMessageEventType();
// True for a window message `message` with `wParam` posted to a window and now being delivered.
bool IsPostedMessage(const QEvent* e, unsigned message, std::uintptr_t wParam);

}  // namespace plat
