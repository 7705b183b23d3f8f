#pragma once
// What the document's fuzz targets share: settings kept out of the user's own, and the object
// classes of this module in the class table, so that inputs are explored past the class look-up.

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"

inline void PrepareFuzzObjects() {
  static std::string dir = "/tmp/tavik_fuzz_settings_" + std::to_string(getpid());
  setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
  // A class enters the class table with its code: making one links it in.
  CDrawRect rect;
  CGroupFrame group;
  if (!plat::RuntimeClass::FromName("CDrawRect") || !plat::RuntimeClass::FromName("CGroupFrame")) abort();
}
