#pragma once
// The news that a printer's default settings changed, for the windows of this process that show
// them (print dialogs, the design application's printer choice). A driver's printer sheet tells
// it after storing new settings.

#include <functional>
#include <string>
#include <string_view>

namespace plat {

using DevModeChangeListener = std::function<void(std::u16string_view printerName)>;

// Registers a listener; the returned number removes it again.
int AddDevModeChangeListener(DevModeChangeListener listener);
void RemoveDevModeChangeListener(int id);
// Tells every listener, in the order they registered.
void BroadcastDevModeChange(std::u16string_view printerName);

}  // namespace plat
