#pragma once
// Test support for the drawing objects of this module: the shared fixture and stand-ins, and
// object trees written as text.

#include <memory>
#include <string>
#include <vector>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tests/test_support.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"

namespace obj_test {

using namespace doc_test;

// Each test starts with the print values cleared and ends with every stand-in deleted.
class ObjectsTest : public DocumentTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Object trees written as text, e.g. "text,G(barcode,rect)": a name per class, G(...) a group.
std::unique_ptr<CFrame> MakeObject(const std::string& name, const plat::Rect& r);
std::unique_ptr<CGroupFrame> MakeGroup(const std::string& members);
std::string Describe(const CFrame* obj);
std::string DescribeList(const std::vector<std::unique_ptr<CFrame>>& list);

}  // namespace obj_test
