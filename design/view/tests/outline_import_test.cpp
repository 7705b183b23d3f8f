// Outline placement and the artwork import through the real view: on the part of the label the
// window shows, the clamp at 32000, the colour rule, open figures closed by retracing them, artwork files of each dialect
// the artwork reader knows imported as one closed outline whose extent is ghostscript's bounding
// box of the same drawing, turned into the document's downward y, the reader's refusals as their
// messages, and one undo step; the outline Register Clipart builds of a selection, and when it
// is offered.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "design/picture/draw_pict.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/document/draw_tool.h"
#include "design/view/eps_import.h"
#include "design/view/tests/stand_in_objects.h"
#include "design/view/tests/view_fixture.h"
#include "libs/artwork/recfetch.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace view_test {
namespace {

namespace fs = std::filesystem;
using plat::Point;

class OutlineImportTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterPictTraits();
  }
  // Runs the import command with `file` chosen in its dialog; the messages it showed.
  std::vector<std::u16string> Import(const fs::path& file) {
    std::vector<std::u16string> messages;
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return plat::IDOK;
    });
    plat::CommonDialogHooks hooks;
    hooks.file = [&](const plat::FileDialogRequest& request) {
      asked = request;
      plat::FileDialogResult result;
      result.ok = !file.empty();
      if (result.ok) result.files = {plat::FromFileSystemPath(file)};
      return result;
    };
    plat::ScopedCommonDialogHooks scoped(hooks);
    EXPECT_TRUE(view_->RouteCommand(ID_IMPORT_EPS));
    return messages;
  }
  CDrawPict* LastPict() const {
    if (doc_->GetObjects().empty()) return nullptr;
    return dynamic_cast<CDrawPict*>(doc_->GetObjects().back().get());
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  plat::FileDialogRequest asked;
};

// An Illustrator head naming `version`, the operator set's start marker, the lines, the end
// marker (as the artwork reader's own tests write them).
std::string Artwork(const std::string& version, bool twoLetter, const std::string& body, const char* eol = "\n") {
  std::string text = std::string("%!PS-Adobe-3.0 EPSF-3.0") + eol + "%%Creator: Adobe Illustrator(R) " + version + eol +
                     "%%BoundingBox: 0 0 500 500" + eol + "%%EndProlog" + eol;
  text += twoLetter ? "%%EndPageSetup" : "%%EndSetup";
  text += eol + body + "%%PageTrailer" + eol + "0 0 m" + eol + "%%EOF" + eol;
  return text;
}

// The middle of what the window shows of `label`, in document units (the label's middle when it
// shows none of it).
Point ShownMiddle(const CTavikView& view, const plat::Rect& label) {
  const plat::Rect client = view.GetClientRect();
  const Point a = view.ClientToDoc(client.TopLeft()), b = view.ClientToDoc(client.BottomRight());
  const plat::Rect seen{std::max(a.x, label.left), std::max(a.y, label.top), std::min(b.x, label.right),
                        std::min(b.y, label.bottom)};
  if (seen.left >= seen.right || seen.top >= seen.bottom) return {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  return {(seen.left + seen.right) / 2, (seen.top + seen.bottom) / 2};
}

// An inserted outline lands centred on the part of the label the window shows and inside the
// label where it fits; on a label sheet that label is the sheet's first; the clamp at 32000 comes
// last.
TEST_F(OutlineImportTest, PlacementOnTheShownLabelWithTheClamp) {
  struct Case {
    const char* what;
    int length, width, sheetLength, sheetWidth;  // page; the sheet's label (0: no sheet)
    int scrollX;                                 // device pixels along the page
    int objectWidth, objectHeight;
    plat::Rect label;                            // what the object goes on
    bool inside;                                 // the object fits the label
  } cases[] = {
      {"a label smaller than the window", 600, 300, 0, 0, 0, 200, 100, {0, 0, 600, 300}, true},
      {"taller than the label: centred across it", 600, 300, 0, 0, 0, 200, 400, {0, 0, 600, 300}, false},
      {"a long label scrolled along", 20000, 500, 0, 0, 3000, 300, 200, {0, 0, 20000, 500}, true},
      {"a label sheet: its first label", 1500, 500, 400, 200, 0, 100, 50, {0, 0, 400, 200}, true},
      {"the sheet's first label scrolled away: its middle", 20000, 500, 400, 200, 3000, 100, 50, {0, 0, 400, 200}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc_->m_orientation = 2;
    doc_->m_pageLength = c.length;
    doc_->m_pageWidth = c.width;
    doc_->m_sheetEnabled = c.sheetLength > 0 ? 1 : 0;
    doc_->m_sheetLabelWidth = c.sheetLength;
    doc_->m_sheetLabelLength = c.sheetWidth;
    doc_->m_zoom = 100;
    view_->OnInitialUpdate();
    view_->ScrollToDevicePos(c.scrollX, 0);
    const Point middle = ShownMiddle(*view_, c.label);
    const std::unique_ptr<CDrawPict> obj = view_->PlaceOutline(c.objectWidth, c.objectHeight, {{0, 0}}, {6});
    const plat::Rect r = obj->m_rcPosition;
    EXPECT_EQ(r.Width(), c.objectWidth);
    EXPECT_EQ(r.Height(), c.objectHeight);
    EXPECT_EQ(obj->m_rcBase, r);
    if (c.inside) {
      EXPECT_TRUE(r.left >= c.label.left && r.top >= c.label.top && r.right <= c.label.right && r.bottom <= c.label.bottom)
          << r.left << "," << r.top << "," << r.right << "," << r.bottom;
      // Centred on the middle shown, unless the label's edge holds it back.
      if (r.left > c.label.left && r.right < c.label.right) {
        EXPECT_NEAR((r.left + r.right) / 2, middle.x, 1);
      }
      if (r.top > c.label.top && r.bottom < c.label.bottom) {
        EXPECT_NEAR((r.top + r.bottom) / 2, middle.y, 1);
      }
    } else {
      EXPECT_NEAR((r.top + r.bottom) / 2, middle.y, 1);
      EXPECT_NEAR((r.left + r.right) / 2, middle.x, 1);
    }
  }
  // Scrolled so that the window shows only a strip at the end of the sheet's first label: centred
  // on that strip, an object wider than it would reach past the label, whose edge holds it back.
  doc_->m_pageLength = 20000;
  doc_->m_sheetEnabled = 1;
  doc_->m_sheetLabelWidth = 400;
  doc_->m_sheetLabelLength = 200;
  view_->OnInitialUpdate();
  view_->ScrollToDevicePos(0, 0);
  view_->ScrollToDevicePos(view_->DocToClient(Point{370, 0}).x, 0);
  const Point strip = ShownMiddle(*view_, {0, 0, 400, 200});
  ASSERT_GT(strip.x, 350) << "the window shows the label's last 30 units or so";
  const std::unique_ptr<CDrawPict> held = view_->PlaceOutline(100, 50, {{0, 0}}, {6});
  EXPECT_EQ(held->m_rcPosition, plat::Rect(300, strip.y - 25, 400, strip.y + 25));
  // Near the end of the coordinate range the clamp pulls it back to 32000.
  doc_->m_sheetEnabled = 0;
  doc_->m_pageLength = 33000;
  view_->OnInitialUpdate();
  view_->ScrollToDevicePos(1 << 30, 0);
  const std::unique_ptr<CDrawPict> far = view_->PlaceOutline(8000, 100, {{0, 0}}, {6});
  EXPECT_EQ(far->m_rcPosition.right, 32000);
  EXPECT_EQ(far->m_rcPosition.Width(), 8000);
}

TEST_F(OutlineImportTest, PlacedOutlinesFollowTheColourRule) {
  struct Case {
    const char* what;
    int outputMode, color, width, height;
    int wantColor, wantCmyk, wantWidth, wantHeight;
  } cases[] = {
      {"a printed outline takes the current ink", 1, 3, 200, 100, 3, 0, 200, 100},
      {"a process colour sets the CMYK flag", 4, 20, 200, 100, 20, 1, 200, 100},
      {"zero extents become 10", 1, 3, 0, 0, 3, 0, 10, 10},
      {"a cut outline keeps its own colour", 2, 20, 50, 60, CDrawPict().m_nColorIndex, 0, 50, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc_->m_outputMode = c.outputMode;
    view_->SetCurColor(c.color);
    const std::vector<Point> points = {{0, 0}, {c.width, 0}, {0, c.height}};
    const std::vector<std::uint8_t> types = {6, 2, 3};
    const std::unique_ptr<CDrawPict> obj = view_->PlaceOutline(c.width, c.height, points, types);
    EXPECT_EQ(obj->m_rcPosition.Width(), c.wantWidth);
    EXPECT_EQ(obj->m_rcPosition.Height(), c.wantHeight);
    EXPECT_EQ(obj->m_outline.extentWidth, c.wantWidth);
    EXPECT_EQ(obj->m_outline.extentHeight, c.wantHeight);
    EXPECT_EQ(obj->m_nColorIndex, c.wantColor);
    EXPECT_EQ(obj->IsCmykPrint(), c.wantCmyk);
    EXPECT_EQ(obj->m_outline.points, points);
    EXPECT_EQ(obj->m_outline.types, types);
  }
}

TEST(CloseOpenFiguresTest, OpenFiguresAreRetracedToTheirStart) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    std::vector<std::uint8_t> types;
    std::vector<Point> wantPoints;
    std::vector<std::uint8_t> wantTypes;
  } cases[] = {
      {"an open line goes back to its start", {{0, 0}, {100, 0}}, {6, 2}, {{0, 0}, {100, 0}, {0, 0}}, {6, 2, 3}},
      {"an open curve comes back with its control points reversed",
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
       {6, 4, 4, 4},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {2, 2}, {1, 1}, {0, 0}},
       {6, 4, 4, 4, 4, 4, 5}},
      {"each point back takes the kind of the segment that left it",
       {{0, 0}, {5, 0}, {6, 1}, {7, 2}, {8, 3}},
       {6, 2, 4, 4, 4},
       {{0, 0}, {5, 0}, {6, 1}, {7, 2}, {8, 3}, {7, 2}, {6, 1}, {5, 0}, {0, 0}},
       {6, 2, 4, 4, 4, 4, 4, 4, 3}},
      {"closed figures and lone move-tos stay, an open one between them closes",
       {{0, 0}, {9, 0}, {9, 9}, {4, 4}, {1, 1}, {2, 1}, {3, 3}},
       {6, 2, 3, 6, 6, 2, 2},
       {{0, 0}, {9, 0}, {9, 9}, {4, 4}, {1, 1}, {2, 1}, {3, 3}, {2, 1}, {1, 1}},
       {6, 2, 3, 6, 6, 2, 2, 2, 3}},
      {"a move-to with the close bit starts a figure too", {{0, 0}, {1, 0}, {5, 5}, {6, 5}}, {6, 2, 7, 2},
       {{0, 0}, {1, 0}, {0, 0}, {5, 5}, {6, 5}, {5, 5}}, {6, 2, 3, 7, 2, 3}},
      {"nothing", {}, {}, {}, {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseOpenFigures(c.points, c.types);
    EXPECT_EQ(c.points, c.wantPoints);
    EXPECT_EQ(c.types, c.wantTypes);
  }
}

// ghostscript's bounding box, in 1/10 mm, of `body` drawn with the artwork operators defined as
// PostScript procedures (curves through their control points, as the reader's box takes them).
plat::Size GhostscriptExtent(const fs::path& dir, const std::string& body) {
  const fs::path program = dir / "draw.ps";
  std::ofstream(program, std::ios::binary)
      << "%!\n/m {moveto} bind def /M /m load def /l {lineto} bind def /L /l load def\n"
         "/c {lineto lineto lineto} bind def /C /c load def\n"
         "/v {lineto lineto} bind def /V /v load def /y /v load def /Y /v load def\n"
         "/mo /m load def /li /l load def /ln /l load def /cv /c load def\n"
      << body << "\n0 setlinewidth stroke showpage\n";
  const std::string command = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox '" + program.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pipe != nullptr) ::pclose(pipe);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const std::size_t at = output.find("%%HiResBoundingBox:");
  if (at == std::string::npos ||
      std::sscanf(output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &x0, &y0, &x1, &y1) != 4) {
    ADD_FAILURE() << output;
    return {};
  }
  constexpr double kPointsToTenthMm = 254.0 / 72.0;
  return {int(std::lround((x1 - x0) * kPointsToTenthMm)), int(std::lround((y1 - y0) * kPointsToTenthMm))};
}

// The reader's own points, for following each figure's start through the import.
struct ReaderOutput {
  std::vector<Point> points;
  std::vector<std::uint8_t> types;
};
ReaderOutput ReadWithReader(const fs::path& file) {
  int count = 0;
  EXPECT_EQ(readFileDataCount(file.c_str(), &count), 1);
  std::vector<EpsPoint> points(std::size_t(count) + 1);
  std::vector<std::uint8_t> types(std::size_t(count) + 1);
  EpsPathRecord record{};
  record.points = points.data();
  record.types = types.data();
  int kept = 0;
  EXPECT_EQ(readFileData(file.c_str(), &record, count, &kept), 1);
  ReaderOutput out;
  for (int i = 0; i < kept; ++i) {
    out.points.push_back({points[i].x, points[i].y});
    out.types.push_back(types[i]);
  }
  return out;
}

TEST_F(OutlineImportTest, ArtworkOfEachDialectBecomesOneClosedOutlineOfGhostscriptsExtent) {
  struct Case {
    const char* what;
    const char* name;
    std::string version;
    bool twoLetter;
    const char* eol;
    std::string body;
    int openFigures;
  } cases[] = {
      {"classic set of version 8: an open curve, a closed square, an open line", "classic.ai", "8.0", false, "\n",
       "0 0 m\n50 80 100 80 150 0 c\n200 0 m\n260 0 l\n260 60 l\n200 0 l\n300 10 m\n310 200 L\n", 2},
      {"classic set of a version 9 .ai file, lines ended by CR LF", "crlf.ai", "9.0", false, "\r\n",
       "5 5 m\r\n6 6 l\r\n0 0 m\r\n120 10 l\r\n40 90 l\r\n", 1},
      {"two-letter set of a version 12 EPS", "art.eps", "12.0", true, "\n",
       "10 10 mo\n20 20 li\n0 0 mo\n100 0 li\n100 50 li\n0 0 mo\n30 70 li\n60 20 40 10 90 5 cv\n", 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = Write(c.name, Artwork(c.version, c.twoLetter, c.body, c.eol));
    const std::size_t before = doc_->GetObjects().size();
    EXPECT_TRUE(Import(file).empty());
    ASSERT_EQ(doc_->GetObjects().size(), before + 1);
    CDrawPict* pict = LastPict();
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{pict});
    const plat::Size gs = GhostscriptExtent(dir_, c.body);
    EXPECT_NEAR(pict->m_outline.extentWidth, gs.cx, 2);
    EXPECT_NEAR(pict->m_outline.extentHeight, gs.cy, 2);
    EXPECT_EQ(pict->m_rcPosition.Width(), pict->m_outline.extentWidth);
    EXPECT_EQ(pict->m_rcPosition.Height(), pict->m_outline.extentHeight);
    const Point middle = view_->GetInsertAnchor();
    EXPECT_NEAR((pict->m_rcPosition.left + pict->m_rcPosition.right) / 2, middle.x, 1);

    // Each figure starts where the reader's does, moved to the origin and turned downwards, and
    // ends closed; every open figure of n points came back over its n - 1 segments.
    const ReaderOutput reader = ReadWithReader(file);
    int minX = INT32_MAX, minY = INT32_MAX;
    for (const Point& p : reader.points) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
    }
    std::vector<Point> readerStarts, importStarts;
    for (std::size_t i = 0; i < reader.points.size(); ++i)
      if (reader.types[i] == 6)
        readerStarts.push_back({reader.points[i].x - minX, pict->m_outline.extentHeight - (reader.points[i].y - minY)});
    const auto& types = pict->m_outline.types;
    for (std::size_t i = 0; i < types.size(); ++i) {
      if (types[i] != 6) continue;
      importStarts.push_back(pict->m_outline.points[i]);
      if (i > 0) {
        EXPECT_EQ(types[i - 1] & 1, 1) << i;
      }
    }
    EXPECT_EQ(types.back() & 1, 1);
    EXPECT_EQ(importStarts, readerStarts);
    std::size_t added = 0;
    for (std::size_t s = 0, e; s < reader.types.size(); s = e) {
      for (e = s + 1; e < reader.types.size() && reader.types[e] != 6;) ++e;
      if ((reader.types[e - 1] & 1) == 0) added += e - s - 1;
    }
    EXPECT_EQ(types.size(), reader.types.size() + added);
    EXPECT_EQ(int(added > 0), int(c.openFigures > 0));
    ++n;
  }
  EXPECT_EQ(n, 3);
  // The dialog started in the file folder, which now is the folder of the imported file.
  EXPECT_EQ(asked.title, u"Select the file to import");
  EXPECT_EQ(asked.filter, u"Data File (*.eps)|*.eps||");
  EXPECT_EQ(theApp().m_fileFolder, plat::FromFileSystemPath(dir_));
  std::u16string stored;
  ASSERT_TRUE(theApp().GetRegString(kSetFilePath, &stored));
  EXPECT_EQ(stored, plat::FromFileSystemPath(dir_));
}

TEST_F(OutlineImportTest, AnOpenLineBecomesThreePointsOfAnObjectTenHighAndOneUndoTakesItAway) {
  const auto before = Saved();
  ASSERT_TRUE(Import(Write("line.ai", Artwork("8.0", false, "0 0 m\n100 0 l\n"))).empty());
  CDrawPict* pict = LastPict();
  ASSERT_NE(pict, nullptr);
  constexpr int k100 = 352;  // 100 points in 1/10 mm
  EXPECT_EQ(pict->m_outline.points, (std::vector<Point>{{0, 10}, {k100, 10}, {0, 10}}));
  EXPECT_EQ(pict->m_outline.types, (std::vector<std::uint8_t>{6, 2, 3}));
  EXPECT_EQ(pict->m_rcPosition.Width(), k100);
  EXPECT_EQ(pict->m_rcPosition.Height(), 10);
  EXPECT_TRUE(doc_->IsModified());
  doc_->OnEditUndo();
  EXPECT_TRUE(doc_->GetObjects().empty());
  EXPECT_EQ(Saved(), before);
}

TEST_F(OutlineImportTest, TheReadersRefusalsAreShownAndLeaveTheLabelAsItWas) {
  AddRect({0, 0, 50, 50});
  const auto before = Saved();
  struct Case {
    const char* what;
    fs::path file;
    const char16_t* message;
  } cases[] = {
      {"a file that cannot be opened", dir_ / "missing.eps", u"Failed to open the specified file."},
      {"not Illustrator artwork", Write("plain.eps", "%!PS-Adobe-3.0\n%%Creator: someone\n0 0 moveto\n"),
       u"The specified file is not the EPS file, or the data cannot be imported\n because it was not successfully read."},
      {"a version before 8", Write("v7.ai", Artwork("7.0", false, "0 0 m\n10 10 l\n")),
       u"The specified file has not been saved in a importable version format.\nThe importable versions are only "
       u"Illustrator Version 8/9/10, CS, or CS2 formats."},
      {"no path in it", Write("blank.ai", Artwork("8.0", false, "")), u"The specified file contains no importable data."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Import(c.file), std::vector<std::u16string>{c.message});
    EXPECT_EQ(doc_->GetObjects().size(), 1u);
    EXPECT_FALSE(doc_->OnUpdateEditUndo());
    EXPECT_EQ(Saved(), before);
  }
  // Cancel in the dialog does nothing at all.
  EXPECT_TRUE(Import({}).empty());
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(EpsErrorMessage(0), IDS_EPS_NOT_EPS);
  EXPECT_EQ(EpsErrorMessage(2), IDS_EPS_NOT_EPS);
}

class RegisterClipartTest : public EditingTest {};

// Register Clipart is offered where some selected object gives an outline: not for barcodes,
// pictures and wire markers alone, nor for a group of such, nor while the cell tool is on.
TEST_F(RegisterClipartTest, OfferedOnlyWhereTheSelectionGivesAnOutline) {
  CDrawRect* rect = AddRect({100, 100, 300, 300});
  auto* barcode = Add<CTestBarCode>({400, 100, 600, 300});
  auto* picture = Add<CTestPicture>({700, 100, 900, 300});
  auto* marker = Add<CTestWireMarker>({100, 400, 300, 600});
  CFrame* noOutline = AddGroup(Make<CTestBarCode>({0, 700, 100, 800}), Make<CTestPicture>({200, 700, 300, 800}));
  CFrame* deep = AddGroup(Make<CTestBarCode>({0, 900, 100, 1000}), Group(Make<CDrawRect>({200, 900, 300, 1000})));
  struct Case {
    const char* name;
    std::vector<CFrame*> selection;
    int shape;
    bool offered;
  } cases[] = {
      {"nothing", {}, 0, false},
      {"a rectangle", {rect}, 0, true},
      {"a barcode and a picture", {barcode, picture}, 0, false},
      {"a wire marker", {marker}, 0, false},
      {"a barcode and a rectangle", {barcode, rect}, 0, true},
      {"a group of a barcode and a picture", {noOutline}, 0, false},
      {"a group with a rectangle two deep", {deep}, 0, true},
      {"the cell tool", {rect}, 19, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->Select(nullptr, false, false);
    for (CFrame* obj : c.selection) view_->Select(obj, true, false);
    CDrawTool::s_nCurrentShape = c.shape;
    EXPECT_EQ(Enabled(ID_OBJECT_PICT_ENTRY), c.offered);
  }
  CDrawTool::s_nCurrentShape = 0;
}

// The outline registered is every outline-giving object's outline joined in list order, moved so
// that it starts at 0, 0, with its extents as its size; the barcode gives none.
TEST_F(RegisterClipartTest, TheOutlinesAreJoinedAndMovedToTheOrigin) {
  CDrawRect* first = AddRect({100, 100, 300, 200});
  auto* barcode = Add<CTestBarCode>({0, 0, 1000, 1000});
  CDrawRect* second = AddRect({400, 150, 500, 400});
  std::vector<Point> points;
  std::vector<std::uint8_t> types;
  for (CFrame* obj : {static_cast<CFrame*>(first), static_cast<CFrame*>(second)}) {
    const std::unique_ptr<CFrame> own = obj->CreatePictObject();
    ASSERT_NE(GetOutlineFields(own.get()), nullptr);
    for (const Point& p : GetOutlineFields(own.get())->points) points.push_back({p.x - 100, p.y - 100});
    const auto& t = GetOutlineFields(own.get())->types;
    types.insert(types.end(), t.begin(), t.end());
  }
  const std::unique_ptr<CDrawPict> pict = view_->BuildClipartFromObjects({first, barcode, second}, true);
  ASSERT_NE(pict, nullptr);
  EXPECT_EQ(pict->m_outline.points, points);
  EXPECT_EQ(pict->m_outline.types, types);
  EXPECT_EQ(pict->m_outline.extentWidth, 400);
  EXPECT_EQ(pict->m_outline.extentHeight, 300);
  EXPECT_EQ(pict->m_rcPosition, plat::Rect(0, 0, 400, 300));
  EXPECT_EQ(pict->m_rcBase, plat::Rect(0, 0, 400, 300));
  EXPECT_EQ(pict->m_ptCenter, Point(200, 150));
  EXPECT_EQ(view_->BuildClipartFromObjects({barcode}, true), nullptr) << "nothing gives an outline";
}

// Characters outside a bordered text box are asked about first when the caller checks: Cancel
// builds nothing.
TEST_F(RegisterClipartTest, TextOutsideItsBoxIsAskedAboutFirst) {
  auto* box = Add<CTestFrameText>({100, 100, 500, 300});
  box->overflow = true;
  CDrawRect* rect = AddRect({700, 100, 900, 300});
  int asked = 0;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    ++asked;
    EXPECT_EQ(r.text, u"Characters out of scope of the text box are deleted.");
    return plat::IDCANCEL;
  });
  EXPECT_EQ(view_->BuildClipartFromObjects({box, rect}, true), nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_NE(view_->BuildClipartFromObjects({box, rect}, false), nullptr);
  EXPECT_EQ(asked, 1) << "no question without the check";
}

}  // namespace
}  // namespace view_test
