// Selects the model row of this build; compiled once per monitor library with its model.
#include "portmonitor/monitor/build_settings.h"

#ifndef QLPORT_MODEL
#error "QLPORT_MODEL must name the model of this build"
#endif

namespace qlport {

const PortBuild& ThisBuild() { return kPortBuilds[QLPORT_MODEL]; }

}  // namespace qlport
