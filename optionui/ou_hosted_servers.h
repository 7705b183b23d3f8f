#pragma once
// The servers the service program runs beside its central pipe. The runtime does not know them:
// the program is linked with the module that does (the port monitor's status servers of the
// program's model), which defines this.

#include "optionui/ou_service.h"

OuServiceHooks OuHostedServerHooks();
