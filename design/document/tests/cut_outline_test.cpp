/*
 * Checks that CutOutlineWidth yields g_nCutPenWidth only for a printer context whose g_nPrintKind
 * is not 9: kinds 0 and 3 on a DT_RASPRINTER device give the 7 set here, kind 9 or a screen gives
 * 0.
 */
#include "design/document/cut_outline.h"

#include <gtest/gtest.h>

#include "design/document/document_view.h"
#include "platform/gdi/recording_backend.h"

namespace {

TEST(CutOutline, OnlyAPrintJobDrawsItWithTheCutPen) {
  const std::int16_t kind = g_nPrintKind;
  const std::int32_t width = g_nCutPenWidth;
  g_nCutPenWidth = 7;
  const struct {
    const char* name;
    bool printing;
    std::int16_t printKind;
    int expected;
  } cases[] = {
      {"screen", false, 0, 0},
      {"print job", true, 0, 7},
      {"another kind of print job", true, 3, 7},
      {"print preview", true, 9, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_nPrintKind = c.printKind;
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(100, 100);
    if (c.printing) caps.technology = plat::DT_RASPRINTER;
    const plat::Dc dc = plat::Dc::CreateRecording(caps);
    EXPECT_EQ(CutOutlineWidth(dc), c.expected);
  }
  // Both globals outlive the test, so later tests need the old values back.
  g_nPrintKind = kind;
  g_nCutPenWidth = width;
}

}  // namespace
