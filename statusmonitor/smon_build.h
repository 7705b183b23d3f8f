#pragma once
// The model build a status monitor library is compiled for (SMON_MODEL is set by each target).

#include "statusmonitor/smon_records.h"

namespace smon {
const SmonLayout& SmonBuild();
}
