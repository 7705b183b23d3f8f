#pragma once
// What the line text tests share: the text tests' application, record helpers and stand-in
// shapes, and line texts ready to lay out.

#include <memory>
#include <string>

#include "design/linetext/draw_line_text.h"
#include "design/text/tests/text_fixture.h"

namespace line_text_test {

using text_test::Read;
using text_test::ReadData;
using text_test::Write;

class LineTextTest : public text_test::TextTest {
 protected:
  void SetUp() override {
    text_test::TextTest::SetUp();
    RegisterLineTextTraits();
  }
  // A line text of `text` on `box`, laid out on that box, in Liberation Sans.
  static std::unique_ptr<CDrawLineText> Make(const std::u16string& text, const plat::Rect& box) {
    auto t = std::make_unique<CDrawLineText>(box);
    t->m_strFaceName = u"Liberation Sans";
    t->m_strText = text;
    t->m_nCharCount = std::uint16_t(text.size());
    t->m_rcLayout = box;
    t->m_nCharHeight = box.bottom - box.top;
    return t;
  }
};

}  // namespace line_text_test
