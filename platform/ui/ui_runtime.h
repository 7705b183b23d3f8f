#pragma once
// The widget runtime every window needs. Created on first use, so that programs and test
// programs need no set-up of their own; QT_QPA_PLATFORM picks the display (offscreen in tests).

namespace plat {

void EnsureUiRuntime();

// The event type of posted window messages.
int PostedMessageEventType();

}  // namespace plat
