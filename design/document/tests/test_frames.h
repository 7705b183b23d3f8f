#pragma once
// Drawing-object classes for the document's tests: each records what was asked of it, and some
// carry the names of object classes of other subsystems so that the document's class tests meet
// them.

#include <string>
#include <vector>

#include "design/document/frame.h"

namespace doc_test {

// Test objects alive now: what the document makes and drops must balance.
int& Live();
struct LiveCounter {
  LiveCounter() { ++Live(); }
  LiveCounter(const LiveCounter&) { ++Live(); }
  LiveCounter& operator=(const LiveCounter&) = default;
  ~LiveCounter() { --Live(); }
};

// Every Draw and DrawInColorZero call, in order: "<tag>" or "<tag>@<pass>".
std::vector<std::string>& DrawLog();


#define DOC_TEST_FRAME(cls)                                                            \
  class cls : public CFrame {                                                          \
    PLAT_SERIAL(cls, CFrame, 0)                                                        \
   public:                                                                             \
    cls() = default;                                                                   \
    explicit cls(const plat::Rect& r) : CFrame(r) {}                                   \
    LiveCounter live;                                                                  \
    std::string tag;                                                                   \
    int cmyk = -1;                                                                     \
    void Draw(plat::Dc&) override { DrawLog().push_back(tag); }                        \
    void DrawInColorZero(plat::Dc&, std::int32_t pass) override {                      \
      DrawLog().push_back(tag + "@" + std::to_string(pass));                          \
    }                                                                                  \
    int IsCmykPrint() override { return cmyk; }                                        \
    std::unique_ptr<CFrame> CloneForUndo() override {                                  \
      auto copy = std::make_unique<cls>(m_rcTrackPosition);                            \
      CopyAttributes(copy.get(), this);                                                \
      copy->tag = tag;                                                                 \
      copy->cmyk = cmyk;                                                               \
      ++Clones();                                                                      \
      return copy;                                                                     \
    }                                                                                  \
  };

// Clones made through CloneForUndo by the test classes.
int& Clones();

DOC_TEST_FRAME(CTestFrame)
DOC_TEST_FRAME(CDrawCutFuchidore)
DOC_TEST_FRAME(CDrawCutFrame)
DOC_TEST_FRAME(CDrawWakuCut)
DOC_TEST_FRAME(CGroupFrame)
DOC_TEST_FRAME(CDrawTora)
DOC_TEST_FRAME(CDrawText)
DOC_TEST_FRAME(CWrapAround)
DOC_TEST_FRAME(CFlagTypeP)
DOC_TEST_FRAME(CDrawFrameText)
DOC_TEST_FRAME(CDrawMergeText)
DOC_TEST_FRAME(CDrawTable)
DOC_TEST_FRAME(CColorSymbol)
DOC_TEST_FRAME(CMergeSymbolObj)
DOC_TEST_FRAME(CDrawRect)

// Not a drawing object: a list naming it is refused.
class CNotAFrame : public plat::Object {
  PLAT_SERIAL(CNotAFrame, plat::Object, 0)
};

}  // namespace doc_test
