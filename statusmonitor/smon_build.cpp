#include "statusmonitor/smon_build.h"

namespace smon {

const SmonLayout& SmonBuild() { return LayoutOf(SmonModel::SMON_MODEL); }

}  // namespace smon
