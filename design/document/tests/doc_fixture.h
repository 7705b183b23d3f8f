#pragma once
// The fixture of the document's own tests: the shared clean application and stand-ins, and the
// settings the document writes.

#include <cstdint>

#include "design/document/tests/test_support.h"
#include "design/shell/tavik_app.h"

namespace doc_test {

class DocTest : public DocumentTest {
 protected:
  static std::uint32_t Setting(int id) {
    std::uint32_t v = 0;
    theApp().GetRegSetting(id, &v);
    return v;
  }
};

}  // namespace doc_test
