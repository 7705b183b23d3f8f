#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_database.h"

namespace plat {
namespace {

TEST(FontSmoke, Builds) {
  Dc dc = Dc::CreateRaster(100, 100);
  dc.SelectObject(Font::Create(-20, 0, 0, 0, 400, false, false, false, 1, 4, 0x10, 2, 0, u"Arial"));
  EXPECT_EQ(dc.GetTextFace(), u"Liberation Sans");
}

}  // namespace
}  // namespace plat
