#pragma once
// What the arch text tests share: the text tests' application, record helpers and stand-in
// shapes, and arch texts ready to lay out.

#include <memory>
#include <string>

#include "design/archtext/draw_arc_text.h"
#include "design/text/tests/text_fixture.h"

namespace arc_text_test {

using text_test::Read;
using text_test::ReadData;
using text_test::Write;

class ArcTextTest : public text_test::TextTest {
 protected:
  void SetUp() override {
    text_test::TextTest::SetUp();
    RegisterArcTextTraits();
  }
  // An arch text of `text` on `box` in Liberation Mono (every advance alike), the defaults'
  // angles (from the left over the top to the right).
  static std::unique_ptr<CDrawArcText> Make(const std::u16string& text, const plat::Rect& box, int size = 100) {
    auto t = std::make_unique<CDrawArcText>(box);
    t->faceName = u"Liberation Mono";
    t->text = text;
    t->textLength = std::uint16_t(text.size());
    t->charHeight = t->trackCharHeight = size;
    return t;
  }
};

}  // namespace arc_text_test
