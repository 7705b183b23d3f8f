// The names of the model build a target is compiled for (OU_MODEL is set by each target).

#include "optionui/ou_messages.h"

#define OU_STRINGIFY2(x) u## #x
#define OU_STRINGIFY(x) OU_STRINGIFY2(x)

const OuBuildNames& OuBuild() {
  static const OuBuildNames& names = *FindOuBuild(OU_STRINGIFY(OU_MODEL));
  return names;
}
