#pragma once
// What every control's widget does when it is built: its place in the dialog and the DISABLED and
// HIDDEN styles of its template. Shared by the control files of this folder only.

#include <set>
#include <string>

#include "platform/base/geometry.h"

class QWidget;

namespace plat {

void PlaceControl(QWidget* widget, const Rect& rect, const std::set<std::string>& styles);

}  // namespace plat
