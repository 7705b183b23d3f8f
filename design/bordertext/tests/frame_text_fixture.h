#pragma once
// What the text box with border tests share: the text tests' application and record helpers,
// the real cut frame, outline picture and bordering line classes, and boxes ready to lay out.

#include <memory>
#include <string>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/picture/draw_pict.h"
#include "design/text/tests/text_fixture.h"

namespace frame_text_test {

using text_test::Read;
using text_test::ReadData;
using text_test::Write;

class FrameTextTest : public text_test::TextTest {
 protected:
  void SetUp() override {
    text_test::TextTest::SetUp();
    RegisterCutFrameTraits();
    RegisterCutFuchidoreTraits();
    RegisterPictTraits();
    RegisterFrameTextTraits();
  }
  // A "No effect" box of `text` on `base` in `face` whose characters are `height` tall.
  static std::unique_ptr<CDrawFrameText> Make(const std::u16string& text, const plat::Rect& base, int height,
                                              const std::u16string& face = u"Liberation Mono") {
    auto t = std::make_unique<CDrawFrameText>(base);
    t->m_strFaceName = face;
    t->m_strText = text;
    t->m_nTextLength = std::uint16_t(text.size());
    SplitTextLines(text, t->m_lines);
    t->m_nLineCount = int(t->m_lines.size());
    t->m_nCharHeight = height;
    t->m_nFrameStyle = 0;
    t->m_dMarginH = t->m_dMarginV = 0;
    return t;
  }
};

}  // namespace frame_text_test
