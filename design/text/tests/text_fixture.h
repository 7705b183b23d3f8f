#pragma once
// What the text tests share: a clean application for each test, the record helpers that store
// and load one object as a document of a given file version, and the fixture files.

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/text/draw_text.h"
#include "design/text/text_options.h"

namespace text_test {

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("text_");
    RegisterTextObjectTraits();
    g_strCurrentFontName = u"Liberation Sans";
  }
};

// The print settings the drawing tests start from: a print job of ink and cut (no preview) in its
// print pass, a cut pen 7 wide, and every text drawn from its outlines (no device text).
inline void UseDrawingSettings() {
  g_nPrintKind = 0;
  g_nPrintPass = 1;
  g_nCutPenWidth = 7;
  g_bTextOutput = 0;
  g_nTextLimitSize = 70;
}

using record_io::Read;
using record_io::ReadData;
using record_io::Write;

inline std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

// What fontTools reads for one character.
struct Oracle {
  int advance = 0, upem = 0, ascent = 0, descent = 0;
  std::vector<std::vector<plat::Point>> contours;
};

inline std::vector<Oracle> AskFontTools(const std::string& file, const std::string& utf8) {
  std::istringstream in(RunCommand("/usr/bin/python3 " TAVIK_TEST_DATA "/glyph_oracle.py '" + file + "' '" + utf8 + "'"));
  std::vector<Oracle> result;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    Oracle o;
    f >> o.advance >> o.upem >> o.ascent >> o.descent;
    std::string rest;
    std::getline(f, rest);
    std::istringstream contours(rest);
    std::string contour;
    while (std::getline(contours, contour, '|')) {
      std::istringstream pts(contour);
      std::vector<plat::Point> c;
      int x, y;
      char comma;
      while (pts >> x >> comma >> y) c.push_back({x, y});
      if (!c.empty()) o.contours.push_back(c);
    }
    result.push_back(o);
  }
  return result;
}

// The shapes other subsystems make for a text box, registered as they register them: the square
// cut frame (which counts its drawings), the outline picture and the bordering or cut line.
inline int g_cutFrameDrawings = 0;
class CTestCutFrame : public CFrame {
  PLAT_SERIAL(CTestCutFrame, CFrame, 0)
 public:
  using CFrame::CFrame;
  void Draw(plat::Dc&) override { ++g_cutFrameDrawings; }
};
class CTestOutline : public CFrame {
  PLAT_SERIAL(CTestOutline, CFrame, 0)
 public:
  using CFrame::CFrame;
  OutlineFields outline;
};
class CTestPict : public CTestOutline {
  PLAT_SERIAL(CTestPict, CTestOutline, 0)
 public:
  using CTestOutline::CTestOutline;
};
class CTestCutLine : public CTestOutline {
  PLAT_SERIAL(CTestCutLine, CTestOutline, 0)
 public:
  using CTestOutline::CTestOutline;
};

inline void RegisterTestShapes() {
  RegisterObjectTraits(CTestCutFrame::runtimeClass,
                       {.kinds = {ObjectKind::CutFrame},
                        .createOutline = [](const plat::Rect& r) { return std::make_unique<CTestCutFrame>(r); }});
  auto fields = [](CFrame* o) -> OutlineFields* {
    auto* t = dynamic_cast<CTestOutline*>(o);
    return t != nullptr ? &t->outline : nullptr;
  };
  RegisterObjectTraits(CTestPict::runtimeClass,
                       {.kinds = {ObjectKind::Pict},
                        .createOutline = [](const plat::Rect& r) { return std::make_unique<CTestPict>(r); },
                        .outlineFields = fields});
  RegisterObjectTraits(CTestCutLine::runtimeClass,
                       {.kinds = {ObjectKind::CutFuchidore},
                        .createOutline = [](const plat::Rect& r) { return std::make_unique<CTestCutLine>(r); },
                        .outlineFields = fields});
}

inline void UnregisterTestShapes() {
  for (const plat::RuntimeClass* c : {&CTestCutFrame::runtimeClass, &CTestPict::runtimeClass, &CTestCutLine::runtimeClass})
    UnregisterObjectTraits(*c);
}

// The font file fontconfig serves for a face, as `fc-match` names it.
inline std::string FontFile(const std::string& face) { return RunCommand("fc-match -f '%{file}' '" + face + "'"); }

}  // namespace text_test
