#pragma once
// The widget runtime every window needs. Created on first use, so that programs and test
// programs need no set-up of their own; QT_QPA_PLATFORM picks the display (offscreen in tests).

namespace plat {

void EnsureUiRuntime();

// Modifier keys and mouse buttons (Qt's bits) as the last input event left them.
extern int g_inputModifiers;
extern int g_inputButtons;
// The letter keys A to Z held down, bit n for 'A' + n.
extern unsigned g_lettersDown;

// The event type of posted window messages.
int PostedMessageEventType();

}  // namespace plat
